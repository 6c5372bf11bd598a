// Building filter and WHERE texts, and setting a filter on a table.
//
// The shared rules of every list filter: a criterion takes part when it is
// set (a key above 0, or at 0 where the list says "0 counts"; a valid date;
// a text that is not empty); conditions are joined with " and " (filter
// texts) or start with " Where " (the WHERE texts of the totals queries);
// dates are written "yyyy-mm-dd" in single quotes, texts in single quotes
// with an embedded quote doubled.
//
// AplicarFiltro sets the text on a table, Filtered on exactly when the text
// is not empty: a new text replaces the old in one change of the rows, the
// same text is applied anew (TDataSet::ReapplyFilter), also one change. While it does so
// the table's AfterScroll (and, when asked, OnCalcFields) handlers are
// suspended, so the screen's refresh does not run for every row the filter
// passes; they come back also when setting the filter fails. A text the
// engine refuses raises and leaves the table's previous filter in place.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace engine {
class TDataSet;
}

namespace app::lists {

class TTextoFiltro {
 public:
  enum class TUnion { And, Where };
  explicit TTextoFiltro(TUnion unir = TUnion::And) : unir_(unir) {}

  // prefijo + key ("Matricula = " + 25) when key > 0 (>= 0 with ceroVale).
  TTextoFiltro& Clave(const QString& prefijo, long long clave, bool ceroVale = false);
  // campo + " >= " / " <= " + 'yyyy-mm-dd' when the date is valid.
  TTextoFiltro& Desde(const QString& campo, const QDate& fecha);
  TTextoFiltro& Hasta(const QString& campo, const QDate& fecha);
  // Desde and Hasta over one column: the dates a list keeps between two bounds.
  TTextoFiltro& Entre(const QString& campo, const QDate& desde, const QDate& hasta) {
    return Desde(campo, desde).Hasta(campo, hasta);
  }
  // prefijo + 'texto' when the text is not empty.
  TTextoFiltro& Texto(const QString& prefijo, const QString& texto);
  // A condition that always takes part.
  TTextoFiltro& Condicion(const QString& condicion);

  const QString& Resultado() const { return texto_; }
  bool Vacio() const { return texto_.isEmpty(); }

 private:
  void Unir();

  TUnion unir_;
  QString texto_;
};

// "'yyyy-mm-dd'".
QString FechaEntreComillas(const QDate& fecha);

enum TSuspender : unsigned { kNinguno = 0, kAfterScroll = 1, kOnCalcFields = 2 };

// Sets `texto` and Filtered := !texto.isEmpty() (the same text again: applied anew).
// With soloSiHayTexto an empty text leaves the table's filter as it was.
void AplicarFiltro(engine::TDataSet& tabla, const QString& texto, unsigned suspender = kAfterScroll,
                   bool soloSiHayTexto = false);

// Several tables' filters set together, each as AplicarFiltro does (with
// AfterScroll suspended): their storages are told first and the tables move
// to their first rows after, so that over a server every filter and first
// row travel in one exchange (engine::TFilterGroup). A text refused raises
// once every table was seen to, leaving that table's previous filter.
struct TFiltroTabla {
  engine::TDataSet* tabla = nullptr;
  QString texto;
};
void AplicarFiltros(const std::vector<TFiltroTabla>& filtros);

}  // namespace app::lists
