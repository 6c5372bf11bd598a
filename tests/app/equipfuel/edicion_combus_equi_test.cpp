// The machine refuelling editor and the fuel page's totals: presets, the
// line's money, the stock checks, and what Aceptar and the deletion write
// in one unit of work (record, issue row, tank stock, machine hours).
#include "app/equipfuel/edicion_combus_equi.h"

#include <gmock/gmock.h>

#include "app/calc/edicion_documento.h"
#include "app/equipfuel/pagina_combus_equi.h"
#include "app/fuel/importes_combus.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

class EdicionCombusEquiTest : public CombusEquiTest {
 protected:
  // An add on line 1: hours now, litres, the 10 % discount or none.
  int AnadirCombusEqui(double horas, double litros, bool descuento) {
    // Writing to Datos() only sets the field. The Salir calls stand for leaving it on screen and
    // work out what depends on it, so each must follow its value: without SalirCantidad the amount
    // and total would not be ready for Aceptar.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
    ed.Datos().h_actual = horas;
    ed.SalirHorasActuales();
    ed.Datos().cantidad = litros;
    ed.SalirCantidad();
    if (descuento) {
      // EXPECT is used here because gtest's ASSERT returns without a value, which a function
      // returning int does not allow.
      EXPECT_TRUE(ed.ElegirDescuento(dto10_));
    }
    EXPECT_TRUE(ed.Aceptar());
    return ed.Codigo();
  }

  // The page's totals of line 1 (litres, amount, hours, per hour).
  calc::ConsumptionFigures TotalesEqui() {
    // A new page on each call reads the totals from the database as saved, with no criteria left
    // over from an earlier look.
    TPaginaCombusEqui pagina(ctx());
    pagina.Equipo(m_);
    return pagina.Totales();
  }
};

TEST_F(EdicionCombusEquiTest, AnadirGuardaRegistroSalidaStockYHoras) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
  EXPECT_EQ(ed.Titulo(), "Añadir Combustible  E-0001, CAT 320");
  // The reference stays bound to the editor's own data, so the later checks through d see the
  // values as they are recalculated.
  const TLineaRepostaje& d = ed.Datos();
  EXPECT_EQ(d.fecha, hoy_);
  EXPECT_EQ(d.h_anterior, 3200);
  EXPECT_EQ(d.propio, true);
  EXPECT_EQ(d.deposito, norte_);
  EXPECT_EQ(d.s_deposito, "NORTE");
  EXPECT_EQ(d.precio, 1.25);
  EXPECT_FALSE(ed.PuedeAceptar());
  // The expected figures: 3225 - 3200 = 25 hours and 50 l x 1,25 = 62,50. The 10 % discount takes
  // 6,25 off and leaves a total of 56,25.
  ed.Datos().h_actual = 3225;
  ed.SalirHorasActuales();
  ed.Datos().cantidad = 50;
  ed.SalirCantidad();
  EXPECT_THAT(*d.importe, DoubleNear(62.5, 1e-9));
  EXPECT_THAT(*d.horas_trabajo, DoubleNear(25, 1e-9));
  ASSERT_TRUE(ed.ElegirDescuento(dto10_));
  EXPECT_THAT(*d.descuento, DoubleNear(6.25, 1e-9));
  EXPECT_THAT(*d.total, DoubleNear(56.25, 1e-9));
  ASSERT_TRUE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.Aceptar());
  const int r1 = ed.Codigo();
  ASSERT_GT(r1, 0);

  // Average consumption is litres per hour worked: 50 / 25 = 2.
  EXPECT_EQ(Num("CombusEqui", r1, "CONSUMO_MEDIO1"), 2);
  // A finished record carries no pending action mark. Both an empty text and a single blank count
  // as none.
  EXPECT_THAT(Textos("CombusEqui", "ACCION"), ElementsAre(::testing::AnyOf("", " ")));
  EXPECT_THAT(Textos("CombusEqui", "S_MATRI_EQUI"), ElementsAre("E-0001"));
  const int s = SalidaDe(r1);
  ASSERT_GT(s, 0);
  // One refuelling gives exactly one issue row, which repeats the line's quantity and money as
  // well as the machine's code and hours.
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Num("SaleCombus", s, "CANTIDAD"), 50);
  EXPECT_EQ(Num("SaleCombus", s, "PRECIO"), 1.25);
  EXPECT_THAT(Num("SaleCombus", s, "IMPORTE"), DoubleNear(62.5, 1e-9));
  EXPECT_EQ(Num("SaleCombus", s, "TIPO_DESCUENTO"), 10);
  EXPECT_THAT(Num("SaleCombus", s, "DESCUENTO"), DoubleNear(6.25, 1e-9));
  EXPECT_THAT(Num("SaleCombus", s, "TOTAL"), DoubleNear(56.25, 1e-9));
  EXPECT_EQ(Num("SaleCombus", s, "COD_EQUIPO"), m_);
  EXPECT_EQ(Num("SaleCombus", s, "HORAS_ACT"), 3225);
  // Stock and counter move in opposite directions by the same litres: 1000 - 50 = 950 left and 0 +
  // 50 = 50 issued.
  EXPECT_THAT(Stock(norte_), DoubleNear(950, 1e-9));
  EXPECT_THAT(Contador(norte_), DoubleNear(50, 1e-9));
  // The machine takes the hours of the refuelling.
  EXPECT_EQ(Num("Equipos1", m_, "HORAS_TRABAJO"), 3225);
  const calc::ConsumptionFigures t1 = TotalesEqui();
  EXPECT_THAT(*t1.cantidad, DoubleNear(50, 1e-9));
  // The page adds up totals after discount, so the amount is 56,25 and not 62,50.
  EXPECT_THAT(*t1.importe, DoubleNear(56.25, 1e-9));
  EXPECT_THAT(*t1.horas, DoubleNear(25, 1e-9));
  EXPECT_THAT(*t1.por_hora, DoubleNear(2, 1e-9));
  EXPECT_TRUE(respuestas.Mostrados().empty());

  {  // The second starts from the first one's hours.
    TEdicionCombusEqui segundo(ctx(), TModoEdicion::Anadir, m_, 0);
    EXPECT_EQ(segundo.Datos().h_anterior, 3225);
  }
  // This adds 40 hours (3225 to 3265) and 60 l x 1,25 = 75 without discount. The totals become 110
  // l, 56,25 + 75 = 131,25 and 25 + 40 = 65 hours. The rate per hour is 110 / 65, total over
  // total, not the mean of the two rates.
  AnadirCombusEqui(3265, 60, false);
  const calc::ConsumptionFigures t2 = TotalesEqui();
  EXPECT_THAT(*t2.cantidad, DoubleNear(110, 1e-9));
  EXPECT_THAT(*t2.importe, DoubleNear(131.25, 1e-9));
  EXPECT_THAT(*t2.horas, DoubleNear(65, 1e-9));
  EXPECT_THAT(*t2.por_hora, DoubleNear(110.0 / 65, 1e-9));

  // More than the tank holds (890): refused, nothing written.
  TEdicionCombusEqui mas(ctx(), TModoEdicion::Anadir, m_, 0);
  // The tank holds 1000 - 50 - 60 = 890, so one hundredth of a litre more is enough to be refused.
  mas.Datos().cantidad = 890.01;
  mas.SalirCantidad();
  EXPECT_FALSE(mas.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La Cantidad es mayor que las existencias");
  EXPECT_EQ(Contar("CombusEqui"), 2);
  EXPECT_EQ(Contar("SaleCombus"), 2);
  EXPECT_THAT(Stock(norte_), DoubleNear(890, 1e-9));
}

// A machine's issue row names the machine (plate, code, make, model and
// type, the type in both type fields), not the vehicle it is mounted on,
// whose own issues it would otherwise join.
TEST_F(EdicionCombusEquiTest, LaSalidaNombraLaMaquinaNoElVehiculoQueLaLleva) {
  common::TRespuestasSimuladas respuestas;
  const int camion = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"COD_UNIDAD", "U-1"}, {"S_MARCA", "IVECO"},
                                             {"S_MODELO", "DAILY"}, {"TIPO_VEHI", 9}, {"S_TIPOVEHI", "CAMION"}});
  // The machine is now mounted on the truck, whose plate, make and type (9) all differ from its
  // own, so a value taken from the wrong one shows up in the list below.
  Cambiar("Equipos1", m_, {{"MATRI_VEHI", camion}, {"S_MATRI_VEHI", "1234-ABC"}, {"MARCA_EQUI", 4}, {"MODELO_EQUI", 5}});
  const int r = AnadirCombusEqui(3225, 50, false);
  const int s = SalidaDe(r);
  ASSERT_GT(s, 0);
  // The filter keeps the issue row's code from the first save. The check after the edit uses it
  // again, so the edit has to update that row and not replace it with a new one.
  const std::string donde = "Where Codigo = " + std::to_string(s);
  for (const auto& [campo, valor] : std::vector<std::pair<std::string, std::string>>{{"S_MATRICULA", "E-0001"},
                                                                                   {"COD_UNIDAD", "C-E-0001"},
                                                                                   {"S_MARCA", "CAT"},
                                                                                   {"S_MODELO", "320"},
                                                                                   {"MARCA", "4"},
                                                                                   {"MODELO", "5"},
                                                                                   {"TIPO_VEHI", "2"},
                                                                                   {"TIPO_EQUI", "2"},
                                                                                   {"S_TIPO_VEHI", "EXCAVADORA"},
                                                                                   {"S_EQUIPO", "EXCAVADORA"}}) {
    EXPECT_THAT(Textos("SaleCombus", campo, donde), ElementsAre(valor)) << campo;
  }
  // Matricula is the field that ties an issue to a vehicle, so the truck's code must not appear
  // there either.
  EXPECT_EQ(Contar("SaleCombus", "Where Matricula = " + std::to_string(camion)), 0);
  // An edit rewrites the row with the same names.
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r);
    ed.Datos().cantidad = 40;
    ed.SalirCantidad();
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_THAT(Textos("SaleCombus", "S_MATRICULA", donde), ElementsAre("E-0001"));
  EXPECT_EQ(Contar("SaleCombus", "Where Matricula = " + std::to_string(camion)), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(EdicionCombusEquiTest, EdicionesMuevenLaDiferenciaYBorrarDevuelve) {
  common::TRespuestasSimuladas respuestas;
  // After both adds NORTE holds 1000 - 110 = 890 l and its counter stands at 110. Each block below
  // starts from what the one before left, so their order matters.
  const int r1 = AnadirCombusEqui(3225, 50, true);
  const int r2 = AnadirCombusEqui(3265, 60, false);
  const int s1 = SalidaDe(r1);
  {  // 40 l on the same tank: the difference goes back.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r1);
    EXPECT_FALSE(ed.PuedeAceptar());
    // The new amounts are 40 x 1,25 = 50, less 5, which is 45. Ten litres return to the tank:
    // stock 890 + 10 = 900 and counter 110 - 10 = 100.
    ed.Datos().cantidad = 40;
    ed.SalirCantidad();
    EXPECT_THAT(*ed.Datos().importe, DoubleNear(50, 1e-9));
    EXPECT_THAT(*ed.Datos().descuento, DoubleNear(5, 1e-9));
    EXPECT_THAT(*ed.Datos().total, DoubleNear(45, 1e-9));
    ASSERT_TRUE(ed.Aceptar());
  }
  // The issue row keeps its code through the edit; only its figures change.
  EXPECT_EQ(SalidaDe(r1), s1);
  EXPECT_EQ(Num("SaleCombus", s1, "CANTIDAD"), 40);
  EXPECT_THAT(Stock(norte_), DoubleNear(900, 1e-9));
  EXPECT_THAT(Contador(norte_), DoubleNear(100, 1e-9));
  {  // To SUR: its price, the same discount rate, the whole line moves.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r1);
    // At SUR's price 40 l cost 52, less 5,20, which is 46,80. NORTE gets the 40 l back (900 to
    // 940, counter 100 to 60) and SUR gives them (500 to 460, counter 0 to 40).
    ASSERT_TRUE(ed.ElegirDeposito(sur_));
    EXPECT_THAT(*ed.Datos().importe, DoubleNear(52, 1e-9));
    EXPECT_THAT(*ed.Datos().descuento, DoubleNear(5.2, 1e-9));
    EXPECT_THAT(*ed.Datos().total, DoubleNear(46.8, 1e-9));
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_THAT(Stock(norte_), DoubleNear(940, 1e-9));
  EXPECT_THAT(Contador(norte_), DoubleNear(60, 1e-9));
  EXPECT_THAT(Stock(sur_), DoubleNear(460, 1e-9));
  EXPECT_THAT(Contador(sur_), DoubleNear(40, 1e-9));
  {  // "NO" on the pump: the issue row goes and SUR gets all back.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r1);
    // Answering "NO" clears the tank and proposes a pump. On saving, the tank code becomes null
    // and the pump's name is stored in its place.
    ed.ElegirPropio(false);
    EXPECT_EQ(ed.Datos().surtidor, p_);  // the only pump
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(SalidaDe(r1), 0);
  EXPECT_THAT(Stock(sur_), DoubleNear(500, 1e-9));
  EXPECT_THAT(Contador(sur_), DoubleNear(0, 1e-9));
  EXPECT_TRUE(EsNulo("CombusEqui", r1, "DEPOSITO1"));
  EXPECT_THAT(Textos("CombusEqui", "S_SURTIDOR1", " Where Codigo = " + std::to_string(r1)), ElementsAre("P"));

  {  // Deleting the second gives its 60 l back.
    // The answer is queued before Aceptar because a deletion asks first; 0 is the first button,
    // which goes ahead.
    respuestas.EnCola({0});
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Eliminar, m_, 0, r2);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("CombusEqui"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 0);
  // The 60 l bring NORTE from 940 back to the starting 1000, and its counter from 60 to 0.
  EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
  EXPECT_THAT(Contador(norte_), DoubleNear(0, 1e-9));
  {  // A pump line without issue row: deleting moves no stock.
    respuestas.EnCola({0});
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Eliminar, m_, 0, r1);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("CombusEqui"), 0);
  EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
  EXPECT_THAT(Stock(sur_), DoubleNear(500, 1e-9));
}

TEST_F(EdicionCombusEquiTest, ModoDineroMueveElImporte) {
  common::TRespuestasSimuladas respuestas;
  // With F_Cantidad off a tank is kept in money, in IMPORTE_MONEDA, and its litres are neither
  // checked nor moved.
  estado().Config.F_Cantidad = false;
  // Zero litres with 1000 in money: a check on litres would refuse the first add, so its success
  // shows that the money is what counts.
  Cambiar("DepoCombus", norte_, {{"CANTIDAD", 0.0}, {"IMPORTE_MONEDA", 1000.0}});
  Cambiar("DepoCombus", sur_, {{"IMPORTE_MONEDA", 500.0}});
  const int r1 = AnadirCombusEqui(3225, 40, false);
  // 40 l x 1,25 = 50 leaves 950, and the litres stay at 0.
  EXPECT_THAT(Dinero(norte_), DoubleNear(950, 1e-9));
  EXPECT_THAT(Stock(norte_), DoubleNear(0, 1e-9));
  {  // 801 l x 1,25 is more money than the 950 left.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
    // The line costs 1.001,25, over the 950 that remain, and is refused with the same text as a
    // shortage of litres.
    ed.Datos().cantidad = 801;
    ed.SalirCantidad();
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "La Cantidad es mayor que las existencias");
  }
  {  // Only the tank changes: the saved line's quantity x price moves.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r1);
    ASSERT_TRUE(ed.ElegirDeposito(sur_));
    ASSERT_TRUE(ed.Aceptar());
  }
  // NORTE recovers its 50 and returns to 1000. SUR is charged at its own price, 40 x 1,30 = 52,
  // and goes from 500 to 448.
  EXPECT_THAT(Dinero(norte_), DoubleNear(1000, 1e-9));
  EXPECT_THAT(Dinero(sur_), DoubleNear(448, 1e-9));
  EXPECT_EQ(Contar("CombusEqui"), 1);
}

TEST_F(EdicionCombusEquiTest, FalloTrasLaSalidaNoDejaNadaYAceptarOtraVezGuardaUnaVez) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
  ed.Datos().h_actual = 3225;
  ed.SalirHorasActuales();
  ed.Datos().cantidad = 50;
  ed.SalirCantidad();
  // The hook runs between the steps of the save and breaks it there, after the editor has begun to
  // write.
  ed.EntrePasos = [] { throw std::runtime_error("disk full"); };
  // The try block is there for the text: Aceptar must turn the hook's runtime_error into
  // EErrorAceptar with its own message, and EXPECT_THROW alone would check only the type.
  try {
    ed.Aceptar();
    FAIL() << "no error";
  } catch (const calc::EErrorAceptar& e) {
    EXPECT_STREQ(e.what(), "Error al AÑADIR registro.");
  }
  // Record, issue row, stock and machine hours share one unit of work, so a break between steps
  // leaves all four as they were.
  EXPECT_EQ(Contar("CombusEqui"), 0);
  EXPECT_EQ(Contar("SaleCombus"), 0);
  EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
  EXPECT_EQ(Num("Equipos1", m_, "HORAS_TRABAJO"), 3200);
  // The same editor is accepted again with its values still in place. The failed attempt must
  // leave no half-saved record that this one would duplicate: one record, one issue row and 50 l
  // moved.
  ed.EntrePasos = nullptr;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("CombusEqui"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_GT(SalidaDe(ed.Codigo()), 0);
  EXPECT_THAT(Stock(norte_), DoubleNear(950, 1e-9));

  // A failed delete keeps the record, its issue row and the stock.
  respuestas.EnCola({0});
  // The editor above has been saved by now, so its Codigo names the record to delete.
  TEdicionCombusEqui borrar(ctx(), TModoEdicion::Eliminar, m_, 0, ed.Codigo());
  borrar.EntrePasos = [] { throw std::runtime_error("disk full"); };
  EXPECT_THROW(borrar.Aceptar(), calc::EErrorAceptar);
  EXPECT_EQ(Contar("CombusEqui"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_THAT(Stock(norte_), DoubleNear(950, 1e-9));
}

TEST_F(EdicionCombusEquiTest, DosPuestosAnadiendoCadaSalidaLlevaSuRegistro) {
  common::TRespuestasSimuladas respuestas;
  // Both editors are open before either saves, each on its own workstation, and the second to open
  // saves first. An issue row tied to a code taken at opening, or to the latest record, could end
  // up on the wrong refuelling.
  TEdicionCombusEqui uno(ctx(), TModoEdicion::Anadir, m_, 0);
  TEdicionCombusEqui dos(ctx2(), TModoEdicion::Anadir, m_, 0);
  uno.Datos().cantidad = 10;
  uno.SalirCantidad();
  dos.Datos().cantidad = 20;
  dos.SalirCantidad();
  ASSERT_TRUE(dos.Aceptar());
  ASSERT_TRUE(uno.Aceptar());
  ASSERT_NE(uno.Codigo(), dos.Codigo());
  const int s1 = SalidaDe(uno.Codigo());
  const int s2 = SalidaDe(dos.Codigo());
  ASSERT_GT(s1, 0);
  ASSERT_GT(s2, 0);
  // The different quantities show which issue belongs to which record. Together they take 30 l,
  // from 1000 to 970.
  EXPECT_EQ(Num("SaleCombus", s1, "CANTIDAD"), 10);
  EXPECT_EQ(Num("SaleCombus", s2, "CANTIDAD"), 20);
  EXPECT_THAT(Stock(norte_), DoubleNear(970, 1e-9));
}

TEST_F(EdicionCombusEquiTest, DineroDeLaLineaTrasCadaCambio) {
  struct Caso {
    const char* nombre;
    std::optional<double> cantidad, precio, importe, tasa, descuento;
    std::optional<double> importe_esperado, descuento_esperado, total_esperado;
  };
  // What the rows settle: quantity x price replaces an amount passed in, so the stale 62,50
  // becomes 40 x 1,25 = 50. A rate likewise replaces a discount passed in, 6,25 becoming 5. With
  // no rate a typed discount stands (50 - 3 = 47), with no price a typed amount stands (30), and a
  // rate with no amount to apply to gives no figures at all.
  const Caso casos[] = {
      {"tasa", 50, 1.25, std::nullopt, 10, std::nullopt, 62.5, 6.25, 56.25},
      {"tasa tras cambiar la cantidad", 40, 1.25, 62.5, 10, 6.25, 50, 5, 45},
      {"descuento tecleado", 40, 1.25, std::nullopt, std::nullopt, 3, 50, 3, 47},
      {"10 % de 80", 64, 1.25, std::nullopt, 10, std::nullopt, 80, 8, 72},
      {"descuento quitado", 64, 1.25, std::nullopt, std::nullopt, std::nullopt, 80, std::nullopt, 80},
      {"importe tecleado sin precio", 40, std::nullopt, 30, std::nullopt, std::nullopt, 30, std::nullopt, 30},
      {"sin importe", 40, std::nullopt, std::nullopt, 10, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    const fuel::TDineroLinea d = fuel::DineroLinea(c.cantidad, c.precio, c.importe, c.tasa, c.descuento);
    // Presence is compared first and values only when both exist, so a mismatch fails the test
    // without reading an empty optional.
    EXPECT_EQ(d.importe.has_value(), c.importe_esperado.has_value()) << c.nombre;
    if (d.importe && c.importe_esperado) {
      EXPECT_THAT(*d.importe, DoubleNear(*c.importe_esperado, 1e-9)) << c.nombre;
    }
    EXPECT_EQ(d.descuento.has_value(), c.descuento_esperado.has_value()) << c.nombre;
    if (d.descuento && c.descuento_esperado) {
      EXPECT_THAT(*d.descuento, DoubleNear(*c.descuento_esperado, 1e-9)) << c.nombre;
    }
    EXPECT_EQ(d.total.has_value(), c.total_esperado.has_value()) << c.nombre;
    if (d.total && c.total_esperado) {
      EXPECT_THAT(*d.total, DoubleNear(*c.total_esperado, 1e-9)) << c.nombre;
    }
  }
}

TEST_F(EdicionCombusEquiTest, EquipoSinCombustiblesHorasMenoresYFiltroDesde) {
  common::TRespuestasSimuladas respuestas;
  // This machine is made without a fuel line, which is what the next checks turn on.
  const int e2 = Maquina("E-0002", "HIMOINSA", "HYW-20", 0, false);
  TPaginaCombusEqui pagina(ctx());
  pagina.Equipo(e2);
  // With no sheet to show, the active page is -1, and selecting the machine has already given the
  // message checked below.
  EXPECT_EQ(pagina.PaginaActiva(), -1);
  EXPECT_FALSE(pagina.PuedeAnadir());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            "Debe definir el/los combustible/s que usa el Equipo HIMOINSA HYW-20 E-0002 para que la aplicación "
            "funcione correctamente.");
  // The page refuses before an editor opens, and the constructor throws if it is reached all the
  // same.
  EXPECT_THROW(TEdicionCombusEqui(ctx(), TModoEdicion::Anadir, e2, 0), std::runtime_error);

  {  // Hours now below the previous: the warning, the difference kept.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
    // 3190 - 3200 = -10: the negative figure stays on the line, and the message warns without
    // correcting it.
    ed.Datos().h_actual = 3190;
    ed.SalirHorasActuales();
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(respuestas.Mostrados()[1].texto, "Las Horas finales son menores que lss Horas iniciales");
    EXPECT_EQ(ed.Datos().horas_trabajo, -10);
    // Hours now typed as 0: no hours worked, and the warning again.
    ed.Datos().h_actual = 0;
    ed.SalirHorasActuales();
    EXPECT_FALSE(ed.Datos().horas_trabajo.has_value());
    ASSERT_EQ(respuestas.Mostrados().size(), 3u);
    EXPECT_EQ(respuestas.Mostrados()[2].texto, "Las Horas finales son menores que lss Horas iniciales");
  }

  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 300.0}, {"HORAS_ACT1", 350.0},
                 {"CANTIDAD1", 100.0}, {"TOTAL_1", 125.0}});
  Repostaje(m_, {{"FECHA1", Dia(2025, 4, 15)}, {"HORAS_ANT1", 350.0}, {"HORAS_ACT1", 370.0},
                 {"CANTIDAD1", 30.0}, {"TOTAL_1", 37.5}});
  pagina.Equipo(m_);
  ASSERT_EQ(pagina.Linea(), 1);
  EXPECT_EQ(pagina.Filas().size(), 2u);
  EXPECT_FALSE(pagina.HayFiltro());
  // Only the refuelling of 15 April passes a start of 1 April, and the totals follow the filtered
  // list: 30 l, 370 - 350 = 20 hours and 37,50.
  pagina.Criterios().Desde = QDate(2025, 4, 1);
  EXPECT_TRUE(pagina.HayFiltro());
  const auto filas = pagina.Filas();
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].fecha, QDate(2025, 4, 15));
  const calc::ConsumptionFigures t = pagina.Totales();
  EXPECT_THAT(*t.cantidad, DoubleNear(30, 1e-9));
  EXPECT_THAT(*t.horas, DoubleNear(20, 1e-9));
  EXPECT_THAT(*t.importe, DoubleNear(37.5, 1e-9));
  // "Depósito" clicked: by tank, then date; saved for the next show.
  Repostaje(m_, {{"FECHA1", Dia(2025, 5, 1)}, {"DEPOSITO1", sur_}, {"S_DEPOSITO1", "AAA"}, {"CANTIDAD1", 1.0}});
  pagina.Criterios() = {};
  EXPECT_EQ(pagina.Filas().back().fecha, QDate(2025, 5, 1));
  EXPECT_FALSE(pagina.ClickTitulo(4));  // "Cantidad" does not sort
  ASSERT_TRUE(pagina.ClickTitulo(12));
  EXPECT_EQ(pagina.Orden(1), "Orden_Deposito1");
  EXPECT_EQ(pagina.Filas().front().fecha, QDate(2025, 5, 1));
  pagina.Criterios().Desde = QDate(2025, 4, 1);
  // The previous hours keep to the page's dates.
  calc::TFiltroCombus hasta;
  hasta.hasta = QDate(2025, 3, 31);
  // The editor takes its dates from the filter it is given. Up to 31 March only the refuelling of
  // 10 March counts, so it opens at 350 although the machine itself stands at 3200.
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0, 0, hasta);
  EXPECT_EQ(ed.Datos().h_anterior, 350);
  // The hours are still 3.200,00 because the refuellings above were inserted directly and no save
  // has touched the machine.
  EXPECT_EQ(pagina.LineaInfo(), " Matrícula: E-0001,  Código: C-E-0001,  Horas: 3.200,00");
}

TEST_F(EdicionCombusEquiTest, CancelarPreguntaAlAnadirYConCambios) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombusEqui nuevo(ctx(), TModoEdicion::Anadir, m_, 0);
  // Answer 1 is the second button, No. An add asks even when nothing has been typed.
  respuestas.EnCola({1});
  EXPECT_FALSE(nuevo.Cancelar());  // No: the editor stays, its values kept
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_EQ(nuevo.Datos().h_anterior, 3200);
  const int r = AnadirCombusEqui(3225, 50, false);
  // The count is taken after the add, so the checks below see only what the edit's own Cancel
  // shows.
  const std::size_t antes = respuestas.Mostrados().size();
  TEdicionCombusEqui editar(ctx(), TModoEdicion::Editar, m_, 0, r);
  EXPECT_TRUE(editar.Cancelar());  // nothing changed: no question
  EXPECT_EQ(respuestas.Mostrados().size(), antes);
  editar.Datos().notas = "x";
  // Now there is a change, so exactly one question appears, and answer 0 lets the editor close.
  respuestas.EnCola({0});
  EXPECT_TRUE(editar.Cancelar());
  EXPECT_EQ(respuestas.Mostrados().size(), antes + 1);
}

TEST_F(EdicionCombusEquiTest, ValeRepetidoEnLaMismaLinea) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.Vales_Combus = true;
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"S_FORMAPAGO1", "V-1"}, {"CANTIDAD1", 10.0}});
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
  // The tank holds 1000 l, so without vouchers this quantity would be refused with the stock
  // message and the voucher check would not be what stops it.
  ed.Datos().cantidad = 2000;  // no stock check with vouchers
  ed.SalirCantidad();
  // The voucher number travels in the payment field, the one the earlier refuelling has as "V-1".
  // A repeated number refuses the save and a new one lets the same editor go on.
  ed.Datos().s_forma_pago = "V-1";
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El vale introducido ya existe");
  ed.Datos().s_forma_pago = "V-2";
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("CombusEqui"), 2);
}

}  // namespace
}  // namespace equipfuel::testing

namespace equipfuel::testing {
namespace {

// A new refuelling from an outside pump writes no issue row and moves no
// stock, with vouchers too; turned into an own-tank line later it gets its
// issue row and the tank gives the whole quantity. No row stays staged.
TEST_F(EdicionCombusEquiTest, UnaLineaDeSurtidorNoMueveStockYPasadaADepositoCargaTodo) {
  common::TRespuestasSimuladas respuestas;
  // The second pass starts from the same tank, so it relies on the deletion at the end of the
  // first to bring NORTE back to 1000.
  for (const bool vales : {false, true}) {
    SCOPED_TRACE(vales);
    estado().Config.Vales_Combus = vales;
    int r = 0;
    {
      TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
      ed.ElegirPropio(false);
      // The second pass uses a higher reading than the first one's 3225, so its hours do not fall
      // below any value the machine may have kept.
      ed.Datos().h_actual = vales ? 3300 : 3225;
      ed.SalirHorasActuales();
      ed.Datos().cantidad = 30;
      ed.SalirCantidad();
      if (vales) ed.Datos().s_forma_pago = "V-9";
      ASSERT_TRUE(ed.Aceptar());
      r = ed.Codigo();
    }
    EXPECT_EQ(SalidaDe(r), 0);
    EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
    {
      TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r);
      // The source has to be switched to own tanks before the tank is chosen, the reverse of how
      // the line was first saved.
      ed.ElegirPropio(true);
      ASSERT_TRUE(ed.ElegirDeposito(norte_));
      ASSERT_TRUE(ed.Aceptar());
    }
    EXPECT_GT(SalidaDe(r), 0);
    EXPECT_EQ(Num("SaleCombus", SalidaDe(r), "CANTIDAD"), 30);
    // The old line had no issue row, so there is no earlier quantity to set off: the tank gives
    // all 30 l, not a difference.
    EXPECT_THAT(Stock(norte_), DoubleNear(970, 1e-9));
    // "A" and "M" mark rows still being worked on; one left behind would mean that a save stopped
    // halfway.
    for (const std::string& accion : Textos("CombusEqui", "ACCION")) {
      EXPECT_TRUE(accion != "A" && accion != "M") << accion;
    }
    respuestas.EnCola({0});
    TEdicionCombusEqui borrar(ctx(), TModoEdicion::Eliminar, m_, 0, r);
    ASSERT_TRUE(borrar.Aceptar());
    EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
  }
}

}  // namespace
}  // namespace equipfuel::testing

namespace equipfuel::testing {
namespace {

// The fuel list's criteria: Aceptar with none saves "0" for the five codes
// and empty dates and lists every refuelling of the machine on the active
// line; a fuel other than the active line's lists nothing there.
TEST_F(EdicionCombusEquiTest, SinCriteriosGuardaCerosYOtroCombustibleNoListaNada) {
  common::TRespuestasSimuladas respuestas;
  AnadirCombusEqui(3225, 50, false);
  AnadirCombusEqui(3265, 60, false);
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  TPaginaCombusEqui pagina(ctx(), ini);
  pagina.Equipo(m_);
  pagina.FiltroAceptado({});
  platform::TIniFile f(ini);
  for (const char* clave : {"Combustible", "DepositoCombus", "SurtidorCombus", "FormaPago", "ReposPor"}) {
    // The "?" default tells a key that was never written from one saved as "0".
    EXPECT_EQ(f.ReadString("CombusEqui", clave, "?"), "0") << clave;
  }
  EXPECT_EQ(f.ReadString("CombusEqui", "FechaDel", "?"), "");
  EXPECT_EQ(f.ReadString("CombusEqui", "FechaAl", "?"), "");
  EXPECT_FALSE(pagina.HayFiltro());
  EXPECT_EQ(pagina.Filas().size(), 2u);
  app::lists::TCriteriosCombus otro;
  otro.Combustible = gasoil_ + 100;
  pagina.FiltroAceptado(otro);
  EXPECT_TRUE(pagina.Filas().empty());
}

// The page's sheets: a refuelling with lines 1 and 2 used lists on both
// sheets; a machine using only its order-2 fuel shows only sheet 2; the
// active sheet and each sheet's order are read back after a restart.
TEST_F(EdicionCombusEquiTest, HojasDeCadaLineaYLaHojaYElOrdenTrasReiniciar) {
  Insertar("CombusUsaEqui", {{"COD_EQUI", m_}, {"COD_COMBUS", gasoil_}, {"COMBUSTIBLE", "GASOIL"},
                             {"ORDEN_COMBUS", 2}, {"COMBUS_PROPIO", false}, {"S_COMBUS_PROPIO", "NO"},
                             {"S_MATRI_EQUI", "E-0001"}});
  // One record fills two lines, so it appears on both sheets, each with its own quantity: 40 l on
  // the first and 15 l on the second.
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"CANTIDAD1", 40.0}, {"ORDEN_COMBUS2", 2},
                 {"COMBUSTIBLE2", gasoil_}, {"S_COMBUSTIBLE2", "GASOIL"}, {"FECHA2", Dia(2025, 3, 10)},
                 {"CANTIDAD2", 15.0}, {"COMBUS_PROPIO2", false}, {"S_SURTIDOR2", "P"}});
  // The earlier date with the later tank name: SUR comes first by date and NORTE first by name, so
  // each order shows a different first row.
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 5)}, {"CANTIDAD1", 25.0}, {"DEPOSITO1", sur_}, {"S_DEPOSITO1", "SUR"}});
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  {
    TPaginaCombusEqui pagina(ctx(), ini);
    pagina.LeerConfiguracion();
    pagina.Equipo(m_);
    EXPECT_THAT(pagina.Paginas().visible, ElementsAre(true, true, false));
    pagina.ActivarPagina(0);
    ASSERT_EQ(pagina.Filas().size(), 2u);
    EXPECT_EQ(pagina.Filas()[0].deposito, "SUR") << "by date";
    ASSERT_TRUE(pagina.ClickTitulo(12));  // "Depósito": by tank name, then date
    EXPECT_EQ(pagina.Filas()[0].deposito, "NORTE");
    pagina.ActivarPagina(1);
    const auto segunda = pagina.Filas();
    ASSERT_EQ(segunda.size(), 1u);
    EXPECT_EQ(segunda[0].cantidad, 15.0);
    EXPECT_EQ(segunda[0].surtidor, "P");
  }
  TPaginaCombusEqui otra(ctx(), ini);  // the next run
  otra.LeerConfiguracion();
  otra.Equipo(m_);
  EXPECT_EQ(otra.PaginaActiva(), 1);
  EXPECT_EQ(otra.Orden(1), "Orden_Deposito1");
  otra.ActivarPagina(0);
  EXPECT_EQ(otra.Filas()[0].deposito, "NORTE");

  // Only the order-2 fuel: only sheet 2, captioned with its fuel.
  const int n = Maquina("E-0002", "JCB", "3CX", 100, false);
  Insertar("CombusUsaEqui", {{"COD_EQUI", n}, {"COD_COMBUS", gasoil_}, {"COMBUSTIBLE", "GASOIL"},
                             {"ORDEN_COMBUS", 2}, {"COMBUS_PROPIO", true}, {"S_COMBUS_PROPIO", "SI"},
                             {"S_MATRI_EQUI", "E-0002"}});
  otra.Equipo(n);
  EXPECT_THAT(otra.Paginas().visible, ElementsAre(false, true, false));
  EXPECT_EQ(otra.Paginas().titulo[1], "GASOIL");
  EXPECT_EQ(otra.PaginaActiva(), 1);
}

// A tank of another fuel than the sheet's: the line takes the tank's fuel
// code (the issue row too) and keeps the sheet's fuel name, and stays on
// that sheet; the tank's stock gives the litres.
TEST_F(EdicionCombusEquiTest, UnDepositoDeOtroCombustibleDaSuCodigoYLaLineaGuardaElNombreDeLaHoja) {
  common::TRespuestasSimuladas respuestas;
  const int gasolina = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLINA"}});
  const int este = Insertar("DepoCombus", {{"DEPOSITO", "ESTE"},
                                           {"COMBUSTIBLE", gasolina},
                                           {"CANTIDAD", 200.0},
                                           {"PRECIO", 1.60},
                                           {"IMPORTE_MONEDA", 0.0},
                                           {"CONTADOR_DEPO", 0.0}});
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
  EXPECT_EQ(ed.CodCombus(), gasoil_);
  // NORTE was proposed at opening; choosing ESTE replaces both the tank and the fuel code, while
  // the name stays that of the sheet.
  ASSERT_TRUE(ed.ElegirDeposito(este));
  EXPECT_EQ(ed.CodCombus(), gasolina);
  EXPECT_EQ(ed.NombreCombus(), "GASOIL");
  ed.Datos().h_actual = 3210;
  ed.SalirHorasActuales();
  ed.Datos().cantidad = 20;
  ed.SalirCantidad();
  // The price also comes from the tank chosen: 20 l x 1,60 = 32.
  EXPECT_THAT(*ed.Datos().importe, DoubleNear(32, 1e-9));
  ASSERT_TRUE(ed.Aceptar());
  const std::string donde = " Where Codigo = " + std::to_string(ed.Codigo());
  EXPECT_THAT(Textos("CombusEqui", "COMBUSTIBLE1", donde), ElementsAre(std::to_string(gasolina)));
  EXPECT_THAT(Textos("CombusEqui", "S_COMBUSTIBLE1", donde), ElementsAre("GASOIL"));
  EXPECT_THAT(Textos("CombusEqui", "S_DEPOSITO1", donde), ElementsAre("ESTE"));
  const int s = SalidaDe(ed.Codigo());
  ASSERT_GT(s, 0);
  EXPECT_EQ(Num("SaleCombus", s, "COMBUSTIBLE"), gasolina);
  // ESTE goes from 200 to 180, and NORTE, only proposed, keeps its 1000.
  EXPECT_THAT(Stock(este), DoubleNear(180, 1e-9));
  EXPECT_THAT(Stock(norte_), DoubleNear(1000, 1e-9));
  // Listed on the sheet of its line.
  TPaginaCombusEqui pagina(ctx());
  pagina.Equipo(m_);
  ASSERT_EQ(pagina.Filas().size(), 1u);
  EXPECT_EQ(pagina.Filas()[0].deposito, "ESTE");
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// The machines panel's width as the page reads it back, within 375..760,
// and as a moved splitter saves it.
TEST_F(EdicionCombusEquiTest, ElAnchoDeLosEquiposSeLeeYSeGuardaDentroDeSusLimites) {
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  struct Caso {
    const char* guardado;
    int leido;
  };
  // The cases cover nothing saved, a value in range, one above the maximum, one below the minimum
  // and one that is no number. The first and last both fall back to the minimum, 375.
  for (const Caso& c : {Caso{"", 375}, Caso{"500", 500}, Caso{"900", 760}, Caso{"120", 375}, Caso{"x", 375}}) {
    SCOPED_TRACE(c.guardado);
    platform::TIniFile(ini).WriteString("CombusEqui", "PnlEquipos", c.guardado);
    TPaginaCombusEqui pagina(ctx(), ini);
    pagina.LeerConfiguracion();
    EXPECT_EQ(pagina.AnchoEquipos(), c.leido);
  }
  TPaginaCombusEqui pagina(ctx(), ini);
  // The width is limited before it is stored, so the file gets "760" and not the 1000 asked for.
  pagina.MoverEquipos(1000);
  EXPECT_EQ(pagina.AnchoEquipos(), 760);
  EXPECT_EQ(platform::TIniFile(ini).ReadString("CombusEqui", "PnlEquipos", {}), "760");
  pagina.MoverEquipos(420);
  TPaginaCombusEqui otra(ctx(), ini);  // the next run
  otra.LeerConfiguracion();
  EXPECT_EQ(otra.AnchoEquipos(), 420);
}


}  // namespace
}  // namespace equipfuel::testing
