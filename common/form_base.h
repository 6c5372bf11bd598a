// tFormBase: the base class of every window of both programs.
//
// - Sizes are the designed ones in logical pixels: the window does not rescale
//   itself by screen resolution or font size.
// - On a screen less than 700 pixels wide, a top-level window is shrunk to the
//   screen's free area (and moved inside it) each time it is shown.
// - Tool bars inside the window are transparent; navigators (containers
//   marked with MarcarNavegador) have flat buttons.
// - It owns the window's action registry.
//
// Modal use: ShowModal. Tests (and any run that must not block) install a
// TModalesSimulados: while it lives, ShowModal opens no window and the
// responder gives the result. TPantallaSimulada stands in for the screen.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/mensajes.h"
#include "platform/actions.h"

namespace common {

class tFormBase : public QDialog {
  Q_OBJECT

 public:
  // Below this screen width a window is fitted to the screen.
  static constexpr int kAnchoPantallaAjuste = 700;

  explicit tFormBase(QWidget* owner = nullptr);
  ~tFormBase() override;

  platform::TActionRegistry& Acciones() { return acciones_; }
  const platform::TActionRegistry& Acciones() const { return acciones_; }

  // Shows the window modally and returns its result (QDialog::Accepted or
  // Rejected, or what done() was given).
  int ShowModal();
  // Places the window as a page filling `hoja` (a tab sheet) and shows it.
  void IncrustarEn(QWidget* hoja);
  // Runs FormShow again, as the module pages do with a page that exists.
  void Refrescar() { FormShow(); }
  // Whether FormShow ran on a show since the last time this was asked (or
  // forgotten): a module page whose sheet has just come up has run it.
  bool TomarMostrada() { return std::exchange(mostrada_, false); }
  void OlvidarMostrada() { mostrada_ = false; }
  // A module page's showing: the show step runs once. A page whose sheet has
  // just come up has run it; one not on screen (its sheet or the main window
  // hidden, as at the start) runs it when it comes up; one on screen runs it
  // now.
  void MostrarComoPagina() {
    if (!TomarMostrada() && isVisible()) Refrescar();
  }

  // Applies the screen rule and the look now (also done on every show).
  void AjustarAPantalla();
  void AplicarAspecto();

  // The free area of the screen the window is on, or the simulated one.
  QRect AreaPantalla() const;

 protected:
  // Runs each time the window is shown (and on Refrescar).
  virtual void FormShow() {}
  void showEvent(QShowEvent* evento) override;

 private:
  platform::TActionRegistry acciones_;
  bool mostrada_ = false;
};

// Marks a container as a navigator: its buttons are made flat.
void MarcarNavegador(QWidget& contenedor);

// Stands in for the screen's free area while it lives (nested ones stack).
class TPantallaSimulada {
 public:
  explicit TPantallaSimulada(const QRect& area);
  ~TPantallaSimulada();
  TPantallaSimulada(const TPantallaSimulada&) = delete;
  TPantallaSimulada& operator=(const TPantallaSimulada&) = delete;

 private:
  friend class tFormBase;
  QRect area_;
  TPantallaSimulada* anterior_;
};

// Answers ShowModal while it lives (nested ones stack): the responder gets
// the window (it may fill its controls) and returns the result; without one
// the result is QDialog::Rejected. FormShow runs as if the window had shown.
class TModalesSimulados {
 public:
  using Responder = std::function<int(tFormBase&)>;
  explicit TModalesSimulados(Responder responder = {});
  ~TModalesSimulados();
  TModalesSimulados(const TModalesSimulados&) = delete;
  TModalesSimulados& operator=(const TModalesSimulados&) = delete;

  // objectName (or class name when empty) of each window shown, in order.
  const QStringList& Mostrados() const { return mostrados_; }

 private:
  friend class tFormBase;
  Responder responder_;
  QStringList mostrados_;
  TModalesSimulados* anterior_;
};

// A window for one modal use, owned by the caller (owner: the application).
template <class F, class... A>
std::unique_ptr<F> CrearFormulario(A&&... args) {
  return std::make_unique<F>(std::forward<A>(args)...);
}

// The module-page pattern: the first time, creates the window as a page of
// `hoja` and shows it; later times shows it again (MostrarComoPagina: the
// caller forgets an earlier show before it brings the sheet up,
// TFormPrincipal::MostrarModulo). When creating it
// fails, shows `textoError` with caption `titulo` (kind Error) and returns
// nullptr. A null `hoja` is a programming error and raises
// std::invalid_argument. The page is owned by `hoja`; `pagina` forgets it when it goes.
template <class F, class... A>
F* MostrarPagina(QPointer<F>& pagina, QWidget* hoja, const QString& titulo, const QString& textoError,
                 A&&... args) {
  if (!hoja) throw std::invalid_argument("Ventana sin hoja donde mostrarse");
  if (pagina) {
    pagina->MostrarComoPagina();
    return pagina.data();
  }
  try {
    auto nueva = std::make_unique<F>(std::forward<A>(args)...);
    nueva->IncrustarEn(hoja);
    nueva->OlvidarMostrada();
    pagina = nueva.release();
    return pagina.data();
  } catch (...) {
    MostrarMensaje(titulo, textoError, TipoMensaje::Error);
    return nullptr;
  }
}

}  // namespace common
