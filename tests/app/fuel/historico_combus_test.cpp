// The fuel histories: a refuelling moved with its vehicle and fuels and its
// line figures recomputed, a failure leaving it live, the return under a new
// code with its issue row following; deliveries and issues moved by tank.
#include "app/fuel/historico_combus.h"

#include <gtest/gtest.h>

#include "app/fuel/lista_combus_vehi.h"
#include "app/fuel/listas_combus.h"
#include "app/fuel/repostaje.h"
#include "app/fuel/retorno_histo_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

class HistoricoCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 100, 1.25, 1500);
    b_ = Deposito("B", 100, 1.30, 0);
    v_ = Vehiculo("1234-BCD", 10000, {{1, true, a_}});
  }
  int a_ = 0, b_ = 0, v_ = 0;
};

TEST_F(HistoricoCombusTest, MoverYDevolverUnRepostaje) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  ed.Datos().fecha = QDate(2025, 2, 1);
  ed.Datos().km_actual = 10400;
  ed.SalirKmActual();
  ed.Datos().cantidad = 40;
  ed.SalirCantidad();
  ASSERT_TRUE(ed.Aceptar());
  const int r1 = ed.Codigo();
  // The distance and consumption stored empty: the move recomputes them.
  Cambiar("Combustible", r1, {{"RECORRIDO_1", 0}, {"CONSUMO_MEDIO_KM_1", 0.0}});
  const int r2 = Insertar("Combustible", {{"MATRICULA", v_}, {"ORDEN_COMBUS1", 1}, {"FECHA1", Dia(2025, 4, 1)}});
  TFiltroCombusVehi hasta;
  hasta.Hasta = QDate(2025, 3, 31);

  // A failure after the copy: the record stays live, nothing archived.
  EXPECT_ANY_THROW(PasarCombusAHistorico(ctx(), v_, hasta, {}, [](int) { throw std::runtime_error("fallo"); }));
  EXPECT_EQ(Contar("Combustible"), 2);
  EXPECT_EQ(Contar("HistoCombustible"), 0);

  EXPECT_EQ(PasarCombusAHistorico(ctx(), v_, hasta, {}), 1);
  ASSERT_EQ(Contar("HistoCombustible", " Where Cod_Combus = " + std::to_string(r1)), 1);
  EXPECT_EQ(Contar("HistoCombustible"), 1);
  EXPECT_EQ(Textos("HistoCombustible", "RECORRIDO_1"), std::vector<std::string>{"400"});
  calc::TConsulta h(ctx(), calc::TBase::Principal, {"Select * Into Memory BdH From HistoCombustible"});
  h.Abrir();
  EXPECT_NEAR(calc::Numero(h.Campo("CONSUMO_MEDIO_KM_1")), 10.0, 1e-9);
  EXPECT_EQ(Contar("HistoMatriculas", " Where Cod_Matri = " + std::to_string(v_)), 1);
  EXPECT_EQ(Contar("HistoCombusUsaVehi", " Where Matricula = " + std::to_string(v_)), 1);
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("Combustible", " Where Codigo = " + std::to_string(r2)), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(r1)), 1);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 60);

  // Returned: a new code, its issue row follows it.
  EXPECT_EQ(DevolverCombusDeHistorico(ctx(), v_, {}), 1);
  EXPECT_EQ(Contar("HistoCombustible"), 0);
  ASSERT_EQ(Contar("Combustible"), 2);
  calc::TConsulta n(ctx(), calc::TBase::Principal,
                    {"Select Codigo Into Memory BdN From Combustible", "Where Codigo <> :r", "Order By Codigo"});
  n.Param("r").SetAsInteger(r2);
  n.Abrir();
  const int nuevo = calc::Entero(n.Campo("CODIGO"));
  EXPECT_NE(nuevo, r1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(nuevo)), 1);
  // Editing it to 30 l rewrites that row; the tank gets 10 l back.
  TEdicionCombustible editar(ctx(), TModoEdicion::Editar, v_, 0, nuevo);
  editar.Datos().cantidad = 30;
  editar.SalirCantidad();
  ASSERT_TRUE(editar.Aceptar());
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(nuevo) + " and Cantidad = 30"), 1);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 70);
}

// "Restaurar en Bd Original": whole records whose lines meet the return
// criteria; the selected vehicle needs rows under the screen's criteria;
// every vehicle is asked even with nothing to return; the create right.
TEST_F(HistoricoCombusTest, RetornoDevuelveRegistrosEnterosConSusCriterios) {
  common::TRespuestasSimuladas respuestas;
  const int w = Vehiculo("5678-FGH", 5000, {{1, true, a_}});
  const int conductor = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}});
  const auto historia = [&](int vehiculo, int dia, int deposito3, int conductor1 = 0) {
    return Insertar("HistoCombustible", {{"MATRICULA", vehiculo},
                                         {"COD_COMBUS", 900 + dia},
                                         {"COMBUSTIBLE1", gasoleo_},
                                         {"FECHA1", Dia(2025, 1, dia)},
                                         {"CANTIDAD1", 40.0},
                                         {"DEPOSITO1", a_},
                                         {"REPOSTADO_POR1", conductor1},
                                         {"COMBUSTIBLE3", gasoleo_},
                                         {"FECHA3", Dia(2025, 1, dia)},
                                         {"CANTIDAD3", 10.0},
                                         {"DEPOSITO3", deposito3}});
  };
  historia(v_, 1, b_);             // tank B on line 3 only
  historia(v_, 2, a_, conductor);  // the driver's
  historia(w, 3, b_);
  // The selected vehicle without rows under the screen's criteria: the message, no question.
  TFiltroCombusVehi pantalla;
  pantalla.Hasta = QDate(2024, 12, 31);
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 0, v_, {}, pantalla), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos en el Histórico para Restaurar");
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), -1, v_, {}, {}), -1) << "no choice made";
  // Tank B: v_'s first record comes back whole, the other stays archived.
  TFiltroCombusVehi b;
  b.Deposito = b_;
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 0, v_, b, {}), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajeRetornaHisto());
  EXPECT_EQ(Contar("Combustible", " Where Matricula = " + std::to_string(v_) + " and Cantidad3 = 10"), 1);
  EXPECT_EQ(Contar("HistoCombustible", " Where Matricula = " + std::to_string(v_)), 1);
  EXPECT_EQ(Contar("HistoCombustible", " Where Matricula = " + std::to_string(w)), 1);
  // Declined: nothing. The driver narrows the return over every vehicle.
  respuestas.EnCola({1});
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 1, 0, {}, {}), -1);
  TFiltroCombusVehi luis;
  luis.RepostadoPor = conductor;
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 1, 0, luis, {}), 1);
  EXPECT_EQ(Contar("HistoCombustible"), 1);
  EXPECT_EQ(Contar("HistoCombustible", " Where Matricula = " + std::to_string(w)), 1);
  EXPECT_EQ(Contar("HistoMatriculas"), 0) << "no archived vehicle written by a return";
  // Every vehicle with nothing matching: still asked, nothing returned.
  TFiltroCombusVehi nada;
  nada.Desde = QDate(2030, 1, 1);
  const std::size_t antes = respuestas.Mostrados().size();
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 1, 0, nada, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().size(), antes + 1);
  // Without the create right: the message only.
  estado().Derechos.fCrear = false;
  EXPECT_EQ(AceptarRetornoHistoCombus(ctx(), 1, 0, {}, {}), -1);
  EXPECT_EQ(respuestas.Mostrados().size(), antes + 2);
  EXPECT_EQ(Contar("HistoCombustible"), 1);
}

TEST_F(HistoricoCombusTest, EntradasYSalidasPorDeposito) {
  const auto entrada = [&](int deposito, bool cantidad) {
    return Insertar("EntraCombus", {{"COD_DEPOSITO", deposito},
                                    {"DEPOSITO", deposito == a_ ? "A" : "B"},
                                    {"CANTIDAD", 1000.0},
                                    {"TOTAL", 1200.0},
                                    {"PRECIO_FINAL", 1.2},
                                    {"F_CANTIDAD", cantidad},
                                    {"F_MONEDA", !cantidad},
                                    {"FECHA", Dia(2026, 3, 1)}});
  };
  entrada(a_, true);
  entrada(b_, true);
  entrada(a_, false);
  EXPECT_EQ(PasarEntradasCombusAHistorico(ctx(), a_, QDate(2026, 3, 16), true), 1);
  EXPECT_EQ(Contar("HistoEntraCombus"), 1);
  EXPECT_EQ(Contar("EntraCombus"), 2);
  calc::TConsulta h(ctx(), calc::TBase::Principal, {"Select * Into Memory BdHE From HistoEntraCombus"});
  h.Abrir();
  EXPECT_NEAR(calc::Numero(h.Campo("PRECIO")), 1.2, 1e-9);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 100);

  const int s1 = Salida(a_, "A", 40, 1.25);
  Cambiar("SaleCombus", s1, {{"DESCUENTO", 2.0}, {"TOTAL", 48.0}});
  Salida(a_, "A", 30, 1.30);
  Salida(b_, "B", 20, 1.20);
  EXPECT_EQ(PasarSalidasCombusAHistorico(ctx(), a_, QDate(2026, 3, 16)), 2);
  EXPECT_EQ(Contar("HistoSaleCombus"), 2);
  EXPECT_EQ(Contar("HistoSaleCombus", " Where Descuento = 2 and Total = 48"), 1);
  EXPECT_EQ(Contar("HistoSaleCombus", " Where Cod_Ruta is null"), 2) << "no route sheet behind a tank issue";
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 100);
  // The issues page keeps B's row only.
  const TTotalesCombus quedan = TotalesSalidas(ctx(), {});
  EXPECT_EQ(quedan.cantidad, "Total Cantidad: 20,00");
  EXPECT_EQ(quedan.importe, "Total Importe: 24,00");
}

TEST_F(HistoricoCombusTest, DialogoDePasoPaginaHistoricaYBorrado) {
  estado().Derechos.fCrear = true;
  const int otro = Vehiculo("2345-CDF", 0, {{1, false, 0}, {3, false, 0}});
  const auto repostaje = [&](int v, int n, int dia, int deposito) {
    const std::string s = std::to_string(n);
    return Insertar("Combustible", {{"MATRICULA", v},
                                    {"ORDEN_COMBUS" + s, n},
                                    {"COMBUSTIBLE" + s, gasoleo_},
                                    {"FECHA" + s, Dia(2025, 1, dia)},
                                    {"CANTIDAD" + s, 10.0},
                                    {"PRECIO" + s, 1.234567},
                                    {"DEPOSITO" + s, deposito}});
  };
  repostaje(v_, 1, 1, a_);
  repostaje(otro, 1, 2, 0);
  const int tercera = repostaje(otro, 3, 3, a_);  // tank A on line 3 only
  struct Caso {
    const char* nombre;
    int vehi_sele, combus_sele, vehiculo;
    std::vector<int> respuestas;
    int resultado;
    size_t mensajes;
  };
  const Caso casos[] = {
      {"todos sin elección de combustible", 1, -1, v_, {}, -1, 0},
      {"seleccionado sin datos", 0, 0, Vehiculo("9999-ZZZ", 0, {}), {}, -1, 1},
      {"seleccionado, No a la pregunta", 0, -1, v_, {1}, -1, 1},
  };
  for (const Caso& c : casos) {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola(c.respuestas);
    EXPECT_EQ(AceptarPasoHistoCombus(ctx(), c.vehi_sele, c.combus_sele, c.vehiculo, {}, {}), c.resultado) << c.nombre;
    EXPECT_EQ(respuestas.Mostrados().size(), c.mensajes) << c.nombre;
  }
  estado().Derechos.fCrear = false;
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(AceptarPasoHistoCombus(ctx(), 1, 1, v_, {}, {}), -1);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
  }
  estado().Derechos.fCrear = true;
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    EXPECT_EQ(AceptarPasoHistoCombus(ctx(), 1, 1, 0, {}, {}), 3);
  }
  EXPECT_EQ(Contar("Combustible"), 0);

  // The history screen's page: the archived vehicle's fuels and rows.
  app::lists::TPageState estado_histo;
  TPaginaCombustible pagina(ctx(), estado_histo, estado().RutaConfigIni(), true);
  pagina.Mostrar(otro);
  EXPECT_EQ(pagina.LineasCombus(), (std::array<int, 3>{1, 0, 3}));
  EXPECT_EQ(pagina.Filas().size(), 1u);
  pagina.CambiarPestana(2);
  ASSERT_EQ(pagina.Filas().size(), 1u);
  EXPECT_EQ(pagina.Filas()[0].textos[6], "1,23");  // the price, as every real number of the history

  // Deleting the rows with tank A: a failure before the end deletes none.
  TFiltroCombusVehi con_a;
  con_a.Deposito = a_;
  EXPECT_ANY_THROW(BorrarHistoCombus(ctx(), CondicionRegistrosCombus(0, con_a), [] { throw std::runtime_error("x"); }));
  EXPECT_EQ(Contar("HistoCombustible"), 3);
  EXPECT_EQ(BorrarHistoCombus(ctx(), CondicionRegistrosCombus(otro, con_a)), 1);
  EXPECT_EQ(Contar("HistoCombustible", " Where Cod_Combus = " + std::to_string(tercera)), 0);
  EXPECT_EQ(Contar("HistoCombustible"), 2);

  // "Registro Seleccionado" with no row listed (other vehicles still have
  // history): the history's empty message, nothing asked.
  estado().Derechos.fEliminar = true;
  pagina.Refrescar();
  ASSERT_TRUE(pagina.Filas().empty());
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(pagina.PuedeEliminar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al eliminar Combustible del Histórico.");
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Histórico de Combustible está vacía.");
  }
  // A driver alone is no filter of the history; with a tank it is.
  TFiltroCombusVehi conductor;
  conductor.RepostadoPor = 5;
  pagina.FiltroAceptado(conductor);
  EXPECT_FALSE(pagina.HayFiltro());
  conductor.Deposito = a_;
  pagina.FiltroAceptado(conductor);
  EXPECT_TRUE(pagina.HayFiltro());
}

}  // namespace
}  // namespace fuel::testing
