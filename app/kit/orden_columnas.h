// Sorting a list by a click on a column title, with the order kept in the
// workstation's Config.ini. Each list names the columns that sort: the
// grid column's field, the index name the column selects, and the column
// the query orders by (the field itself when not given). A click on a
// column that does not sort keeps the order. The titles show the order in
// force: every title bold but the sorting column's (a click on a column that
// does not sort leaves every title bold; a reopened list shows the saved
// order's column regular).
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <string>
#include <utility>

namespace calc {
class TConsulta;
}

namespace kit {

struct TOrdenColumna {
  const char* columna;           // the grid column's field (any case)
  const char* indice;            // the index name the column selects
  const char* campo = nullptr;   // the column the list is ordered by; null: `columna`
  bool titulo = true;            // false: an order that may be saved but no title click gives
  const char* Campo() const { return campo ? campo : columna; }
};

// The order a click on a column's title gives; null when the column does not sort.
const TOrdenColumna* OrdenDeColumna(std::span<const TOrdenColumna> ordenes, const QString& columna);
// The "Order By" text of an index name, ties by Codigo ("Codigo" when no
// column has that index).
std::string OrdenarPor(std::span<const TOrdenColumna> ordenes, const QString& indice);

// A list's order saved under its Config.ini section and key.
class TOrdenColumnas {
 public:
  TOrdenColumnas(QString seccion, QString clave, std::span<const TOrdenColumna> ordenes)
      : seccion_(std::move(seccion)), clave_(std::move(clave)), ordenes_(ordenes) {}

  // The saved order (`defecto` when none is saved); a name no column has
  // reads as none.
  void Leer(const QString& ini, const QString& defecto = {});
  // The order in force set from outside (the table's index), as if read.
  void Fijar(const QString& indice);
  // A column title clicked; the order is saved either way. True when the
  // column sorts (the order is then its index).
  bool Elegir(const QString& columna, const QString& ini);
  // The index name (empty: the table's order) and its field (nullptr).
  const QString& Indice() const { return indice_; }
  const char* Campo() const;
  // "Order By" the field alone, when there is an order.
  void Ordenar(calc::TConsulta& consulta) const;
  // Of the grid's columns (their fields, in the grid's column order) the
  // one whose title shows regular: the column last clicked when it sorted,
  // after a read the saved order's column; -1: every title bold.
  int TituloNormal(const QStringList& columnas) const;

 private:
  QString seccion_, clave_;
  std::span<const TOrdenColumna> ordenes_;
  QString indice_;
  QString normal_;  // the column whose title shows regular
};

}  // namespace kit
