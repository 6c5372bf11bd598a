// The vehicle editor's tests: the calculation fixture (main database and two
// workstations) with the catalogue rows and vehicles they use.
#pragma once

#include <string>

#include "app/vehicles/editor_vehiculo.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehicles::testing {

class EditorVehiculoTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    camion_ = Insertar("TipoVehi", {{"TIPO_VEHI", "CAMION"}});
    volvo_ = Insertar("Marcas", {{"MARCA", "VOLVO"}});
    fh_ = Insertar("Modelos", {{"MODELO", "FH16"}, {"CODMARCA", volvo_}, {"S_MARCA", "VOLVO"}});
    fm_ = Insertar("Modelos", {{"MODELO", "FM"}, {"CODMARCA", volvo_}, {"S_MARCA", "VOLVO"}});
    iveco_ = Insertar("Marcas", {{"MARCA", "IVECO"}});
    daily_ = Insertar("Modelos", {{"MODELO", "DAILY"}, {"CODMARCA", iveco_}, {"S_MARCA", "IVECO"}});
  }

  // A stored vehicle of make VOLVO, model FH16, type CAMION.
  int Vehiculo(const std::string& matricula, const calc::testing::TFila& extra = {}) {
    calc::testing::TFila fila = {{"MATRICULA", matricula}, {"TIPO_VEHI", camion_}, {"S_TIPOVEHI", "CAMION"},
                                 {"MARCA", volvo_},        {"S_MARCA", "VOLVO"},   {"MODELO", fh_},
                                 {"S_MODELO", "FH16"},     {"ESTADO_VEHI", "0"},   {"CONTROL_MANTTO", 0},
                                 {"KILOMETROS", 1000}};
    fila.insert(fila.end(), extra.begin(), extra.end());
    return Insertar("Matriculas", fila);
  }

  // The new vehicle's required values: plate, type, make, model.
  void Requeridos(TEditorVehiculo& ed, const QString& matricula, int marca = 0, int modelo = 0) {
    ed.Datos().matricula = matricula;
    ed.Elegir(TCatalogoVehiculo::Tipo, camion_);
    ed.Elegir(TCatalogoVehiculo::Marca, marca == 0 ? volvo_ : marca);
    ed.Elegir(TCatalogoVehiculo::Modelo, modelo == 0 ? fh_ : modelo);
  }

  std::string De(int vehiculo) const { return "Where Matricula = " + std::to_string(vehiculo); }

  int camion_ = 0, volvo_ = 0, fh_ = 0, fm_ = 0, iveco_ = 0, daily_ = 0;
};

}  // namespace vehicles::testing
