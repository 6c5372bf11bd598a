// Deleting vehicles by criteria: the deletion filter, what a vehicle takes
// with it and what stays, its equipment with and without "Con Equipos",
// the tools returned to stock, the codes fixed at the confirmation, and a
// failure that stops the run leaving the failed vehicle whole.
#include <gtest/gtest.h>

#include "app/vehicles/eliminar_vehiculos.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/app/vehicles/pagina_fixture.h"

namespace vehicles::testing {
namespace {

using common::TRespuestasSimuladas;
using calc::testing::TFila;

TEST(FiltroMatriBorrar, CondicionesEnOrden) {
  TCriteriosEliminarVehi nada;
  TCriteriosEliminarVehi seleccionado;
  seleccionado.Seleccion = 0;
  seleccionado.Vehiculo = 12;
  seleccionado.Filtro.EstadoVehi = 0;
  TCriteriosEliminarVehi todos;
  todos.Seleccion = 1;
  todos.Vehiculo = 12;  // ignored for all vehicles
  todos.Filtro.CodEmpresa = 3;
  todos.Filtro.EstadoVehi = 5;  // not a state of this dialog
  todos.Filtro.Modelo = 4;
  todos.Filtro.FechaMatricula = QDate(2020, 2, 29);
  EXPECT_EQ(FiltroMatriBorrar(nada), "");
  EXPECT_EQ(FiltroMatriBorrar(seleccionado), "Codigo = 12 and Estado_Vehi = '0'");
  EXPECT_EQ(FiltroMatriBorrar(todos), "Empresa = 3 and Modelo = 4 and Fecha_Matricula >= '2020-02-29'");
}

class EliminarTest : public PaginaTest {
 protected:
  // A vehicle with something in every kind of record: maintenance with
  // labour and other tasks, a breakdown with labour, a route sheet with its
  // lines, tools (one from the warehouse), history rows, and two mounted
  // pieces of equipment with a breakdown each.
  struct TVehiculoCompleto {
    int codigo, mantto, averia, hoja, equipo1, equipo2, articulo, histo, histoMantto;
  };
  TVehiculoCompleto Completo(const std::string& matricula) {
    TVehiculoCompleto v{};
    v.codigo = Vehiculo(matricula, "0");
    const engine::TValue c(v.codigo);
    v.mantto = Insertar("Mantenimiento", {{"MATRICULA", c}});
    Insertar("HorasRepMantto", {{"MATRICULA", c}, {"COD_MANTTO", v.mantto}});
    Insertar("OtrasTarManttoReali", {{"MATRICULA", c}, {"COD_MANTTO", v.mantto}});
    Insertar("TareasManttoRealizadas", {{"MATRICULA", c}, {"COD_MANTTO", v.mantto}});
    Insertar("ProxMantto", {{"MATRICULA", c}});
    Insertar("QManttoPdte", {{"MATRICULA", c}});
    Insertar("PromedioMantto", {{"COD_MATRI", c}});
    v.averia = Insertar("Averias", {{"MATRICULA", c}});
    Insertar("HorasRepAver", {{"MATRICULA", c}, {"COD_AVERIA", v.averia}});
    v.hoja = Insertar("HojasRuta", {{"MATRICULA", c}});
    Insertar("ItinerariosRuta", {{"COD_RUTA", v.hoja}});
    Insertar("GastosRuta", {{"COD_RUTA", v.hoja}});
    Insertar("CombusRuta", {{"COD_RUTA", v.hoja}});
    v.articulo = Insertar("StockRep", {{"ARTICULO", "LLAVE"}, {"CANTIDAD", 7.0}});
    Insertar("Dotacion", {{"MATRICULA", c}, {"HERRAMIENTA", v.articulo}, {"CANTIDAD", 3.0}, {"DESCONT_ALMA", true}});
    Insertar("Dotacion", {{"MATRICULA", c}, {"HERRAMIENTA", v.articulo}, {"CANTIDAD", 5.0}, {"DESCONT_ALMA", false}});
    Insertar("SalidaRep", {{"MATRI_VEHI", c}, {"COD_ARTICULO", v.articulo}});
    v.equipo1 = Insertar("Equipos1", {{"MATRI_EQUI", "E-1"}, {"MATRI_VEHI", c}, {"S_MATRI_VEHI", matricula}});
    v.equipo2 = Insertar("Equipos1", {{"MATRI_EQUI", "E-2"}, {"MATRI_VEHI", c}, {"S_MATRI_VEHI", matricula}});
    Insertar("AveriasEqui", {{"COD_EQUIPO", v.equipo1}});
    Insertar("AveriasEqui", {{"COD_EQUIPO", v.equipo2}});
    v.histo = Insertar("HistoMatriculas", {{"COD_MATRI", c}, {"MATRICULA", matricula}});
    v.histoMantto = Insertar("HistoMantto", {{"MATRICULA", c}});
    return v;
  }

  static std::string Donde(const char* campo, int valor) {
    return std::string(" Where ") + campo + " = " + std::to_string(valor);
  }
  // The live rows a vehicle leaves behind (0 once it is deleted).
  int FilasVivas(const TVehiculoCompleto& v) {
    int n = 0;
    for (const char* t : {"Mantenimiento", "HorasRepMantto", "OtrasTarManttoReali", "TareasManttoRealizadas",
                          "ProxMantto", "QManttoPdte", "Averias", "HorasRepAver", "HojasRuta", "Dotacion"})
      n += Contar(t, Donde("Matricula", v.codigo));
    n += Contar("PromedioMantto", Donde("Cod_Matri", v.codigo));
    for (const char* t : {"ItinerariosRuta", "GastosRuta", "CombusRuta"}) n += Contar(t, Donde("Cod_Ruta", v.hoja));
    n += Contar("SalidaRep", Donde("Matri_Vehi", v.codigo));
    n += Contar("Matriculas", Donde("Codigo", v.codigo));
    return n;
  }

  // Runs the dialog on `matriculas` with `seleccion` (0 current, 1 all)
  // and equipment or not; the answers to its questions come from `r`.
  TResultadoEliminar Ejecutar(engine::TEngineTable& matriculas, int seleccion, bool conEquipos,
                              const std::function<void(TControlesCriteriosVehi&)>& criterios = {}) {
    TEliminarVehiculosDialogo d(ctx(), matriculas, [&] { return calc::Entero(matriculas.FieldByName("CODIGO")); });
    d.Mostrar();
    EXPECT_FALSE(d.AceptarHabilitado());
    if (criterios) criterios(d.Controles());
    d.ElegirSeleccion(seleccion);
    d.ElegirEquipos(conEquipos ? 0 : 1);
    EXPECT_TRUE(d.AceptarHabilitado());
    const TResultadoEliminar r = d.Aceptar();
    // Ready for the next run: nothing chosen (without the right nothing
    // happened at all).
    EXPECT_EQ(d.AceptarHabilitado(), !estado().fEliminar());
    if (estado().fEliminar()) {
      EXPECT_EQ(d.Controles().Criterios(), CriteriosFiltroVehi{});
    }
    return r;
  }
};

TEST_F(EliminarTest, ConEquiposBorraLoVivoYGuardaLaHistoria) {
  const TVehiculoCompleto a = Completo("1111-AAA");
  const TVehiculoCompleto b = Completo("2222-BBB");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  ASSERT_TRUE(matriculas.Locate("CODIGO", engine::TValue(a.codigo)));

  TRespuestasSimuladas r;
  r.EnCola({0});
  const TResultadoEliminar res = Ejecutar(matriculas, 0, true);
  EXPECT_EQ(res.Listados, 1);
  EXPECT_EQ(res.Eliminados, 1);
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].titulo, "Eliminar Registro");
  EXPECT_TRUE(r.Mostrados()[0].texto.endsWith("¿Desea continuar?"));
  EXPECT_EQ(r.Mostrados()[0].botonDefecto, 1);

  EXPECT_EQ(FilasVivas(a), 0);
  EXPECT_EQ(Contar("Equipos1", Donde("Matri_Vehi", a.codigo)), 0);
  EXPECT_EQ(Contar("AveriasEqui", Donde("Cod_Equipo", a.equipo1)) + Contar("AveriasEqui", Donde("Cod_Equipo", a.equipo2)), 0);
  // The warehouse line's 3 went back; the free line's 5 did not.
  EXPECT_EQ(Num("StockRep", a.articulo, "CANTIDAD"), 10.0);
  // History stays.
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Codigo", a.histo)), 1);
  EXPECT_EQ(Contar("HistoMantto", Donde("Codigo", a.histoMantto)), 1);
  // The other vehicle is whole, and the page's table lists it again.
  EXPECT_EQ(FilasVivas(b), 17);
  EXPECT_EQ(Contar("Equipos1", Donde("Matri_Vehi", b.codigo)), 2);
  EXPECT_EQ(Num("StockRep", b.articulo, "CANTIDAD"), 7.0);
  EXPECT_EQ(Matriculas(matriculas), std::vector<std::string>{"2222-BBB"});
}

TEST_F(EliminarTest, SinEquiposLosSueltaDelVehiculo) {
  const TVehiculoCompleto a = Completo("1111-AAA");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  TRespuestasSimuladas r;
  r.EnCola({0});
  EXPECT_EQ(Ejecutar(matriculas, 1, false).Eliminados, 1);
  EXPECT_EQ(FilasVivas(a), 0);
  for (int equipo : {a.equipo1, a.equipo2}) {
    EXPECT_EQ(Num("Equipos1", equipo, "MATRI_VEHI"), 0.0);
    EXPECT_EQ(Textos("Equipos1", "S_MATRI_VEHI", Donde("Codigo", equipo)), std::vector<std::string>{""});
    EXPECT_EQ(Contar("AveriasEqui", Donde("Cod_Equipo", equipo)), 1);
  }
}

TEST_F(EliminarTest, CriteriosQueNadaCumpleYRespuestaNo) {
  const int servicio = Vehiculo("0000-SRV", "0");
  const int taller = Vehiculo("0001-TLL", "2");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  ASSERT_TRUE(matriculas.Locate("CODIGO", engine::TValue(taller)));

  // The selected vehicle is not "En Servicio": nothing to delete.
  {
    TRespuestasSimuladas r;
    const TResultadoEliminar res =
        Ejecutar(matriculas, 0, false, [](TControlesCriteriosVehi& k) { k.Elegir(TCriterioVehi::Estado, 0); });
    EXPECT_EQ(res.Listados, 0);
    ASSERT_EQ(r.Mostrados().size(), 1u);
    EXPECT_EQ(r.Mostrados()[0].texto, "No hay datos para eliminar");
    EXPECT_EQ(r.Mostrados()[0].titulo, "Atención");
  }
  // All "En Servicio", answered No: nothing.
  {
    TRespuestasSimuladas r;
    r.EnCola({1});
    const TResultadoEliminar res =
        Ejecutar(matriculas, 1, false, [](TControlesCriteriosVehi& k) { k.Elegir(TCriterioVehi::Estado, 0); });
    EXPECT_EQ(res.Listados, 1);
    EXPECT_FALSE(res.Confirmado);
    EXPECT_EQ(Contar("Matriculas"), 2);
  }
  // Answered Yes: only the vehicle in state "0".
  {
    TRespuestasSimuladas r;
    r.EnCola({0});
    Ejecutar(matriculas, 1, false, [](TControlesCriteriosVehi& k) { k.Elegir(TCriterioVehi::Estado, 0); });
    EXPECT_EQ(Contar("Matriculas", Donde("Codigo", servicio)), 0);
    EXPECT_EQ(Contar("Matriculas", Donde("Codigo", taller)), 1);
  }
  // Without the delete right: the message, no question, nothing deleted.
  {
    estado().Derechos.fEliminar = false;
    TRespuestasSimuladas r;
    EXPECT_EQ(Ejecutar(matriculas, 1, false).Listados, 0);
    ASSERT_EQ(r.Mostrados().size(), 1u);
    EXPECT_EQ(r.Mostrados()[0].texto, common::MensajeSinDerechos("ADMIN"));
    EXPECT_EQ(Contar("Matriculas"), 1);
  }
}

TEST_F(EliminarTest, SoloLosVehiculosListadosAlConfirmar) {
  Vehiculo("1111-AAA", "0");
  Vehiculo("2222-BBB", "0");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  int otro = 0;
  // Another workstation adds a vehicle while the question is on screen.
  TRespuestasSimuladas r([&](const common::TDialogoMostrado&) {
    calc::TTabla t(ctx2(), calc::TBase::Principal, "Matriculas");
    t->Append();
    t.Campo("MATRICULA").SetAsString("3333-CCC");
    t.Campo("ESTADO_VEHI").SetAsString("0");
    t->Post();
    otro = calc::Entero(t.Campo("CODIGO"));
    return 0;
  });
  const TResultadoEliminar res = Ejecutar(matriculas, 1, false);
  EXPECT_EQ(res.Listados, 2);
  EXPECT_EQ(res.Eliminados, 2);
  ASSERT_GT(otro, 0);
  EXPECT_EQ(Textos("Matriculas", "MATRICULA"), std::vector<std::string>{"3333-CCC"});
}

TEST_F(EliminarTest, UnFalloParaLaEjecucionYDejaElVehiculoEntero) {
  const TVehiculoCompleto a = Completo("1111-AAA");
  const TVehiculoCompleto b = Completo("2222-BBB");
  const TVehiculoCompleto c = Completo("3333-CCC");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  // The second workstation holds vehicle B in its editor.
  calc::TTabla ajena(ctx2(), calc::TBase::Principal, "Matriculas");
  ASSERT_TRUE(ajena->Locate("CODIGO", engine::TValue(b.codigo)));
  ajena->Edit();

  TRespuestasSimuladas r;
  r.EnCola({0});
  const TResultadoEliminar res = Ejecutar(matriculas, 1, true);
  ajena->Cancel();
  EXPECT_EQ(res.Listados, 3);
  EXPECT_EQ(res.Eliminados, 1);
  EXPECT_EQ(res.Fallo, "2222-BBB");
  EXPECT_EQ(FilasVivas(a), 0);
  // B is whole: every row, its stock and its equipment as they were.
  EXPECT_EQ(FilasVivas(b), 17);
  EXPECT_EQ(Num("StockRep", b.articulo, "CANTIDAD"), 7.0);
  EXPECT_EQ(Contar("Equipos1", Donde("Matri_Vehi", b.codigo)), 2);
  EXPECT_EQ(Contar("AveriasEqui", Donde("Cod_Equipo", b.equipo1)), 1);
  // The run stopped: C was not touched.
  EXPECT_EQ(FilasVivas(c), 17);
  // The error names the plate and the vehicles deleted before it.
  ASSERT_EQ(r.Mostrados().size(), 2u);
  EXPECT_TRUE(r.Mostrados()[1].texto.contains("2222-BBB")) << r.Mostrados()[1].texto.toStdString();
  EXPECT_TRUE(r.Mostrados()[1].texto.contains("Vehículos eliminados: 1")) << r.Mostrados()[1].texto.toStdString();
}

}  // namespace
}  // namespace vehicles::testing
