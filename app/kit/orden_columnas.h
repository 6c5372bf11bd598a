// Sorting a list by a click on a column title, with the order kept in the
// workstation's Config.ini. Each list names the columns that sort: the
// grid column's field, the index name the column selects, and the column
// the query orders by (the field itself when not given). A click on a
// column that does not sort keeps the order.
#pragma once

#include <QString>
#include <span>
#include <string>

namespace calc {
class TConsulta;
}

namespace kit {

struct TOrdenColumna {
  const char* columna;           // the grid column's field (any case)
  const char* indice;            // the index name the column selects
  const char* campo = nullptr;   // the column the list is ordered by; null: `columna`
  const char* Campo() const { return campo ? campo : columna; }
};

// The order of a column; null when the column does not sort.
const TOrdenColumna* OrdenDeColumna(std::span<const TOrdenColumna> ordenes, const QString& columna);
// The "Order By" text of an index name, ties by Codigo ("Codigo" when no
// column has that index).
std::string OrdenarPor(std::span<const TOrdenColumna> ordenes, const QString& indice);

// A list's order saved under its Config.ini section and key.
class TOrdenColumnas {
 public:
  TOrdenColumnas(QString seccion, QString clave, std::span<const TOrdenColumna> ordenes)
      : seccion_(std::move(seccion)), clave_(std::move(clave)), ordenes_(ordenes) {}

  // The saved order; a name no column has reads as none.
  void Leer(const QString& ini);
  // A column title clicked; the order is saved either way.
  void Elegir(const QString& columna, const QString& ini);
  // The index name (empty: the table's order) and its field (nullptr).
  const QString& Indice() const { return indice_; }
  const char* Campo() const;
  // "Order By" the field alone, when there is an order.
  void Ordenar(calc::TConsulta& consulta) const;

 private:
  QString seccion_, clave_;
  std::span<const TOrdenColumna> ordenes_;
  QString indice_;
};

}  // namespace kit
