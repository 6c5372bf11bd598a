// Machines on a fresh database (the calculation tests' fixture, today
// 2024-01-10): catalogues, machines and the rows that hang from them.
#pragma once

#include <string>

#include "common/excepciones.h"
#include "tests/app/calc/calc_fixture.h"

namespace equipos::testing {

class EquiposTest : public calc::testing::CalcTest {
 protected:
  EquiposTest() { hoy_ = QDate(2024, 1, 10); }

  // Injected failures are logged in the test's folder, never the working one.
  void SetUp() override {
    CalcTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  int Catalogo(const std::string& tabla, const std::string& campo, const std::string& texto) {
    return Insertar(tabla, {{campo, engine::TValue(texto)}});
  }
  // A machine: plate, state, hours, brand and model codes with their texts.
  int Maquina(const std::string& matricula, const std::string& estado, double horas = 0, int marca = 0,
              const std::string& s_marca = {}, int modelo = 0, const std::string& s_modelo = {}) {
    return Insertar("Equipos1", {{"MATRI_EQUI", engine::TValue(matricula)},
                                 {"ESTADO_EQUI", engine::TValue(estado)},
                                 {"HORAS_TRABAJO", engine::TValue(horas)},
                                 {"MARCA_EQUI", engine::TValue(marca)},
                                 {"S_MARCA_EQUI", engine::TValue(s_marca)},
                                 {"MODELO_EQUI", engine::TValue(modelo)},
                                 {"S_MODELO_EQUI", engine::TValue(s_modelo)}});
  }
  std::string Cod(int codigo) { return std::to_string(codigo); }
};

}  // namespace equipos::testing
