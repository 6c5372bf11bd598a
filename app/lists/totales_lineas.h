// Totals of the detail lines of the current record (labour, parts, external
// work) into the page's labels: one SUM statement each, every sum written
// with two decimals and thousands separators ("1.234,50"), an empty label
// for a sum over no line (or over null values only).
//
// The caller names the table and its key and date columns; keys take part
// above 0, dates when valid, dates are inclusive at both ends. Without a
// record (first key 0) the labour, parts and external-work totals empty
// every label. A refresh with nothing to total never leaves the totals of
// the record shown before.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "app/lists/conexion.h"

namespace app::lists {

class TPageState;

// Which lines to total.
struct TClavesLineas {
  QString Tabla;
  int Clave1 = 0;  // the record (Cod_Mantto, Cod_Averia ...)
  int Clave2 = 0;  // the vehicle or the equipment
  int Clave3 = 0;  // the workshop (labour sub-lists)
  QString Columna1, Columna2, Columna3;
  QDate Desde, Hasta;
  QString ColumnaDesde, ColumnaHasta;
};

class TTotalesLineas {
 public:
  explicit TTotalesLineas(TConexion principal) : principal_(std::move(principal)) {}

  // Six labels: hours, amount, discount, taxable base, taxes, total.
  void TotalesManoObra(TPageState* pagina, const std::array<QString, 6>& etiquetas, const TClavesLineas& k) const;
  // The labour sub-lists: every key apart, the date on ColumnaDesde for
  // both ends; `lineas` = the lines the sub-list shows (0: all empty).
  void TotalesManoObraTabla(TPageState* pagina, const std::array<QString, 6>& etiquetas, const TClavesLineas& k,
                            long long lineas) const;
  // Eleven labels: hours; labour amount, discount, base, taxes, total;
  // material amount, discount, base, taxes, total.
  void TotalesTrabajoExterno(TPageState* pagina, const std::array<QString, 11>& etiquetas,
                             const TClavesLineas& k) const;
  // The external-work sub-lists: every key and date apart; with none set,
  // all empty and no query runs (only dates: every line of the range).
  void TotalesRepExternaFiltro(TPageState* pagina, const std::array<QString, 11>& etiquetas,
                               const TClavesLineas& k) const;
  // Five labels: amount, discount, taxable base, taxes, total.
  void TotalesImportes(TPageState* pagina, const std::array<QString, 5>& etiquetas, const TClavesLineas& k) const;
  // The tyre record's labour and parts (current tyres, or the tyre history),
  // into the tyre window's labels.
  void TotalesTrabajoRueda(TPageState* pagina, bool historia, int rueda, int vehiculo, const QDate& desde,
                           const QDate& hasta) const;

 private:
  // Runs the SUM lines + condition and writes each result column into its
  // label, in order.
  void Sumar(TPageState& pagina, const QStringList& lineas, const QString& condicion,
             const QStringList& etiquetas) const;

  TConexion principal_;
};

}  // namespace app::lists
