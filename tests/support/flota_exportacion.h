// What the whole-fleet export tests share: a generated fleet written beside
// a test's own rows, and a workbook read back as rows of cells.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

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
inline std::vector<std::vector<platform::spreadsheet::TCell>> FilasLibro(const QString& ruta) {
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

}  // namespace testsupport
