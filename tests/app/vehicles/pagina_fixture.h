// The vehicles page tests' databases: the catalogue tests' fixture (the
// shared calculation databases with the program folder in the test's own
// folder, table components opened for a test) and a few vehicles.
#pragma once

#include <string>
#include <vector>

#include "tests/app/catalogues/catalogos_fixture.h"

namespace vehicles::testing {

class PaginaTest : public catalogos::testing::CatalogoTest {
 protected:
  // A vehicle with its plate, state and catalogue codes.
  int Vehiculo(const std::string& matricula, const std::string& estado, int empresa = 0, int marca = 0,
               int modelo = 0, calc::testing::TFila mas = {}) {
    calc::testing::TFila fila = {{"MATRICULA", engine::TValue(matricula)},
                                 {"ESTADO_VEHI", engine::TValue(estado)},
                                 {"EMPRESA", engine::TValue(std::int64_t{empresa})},
                                 {"MARCA", engine::TValue(std::int64_t{marca})},
                                 {"MODELO", engine::TValue(std::int64_t{modelo})}};
    fila.insert(fila.end(), mas.begin(), mas.end());
    return Insertar("Matriculas", fila);
  }

  // The plates a table component lists, in its order.
  static std::vector<std::string> Matriculas(engine::TEngineTable& t) {
    std::vector<std::string> placas;
    for (t.First(); !t.Eof(); t.Next()) placas.push_back(t.FieldByName("MATRICULA").AsString());
    return placas;
  }
};

}  // namespace vehicles::testing
