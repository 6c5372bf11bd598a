/*
 * Builds the rows that the fuel tests start from, on top of the calculation fixture's databases.
 * SetUp has to run first, because tanks and vehicle fuel lines refer to the fuel type whose key it
 * keeps in gasoleo_. Each builder returns the key of its main row, which tests pass on to link
 * vehicles, issues and deliveries to it. Rows are inserted directly, without going through an
 * editor, so an issue added here does not lower its tank's stock.
 */
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {

void CombusTest::SetUp() {
  calc::testing::CalcTest::SetUp();
  // Each workstation gets a program folder of its own, both under the test's folder.
  estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa1");
  estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa2");
  gasoleo_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLEO"}});
}

int CombusTest::Deposito(const std::string& nombre, double cantidad, double precio,
                         std::optional<double> contador) {
  // IMPORTE is derived, so that a tank starts consistent: 1000 litres at 1.2 give 1200.
  calc::testing::TFila fila = {{"DEPOSITO", nombre}, {"COMBUSTIBLE", gasoleo_},      {"CANTIDAD", cantidad},
                               {"PRECIO", precio},   {"IMPORTE", cantidad * precio}, {"IMPORTE_MONEDA", 0.0}};
  // Without a counter the column is left out of the row, which is not the same as a counter of 0.
  if (contador) fila.push_back({"CONTADOR_DEPO", *contador});
  return Insertar("DepoCombus", fila);
}

int CombusTest::Surtidor(const std::string& nombre) {
  return Insertar("OtrosDepCombus", {{"DEPOSITO", nombre}});
}

int CombusTest::FormaPago(const std::string& nombre) {
  return Insertar("FormaPagoCombus", {{"FORMA_PAGO", nombre}});
}

int CombusTest::Vehiculo(const std::string& matricula, int km, const std::vector<TLineaVehiculo>& lineas,
                         const calc::testing::TFila& extra) {
  calc::testing::TFila fila = {{"MATRICULA", matricula},
                               {"KILOMETROS", km},
                               {"CONTROL_MANTTO", 0},
                               {"S_MARCA", "VOLVO"},
                               {"S_MODELO", "FH"},
                               {"COD_UNIDAD", "U1"},
                               {"TIPO_VEHI", 3},
                               {"S_TIPOVEHI", "CAMION"},
                               {"MARCA", 4},
                               {"MODELO", 5}};
  for (const TLineaVehiculo& l : lineas) {
    if (l.depo_pref > 0) fila.push_back({"DEPO_PREF" + std::to_string(l.orden), l.depo_pref});
  }
  for (const auto& campo : extra) fila.push_back(campo);
  const int v = Insertar("Matriculas", fila);
  // The lines go in after the vehicle because they carry its key.
  for (const TLineaVehiculo& l : lineas) {
    Insertar("CombusVehi", {{"MATRICULA", v},
                            {"S_MATRICULA", matricula},
                            {"COMBUSTIBLE", "GASOLEO"},
                            {"COD_COMBUS", gasoleo_},
                            {"COMBUS_PROPIO", l.propio},
                            {"ORDEN_COMBUS", l.orden},
                            {"DEPO_PREF", l.depo_pref}});
  }
  return v;
}

int CombusTest::Salida(int deposito, const std::string& s_deposito, double cantidad, double precio) {
  return Insertar("SaleCombus", {{"COD_DEPOSITO", deposito},
                                 {"DEPOSITO", s_deposito},
                                 {"CANTIDAD", cantidad},
                                 {"PRECIO", precio},
                                 {"IMPORTE", cantidad * precio},
                                 {"FECHA", Dia(2026, 3, 1)}});
}

}  // namespace fuel::testing
