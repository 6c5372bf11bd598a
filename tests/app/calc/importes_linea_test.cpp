// Line amounts and calculated fields: parts, external work, invoices,
// equipment controls, the personnel's document dates and the tank counter.
#include <gtest/gtest.h>

#include "app/calc/importes_linea.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Amounts are written as decimal text and parsed, so expected values such as 3.78 or 49.995 are
// compared exactly, without passing through a binary double.
TCurrency M(const char* texto) { return engine::SqlTextToCurrency(texto); }

// Compares all five amounts at once, in the order amount, discount, base, taxes, total. The ASSERT
// leaves only this helper, not the calling test, but it keeps an empty optional from being
// dereferenced below.
void EsperarDinero(const std::optional<TLineMoney>& m, const char* importe, const char* descuento, const char* base,
                   const char* impuestos, const char* total) {
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(*m, (TLineMoney{M(importe), M(descuento), M(base), M(impuestos), M(total)}));
}

TEST(ImportesLinea, PartLinesAndInvoices) {
  // Each amount builds on the one before: 2 x 10 = 20, 10 % of 20 is 2, the base is 18, 21 % of 18
  // is 3.78 and the total is 21.78.
  EsperarDinero(LineaRepuMantto(M("2"), M("10"), M("10"), M("21")), "20", "2", "18", "3.78", "21.78");
  // A line with neither quantity nor price has no amounts at all, while one with a price but no
  // quantity has amounts of zero. The two results must stay distinct, because the handler turns
  // the first into null fields.
  EXPECT_FALSE(LineaRepuMantto(0, 0, M("10"), M("21")).has_value());
  EsperarDinero(LineaRepuMantto(0, M("10"), 0, 0), "0", "0", "0", "0", "0");
  // The sign runs through the whole chain for a negative invoice: -100 less its 10 % is -90, and
  // 21 % of that is -18.9. The partial invoice has its own amount and rates, and a missing amount
  // leaves its side empty.
  const TFactura f = CalcularFactura(M("-100"), M("10"), M("21"), std::nullopt, 0, 0);
  EsperarDinero(f.factura, "-100", "-10", "-90", "-18.9", "-108.9");
  EXPECT_FALSE(f.parcial.has_value());
  const TFactura solo_parcial = CalcularFactura(std::nullopt, 0, 0, M("50"), 0, M("10"));
  EXPECT_FALSE(solo_parcial.factura.has_value());
  EsperarDinero(solo_parcial.parcial, "50", "0", "50", "5", "55");
}

TEST(ImportesLinea, ExternalWorkLabour) {
  struct Caso {
    const char *horas, *precio, *importe_mob, *mob;
  };
  // With no hours the fixed labour amount counts. Once there are hours, hours x price replaces it,
  // even when the price is zero: 3 h at 0 gives 0, not 50. The last case, 1.5 x 33.33 = 49.995,
  // shows that labour isn't rounded to cents.
  for (const Caso& c : std::vector<Caso>{{"3", "0", "50", "0"},
                                         {"0", "0", "50", "50"},
                                         {"3", "20", "50", "60"},
                                         {"0", "0", "0", "0"},
                                         {"1.5", "33.33", "0", "49.995"}}) {
    const TRepExterna r = RepExtManttoEqui(M(c.horas), M(c.precio), M(c.importe_mob), M("100"), 0, 0, M("10"),
                                           M("21"));
    EXPECT_EQ(r.mob.Importe, M(c.mob)) << c.horas << " h at " << c.precio;
    // Materials are the same in every case: 100 less 10 % is 90, plus 21 % is 108.9. Labour
    // carries no discount or tax here, so it adds to the total unchanged.
    EXPECT_EQ(r.mat.Total, M("108.9"));
    EXPECT_EQ(r.total, M(c.mob) + M("108.9"));
  }
}

TEST(ImportesLinea, PersonnelDocumentDates) {
  TDatosPersona p;
  p.renov_tar = QDate(2019, 3, 1);
  p.validez_tar = 5;
  p.fecha_alta = QDate(2024, 1, 1);
  p.duracion_contrato = 6;
  p.fecha_exp_cap = QDate(2020, 3, 1);
  p.validez_cap = 5;
  p.estado_persona = "1";
  TEstadoPersonal e = CalcularEstadoPersonal(p);
  // One day short of the calendar anniversary. The result fits years of 365.25 days with the
  // fraction dropped: 5 x 365.25 = 1826.25, and 1826 days after 1 March 2019 is 29 February 2024.
  EXPECT_EQ(e.tarjeta, QDate(2024, 2, 29));
  EXPECT_EQ(e.contrato, QDate(2024, 7, 1));
  EXPECT_EQ(e.cap, QDate(2025, 3, 1));
  // No dates were set for these two, so they have no expiry instead of a default one.
  EXPECT_FALSE(e.adr.has_value());
  EXPECT_FALSE(e.puntos.has_value());
  EXPECT_EQ(e.situacion, "Baja Medica");
  p.renov_tar = QDate(2020, 3, 1);
  p.fecha_cap = QDate(2021, 1, 1);  // the issue date wins over the exam date
  p.estado_persona = "7";
  e = CalcularEstadoPersonal(p);
  EXPECT_EQ(e.tarjeta, QDate(2025, 3, 1));
  EXPECT_EQ(e.cap, QDate(2026, 1, 1));
  // A status code without a text gives an empty string, not an error.
  EXPECT_TRUE(e.situacion.isEmpty());
}

TEST(ImportesLinea, EquipmentControlAndTankCounter) {
  const QDate hoy(2026, 3, 16);
  const TControlEqui c = CalcularControlEqui(true, true, hoy, hoy.addDays(3), 100, 20, 10, 21, 5, 2);
  // The due date is still three days ahead, so this text comes from the flags passed in and not
  // from comparing dates.
  EXPECT_EQ(c.validez, "Caducado");
  EXPECT_EQ(c.dias_faltan, QString("Faltan 3 días"));
  EXPECT_DOUBLE_EQ(c.base, 110);
  // Tax applies to the base only: 21 % of 110 is 23.1, and the last two amounts, 5 + 2, are added
  // untaxed.
  EXPECT_NEAR(c.total, 110 + 23.1 + 7, 1e-9);
  EXPECT_FALSE(CalcularControlEqui(false, false, hoy, hoy, 100, 0, 0, 0, 0, 0).dias_faltan.has_value());
  // The result has three states: when the second argument is true it repeats the first, and when
  // the second is false it is empty.
  EXPECT_EQ(ContadorDepositoVisible(true, true), true);
  EXPECT_EQ(ContadorDepositoVisible(false, true), false);
  EXPECT_FALSE(ContadorDepositoVisible(true, false).has_value());
}

class ManejadoresTest : public CalcTest {};

TEST_F(ManejadoresTest, PartLineHandlerFillsTheCalculatedFields) {
  Insertar("RepuMantto", {{"CANTIDAD", 2.0}, {"PRECIO", 10.0}});
  Insertar("RepuMantto", {{"CANTIDAD", 0.0}, {"PRECIO", 0.0}});
  engine::TEngineTable t;
  t.SetSessionName(ctx().sesion);
  t.SetDatabaseName(ctx().base);
  t.SetTableName("RepuMantto");
  // Calculated fields have to be added before the table is opened, and they include the two rates
  // that the handler below fills in.
  for (const char* campo : {"TipoDescuento", "TipoImpuesto", "I_Importe", "IDescuento", "BaseImponible", "TotImpuestos",
                            "TotImporte"}) {
    t.AddField(campo, engine::TFieldType::ftFloat, 0, engine::TFieldKind::fkCalculated);
  }
  // The rates are set first because the line calculation reads them from the same record.
  t.OnCalcFields = [](engine::TDataSet& d) {
    d.FieldByName("TipoDescuento").SetAsFloat(10);
    d.FieldByName("TipoImpuesto").SetAsFloat(21);
    CalcularLineaRepuMantto(d);
  };
  t.Open();
  t.First();
  EXPECT_NEAR(t.FieldByName("TotImporte").AsFloat(), 21.78, 1e-9);
  EXPECT_DOUBLE_EQ(t.FieldByName("BaseImponible").AsFloat(), 18);
  t.Next();
  // The second row has zero quantity and price, so its amount is null and not 0.
  EXPECT_TRUE(t.FieldByName("I_Importe").IsNull());
  t.Close();
}

TEST_F(ManejadoresTest, PersonnelAndControlHandlers) {
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"RENOV_TAR", Dia(2019, 3, 1)}, {"VALIDEZ_TAR", 5},
                           {"ESTADO_PERSONA", "2"}});
  engine::TEngineTable t;
  t.SetSessionName(ctx().sesion);
  t.SetDatabaseName(ctx().base);
  t.SetTableName("Conductores");
  t.AddField("CaducaTarCon", engine::TFieldType::ftDate, 0, engine::TFieldKind::fkCalculated);
  t.AddField("CaducaCap", engine::TFieldType::ftDate, 0, engine::TFieldKind::fkCalculated);
  t.AddField("sSituacionLaboral", engine::TFieldType::ftString, 20, engine::TFieldKind::fkCalculated);
  t.OnCalcFields = [](engine::TDataSet& d) { CalcularEstadoPersonalFila(d); };
  t.Open();
  EXPECT_EQ(Fecha(t.FieldByName("CaducaTarCon")), QDate(2024, 2, 29));
  // The row has no date for this document, so the field stays null while the card's expiry is
  // filled in.
  EXPECT_TRUE(t.FieldByName("CaducaCap").IsNull());
  EXPECT_EQ(Texto(t.FieldByName("sSituacionLaboral")), "Baja Empresa");
  t.Close();

  // Only one amount is stored. The fields left unset count as zero, which is why the total below
  // is exactly 100.
  Insertar("DatosControlesEqui", {{"CADUCADO", true}, {"CADUCIDAD", DiaMotor(hoy_.addDays(-1))}, {"IMPORTE", 100.0}});
  engine::TEngineTable c;
  c.SetSessionName(ctx().sesion);
  c.SetDatabaseName(ctx().base);
  c.SetTableName("DatosControlesEqui");
  c.AddField("Validez", engine::TFieldType::ftString, 10, engine::TFieldKind::fkCalculated);
  c.AddField("sDiasFaltan", engine::TFieldType::ftString, 20, engine::TFieldKind::fkCalculated);
  c.AddField("ImporteTotal", engine::TFieldType::ftFloat, 0, engine::TFieldKind::fkCalculated);
  // A member can't be captured by its bare name, so a local copy gives the handler its own value
  // of today.
  const QDate hoy = hoy_;
  c.OnCalcFields = [hoy](engine::TDataSet& d) { CalcularControlEquiFila(d, true, hoy); };
  c.Open();
  EXPECT_EQ(Texto(c.FieldByName("Validez")), "Caducado");
  // A past date changes the wording from "Faltan" to "Hace", and a single day takes the singular.
  EXPECT_EQ(Texto(c.FieldByName("sDiasFaltan")), "Hace 1 día");
  EXPECT_DOUBLE_EQ(c.FieldByName("ImporteTotal").AsFloat(), 100);
  c.Close();
}

}  // namespace
}  // namespace calc::testing
