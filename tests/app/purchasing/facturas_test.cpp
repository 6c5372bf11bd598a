// Invoices: the amounts of both sides as one pure rule, and what a save
// stores of them.
#include <gtest/gtest.h>

#include "app/calc/calc_datos.h"
#include "app/purchasing/edicion_factura.h"
#include "app/purchasing/filtro_facturas.h"
#include "app/purchasing/importes_factura.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;

TEST(ImportesFacturaTest, BothSidesFollowTheMoneyBlockAndTheDifferenceTheSizeOfThePartial) {
  // Runs CalcularFactura over a table of cases with no database. The total side is the same in
  // each case, while the partial side and the difference have values only if the invoice is
  // charged, is marked partial and has a partial amount other than zero.
  struct TCaso {
    const char* nombre;
    bool imputada, parcial;
    std::optional<TCurrency> importe_par;
    std::optional<TLineMoney> parcial_esperado;
    std::optional<TCurrency> diferencia;
  };
  // Each pair is discount, then tax. The partial side has its own rates, here no discount, so a
  // mix-up with the total side's 10 % would change its base.
  const TTasasFactura total_tasas{M("10"), M("21")}, par_tasas{0, M("21")};
  // 1000 less 10 % (100) leaves a base of 900; 21 % of that is 189, and 900 + 189 = 1089.
  const TLineMoney total{M("1000"), M("100"), M("900"), M("189"), M("1089")};
  // The difference takes away the size of the partial total, whatever its sign. For 400 the tax is
  // 84 and the total 484, so 1089 - 484 = 605. For -100 the total is -121, and the result is 1089
  // - 121 = 968, not 1210. The last three cases each break one condition and expect no partial
  // side and no difference.
  const TCaso casos[] = {
      {"parcial", true, true, M("400"), TLineMoney{M("400"), 0, M("400"), M("84"), M("484")}, M("605")},
      {"abono parcial", true, true, M("-100"), TLineMoney{M("-100"), 0, M("-100"), M("-21"), M("-121")}, M("968")},
      {"no imputada", false, true, M("400"), std::nullopt, std::nullopt},
      {"total", true, false, M("400"), std::nullopt, std::nullopt},
      {"sin parcial", true, true, M("0"), std::nullopt, std::nullopt},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TImportesFactura r = CalcularFactura(M("1000"), total_tasas, c.imputada, c.parcial, c.importe_par, par_tasas);
    EXPECT_EQ(r.total, total);
    EXPECT_EQ(r.parcial, c.parcial_esperado);
    EXPECT_EQ(r.diferencia, c.diferencia);
  }
}

class FacturasTest : public warehouse::testing::AlmacenTest {};

// Follows one invoice through three saves: a new one with a partial amount, a change to a negative
// partial amount, and one no longer charged. The stored columns are read back after each save,
// because the amounts are worked out from the editor's data and not entered.
TEST_F(FacturasTest, SavingStoresThePartialSideOnlyWhileItApplies) {
  TEdicionFactura nueva(ctx(), TModoEdicion::Anadir);
  // A new invoice without data cannot be accepted yet.
  EXPECT_FALSE(nueva.PuedeAceptar());
  nueva.Datos().fecha = hoy_;
  nueva.Datos().importe = M("1000");
  nueva.Datos().tipo_descuento = descuento10_;
  nueva.Datos().tipo_impuesto = impuesto21_;
  nueva.Datos().imputada = true;
  nueva.Datos().parcial = true;
  // No partial discount type is set, so the 400 is taxed whole: 84 of tax, 484 in total.
  nueva.Datos().importe_par = M("400");
  nueva.Datos().tipo_impu_par = impuesto21_;
  // The workshop is chosen first on purpose: choosing a supplier afterwards has to clear it, which
  // the check on TALLER below confirms.
  nueva.ElegirTaller(Insertar("Talleres", {{"TALLER", "TALLER 1"}}), "TALLER 1");
  nueva.ElegirProveedor(7, "PROVEEDOR 7");
  ASSERT_TRUE(nueva.Aceptar());
  // The code is read after the save, and the checks and the second editor use it to find the row.
  const int f = nueva.Codigo();
  EXPECT_EQ(BloqueGuardado("Facturas", f), (TLineMoney{M("1000"), M("100"), M("900"), M("189"), M("1089")}));
  EXPECT_EQ(Num("Facturas", f, "IMPUESTOS_PAR"), 84.0);
  EXPECT_EQ(Num("Facturas", f, "TOTAL_PAR"), 484.0);
  EXPECT_EQ(Num("Facturas", f, "DIFERENCIA"), 605.0);
  EXPECT_EQ(Num("Facturas", f, "TALLER"), 0.0);
  // The S_ columns hold the flags as words for the lists, so they have to follow the flags on each
  // save.
  EXPECT_EQ(Textos("Facturas", "S_IMPUTADA"), std::vector<std::string>{"SI"});
  EXPECT_EQ(Textos("Facturas", "S_TIPO_IMPU"), std::vector<std::string>{"Parcial"});

  TEdicionFactura ed(ctx(), TModoEdicion::Editar, f);
  // An invoice just opened for editing has no change to save, so accepting is off until a field
  // differs.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().importe_par = M("-100");
  ASSERT_TRUE(ed.Aceptar());
  // -100 at 21 % gives -21 and -121; the difference is 1089 - 121 = 968.
  EXPECT_EQ(Num("Facturas", f, "IMPUESTOS_PAR"), -21.0);
  EXPECT_EQ(Num("Facturas", f, "TOTAL_PAR"), -121.0);
  EXPECT_EQ(Num("Facturas", f, "DIFERENCIA"), 968.0);

  // The same editor saves again after its earlier Aceptar, so it must remain usable after a save.
  ed.Datos().imputada = false;
  ASSERT_TRUE(ed.Aceptar());
  // Once the invoice is not charged these columns must be null. A 0 left in them would fail here,
  // as would the figures of the previous save.
  for (const char* campo : {"IMPORTE_PAR", "DESCUENTO_PAR", "BASE_IMPO_PAR", "IMPUESTOS_PAR", "TOTAL_PAR", "DIFERENCIA"}) {
    EXPECT_TRUE(EsNulo("Facturas", f, campo)) << campo;
  }
  EXPECT_EQ(Textos("Facturas", "S_IMPUTADA"), std::vector<std::string>{"NO"});
}

// Choosing "Total" with a partial amount asks first: No keeps the partial
// figures (the side closed), Sí clears them; without one nothing is asked.
TEST_F(FacturasTest, TotalAsksBeforeClearingThePartialAmount) {
  TEdicionFactura ed(ctx(), TModoEdicion::Anadir);
  ed.Datos().importe_par = M("400");
  ed.Datos().tipo_descto_par = descuento10_;
  ed.Datos().tipo_impu_par = impuesto21_;
  common::TRespuestasSimuladas respuestas;
  // The answers are used in order, one for each question, so the sequence of ElegirTipo calls
  // below matters.
  respuestas.EnCola({1, 0});  // No, then Sí
  ed.ElegirTipo(false);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Se eliminarán los datos del Importe Parcial");
  // After No the type still changes to Total; only the clearing of the figures is refused.
  EXPECT_FALSE(ed.Datos().parcial);
  EXPECT_EQ(ed.Datos().importe_par, M("400"));
  // Going back to Parcial asks nothing and sets up the second change to Total, which takes the Sí.
  ed.ElegirTipo(true);
  ed.ElegirTipo(false);
  EXPECT_FALSE(ed.Datos().importe_par.has_value());
  EXPECT_EQ(ed.Datos().tipo_descto_par, 0);
  EXPECT_EQ(ed.Datos().tipo_impu_par, 0);
  ed.ElegirTipo(true);
  ed.ElegirTipo(false);
  // With the amount already gone, this last change to Total shows no message, so the count stays
  // at two.
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
}

// The criteria live in the section "Facturas" under "CodProveedor" and
// "CodTaller" (the keys the other workstations' files hold); the keys this
// program wrote before are still read, and dropped on the next save.
TEST_F(FacturasTest, TheCriteriaKeepTheirSupplierAndWorkshopUnderTheirCodeKeys) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  {
    platform::TIniFile f(ini);
    // The writer lives in its own block, so it is gone before the criteria are read from the same
    // path.
    f.WriteInteger("Facturas", "CodProveedor", 7);
    f.WriteString("Facturas", "Imputada", "SI");
  }
  TFiltroFacturas leido = LeerFiltroFacturas(ini);
  EXPECT_EQ(leido.proveedor, 7);
  // The criteria become a filter expression joined with "and": codes go in bare, words in quotes.
  // The workshop has no value and adds no term.
  EXPECT_EQ(TextoFiltroFacturas(leido), "Proveedor = 7 and S_Imputada = 'SI'");
  {
    platform::TIniFile f(ini);
    f.DeleteKey("Facturas", "CodProveedor");
    // Leaves the file as an earlier save would have: the workshop under "Taller" and no
    // "CodTaller".
    f.WriteInteger("Facturas", "Taller", 3);
  }
  leido = LeerFiltroFacturas(ini);
  EXPECT_EQ(leido.proveedor, 0);
  EXPECT_EQ(leido.taller, 3);
  // Saving moves the 3 to "CodTaller" and removes "Taller"; if both stayed, a later change to one
  // could be contradicted by the other.
  GuardarFiltroFacturas(ini, leido);
  const platform::TIniFile f(ini);
  EXPECT_EQ(f.ReadInteger("Facturas", "CodTaller", 0), 3);
  EXPECT_FALSE(f.ValueExists("Facturas", "Taller"));
  // Reading back what was saved gives equal criteria, including the "SI" that was in the file from
  // the start.
  EXPECT_EQ(LeerFiltroFacturas(ini), leido);
}

// The list (and its report) is in the primary order until the date's or
// the supplier's title is clicked; the choice is kept in "Indice", and
// other titles keep the order in force.
TEST_F(FacturasTest, TheDateAndSupplierTitlesOrderTheListAndTheChoiceIsKept) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  // The rows are chosen so that the three orders differ: ABC as inserted, BCA by date (January,
  // February, March) and CAB by supplier (ALFA, BETA, GAMMA).
  Insertar("Facturas", {{"NUM_FACTURA", "A"}, {"FECHA", Dia(2025, 3, 1)}, {"S_PROVEEDOR", "BETA"}});
  Insertar("Facturas", {{"NUM_FACTURA", "B"}, {"FECHA", Dia(2025, 1, 1)}, {"S_PROVEEDOR", "GAMMA"}});
  Insertar("Facturas", {{"NUM_FACTURA", "C"}, {"FECHA", Dia(2025, 2, 1)}, {"S_PROVEEDOR", "ALFA"}});
  // Joins the invoice numbers in list order, so an order can be compared as one short text.
  const auto numeros = [this](const QString& indice) {
    QString r;
    for (const TFacturaListada& f : LeerFacturas(ctx(), {}, indice)) r += f.numero;
    return r;
  };
  EXPECT_EQ(LeerIndiceFacturas(ini), "");
  EXPECT_EQ(numeros(LeerIndiceFacturas(ini)), "ABC");
  // The click both returns the index in force and stores it in the file; the next line reads the
  // file again to prove the second part.
  QString indice = ClicTituloFacturas(ini, {}, "S_PROVEEDOR");
  EXPECT_EQ(indice, "Orden_Proveedor");
  EXPECT_EQ(numeros(LeerIndiceFacturas(ini)), "CAB");
  // IMPORTE is not a title that orders the list, so the index passed in comes back and the stored
  // one stays.
  indice = ClicTituloFacturas(ini, indice, "IMPORTE");
  EXPECT_EQ(indice, "Orden_Proveedor");
  EXPECT_EQ(LeerIndiceFacturas(ini), "Orden_Proveedor");
  indice = ClicTituloFacturas(ini, indice, "FECHA");
  EXPECT_EQ(numeros(LeerIndiceFacturas(ini)), "BCA");
}

// The grid's rate columns and the report read the catalogues' rates of an
// invoice's four codes: the partial side's own discount and tax, not the
// total side's; a code 0 or naming no row has no rate.
TEST_F(FacturasTest, TheRateColumnsAreTheCataloguesRatesOfEachSidesCodes) {
  const int descuento7 = Insertar("Descuentos", {{"DESCUENTO", 7.5}});
  const int impuesto4 = Insertar("Impuestos", {{"IMPUESTOS", 4.0}});
  // Larger than either code just created, to stand for a code whose catalogue row does not exist.
  const int sin_fila = descuento7 + impuesto4 + 100;
  Insertar("Facturas", {{"NUM_FACTURA", "A"},
                        {"FECHA", Dia(2025, 1, 1)},
                        {"IMPORTE", 1000.0},
                        {"TIPO_DESCUENTO", descuento10_},
                        {"TIPO_IMPUESTO", impuesto21_},
                        {"IMPORTE_PAR", 400.0},
                        {"TIPO_DESCTO_PAR", descuento7},
                        {"TIPO_IMPU_PAR", impuesto4}});
  // B leaves its code columns unset, while C has a 0 and two codes without a row. All of them must
  // end up as no rate.
  Insertar("Facturas", {{"NUM_FACTURA", "B"}, {"FECHA", Dia(2025, 1, 2)}, {"IMPORTE", 50.0}});
  Insertar("Facturas", {{"NUM_FACTURA", "C"},
                        {"FECHA", Dia(2025, 1, 3)},
                        {"IMPORTE", 50.0},
                        {"TIPO_DESCUENTO", 0},
                        {"IMPORTE_PAR", 20.0},
                        {"TIPO_DESCTO_PAR", sin_fila},
                        {"TIPO_IMPU_PAR", sin_fila}});
  struct TCaso {
    const char* factura;
    std::optional<TCurrency> descuento, impuesto, descto_par, impu_par;
  };
  const TCaso casos[] = {{"A", M("10"), M("21"), M("7.5"), M("4")},
                         {"B", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                         {"C", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
  const TTasasFacturas tasas(ctx());
  // The order by date makes the rows arrive as A, B, C, in step with the cases; the loop checks
  // the number of each row before comparing its rates.
  calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select * Into Memory BdFacturas from Facturas Order By Fecha"});
  engine::TEngineQuery& r = q.Abrir();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.factura);
    ASSERT_FALSE(r.Eof());
    ASSERT_EQ(calc::Texto(r.FieldByName("NUM_FACTURA")), c.factura);
    // Tasa takes the grid's column name, such as "TipoDescto_Par", which is not spelled like the
    // table's TIPO_DESCTO_PAR.
    EXPECT_EQ(tasas.Tasa("TipoDescuento", r), c.descuento);
    EXPECT_EQ(tasas.Tasa("TipoImpuesto", r), c.impuesto);
    EXPECT_EQ(tasas.Tasa("TipoDescto_Par", r), c.descto_par);
    EXPECT_EQ(tasas.Tasa("TipoImpu_Par", r), c.impu_par);
    // A column that is not one of the rates gives no value, even though IMPORTE does hold a
    // number.
    EXPECT_FALSE(tasas.Tasa("IMPORTE", r).has_value());
    r.Next();
  }
  const std::vector<TFacturaListada> listadas = LeerFacturas(ctx(), {});
  ASSERT_EQ(listadas.size(), 3u);
  EXPECT_EQ(listadas[0].tasa_descuento, M("10"));
  EXPECT_EQ(listadas[0].tasa_descto_par, M("7.5"));
  EXPECT_EQ(listadas[0].tasa_impu_par, M("4"));
  // In the listed invoice a missing rate is a plain 0, unlike the empty optional that Tasa
  // returns.
  EXPECT_EQ(listadas[2].tasa_descto_par, 0);
}

}  // namespace
}  // namespace purchasing::testing
