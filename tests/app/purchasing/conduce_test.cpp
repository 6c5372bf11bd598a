// Delivery notes: the names each kind prints, the rates, the date range
// and a record code below 1.
#include <gtest/gtest.h>

#include "app/purchasing/conduce.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;
using ConduceTest = warehouse::testing::AlmacenTest;

// Dotacion rows hang from a vehicle code in MATRICULA: two belong to 3 and one to 4, so a missing
// filter on the record shows up as a third line. The printed name is the text in S_HERRAMIENTA;
// the second row carries no HERRAMIENTA code at all and still has to be listed with its name.
TEST_F(ConduceTest, EachKindPrintsTheNameItsListShows) {
  Insertar("Dotacion", {{"MATRICULA", 3}, {"HERRAMIENTA", 12}, {"S_HERRAMIENTA", "LLAVE DINAMOMETRICA"},
                        {"TOTAL", 30.0}, {"TIPO_IMPUESTO", impuesto21_}, {"FECHA_ALTA", Dia(2026, 3, 1)}});
  Insertar("Dotacion", {{"MATRICULA", 3}, {"S_HERRAMIENTA", "GATO"}, {"TOTAL", 12.5},
                        {"FECHA_ALTA", Dia(2026, 3, 10)}});
  Insertar("Dotacion", {{"MATRICULA", 4}, {"S_HERRAMIENTA", "OTRO"}, {"TOTAL", 1.0}});
  const auto dotacion = LineasConduce(ctx(), TTipoConduce::DotaV, 3, {}, {});
  ASSERT_EQ(dotacion.size(), 2u);
  EXPECT_EQ(dotacion[0].articulo, "LLAVE DINAMOMETRICA");
  EXPECT_EQ(dotacion[0].tipo_impuesto, M("21"));
  // 30.0 + 12.5 = 42.5; the 1.0 of vehicle 4 stays out.
  EXPECT_EQ(TotalConduce(dotacion), M("42.5"));
  // "Desde" alone lists that date on.
  const auto desde = LineasConduce(ctx(), TTipoConduce::DotaV, 3, QDate(2026, 3, 5), {});
  // 1 March falls before the 5th and drops out, 10 March stays.
  ASSERT_EQ(desde.size(), 1u);
  EXPECT_EQ(desde[0].articulo, "GATO");
  // A record code of 0 gives an empty list, not the lines of all vehicles.
  EXPECT_TRUE(LineasConduce(ctx(), TTipoConduce::DotaV, 0, {}, {}).empty());

  Insertar("RepuMantto", {{"COD_MANTTO", 8}, {"ARTI_REPU", "FILTRO ACEITE"}, {"S_ARTICULO", "FILTRO ACEITE"},
                          {"DESCONT_ALMA", true}});
  EXPECT_EQ(LineasConduce(ctx(), TTipoConduce::ManttoV, 8, {}, {}).at(0).articulo, "FILTRO ACEITE");
  // MEDIDA_NEU holds a code and S_MEDIDA_NEU its text; the note has to show the text, not the 2.
  Insertar("RepuRuedas", {{"COD_NEU", 5}, {"ARTICULO", "VALVULA"}, {"MEDIDA_NEU", 2}, {"S_MEDIDA_NEU", "315/80"}});
  EXPECT_EQ(LineasConduce(ctx(), TTipoConduce::RuedasV, 5, {}, {}).at(0).medida, "315/80");
}

TEST_F(ConduceTest, HeadingShowsTheVehicleOrTheEquipment) {
  // Insertar returns the code of the new row, which the rows below store as their link to it.
  const int v = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"COD_UNIDAD", "U-7"}});
  const int averia = Insertar("Averias", {{"MATRICULA", v}});
  const int equipo = Insertar("Equipos1", {{"MATRI_EQUI", "GRUA-1"}, {"COD_EQUIPO", "EQ-9"}});
  const int mantto = Insertar("ManttoEquipos", {{"COD_EQUIPO", equipo}});
  // The heading is reached through the record: the breakdown's MATRICULA leads to the vehicle row,
  // and its text and unit code are shown.
  const TCabeceraConduce vehiculo = CabeceraConduce(ctx(), TTipoConduce::AverV, averia);
  EXPECT_EQ(vehiculo.matricula, "1111-AAA");
  EXPECT_EQ(vehiculo.codigo, "U-7");
  // For DotaV the code passed is the vehicle's own, with no record in between.
  EXPECT_EQ(CabeceraConduce(ctx(), TTipoConduce::DotaV, v).matricula, "1111-AAA");
  // An equipment record leads to Equipos1 instead, where MATRI_EQUI fills the same field that
  // holds a vehicle's plate.
  const TCabeceraConduce equi = CabeceraConduce(ctx(), TTipoConduce::ManttoEqui, mantto);
  EXPECT_EQ(equi.matricula, "GRUA-1");
  EXPECT_EQ(equi.codigo, "EQ-9");
  EXPECT_TRUE(CabeceraConduce(ctx(), TTipoConduce::AverV, 0).matricula.isEmpty());
}

TEST_F(ConduceTest, AccidentPartsListTheAccidentsOwnLines) {
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 2}, {"ARTICULO", "PARAGOLPES"}, {"S_MATRICULA", "1111-AAA"},
                              {"IMPUESTOS", 21.0}, {"TOTAL", 121.0}});
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 2}, {"ARTICULO", "FARO"}, {"IMPUESTOS", 2.1}, {"TOTAL", 12.1}});
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 3}, {"ARTICULO", "OTRO"}, {"TOTAL", 5.0}});
  // This row shares the number 2 but belongs to a breakdown; the accident's list must not pick it
  // up.
  Insertar("RepuAverias", {{"COD_AVERIA", 2}, {"REPUESTOS", "AJENO"}, {"TOTAL", 9.0}});
  const auto lineas = MaterialesAccidente(ctx(), 2);
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_EQ(lineas[0].matricula, "1111-AAA");
  const TTotalesMaterial t = TotalesMaterial(lineas);
  // 121 + 12.1 = 133.1 in total and 21 + 2.1 = 23.1 in tax, without the 5.0 of accident 3 or the
  // 9.0 of the breakdown.
  EXPECT_EQ(t.total, M("133.1"));
  EXPECT_EQ(t.impuestos, M("23.1"));
  EXPECT_TRUE(MaterialesAccidente(ctx(), 0).empty());
}

}  // namespace
}  // namespace purchasing::testing
