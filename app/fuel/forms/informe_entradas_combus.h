// The delivery reports: by tank (TFormListaEntraCombus, money mode
// TFormListaEntraCombus1) and by supplier (TFormListaProveedorCombus,
// TFormListaProveedoresCombus1), and their history twins. Quantity mode:
// each tank's "Sumas" of litres and totals, each supplier's "Total
// Proveedor" and the report's "Importe Total"; money mode: the sums of
// the money amounts per fuel or supplier.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/fuel/informe_entradas.h"
#include "app/fuel/listas_combus.h"
#include "app/kit/informe_consulta.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace fuel {

class TInformeEntradasCombus : public kit::TInformeConsulta {
 public:
  // The rows of EntraCombus (HistoEntraCombus for a history layout) within
  // `filtro`, in the layout's order.
  TInformeEntradasCombus(const calc::CalcContext& ctx, const TDisposicionEntradas& disposicion,
                         const QString& filtro, std::function<platform::report::StandardPageData()> cabecera);

 private:
  struct TSumas {
    double cantidad = 0, total = 0;
  };
  std::map<int, double> tasas_;
  TSumas interior_, exterior_, informe_;
};

using TMostrarInformeEntradas = std::function<void(platform::report::Report&)>;

// "Imprimir combustible" / "Imprimir proveedor" of the delivery page: the
// rows the criteria select in the stock mode; with none, "Atención" / "No
// hay datos para listar" and false.
bool ImprimirEntradasCombus(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& criterios,
                            TAgrupaEntradas agrupa, const TMostrarInformeEntradas& mostrar);
// The same over the delivery history (the stock mode's rows within the
// history's criteria).
bool ImprimirHistoEntradasCombus(const calc::CalcContext& ctx, TAgrupaEntradas agrupa,
                                 const TMostrarInformeEntradas& mostrar, const TCriteriosEntradaCombus& criterios = {});

}  // namespace fuel
