// The order a warehouse list's column titles choose, kept in the
// workstation's Config.ini under the list's section and key: the columns
// that sort, each with its index name; a click on another column keeps
// the order and saves it again. The list query sorts by the field.
#pragma once

#include <QString>
#include <span>

namespace calc {
class TConsulta;
}

namespace warehouse {

struct TOrdenColumna {
  const char* campo;
  const char* indice;
};

class TOrdenColumnas {
 public:
  TOrdenColumnas(QString seccion, QString clave, std::span<const TOrdenColumna> ordenes)
      : seccion_(std::move(seccion)), clave_(std::move(clave)), ordenes_(ordenes) {}

  // The saved order; a name no column has reads as none.
  void Leer(const QString& ini);
  // A column title clicked; the order is saved either way.
  void Elegir(const QString& campo, const QString& ini);
  // The index name (empty: the table's order) and its field (nullptr).
  const QString& Indice() const { return indice_; }
  const char* Campo() const;
  // "Order By" the field, when there is an order.
  void Ordenar(calc::TConsulta& consulta) const;

 private:
  QString seccion_, clave_;
  std::span<const TOrdenColumna> ordenes_;
  QString indice_;
};

}  // namespace warehouse
