// The maintenance report's criteria: condition texts, the dialog's rules
// and the rows it stages for the report of all tasks and the task report.
#include <gtest/gtest.h>

#include "tests/app/maintenance/informes/informes_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

using app::lists::TCriteriosVehiculos;

TEST(CondicionesInformeMantto, TextsJoinTheSetCriteriaInTheirOrder) {
  TCriteriosVehiculos todo;
  todo.SoloUno = true;
  todo.Vehiculo = 7;
  todo.Estado = 5;
  todo.Empresa = 2;
  todo.Tipo = 3;
  todo.Marca = 4;
  todo.Modelo = 5;
  todo.Localizacion = 6;
  todo.FechaMatricula = QDate(2020, 1, 31);
  todo.FechaAlta = QDate(2021, 2, 1);
  TCriteriosVehiculos estado4;
  estado4.Estado = 4;
  estado4.SoloUno = true;  // no vehicle code: no condition
  TCriteriosVehiculos historico = estado4;
  historico.Vehiculo = 9;
  const QDate d1(2025, 1, 1), d2(2025, 12, 31);
  struct Caso {
    QString obtenido;
    const char* esperado;
  } casos[] = {
      {CondicionMatriculas(todo),
       " Where Codigo = 7 and (Estado_Vehi = '0' or Estado_Vehi = '1' or Estado_Vehi = '2' or Estado_Vehi = '3')"
       " and Empresa = 2 and Tipo_Vehi = 3 and Marca = 4 and Modelo = 5 and Localizacion = 6"
       " and Fecha_Matricula >= '2020-01-31' and Fecha_Alta >= '2021-02-01'"},
      {CondicionMatriculas(estado4), " Where Estado_Vehi = '4'"},
      {CondicionMatriculas(historico, "Cod_Matri"), " Where Cod_Matri = 9 and Estado_Vehi = '4'"},
      {CondicionMatriculas({}), ""},
      {CondicionMantenimientos(7, 3, d1, d2),
       " Where Matricula = 7 and Taller = 3 and Fecha >= '2025-01-01' and Fecha <= '2025-12-31'"},
      {CondicionMantenimientos(7, 3, d1, d2, true),
       " Where Matricula = 7 and Fecha >= '2025-01-01' and Fecha <= '2025-12-31' and Taller = 3"},
      {CondicionMantenimientos(0, 0, {}, d2), " Where Fecha <= '2025-12-31'"},
      {CondicionManttoEquipos(4, 3, d1, {}), " Where Cod_Equipo = 4 and Fecha >= '2025-01-01' and Taller = 3"},
      {CondicionTareas(7, 2, 11, d1, d2),
       " Where Matricula = 7 and Tarea = 2 and Cod_Mantto = 11 and Fecha >= '2025-01-01' and Fecha <= '2025-12-31'"},
      {CondicionTareas(4, 0, 11, {}, {}, "Cod_Equipo"), " Where Cod_Equipo = 4 and Cod_Mantto = 11"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido.toStdString(), c.esperado);
}

TEST(DialogoInformeMantto, ChoicesDriveTheCriteriaAndTheEnabledControls) {
  calc::CalcContext ctx;
  TFiltroListaMantto d(ctx);
  d.Mostrar();
  EXPECT_FALSE(d.AceptarHabilitado());
  EXPECT_TRUE(d.Criterios().ManoObra && d.Criterios().Materiales);
  EXPECT_FALSE(d.TareaHabilitada() || d.OtraTareaHabilitada());
  d.ElegirVehiculos(0);
  EXPECT_TRUE(d.AceptarHabilitado());
  EXPECT_TRUE(d.Criterios().SoloUno);
  d.ElegirEquipos(0);
  EXPECT_TRUE(d.Criterios().ConEquipos);

  // Cost sections.
  d.ElegirSecciones(1);
  EXPECT_FALSE(d.Criterios().ManoObra);
  EXPECT_TRUE(d.Criterios().Materiales);
  d.ElegirSecciones(0);
  EXPECT_TRUE(d.Criterios().ManoObra);
  EXPECT_FALSE(d.Criterios().Materiales);

  // A click beside the sort items orders by date only while none is chosen.
  d.ElegirOrden(-1);
  EXPECT_EQ(d.Criterios().Indice, "Orden_Fecha");
  EXPECT_EQ(d.Criterios().TituloOrden, " Ordenado por Fecha");
  EXPECT_EQ(d.OpcionOrden(), -1);
  d.ElegirOrden(4);
  d.ElegirOrden(-1);
  EXPECT_EQ(d.Criterios().Indice, "Orden_Factura");
  EXPECT_EQ(d.Criterios().TituloOrden, " Ordenado por Factura");

  // Task kinds: a chosen task, cleared, returns to the report of all tasks.
  d.ElegirTipoTarea(0);
  EXPECT_TRUE(d.TareaHabilitada());
  EXPECT_FALSE(d.OtraTareaHabilitada());
  EXPECT_FALSE(d.QuitarTareaHabilitado());
  d.ElegirTarea(5);
  EXPECT_TRUE(d.QuitarTareaHabilitado());
  EXPECT_TRUE(d.ListaTareas());
  d.QuitarTarea();
  EXPECT_EQ(d.Criterios().Tarea, 0);
  EXPECT_FALSE(d.ListaTareas());
  EXPECT_FALSE(d.TareaHabilitada());

  // Dates: incomplete text is no date, a complete wrong one is refused and
  // the date kept.
  d.CambiarDesde("01/02/2025");
  EXPECT_EQ(d.Criterios().Desde, QDate(2025, 2, 1));
  EXPECT_TRUE(d.QuitarDesdeHabilitado());
  EXPECT_THROW(d.CambiarDesde("31/02/2025"), std::invalid_argument);
  EXPECT_EQ(d.Criterios().Desde, QDate(2025, 2, 1));
  d.CambiarDesde("01/02/20__");
  EXPECT_FALSE(d.Criterios().Desde.isValid());
  d.QuitarDesde();
  EXPECT_FALSE(d.QuitarDesdeHabilitado());
  d.CambiarHasta("31/12/2025");
  d.ElegirTaller(3);
  EXPECT_TRUE(d.QuitarTallerHabilitado());

  // Limpiar: as a new dialog, sort and vehicle choice included.
  d.Limpiar();
  EXPECT_FALSE(d.AceptarHabilitado());
  EXPECT_EQ(d.OpcionEquipos(), 1);
  EXPECT_FALSE(d.Criterios().ConEquipos || d.Criterios().SoloUno);
  EXPECT_TRUE(d.Criterios().Indice.isEmpty() && d.Criterios().TituloOrden.isEmpty());
  EXPECT_EQ(d.Criterios().Taller, 0);
  EXPECT_FALSE(d.Criterios().Hasta.isValid());
  EXPECT_FALSE(d.QuitarHastaHabilitado());
  EXPECT_EQ(d.OpcionSecciones(), 2);

  // Cancelar drops workshop, dates and tasks; the next Show resets the rest.
  d.ElegirTaller(3);
  d.ElegirOtraTarea(2);
  d.CambiarHasta("31/12/2025");
  d.ElegirOrden(1);
  d.Cancelar();
  EXPECT_EQ(d.Criterios().Taller + d.Criterios().OtraTarea, 0);
  EXPECT_FALSE(d.Criterios().Hasta.isValid());
  d.Mostrar();
  EXPECT_TRUE(d.Criterios().Indice.isEmpty());
  EXPECT_EQ(d.OpcionOrden(), -1);
}

class StagingTest : public InformesTest {
 protected:
  void SetUp() override {
    InformesTest::SetUp();
    a_ = VehiculoDe("1111-AAA", "NORTE");
    b_ = VehiculoDe("2222-BBB", "SUR");
    aceite_ = TareaCatalogo("ACEITE");
    filtro_ = TareaCatalogo("FILTROS");
    a2_ = Mantto(a_, QDate(2025, 6, 1), 120000, "RUIDO EN CAJA");
    a1_ = Mantto(a_, QDate(2025, 3, 1), 110000);
    b1_ = Mantto(b_, QDate(2025, 4, 1), 50000, "", otroTaller_ = Insertar("Talleres", {{"TALLER", "SUR"}}));
    TareaHecha(a_, a1_, aceite_, "ACEITE", QDate(2025, 3, 1));
    TareaHecha(a_, a1_, filtro_, "FILTROS", QDate(2025, 3, 1));
    TareaHecha(a_, a1_, 1, "LAVADO", QDate(2025, 3, 1), true);
    TareaHecha(a_, a2_, filtro_, "FILTROS", QDate(2025, 6, 1));
    TareaHecha(b_, b1_, aceite_, "ACEITE", QDate(2025, 4, 1));
    grua_ = Equipo(a_, "77", "NORTE");
    e1_ = ManttoEquipo(grua_, QDate(2025, 1, 10), "CABLE NUEVO");
    Insertar("TareasMttoEquiRealizadas",
             {{"COD_EQUIPO", grua_}, {"COD_MANTTO", e1_}, {"TAREA", aceite_}, {"S_TAREA", "ACEITE"},
              {"FECHA", calc::DiaMotor(QDate(2025, 1, 10))}});
  }
  int Staging(const TCriteriosListaMantto& c, bool soloUno = false, int vehiculo = 0) {
    app::lists::TProgreso progreso;
    return PrepararInformeMantto(ctx(), c, CriteriosInforme(ctx(), soloUno, vehiculo), progreso);
  }
  int Tareas(const TCriteriosListaMantto& c, TTipoTareaInforme tipo) {
    app::lists::TProgreso progreso;
    return PrepararListaTareas(ctx(), c, tipo, CriteriosInforme(ctx(), false, 0), progreso);
  }
  int a_ = 0, b_ = 0, aceite_ = 0, filtro_ = 0, a1_ = 0, a2_ = 0, b1_ = 0, grua_ = 0, e1_ = 0, otroTaller_ = 0;
};

TEST_F(StagingTest, AllTasksReportListsEachVehiclesRecordsByDateThenItsEquipment) {
  TCriteriosListaMantto c;
  c.ConEquipos = true;
  ASSERT_EQ(Staging(c), 4);
  const std::vector<TFilaListaMantto> filas = Lista();
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0], (TFilaListaMantto{"1111-AAA", "U-1", "NORTE", "TALLER NORTE", "", a_, a1_, 1, 110000,
                                         QDate(2025, 3, 1)}));
  EXPECT_EQ(filas[1].Registro, a2_);
  EXPECT_EQ(filas[1].Observaciones, "RUIDO EN CAJA");
  // The equipment's record after the vehicle's own, with the equipment's
  // columns and no vehicle code.
  EXPECT_EQ(filas[2], (TFilaListaMantto{"EQ-77", "77", "NORTE", "TALLER NORTE", "CABLE NUEVO", 0, e1_, 2, 0,
                                         QDate(2025, 1, 10)}));
  EXPECT_EQ(filas[3].Matricula, "2222-BBB");
  // Every task and other task of the vehicle records, none of equipment.
  EXPECT_EQ(Contar("ListaTarMttoReali", "", calc::TBase::Local), 4);
  EXPECT_EQ(Contar("ListaTarMttoReali", Donde("Cod_Mantto", a1_), calc::TBase::Local), 2);
  EXPECT_EQ(Textos("ListaOTMttoReali", "S_TAREA", "", calc::TBase::Local), std::vector<std::string>{"LAVADO"});
  // Sorted by invoice afterwards (the index the dialog sets).
  EXPECT_EQ(Registros("Orden_Factura"), (std::vector<int>{a1_, a2_, b1_, e1_}));

  // Sin Equipos, a workshop and a date range narrow the records.
  c.ConEquipos = false;
  c.Taller = taller_;
  c.Desde = QDate(2025, 5, 1);
  ASSERT_EQ(Staging(c), 1);
  EXPECT_EQ(Registros(), std::vector<int>{a2_});
  EXPECT_EQ(Contar("ListaOTMttoReali", "", calc::TBase::Local), 0);  // emptied first
  c = {};
  c.Taller = otroTaller_;
  ASSERT_EQ(Staging(c), 1);
  EXPECT_EQ(Registros(), std::vector<int>{b1_});
  c = {};
  EXPECT_EQ(Staging(c, true, b_), 1);
}

TEST_F(StagingTest, TaskReportListsARecordOnceWithItsMatchingTasks) {
  TCriteriosListaMantto c;
  ASSERT_EQ(Tareas(c, TTipoTareaInforme::Mantenimiento), 3);
  EXPECT_EQ(Registros(), (std::vector<int>{a2_, a1_, b1_}));  // as the query returns them
  EXPECT_EQ(Contar("ListaTarMttoReali", Donde("Cod_Mantto", a1_), calc::TBase::Local), 2);
  EXPECT_EQ(Lista()[0].Observaciones, "RUIDO EN CAJA");  // the notes come along

  c.Tarea = aceite_;
  c.ConEquipos = true;
  ASSERT_EQ(Tareas(c, TTipoTareaInforme::Mantenimiento), 3);
  const std::vector<TFilaListaMantto> filas = Lista();
  EXPECT_EQ(filas[0].Registro, a1_);
  EXPECT_EQ(filas[1].Registro, e1_);  // the crane holds the task too
  EXPECT_EQ(filas[1].Orden, 2);
  EXPECT_EQ(filas[1].Observaciones, "CABLE NUEVO");
  EXPECT_EQ(filas[2].Registro, b1_);
  EXPECT_EQ(Textos("ListaTarMttoReali", "S_TAREA", Donde("Cod_Mantto", a1_), calc::TBase::Local),
            std::vector<std::string>{"ACEITE"});

  // Other tasks: only the record holding one; the task table stays empty.
  c = {};
  ASSERT_EQ(Tareas(c, TTipoTareaInforme::OtrasTareas), 1);
  EXPECT_EQ(Registros(), std::vector<int>{a1_});
  EXPECT_EQ(Contar("ListaTarMttoReali", "", calc::TBase::Local), 0);
  EXPECT_EQ(Contar("ListaOTMttoReali", "", calc::TBase::Local), 1);
  c.OtraTarea = 99;
  EXPECT_EQ(Tareas(c, TTipoTareaInforme::OtrasTareas), 0);
}

TEST_F(StagingTest, AcceptChecksTheVehicleListAndTheMainVehicleFilter) {
  TFiltroListaMantto d(ctx());
  d.Mostrar();
  d.ElegirVehiculos(0);
  d.ElegirOrden(2);
  {
    // The selected vehicle outside the main filter gives nothing.
    Cambiar("Matriculas", b_, {{"ESTADO_VEHI", "4"}});
    estado().FiltroVehiculos.Estado = 5;
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(d.Aceptar(b_), TFiltroListaMantto::TResultado::SinDatos);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos de mantenimiento");
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
    // All vehicles: states 0 to 3, the retired one left out.
    d.ElegirVehiculos(1);
    EXPECT_EQ(d.Aceptar(b_), TFiltroListaMantto::TResultado::Informe);
    EXPECT_EQ(Registros("Orden_Fecha"), (std::vector<int>{a1_, a2_}));
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  }
  // No vehicle in the list: nothing is staged.
  estado().FiltroVehiculos.Estado = 1;
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(d.Aceptar(a_), TFiltroListaMantto::TResultado::Vacia);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Mantenimientos está vacía");
  EXPECT_EQ(Lista().size(), 2u);
}

// Staging shows the progress window as "Generando Informe", every step of
// the walk moving its bar; it is closed before the "nothing" message and
// never opened when the vehicle list is empty.
TEST_F(StagingTest, AcceptShowsTheStagingInTheReportProgressWindow) {
  TFiltroListaMantto d(ctx());
  d.Mostrar();
  d.ElegirVehiculos(1);
  d.ElegirOrden(2);
  int pasos = 0;
  {
    app::lists::TProgreso contar([&pasos](int) { ++pasos; });
    PrepararInformeMantto(ctx(), d.Criterios(), CriteriosInforme(ctx(), false, 0), contar);
  }
  ASSERT_GE(pasos, 3);  // at least the three records
  TProgresoGrabado progreso;
  d.Progreso = &progreso;
  common::TRespuestasSimuladas respuestas(progreso.Mensajes());
  EXPECT_EQ(d.Aceptar(a_), TFiltroListaMantto::TResultado::Informe);
  EXPECT_EQ(progreso.Pasos(),
            (std::vector<std::string>{"abrir Informe", "pasos " + std::to_string(pasos), "cerrar"}));

  d.CambiarDesde("01/01/2030");
  TProgresoGrabado nada;
  d.Progreso = &nada;
  common::TRespuestasSimuladas mensajes(nada.Mensajes());
  EXPECT_EQ(d.Aceptar(a_), TFiltroListaMantto::TResultado::SinDatos);
  ASSERT_GE(nada.Pasos().size(), 3u);
  EXPECT_EQ(nada.Pasos().front(), "abrir Informe");
  EXPECT_EQ(std::vector<std::string>(nada.Pasos().end() - 2, nada.Pasos().end()),
            (std::vector<std::string>{"cerrar", "mensaje: No hay datos de mantenimiento"}));

  estado().FiltroVehiculos.Estado = 1;  // no vehicle in the list
  TProgresoGrabado vacia;
  d.Progreso = &vacia;
  common::TRespuestasSimuladas otra(vacia.Mensajes());
  EXPECT_EQ(d.Aceptar(a_), TFiltroListaMantto::TResultado::Vacia);
  EXPECT_EQ(vacia.Pasos(), std::vector<std::string>{"mensaje: La base de datos de Mantenimientos está vacía"});
}

}  // namespace
}  // namespace mantto::testing
