// Levels 55, 61, 62, 63 and 82: other-service parts without their older
// fields, order lines' tax, year and family, receptions from their order
// lines, technical data into the vehicle, owners from the vehicles.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

TValue Ent055(std::int64_t n) { return TValue(n); }
TValue Real055(double x) { return TValue(x); }
TValue Txt055(const std::string& s) { return TValue(s); }

class Niveles055Test : public testing::MigracionTest {
 protected:
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    EXPECT_TRUE(mostrados_.empty());
  }
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles055Test, OrderLinesAndReceptionsTakeTaxYearOrderAndFamily) {
  // 55: the parts of other services keep no percentage to convert.
  const int otro = Insertar("RepuOtrosServ", {{"TIPO_IMPUESTO", Ent055(16)}, {"IMPORTE", Real055(20)}});
  Ejecutar(55);
  EXPECT_EQ(Num("RepuOtrosServ", otro, "TIPO_IMPUESTO"), 16);
  EXPECT_DOUBLE_EQ(Num("RepuOtrosServ", otro, "IMPORTE"), 20);

  if (Contar("Impuestos", "Where CODIGO = 1") == 0) Insertar("Impuestos", {{"IMPUESTOS", Real055(21)}});
  Cambiar("Impuestos", 1, {{"IMPUESTOS", Real055(21)}});
  const int articulo = Insertar("StockRep", {{"GRUPO", Ent055(6)}, {"S_GRUPO", Txt055("FRENOS")}});
  const int linea = Insertar("Repuestos", {{"CANTIDAD", Real055(2)}, {"PRECIO", Real055(10)}, {"TIPO_IMPUESTO", Ent055(9)},
                                           {"FECHA", Dia(2023, 4, 5)}, {"COD_ARTICULO", Ent055(articulo)},
                                           {"PEDIDO", Ent055(12)}, {"COD_PEDIDO", Ent055(5)}});
  const int sin_fecha = Insertar("Repuestos", {{"CANTIDAD", Real055(1)}, {"PRECIO", Real055(100)}});
  Ejecutar(61);
  EXPECT_EQ(Num("Repuestos", linea, "TIPO_IMPUESTO"), 1);
  EXPECT_DOUBLE_EQ(Num("Repuestos", linea, "IMPUESTOS"), 4.2);
  EXPECT_EQ(Num("Repuestos", linea, "ANIO"), 2023);
  EXPECT_EQ(Num("Repuestos", linea, "FAMILIA"), 6);
  EXPECT_EQ(Txt("Repuestos", linea, "S_FAMILIA"), "FRENOS");
  EXPECT_DOUBLE_EQ(Num("Repuestos", sin_fecha, "IMPUESTOS"), 21);
  EXPECT_TRUE(EsNulo("Repuestos", sin_fecha, "ANIO"));

  const int recibida = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2023, 6, 1)}});
  const int con_articulo = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2023, 6, 1)},
                                                 {"COD_ARTICULO", Ent055(articulo)}});
  Cambiar("Repuestos", linea, {{"FAMILIA", Ent055(3)}, {"S_FAMILIA", Txt055("MOTOR")}});
  const int otro_anio = Insertar("RecepRep", {{"NUM_PEDIDO", Ent055(12)}, {"FECHA_PEDIDO", Dia(2024, 6, 1)}});
  Ejecutar(62);
  EXPECT_EQ(Num("RecepRep", recibida, "COD_PEDIDO"), 5);
  EXPECT_EQ(Num("RecepRep", recibida, "TIPO_IMPUESTO"), 1);
  EXPECT_EQ(Txt("RecepRep", recibida, "S_FAMILIA"), "MOTOR");
  EXPECT_EQ(Num("RecepRep", con_articulo, "COD_PEDIDO"), 5);
  EXPECT_EQ(Txt("RecepRep", con_articulo, "S_FAMILIA"), "FRENOS") << "the article's family last";
  EXPECT_TRUE(EsNulo("RecepRep", otro_anio, "COD_PEDIDO"));
}

TEST_F(Niveles055Test, TechnicalDataReachTheVehicleAndOwnersAreBuilt) {
  const auto vehiculo = [&](const char* matricula, const char* propietario, const char* telefono) {
    calc::testing::TFila fila{{"MATRICULA", Txt055(matricula)}, {"DATOS_TEC", Txt055("chasis largo")}};
    if (propietario != nullptr) fila.push_back({"PROPIETARIO", Txt055(propietario)});
    if (telefono != nullptr) fila.push_back({"TELEFONO", Txt055(telefono)});
    return Insertar("Matriculas", fila);
  };
  const int v1 = vehiculo("1234-BCD", "PEREZ", "911");
  const int v2 = vehiculo("5678-FGH", "PEREZ", "922");
  const int v3 = vehiculo("9012-JKL", nullptr, nullptr);
  Insertar("DatosTec", {});
  Insertar("DatosTec", {});
  Insertar("DatosTec", {{"MATRICULA", Ent055(v1)}, {"NUM_RUEDAS", Ent055(6)}});
  Ejecutar(63);
  EXPECT_EQ(Contar("DatosTec"), 1);
  EXPECT_EQ(Num("Matriculas", v1, "NUM_RUEDAS"), 6);
  EXPECT_EQ(Txt("Matriculas", v1, "DATOS_TEC"), "chasis largo");

  const int propios = Contar("Propietarios");
  Insertar("Propietarios", {});
  Insertar("Propietarios", {});
  const int lopez = Insertar("Propietarios", {{"PROPIETARIO", Txt055("LOPEZ")}});
  Ejecutar(82);
  EXPECT_EQ(Contar("Propietarios", "Where PROPIETARIO is null"), 0);
  EXPECT_EQ(Contar("Propietarios"), propios + 2);
  ASSERT_EQ(Contar("Propietarios", "Where PROPIETARIO = 'PEREZ'"), 1);
  const int perez = std::stoi(Textos("Propietarios", "CODIGO", "Where PROPIETARIO = 'PEREZ'").at(0));
  EXPECT_EQ(Txt("Propietarios", perez, "TELEFONO"), "922") << "the later vehicle's data";
  EXPECT_EQ(Num("Matriculas", v1, "I_PROPIETARIO"), perez);
  EXPECT_EQ(Num("Matriculas", v2, "I_PROPIETARIO"), perez);
  EXPECT_TRUE(EsNulo("Matriculas", v3, "I_PROPIETARIO"));
  EXPECT_EQ(Txt("Propietarios", lopez, "PROPIETARIO"), "LOPEZ");
}

}  // namespace
}  // namespace migracion
