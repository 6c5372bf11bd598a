/*
 * Runs the show steps of the programs' windows: look, fit to the screen, then the derived window's
 * FormShow. A real show gets there through showEvent; a simulated modal repeats the steps in
 * ShowModal because no show event arrives. Two static pointers hold the innermost simulated screen
 * and modal answerer. Each of those objects keeps the one it replaced, so they must be destroyed
 * in reverse order of creation.
 */
#include "common/form_base.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace common {

namespace {

// Null means the real screen is used.
TPantallaSimulada*& PantallaActual() {
  static TPantallaSimulada* actual = nullptr;
  return actual;
}

TModalesSimulados*& ModalesActuales() {
  static TModalesSimulados* actual = nullptr;
  return actual;
}

constexpr const char* kPropiedadNavegador = "navegador";
const QString kEstiloBarraTransparente =
    QStringLiteral("QToolBar { background: transparent; border: none; }");

}  // namespace

tFormBase::tFormBase(QWidget* owner) : QDialog(owner), acciones_(this) {}

tFormBase::~tFormBase() = default;

QRect tFormBase::AreaPantalla() const {
  if (const TPantallaSimulada* simulada = PantallaActual()) return simulada->area_;
  QScreen* pantalla = screen();
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  return pantalla ? pantalla->availableGeometry() : QRect();
}

void tFormBase::AjustarAPantalla() {
  if (!isWindow()) return;  // a page takes the size of its sheet
  const QRect area = AreaPantalla();
  if (area.isEmpty() || area.width() >= kAnchoPantallaAjuste) return;
  QRect marco = geometry();
  marco.setWidth(std::min(marco.width(), area.width()));
  marco.setHeight(std::min(marco.height(), area.height()));
  // The minimum size of the contents must not keep the window wider than the
  // screen.
  if (minimumWidth() > marco.width()) setMinimumWidth(marco.width());
  if (minimumHeight() > marco.height()) setMinimumHeight(marco.height());
  // The size was cut to the area first, so the upper bound is not below the lower one, as
  // std::clamp requires. QRect::right() is left plus width minus 1, hence the + 1: on an area from
  // 0 to 599, a window 500 wide at 300 moves to 100.
  marco.moveLeft(std::clamp(marco.left(), area.left(), area.right() + 1 - marco.width()));
  marco.moveTop(std::clamp(marco.top(), area.top(), area.bottom() + 1 - marco.height()));
  setGeometry(marco);
}

void tFormBase::AplicarAspecto() {
  for (QToolBar* barra : findChildren<QToolBar*>()) {
    barra->setAutoFillBackground(false);
    // Appended once: without the test each show would lengthen the style sheet.
    if (!barra->styleSheet().contains(kEstiloBarraTransparente))
      barra->setStyleSheet(barra->styleSheet() + kEstiloBarraTransparente);
  }
  for (QWidget* hijo : findChildren<QWidget*>()) {
    if (!hijo->property(kPropiedadNavegador).toBool()) continue;
    for (QToolButton* boton : hijo->findChildren<QToolButton*>()) boton->setAutoRaise(true);
    for (QPushButton* boton : hijo->findChildren<QPushButton*>()) boton->setFlat(true);
  }
}

void tFormBase::showEvent(QShowEvent* evento) {
  // A spontaneous show comes from the window system, as when a minimised window is restored, and
  // does not run FormShow again.
  if (!evento->spontaneous()) {
    AplicarAspecto();
    AjustarAPantalla();
    FormShow();
    mostrada_ = true;
  }
  QDialog::showEvent(evento);
}

int tFormBase::ShowModal() {
  if (TModalesSimulados* simulados = ModalesActuales()) {
    simulados->mostrados_.push_back(objectName().isEmpty() ? QString::fromLatin1(metaObject()->className())
                                                           : objectName());
    AplicarAspecto();
    AjustarAPantalla();
    FormShow();
    const int resultado = simulados->responder_ ? simulados->responder_(*this) : QDialog::Rejected;
    // Stored so result() agrees with the value returned, as after a real exec().
    setResult(resultado);
    return resultado;
  }
  return exec();
}

void tFormBase::IncrustarEn(QWidget* hoja) {
  if (!hoja) throw std::invalid_argument("Ventana sin hoja donde mostrarse");
  // Qt::Widget makes the dialog a plain child, so isWindow() is false and the screen fit is
  // skipped. Changing the parent hides the widget, hence the show() at the end.
  setParent(hoja, Qt::Widget);
  QLayout* disposicion = hoja->layout();
  if (!disposicion) {
    disposicion = new QVBoxLayout(hoja);
    disposicion->setContentsMargins(0, 0, 0, 0);
  }
  disposicion->addWidget(this);
  show();
}

void MarcarNavegador(QWidget& contenedor) { contenedor.setProperty(kPropiedadNavegador, true); }

TPantallaSimulada::TPantallaSimulada(const QRect& area) : area_(area), anterior_(PantallaActual()) {
  PantallaActual() = this;
}

TPantallaSimulada::~TPantallaSimulada() { PantallaActual() = anterior_; }

TModalesSimulados::TModalesSimulados(Responder responder)
    : responder_(std::move(responder)), anterior_(ModalesActuales()) {
  ModalesActuales() = this;
}

TModalesSimulados::~TModalesSimulados() { ModalesActuales() = anterior_; }

}  // namespace common
