/*
 * Shows the progress of long work through one global window and one global counter. Mode flags
 * choose the caption, which is read when the window is shown. A TBarraProgresoAbierta creates or
 * reuses the window, AvanzarProgreso moves its bar, and the working code calls ProcesarEventos to
 * keep it painting and to let a stop request in.
 */
#include "common/barra_progreso.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace common {

TFormBarraProgreso* FormBarraProgreso = nullptr;
int ContadorProgreso = 0;

namespace {

constexpr std::size_t kModos = 9;
// Indexed by the enumerator's value, so kModos must cover the whole enum: Reindexando is 8, hence
// 9.
std::array<bool, kModos> g_modos{};

std::size_t Indice(ModoProgreso modo) { return static_cast<std::size_t>(modo); }

}  // namespace

bool ModoActivo(ModoProgreso modo) { return g_modos[Indice(modo)]; }
void ActivarModo(ModoProgreso modo, bool activo) { g_modos[Indice(modo)] = activo; }

TModoProgreso::TModoProgreso(ModoProgreso modo) : modo_(modo), anterior_(ModoActivo(modo)) {
  ActivarModo(modo_, true);
}
// Puts back the earlier value instead of false: an inner guard saved true, so its end leaves the
// outer one's mode set.
TModoProgreso::~TModoProgreso() { ActivarModo(modo_, anterior_); }

QString TituloProgresoPorDefecto() { return QStringLiteral("Actualizando Bases de Datos"); }

QString TituloProgresoActual() {
  if (ModoActivo(ModoProgreso::Informe)) return QStringLiteral("Generando Informe");
  if (ModoActivo(ModoProgreso::PasaHistorico)) return QStringLiteral("Pasando Datos al Histórico");
  if (ModoActivo(ModoProgreso::Validando)) return QStringLiteral("Validando Datos");
  if (ModoActivo(ModoProgreso::Borrando)) return QStringLiteral("Borrando Datos");
  if (ModoActivo(ModoProgreso::Reparando)) return QStringLiteral("Reparando Bases de Datos");
  if (ModoActivo(ModoProgreso::Optimizando)) return QStringLiteral("Optimizando Bases de Datos");
  if (ModoActivo(ModoProgreso::Reindexando)) return QStringLiteral("Reindexando Bases de Datos");
  if (ModoActivo(ModoProgreso::PasaExcel)) return QStringLiteral("Pasando datos a Excel");
  if (ModoActivo(ModoProgreso::Restaurando)) return QStringLiteral("Restaurando Datos");
  return TituloProgresoPorDefecto();
}

TFormBarraProgreso::TFormBarraProgreso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      barra_(new QProgressBar(this)),
      detener_(new QPushButton(QStringLiteral("&Detener"), this)) {
  setObjectName(QStringLiteral("FormBarraProgreso"));
  setWindowTitle(TituloProgresoPorDefecto());
  setModal(false);
  barra_->setObjectName(QStringLiteral("Barra"));
  barra_->setRange(0, kMaximo);
  barra_->setValue(0);
  detener_->setObjectName(QStringLiteral("BtnDetener"));
  detener_->setToolTip(QStringLiteral("Detener el proceso"));
  detener_->setAutoDefault(false);
  detener_->hide();
  connect(detener_, &QPushButton::clicked, this, [this] { detenido_ = true; });
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(barra_);
  capa->addWidget(detener_, 0, Qt::AlignHCenter);
  resize(360, 60);
}

void TFormBarraProgreso::PermitirDetener(bool permitir) {
  puede_detener_ = permitir;
  detener_->setVisible(permitir);
  // Qt applies a modality change only when a window is next shown, so a visible one is left alone.
  if (!isVisible()) setWindowModality(permitir ? Qt::ApplicationModal : Qt::NonModal);
}

// The base reject is not called, since it would hide the window while the work goes on.
void TFormBarraProgreso::reject() {
  if (puede_detener_) detenido_ = true;
}

int TFormBarraProgreso::Posicion() const { return barra_->value(); }

void TFormBarraProgreso::PonerPosicion(int posicion) { barra_->setValue(std::clamp(posicion, 0, kMaximo)); }

void TFormBarraProgreso::Mostrar() {
  show();
  raise();
  ProcesarEventos();
}

void TFormBarraProgreso::ProcesarEventos() {
  // Without a stop button, clicks and keys wait in the queue, so they cannot start other work in
  // the middle of this one.
  QApplication::processEvents(puede_detener_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void TFormBarraProgreso::showEvent(QShowEvent* event) {
  // With no mode set the caption last given stays.
  if (const QString titulo = TituloProgresoActual(); titulo != TituloProgresoPorDefecto()) setWindowTitle(titulo);
  QDialog::showEvent(event);
}

void AvanzarProgreso() {
  ++ContadorProgreso;
  if (FormBarraProgreso) FormBarraProgreso->PonerPosicion(ContadorProgreso);
  // Reset after the bar has moved: step 100 shows a full bar, and step 101 shows 1.
  if (ContadorProgreso >= TFormBarraProgreso::kMaximo) ContadorProgreso = 0;
}

TBarraProgresoAbierta::TBarraProgresoAbierta(bool detenible) : propia_(FormBarraProgreso == nullptr) {
  // Done for a reused window too, so an inner opening restarts the outer bar from 0.
  ContadorProgreso = 0;
  if (propia_) FormBarraProgreso = new TFormBarraProgreso();
  // Before Mostrar, as the modality must be set before showing.
  if (detenible) FormBarraProgreso->PermitirDetener(true);
  FormBarraProgreso->PonerPosicion(0);
  FormBarraProgreso->Mostrar();
}

TBarraProgresoAbierta::~TBarraProgresoAbierta() {
  if (!propia_) return;
  TFormBarraProgreso* form = FormBarraProgreso;
  // Cleared first, so AvanzarProgreso finds null rather than a window being destroyed.
  FormBarraProgreso = nullptr;
  form->close();
  delete form;
}

}  // namespace common
