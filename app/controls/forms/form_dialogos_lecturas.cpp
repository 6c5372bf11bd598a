/*
 * Lets the user choose the date range of vehicle readings and prints the readings report. The
 * range dialog edits a copy of the caller's range, with a company criterion only in the history
 * variant. The report dialog delegates both its variants to one constructor, which differs by the
 * historico flag, the vehicle code and the filter. Its rules object keeps a range per kind of
 * listing, so the kind buttons, the date boxes and the Accept handler all go through Reglas() and
 * then repaint with Mostrar().
 */
#include "app/controls/forms/form_dialogos_lecturas.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/informe_lecturas.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace controles {

namespace {
const char* const kEmpresaLecturas = "Empresa";
}  // namespace

// Passes -1 as the company, which leaves the company row out altogether.
TFormFiltroKmVehi::TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, QWidget* owner)
    : TFormFiltroKmVehi(ctx, rango, -1, QStringLiteral("FormFiltroKmVehi"), owner) {}

// The company has three cases: -1 gives no row, 0 gives an empty row, and a positive code such as
// 5 gives a row that starts on company 5.
TFormFiltroKmVehi::TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, int empresa,
                                     const QString& nombre, QWidget* owner)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(nombre);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  kit::TCriteriosHisto c;
  c.Desde = rango.Desde;
  c.Hasta = rango.Hasta;
  if (empresa > 0) c.Otros[kEmpresaLecturas] = empresa;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->OcultarTaller();
  if (empresa >= 0) {
    controles_->AnadirCriterio(kEmpresaLecturas, QStringLiteral("Empresa"), "CbEmpresa", "Empresas", "EMPRESA",
                               "BtnEliminaFiltroE");
  }
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

TRangoLecturas TFormFiltroKmVehi::Rango() const { return {reglas_.Criterios().Desde, reglas_.Criterios().Hasta}; }

int TFormFiltroKmVehi::Empresa() const { return reglas_.Criterios().Otro(kEmpresaLecturas); }

// Raises a negative company to 0, because -1 would remove the row that the history filter needs:
// -1 becomes 0, 5 stays 5.
TFormFiltroHistoKmVehi::TFormFiltroHistoKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, int empresa,
                                               QWidget* owner)
    : TFormFiltroKmVehi(ctx, rango, std::max(0, empresa), QStringLiteral("FormFiltroHistoKmVehi"), owner) {}

TFormListaHorKmVehi::TFormListaHorKmVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner,
                                         TMostrar mostrar, TMemoriaListaLecturas* memoria)
    : TFormListaHorKmVehi(ctx, QStringLiteral("FormListaHorKmVehi"), vehiculoActual, false,
                          ctx.estado->FiltroVehiculos, owner, std::move(mostrar), memoria) {}

TFormListaHistoHorKmVehi::TFormListaHistoHorKmVehi(const calc::CalcContext& ctx, int codMatri,
                                                   const app::shell::TFiltroVehiculos& filtroHisto, QWidget* owner,
                                                   TMostrar mostrar, TMemoriaListaLecturas* memoria)
    : TFormListaHorKmVehi(ctx, QStringLiteral("FormListaHistoHorKmVehi"), codMatri, true, filtroHisto, owner,
                          std::move(mostrar), memoria) {}

// The rules are created here and handed to the base, which owns them; Reglas() casts them back to
// TReglasListaLecturas, so no other rules type may be passed. filtro_ is a copy taken at opening.
TFormListaHorKmVehi::TFormListaHorKmVehi(const calc::CalcContext& ctx, const QString& nombre, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro, QWidget* owner,
                                         TMostrar mostrar, TMemoriaListaLecturas* memoria)
    : kit::TFormCriteriosHisto(ctx, nombre, std::make_unique<TReglasListaLecturas>(ctx, memoria),
                               QStringLiteral("RgVehiSele"), {QStringLiteral("Selccionado"), QStringLiteral("Todos ")},
                               2, owner),
      vehiculo_(vehiculo),
      historico_(historico),
      filtro_(filtro),
      mostrar_(std::move(mostrar)) {
  Controles().OcultarTaller();
  // Ids follow the captions: 0 kilometres, 1 hours. ElegirListado() receives these ids, so the
  // captions cannot be reordered alone.
  RgHorasKm = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgHorasKm"),
                                 {QStringLiteral("Kilómetros"), QStringLiteral("Horas")}, 2);
  if (!mostrar_) {
    mostrar_ = [historico](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, historico ? QStringLiteral("Listado Histórico de Kilómetros / Horas")
                                                       : QStringLiteral("Listado de Kilómetros / Horas"));
    };
  }
  // The date boxes work on the chosen kind's kept range.
  connect(RgHorasKm, &QButtonGroup::idClicked, this, [this](int id) {
    // The rules change kind before the repaint; in the opposite order the boxes would still show
    // the range of the kind just left.
    Reglas().ElegirListado(id);
    Controles().Mostrar();
  });
  for (QLineEdit* fecha : {Controles().MeDel, Controles().MeAl}) {
    // textChanged also fires when code sets the text, so a repaint that alters a date box ends up
    // here too. By then the rules must already be on the right kind.
    connect(fecha, &QLineEdit::textChanged, this, [this] { Reglas().Recordar(); });
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // A copy, so the report title and contents keep the criteria of this click even though
    // InformeImpreso() may change the rules below.
    const TCriteriosListaLecturas c = Reglas().CriteriosLista();
    try {
      if (LlenarListaLecturas(ctx_, c, vehiculo_, filtro_, historico_) > 0) {
        mostrar_(InformeLecturas(ctx_, c.Listado == 1, historico_));
        // Reached only when there were rows and the preview did not throw; an empty or failed
        // report leaves the rules as they were. The repaint then shows whatever range the rules
        // hold.
        Reglas().InformeImpreso();
        Controles().Mostrar();
      }
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
    }
  });
}

}  // namespace controles
