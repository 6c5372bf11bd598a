// Levels 79 to 101: fuel issues (79), controls' plate and unit (80), route
// sheets' company (83), fuel lines without previous reading (85), issue
// suppliers (86), equipment codes (90-92), notices' plates (94), document
// paths (95) and stock entry and issue money (100, 101).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Helpers like this one fix the kind of value a cell gets: an int code returned by Insertar widens
// to a 64-bit integer here, while Real079 keeps money and rates as doubles even when written as
// 21.
TValue Ent079(std::int64_t n) { return TValue(n); }
TValue Real079(double x) { return TValue(x); }
TValue Txt079(const std::string& s) { return TValue(s); }

class Niveles079Test : public testing::MigracionTest {
 protected:
  // Sets the level to n - 1 before asking for n, so a test can pick the steps it wants and skip
  // those between, as the jump from 80 to 85 below does. The check is an EXPECT, so a step that
  // ends elsewhere is reported with its number and the test goes on.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Gives a null cell as the text "<null>", so that it shows up in a failed comparison and is not
  // confused with an empty string.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles079Test, NamesCodesAndPathsReachTheirRows) {
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", Txt079("GASOIL")}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt079("1234-BCD")}, {"TIPO_VEHI", Ent079(3)},
                                        {"COD_UNIDAD", Txt079("U1")}});
  const int salida = Insertar("SaleCombus", {{"COMBUSTIBLE", Ent079(gasoil)}, {"MATRICULA", Ent079(v)}});
  const int control = Insertar("DatosControles", {{"MATRICULA", Ent079(v)}});
  const int aviso = Insertar("CaducaControles", {{"MATRICULA", Ent079(v)}});
  const int repostaje = Insertar("Combustible", {{"KM_ANTERIOR1", Ent079(100)}, {"COMBUSTIBLE1", Ent079(gasoil)},
                                                 {"COMBUS_PROPIO1", TValue(true)}, {"COMBUSTIBLE2", Ent079(gasoil)},
                                                 {"COMBUS_PROPIO2", TValue(true)}, {"KM_ANTERIOR3", Ent079(0)},
                                                 {"COMBUSTIBLE3", Ent079(gasoil)}});
  // The supplier's name is put on the article alone; the issue row below holds just the article's
  // code and has to get the name through it.
  const int articulo = Insertar("StockRep", {{"PROVEEDOR", Ent079(8)}, {"S_PROVEEDOR", Txt079("RECAMBIOS SA")}});
  const int pieza = Insertar("SalidaRep", {{"COD_ARTICULO", Ent079(articulo)}});
  const int equipo = Insertar("Equipos1", {{"S_TIPO_EQUI", Txt079("GRUA")}, {"MATRI_EQUI", Txt079("G-1")}});
  const int averia = Insertar("AveriasEqui", {{"COD_EQUIPO", Ent079(equipo)}});
  // Two hops from its equipment: the part knows its breakdown, and the breakdown knows the
  // equipment code.
  const int repu = Insertar("RepuAveriasEqui", {{"COD_AVERIA", Ent079(averia)}});
  const int control_equi = Insertar("DatosControlesEqui", {{"S_EQUIPO", Txt079("GRUA")}, {"MATRI_EQUI", Txt079("G-1")}});
  // Differs from the row above in letter case alone, to show that type and plate are matched
  // exactly: "grua" does not find "GRUA" and the code stays null.
  const int otro_control = Insertar("DatosControlesEqui", {{"S_EQUIPO", Txt079("grua")}, {"MATRI_EQUI", Txt079("G-1")}});
  // The folder already ends in a backslash, so folder and name joined give C:\Docs\ficha.pdf. The
  // next row has no folder and must keep the path it already holds.
  const int doc = Insertar("DocVinc", {{"CARPETA", Txt079("C:\\Docs\\")}, {"NOM_DOC", Txt079("ficha.pdf")}});
  const int sin_carpeta = Insertar("DocVinc", {{"NOM_DOC", Txt079("x.pdf")}, {"DOCUMENTO", Txt079("Y")}});
  for (const int n : {79, 80, 85, 86, 90, 91, 92, 94, 95}) Ejecutar(n);
  EXPECT_EQ(Txt("SaleCombus", salida, "S_COMBUSTIBLE"), "GASOIL");
  EXPECT_EQ(Num("SaleCombus", salida, "TIPO_VEHI"), 3);
  EXPECT_EQ(Txt("DatosControles", control, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("DatosControles", control, "COD_UNIDAD"), "U1");
  EXPECT_EQ(Txt("CaducaControles", aviso, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Num("Combustible", repostaje, "COMBUSTIBLE1"), gasoil);
  EXPECT_TRUE(Valor("Combustible", repostaje, "COMBUS_PROPIO1").Boolean());
  EXPECT_TRUE(EsNulo("Combustible", repostaje, "COMBUSTIBLE2"));
  EXPECT_FALSE(Valor("Combustible", repostaje, "COMBUS_PROPIO2").Boolean());
  EXPECT_TRUE(EsNulo("Combustible", repostaje, "COMBUSTIBLE3"));
  EXPECT_EQ(Txt("SalidaRep", pieza, "S_PROVEEDOR"), "RECAMBIOS SA");
  EXPECT_EQ(Num("RepuAveriasEqui", repu, "COD_EQUIPO"), equipo);
  EXPECT_EQ(Num("DatosControlesEqui", control_equi, "COD_EQUIPO"), equipo);
  EXPECT_TRUE(EsNulo("DatosControlesEqui", otro_control, "COD_EQUIPO"));
  EXPECT_EQ(Txt("DocVinc", doc, "DOCUMENTO"), "C:\\Docs\\ficha.pdf");
  EXPECT_EQ(Txt("DocVinc", sin_carpeta, "DOCUMENTO"), "Y");
}

TEST_F(Niveles079Test, StockEntriesAndIssuesStoreTheirMoney) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real079(21)}});
  // The stored row's code, not the 10 itself, goes into the entry's TIPO_DESCUENTO; the same holds
  // for the tax.
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real079(10)}});
  const int entrada = Insertar("EntraRep", {{"CANTIDAD", Real079(2)}, {"PRECIO", Real079(50)},
                                            {"TIPO_DESCUENTO", Ent079(diez)}, {"TIPO_IMPUESTO", Ent079(iva)}});
  const int sin_precio = Insertar("EntraRep", {{"CANTIDAD", Real079(2)}, {"DESCUENTO", Real079(3)}});
  // Issue rows of that time hold the percentages themselves.
  const int salida = Insertar("SalidaRep", {{"CANTIDAD", Real079(2)}, {"PRECIO", Real079(50)},
                                            {"TIPO_DESCUENTO", Ent079(10)}, {"TIPO_IMPUESTO", Ent079(21)}});
  Ejecutar(100);
  Ejecutar(101);
  // 2 x 50 = 100, less 10 % leaves 90, and 21 % of 90 is 18.9: tax is taken after the discount.
  EXPECT_DOUBLE_EQ(Num("EntraRep", entrada, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("EntraRep", entrada, "IMPUESTOS"), 18.9);
  // The 3 stored beforehand is overwritten: with no price and no discount type the discount comes
  // out as 0.
  EXPECT_DOUBLE_EQ(Num("EntraRep", sin_precio, "DESCUENTO"), 0);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "IMPORTE"), 100);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "TOTAL"), 108.9);
}

}  // namespace
}  // namespace migracion
