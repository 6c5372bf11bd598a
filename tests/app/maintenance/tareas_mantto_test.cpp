// The maintenance task catalogue: what a delete takes with it, renaming,
// the add-only list, rights and empty-table messages.
#include <gtest/gtest.h>

#include "app/maintenance/tareas_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

// Runs the maintenance task list against a small seeded database and reads the tables back. SetUp
// gives one vehicle two tasks, with a row per task in the plan, notice, pending and done tables,
// so a delete or rename of one task can be checked against the other. Questions are answered from
// a queue that has to be filled before the call that asks, and the messages shown are read back
// afterwards. The same list class also serves the other-task catalogue, handed to its constructor.
class TareasTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    v_ = Vehiculo("1234-ABC", 0, 1000);
    uno_ = TareaCatalogo("ACEITE");
    dos_ = TareaCatalogo("FILTROS");
    for (int t : {uno_, dos_}) {
      // The plan keeps both the task's code and a copy of its name, so a rename has to reach the
      // copy as well as the catalogue.
      Insertar("IntervalosMantto", {{"MATRICULA", v_}, {"TAREA", t}, {"S_TAREA", t == uno_ ? "ACEITE" : "FILTROS"}});
      // The columns trade roles here: COD_TAREA is the code and TAREA the name. Checks on this
      // table therefore filter by Cod_Tarea.
      Insertar("ProxMantto", {{"MATRICULA", v_}, {"COD_TAREA", t}, {"TAREA", t == uno_ ? "ACEITE" : "FILTROS"}});
      Insertar("QManttoPdte", {{"MATRICULA", v_}, {"TAREA", t}});
      Insertar("TareasManttoRealizadas", {{"MATRICULA", v_}, {"TAREA", t}, {"COD_MANTTO", 1}});
      // Other tasks done carry codes of the other-task catalogue.
      Insertar("OtrasTarManttoReali", {{"MATRICULA", v_}, {"TAREA", t}, {"COD_MANTTO", 1}});
    }
    // This row names only the vehicle, no task, so a delete by task code has nothing to match in
    // it. It is checked when the whole catalogue is emptied.
    Insertar("QMantto", {{"COD_MATRI", v_}});
  }
  int v_ = 0, uno_ = 0, dos_ = 0;
};

TEST_F(TareasTest, DeletingATaskTakesItsRowsButNotTheOtherTasksDone) {
  TListaTareasMantto lista(ctx());
  common::TRespuestasSimuladas respuestas;
  // The delete asks first. Answer 0 is the one that lets it go ahead.
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.EliminarUno(dos_));
  for (const char* tabla : {"IntervalosMantto", "TareasManttoRealizadas", "QManttoPdte"}) {
    // Each table started with one row per task: 0 for the deleted code and 1 for the other shows
    // that the delete filters by task, not by vehicle.
    EXPECT_EQ(Contar(tabla, Donde("Tarea", dos_)), 0) << tabla;
    EXPECT_EQ(Contar(tabla, Donde("Tarea", uno_)), 1) << tabla;
  }
  EXPECT_EQ(Contar("ProxMantto", Donde("Cod_Tarea", dos_)), 0);
  // These two rows hold the same numbers as uno_ and dos_, so a delete that matched on the number
  // alone would leave one.
  EXPECT_EQ(Contar("OtrasTarManttoReali"), 2);
  EXPECT_EQ(lista.NumRegistros(), 1);
}

TEST_F(TareasTest, DeletingAllEmptiesThePlansAndNotices) {
  TListaTareasMantto lista(ctx());
  TProgresoGrabado progreso;  // open while the tables are emptied, after the question
  lista.Progreso = &progreso;
  common::TRespuestasSimuladas respuestas(progreso.Mensajes());
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.EliminarTodos());
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea ELIMINAR TODOS los registros?");
  // The recorder would add a "mensaje:" entry for a message reaching it and a "pasos N" entry for
  // steps, so two bare entries mean that neither came between opening and closing.
  EXPECT_EQ(progreso.Pasos(), (std::vector<std::string>{"abrir Actualizando", "cerrar"}));
  for (const char* tabla : {"TareasMantto", "IntervalosMantto", "TareasManttoRealizadas", "QManttoPdte",
                            "ProxMantto", "QMantto"}) {
    EXPECT_EQ(Contar(tabla), 0) << tabla;
  }
  EXPECT_EQ(Contar("OtrasTarManttoReali"), 2);
  // Now empty: the message, nothing asked.
  EXPECT_FALSE(lista.EliminarUno(uno_));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Tarea de Mantenimiento está vacía.");
  EXPECT_FALSE(lista.EliminarMarcados({}));
}

TEST_F(TareasTest, MarkedDeletionNeedsMarksAndRights) {
  TListaTareasMantto lista(ctx());
  common::TRespuestasSimuladas respuestas;
  // The tasks are still there, so the message is about the missing marks and not about an empty
  // table.
  EXPECT_FALSE(lista.EliminarMarcados({}));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "NO existen registros marcados");
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.EliminarMarcados({uno_, dos_}));
  EXPECT_EQ(lista.NumRegistros(), 0);
  estado().Derechos.fEliminar = false;
  // The marked delete left the catalogue empty. Without a new task the next call could be refused
  // for that reason instead of for the missing right.
  TareaCatalogo("OTRA");
  EXPECT_FALSE(lista.EliminarTodos());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Operación no permitida a "));
  EXPECT_EQ(lista.NumRegistros(), 1);
}

TEST_F(TareasTest, RenamingCarriesTheNameIntoThePlans) {
  TListaTareasMantto lista(ctx());
  // A change of case alone is no change, so accepting stays disabled; a blank name is refused too.
  EXPECT_FALSE(TListaTareasMantto::AceptarNombreHabilitado(2, "aceite", "ACEITE"));
  EXPECT_TRUE(TListaTareasMantto::AceptarNombreHabilitado(2, "ACEITE Y FILTRO", "ACEITE"));
  EXPECT_FALSE(TListaTareasMantto::AceptarNombreHabilitado(1, " ", ""));
  // The name is stored in capitals. The code stays uno_, which is how the three tables are looked
  // up below.
  ASSERT_TRUE(lista.Renombrar(uno_, "cambio de aceite"));
  EXPECT_EQ(Textos("TareasMantto", "TAREA", Donde("Codigo", uno_)), std::vector<std::string>{"CAMBIO DE ACEITE"});
  EXPECT_EQ(Textos("IntervalosMantto", "S_TAREA", Donde("Tarea", uno_)),
            std::vector<std::string>{"CAMBIO DE ACEITE"});
  EXPECT_EQ(Textos("ProxMantto", "TAREA", Donde("Cod_Tarea", uno_)), std::vector<std::string>{"CAMBIO DE ACEITE"});
  // Opened from the interval dialog the list only adds.
  TListaTareasMantto solo(ctx(), true);
  EXPECT_FALSE(solo.EditarHabilitado());
  EXPECT_FALSE(solo.Renombrar(uno_, "OTRO"));
  EXPECT_FALSE(solo.EliminarUno(uno_));
  // Adding still works in this mode and returns the new task's code, with the name again put in
  // capitals.
  EXPECT_GT(solo.Anadir("engrase"), 0);
  EXPECT_EQ(Contar("TareasMantto", "Where Tarea = 'ENGRASE'"), 1);
}

TEST_F(TareasTest, OtherTasksDeleteTheirDoneRowsAndRenameTheirCopies) {
  const int cambio = Insertar("OtrasTareasMantto", {{"TAREA", "LAVADO"}});
  // No done row is inserted for this code. The one counted for it at the end is from SetUp, whose
  // rows carry uno_ and dos_.
  const int otra = Insertar("OtrasTareasMantto", {{"TAREA", "ENGRASE"}});
  Insertar("OtrasTarManttoReali", {{"MATRICULA", v_}, {"TAREA", cambio}, {"S_TAREA", "LAVADO"}, {"COD_MANTTO", 2}});
  Insertar("HistoOtrasTarManReali", {{"MATRICULA", v_}, {"TAREA", cambio}, {"S_TAREA", "LAVADO"}, {"COD_MANTTO", 3}});
  TListaTareasMantto lista(ctx(), false, CatalogoOtrasTareasMantto());
  ASSERT_TRUE(lista.Renombrar(cambio, "lavado completo"));
  EXPECT_EQ(Contar("OtrasTarManttoReali", "Where S_Tarea = 'LAVADO COMPLETO'"), 1);
  // A rename reaches the history copy too, while the delete further down removes the current done
  // row and leaves the history row in place.
  EXPECT_EQ(Textos("HistoOtrasTarManReali", "S_TAREA"), std::vector<std::string>{"LAVADO COMPLETO"});
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.EliminarUno(cambio));
  EXPECT_EQ(Contar("OtrasTarManttoReali", Donde("Tarea", cambio)), 0);
  EXPECT_EQ(Contar("HistoOtrasTarManReali"), 1);
  // The other task's code is its own catalogue's: the tasks done stay.
  EXPECT_EQ(Contar("OtrasTarManttoReali", Donde("Tarea", otra)), 1);
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 2);
  EXPECT_FALSE(lista.EliminarTodos());  // not offered here
  EXPECT_EQ(lista.NumRegistros(), 1);
  EXPECT_EQ(Contar("OtrasTareasMantto", Donde("Codigo", otra)), 1);
}

}  // namespace
}  // namespace mantto::testing
