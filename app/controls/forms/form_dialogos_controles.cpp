/*
 * Puts up the criteria dialogs for control type and renewal dates and turns what the user picks
 * into requests. The two filter dialogs load the caller's criteria into a rules object of their
 * own, let the criteria frame edit it, and give the result back through Criterios(). The report
 * and Excel dialogs act on Accept instead: they copy the rules into a request struct and pass it
 * on with the vehicle received at construction.
 */
#include "app/controls/forms/form_dialogos_controles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/exportar_controles.h"
#include "app/controls/informe_controles.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace controles {

namespace {

// Key of the control type among the extra criteria. The row is registered, preset and read back
// under this one constant, so a second spelling would separate the row from its readers.
const char* const kTipo = "Tipo";

// The control type criterion in place of the workshop.
void AnadirTipoControl(kit::TControlesCriteriosHisto& controles, const char* tabla_tipos = "Controles") {
  controles.OcultarTaller();
  controles.AnadirCriterio(kTipo, QStringLiteral("Control"), "CbTipoControl", tabla_tipos, "CONTROL",
                           "BtnEliminaFiltroC");
}

// Runs the work at once and sends whatever it throws, of any type, to tExcepcion::Procesar with
// the given text. The button handler relies on this, since an exception must not escape from a
// slot into Qt's event loop.
template <class F>
void EjecutarDialogoControles(F&& trabajo, const QString& texto) {
  try {
    trabajo();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), texto);
  }
}

}  // namespace

TFormFiltroControlesVehi::TFormFiltroControlesVehi(const calc::CalcContext& ctx, const TCriteriosControles& criterios,
                                                   QWidget* owner, const QString& nombre, const char* tabla_tipos)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(nombre);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  kit::TCriteriosHisto c;
  c.Desde = criterios.Desde;
  c.Hasta = criterios.Hasta;
  // Only a positive type becomes a criterion: Tipo 7 stores 7 under the key, while Tipo 0 leaves
  // the key out.
  if (criterios.Tipo > 0) c.Otros[kTipo] = criterios.Tipo;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  // The frame works on reglas_, which the class declares before controles_ and therefore destroys
  // after it; keep that member order.
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  AnadirTipoControl(*controles_, tabla_tipos);
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

// Reads the rules, not the widgets, and does so whether or not the dialog was accepted, so the
// caller has to check the dialog's result first. The braces follow the field order of
// TCriteriosControles: type, from, to.
TCriteriosControles TFormFiltroControlesVehi::Criterios() const {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  return {c.Otro(kTipo), c.Desde, c.Hasta};
}

TFormFiltroHistoControles::TFormFiltroHistoControles(const calc::CalcContext& ctx, const TCriteriosControles& criterios,
                                                     QWidget* owner)
    : TFormFiltroControlesVehi(ctx, criterios, owner, QStringLiteral("FormFiltroHistoControles")) {
  setWindowTitle(QStringLiteral("Filtro Histórico de Controles"));
}

TFormFiltroListaControles::TFormFiltroListaControles(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner,
                                                     TMostrar mostrar)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaControles"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculoActual),
      mostrar_(std::move(mostrar)) {
  AnadirTipoControl(Controles());
  RgControles = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgControles"),
                                   {QStringLiteral("Controles Realizados"), QStringLiteral("Controles Caducados"),
                                    QStringLiteral("Todos")},
                                   3);
  // Button ids follow the order of the captions: 0 made, 1 expired, 2 all.
  if (QAbstractButton* todos = RgControles->button(2)) todos->setChecked(true);
  if (!mostrar_) {
    mostrar_ = [](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, QStringLiteral("Listado de Controles"));
    };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosListaControles c;
    c.VehiSele = r.Seleccion;
    // checkedId() is -1 when no button is checked; that case is treated as 2, the whole list.
    c.Listado = RgControles->checkedId() < 0 ? 2 : RgControles->checkedId();
    c.Tipo = r.Otro(kTipo);
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    EjecutarDialogoControles(
        [&] {
          // The register's vehicle filter is read here, at each click, so the report follows a
          // filter changed while the dialog is open. A count of zero shows no preview.
          if (LlenarListaControles(ctx_, c, vehiculo_, ctx_.estado->FiltroVehiculos) > 0) {
            mostrar_(InformeControles(ctx_, false));
          }
        },
        QStringLiteral("Error al generar el informe."));
  });
}

TFormFiltroExcelControlesVehi::TFormFiltroExcelControlesVehi(const calc::CalcContext& ctx, int vehiculoActual,
                                                             QWidget* owner, std::function<QString()> elegir)
    : TFormFiltroExcelControlesVehi(ctx, QStringLiteral("FormFiltroExcelControlesVehi"), vehiculoActual, false,
                                    ctx.estado->FiltroVehiculos, owner, std::move(elegir)) {}

// Shared by the page and the history export. The vehicle filter is copied into filtro_, so later
// changes to the caller's filter do not reach an open dialog.
TFormFiltroExcelControlesVehi::TFormFiltroExcelControlesVehi(const calc::CalcContext& ctx,
                                                             const QString& nombre, int vehiculo,
                                                             bool historico,
                                                             const app::shell::TFiltroVehiculos& filtro,
                                                             QWidget* owner, std::function<QString()> elegir)
    : kit::TFormExcelVehiculos(
          ctx, nombre, historico, [](kit::TFormExcelVehiculos& d) { AnadirTipoControl(d.Controles()); },
          owner, std::move(elegir)),
      vehiculo_(vehiculo),
      filtro_(filtro) {
  AlAceptar([this](const kit::TCriteriosHisto& r, bool con_historico, QString* ruta) {
    TCriteriosExcelControles c;
    c.VehiSele = r.Seleccion;
    c.ConHistorico = con_historico;
    c.Tipo = r.Otro(kTipo);
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    // elegir_ is the base's member: the constructor parameter of similar name was moved into the
    // base and is empty by now.
    ExportarControlesExcel(ctx_, c, vehiculo_, historico_, filtro_, elegir_, nullptr, ruta);
  });
}

TFormFiltroExcelHistoControlesVehi::TFormFiltroExcelHistoControlesVehi(
    const calc::CalcContext& ctx, int codMatri, const app::shell::TFiltroVehiculos& filtroHistorico, QWidget* owner,
    std::function<QString()> elegir)
    : TFormFiltroExcelControlesVehi(ctx, QStringLiteral("FormFiltroExcelHistoControlesVehi"), codMatri, true,
                                    filtroHistorico, owner, std::move(elegir)) {}

}  // namespace controles
