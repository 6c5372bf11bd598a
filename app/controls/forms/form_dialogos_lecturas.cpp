#include "app/controls/forms/form_dialogos_lecturas.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/informe_lecturas.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace controles {

TFormFiltroKmVehi::TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, QWidget* owner)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(QStringLiteral("FormFiltroKmVehi"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  kit::TCriteriosHisto c;
  c.Desde = rango.Desde;
  c.Hasta = rango.Hasta;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->OcultarTaller();
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

TRangoLecturas TFormFiltroKmVehi::Rango() const { return {reglas_.Criterios().Desde, reglas_.Criterios().Hasta}; }

TFormListaHorKmVehi::TFormListaHorKmVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner,
                                         TMostrar mostrar)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormListaHorKmVehi"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Selccionado"), QStringLiteral("Todos ")}, 2, owner),
      vehiculo_(vehiculoActual),
      mostrar_(std::move(mostrar)) {
  Controles().OcultarTaller();
  RgHorasKm = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgHorasKm"),
                                 {QStringLiteral("Kilómetros"), QStringLiteral("Horas")}, 2);
  if (!mostrar_) {
    mostrar_ = [](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, QStringLiteral("Listado de Kilómetros / Horas"));
    };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosListaLecturas c;
    c.VehiSele = r.Seleccion;
    c.Listado = RgHorasKm->checkedId();
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    try {
      if (LlenarListaLecturas(ctx_, c, vehiculo_, ctx_.estado->FiltroVehiculos) > 0) {
        mostrar_(InformeLecturas(ctx_, c.Listado == 1));
      }
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
    }
  });
}

}  // namespace controles
