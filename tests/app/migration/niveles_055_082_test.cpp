// Levels 55, 61, 62, 63, 65, 82 and 103: other-service parts without their
// older fields, order lines' tax, year and family, receptions from their
// order lines, technical data into the vehicle, workers into persons (over
// an older table made for the test), owners from the vehicles, equipment
// fuel issues into fuel issues.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

TValue Ent055(std::int64_t n) { return TValue(n); }
TValue Real055(double x) { return TValue(x); }
TValue Txt055(const std::string& s) { return TValue(s); }

class Niveles055Test : public testing::MigracionTest {
 protected:
  // Starting from Nivel(n - 1) lets one test go from 65 straight to 103. The run must also leave
  // mostrados_ empty, so a level that shows a message fails here.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    EXPECT_TRUE(mostrados_.empty());
  }
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  // An older table this version no longer has, made for the test.
  void CrearTablaAntigua(const std::string& nombre,
                         const std::vector<std::pair<std::string, engine::TFieldType>>& campos) {
    engine::TEngineTable t;
    t.SetSessionName(ctx().sesion);
    t.SetDatabaseName(ctx().base);
    t.SetTableName(nombre);
    // Only text fields take a length, 40 characters; the other types are given size 0. The
    // definitions must be complete before CreateTable, which builds the table from them.
    for (const auto& [campo, tipo] : campos) t.FieldDefs().Add(campo, tipo, tipo == engine::TFieldType::ftString ? 40 : 0);
    t.CreateTable();
  }
};

TEST_F(Niveles055Test, WorkersBecomePersonsAndTheirIssuedEquipmentMovesOnce) {
  using engine::TFieldType;
  // CODIGO is a plain integer and not an autoincrement, so the test can choose worker codes that
  // collide with those of the new persons.
  CrearTablaAntigua("Operarios", {{"CODIGO", TFieldType::ftInteger}, {"NOMBRE", TFieldType::ftString},
                                  {"DIRECCION", TFieldType::ftString}, {"TELEFONO", TFieldType::ftString}});
  // This person's code is the base for the rest: the new persons are expected at ultima + 1,
  // ultima + 2 and ultima + 3.
  const int ultima = Insertar("Conductores", {{"CONDUCTOR", Txt055("ANA")}});
  // The workers' old codes are the codes the first two new persons get.
  for (int i = 0; i < 3; ++i)
    Insertar("Operarios", {{"CODIGO", Ent055(ultima + i)}, {"NOMBRE", Txt055("OPERARIO " + std::to_string(i))},
                           {"TELEFONO", Txt055("90" + std::to_string(i))}});
  const int casco = Insertar("EquiposEpi", {{"EQUIPO", Txt055("CASCO")}});
  std::vector<int> entregas;
  // PERSONAL still holds the worker's old code. If ultima is 1, the issues point to 1, 2 and 3 and
  // must end at 2, 3 and 4. Changing them worker by worker with no record of those already moved
  // would turn 1 into 2, then 3, then 4, and leave all three on the last person.
  for (int i = 0; i < 3; ++i)
    entregas.push_back(Insertar("DatosEpi", {{"PERSONAL", Ent055(ultima + i)}, {"COD_EQUIPO", Ent055(casco)}}));
  Ejecutar(65);
  for (int i = 0; i < 3; ++i) {
    const int persona = ultima + 1 + i;
    EXPECT_EQ(Txt("Conductores", persona, "CONDUCTOR"), "OPERARIO " + std::to_string(i));
    EXPECT_EQ(Txt("Conductores", persona, "TELEFONO"), "90" + std::to_string(i));
    // The workers have no post or state of their own, so each new person gets the fixed values
    // CONDUCTOR and 0.
    EXPECT_EQ(Txt("Conductores", persona, "S_CARGO"), "CONDUCTOR");
    EXPECT_EQ(Txt("Conductores", persona, "ESTADO_PERSONA"), "0");
    EXPECT_EQ(Num("DatosEpi", entregas[std::size_t(i)], "PERSONAL"), persona) << "moved once";
    EXPECT_EQ(Txt("DatosEpi", entregas[std::size_t(i)], "S_PERSONAL"), "OPERARIO " + std::to_string(i));
    EXPECT_EQ(Txt("DatosEpi", entregas[std::size_t(i)], "S_EQUIPO"), "CASCO");
  }

  // Here CODIGO is an autoincrement, so the row below is inserted without a code.
  CrearTablaAntigua("SaleCombusEqui", {{"CODIGO", TFieldType::ftAutoInc}, {"FECHA", TFieldType::ftDate},
                                       {"CANTIDAD", TFieldType::ftFloat}, {"PRECIO", TFieldType::ftFloat},
                                       {"MATRI_EQUI", TFieldType::ftInteger}});
  // The equipment's code 5 sits in MATRI_EQUI and must arrive in MATRICULA of the fuel issue.
  Insertar("SaleCombusEqui", {{"FECHA", Dia(2020, 2, 3)}, {"CANTIDAD", Real055(40)}, {"PRECIO", Real055(1.1)},
                              {"MATRI_EQUI", Ent055(5)}});
  // Counting first makes the check relative, so rows already in SaleCombus do not disturb it.
  const int salidas = Contar("SaleCombus");
  Ejecutar(103);
  EXPECT_EQ(Contar("SaleCombus"), salidas + 1);
  EXPECT_EQ(Contar("SaleCombus", "Where CANTIDAD = 40 and PRECIO = 1.1 and MATRICULA = 5 and FECHA is not null"), 1);
  // The rows are moved and not copied: the older table must end up empty.
  EXPECT_EQ(Contar("SaleCombusEqui"), 0);
}

TEST_F(Niveles055Test, OrderLinesAndReceptionsTakeTaxYearOrderAndFamily) {
  // 55: the parts of other services keep no percentage to convert.
  const int otro = Insertar("RepuOtrosServ", {{"TIPO_IMPUESTO", Ent055(16)}, {"IMPORTE", Real055(20)}});
  Ejecutar(55);
  EXPECT_EQ(Num("RepuOtrosServ", otro, "TIPO_IMPUESTO"), 16);
  EXPECT_DOUBLE_EQ(Num("RepuOtrosServ", otro, "IMPORTE"), 20);

  // The tax with code 1 has to exist and be 21, since the amounts below depend on it. It is
  // inserted only when absent, and the next line sets the percentage even if the row was there
  // with another one.
  if (Contar("Impuestos", "Where CODIGO = 1") == 0) Insertar("Impuestos", {{"IMPUESTOS", Real055(21)}});
  Cambiar("Impuestos", 1, {{"IMPUESTOS", Real055(21)}});
  const int articulo = Insertar("StockRep", {{"GRUPO", Ent055(6)}, {"S_GRUPO", Txt055("FRENOS")}});
  // The tax type 9 is replaced by 1 and the tax is worked out from that row: 2 * 10 * 21 / 100 =
  // 4.2. The year comes from the date and the family from the article.
  const int linea = Insertar("Repuestos", {{"CANTIDAD", Real055(2)}, {"PRECIO", Real055(10)}, {"TIPO_IMPUESTO", Ent055(9)},
                                           {"FECHA", Dia(2023, 4, 5)}, {"COD_ARTICULO", Ent055(articulo)},
                                           {"PEDIDO", Ent055(12)}, {"COD_PEDIDO", Ent055(5)}});
  // With no date the year stays null, but the tax is still worked out: 1 * 100 * 21 / 100 = 21.
  const int sin_fecha = Insertar("Repuestos", {{"CANTIDAD", Real055(1)}, {"PRECIO", Real055(100)}});
  Ejecutar(61);
  EXPECT_EQ(Num("Repuestos", linea, "TIPO_IMPUESTO"), 1);
  EXPECT_DOUBLE_EQ(Num("Repuestos", linea, "IMPUESTOS"), 4.2);
  EXPECT_EQ(Num("Repuestos", linea, "ANIO"), 2023);
  EXPECT_EQ(Num("Repuestos", linea, "FAMILIA"), 6);
  EXPECT_EQ(Txt("Repuestos", linea, "S_FAMILIA"), "FRENOS");
  EXPECT_DOUBLE_EQ(Num("Repuestos", sin_fecha, "IMPUESTOS"), 21);
  EXPECT_TRUE(EsNulo("Repuestos", sin_fecha, "ANIO"));

  // A reception finds its order line by order number and year together: 12 and 2023 match the line
  // above. Level 61 must have run before, as it is what fills the line's ANIO.
  const int recibida = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2023, 6, 1)}});
  const int con_articulo = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2023, 6, 1)},
                                                 {"COD_ARTICULO", Ent055(articulo)}});
  // The line now says MOTOR while the article still says FRENOS, so the two possible sources of
  // the family can be told apart in the receptions.
  Cambiar("Repuestos", linea, {{"FAMILIA", Ent055(3)}, {"S_FAMILIA", Txt055("MOTOR")}});
  // Same order number but a date in 2024: no line has that year, so the reception gets no order
  // code.
  const int otro_anio = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2024, 6, 1)}});
  Ejecutar(62);
  EXPECT_EQ(Num("RecepRep", recibida, "COD_PEDIDO"), 5);
  EXPECT_EQ(Num("RecepRep", recibida, "TIPO_IMPUESTO"), 1);
  // This reception has no article, so the family of the order line stands.
  EXPECT_EQ(Txt("RecepRep", recibida, "S_FAMILIA"), "MOTOR");
  EXPECT_EQ(Num("RecepRep", con_articulo, "COD_PEDIDO"), 5);
  EXPECT_EQ(Txt("RecepRep", con_articulo, "S_FAMILIA"), "FRENOS") << "the article's family last";
  EXPECT_TRUE(EsNulo("RecepRep", otro_anio, "COD_PEDIDO"));
}

TEST_F(Niveles055Test, TechnicalDataReachTheVehicleAndOwnersAreBuilt) {
  // A null pointer leaves the field out of the row, so the column stays null instead of getting an
  // empty text.
  const auto vehiculo = [&](const char* matricula, const char* propietario, const char* telefono) {
    calc::testing::TFila fila{{"MATRICULA", Txt055(matricula)}, {"DATOS_TEC", Txt055("chasis largo")}};
    if (propietario != nullptr) fila.push_back({"PROPIETARIO", Txt055(propietario)});
    if (telefono != nullptr) fila.push_back({"TELEFONO", Txt055(telefono)});
    return Insertar("Matriculas", fila);
  };
  const int v1 = vehiculo("1234-BCD", "PEREZ", "911");
  // Same owner as the vehicle before but another telephone: there must be a single PEREZ, and the
  // later vehicle's 922 replaces 911.
  const int v2 = vehiculo("5678-FGH", "PEREZ", "922");
  const int v3 = vehiculo("9012-JKL", nullptr, nullptr);
  // Two adjacent rows without a vehicle; both must be deleted, and the row tied to v1 stays after
  // its data are copied.
  Insertar("DatosTec", {});
  Insertar("DatosTec", {});
  Insertar("DatosTec", {{"MATRICULA", Ent055(v1)}, {"NUM_RUEDAS", Ent055(6)}});
  Ejecutar(63);
  EXPECT_EQ(Contar("DatosTec"), 1);
  EXPECT_EQ(Num("Matriculas", v1, "NUM_RUEDAS"), 6);
  // The technical row has no text of its own, and the text the vehicle already had must not be
  // blanked by the copy.
  EXPECT_EQ(Txt("Matriculas", v1, "DATOS_TEC"), "chasis largo");

  // Taken before the inserts. Of the three owners added next, the two nameless ones go and LOPEZ
  // stays; PEREZ is created from the vehicles, hence propios + 2.
  const int propios = Contar("Propietarios");
  Insertar("Propietarios", {});
  Insertar("Propietarios", {});
  const int lopez = Insertar("Propietarios", {{"PROPIETARIO", Txt055("LOPEZ")}});
  Ejecutar(82);
  EXPECT_EQ(Contar("Propietarios", "Where PROPIETARIO is null"), 0);
  EXPECT_EQ(Contar("Propietarios"), propios + 2);
  // ASSERT stops the test here, because the code read on the next line means nothing unless there
  // is exactly one PEREZ.
  ASSERT_EQ(Contar("Propietarios", "Where PROPIETARIO = 'PEREZ'"), 1);
  const int perez = std::stoi(Textos("Propietarios", "CODIGO", "Where PROPIETARIO = 'PEREZ'").at(0));
  EXPECT_EQ(Txt("Propietarios", perez, "TELEFONO"), "922") << "the later vehicle's data";
  EXPECT_EQ(Num("Matriculas", v1, "I_PROPIETARIO"), perez);
  EXPECT_EQ(Num("Matriculas", v2, "I_PROPIETARIO"), perez);
  // A vehicle without an owner's name is not linked to any owner.
  EXPECT_TRUE(EsNulo("Matriculas", v3, "I_PROPIETARIO"));
  EXPECT_EQ(Txt("Propietarios", lopez, "PROPIETARIO"), "LOPEZ");
}

}  // namespace
}  // namespace migracion
