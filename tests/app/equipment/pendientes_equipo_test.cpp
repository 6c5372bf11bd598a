// The pending maintenance list: the saved filter on the machines' own rows
// (location included), the tasks' status texts and "Eliminar".
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/equipment/pendientes_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Exercises the pending list from the filter down to the tasks of each machine, then the two
// actions that start from a listed row. The fixture has A in state 0 and B in state 1, with only B
// given a location, and one 250-hour interval. A listed entry carries both its own row, which the
// actions take, and the machine's key, which the task query takes; the two must not be swapped.
class PendientesEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    estado().Config.Horas_Equipos = 300;
    estado().FiltroEquipos.Estado = -1;
    obra_ = Catalogo("LocaEqui", "LOCALIZACION", "OBRA");
    a_ = Maquina("A", "0", 100);
    b_ = Maquina("B", "1", 100);
    Cambiar("Equipos1", b_, {{"LOCALIZACION", engine::TValue(obra_)}});
    TIntervaloEqui i;
    i.Tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
    i.STarea = "ENGRASE";
    i.Horas = 250;
    // The interval is added through A alone, but with this scope B gets a pending task too, which
    // the deletion test relies on.
    i.Alcance = 1;
    AnadirIntervalo(ctx(), a_, i);
  }
  // Returns the plates in list order, so comparisons check the order as well as the members.
  std::vector<std::string> Listados(const TFiltroEquipos& f) {
    std::vector<std::string> v;
    for (const TEquipoPendiente& p : EquiposPendientes(ctx(), f)) v.push_back(p.Matricula.toStdString());
    return v;
  }
  int obra_ = 0, a_ = 0, b_ = 0;
};

TEST_F(PendientesEquipoTest, ElFiltroSeMiraEnElEquipo) {
  struct Caso {
    int estado, localizacion;
    std::vector<std::string> esperados;
  };
  // State -1 accepts every state and 3 accepts both 0 and 1, so each lists A and B; 2 matches
  // neither machine. The second number is only a flag, replaced below by the location's real key.
  for (const Caso& c : {Caso{-1, 0, {"A", "B"}}, Caso{0, 0, {"A"}}, Caso{3, 0, {"A", "B"}}, Caso{2, 0, {}},
                        Caso{-1, 1, {"B"}}}) {
    TFiltroEquipos f;
    f.Estado = c.estado;
    f.Localizacion = c.localizacion ? obra_ : 0;
    EXPECT_EQ(Listados(f), c.esperados) << c.estado << " " << c.localizacion;
  }
  const std::vector<TTareaPendiente> tareas = TareasPendientes(ctx(), a_);
  ASSERT_EQ(tareas.size(), 1u);
  EXPECT_EQ(tareas[0].Tarea, QStringLiteral("ENGRASE"));
  EXPECT_EQ(tareas[0].Estado, QStringLiteral("Faltan 250,00 Horas"));
}

TEST_F(PendientesEquipoTest, EliminarQuitaElEquipoYSusTareasPeroNoSusPlazos) {
  TFiltroEquipos todos;
  const std::vector<TEquipoPendiente> antes = EquiposPendientes(ctx(), todos);
  ASSERT_EQ(antes.size(), 2u);
  // The entries were copied before the deletion, so the removed machine's key can still be used to
  // query what is left.
  EliminarPendiente(ctx(), antes[0].Fila);
  EXPECT_EQ(Listados(todos), std::vector<std::string>{"B"});
  EXPECT_TRUE(TareasPendientes(ctx(), antes[0].Equipo).empty());
  // The interval survives in its own table; only the list entry and its pending tasks go.
  EXPECT_EQ(Contar("ProxManttoEqui", " Where Cod_Equipo = " + Cod(antes[0].Equipo)), 1);
  EXPECT_EQ(TareasPendientes(ctx(), antes[1].Equipo).size(), 1u);
}

TEST_F(PendientesEquipoTest, ActualizarPideElDerechoYElEquipoQueSigueExistiendo) {
  TFiltroEquipos todos;
  const std::vector<TEquipoPendiente> listados = EquiposPendientes(ctx(), todos);
  ASSERT_EQ(listados.size(), 2u);
  EXPECT_EQ(EquipoParaActualizar(ctx(), listados[0].Fila), listados[0].Equipo);
  common::TRespuestasSimuladas respuestas;
  // Deleted by another workstation while listed here.
  Borrar("Equipos1", listados[1].Equipo);
  // Zero means there is no machine to update, whether it is gone or the right is missing; the
  // message shown tells the two apart.
  EXPECT_EQ(EquipoParaActualizar(ctx(), listados[1].Fila), 0);
  // A still exists, so this second refusal can come only from the right withdrawn here.
  estado().Derechos = {false, true, true};
  EXPECT_EQ(EquipoParaActualizar(ctx(), listados[0].Fila), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No encuentro el Equipo seleccionado"));
  EXPECT_EQ(respuestas.Mostrados()[1].texto, common::MensajeSinDerechos(estado().sUsuario));
}

}  // namespace
}  // namespace equipos::testing
