// What the whole-fleet export tests share: a generated fleet written beside
// a test's own rows, a workbook read back as rows of cells, and the workbook
// the export flow writes of given rows.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/kit/exportar_excel.h"
#include "engine/core/session.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "schema/sample_scale.h"

namespace testsupport {

// Writes `vehiculos` generated vehicles with their records into the main
// database at `carpeta`, `hoy` taken as today; the vehicles written.
inline int EscribirFlota(const std::string& carpeta, const QDate& hoy, int vehiculos) {
  schema::TSampleScaleOptions opciones;
  opciones.vehicles = vehiculos;
  opciones.today = engine::EncodeDate(hoy.year(), hoy.month(), hoy.day());
  return schema::EscribirFlotaAmpliada(engine::GetEngineSession(), carpeta, opciones).vehicles;
}

// The active sheet's rows, titles first, each as its cells.
using TFilasLibro = std::vector<std::vector<platform::spreadsheet::TCell>>;

inline TFilasLibro FilasLibro(const QString& ruta) {
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(ruta);
  const platform::spreadsheet::TSheet& hoja = libro.ActiveSheet();
  std::vector<std::vector<platform::spreadsheet::TCell>> filas;
  for (int fila = 1; fila <= hoja.RowCount(); ++fila) {
    std::vector<platform::spreadsheet::TCell> celdas;
    for (int col = 1; col <= hoja.ColumnCount(); ++col) celdas.push_back(hoja.Cell(fila, col));
    filas.push_back(std::move(celdas));
  }
  return filas;
}

// The workbook the export flow writes at `ruta` of `filas`, read back.
inline TFilasLibro LibroDe(const std::string& ruta, const std::vector<kit::TColumnaExcel>& columnas,
                           const std::vector<kit::TFilaExcel>& filas) {
  kit::TExportacionExcel e;
  e.columnas = columnas;
  e.reunir = [&](const std::function<void()>&) { return filas; };
  e.elegir = [&] { return QString::fromStdString(ruta); };
  QString escrito;
  if (kit::ExportarExcel(e, &escrito) != kit::TResultadoExcel::Escrito) return {};
  return FilasLibro(escrito);
}

// The workbook at `ruta` holds the rows of `esperado`, cell for cell.
inline void ExpectMismoLibro(const QString& ruta, const TFilasLibro& esperado) {
  const TFilasLibro libro = FilasLibro(ruta);
  ASSERT_EQ(libro.size(), esperado.size());
  for (std::size_t i = 0; i < libro.size(); ++i) EXPECT_EQ(libro[i], esperado[i]) << "row " << i + 1;
}

}  // namespace testsupport
