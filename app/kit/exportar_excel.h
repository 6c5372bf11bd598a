// "Pasar Datos a Excel" of any list: the rows a run gathers, written as one
// worksheet of an .xlsx workbook over typed columns.
//
// Sheet: row 1 the column titles; then one row per gathered row. A number
// cell is a number aligned right in its format ("#,##0.00" unless the
// column says otherwise), its value as gathered (the format shows two
// decimals, the cell keeps them all); a date cell a real date, empty when
// the row has none; a time cell the text "hh:mm" (empty when none); a text
// cell the text cut to the column's field width.
//
// The flow: gather (one progress step per row, caption "Actualizando Bases
// de Datos"); with nothing, "No hay datos para generar el archivo Excel"
// ("Atención") and no file; else ask for the file (none chosen: nothing
// more), write it (XlsxFileName of the choice; one step per row written,
// caption "Pasando datos a Excel") and hand it to the opener. A failure
// shows "No se ha podido crear el Archivo Excel.", goes to the error
// handler and leaves no file behind.
//
// A run that needs no order of its own over what it reads hands its rows
// one by one (`recorrer`): each row is kept on scratch disk as it is read
// (one step per row, caption "Pasando datos a Excel"), nothing is collected
// in memory, which stays flat in the row count. With no row: "No hay
// datos..." and no question; else the file is asked for and the workbook,
// its sheet named after that file, written from the kept rows under a
// scratch name in the system's temporary folder and moved there.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <variant>
#include <vector>

#include "app/kit/progreso.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace kit {

struct TColumnaExcel {
  enum class TClase { Numero, Fecha, Hora, Texto };
  QString titulo;
  TClase clase = TClase::Texto;
  int ancho = 0;                             // text: the field's width (0: whole text)
  QString formato = QStringLiteral("#,##0.00");  // number cells
};

// A row's value of a column: none, a number, a date, a time or a text.
using TValorExcel = std::variant<std::monostate, double, QDate, QTime, QString>;
using TFilaExcel = std::vector<TValorExcel>;

std::vector<platform::spreadsheet::TExportColumn> ColumnasExcel(const std::vector<TColumnaExcel>& columnas);
std::vector<std::vector<platform::spreadsheet::TCell>> CeldasExcel(const std::vector<TColumnaExcel>& columnas,
                                                                   const std::vector<TFilaExcel>& filas);

// Detenido: the user stopped the run (no message, no file).
enum class TResultadoExcel { SinDatos, SinArchivo, Escrito, Fallo, Detenido };

struct TExportacionExcel {
  std::vector<TColumnaExcel> columnas;
  // Gathers the rows, calling `paso` once per row.
  std::function<std::vector<TFilaExcel>(const std::function<void()>& paso)> reunir;
  // Or: hands every row to `fila` as it reads it (used when set).
  std::function<void(const std::function<void(const TFilaExcel&)>& fila)> recorrer;
  // The file the user chose; empty when none.
  std::function<QString()> elegir;
  platform::spreadsheet::IDocumentOpener* abrir = nullptr;  // may be null
  IProgreso* progreso = nullptr;                            // may be null
};

// `ruta`: the path written, when one was.
TResultadoExcel ExportarExcel(const TExportacionExcel& exportacion, QString* ruta = nullptr);

// The flow over the rows `reunir` gathers, in `columnas`: a list's export
// dialog's Accept.
TResultadoExcel ExportarFilasExcel(std::vector<TColumnaExcel> columnas,
                                   std::function<std::vector<TFilaExcel>(const std::function<void()>& paso)> reunir,
                                   std::function<QString()> elegir, platform::spreadsheet::IDocumentOpener* abrir,
                                   QString* ruta, IProgreso* progreso);

}  // namespace kit
