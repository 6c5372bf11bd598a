// The vehicles page tests' databases (the shared calculation fixture) with
// the program folder set, so that Config.ini and the pictures live in the
// test's own folder, and a few vehicles with their catalogue rows.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehicles::testing {

class PaginaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().CarpetaPrograma = QString::fromStdString(carpeta_);
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_);
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    tablas_.clear();
    CalcTest::TearDown();
  }

  // A table component of the first workstation, open for the test.
  engine::TEngineTable& Tabla(const std::string& nombre, calc::TBase base = calc::TBase::Principal) {
    tablas_.push_back(std::make_unique<calc::TTabla>(ctx(), base, nombre));
    return tablas_.back()->t();
  }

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

 private:
  std::vector<std::unique_ptr<calc::TTabla>> tablas_;
};

}  // namespace vehicles::testing
