// "Pasar Datos a Excel" of the issues and entries screens and of their
// histories: the rows the dialog's conditions select (never the screens'
// filters) in the chosen order, one worksheet row each, written through
// the kit's export flow (nothing gathered: "No hay datos para generar el
// archivo Excel", no file). Quantities keep their decimals.
//
// Issues: "FECHA", "MATRICULA VEHI", "MATRICULA EQUI", "FAMILIA",
// "REFERENCIA", "ARTICULO", "MARCA", "MODELO", "TIPO", "MEDIDA",
// "CANTIDAD", "PRECIO", "IMPORTE", "DESCUENTO", "IMPUESTOS", "TOTAL",
// "PROVEEDOR". Entries: "ALBARAN" (not in the history, which keeps no
// delivery note), "FECHA", "FAMILIA", "REFERENCIA", "ARTICULO", "MARCA",
// "MODELO", "TIPO", "MEDIDA", "CANTIDAD", "PRECIO", "IMPORTE",
// "DESCUENTO", "IMPUESTOS", "TOTAL", "PROVEEDOR". No taxable base.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/exportar_excel.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

// The "  Ordenar por  " items (their index is the order; -1 none yet).
QStringList OrdenesExcelSalidas();
QStringList OrdenesExcelEntradas(bool historia);

struct TExcelMovimientos {
  bool historia = false;
  int orden = -1;
  const std::function<QString()>* elegir = nullptr;
  platform::spreadsheet::IDocumentOpener* abrir = nullptr;
};

std::vector<kit::TColumnaExcel> ColumnasExcelSalidas();
std::vector<kit::TColumnaExcel> ColumnasExcelEntradas(bool historia);
std::vector<kit::TFilaExcel> ReunirSalidasExcel(const calc::CalcContext& ctx, const TFiltroSalidas& f, bool historia,
                                               int orden, const std::function<void()>& paso = {});
std::vector<kit::TFilaExcel> ReunirEntradasExcel(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                                                bool historia, int orden, const std::function<void()>& paso = {});

// The dialogs' Aceptar; `ruta` the path written, when one was.
kit::TResultadoExcel ExportarSalidasExcel(const calc::CalcContext& ctx, const TFiltroSalidas& f,
                                          const TExcelMovimientos& e, QString* ruta = nullptr);
kit::TResultadoExcel ExportarEntradasExcel(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                                           const TExcelMovimientos& e, QString* ruta = nullptr);

}  // namespace warehouse
