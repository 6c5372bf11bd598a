// What the list services write into a page window, without the window:
// texts by component name (info panels "PnlInfo", count panels "PnlNumReg…",
// total labels "Lbl…"), grid hints, picture slots, the visibility of tabs
// and labels, the active page of its page controls, the window's own
// values the refreshes read, and the page's actions by name (enabled, hint).
//
// A module's Qt page binds its controls to its TPageState (the window
// shows what the state holds and is told of each change through
// AlCambiar). Actions exist only when the page declares them: setting an
// action the page lacks is skipped, as the list services serve pages that
// have only some of the standard actions.
//
// TPageRegistry maps a page code to the state of the page window that
// shows it; a page is present only while its window exists, which is what
// the refreshes test before writing into a window.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace app::lists {

struct TAccionPagina {
  bool Enabled = true;
  QString Hint;
};

// One picture slot: the file shown ("" = no picture) and whether it is the
// record's own picture (false: the default picture or none).
struct TImagenPagina {
  QString Fichero;
  bool Propia = false;
};

class TPageState {
 public:
  explicit TPageState(QString nombre = {}) : nombre_(std::move(nombre)) {}
  const QString& Nombre() const { return nombre_; }

  // ---- Actions (and tool buttons, by their component name)
  void DeclararAccion(const QString& nombre, bool enabled = false);
  void DeclararAcciones(const QStringList& nombres);
  bool TieneAccion(const QString& nombre) const { return acciones_.contains(nombre); }
  // Skipped when the page has no such action.
  void HabilitarAccion(const QString& nombre, bool enabled);
  void PonerHintAccion(const QString& nombre, const QString& hint);
  // Null when the page has no such action.
  const TAccionPagina* Accion(const QString& nombre) const;
  bool AccionHabilitada(const QString& nombre) const;  // false when absent
  // The window shows the actions' hints.
  bool ShowHint = false;

  // ---- Texts by component name (an unwritten one reads "")
  void PonerTexto(const QString& componente, const QString& texto);
  QString Texto(const QString& componente) const { return textos_.value(componente); }
  bool TieneTexto(const QString& componente) const { return textos_.contains(componente); }

  // ---- Grid hints by grid name
  void PonerHintRejilla(const QString& rejilla, const QString& hint);
  QString HintRejilla(const QString& rejilla) const { return hints_.value(rejilla); }

  // ---- Picture slots 1..4
  void PonerImagen(int slot, const TImagenPagina& imagen);
  TImagenPagina Imagen(int slot) const;

  // ---- Visibility of tabs and labels (unset: as designed)
  void PonerVisible(const QString& componente, bool visible);
  std::optional<bool> Visible(const QString& componente) const;

  // ---- Active page of a page control (-1: none active). The pages of a
  // control are the components control + ":" + index (0-based) for
  // visibility and caption (NombrePagina).
  void PonerPaginaActiva(const QString& control, int pagina);
  int PaginaActiva(const QString& control) const { return activas_.value(control, -1); }

  // ---- The window's own values that the refreshes read or set (the fuel
  // window's vehicle code, the readings window's mode ...); unset reads 0.
  void PonerValor(const QString& nombre, int valor);
  int Valor(const QString& nombre) const { return valores_.value(nombre, 0); }

  // ---- The component that last received the input focus
  void PonerFoco(const QString& componente);
  const QString& Foco() const { return foco_; }

  // Called after every change (the bound window repaints).
  std::function<void()> AlCambiar;

 private:
  void Cambio() {
    if (AlCambiar) AlCambiar();
  }

  QString nombre_;
  QHash<QString, TAccionPagina> acciones_;
  QHash<QString, QString> textos_;
  QHash<QString, QString> hints_;
  std::map<int, TImagenPagina> imagenes_;
  QHash<QString, bool> visibles_;
  QHash<QString, int> activas_;
  QHash<QString, int> valores_;
  QString foco_;
};

QString NombrePagina(const QString& control, int indice);

class TPageRegistry {
 public:
  // The window of that page code now exists (replaces an earlier one).
  void Registrar(std::uint8_t codigo, TPageState* pagina);
  // Its window is gone; only when it is still the registered one.
  void Quitar(std::uint8_t codigo, const TPageState* pagina);
  // Null while no window shows that page.
  TPageState* Pagina(std::uint8_t codigo) const;

 private:
  std::map<std::uint8_t, TPageState*> paginas_;
};

// Registers a page for the lifetime of its window.
class TRegistroPagina {
 public:
  TRegistroPagina(TPageRegistry& registro, std::uint8_t codigo, TPageState& pagina)
      : registro_(registro), codigo_(codigo), pagina_(pagina) {
    registro_.Registrar(codigo_, &pagina_);
  }
  ~TRegistroPagina() { registro_.Quitar(codigo_, &pagina_); }
  TRegistroPagina(const TRegistroPagina&) = delete;
  TRegistroPagina& operator=(const TRegistroPagina&) = delete;

 private:
  TPageRegistry& registro_;
  std::uint8_t codigo_;
  TPageState& pagina_;
};

}  // namespace app::lists
