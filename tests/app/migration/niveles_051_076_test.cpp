// Levels 51 to 75: fuel line order and texts (51, 52, 64, 73, 75), tyre
// material (53, 56), article sizes (57), allotments without vehicle (67),
// next maintenance task codes (68), tasks done (69) and trailers (70).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// As in the other level tests, these fix the column type of each value in a row literal.
TValue Ent051(std::int64_t n) { return TValue(n); }
TValue Real051(double x) { return TValue(x); }
TValue Txt051(const std::string& s) { return TValue(s); }

class Niveles051Test : public testing::MigracionTest {
 protected:
  // Nivel(n - 1) lets the levels run out of sequence, as 51, 64, 70 and later 53 do in one test.
  // An exception is not caught here, so it ends the test at once.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles051Test, FuelLinesTyresAndArticles) {
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", Txt051("GASOIL")}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt051("1234-BCD")}, {"S_MARCA", Txt051("IVECO")},
                                        {"ESTADO_VEHI", Txt051("2")}});
  const int uso = Insertar("CombusVehi", {{"MATRICULA", Ent051(v)}});
  // Only the fuel code and the own-fuel flag are given; level 64 and its companions must derive
  // the line order 1, the fuel's name and the deposit text Propio from them.
  const int repostaje = Insertar("Combustible", {{"COMBUSTIBLE1", Ent051(gasoil)}, {"COMBUS_PROPIO1", TValue(true)}});
  const int equipo = Insertar("CombusEqui", {});
  const int salida = Insertar("SaleCombus", {{"MATRICULA", Ent051(v)}});
  // The trailer has no state of its own and takes the 2 of the vehicle that COD_MATRI points to.
  const int remolque = Insertar("Remolques", {{"COD_MATRI", Ent051(v)}});
  for (const int n : {51, 64, 70, 73, 75}) Ejecutar(n);
  EXPECT_EQ(Num("CombusVehi", uso, "ORDEN_COMBUS"), 1);
  EXPECT_EQ(Num("Combustible", repostaje, "ORDEN_COMBUS1"), 1);
  EXPECT_EQ(Txt("Combustible", repostaje, "S_COMBUSTIBLE1"), "GASOIL");
  EXPECT_EQ(Txt("Combustible", repostaje, "S_DEPOSITO1"), "Propio");
  EXPECT_EQ(Num("CombusEqui", equipo, "ORDEN_COMBUS1"), 1);
  EXPECT_EQ(Txt("SaleCombus", salida, "S_MARCA"), "IVECO");
  EXPECT_EQ(Txt("Remolques", remolque, "ESTADO_VEHI"), "2");

  // The article supplies what the tyre lacks: price 80, family 4 and tax 16.5, which is rounded to
  // a whole number. Its size is a text that level 57 must look up among the tyre sizes.
  const int articulo = Insertar("StockRep", {{"PRECIO", Real051(80)}, {"IMPUESTOS", Real051(16.5)}, {"GRUPO", Ent051(4)},
                                             {"MEDIDA", Txt051("205/55R16")}});
  const int medida = Insertar("Neumaticos", {{"MEDIDA", Txt051("205/55R16")}});
  const int rueda = Insertar("Ruedas", {{"MATRICULA", Ent051(v)}, {"COD_ARTICULO", Ent051(articulo)}, {"CANTIDAD", Ent051(4)}});
  // Without an article, the price comes from the material amount, here 60. The next row already
  // has a price of 5, which wins over its amount of 60.
  const int con_importe = Insertar("Ruedas", {{"MATRICULA", Ent051(v)}, {"IMPORTE_MAT", Real051(60)}});
  const int con_precio = Insertar("Ruedas", {{"MATRICULA", Ent051(v)}, {"IMPORTE_MAT", Real051(60)},
                                             {"PRECIO_MAT", Real051(5)}});
  for (const int n : {53, 56, 57}) Ejecutar(n);
  // The quantity of 4 is reset to 1, while the unit price stays at 80 and is not multiplied.
  EXPECT_EQ(Num("Ruedas", rueda, "CANTIDAD"), 1);
  EXPECT_DOUBLE_EQ(Num("Ruedas", rueda, "PRECIO_MAT"), 80);
  EXPECT_EQ(Num("Ruedas", rueda, "TIPO_IMPU_MAT"), 16) << "16,5 to the even neighbour";
  EXPECT_EQ(Num("Ruedas", rueda, "GRUPO_REPU"), 4);
  EXPECT_DOUBLE_EQ(Num("Ruedas", con_importe, "PRECIO_MAT"), 60);
  EXPECT_DOUBLE_EQ(Num("Ruedas", con_precio, "PRECIO_MAT"), 5);
  // MEDIDA remains a text field, but now holds the code of the matching Neumaticos row written as
  // text.
  EXPECT_EQ(Txt("StockRep", articulo, "MEDIDA"), std::to_string(medida));
}

TEST_F(Niveles051Test, AllotmentsTaskCodesAndTasksDone) {
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt051("1234-BCD")}});
  // A null vehicle and a vehicle of 0 both count as no vehicle, so of the three allotments only
  // the last remains.
  Insertar("Dotacion", {});
  Insertar("Dotacion", {{"MATRICULA", Ent051(0)}});
  Insertar("Dotacion", {{"MATRICULA", Ent051(v)}});
  const int aceite = Insertar("TareasMantto", {{"TAREA", Txt051("ACEITE")}});
  const int filtros = Insertar("TareasMantto", {{"TAREA", Txt051("FILTROS")}});
  const int prox = Insertar("ProxMantto", {{"TAREA", Txt051("ACEITE")}});
  // One maintenance lists its tasks as lines of a single text. It gives one row per line found in
  // the task catalogue, so lavado gives none.
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent051(v)}, {"FECHA", Dia(2024, 2, 2)},
                                                {"TAREA", Txt051("FILTROS\r\nlavado\r\nACEITE")}});
  // No vehicle inserted here has the code v + 40, so this maintenance adds no row although ACEITE
  // is a known task.
  Insertar("Mantenimiento", {{"MATRICULA", Ent051(v + 40)}, {"TAREA", Txt051("ACEITE")}});
  // A row present before the run, for a maintenance that is not inserted here. The expected list
  // below has no entry for it.
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", Ent051(999)}});
  for (const int n : {67, 68, 69}) Ejecutar(n);
  EXPECT_EQ(Contar("Dotacion"), 1);
  EXPECT_EQ(Num("ProxMantto", prox, "COD_TAREA"), aceite);
  // The order follows the lines of the text and not the catalogue, where ACEITE was inserted
  // first.
  EXPECT_EQ(Textos("TareasManttoRealizadas", "S_TAREA"), (std::vector<std::string>{"FILTROS", "ACEITE"}));
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where COD_MANTTO = " + std::to_string(mantto) +
                                                 " and TAREA = " + std::to_string(filtros) +
                                                 " and S_MATRICULA = '1234-BCD'"),
            1);
}

TEST_F(Niveles051Test, OrderLinesFindTheirOrderAndEquipmentRefuellingsTheirEquipment) {
  const int pedido = Insertar("PedidoRep", {{"NUM_PEDIDO", Ent051(12)}});
  // A second order with the same number makes the lookup ambiguous; the line must take the code of
  // the earlier one.
  Insertar("PedidoRep", {{"NUM_PEDIDO", Ent051(12)}});
  const int linea = Insertar("Repuestos", {{"PEDIDO", Ent051(12)}});
  // There is no order 13, so the lookup fails and the code 5 already on the line must not be
  // cleared.
  const int sin_pedido = Insertar("Repuestos", {{"PEDIDO", Ent051(13)}, {"COD_PEDIDO", Ent051(5)}});
  Ejecutar(60);
  EXPECT_EQ(Num("Repuestos", linea, "COD_PEDIDO"), pedido) << "the first order of the number";
  EXPECT_EQ(Num("Repuestos", sin_pedido, "COD_PEDIDO"), 5);

  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", Txt051("GASOIL")}});
  // COD_EQUIPO is a text in this table, while in CombusEqui it holds the numeric code of this row.
  // The text EQ1 ends up in COD_EQUI there, so the two must not be mixed up.
  const int equipo = Insertar("Equipos1", {{"MATRI_EQUI", Txt051("G-1")}, {"COD_EQUIPO", Txt051("EQ1")},
                                           {"S_TIPO_EQUI", Txt051("GRUA")}});
  const int repostaje = Insertar("CombusEqui", {{"COD_EQUIPO", Ent051(equipo)}, {"COMBUSTIBLE1", Ent051(gasoil)},
                                                {"CANTIDAD1", Real051(40)}, {"PRECIO1", Real051(1.25)}});
  // Same quantity and price as the row above, but with an equipment code that does not exist. The
  // amount stays null, so it is worked out only when the equipment is found.
  const int huerfano = Insertar("CombusEqui", {{"COD_EQUIPO", Ent051(equipo + 9)}, {"CANTIDAD1", Real051(40)},
                                               {"PRECIO1", Real051(1.25)}});
  Ejecutar(76);
  EXPECT_EQ(Txt("CombusEqui", repostaje, "S_MATRI_EQUI"), "G-1");
  EXPECT_EQ(Txt("CombusEqui", repostaje, "COD_EQUI"), "EQ1");
  EXPECT_EQ(Txt("CombusEqui", repostaje, "S_EQUIPO"), "GRUA");
  EXPECT_EQ(Txt("CombusEqui", repostaje, "S_COMBUSTIBLE1"), "GASOIL");
  // The flag was not given on insertion: level 76 sets it, and the deposit text Propio goes with
  // it.
  EXPECT_TRUE(Valor("CombusEqui", repostaje, "COMBUS_PROPIO1").Boolean());
  // Quantity times price: 40 * 1.25 = 50.
  EXPECT_DOUBLE_EQ(Num("CombusEqui", repostaje, "IMPORTE1"), 50);
  EXPECT_EQ(Txt("CombusEqui", repostaje, "S_DEPOSITO1"), "Propio");
  EXPECT_TRUE(EsNulo("CombusEqui", huerfano, "IMPORTE1"));
}

}  // namespace
}  // namespace migracion
