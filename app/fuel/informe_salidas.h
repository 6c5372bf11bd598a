// The issue reports ("Salidas de Combustible"): the page's sort index picks
// one of five layouts (groups, footer, number formats), the live list is
// staged into the workstation's AuxSaleCombus in that order and the
// history list prints straight from HistoSaleCombus. Qt-free: the report
// itself is built by the windows from the layout.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/fuel/listas_combus.h"
#include "app/lists/preparar_listas.h"

namespace fuel {

struct TCampoCabecera {
  const char* etiqueta;
  const char* campo;
};

struct TGrupoSalidas {
  const char* clave;                     // a new group whenever this field changes
  std::vector<TCampoCabecera> cabecera;  // labels with their values
};

struct TDisposicionSalidas {
  QString formulario;
  QString indice;                     // the index the printed rows follow
  std::vector<TGrupoSalidas> grupos;  // outer first
  std::size_t grupo_pie = 0;          // the group whose footer prints the group sums
  bool reinicia_en_cabecera = false;  // the sums restart at that group's header (else after its footer)
  QString pie, resumen;               // "Totales Depósito:", "Totales:"
  int decimales_importe = 2;          // amounts of footers and summary
  int decimales_precio_linea = 6, decimales_importe_linea = 2;  // the detail's price and amount
  bool fecha_en_detalle = true;
};

// The live page's report for its sort index (empty or unknown: the plain
// one in tank order).
TDisposicionSalidas DisposicionSalidas(const QString& indice);
// The history page's twin.
TDisposicionSalidas DisposicionHistoSalidas(const QString& indice);

// "Order By ..." of an index of the issue tables, ties by CODIGO.
std::string OrdenSalidas(const QString& indice);

// AuxSaleCombus emptied and filled with the issue rows the criteria select
// (one progress step a row); the rows staged.
int PrepararListadoSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& criterios,
                           app::lists::TProgreso& progreso);
// AuxSaleCombus emptied (after a print).
void VaciarListadoSalidas(const calc::CalcContext& ctx);

}  // namespace fuel
