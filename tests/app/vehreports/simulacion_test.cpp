// The cost simulation: the figures, the vehicles offered, the editor's
// modes on the workstation's table and the list's order, deletion and
// messages.
#include <gtest/gtest.h>

#include "app/vehreports/simulacion.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehreports::testing {
namespace {

using calc::TBase;

// Traced for the first row: depreciation is 120000 / 600000 = 0.20, maintenance comes out at 80 %
// of that, 0.16, and consumption is 1.20 x 0.35 = 0.42. With labour of 0.30 the total is 1.08. A
// life of zero or less gives no depreciation or maintenance instead of a division, which leaves
// 0.42 + 0.30 = 0.72.
TEST(CostesSimulacionTest, LasCifrasDelModelo) {
  struct Caso {
    double precio, vida, combus, consumo, mano_obra;
    double cd, cmr, cc, cmh;
  };
  const Caso casos[] = {
      {120000, 600000, 1.20, 0.35, 0.30, 0.20, 0.16, 0.42, 1.08},
      // A vehicle with neither kilometres nor hours stores a life of 0.
      {120000, 0, 1.20, 0.35, 0.30, 0, 0, 0.42, 0.72},
      {120000, -5, 1.20, 0.35, 0.30, 0, 0, 0.42, 0.72},
  };
  for (const Caso& c : casos) {
    const TCostesSimulacion r = CalcularCostesSimulacion(c.precio, c.vida, c.combus, c.consumo, c.mano_obra);
    EXPECT_NEAR(r.depreciacion, c.cd, 1e-9) << c.vida;
    EXPECT_NEAR(r.mantenimiento, c.cmr, 1e-9) << c.vida;
    EXPECT_NEAR(r.consumo, c.cc, 1e-9) << c.vida;
    EXPECT_NEAR(r.hor_km, c.cmh, 1e-9) << c.vida;
  }
}

// Kilometres a year select the "Km" wording, and hours are used when the kilometres are 0. With
// both at 0 the text is empty. Numbers are written the Spanish way, with a dot for thousands and a
// comma for decimals.
TEST(CostesSimulacionTest, LaVidaUtilEnKilometrosOHoras) {
  EXPECT_EQ(TextoVidaUtil(30, 20000, 0), QStringLiteral("30,00 Años x 20.000,00 Km/Año = 600.000,00 Km."));
  EXPECT_EQ(TextoVidaUtil(10, 0, 1500), QStringLiteral("10,00 Años x 1.500,00 Hr/Año = 15.000,00 Horas"));
  EXPECT_EQ(TextoVidaUtil(10, 0, 0), QString());
}

// Seeds three vehicles in the main database, while the simulations themselves live in the local
// one. That is why the checks on "Simulacion" pass TBase::Local.
class SimulacionTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Its stored life agrees with its yearly use, 30 x 20000 = 600000, and yields the 0.20 of
    // depreciation expected further down.
    camion_ = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"},
                                      {"ESTADO_VEHI", "0"},
                                      {"PRECIO_COMPRA", 120000.0},
                                      {"ANOS_VIDA", 30.0},
                                      {"KM_ANO", 20000.0},
                                      {"VIDA_UTIL", 600000.0}});
    // Measured in hours: 10 x 1000 = 10000, so depreciation is 50000 / 10000 = 5. Its plate sorts
    // before the truck's although it is inserted later, which lets the tests tell plate order from
    // insertion order.
    grua_ = Insertar("Matriculas", {{"MATRICULA", "0001-AAA"},
                                    {"ESTADO_VEHI", "4"},
                                    {"PRECIO_COMPRA", 50000.0},
                                    {"ANOS_VIDA", 10.0},
                                    {"HORAS_ANO", 1000.0},
                                    {"VIDA_UTIL", 10000.0}});
    // State 3 is the one the selector leaves out; state 4 above is still offered.
    Insertar("Matriculas", {{"MATRICULA", "9999-ZZZ"}, {"ESTADO_VEHI", "3"}, {"VIDA_UTIL", 1.0}});
  }

  // An accepted simulation of `matricula`; its CODIGO.
  int Anadir(engine::TEngineTable& tabla, const QString& matricula, double mano_obra, double combus, double consumo) {
    TEditorSimulacion ed(ctx(), tabla, TModoSimulacion::Anadir);
    ed.Mostrar();
    // EXPECT and not ASSERT, because the fatal assertions return without a value and cannot be
    // used in a function that returns int.
    EXPECT_TRUE(ed.ElegirMatricula(matricula));
    ed.ManoObra = mano_obra;
    ed.PrecioCombus = combus;
    ed.Consumo = consumo;
    // Leaving the consumption box is what computes the costs, so the three figures have to be set
    // before this call.
    ed.SalirConsumo();
    EXPECT_TRUE(ed.Aceptar());
    // Reads the table's current row, and so relies on Aceptar leaving the cursor on the row it has
    // just added.
    return calc::Entero(tabla.FieldByName("CODIGO"));
  }

  int camion_ = 0, grua_ = 0;
};

TEST_F(SimulacionTest, ElSelectorNoOfreceLosVehiculosEnTaller) {
  std::vector<QString> placas;
  for (const TVehiculoSimulacion& v : VehiculosSimulacion(ctx())) placas.push_back(v.matricula);
  EXPECT_EQ(placas, (std::vector<QString>{"0001-AAA", "1234-BCD"}));
}

TEST_F(SimulacionTest, AnadirCalculaAlSalirDelConsumoYGuardaLaFila) {
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  TEditorSimulacion ed(ctx(), tabla.t(), TModoSimulacion::Anadir);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), QStringLiteral("Añadir Simulación"));
  EXPECT_FALSE(ed.PuedeAceptar());
  // A text naming no offered vehicle (also one in the workshop) chooses none.
  EXPECT_FALSE(ed.ElegirMatricula(QStringLiteral("9999-ZZZ")));
  // Six empty texts: the data panel keeps its size when no vehicle is chosen.
  EXPECT_EQ(ed.DatosVehiculo(), std::vector<QString>(6));
  ASSERT_TRUE(ed.ElegirMatricula(QStringLiteral("1234-BCD")));
  EXPECT_EQ(ed.DatosVehiculo()[1], QStringLiteral("120.000,00"));
  EXPECT_EQ(ed.DatosVehiculo()[5], QStringLiteral("600.000,00"));
  ed.ManoObra = 0.30;
  ed.PrecioCombus = 1.20;
  // A vehicle, labour and fuel price are not enough; the consumption is still to be entered.
  EXPECT_FALSE(ed.PuedeAceptar());
  // A typed value of 0 computes nothing.
  ed.Consumo = 0;
  ed.SalirConsumo();
  EXPECT_EQ(ed.Costes().hor_km, 0);
  ed.Consumo = 0.35;
  ed.SalirConsumo();
  // The truck's figures: 0.20 + 0.16 + 0.42 + 0.30 = 1.08, the same sum as in the model's first
  // case.
  EXPECT_NEAR(ed.Costes().hor_km, 1.08, 1e-9);
  ASSERT_TRUE(ed.Aceptar());
  ASSERT_EQ(Contar("Simulacion", {}, TBase::Local), 1);
  const int codigo = calc::Entero(tabla.t().FieldByName("CODIGO"));
  // MATRICULA holds the vehicle's key and S_MATRICULA its plate as text, so both have to be
  // written.
  EXPECT_EQ(Valor("Simulacion", codigo, "MATRICULA", TBase::Local).Integer(), camion_);
  EXPECT_EQ(Textos("Simulacion", "S_MATRICULA", {}, TBase::Local), std::vector<std::string>{"1234-BCD"});
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_DEPRECIACION", TBase::Local).Float(), 0.20, 1e-9);
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_MANTENIMIENTO", TBase::Local).Float(), 0.16, 1e-9);
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_CONSUMO", TBase::Local).Float(), 0.42, 1e-9);
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_HOR_KM", TBase::Local).Float(), 1.08, 1e-9);
}

TEST_F(SimulacionTest, EditarUsaElVehiculoDeLaSimulacionYEliminarPregunta) {
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  const int codigo = Anadir(tabla.t(), QStringLiteral("0001-AAA"), 10, 1, 5);
  // The crane's depreciation of 5, 80 % of it as maintenance, 1 x 5 of consumption and 10 of
  // labour: 24 in all.
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_HOR_KM", TBase::Local).Float(), 5 + 4 + 5 + 10, 1e-9);
  {
    // The inner scope ends this editor before another one opens on the same row to delete it.
    TEditorSimulacion ed(ctx(), tabla.t(), TModoSimulacion::Editar, codigo);
    ed.Mostrar();
    EXPECT_EQ(ed.TextoMatricula(), QStringLiteral("0001-AAA"));
    EXPECT_TRUE(ed.PuedeAceptar());
    // Leaving the consumption box computes with the loaded vehicle.
    ed.Consumo = 10;
    ed.SalirConsumo();
    EXPECT_NEAR(ed.Costes().consumo, 10, 1e-9);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("Simulacion", {}, TBase::Local), 1);
  // Consumption went from 5 to 10 at a price of 1, so the total rises from 24 to 29. The count
  // above shows that the row was rewritten and not added again.
  EXPECT_NEAR(Valor("Simulacion", codigo, "COSTE_HOR_KM", TBase::Local).Float(), 5 + 4 + 10 + 10, 1e-9);

  TEditorSimulacion borrar(ctx(), tabla.t(), TModoSimulacion::Eliminar, codigo);
  borrar.Mostrar();
  EXPECT_FALSE(borrar.DatosHabilitados());
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});  // No, then Sí
  // Refusing the question leaves both the row and the editor as they were, so the same editor can
  // be accepted again with the second queued answer.
  EXPECT_FALSE(borrar.Aceptar());
  EXPECT_EQ(Contar("Simulacion", {}, TBase::Local), 1);
  EXPECT_TRUE(borrar.Aceptar());
  EXPECT_EQ(Contar("Simulacion", {}, TBase::Local), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("¿Desea ELIMINAR el registro actual?"));
}

TEST_F(SimulacionTest, LaListaOrdenaGuardaElIndiceYVaciaConPregunta) {
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  TListaSimulacion lista(ctx(), tabla.t());
  lista.Mostrar();
  {
    // Lives only for the messages of the empty list; a second one with queued answers is created
    // further down for the deletion.
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(lista.ComprobarNoVacia(QStringLiteral("Error al editar Simulación.")));
    // With no rows it reports the error without asking anything, hence three messages from three
    // calls.
    EXPECT_FALSE(lista.EliminarTodos());
    EXPECT_FALSE(lista.Imprimir(false).has_value());
    ASSERT_EQ(respuestas.Mostrados().size(), 3u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos de Simulación está vacía."));
    EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Error al eliminar Simulación."));
    EXPECT_EQ(respuestas.Mostrados()[2].texto, QStringLiteral("No hay datos para listar"));
  }
  Anadir(tabla.t(), QStringLiteral("1234-BCD"), 0.3, 1.2, 0.35);
  Anadir(tabla.t(), QStringLiteral("0001-AAA"), 10, 1, 5);
  EXPECT_EQ(lista.TextoNumReg(), QStringLiteral("2"));

  // Another title keeps the order and stores the last one again.
  EXPECT_EQ(lista.ClickTitulo("COSTE_HOR_KM"), "");
  // The default "x" tells the two cases apart: an empty result means the key was written with an
  // empty value, whereas a key never written would return "x".
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("Simulacion", "Indice", "x"), QString());
  EXPECT_EQ(lista.ClickTitulo("S_MATRICULA"), "S_MATRICULA");
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("Simulacion", "Indice", ""),
            QStringLiteral("Orden_Matri"));
  // Opened again, the list keeps the saved order.
  tabla.t().SetIndexName("");
  // The table's index was cleared just before, so whatever order this second list shows can only
  // come from the saved setting.
  TListaSimulacion otra(ctx(), tabla.t());
  otra.Mostrar();
  // The first row is the one added second, which shows that the plate order is in force.
  EXPECT_EQ(calc::Texto(tabla.t().FieldByName("S_MATRICULA")), QStringLiteral("0001-AAA"));

  common::TRespuestasSimuladas respuestas;
  // No, then Sí: the first attempt must leave both rows and the second removes them.
  respuestas.EnCola({1, 0});
  EXPECT_FALSE(otra.EliminarTodos());
  EXPECT_EQ(Contar("Simulacion", {}, TBase::Local), 2);
  EXPECT_TRUE(otra.EliminarTodos());
  EXPECT_EQ(Contar("Simulacion", {}, TBase::Local), 0);
  EXPECT_EQ(otra.TextoNumReg(), QStringLiteral("0"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("¿Desea ELIMINAR todos los registros?"));
}

TEST_F(SimulacionTest, UnaSimulacionCuyoVehiculoEntroEnTallerNoSeAceptaHastaElegirOtro) {
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  const int codigo = Anadir(tabla.t(), QStringLiteral("1234-BCD"), 0.3, 1.2, 0.35);
  // The vehicle enters the workshop after its simulation was saved, so the stored row now points
  // to a vehicle the selector no longer offers.
  Cambiar("Matriculas", camion_, {{"ESTADO_VEHI", "3"}});
  TEditorSimulacion ed(ctx(), tabla.t(), TModoSimulacion::Editar, codigo);
  ed.Mostrar();
  EXPECT_EQ(ed.TextoMatricula(), QStringLiteral("1234-BCD"));
  // The plate text comes back from the simulation but no vehicle stands behind it, and that is
  // what blocks Aceptar until another one is chosen.
  EXPECT_EQ(ed.Vehiculo(), nullptr);
  EXPECT_FALSE(ed.PuedeAceptar());
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_TRUE(ed.ElegirMatricula(QStringLiteral("0001-AAA")));
  EXPECT_TRUE(ed.Aceptar());
  // The same CODIGO now refers to the crane: accepting rewrote the row with the newly chosen
  // vehicle's key.
  EXPECT_EQ(Valor("Simulacion", codigo, "MATRICULA", TBase::Local).Integer(), grua_);
}

}  // namespace
}  // namespace vehreports::testing
