// The issue reports (TFormListaSaleCombus and its four twins, and the
// history's five): "Salidas de Combustible", the layout's groups with
// their labelled values, the column titles under the innermost header,
// kilometres and hours of each line, the group's and the report's sums of
// quantity and amount.
#pragma once

#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/fuel/informe_salidas.h"
#include "app/kit/informe_consulta.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace fuel {

enum class TOrigenSalidas { Listado, Historico };

class TInformeSalidasCombus : public kit::TInformeConsulta {
 public:
  // The rows: the staged AuxSaleCombus (Listado) or HistoSaleCombus within
  // `filtro` (Historico), in the layout's order.
  TInformeSalidasCombus(const calc::CalcContext& ctx, const TDisposicionSalidas& disposicion,
                        TOrigenSalidas origen, const QString& filtro,
                        std::function<platform::report::StandardPageData()> cabecera);

 private:
  double cantidad_grupo_ = 0, importe_grupo_ = 0, cantidad_total_ = 0, importe_total_ = 0;
};

using TMostrarInformeCombus = std::function<void(platform::report::Report&)>;

// "Imprimir" of the issues page: the rows the criteria select staged into
// AuxSaleCombus (emptied again afterwards, also after an error), then the
// report of the page's sort index shown by `mostrar`. With no row
// "Atencción" / "No hay datos para listar" and no report; false then.
bool ImprimirSalidasCombus(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& criterios,
                           const QString& indice, const TMostrarInformeCombus& mostrar);
// "Imprimir" of the issues history: straight over HistoSaleCombus within
// `filtro` (an empty history prints an empty report).
void ImprimirHistoSalidasCombus(const calc::CalcContext& ctx, const QString& filtro, const QString& indice,
                                const TMostrarInformeCombus& mostrar);

}  // namespace fuel
