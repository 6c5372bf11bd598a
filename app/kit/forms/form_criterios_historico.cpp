/*
 * Builds the common frame of the history filter dialogs: the Taller combo, two dates, extra
 * catalogue criteria and a group of options. The controls object passes user changes to the rules
 * object and repaints from it, so the values live in the rules and not in the widgets.
 * `mostrando_` silences the date edits during a repaint. The dialog builds everything in its
 * constructor; FormShow then shows the rules' values and keeps accept disabled until an option is
 * clicked.
 */
#include "app/kit/forms/form_criterios_historico.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/colores_foco.h"
#include "common/controles_fecha.h"

namespace kit {

namespace {

// The mask fixes the slashes and shows "_" in the empty places. The handlers read displayText, so
// a partly typed date reaches the rules as "05/1_/____".
QLineEdit* EditFecha(QWidget& padre, const char* nombre) {
  auto* e = new QLineEdit(&padre);
  e->setObjectName(QLatin1String(nombre));
  e->setInputMask(QStringLiteral("99/99/9999;_"));
  e->setMaxLength(10);
  return e;
}

// The Delete key in a criterion's control clears the criterion, as its
// remove button does.
class TTeclaSuprimir : public QObject {
 public:
  // Being a child of the control ties the filter's life to it, so the caller keeps no pointer.
  TTeclaSuprimir(QWidget* control, std::function<void()> quitar) : QObject(control), quitar_(std::move(quitar)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
      quitar_();
      // Consuming the key stops the control from also handling it, which in a date edit would
      // delete a character.
      return true;
    }
    return QObject::eventFilter(objeto, evento);
  }

 private:
  std::function<void()> quitar_;
};

}  // namespace

QPushButton* BotonQuitarFiltro(QWidget* padre, const char* nombre) {
  auto* b = new QPushButton(QStringLiteral("X"), padre);
  b->setObjectName(nombre);
  b->setToolTip(QStringLiteral("Eliminar Filtro"));
  b->setFixedWidth(24);
  return b;
}

// The row is returned without a parent; the caller must add it to a layout, which then takes it
// over.
QHBoxLayout* FilaControles(std::initializer_list<QWidget*> controles) {
  auto* fila = new QHBoxLayout;
  for (QWidget* c : controles) fila->addWidget(c);
  return fila;
}

// `quitar` runs even while the matching remove button is disabled, so it must accept a criterion
// that is already empty.
void QuitarConSuprimir(QWidget* control, std::function<void()> quitar) { new TTeclaSuprimir(control, std::move(quitar)); }

// `reglas` is kept by reference and the lambdas capture `this`, while the connections belong to
// the panel, which `padre` owns. Both the rules and this object must therefore live as long as the
// panel can raise events.
TControlesCriteriosHisto::TControlesCriteriosHisto(QWidget& padre, QVBoxLayout& capa, const calc::CalcContext& ctx,
                                                   TCriteriosDialogoHisto& reglas)
    : ctx_(ctx), reglas_(reglas) {
  auto* datos = new QWidget(&padre);
  datos_ = datos;
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* form = new QFormLayout(datos);
  CbTaller = new QComboBox(datos);
  CbTaller->setObjectName(QStringLiteral("CbTaller"));
  CbTaller->setMaxVisibleItems(30);
  // The catalogue is read once, here; Mostrar only moves the selection, so rows added later to the
  // table do not appear.
  app::lists::LlenarComboCatalogo(*CbTaller, ctx, "Talleres", "TALLER");
  BtnEliminaFiltroT = BotonQuitarFiltro(datos, "BtnEliminaFiltroT");
  MeDel = EditFecha(*datos, "MeDel");
  MeAl = EditFecha(*datos, "MeAl");
  auto* btn_del = new common::tBotonFecha(datos);
  btn_del->setObjectName(QStringLiteral("BtnDel"));
  btn_del->SetEditComp(MeDel);
  auto* btn_al = new common::tBotonFecha(datos);
  btn_al->setObjectName(QStringLiteral("BtnAl"));
  btn_al->SetEditComp(MeAl);
  btn_del->setToolTip(common::TituloSeleccionarFecha());
  btn_al->setToolTip(common::TituloSeleccionarFecha());
  BtnEliminaFiltroDel = BotonQuitarFiltro(datos, "BtnEliminaFiltroDel");
  BtnEliminaFiltroAl = BotonQuitarFiltro(datos, "BtnEliminaFiltroAl");
  // Taller must stay the first row, because OcultarTaller hides row 0 by its index.
  form->addRow(QStringLiteral("Taller"), FilaControles({CbTaller, BtnEliminaFiltroT}));
  form->addRow(QStringLiteral("Desde"), FilaControles({MeDel, btn_del, BtnEliminaFiltroDel}));
  form->addRow(QStringLiteral("Hasta"), FilaControles({MeAl, btn_al, BtnEliminaFiltroAl}));
  capa.addWidget(datos);
  common::AsignarColoresFoco(*datos);

  // activated comes from user picks only, so this handler needs no `mostrando_` test. textChanged
  // below is raised by code as well and does need it.
  QObject::connect(CbTaller, &QComboBox::activated, datos, [this] {
    reglas_.ElegirTaller(CbTaller->currentData().toInt());
    Mostrar();
  });
  QObject::connect(MeDel, &QLineEdit::textChanged, datos, [this] {
    if (mostrando_) return;
    reglas_.CambiarDesde(MeDel->displayText());
    // Only the button is updated, because a full Mostrar would write to the edit while the user is
    // still typing.
    BtnEliminaFiltroDel->setEnabled(reglas_.QuitarDesdeHabilitado());
  });
  QObject::connect(MeAl, &QLineEdit::textChanged, datos, [this] {
    if (mostrando_) return;
    reglas_.CambiarHasta(MeAl->displayText());
    BtnEliminaFiltroAl->setEnabled(reglas_.QuitarHastaHabilitado());
  });
  // Each removal is a single function given to both the button and the Delete key, so the two
  // cannot drift apart.
  const std::function<void()> quitar_taller = [this] {
    reglas_.QuitarTaller();
    Mostrar();
  };
  const std::function<void()> quitar_desde = [this] {
    reglas_.QuitarDesde();
    Mostrar();
  };
  const std::function<void()> quitar_hasta = [this] {
    reglas_.QuitarHasta();
    Mostrar();
  };
  QObject::connect(BtnEliminaFiltroT, &QPushButton::clicked, datos, quitar_taller);
  QObject::connect(BtnEliminaFiltroDel, &QPushButton::clicked, datos, quitar_desde);
  QObject::connect(BtnEliminaFiltroAl, &QPushButton::clicked, datos, quitar_hasta);
  QuitarConSuprimir(CbTaller, quitar_taller);
  QuitarConSuprimir(MeDel, quitar_desde);
  QuitarConSuprimir(MeAl, quitar_hasta);
}

void TControlesCriteriosHisto::Mostrar() {
  mostrando_ = true;
  const TCriteriosHisto& c = reglas_.Criterios();
  app::lists::ElegirEnCombo(*CbTaller, c.Taller);
  common::PonerFechaEnEdit(MeDel, c.Desde);
  common::PonerFechaEnEdit(MeAl, c.Hasta);
  BtnEliminaFiltroT->setEnabled(reglas_.QuitarTallerHabilitado());
  BtnEliminaFiltroDel->setEnabled(reglas_.QuitarDesdeHabilitado());
  BtnEliminaFiltroAl->setEnabled(reglas_.QuitarHastaHabilitado());
  // AnadirCriterio fills `Otros`, so a criterion added there is repainted here without further
  // code.
  for (const auto& [nombre, controles] : Otros) {
    app::lists::ElegirEnCombo(*controles.first, c.Otro(nombre));
    controles.second->setEnabled(reglas_.QuitarOtroHabilitado(nombre));
  }
  mostrando_ = false;
}

// Items fill row by row: with columnas = 2, item 1 goes to row 0, column 1 and item 2 to row 1,
// column 0. `columnas` must be above 0. The index is also the button's id, which is what checkedId
// and idClicked give.
QButtonGroup* GrupoOpciones(QWidget& padre, QVBoxLayout& capa, const QString& nombre, const QStringList& items,
                            int columnas) {
  auto* caja = new QGroupBox(&padre);
  caja->setObjectName(nombre);
  auto* rejilla = new QGridLayout(caja);
  auto* grupo = new QButtonGroup(caja);
  grupo->setObjectName(nombre);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], caja);
    grupo->addButton(r, i);
    rejilla->addWidget(r, i / columnas, i % columnas);
  }
  capa.addWidget(caja);
  return grupo;
}

// ---- The three dialogs' common frame

TFormCriteriosHisto::TFormCriteriosHisto(const calc::CalcContext& ctx, const QString& nombre,
                                                     std::unique_ptr<TCriteriosDialogoHisto> reglas,
                                                     const QString& grupo, const QStringList& opciones, int columnas,
                                                     QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), reglas_(std::move(reglas)) {
  setObjectName(nombre);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  raiz_ = new QVBoxLayout(this);
  // The rules are taken from `reglas_`, since the parameter was already moved from in the
  // initialiser list.
  controles_ = std::make_unique<TControlesCriteriosHisto>(*this, *raiz_, ctx, *reglas_);
  Opciones = GrupoOpciones(*this, *raiz_, grupo, opciones, columnas);
  BtnAceptar = app::lists::CrearBotonesDialogo(*this, *raiz_, false, true).aceptar;
  // idClicked is raised by clicks and not by setChecked, so an option checked from code neither
  // reaches the rules nor enables accept.
  connect(Opciones, &QButtonGroup::idClicked, this, [this](int id) {
    reglas_->ElegirSeleccion(id);
    BtnAceptar->setEnabled(reglas_->AceptarHabilitado());
  });
}

TFormCriteriosHisto::~TFormCriteriosHisto() = default;

// The rules' Mostrar goes first because the controls paint what the rules hold. Accept is disabled
// last and directly; the click handler asks the rules before enabling it again.
void TFormCriteriosHisto::FormShow() {
  reglas_->Mostrar();
  controles_->Mostrar();
  SinEleccion(Opciones);
  BtnAceptar->setEnabled(false);
}

// The row is hidden, not removed: the combo still exists, so Mostrar can go on updating it.
void TControlesCriteriosHisto::OcultarTaller() {
  if (auto* form = qobject_cast<QFormLayout*>(datos_->layout())) form->setRowVisible(0, false);
}

// `nombre` is the key both in `Otros` and in the rules, so it must be unique. A second call with
// the same name would replace the entry, and Mostrar would stop updating the first combo.
QComboBox* TControlesCriteriosHisto::AnadirCriterio(const std::string& nombre, const QString& etiqueta,
                                                   const char* objeto, const char* tabla, const char* campo,
                                                   const char* boton) {
  auto* combo = new QComboBox(datos_);
  combo->setObjectName(QLatin1String(objeto));
  combo->setMaxVisibleItems(30);
  app::lists::LlenarComboCatalogo(*combo, ctx_, tabla, campo);
  QPushButton* quitar = BotonQuitarFiltro(datos_, boton);
  static_cast<QFormLayout*>(datos_->layout())->addRow(etiqueta, FilaControles({combo, quitar}));
  Otros[nombre] = {combo, quitar};
  // `nombre` is captured by value because the connection outlives the caller's string.
  QObject::connect(combo, &QComboBox::activated, datos_, [this, nombre, combo] {
    reglas_.ElegirOtro(nombre, combo->currentData().toInt());
    Mostrar();
  });
  const std::function<void()> quitar_otro = [this, nombre] {
    reglas_.QuitarOtro(nombre);
    Mostrar();
  };
  QObject::connect(quitar, &QPushButton::clicked, datos_, quitar_otro);
  QuitarConSuprimir(combo, quitar_otro);
  // Run over the panel again, as the constructor's call came before this combo existed.
  common::AsignarColoresFoco(*datos_);
  return combo;
}

}  // namespace kit
