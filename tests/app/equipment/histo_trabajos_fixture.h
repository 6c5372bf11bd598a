// Archived machines and their archived works on a fresh database (today
// 2024-01-10).
#pragma once

#include <string>

#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {

// Writes rows straight into the two history tables, so tests start from archived data without
// running a move. A work is tied to its machine only by the number passed to both helpers, and the
// work row sets no company, which is given on the machine row alone.
class HistoTrabajosTest : public EquiposTest {
 protected:
  // An archived machine: its number (COD_EQUI), plate, company and hours.
  void Archivada(int equipo, const std::string& matricula, int empresa = 0, const std::string& s_empresa = {},
                 double horas = 0) {
    // COD_EQUIPO here is a text derived from the plate, "U-E1" for "E1"; in HistoTrabajosEqui the
    // column of that name holds the machine number.
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(equipo)},
                              {"MATRI_EQUI", engine::TValue(matricula)},
                              {"COD_EQUIPO", engine::TValue("U-" + matricula)},
                              {"S_TIPO_EQUI", engine::TValue("GRUPO ELECTRÓGENO")},
                              {"S_MARCA_EQUI", engine::TValue("HIMOINSA")},
                              {"S_MODELO_EQUI", engine::TValue("HYW-20")},
                              {"EMPRESA", engine::TValue(empresa)},
                              {"S_EMPRESA", engine::TValue(s_empresa)},
                              {"HORAS_TRABAJO", engine::TValue(horas)}});
  }
  // Returns what Insertar gives, which tests compare with the work's Codigo.
  int TrabajoArchivado(int equipo, int anio, int mes, int dia, double anterior, double actual,
                       const std::string& trabajo = "Revisión") {
    // Worked hours are derived, so 110 to 130.5 stores 20.5; the machine row's HORAS_TRABAJO is
    // not updated.
    return Insertar("HistoTrabajosEqui", {{"COD_EQUIPO", engine::TValue(equipo)},
                                          {"FECHA_INI", Dia(anio, mes, dia)},
                                          {"HORAS_ANTERIOR", engine::TValue(anterior)},
                                          {"HORAS_ACTUAL", engine::TValue(actual)},
                                          {"HORAS_TRABAJO", engine::TValue(actual - anterior)},
                                          {"TRABAJO", engine::TValue(trabajo)}});
  }
};

}  // namespace equipos::testing
