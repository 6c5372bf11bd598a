// The works chain of a machine, its hours and the move to history.
#include <stdexcept>

#include "app/equipment/trabajos_equipo.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

class TrabajosEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    e1_ = Maquina("E1", "0", 250);
  }
  int Trabajo(const QDate& fecha, double actual) {
    TEditorTrabajo t(ctx(), e1_);
    t.CambiarFecha(fecha);
    t.Datos().Actual = actual;
    return t.Aceptar();
  }
  void Lecturas(int trabajo, double anterior, double actual) {
    EXPECT_DOUBLE_EQ(Num("TrabajosEqui", trabajo, "HORAS_ANTERIOR"), anterior) << trabajo;
    EXPECT_DOUBLE_EQ(Num("TrabajosEqui", trabajo, "HORAS_ACTUAL"), actual) << trabajo;
    EXPECT_DOUBLE_EQ(Num("TrabajosEqui", trabajo, "HORAS_TRABAJO"), actual - anterior) << trabajo;
  }
  int e1_ = 0;
};

TEST_F(TrabajosEquipoTest, LaCadenaSigueLasLecturasYSubeLasHorasDelEquipo) {
  TEditorTrabajo primero(ctx(), e1_);
  EXPECT_EQ(primero.Datos().Fecha, QDate(2024, 1, 10));
  EXPECT_DOUBLE_EQ(primero.Datos().Anterior, 250.0);  // the machine's hours
  primero.Datos().Actual = 260;
  const int t1 = primero.Aceptar();
  Lecturas(t1, 250, 260);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 260.0);

  TEditorTrabajo segundo(ctx(), e1_);
  segundo.CambiarFecha(QDate(2024, 1, 20));
  EXPECT_DOUBLE_EQ(segundo.Datos().Anterior, 260.0);
  segundo.Datos().Actual = 300;
  const int t2 = segundo.Aceptar();
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 300.0);

  // Editing the first moves the second by the change, keeping its 40 h.
  TEditorTrabajo edicion(ctx(), e1_, t1);
  edicion.Datos().Actual = 270;
  edicion.Aceptar();
  Lecturas(t1, 250, 270);
  Lecturas(t2, 270, 310);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 310.0);
}

TEST_F(TrabajosEquipoTest, UnTrabajoIntercaladoSeRebasaYBorrarCierraElHueco) {
  const int t1 = Trabajo(QDate(2024, 1, 10), 260);
  TEditorTrabajo tercero(ctx(), e1_);
  tercero.Datos().Fecha = QDate(2024, 1, 20);
  tercero.Datos().Anterior = 260;
  tercero.Datos().Actual = 300;
  const int t3 = tercero.Aceptar();
  // A work typed between them: 5 h on its own readings, rebased on the first.
  TEditorTrabajo medio(ctx(), e1_);
  medio.Datos().Fecha = QDate(2024, 1, 15);
  medio.Datos().Anterior = 100;
  medio.Datos().Actual = 105;
  const int t2 = medio.Aceptar();
  Lecturas(t2, 260, 265);
  Lecturas(t3, 265, 305);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 305.0);

  TEditorTrabajo(ctx(), e1_, t2).Eliminar();
  EXPECT_EQ(Contar("TrabajosEqui"), 2);
  Lecturas(t3, 260, 300);
  // The machine's hours are never lowered.
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 305.0);
  // Deleting the first leaves the next as it is.
  TEditorTrabajo(ctx(), e1_, t1).Eliminar();
  Lecturas(t3, 260, 300);
  // Hours above every reading stay through an edit, an add and a delete.
  Cambiar("Equipos1", e1_, {{"HORAS_TRABAJO", engine::TValue(1000.0)}});
  TEditorTrabajo edicion(ctx(), e1_, t3);
  edicion.Datos().Actual = 320;
  edicion.Aceptar();
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 1000.0);
  const int t4 = Trabajo(QDate(2024, 2, 1), 330);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 1000.0);
  TEditorTrabajo(ctx(), e1_, t4).Eliminar();
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 1000.0);
  // Deleting the only work left changes no hours.
  Cambiar("Equipos1", e1_, {{"HORAS_TRABAJO", engine::TValue(320.0)}});
  TEditorTrabajo(ctx(), e1_, t3).Eliminar();
  EXPECT_EQ(Contar("TrabajosEqui"), 0);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 320.0);
}

TEST_F(TrabajosEquipoTest, UnTrabajoQueCambiaDeFechaArrastraLaCadenaDesdeSuSitioAnterior) {
  const int t1 = Trabajo(QDate(2024, 1, 10), 260);  // 250 -> 260
  const int t2 = Trabajo(QDate(2024, 1, 20), 300);  // 260 -> 300
  const int t3 = Trabajo(QDate(2024, 1, 30), 310);  // 300 -> 310
  // The second moves after the third: the third now follows the first.
  TEditorTrabajo edicion(ctx(), e1_, t2);
  edicion.Datos().Fecha = QDate(2024, 2, 5);
  edicion.Aceptar();
  Lecturas(t1, 250, 260);
  Lecturas(t3, 260, 270);
  Lecturas(t2, 260, 300);  // the edited work keeps what was typed
}

TEST_F(TrabajosEquipoTest, UnFalloAlAceptarDejaLaCadenaComoEstaba) {
  const int t1 = Trabajo(QDate(2024, 1, 10), 260);
  const int t2 = Trabajo(QDate(2024, 1, 20), 300);
  TEditorTrabajo edicion(ctx(), e1_, t1);
  edicion.Datos().Actual = 280;
  edicion.TrasEncadenar = [] { throw std::runtime_error("fallo simulado"); };
  EXPECT_THROW(edicion.Aceptar(), std::runtime_error);
  Lecturas(t1, 250, 260);
  Lecturas(t2, 260, 300);
  EXPECT_DOUBLE_EQ(Num("Equipos1", e1_, "HORAS_TRABAJO"), 300.0);
}

TEST_F(TrabajosEquipoTest, PasarAlHistoricoMueveLoElegidoYDejaLoQueOtroPuestoAnade) {
  const int t1 = Trabajo(QDate(2024, 1, 10), 260);
  const int t2 = Trabajo(QDate(2024, 1, 20), 300);
  TMoverTrabajos m;
  m.Uno = true;
  m.Equipo = e1_;
  m.Hasta = QDate(2024, 1, 15);
  int anadido = 0;
  const int movidos = MoverTrabajosAHistorico(ctx(), m, [&](int) {
    // Another workstation posts a work in the moved range meanwhile.
    if (anadido != 0) return;
    calc::TTabla t(ctx2(), calc::TBase::Principal, "TrabajosEqui");
    t->Append();
    t.Campo("COD_EQUIPO").SetAsInteger(e1_);
    t.Campo("FECHA_INI").SetAsFloat(calc::DiaMotor(QDate(2024, 1, 12)));
    t->Post();
    anadido = calc::Entero(t.Campo("CODIGO"));
  });
  EXPECT_EQ(movidos, 1);
  EXPECT_EQ(Contar("TrabajosEqui", " Where Codigo = " + Cod(t1)), 0);
  EXPECT_EQ(Contar("TrabajosEqui", " Where Codigo = " + Cod(t2)), 1);
  ASSERT_NE(anadido, 0);
  EXPECT_EQ(Contar("TrabajosEqui", " Where Codigo = " + Cod(anadido)), 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = " + Cod(e1_)), 1);
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
}

TEST_F(TrabajosEquipoTest, TodosLosEquiposSigueElFiltroGuardado) {
  const int e2 = Maquina("E2", "1", 10);
  const int e3 = Maquina("E3", "2", 10);
  Trabajo(QDate(2024, 1, 5), 255);
  for (int e : {e2, e3}) {
    Insertar("TrabajosEqui", {{"COD_EQUIPO", engine::TValue(e)}, {"FECHA_INI", Dia(2024, 1, 5)}});
  }
  TMoverTrabajos m;
  m.Uno = false;
  m.Filtro.Estado = 3;  // "En Servicio y Taller": E1 and E2
  EXPECT_EQ(MoverTrabajosAHistorico(ctx(), m), 2);
  EXPECT_EQ(Contar("TrabajosEqui", " Where Cod_Equipo = " + Cod(e3)), 1);
  EXPECT_EQ(Contar("TrabajosEqui"), 1);
  EXPECT_EQ(Contar("HistoEquipos"), 2);
}

// The editor's caption names the action and, for a work, its machine; Accept
// waits for both readings, whatever their values.
TEST_F(TrabajosEquipoTest, ElEditorSeTitulaPorSuModoYAceptaConLasDosLecturas) {
  Cambiar("Equipos1", e1_, {{"COD_EQUIPO", engine::TValue(std::string("U-7"))}});
  EXPECT_EQ(TEditorTrabajo(ctx(), e1_).Titulo(), QStringLiteral("Añadir Horas de Trabajo"));
  const int t = Trabajo(QDate(2025, 3, 1), 260);
  EXPECT_EQ(TEditorTrabajo(ctx(), e1_, t).Titulo(), QStringLiteral("Editar Trabajo,  E1 / U-7"));
  EXPECT_EQ(TEditorTrabajo(ctx(), e1_, t).Titulo(true), QStringLiteral("Eliminar Trabajo,  E1 / U-7"));
  const struct {
    const char *anterior, *actual;
    bool acepta;
  } casos[] = {{"250", "", false}, {"", "260", false}, {"  ", "260", false}, {"250", "260", true},
               {"250", "0", true},  {"300", "290", true}};
  for (const auto& c : casos)
    EXPECT_EQ(TEditorTrabajo::PuedeAceptar(c.anterior, c.actual), c.acepta) << c.anterior << " / " << c.actual;
}

}  // namespace
}  // namespace equipos::testing
