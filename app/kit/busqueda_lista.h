// "Buscar" and "Buscar Siguiente" of a list page: a search needs rows
// (otherwise the program's "no rows" message and nothing else), opens the
// program's search dialog over the list's rows, a new search (mode 0) or a
// repeat (mode 1), with the list's word in its caption; "Buscar Siguiente"
// is offered only after a search since the page was shown, and only while
// the list has rows. The dialog itself is the caller's (over the grid's data
// set), so the rule runs without a window.
#pragma once

#include <QString>
#include <functional>

namespace kit {

class TBusquedaLista {
 public:
  // The dialog over the list's rows: mode 0 a new search, 1 the next one;
  // `titulo` the caption word. True when a row was found.
  using TDialogo = std::function<bool(int modo, const QString& titulo)>;

  explicit TBusquedaLista(QString titulo) : titulo_(std::move(titulo)) {}

  // The page shown: no repeat offered until a new search.
  void Mostrar() { buscado_ = false; }
  // A new search (`repetir` false) or the next one over `filas` rows. True
  // when a row was found. A repeat before any search does nothing.
  bool Buscar(long long filas, bool repetir, const TDialogo& dialogo);
  // Whether "Buscar Siguiente" is offered with `filas` rows listed.
  bool SiguienteHabilitado(long long filas) const { return buscado_ && filas > 0; }
  const QString& Titulo() const { return titulo_; }

 private:
  QString titulo_;
  bool buscado_ = false;
};

}  // namespace kit
