// Levels 154 to 165 (but 160): tyres' company and state (154, 158), the
// tyre history rebuilt (155) and its company (157), tyre line money (156),
// maintenance company names (159), tank names (161), deliveries (163) and
// issues (164, 165).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// For codes, quantities and position numbers; v + 30 or gasoil + 7 stand for references without a
// row.
TValue Ent154(std::int64_t n) { return TValue(n); }
TValue Real154(double x) { return TValue(x); }
TValue Txt154(const std::string& s) { return TValue(s); }

// Fixture for steps that fill cells and also write new lines. Cells are read back by code; lines
// made by a step are counted with a Where clause on the tyre they belong to.
class Niveles154Test : public testing::MigracionTest {
 protected:
  // Goes to n - 1 and then up to n, so 156 can be tried before 154 in the same test.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Shows null as "<null>", so a failed check tells a missing value from an empty one.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles154Test, TheTyreHistoryGetsItsArticleVehiclePositionAndLines) {
  // Found by its name, which the history row holds as the tyre's brand; the article's code and
  // group name then go to that row.
  const int articulo = Insertar("StockRep", {{"ARTICULO", Txt154("MICHELIN")}, {"GRUPO", Ent154(3)},
                                             {"S_GRUPO", Txt154("NEUMATICOS")}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt154("1234-BCD")}, {"COD_UNIDAD", Txt154("U1")},
                                        {"S_TIPOVEHI", Txt154("CAMION")}});
  // Order number 2 is what ticks RUEDA_2. The history holds the position as text, so this row is
  // reached by name and its code is written back, the reverse of what 153 does for live tyres.
  const int delantera = Insertar("LocaNeu", {{"LOCALIZACION", Txt154("DELANTERA IZQ")}, {"NUM_ORDEN", Ent154(2)}});
  Insertar("LocaNeu", {{"LOCALIZACION", Txt154("REPUESTO")}, {"NUM_ORDEN", Ent154(25)}});
  // The full case: article, vehicle, position, material and labour all present, so it must get
  // every link and one line of each kind.
  const int con_todo = Insertar("HistoRuedas", {{"MATRICULA", Ent154(v)}, {"S_MARCA_NEU", Txt154("MICHELIN")},
                                                {"S_LOCALIZACION_1", Txt154("DELANTERA IZQ")}, {"CANTIDAD", Ent154(4)},
                                                {"FECHA", Dia(2023, 4, 5)}, {"PRECIO_MAT", Real154(100)},
                                                {"TOTAL_MAT", Real154(121)}, {"IMPORTE_MOB", Real154(20)},
                                                {"TOTAL_MOB", Real154(24.2)}});
  const int fuera = Insertar("HistoRuedas", {{"MATRICULA", Ent154(v)}, {"S_LOCALIZACION_1", Txt154("REPUESTO")},
                                             {"TOTAL_MAT", Real154(5)}});
  // No such vehicle, yet a labour total and a known position. The row itself must stay without
  // tyre code and wheel mark, but its labour line is still due.
  const int sin_vehiculo = Insertar("HistoRuedas", {{"MATRICULA", Ent154(v + 30)}, {"TOTAL_MOB", Real154(7)},
                                                    {"S_LOCALIZACION_1", Txt154("DELANTERA IZQ")}});
  // A vehicle but no money: it must add no line, which the two counts of 2 below confirm.
  Insertar("HistoRuedas", {{"MATRICULA", Ent154(v)}});
  // Leftover line of a tyre that is not there; it has to disappear when the lines are built again.
  Insertar("HistoRepuRuedas", {{"COD_NEU", Ent154(999)}});
  Ejecutar(155);

  EXPECT_EQ(Num("HistoRuedas", con_todo, "COD_ARTICULO"), articulo);
  EXPECT_EQ(Txt("HistoRuedas", con_todo, "S_GRUPO_REPU"), "NEUMATICOS");
  EXPECT_EQ(Txt("HistoRuedas", con_todo, "COD_UNIDAD"), "U1");
  EXPECT_EQ(Txt("HistoRuedas", con_todo, "S_TIPO_VEHI"), "CAMION");
  // The tyre code is the row's own code, set where the vehicle was found.
  EXPECT_EQ(Num("HistoRuedas", con_todo, "COD_RUEDA"), con_todo);
  EXPECT_EQ(Num("HistoRuedas", con_todo, "CANTIDAD"), 1);
  EXPECT_EQ(Num("HistoRuedas", con_todo, "LOCALIZACION_1"), delantera);
  EXPECT_TRUE(Valor("HistoRuedas", con_todo, "RUEDA_2").Boolean());
  // An unusable position does not hold back the rest: the vehicle exists, so the tyre code is set
  // and only the position stays null.
  EXPECT_EQ(Num("HistoRuedas", fuera, "COD_RUEDA"), fuera);
  EXPECT_TRUE(EsNulo("HistoRuedas", fuera, "LOCALIZACION_1")) << "position 25 is no wheel";
  EXPECT_TRUE(EsNulo("HistoRuedas", sin_vehiculo, "COD_RUEDA"));
  EXPECT_TRUE(EsNulo("HistoRuedas", sin_vehiculo, "RUEDA_2"));

  // The lines are rebuilt from empty.
  EXPECT_EQ(Contar("HistoRepuRuedas"), 2);
  // Price and total are taken over as they stood, 100 and 121, under the brand's name as article.
  EXPECT_EQ(Contar("HistoRepuRuedas", "Where COD_NEU = " + std::to_string(con_todo) +
                                          " and PRECIO = 100 and TOTAL = 121 and ARTICULO = 'MICHELIN'"),
            1);
  EXPECT_EQ(Contar("HistoRepuRuedas", "Where COD_NEU = " + std::to_string(fuera) + " and FECHA is null"), 1);
  EXPECT_EQ(Contar("HistoHorRepRuedas"), 2);
  // Old rows had an amount but no hours, so the line says one hour at the full 20; the total 24.2
  // is carried over.
  EXPECT_EQ(Contar("HistoHorRepRuedas", "Where COD_NEU = " + std::to_string(con_todo) +
                                            " and HORAS_TRABAJO = 1 and PRECIO_HORA = 20 and TOTAL = 24.2"),
            1);
  EXPECT_EQ(Contar("HistoHorRepRuedas", "Where COD_NEU = " + std::to_string(sin_vehiculo)), 1);
}

TEST_F(Niveles154Test, TyreLinesMoneyCompaniesAndStates) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real154(21)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real154(10)}});
  // Discount and tax are codes of the rows above: 2 x 50 = 100, less 10 % is 90, plus 18.9 tax is
  // 108.9.
  const int repu = Insertar("RepuRuedas", {{"CANTIDAD", Ent154(2)}, {"PRECIO", Real154(50)},
                                           {"TIPO_DESCUENTO", Ent154(diez)}, {"TIPO_IMPUESTO", Ent154(iva)}});
  // An amount without hours or price, and a tax code without a row. The 40 must stay, unlike in
  // step 148, where an amount without its factors becomes 0, and the tax must be 0 and not null.
  const int horas = Insertar("HorasRepRuedas", {{"IMPORTE", Real154(40)}, {"TIPO_IMPUESTO", Ent154(iva + 9)}});
  // Here the discount is money and not a rate: 3 x 10 = 30, less 5 is 25. Read as 5 % it would
  // give 28.5. The stored tax 5.25 is also 21 % of 25, so the total is 30.25.
  const int histo = Insertar("HistoRepuRuedas", {{"CANTIDAD", Ent154(3)}, {"PRECIO", Real154(10)},
                                                 {"DESCUENTO", Real154(5)}, {"IMPUESTOS", Real154(5.25)},
                                                 {"TIPO_IMPUESTO", Ent154(iva)}});
  // 2 hours at 15 make 30, and 21 % adds 6.3, hence 36.3.
  const int histo_horas = Insertar("HistoHorRepRuedas", {{"HORAS_TRABAJO", Real154(2)}, {"PRECIO_HORA", Real154(15)},
                                                         {"TIPO_IMPUESTO", Ent154(iva)}});
  Ejecutar(156);
  EXPECT_DOUBLE_EQ(Num("RepuRuedas", repu, "IMPORTE"), 100);
  EXPECT_DOUBLE_EQ(Num("RepuRuedas", repu, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("RepuRuedas", repu, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("RepuRuedas", repu, "TOTAL"), 108.9);
  EXPECT_DOUBLE_EQ(Num("HorasRepRuedas", horas, "IMPORTE"), 40);
  EXPECT_DOUBLE_EQ(Num("HorasRepRuedas", horas, "IMPUESTOS"), 0);
  EXPECT_DOUBLE_EQ(Num("HorasRepRuedas", horas, "TOTAL"), 40);
  EXPECT_DOUBLE_EQ(Num("HistoRepuRuedas", histo, "IMPORTE"), 30);
  EXPECT_DOUBLE_EQ(Num("HistoRepuRuedas", histo, "BASE_IMPONIBLE"), 25);
  EXPECT_DOUBLE_EQ(Num("HistoRepuRuedas", histo, "IMPUESTOS"), 5.25);
  EXPECT_DOUBLE_EQ(Num("HistoRepuRuedas", histo, "TOTAL"), 30.25);
  EXPECT_DOUBLE_EQ(Num("HistoHorRepRuedas", histo_horas, "TOTAL"), 36.3);

  // No Empresas row is inserted, so the 6 exists on this vehicle alone. The history tyre below,
  // which has only the company's name, must get its code by matching that name here.
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt154("1234-BCD")}, {"EMPRESA", Ent154(6)},
                                        {"S_EMPRESA", Txt154("TRANSPORTES SA")}});
  const int rueda = Insertar("Ruedas", {{"MATRICULA", Ent154(v)}, {"ESTADO_1", Txt154("R")}});
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent154(v)}});
  const int histo_mantto = Insertar("HistoMantto", {{"MATRICULA", Ent154(v)}});
  const int histo_rueda = Insertar("HistoRuedas", {{"S_EMPRESA", Txt154("TRANSPORTES SA")}});
  // Lower case finds nothing, so the code 1 already stored has to stay.
  const int minusculas = Insertar("HistoRuedas", {{"S_EMPRESA", Txt154("transportes sa")}, {"EMPRESA", Ent154(1)}});
  for (const int n : {154, 157, 158, 159}) Ejecutar(n);
  EXPECT_EQ(Num("Ruedas", rueda, "EMPRESA"), 6);
  EXPECT_EQ(Txt("Ruedas", rueda, "S_EMPRESA"), "TRANSPORTES SA");
  // The state R does not survive for a tyre whose vehicle exists.
  EXPECT_EQ(Txt("Ruedas", rueda, "ESTADO_1"), "U");
  EXPECT_EQ(Num("HistoRuedas", histo_rueda, "EMPRESA"), 6);
  EXPECT_EQ(Num("HistoRuedas", minusculas, "EMPRESA"), 1);
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_EMPRESA"), "TRANSPORTES SA");
  EXPECT_EQ(Txt("HistoMantto", histo_mantto, "S_EMPRESA"), "TRANSPORTES SA");
}

TEST_F(Niveles154Test, TanksTakeTheirFuelsNameDeliveriesAndIssuesTheirTankAndMoney) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real154(21)}});
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", Txt154("GASOIL")}});
  // Takes its fuel's name in place of VIEJO, and 1000 x 1.2 gives the amount 1200.
  const int deposito = Insertar("DepoCombus", {{"COMBUSTIBLE", Ent154(gasoil)}, {"DEPOSITO", Txt154("VIEJO")},
                                               {"CANTIDAD", Real154(1000)}, {"PRECIO", Real154(1.2)}});
  // Quantity and price are there, but the fuel is not. The row is passed over whole: the name
  // stays and the amount remains null, not 10.
  const int huerfano = Insertar("DepoCombus", {{"COMBUSTIBLE", Ent154(gasoil + 7)}, {"DEPOSITO", Txt154("OTRO")},
                                               {"CANTIDAD", Real154(10)}, {"PRECIO", Real154(1)}});
  // Has to run before the deliveries and issues are handled: they find their tank by name, and
  // until now this one is still called VIEJO.
  Ejecutar(161);
  EXPECT_EQ(Txt("DepoCombus", deposito, "DEPOSITO"), "GASOIL");
  EXPECT_DOUBLE_EQ(Num("DepoCombus", deposito, "IMPORTE"), 1200);
  EXPECT_EQ(Txt("DepoCombus", huerfano, "DEPOSITO"), "OTRO");
  EXPECT_TRUE(EsNulo("DepoCombus", huerfano, "IMPORTE"));

  // Has no tank at all, only a fuel name, and that name leads to the tank just renamed. Money: 100
  // x 1.5 = 150, 21 % is 31.5, total 181.5.
  const int entrada = Insertar("EntraCombus", {{"CANTIDAD", Real154(100)}, {"PRECIO_INICIAL", Real154(1.5)},
                                               {"TIPO_IMPUESTO", Ent154(iva)}, {"S_COMBUSTIBLE", Txt154("GASOIL")}});
  // No tank is called GASOLINA, so X stays. The money does not depend on the tank: 10 x 1 without
  // a tax type is a total of 10.
  const int sin_deposito = Insertar("EntraCombus", {{"CANTIDAD", Real154(10)}, {"PRECIO_INICIAL", Real154(1)},
                                                    {"S_COMBUSTIBLE", Txt154("GASOLINA")}, {"DEPOSITO", Txt154("X")}});
  // Issues are matched on their own DEPOSITO text, not on a fuel name; 20 x 1.25 gives 25.
  const int salida = Insertar("SaleCombus", {{"CANTIDAD", Real154(20)}, {"PRECIO", Real154(1.25)},
                                             {"DEPOSITO", Txt154("GASOIL")}});
  for (const int n : {163, 164, 165}) Ejecutar(n);
  EXPECT_DOUBLE_EQ(Num("EntraCombus", entrada, "IMPORTE"), 150);
  EXPECT_DOUBLE_EQ(Num("EntraCombus", entrada, "IMPUESTOS"), 31.5);
  EXPECT_DOUBLE_EQ(Num("EntraCombus", entrada, "TOTAL"), 181.5);
  EXPECT_EQ(Num("EntraCombus", entrada, "COD_DEPOSITO"), deposito);
  EXPECT_EQ(Txt("EntraCombus", entrada, "DEPOSITO"), "GASOIL");
  EXPECT_DOUBLE_EQ(Num("EntraCombus", sin_deposito, "TOTAL"), 10);
  EXPECT_EQ(Txt("EntraCombus", sin_deposito, "DEPOSITO"), "X");
  EXPECT_DOUBLE_EQ(Num("SaleCombus", salida, "IMPORTE"), 25);
  EXPECT_EQ(Num("SaleCombus", salida, "COD_DEPOSITO"), deposito);
}

}  // namespace
}  // namespace migracion
