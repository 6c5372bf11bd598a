/*
 * Binds the dialogs that move maintenance records to history, bring them back and delete them to
 * their rules objects, and adds the history buttons to the maintenance page. Each constructor
 * hands its rules object to the kit's criteria dialog, and Reglas() casts it back to the concrete
 * type, so the two types must match. Accepting runs the rules through kit::ConProgreso. The move
 * and delete dialogs close only on a true result, while the return dialog ignores the result and
 * stays open.
 */
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "app/kit/forms/combos_catalogo.h"
#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "common/colores_foco.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace mantto {

namespace {
const QStringList kVehiculos = {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")};
}  // namespace

// ---- Moving to history

TFormPasaDatosHistoManttoVehi::TFormPasaDatosHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoActual,
                                                             QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormPasaDatosHistoManttoVehi"),
                                std::make_unique<TPasaHistoManttoVehi>(ctx), QStringLiteral("RgVehiSele"), kVehiculos,
                                2, owner),
      vehiculo_(vehiculoActual) {
  setFixedSize(481, 222);
  // accept() depends on the result that ConProgreso passes on, so a refused or failed move leaves
  // the dialog open with its criteria for another try.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (kit::ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(vehiculo_); })) accept();
  });
}

// ---- Returning from history

TFormRetornaHistoManttoVehi::TFormRetornaHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoHistorico,
                                                         std::function<long long()> registros, QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormRetornaHistoManttoVehi"),
                                std::make_unique<TRetornaHistoManttoVehi>(ctx), QStringLiteral("RgVehiSele"),
                                kVehiculos, 2, owner),
      vehiculo_(vehiculoHistorico),
      registros_(std::move(registros)) {
  setFixedSize(481, 222);
  // The dialog stays open for further returns.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // Asked at each click because an earlier return changes how many records the history page
    // shows. Without a function the count is 0.
    const long long registros = registros_ ? registros_() : 0;
    kit::ConProgreso(Reglas().Pasos.Avanzar, [this, registros] { return Reglas().Aceptar(vehiculo_, registros); });
  });
}

// ---- Deleting history

TFormFiltroEliminaHistoManttoVehi::TFormFiltroEliminaHistoManttoVehi(const calc::CalcContext& ctx, int registroActual,
                                                                     int vehiculoHistorico, long long registros,
                                                                     QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormFiltroEliminaHistoManttoVehi"),
                                std::make_unique<TEliminaHistoManttoVehi>(ctx), QStringLiteral("RgRegSele"),
                                {QStringLiteral("Registro seleccionado"),
                                 QStringLiteral("Registros de Matrícula seleccionada"),
                                 QStringLiteral("Registros de todas las Marículas"),
                                 QStringLiteral("Matrícula seleccionada")},
                                1, owner),
      registro_(registroActual),
      vehiculo_(vehiculoHistorico),
      registros_(registros) {
  CbEmpresa = new QComboBox(this);
  CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
  // The item data of this combo is the company code that the handler below hands to ElegirEmpresa.
  app::lists::LlenarComboCatalogo(*CbEmpresa, ctx, "Empresas", "EMPRESA");
  BtnEliminaFiltroE = BotonQuitarFiltro(this, "BtnEliminaFiltroE");
  auto* empresa = new QFormLayout;
  empresa->addRow(QStringLiteral("Empresa"), kit::FilaControles({CbEmpresa, BtnEliminaFiltroE}));
  raiz_->insertLayout(1, empresa);  // below the workshop and dates
  common::AsignarColoresFoco(*this);
  // activated comes only from a choice by the user, so the ElegirEnCombo calls in this class do
  // not run this handler and must set the clear button themselves.
  connect(CbEmpresa, &QComboBox::activated, this, [this] {
    Reglas().ElegirEmpresa(CbEmpresa->currentData().toInt());
    BtnEliminaFiltroE->setEnabled(Reglas().QuitarEmpresaHabilitado());
  });
  // Shared by the clear button and the Delete key, so both leave the rules, the combo and the
  // button in the same state.
  const std::function<void()> quitar_empresa = [this] {
    Reglas().QuitarEmpresa();
    app::lists::ElegirEnCombo(*CbEmpresa, 0);
    BtnEliminaFiltroE->setEnabled(false);
  };
  connect(BtnEliminaFiltroE, &QPushButton::clicked, this, quitar_empresa);
  kit::QuitarConSuprimir(CbEmpresa, quitar_empresa);
  // The record, vehicle and count are those given at construction. They are not asked again, as
  // the dialog closes once a deletion succeeds.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (kit::ConProgreso(Reglas().Avanzar, [this] { return Reglas().Aceptar(registro_, vehiculo_, registros_); })) accept();
  });
}

// The company row belongs to this class and not to the kit's frame, so it is put back to none
// here, after the frame's own show step.
void TFormFiltroEliminaHistoManttoVehi::FormShow() {
  TFormCriteriosHistoMantto::FormShow();
  app::lists::ElegirEnCombo(*CbEmpresa, 0);
  BtnEliminaFiltroE->setEnabled(false);
}

// ---- The maintenance page's history actions

void AnadirHistoricoMantto(TFormMantenimiento& pagina, const calc::CalcContext& ctx, const QString& rutaIni,
                           std::function<int()> vehiculoActual) {
  // The tool bar is found by position: it must be a box layout and the first item of the page's
  // own layout. A page built otherwise gets no buttons and no error.
  auto* raiz = qobject_cast<QBoxLayout*>(pagina.layout());
  QBoxLayout* barra = raiz != nullptr && raiz->count() > 0 ? qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout()) : nullptr;
  if (barra == nullptr) return;
  // The helper is used only inside this call, so it may capture by reference. The click handler
  // outlives the call and therefore owns its action by move.
  auto boton = [&](const char* nombre, const QString& texto, std::function<void()> accion) {
    auto* b = new QToolButton(&pagina);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    // The page is refreshed after the action whether its dialog was accepted or cancelled. With
    // the page as context object, the connection ends when the page is destroyed.
    QObject::connect(b, &QToolButton::clicked, &pagina, [&pagina, accion = std::move(accion)] {
      accion();
      pagina.Refrescar();
    });
    // With 5 items, the stretch last at index 4, the new button takes index 4 and the stretch
    // moves to 5. The next button goes to 5, so buttons stand in the order they are added.
    barra->insertWidget(barra->count() - 1, b);  // before the stretch
  };
  // The vehicle is asked at the click, so the dialog gets the one selected then, or 0 without a
  // function. ctx is copied because the parameter is gone by that time.
  boton("AccionPasaMantoHisto", QStringLiteral("Pasar mantenimientos al histórico"), [&pagina, ctx, vehiculoActual] {
    TFormPasaDatosHistoManttoVehi dialogo(ctx, vehiculoActual ? vehiculoActual() : 0, &pagina);
    dialogo.ShowModal();
  });
  boton("AccionHistoMantto", QStringLiteral("Histórico de Mantenimiento"), [&pagina, ctx, rutaIni] {
    TFormHistoMantto historia(ctx, rutaIni, &pagina);
    historia.ShowModal();
  });
  // The page's actions reach the new buttons.
  if (pagina.Estado().AlCambiar) pagina.Estado().AlCambiar();
}

}  // namespace mantto
