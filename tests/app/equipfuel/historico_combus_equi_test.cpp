// Machine refuellings to the history and back: the criteria over any line,
// the machine and its fuels archived, one unit of work per record, the
// issue rows following a returned record, and the history screen's rows
// and totals.
#include "app/equipfuel/historico_combus_equi.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

#include "app/equipfuel/edicion_combus_equi.h"
#include "app/equipfuel/exportar_combus_equi.h"
#include "app/equipfuel/pagina_histo_combus_equi.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

class HistoricoCombusEquiTest : public CombusEquiTest {
 protected:
  void SetUp() override {
    CombusEquiTest::SetUp();
    r1_ = Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 300.0}, {"HORAS_ACT1", 350.0},
                         {"CANTIDAD1", 100.0}, {"PRECIO1", 1.25}, {"IMPORTE1", 125.0}, {"TOTAL_1", 125.0}});
    r2_ = Repostaje(m_, {{"FECHA1", Dia(2025, 4, 15)}, {"HORAS_ANT1", 350.0}, {"HORAS_ACT1", 370.0},
                         {"CANTIDAD1", 30.0}, {"PRECIO1", 1.25}, {"TOTAL_1", 37.5}});
    for (const auto& [r, litros] : {std::pair{r1_, 100.0}, std::pair{r2_, 30.0}}) {
      Insertar("SaleCombus", {{"COD_COMBUS_EQUI", r}, {"COD_DEPOSITO", norte_}, {"DEPOSITO", "NORTE"},
                              {"CANTIDAD", litros}, {"PRECIO", 1.25}, {"IMPORTE", litros * 1.25}});
    }
    Cambiar("DepoCombus", norte_, {{"CANTIDAD", 870.0}, {"CONTADOR_DEPO", 130.0}});
    hasta_marzo_.Hasta = QDate(2025, 3, 31);
  }

  int r1_ = 0, r2_ = 0;
  app::lists::TCriteriosCombus hasta_marzo_;
};

TEST_F(HistoricoCombusEquiTest, CondicionEnCualquierLinea) {
  app::lists::TCriteriosCombus c;
  c.Combustible = 3;
  c.Desde = QDate(2024, 3, 1);
  EXPECT_EQ(CondicionCombusEqui(12, c),
            " Where Cod_Equipo = 12 and (Combustible1 = 3 or Combustible2 = 3 or Combustible3 = 3) and "
            "(Fecha1 >= '2024-03-01' or Fecha2 >= '2024-03-01' or Fecha3 >= '2024-03-01')");
  EXPECT_EQ(CondicionCombusEqui(0, {}), "");
}

TEST_F(HistoricoCombusEquiTest, PasaAlHistoricoYVuelveConSusSalidas) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(PasarCombusEquiAHistorico(ctx(), m_, hasta_marzo_), 1);
  ASSERT_EQ(Contar("HistoCombusEqui"), 1);
  const int h = calc::Entero(calc::TConsulta(ctx(), calc::TBase::Principal,
                                             {"Select Codigo Into Memory BdT from HistoCombusEqui"})
                                 .Abrir()
                                 .FieldByName("Codigo"));
  EXPECT_EQ(Num("HistoCombusEqui", h, "COD_COMBUS"), r1_);
  EXPECT_EQ(Num("HistoCombusEqui", h, "HORAS_TRABAJO1"), 50);
  EXPECT_EQ(Num("HistoCombusEqui", h, "CONSUMO_MEDIO1"), 2);
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + std::to_string(m_)), 1);
  EXPECT_THAT(Textos("HistoCombusUsaEqui", "COMBUSTIBLE"), ElementsAre("GASOIL"));
  EXPECT_EQ(Contar("CombusEqui"), 1);
  EXPECT_EQ(Contar("CombusEqui", " Where Codigo = " + std::to_string(r2_)), 1);
  EXPECT_EQ(Contar("SaleCombus"), 2);
  EXPECT_DOUBLE_EQ(Stock(norte_), 870);

  // The history screen: the archived machine, its fuel, the totals.
  TPaginaHistoCombusEqui historia(ctx(), {});
  historia.Mostrar();
  ASSERT_EQ(historia.Equipo(), m_);
  EXPECT_EQ(historia.Paginas().titulo[0], "GASOIL");
  ASSERT_EQ(historia.Linea(), 1);
  ASSERT_EQ(historia.Filas().size(), 1u);
  const calc::ConsumptionFigures t = historia.Totales();
  EXPECT_THAT(*t.cantidad, DoubleNear(100, 1e-9));
  EXPECT_THAT(*t.horas, DoubleNear(50, 1e-9));
  EXPECT_THAT(*t.por_hora, DoubleNear(2, 1e-9));

  // Back: a new code, the issue row follows it; an edit to 90 l gives
  // NORTE 10 back (the issue row is found, not appended again).
  EXPECT_EQ(DevolverCombusEquiDeHistorico(ctx(), m_, {}), 1);
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 1);
  calc::TConsulta ultimo(ctx(), calc::TBase::Principal,
                         {"Select Codigo Into Memory BdT from CombusEqui", "Order By Codigo"});
  ultimo.Abrir().Last();
  const int n = calc::Entero(ultimo.Campo("Codigo"));
  EXPECT_NE(n, r1_);
  // It comes back with the hours worked and consumption it had archived.
  EXPECT_EQ(Num("CombusEqui", n, "HORAS_TRABAJO1"), 50);
  EXPECT_EQ(Num("CombusEqui", n, "CONSUMO_MEDIO1"), 2);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Equi = " + std::to_string(n)), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Equi = " + std::to_string(r1_)), 0);
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, n);
  ed.Datos().cantidad = 90;
  ed.SalirCantidad();
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_DOUBLE_EQ(Stock(norte_), 880);
  EXPECT_EQ(Contar("SaleCombus"), 2);
}

TEST_F(HistoricoCombusEquiTest, FalloTrasLaCopiaDejaElRegistroVivo) {
  EXPECT_THROW(PasarCombusEquiAHistorico(ctx(), m_, hasta_marzo_, [](int) { throw std::runtime_error("lock"); }),
               std::runtime_error);
  EXPECT_EQ(Contar("CombusEqui", " Where Codigo = " + std::to_string(r1_)), 1);
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
}

TEST_F(HistoricoCombusEquiTest, TodosLosEquiposArchivaTambienSinRegistros) {
  const int n = Maquina("E-0003", "JCB", "3CX", 10, true, false);
  EXPECT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 2);
  EXPECT_EQ(Contar("CombusEqui"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 2);
  EXPECT_EQ(Contar("HistoCombusUsaEqui", " Where Cod_Equi = " + std::to_string(n)), 1);
  // Moving again finds the machines archived already: no second copy.
  EXPECT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 2);
  EXPECT_EQ(Contar("HistoCombusUsaEqui"), 2);
}

// What a move or a return did with its progress window.
class TProgresoHistoCombusEqui final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    sucesos.push_back(titulo == kit::TTituloProgreso::PasaHistorico ? "abrir PasaHistorico"
                      : titulo == kit::TTituloProgreso::Restaurando ? "abrir Restaurando"
                                                                    : "abrir otro");
  }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string> sucesos;
};

TEST_F(HistoricoCombusEquiTest, VentanasDeProgresoDelPaseYLaDevolucion) {
  using ::testing::ElementsAre;
  Maquina("E-0003", "JCB", "3CX", 10, true, false);
  {  // A failure closes the window all the same.
    TProgresoHistoCombusEqui p;
    EXPECT_THROW(PasarCombusEquiAHistorico(ctx(), m_, hasta_marzo_, [](int) { throw std::runtime_error("lock"); }, &p),
                 std::runtime_error);
    EXPECT_THAT(p.sucesos, ElementsAre("abrir PasaHistorico", "cerrar"));
  }
  {  // One step per machine.
    TProgresoHistoCombusEqui p;
    EXPECT_EQ(PasarCombusEquiAHistorico(ctx(), 0, hasta_marzo_, {}, &p), 1);
    EXPECT_THAT(p.sucesos, ElementsAre("abrir PasaHistorico", "paso", "paso", "cerrar"));
  }
  TProgresoHistoCombusEqui p;
  EXPECT_EQ(DevolverCombusEquiDeHistorico(ctx(), m_, {}, &p), 1);
  EXPECT_THAT(p.sucesos, ElementsAre("abrir Restaurando", "paso", "cerrar"));
}

TEST_F(HistoricoCombusEquiTest, BorrarDelHistoricoConDerechoYPregunta) {
  common::TRespuestasSimuladas respuestas;
  const int otra = Maquina("E-0003", "JCB", "3CX", 10);
  Repostaje(otra, {{"FECHA1", Dia(2025, 3, 1)}, {"CANTIDAD1", 5.0}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 3);
  TPaginaHistoCombusEqui historia(ctx(), {});
  historia.Mostrar();
  historia.ElegirEquipo(m_);
  ASSERT_EQ(historia.Filas().size(), 2u);

  // The history export of the machine: its plate from HistoEquipos.
  TCriteriosExcelCombusEqui x;
  x.equipo = m_;
  x.solo_historico = true;
  const auto filas = ReunirCombusEquiExcel(ctx(), x);
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(std::get<QString>(filas[0][0]), "E-0001");

  // Without the delete right: the message, nothing deleted.
  estado().Derechos.fEliminar = false;
  EXPECT_EQ(historia.EliminarUno(historia.Filas().front().codigo), 0);
  EXPECT_EQ(Contar("HistoCombusEqui"), 3);
  estado().Derechos.fEliminar = true;

  // One: asked, then gone.
  respuestas.EnCola({0});
  EXPECT_EQ(historia.EliminarUno(historia.Filas().front().codigo), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea eliminar el registro seleccionado?");
  EXPECT_EQ(Contar("HistoCombusEqui"), 2);
  // The machine's, the criteria given up: nothing.
  respuestas.EnCola({0});
  EXPECT_EQ(historia.EliminarDelEquipo([](app::lists::TCriteriosCombus&) { return false; }), 0);
  EXPECT_EQ(Contar("HistoCombusEqui"), 2);
  // Every listed machine's after March: only R2 goes... already the only
  // one of M left; the other machine's of 01/03 stays.
  respuestas.EnCola({0});
  EXPECT_EQ(historia.EliminarTodos([](app::lists::TCriteriosCombus& c) {
    c.Desde = QDate(2025, 3, 2);
    return true;
  }),
            1);
  EXPECT_EQ(Contar("HistoCombusEqui"), 1);
  EXPECT_EQ(Contar("HistoCombusEqui", " Where Cod_Equipo = " + std::to_string(otra)), 1);
}

// The history's sheets keep their own order, chosen by a title click of the
// date, tank, payment-method or refuelled-by column, and the sheet shown:
// both are read again at the next opening.
TEST_F(HistoricoCombusEquiTest, CadaHojaGuardaSuOrdenYLaHojaMostrada) {
  common::TRespuestasSimuladas respuestas;
  const int e = Maquina("E-0007", "JCB", "3CX", 100);
  Insertar("CombusUsaEqui", {{"COD_EQUI", e}, {"COD_COMBUS", gasoil_}, {"COMBUSTIBLE", "GASOIL B"},
                             {"ORDEN_COMBUS", 2}, {"COMBUS_PROPIO", true}, {"S_COMBUS_PROPIO", "SI"},
                             {"S_MATRI_EQUI", "E-0007"}});
  for (const auto& [dia, deposito] : {std::pair{10, "SUR"}, std::pair{11, "NORTE"}, std::pair{12, "OESTE"}})
    Repostaje(e, {{"FECHA1", Dia(2025, 3, dia)}, {"S_DEPOSITO1", deposito}, {"CANTIDAD1", 10.0}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), e, {}), 3);
  const QString ini = QString::fromStdString(carpeta_ + "/historia.ini");
  const auto depositos = [](const TPaginaHistoCombusEqui& h) {
    std::vector<std::string> r;
    for (const TFilaCombusEqui& f : h.Filas()) r.push_back(f.deposito.toStdString());
    return r;
  };
  {
    TPaginaHistoCombusEqui h(ctx(), ini);
    h.Mostrar();
    h.ElegirEquipo(e);
    ASSERT_EQ(h.Linea(), 1);
    EXPECT_THAT(depositos(h), ElementsAre("SUR", "NORTE", "OESTE"));  // by date
    EXPECT_FALSE(h.ClickTitulo(4));                                    // "Cantidad" does not sort
    EXPECT_THAT(depositos(h), ElementsAre("SUR", "NORTE", "OESTE"));
    ASSERT_TRUE(h.ClickTitulo(12));
    EXPECT_EQ(h.Orden(1), "Orden_Deposito1");
    EXPECT_THAT(depositos(h), ElementsAre("NORTE", "OESTE", "SUR"));
    h.ActivarPagina(1);
    EXPECT_EQ(h.Linea(), 2);
    EXPECT_TRUE(h.Orden(2).isEmpty());
  }
  const platform::TIniFile f(ini);
  EXPECT_EQ(f.ReadString("HistoCombusEqui", "IndiceCombus1", {}), "Orden_Deposito1");
  EXPECT_EQ(f.ReadString("HistoCombusEqui", "PaginaControl", {}), "1");
  TPaginaHistoCombusEqui otra(ctx(), ini);
  otra.Mostrar();
  otra.ElegirEquipo(e);
  EXPECT_EQ(otra.Paginas().activa, 1);
  otra.ActivarPagina(0);
  EXPECT_THAT(depositos(otra), ElementsAre("NORTE", "OESTE", "SUR"));
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

}  // namespace
}  // namespace equipfuel::testing

namespace equipfuel::testing {
namespace {

// What moves, returns and deletes: a criterion is met by any of the three
// lines (a code only on line 3 counts), and each date bound by some line
// (line 1 on 1 January and line 2 on 31 December both meet June).
TEST_F(HistoricoCombusEquiTest, CadaCriterioLoCumpleCualquierLinea) {
  const int r = Repostaje(m_, {{"FECHA1", Dia(2025, 1, 1)}, {"FECHA2", Dia(2025, 12, 31)}, {"COMBUSTIBLE3", 8},
                               {"DEPOSITO3", 9}, {"SURTIDOR3", 11}, {"FORMA_PAGO3", 7}, {"REPOSTADO_POR3", 10}});
  struct TCaso {
    const char* nombre;
    int app::lists::TCriteriosCombus::*campo;
    int valor;
  };
  const TCaso casos[] = {{"Combustible", &app::lists::TCriteriosCombus::Combustible, 8},
                         {"Deposito", &app::lists::TCriteriosCombus::Deposito, 9},
                         {"Surtidor", &app::lists::TCriteriosCombus::Surtidor, 11},
                         {"FormaPago", &app::lists::TCriteriosCombus::FormaPago, 7},
                         {"RepostadoPor", &app::lists::TCriteriosCombus::RepostadoPor, 10}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    app::lists::TCriteriosCombus c;
    c.*caso.campo = caso.valor;
    EXPECT_EQ(Textos("CombusEqui", "CODIGO", CondicionCombusEqui(m_, c)), std::vector<std::string>{std::to_string(r)});
    c.*caso.campo = caso.valor + 100;
    EXPECT_EQ(Contar("CombusEqui", CondicionCombusEqui(m_, c)), 0);
  }
  app::lists::TCriteriosCombus junio;
  junio.Desde = QDate(2025, 6, 1);
  junio.Hasta = QDate(2025, 6, 30);
  EXPECT_EQ(Textos("CombusEqui", "CODIGO", CondicionCombusEqui(m_, junio)), std::vector<std::string>{std::to_string(r)});
}

}  // namespace
}  // namespace equipfuel::testing
