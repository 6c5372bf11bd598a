// Levels 3 to 24: breakdown states (4), intervals without task (5), next
// maintenance from the older table (6), retired tyres (8), breakdown lines
// and issues to history (9), coded issues (10, 13), orders and their codes
// (16-19), control history (20), article codes (22), fuel issues (23) and
// interval vehicle types (24).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Takes the levels from 3 to 24 in small groups, each test inserting rows in the older form,
// running one level at a time and checking what was filled in, moved or removed. Data carries over
// within a test, so later steps work on rows that earlier levels have already changed. Many of
// these levels replace a name or plate by the code of the matching record, so nearly every case
// has a row that matches and one that does not. One group also breaks a level part-way to see it
// undone.
TValue Ent003(std::int64_t n) { return TValue(n); }
TValue Real003(double x) { return TValue(x); }
TValue Txt003(const std::string& s) { return TValue(s); }

class Niveles003Test : public testing::MigracionTest {
 protected:
  void Ejecutar(int n) {
    // Storing n - 1 makes exactly one level run, whatever ran before, so a level can also be
    // repeated.
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    // Marks a null so that it cannot be mistaken for an empty text in a comparison.
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  int Vehiculo(const std::string& matricula) {
    // Later checks look for these values copied elsewhere: brand, model and unit as text, type 2
    // with its name, and the codes 3 and 4 by which intervals find the vehicle.
    return Insertar("Matriculas", {{"MATRICULA", Txt003(matricula)}, {"S_MARCA", Txt003("IVECO")},
                                   {"S_MODELO", Txt003("DAILY")}, {"COD_UNIDAD", Txt003("U7")},
                                   {"TIPO_VEHI", Ent003(2)}, {"S_TIPOVEHI", Txt003("FURGONETA")},
                                   {"MARCA", Ent003(3)}, {"MODELO", Ent003(4)}});
  }
};

TEST_F(Niveles003Test, StatesIntervalsAndNextMaintenanceFromTheOlderTable) {
  const int v = Vehiculo("1234-BCD");
  // 3: the technical data keep no tyre size any more: the tyre keeps its own.
  Insertar("DatosTec", {{"MATRICULA", Ent003(v)}});
  Insertar("Neumaticos", {{"MEDIDA", Txt003("205/55R16")}});
  const int rueda = Insertar("Ruedas", {{"MATRICULA", Ent003(v)}, {"S_MEDIDA_NEU", Txt003("195/65R15")}});
  // Level 4 turns state C into R and leaves A as it is.
  const int cerrada = Insertar("Averias", {{"ESTADO", Txt003("C")}});
  const int abierta = Insertar("Averias", {{"ESTADO", Txt003("A")}});
  // An interval with no task and one with task 0 both count as having none, and level 5 removes
  // them.
  Insertar("Intervalos", {});
  Insertar("Intervalos", {{"TAREA", Ent003(0)}});
  const int intervalo = Insertar("Intervalos", {{"TAREA", Ent003(3)}});
  for (const int n : {3, 4, 5}) Ejecutar(n);
  EXPECT_EQ(Txt("Ruedas", rueda, "S_MEDIDA_NEU"), "195/65R15");
  EXPECT_EQ(Txt("Averias", cerrada, "ESTADO"), "R");
  EXPECT_EQ(Txt("Averias", abierta, "ESTADO"), "A");
  EXPECT_EQ(Textos("Intervalos", "CODIGO"), std::vector<std::string>{std::to_string(intervalo)});

  // These old rows must be gone afterwards: level 6 replaces the contents of both tables instead
  // of adding to them.
  Insertar("TareasMantto", {{"TAREA", Txt003("VIEJA")}});
  Insertar("ProxMantto", {{"TAREA", Txt003("VIEJA")}});
  // Three rows but two different tasks: ACEITE comes twice and must give one catalogue entry. This
  // first one has a zero date and only kilometres.
  Insertar("ProxMantto1", {{"MATRICULA", Ent003(v)}, {"TAREA", Txt003("ACEITE")}, {"FECHAPROXMANTTO", Real003(0)},
                           {"KMPROXMANTTO", Real003(15000)}});
  Insertar("ProxMantto1", {{"MATRICULA", Ent003(v)}, {"TAREA", Txt003("FILTROS")}, {"FECHAPROXMANTTO", Dia(2024, 3, 1)}});
  Insertar("ProxMantto1", {{"MATRICULA", Ent003(v)}, {"TAREA", Txt003("ACEITE")}, {"FECHAPROXMANTTO", Dia(2024, 9, 1)}});
  Ejecutar(6);
  EXPECT_EQ(Textos("TareasMantto", "TAREA"), (std::vector<std::string>{"ACEITE", "FILTROS"}));
  EXPECT_EQ(Textos("ProxMantto", "TAREA"), (std::vector<std::string>{"ACEITE", "FILTROS", "ACEITE"}));
  EXPECT_EQ(Contar("ProxMantto", "Where FECHAPROXMANTTO is null and KMPROXMANTTO = 15000"), 1) << "zero date: no date";
  EXPECT_EQ(Contar("ProxMantto", "Where FECHAPROXMANTTO is not null"), 2);
  const std::vector<std::string> tareas = Textos("TareasMantto", "CODIGO");
  // The codes come from the new catalogue, and the third row shares the first one's because both
  // are ACEITE.
  EXPECT_EQ(Textos("ProxMantto", "COD_TAREA"), (std::vector<std::string>{tareas[0], tareas[1], tareas[0]}));
  // The source is emptied as well. Running the level again therefore clears the new tables, so it
  // must not be repeated on converted data.
  EXPECT_EQ(Contar("ProxMantto1"), 0);
  // With the older table empty both end empty.
  Ejecutar(6);
  EXPECT_EQ(Contar("TareasMantto"), 0);
  EXPECT_EQ(Contar("ProxMantto"), 0);
}

TEST_F(Niveles003Test, RetiredTyresAndBreakdownIssuesGoToHistory) {
  const int v = Vehiculo("1234-BCD");
  // The tyres differ only in vehicle, state and kilometres, so what decides the move to history is
  // one of these.
  const auto retirada = [&](int vehiculo, const char* estado, double km) {
    return Insertar("Ruedas", {{"MATRICULA", Ent003(vehiculo)}, {"ESTADO_1", Txt003(estado)}, {"FECHA", Dia(2020, 5, 4)},
                               {"KILOMETROS", Real003(km)}, {"S_MARCA_NEU", Txt003("MICHELIN")},
                               {"IMPORTE_MAT", Real003(90)}, {"S_MEDIDA_NEU", Txt003("205/55R16")}});
  };
  retirada(v, "S", 1000);
  retirada(v, "S", 2000);
  // No vehicle has this code. History needs the plate, brand and model of the vehicle, so the tyre
  // stays where it is although it is retired.
  const int huerfana = retirada(v + 50, "S", 3000);
  const int montada = retirada(v, "U", 4000);
  Ejecutar(8);
  EXPECT_EQ(Textos("Ruedas", "CODIGO"), (std::vector<std::string>{std::to_string(huerfana), std::to_string(montada)}));
  // Plate, brand and model come from the vehicle, the rest from the tyre itself. Both retired
  // tyres of the known vehicle must match.
  EXPECT_EQ(Contar("HistoRuedas", "Where S_MATRICULA = '1234-BCD' and ESTADO_1 = 'S' and S_MARCA_VEHI = 'IVECO'"
                                  " and S_MODELO_VEHI = 'DAILY' and S_MARCA_NEU = 'MICHELIN' and IMPORTE_MAT = 90"
                                  " and S_MEDIDA_NEU = '205/55R16' and FECHA_SUSTI is not null"),
            2);
  // The kilometres of the tyre are kept and also become those at its replacement.
  EXPECT_EQ(Contar("HistoRuedas", "Where KM_SUSTI = 1000 and KILOMETROS = 1000"), 1);
  EXPECT_EQ(Contar("HistoRuedas", "Where KM_SUSTI = 2000"), 1);

  // The old form: the parts are a text and a total on the breakdown itself. Level 9 makes them a
  // line of its own, with quantity 1 and price 50.
  const int pendiente = Insertar("Averias", {{"MATRICULA", Ent003(v)}, {"TOTAL_REP", Real003(50)}, {"ESTADO_AVER", Ent003(0)},
                                             {"MATERIALES", Txt003("FILTRO")}, {"FECHAINICIO", Dia(2024, 1, 8)}});
  Insertar("Averias", {{"MATRICULA", Ent003(v)}, {"TOTAL_REP", Real003(0)}, {"ESTADO_AVER", Ent003(1)}});
  // A and B have breakdown 0, that is, no link; C is linked to 9 and must not be moved.
  Insertar("SalidaRep", {{"S_MATRI_VEHI", Txt003("1234-BCD")}, {"COD_AVERIA", Ent003(0)}, {"ARTICULO", Txt003("A")}});
  Insertar("SalidaRep", {{"S_MATRI_VEHI", Txt003("1234-BCD")}, {"COD_AVERIA", Ent003(0)}, {"ARTICULO", Txt003("B")}});
  Insertar("SalidaRep", {{"S_MATRI_VEHI", Txt003("1234-BCD")}, {"COD_AVERIA", Ent003(9)}, {"ARTICULO", Txt003("C")}});
  // A failure part-way leaves nothing of the level.
  Nivel(8);
  TEscaleraDatos cortada(ctx());
  // The hook belongs to this object only. Ejecutar builds a new one, so the run further down goes
  // through.
  cortada.PuntoPrueba([](int nivel) {
    if (nivel == 9) throw std::runtime_error("corte");
  });
  EXPECT_THROW(cortada.Ejecutar(9), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 9)"});
  // No line, no plate on the breakdown and all three issues still there: the level's different
  // writes were undone together.
  EXPECT_EQ(Contar("RepuAverias"), 0);
  EXPECT_TRUE(EsNulo("Averias", pendiente, "S_MATRICULA"));
  EXPECT_EQ(Contar("SalidaRep"), 3);

  Ejecutar(9);
  EXPECT_EQ(Txt("Averias", pendiente, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Contar("RepuAverias", "Where COD_AVERIA = " + std::to_string(pendiente) +
                                      " and REPUESTOS = 'FILTRO' and CANTIDAD = 1 and PRECIO = 50 and IMPORTE = 50"
                                      " and BASE_IMPONIBLE = 50 and TOTAL = 50 and FECHA is not null"),
            1);
  EXPECT_EQ(Contar("RepuAverias"), 1) << "a breakdown without total has no line";
  // One pending breakdown: one unlinked issue moves.
  EXPECT_EQ(Textos("SalidaRep", "ARTICULO"), (std::vector<std::string>{"B", "C"}));
  // Of the two unlinked issues the first goes to history and B stays, as only one breakdown is
  // pending.
  EXPECT_EQ(Textos("HistoSaleRep", "ARTICULO"), std::vector<std::string>{"A"});
}

TEST_F(Niveles003Test, IssuesTakeTheirVehicleEquipmentAndBreakdownLines) {
  const int v = Vehiculo("1234-BCD");
  const int equipo = Insertar("Equipos1", {{"MATRI_EQUI", Txt003("G-1")}});
  const int salida = Insertar("SalidaRep", {{"S_MATRI_VEHI", Txt003("1234-BCD")}, {"S_MATRI_EQUI", Txt003("G-1")}});
  // No vehicle has this plate, so the code 77 already there must survive and not be cleared.
  const int otra = Insertar("SalidaRep", {{"S_MATRI_VEHI", Txt003("9999-ZZZ")}, {"MATRI_VEHI", Ent003(77)}});
  const int historia = Insertar("HistoSaleRep", {{"S_MATRI_VEHI", Txt003("1234-BCD")}, {"S_MATRI_EQUI", Txt003("G-1")}});
  Ejecutar(10);
  EXPECT_EQ(Num("SalidaRep", salida, "MATRI_VEHI"), v);
  EXPECT_EQ(Num("SalidaRep", salida, "MATRI_EQUI"), equipo);
  EXPECT_EQ(Num("SalidaRep", otra, "MATRI_VEHI"), 77);
  EXPECT_EQ(Num("HistoSaleRep", historia, "MATRI_VEHI"), v);
  EXPECT_EQ(Num("HistoSaleRep", historia, "MATRI_EQUI"), equipo);

  // Removed so that level 13 finds only the issues inserted next.
  Borrar("SalidaRep", salida);
  Borrar("SalidaRep", otra);
  const int filtro = Insertar("StockRep", {{"ARTICULO", Txt003("FILTRO")}});
  // 2 x 10 = 20 for the line's amount, and with the tax of 2.1 its total is 22.1.
  const int conocida = Insertar("SalidaRep", {{"MATRI_VEHI", Ent003(v)}, {"ARTICULO", Txt003("FILTRO")},
                                              {"COD_AVERIA", Ent003(7)}, {"CANTIDAD", Real003(2)}, {"PRECIO", Real003(10)},
                                              {"IMPUESTOS", Real003(2.1)}, {"OBSERVACIONES", Txt003("urgente")}});
  // This article is not in stock. Its breakdown still gets a line, but with no article code or
  // price and amounts of 0, whatever price the issue had.
  Insertar("SalidaRep", {{"ARTICULO", Txt003("RARO")}, {"COD_AVERIA", Ent003(8)}, {"CANTIDAD", Real003(1)},
                         {"PRECIO", Real003(5)}});
  Insertar("SalidaRep", {{"ARTICULO", Txt003("FILTRO")}, {"CANTIDAD", Real003(1)}, {"PRECIO", Real003(5)}});
  Ejecutar(13);
  EXPECT_EQ(Contar("RepuAverias"), 2) << "only issues linked to a breakdown";
  EXPECT_EQ(Contar("RepuAverias", "Where COD_AVERIA = 7 and MATRICULA = " + std::to_string(v) +
                                      " and COD_ARTICULO = " + std::to_string(filtro) +
                                      " and IMPORTE = 20 and IMPUESTOS = 2.1 and TOTAL = 22.1 and NOTAS = 'urgente'"),
            1);
  EXPECT_EQ(Contar("RepuAverias", "Where COD_AVERIA = 8 and COD_ARTICULO is null and PRECIO is null and IMPORTE = 0"
                                  " and TOTAL = 0"),
            1);
  // In the issue itself the tax counts for each unit: 2 x (10 + 2.1) = 24.2, against the 22.1 of
  // the breakdown line.
  EXPECT_DOUBLE_EQ(Num("SalidaRep", conocida, "IMPORTE"), 24.2);
}

TEST_F(Niveles003Test, OrdersArticlesControlsFuelIssuesAndIntervals) {
  const int v = Vehiculo("1234-BCD");
  const int acme = Insertar("Proveedores", {{"PROVEEDOR", Txt003("ACME")}});
  const int filtro = Insertar("StockRep", {{"ARTICULO", Txt003("FILTRO")}, {"REFERENCIA", Txt003("F1")}, {"GRUPO", Ent003(6)}});
  // Supplier and person are given by name. ACME has a record, so the order gets its code; the test
  // inserts nobody called ANA, so OPERARIO stays null.
  Insertar("RecepRep", {{"NUM_PEDIDO", Ent003(12)}, {"PROVEEDOR", Txt003("ACME")}, {"FECHA_PEDIDO", Dia(2023, 4, 5)},
                        {"REFERENCIA", Txt003("F1")}, {"ARTICULO", Txt003("FILTRO")}, {"PEDIDO_POR", Txt003("ANA")}});
  Ejecutar(16);
  EXPECT_EQ(Contar("PedidoRep", "Where NUM_PEDIDO = 12 and PROVEEDOR = " + std::to_string(acme) +
                                    " and ESTADO = 'C' and REFERENCIA = 'F1' and OPERARIO is null"
                                    " and FECHA_PEDIDO is not null"),
            1);
  Ejecutar(16);
  EXPECT_EQ(Contar("PedidoRep"), 1) << "orders already there: none added";

  const int linea = Insertar("Repuestos", {{"ARTICULO", Txt003("FILTRO")}, {"REFERENCIA", Txt003("F1")},
                                           {"PROVEEDOR", Txt003("ACME")}});
  // Same article name but another reference: both have to match the stock record for a code to be
  // given.
  const int sin_articulo = Insertar("Repuestos", {{"ARTICULO", Txt003("FILTRO")}, {"REFERENCIA", Txt003("F2")},
                                                  {"PROVEEDOR", Txt003("ACME")}});
  const int salida = Insertar("SalidaRep", {{"ARTICULO", Txt003("FILTRO")}, {"REFERENCIA", Txt003("F1")}});
  // The levels run in order over the same rows, and the fields checked below are the result of all
  // three.
  for (const int n : {17, 18, 19}) Ejecutar(n);
  EXPECT_EQ(Num("Repuestos", linea, "COD_ARTICULO"), filtro);
  EXPECT_EQ(Num("Repuestos", linea, "COD_PROVEEDOR"), acme);
  EXPECT_TRUE(EsNulo("Repuestos", sin_articulo, "COD_ARTICULO"));
  EXPECT_TRUE(EsNulo("Repuestos", sin_articulo, "COD_PROVEEDOR")) << "no article: no supplier either";
  EXPECT_EQ(Contar("RecepRep", "Where COD_ARTICULO = " + std::to_string(filtro)), 1);
  EXPECT_EQ(Num("SalidaRep", salida, "COD_ARTICULO"), filtro);

  const int control = Insertar("HistoControles", {{"MATRICULA", Ent003(v)}});
  // These two lines have a name and no reference, so here the name alone is enough to find the
  // article.
  const int mantto = Insertar("RepuMantto", {{"REPUESTOS", Txt003("FILTRO")}});
  const int averia = Insertar("RepuAverias", {{"REPUESTOS", Txt003("FILTRO")}});
  const int combus = Insertar("SaleCombus", {{"MATRICULA", Ent003(v)}});
  const int intervalo = Insertar("Intervalos", {{"MARCA", Ent003(3)}, {"MODELO", Ent003(4)}});
  // Same brand but a model that no vehicle has, so there is no type to take.
  const int otro_modelo = Insertar("Intervalos", {{"MARCA", Ent003(3)}, {"MODELO", Ent003(5)}});
  for (const int n : {20, 21, 22, 23, 24}) Ejecutar(n);
  EXPECT_EQ(Txt("HistoControles", control, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("HistoControles", control, "COD_UNIDAD"), "U7");
  // The three tables end alike: the code of the stock article and its group, 6. The issue already
  // had its code from the earlier levels and gains the group.
  for (const auto& [tabla, codigo] : {std::pair{"RepuMantto", mantto}, std::pair{"RepuAverias", averia},
                                      std::pair{"SalidaRep", salida}}) {
    EXPECT_EQ(Num(tabla, codigo, "COD_ARTICULO"), filtro) << tabla;
    EXPECT_EQ(Num(tabla, codigo, "GRUPO_REPU"), 6) << tabla;
  }
  // Unit and type name are copied from the vehicle found by code.
  EXPECT_EQ(Txt("SaleCombus", combus, "COD_UNIDAD"), "U7");
  EXPECT_EQ(Txt("SaleCombus", combus, "S_TIPO_VEHI"), "FURGONETA");
  // Brand 3 and model 4 lead to the vehicle, which supplies both the type's code and its name.
  EXPECT_EQ(Num("Intervalos", intervalo, "TIPO_VEHI"), 2);
  EXPECT_EQ(Txt("Intervalos", intervalo, "S_TIPOVEHI"), "FURGONETA");
  EXPECT_TRUE(EsNulo("Intervalos", otro_modelo, "TIPO_VEHI"));
}

}  // namespace
}  // namespace migracion
