#include "app/routes/forms/form_filtro_lista_rutas.h"

#include <QPushButton>

#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace routes {

TFormFiltroListaRutas::TFormFiltroListaRutas(const calc::CalcContext& ctx, int vehiculo, bool historico,
                                             QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaRutas"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculo),
      historico_(historico) {
  Controles().OcultarTaller();
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroListaRutas::Aceptar);
}

void TFormFiltroListaRutas::Aceptar() {
  const kit::TCriteriosHisto& c = reglas_->Criterios();
  if (c.Seleccion != 0 && c.Seleccion != 1) return;
  // The selected vehicle without a code would list every vehicle.
  if (c.Seleccion == 0 && vehiculo_ <= 0) return;
  TCriteriosListaRutas criterios;
  criterios.vehiculo = c.Seleccion == 0 ? vehiculo_ : 0;
  criterios.desde = c.Desde;
  criterios.hasta = c.Hasta;
  criterios.historico = historico_;
  common::EjecutarProtegido([&] {
    if (const auto informe = GenerarListadoRutas(ctx_, criterios)) {
      if (MostrarInforme) {
        MostrarInforme(*informe);
      } else {
        common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Listado de Rutas"));
      }
    }
    return true;
  });
}

}  // namespace routes
