// The refuelling editor: proposals, line money, the stock checks and what
// Aceptar writes (record, issue row, tank stock) in one unit of work.
#include "app/fuel/repostaje.h"

#include <gmock/gmock.h>

#include "app/calc/edicion_documento.h"
#include "app/fuel/pagina_combustible.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

class RepostajeTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 100, 1.25, 1500);
    v_ = Vehiculo("1111-AAA", 10000, {{1, true, a_}});
    descuento4_ = Insertar("Descuentos", {{"DESCUENTO", 4.0}});
  }

  // An add of `litros` on line 1 with km after 10.400; the record's code.
  int Anadir(double litros, bool descuento = false) {
    // Goes through the same calls as a user's entry, because assigning to Datos() alone derives
    // nothing. The discount comes last, since it is worked out on the amount that SalirCantidad
    // has just produced.
    TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
    ed.Datos().km_actual = 10400;
    ed.SalirKmActual();
    ed.Datos().cantidad = litros;
    ed.SalirCantidad();
    if (descuento) ed.ElegirDescuento(descuento4_);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Codigo();
  }

  double Stock(int deposito) { return Num("DepoCombus", deposito, "CANTIDAD"); }
  // Runs opposite to the stock: wherever a test checks both on A they add up to 1600, for example
  // 60 and 1540 after 40 litres are issued.
  double Contador(int deposito) { return Num("DepoCombus", deposito, "CONTADOR_DEPO"); }
  // The issue row of a refuelling (0 when none).
  int SalidaDe(int registro) {
    const int n = Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(registro));
    // More than one row also gives 0, so a duplicated issue row fails the callers that expect a
    // code. It also means the query below is read only when exactly one row matches.
    if (n != 1) return 0;
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo Into Memory BdT from SaleCombus", "Where Cod_Combus_Vehi = :c"});
    q.Param("c").SetAsInteger(registro);
    q.Abrir();
    return calc::Entero(q.Campo("Codigo"));
  }

  int a_ = 0, v_ = 0, descuento4_ = 0;
};

TEST_F(RepostajeTest, AnadirProponeYGuardaRegistroSalidaYStock) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  EXPECT_EQ(ed.Titulo(), "Añadir Combustible  VOLVO FH, 1111-AAA");
  EXPECT_EQ(ed.Linea(), 1);
  // Bound by reference on purpose: the checks on d further down must see what the Salir and Elegir
  // calls change in the editor.
  const TLineaRepostaje& d = ed.Datos();
  EXPECT_EQ(d.fecha, hoy_);
  EXPECT_EQ(d.km_anterior, 10000);
  EXPECT_EQ(d.propio, true);
  EXPECT_EQ(d.deposito, a_);
  EXPECT_EQ(d.s_deposito, "A");
  EXPECT_EQ(d.precio, 1.25);
  // The proposed tank and price are not enough to accept; the line still has no quantity.
  EXPECT_FALSE(ed.PuedeAceptar());

  ed.Datos().km_actual = 10400;
  ed.SalirKmActual();
  // 10400 - 10000 km, worked out on leaving the field and not on the assignment.
  EXPECT_EQ(d.recorrido, 400);
  ed.Datos().cantidad = 40;
  ed.SalirCantidad();
  // 40 litres x 1.25 = 50. With no discount chosen yet, the total equals the amount.
  EXPECT_THAT(*d.importe, DoubleNear(50, 1e-9));
  EXPECT_THAT(*d.total, DoubleNear(50, 1e-9));
  ASSERT_TRUE(ed.ElegirDescuento(descuento4_));
  // 4 % of 50 is 2, which leaves a total of 48.
  EXPECT_THAT(*d.descuento, DoubleNear(2, 1e-9));
  EXPECT_THAT(*d.total, DoubleNear(48, 1e-9));
  ASSERT_TRUE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.Aceptar());
  const int c = ed.Codigo();
  ASSERT_GT(c, 0);

  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Num("Combustible", c, "RECORRIDO_1"), 400);
  // Litres per 100 km: 40 x 100 / 400 = 10.
  EXPECT_THAT(Num("Combustible", c, "CONSUMO_MEDIO_KM_1"), DoubleNear(10, 1e-9));
  // A blank ACCION may be read back as an empty string or as a single space, and either is
  // accepted.
  EXPECT_THAT(Textos("Combustible", "ACCION"), ElementsAre(::testing::AnyOf("", " ")));
  EXPECT_THAT(Textos("Combustible", "S_COMBUS_PROPIO1"), ElementsAre("SI"));
  ASSERT_EQ(Contar("SaleCombus"), 1);
  const int s = SalidaDe(c);
  ASSERT_GT(s, 0);
  EXPECT_EQ(Num("SaleCombus", s, "CANTIDAD"), 40);
  EXPECT_EQ(Num("SaleCombus", s, "PRECIO"), 1.25);
  // The issue row keeps the amount before discount, 50, next to the discount of 2 and the total of
  // 48, so the three can be told apart.
  EXPECT_THAT(Num("SaleCombus", s, "IMPORTE"), DoubleNear(50, 1e-9));
  EXPECT_EQ(Num("SaleCombus", s, "TIPO_DESCUENTO"), 4);
  EXPECT_THAT(Num("SaleCombus", s, "DESCUENTO"), DoubleNear(2, 1e-9));
  EXPECT_THAT(Num("SaleCombus", s, "TOTAL"), DoubleNear(48, 1e-9));
  // MATRICULA holds the vehicle's code, while the plate text goes in S_MATRICULA.
  EXPECT_EQ(Num("SaleCombus", s, "MATRICULA"), v_);
  EXPECT_THAT(Textos("SaleCombus", "S_MATRICULA"), ElementsAre("1111-AAA"));
  EXPECT_THAT(Textos("SaleCombus", "DEPOSITO"), ElementsAre("A"));
  EXPECT_THAT(Stock(a_), DoubleNear(60, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1540, 1e-9));

  // The page raises the vehicle's km from the saved record.
  DespuesDeRepostaje(ctx(), c, v_, ed.Linea());
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 10400);
  // Nothing has been shown so far, so the single message counted below can only be the refusal.
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // More than the tank holds: refused, nothing written, values kept.
  TEdicionCombustible mas(ctx(), TModoEdicion::Anadir, v_, 0);
  EXPECT_EQ(mas.Datos().km_anterior, 10400);  // the latest refuelling's km after
  mas.Datos().cantidad = 60.01;
  mas.SalirCantidad();
  EXPECT_FALSE(mas.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, kCantidadMayorExistencias);
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_THAT(Stock(a_), DoubleNear(60, 1e-9));
  EXPECT_EQ(mas.Datos().cantidad, 60.01);
  // Exactly what is left is enough.
  mas.Datos().cantidad = 60;
  // The same editor is accepted after its refusal. The limit is inclusive: 60 of 60 litres passes
  // where 60.01 did not.
  EXPECT_TRUE(mas.Aceptar());
  EXPECT_THAT(Stock(a_), DoubleNear(0, 1e-9));
}

// Follows one tank through a chain of edits, where each block depends on the stock left by the one
// before. A goes 100, 60, 70, 30, 70 and back to 100, and the outside-pump add in the middle
// leaves it at 70.
TEST_F(RepostajeTest, EdicionesMuevenLaSalidaYElStock) {
  common::TRespuestasSimuladas respuestas;
  const int primero = Anadir(40);
  // Kept so that the edit below can be shown to update this row in place rather than replace it
  // with a new one.
  const int salida = SalidaDe(primero);
  ASSERT_GT(salida, 0);

  {  // 40 -> 30 l: the same issue row, 10 l back.
    TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, primero);
    // An edit just opened has no changes, so there is nothing to accept.
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos().cantidad = 30;
    ed.SalirCantidad();
    ASSERT_TRUE(ed.PuedeAceptar());
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(SalidaDe(primero), salida);
  EXPECT_EQ(Num("SaleCombus", salida, "CANTIDAD"), 30);
  // Only the difference moves: 60 + (40 - 30) = 70, and the counter drops by the same 10 litres,
  // from 1540 to 1530.
  EXPECT_THAT(Stock(a_), DoubleNear(70, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1530, 1e-9));

  // An outside-pump refuelling of 40 l.
  const int bp = Surtidor("BP");
  int fuera = 0;
  {
    TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
    ed.ElegirPropio(false);
    EXPECT_EQ(ed.Datos().surtidor, bp);  // the only pump is proposed
    // Switching to an outside pump drops the price that was proposed for the own tank.
    EXPECT_FALSE(ed.Datos().precio.has_value());
    ed.Datos().cantidad = 40;
    ed.Datos().importe = 50;
    // Here the derivation runs the other way: the price comes from the amount, 50 / 40 = 1.25.
    ed.SalirImporte();
    EXPECT_EQ(ed.Datos().precio, 1.25);
    ASSERT_TRUE(ed.Aceptar());
    fuera = ed.Codigo();
  }
  // Fuel from an outside pump has no issue row and leaves the tank as it was.
  EXPECT_EQ(SalidaDe(fuera), 0);
  EXPECT_THAT(Stock(a_), DoubleNear(70, 1e-9));

  {  // Turned to "SI" on A: a new issue row of the whole 40 l.
    TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, fuera);
    ed.ElegirPropio(true);
    ASSERT_TRUE(ed.ElegirDeposito(a_));
    ASSERT_TRUE(ed.Aceptar());
  }
  ASSERT_GT(SalidaDe(fuera), 0);
  EXPECT_EQ(Num("SaleCombus", SalidaDe(fuera), "CANTIDAD"), 40);
  // The outside record had taken nothing from A, so there is no earlier quantity to offset and the
  // full 40 come out: 70 - 40 = 30.
  EXPECT_THAT(Stock(a_), DoubleNear(30, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1570, 1e-9));

  {  // And back to "NO": its issue row gone, the 40 l back in A.
    TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, fuera);
    ed.ElegirPropio(false);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(SalidaDe(fuera), 0);
  EXPECT_THAT(Stock(a_), DoubleNear(70, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1530, 1e-9));
  EXPECT_THAT(Textos("Combustible", "S_DEPOSITO1", " Where Codigo = " + std::to_string(fuera)),
              ElementsAre(""));

  {  // Deleting the first record gives its 30 l back.
    // Answer 0 confirms the deletion and 1 declines it. It has to be queued before Aceptar asks.
    respuestas.EnCola({0});
    TEdicionCombustible ed(ctx(), TModoEdicion::Eliminar, v_, 0, primero);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("SaleCombus"), 0);
  // The record that remains is the outside-pump one, which holds no stock, so A is back at its
  // opening 100 litres and 1500 on the counter.
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_THAT(Stock(a_), DoubleNear(100, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1500, 1e-9));
}

// A line draws on a tank or on a pump, never on both: a pump line turned
// to an own tank keeps no pump on record, and no pump is chosen meanwhile.
TEST_F(RepostajeTest, LineaDeSurtidorPasadaADepositoNoGuardaElSurtidor) {
  const int bp = Surtidor("BP");
  int codigo = 0;
  {
    TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
    ed.ElegirPropio(false);
    ed.Datos().cantidad = 10;
    ed.Datos().importe = 12;
    ed.SalirImporte();
    ASSERT_TRUE(ed.Aceptar());
    codigo = ed.Codigo();
  }
  // The pump was never chosen by hand: the proposal made by ElegirPropio(false) is what gets
  // saved.
  EXPECT_EQ(Num("Combustible", codigo, "SURTIDOR1"), bp);
  {
    TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, codigo);
    ed.ElegirPropio(true);
    // While the line is set to an own tank a pump is refused, even one that exists and was on the
    // record.
    EXPECT_FALSE(ed.ElegirSurtidor(bp));
    ASSERT_TRUE(ed.ElegirDeposito(a_));
    ASSERT_TRUE(ed.Aceptar());
  }
  // The pump's code becomes null while its name becomes an empty string, so the two columns need
  // different checks.
  EXPECT_TRUE(EsNulo("Combustible", codigo, "SURTIDOR1"));
  EXPECT_THAT(Textos("Combustible", "S_SURTIDOR1", " Where Codigo = " + std::to_string(codigo)), ElementsAre(""));
  EXPECT_EQ(Num("Combustible", codigo, "DEPOSITO1"), a_);
  EXPECT_EQ(Num("SaleCombus", SalidaDe(codigo), "CANTIDAD"), 10);
}

// Accept in an edit needs both a difference from the opening values and a quantity. Clearing the
// quantity meets the first condition but not the second, and a change in the notes alone is enough
// once the quantity is there.
TEST_F(RepostajeTest, EdicionSinCantidadNoSeAcepta) {
  common::TRespuestasSimuladas respuestas;
  const int c = Anadir(40);
  TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, c);
  EXPECT_EQ(ed.Titulo(), "Editar Combustible  VOLVO FH, 1111-AAA");
  ed.Datos().cantidad.reset();
  EXPECT_TRUE(ed.HayCambios());
  EXPECT_FALSE(ed.PuedeAceptar());
  // Typing the opening value back: nothing changed, Accept disabled again.
  ed.Datos().cantidad = 40;
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().notas = "nota";
  EXPECT_TRUE(ed.PuedeAceptar());
}

// Declining the question makes Aceptar return false without an exception, and the record, its
// issue row and the 60 litres left in A stay as they were.
TEST_F(RepostajeTest, EliminarRespondiendoNoNoCambiaNada) {
  common::TRespuestasSimuladas respuestas;
  const int c = Anadir(40);
  respuestas.EnCola({1});
  TEdicionCombustible ed(ctx(), TModoEdicion::Eliminar, v_, 0, c);
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_THAT(Stock(a_), DoubleNear(60, 1e-9));
}

// Moving a record to another tank is checked against the whole quantity, not the difference,
// because the old litres go back to A and do not help B.
TEST_F(RepostajeTest, EdicionQueCambiaDeDepositoCompruebaTodaLaCantidad) {
  common::TRespuestasSimuladas respuestas;
  const int b = Deposito("B", 20, 1.30, 0);
  const int c = Anadir(40);
  TEdicionCombustible ed(ctx(), TModoEdicion::Editar, v_, 0, c);
  ASSERT_TRUE(ed.ElegirDeposito(b));
  EXPECT_FALSE(ed.Aceptar());  // B holds 20 of the 40
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, kCantidadMayorExistencias);
  // The refusal happens with both tanks untouched: A has not been given its 40 litres back either.
  EXPECT_THAT(Stock(a_), DoubleNear(60, 1e-9));
  EXPECT_THAT(Stock(b), DoubleNear(20, 1e-9));
  ed.Datos().cantidad = 20;
  ASSERT_TRUE(ed.Aceptar());
  // A recovers the original 40 (60 + 40 = 100), while B gives the new 20 and ends at 0.
  EXPECT_THAT(Stock(a_), DoubleNear(100, 1e-9));
  EXPECT_THAT(Stock(b), DoubleNear(0, 1e-9));
  // A single element, so the issue now belongs to B and no row for A is left behind.
  EXPECT_THAT(Textos("SaleCombus", "DEPOSITO"), ElementsAre("B"));
}

// With F_Cantidad off, the tank is checked and charged in money through IMPORTE_MONEDA, and the
// litres are ignored. A is set to 0 litres and a balance of 100 so that a check on litres would
// refuse the first add.
TEST_F(RepostajeTest, ModoMonedaComparaElImporteConElSaldo) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.F_Cantidad = false;
  Cambiar("DepoCombus", a_, {{"CANTIDAD", 0.0}, {"IMPORTE_MONEDA", 100.0}});
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  ed.Datos().cantidad = 40;  // 50,00 at 1,25: within the balance, whatever the litres
  ed.SalirCantidad();
  ASSERT_TRUE(ed.Aceptar()) << (respuestas.Mostrados().empty()
                                    ? ""
                                    : respuestas.Mostrados()[0].texto.toStdString());
  EXPECT_THAT(Num("DepoCombus", a_, "IMPORTE_MONEDA"), DoubleNear(50, 1e-9));
  // The litres are not charged in this mode, otherwise the stock would have ended at -40.
  EXPECT_THAT(Stock(a_), DoubleNear(0, 1e-9));

  TEdicionCombustible otro(ctx(), TModoEdicion::Anadir, v_, 0);
  otro.Datos().cantidad = 41;  // 51,25 over a balance of 50
  // Needed because the check compares the amount: 41 x 1.25 = 51.25 has to be worked out before
  // Aceptar can find it over 50.
  otro.SalirCantidad();
  EXPECT_FALSE(otro.Aceptar());
  EXPECT_THAT(Num("DepoCombus", a_, "IMPORTE_MONEDA"), DoubleNear(50, 1e-9));
}

TEST_F(RepostajeTest, FalloEntrePasosNoDejaNadaYSeReintenta) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  ed.Datos().cantidad = 40;
  ed.SalirCantidad();
  // The hook runs inside Aceptar, and its runtime_error reaches the caller as EErrorAceptar with
  // the text for an add.
  ed.EntrePasos = [] { throw std::runtime_error("injected"); };
  try {
    ed.Aceptar();
    FAIL() << "no error";
  } catch (const calc::EErrorAceptar& e) {
    EXPECT_STREQ(e.what(), "Error al AÑADIR registro.");
  }
  // No partial write may survive the failure: neither the record nor the issue row exists, and the
  // tank's stock and counter have their opening values.
  EXPECT_EQ(Contar("Combustible"), 0);
  EXPECT_EQ(Contar("SaleCombus"), 0);
  EXPECT_THAT(Stock(a_), DoubleNear(100, 1e-9));
  EXPECT_THAT(Contador(a_), DoubleNear(1500, 1e-9));
  // The hook must be removed before the retry or it would throw again. The editor itself is
  // reused, with the 40 litres still in it.
  ed.EntrePasos = nullptr;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_THAT(Stock(a_), DoubleNear(60, 1e-9));
}

// Two editors on separate contexts are both open before either saves, and they are accepted in the
// opposite order. Each issue row must carry the code of its own record, whichever is saved first.
TEST_F(RepostajeTest, DosPuestosCadaSalidaLlevaSuRegistro) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible uno(ctx(), TModoEdicion::Anadir, v_, 0);
  TEdicionCombustible dos(ctx2(), TModoEdicion::Anadir, v_, 0);
  uno.Datos().cantidad = 10;
  dos.Datos().cantidad = 20;
  ASSERT_TRUE(dos.Aceptar());
  ASSERT_TRUE(uno.Aceptar());
  ASSERT_NE(uno.Codigo(), dos.Codigo());
  EXPECT_EQ(Num("SaleCombus", SalidaDe(uno.Codigo()), "CANTIDAD"), 10);
  EXPECT_EQ(Num("SaleCombus", SalidaDe(dos.Codigo()), "CANTIDAD"), 20);
  // 100 - 20 - 10. The second save has to start from the stock left by the first; working from the
  // 100 seen on opening would give 90.
  EXPECT_THAT(Stock(a_), DoubleNear(70, 1e-9));
}

TEST_F(RepostajeTest, ValesRepetidosSeRechazanSinComprobarStock) {
  common::TRespuestasSimuladas respuestas;
  // In this mode s_forma_pago carries the voucher, which must not repeat between records, and the
  // stock check is skipped, so A may go below zero: 100 - 150 = -50.
  estado().Config.Vales_Combus = true;
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  ed.Datos().cantidad = 150;  // more than A holds: vouchers are not checked
  ed.Datos().s_forma_pago = "V-001";
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_THAT(Stock(a_), DoubleNear(-50, 1e-9));
  TEdicionCombustible otro(ctx(), TModoEdicion::Anadir, v_, 0);
  otro.Datos().cantidad = 1;
  otro.Datos().s_forma_pago = "V-001";
  EXPECT_FALSE(otro.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, kValeRepetido);
  EXPECT_EQ(Contar("Combustible"), 1);
  // The record's own voucher does not count against its edit.
  TEdicionCombustible edicion(ctx(), TModoEdicion::Editar, v_, 0, ed.Codigo());
  edicion.Datos().notas = "x";
  EXPECT_TRUE(edicion.Aceptar());
}

// The two warnings treat the value differently. Km below the previous reading (9000 against 10000)
// leave the distance empty, whereas lower hours still store the negative result, 8 - 10 = -2.
TEST_F(RepostajeTest, AvisosDeKmYHoras) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v_, 0);
  ed.Datos().km_actual = 9000;
  ed.SalirKmActual();
  EXPECT_FALSE(ed.Datos().recorrido.has_value());
  ed.Datos().h_anterior = 10;
  ed.Datos().h_actual = 8;
  ed.SalirHorasActuales();
  EXPECT_EQ(ed.Datos().horas_trabajo, -2);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, kKmMenores);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, kHorasMenores);
}

TEST_F(RepostajeTest, VehiculoSinCombustiblesNoAnade) {
  common::TRespuestasSimuladas respuestas;
  // The empty list means no fuel line is defined, which is what blocks the add.
  const int sin = Vehiculo("9999-ZZZ", 0, {});
  EXPECT_FALSE(PuedeAnadirRepostaje(ctx(), sin));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            "Debe definir el/los combustible/s que usa el Vehículo VOLVO FH 9999-ZZZ para que la aplicación "
            "funcione correctamente.");
  EXPECT_TRUE(PuedeAnadirRepostaje(ctx(), v_));
}

TEST_F(RepostajeTest, RegistroDeRutaNoSeEditaDesdeLaPagina) {
  common::TRespuestasSimuladas respuestas;
  const int c = Insertar("Combustible", {{"MATRICULA", v_}, {"COD_RUTA", 3}});
  // A non-null COD_RUTA ties the record to a route, so it is refused here and the message sends
  // the user to Rutas.
  EXPECT_FALSE(PuedeEditarRepostaje(ctx(), c, false));
  // No record has this code. With true as the last argument the message title speaks of deleting,
  // where the call above with false speaks of editing.
  EXPECT_FALSE(PuedeEditarRepostaje(ctx(), c + 100, true));
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            "Este registro debe EDITARLO desde Rutas, diálogo\ndesde el que se ha generado.");
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, "Error al eliminar Combustible.");
}

}  // namespace
}  // namespace fuel::testing
