/*
 * Fills the databases that the equipment fuel tests start from and gives them short ways to add
 * machines and refuellings and to find a refuelling's issue row. The codes returned by the first
 * inserts are kept in members, and later rows refer to them, so the fuel has to exist before the
 * tanks and the machine. Rows added here go straight into the tables, past the editor, so they
 * move no stock and leave the machine's hours alone.
 */
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {

void CombusEquiTest::SetUp() {
  // The base goes first: the folder and both workstations used below come from it.
  calc::testing::CalcTest::SetUp();
  estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa1");
  estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa2");
  gasoil_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOIL"}});
  norte_ = Insertar("DepoCombus", {{"DEPOSITO", "NORTE"},
                                   {"COMBUSTIBLE", gasoil_},
                                   {"CANTIDAD", 1000.0},
                                   {"PRECIO", 1.25},
                                   {"IMPORTE_MONEDA", 0.0},
                                   {"CONTADOR_DEPO", 0.0}});
  sur_ = Insertar("DepoCombus", {{"DEPOSITO", "SUR"},
                                 {"COMBUSTIBLE", gasoil_},
                                 {"CANTIDAD", 500.0},
                                 {"PRECIO", 1.30},
                                 {"IMPORTE_MONEDA", 0.0},
                                 {"CONTADOR_DEPO", 0.0}});
  p_ = Insertar("OtrosDepCombus", {{"DEPOSITO", "P"}});
  dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
  m_ = Maquina("E-0001", "CAT", "320", 3200);
}

int CombusEquiTest::Maquina(const std::string& matricula, const std::string& marca, const std::string& modelo,
                            double horas, bool con_combustible, bool propio, int empresa) {
  const int e = Insertar("Equipos1", {{"MATRI_EQUI", matricula},
                                      {"COD_EQUIPO", "C-" + matricula},
                                      {"TIPO_EQUI", 2},
                                      {"S_TIPO_EQUI", "EXCAVADORA"},
                                      {"S_MARCA_EQUI", marca},
                                      {"S_MODELO_EQUI", modelo},
                                      {"EMPRESA", empresa},
                                      {"ESTADO_EQUI", "0"},
                                      {"HORAS_TRABAJO", horas}});
  // Without this row the machine has no fuel line: the page then shows no sheet and the editor's
  // constructor throws.
  if (con_combustible) {
    Insertar("CombusUsaEqui", {{"COD_EQUI", e},
                               {"COD_COMBUS", gasoil_},
                               {"COMBUSTIBLE", "GASOIL"},
                               {"ORDEN_COMBUS", 1},
                               {"COMBUS_PROPIO", propio},
                               {"S_COMBUS_PROPIO", propio ? "SI" : "NO"},
                               {"S_MATRI_EQUI", matricula}});
  }
  return e;
}

int CombusEquiTest::Repostaje(int equipo, const calc::testing::TFila& linea1) {
  calc::testing::TFila fila = {{"COD_EQUIPO", equipo},     {"ORDEN_COMBUS1", 1},     {"COMBUSTIBLE1", gasoil_},
                               {"S_COMBUSTIBLE1", "GASOIL"}, {"COMBUS_PROPIO1", true}, {"S_COMBUS_PROPIO1", "SI"},
                               {"DEPOSITO1", norte_},       {"S_DEPOSITO1", "NORTE"}};
  // The caller's fields go after the defaults, so a name given again, such as DEPOSITO1, appears
  // twice in the row; the tests count on the later value being the one stored.
  for (const auto& campo : linea1) fila.push_back(campo);
  return Insertar("CombusEqui", fila);
}

int CombusEquiTest::SalidaDe(int registro) {
  const std::string donde = " Where Cod_Combus_Equi = " + std::to_string(registro);
  const int n = Contar("SaleCombus", donde);
  EXPECT_LE(n, 1) << "issue rows of " << registro;
  // Zero covers both none and several rows. The EXPECT above marks the test as failed in the
  // second case but does not stop it, so callers check the code before using it.
  if (n != 1) return 0;
  calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory BdT from SaleCombus", donde});
  q.Abrir();
  return calc::Entero(q.Campo("Codigo"));
}

}  // namespace equipfuel::testing
