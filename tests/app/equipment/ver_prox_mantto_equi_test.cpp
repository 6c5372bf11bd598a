// The next maintenance of a machine: its rows in the view's order, due in
// red by hours (HORAS_EQUIPOS) or by days (DIAS_MANTTO_EQUI), the caption,
// and the deletion of a row (right, question, the machine's notices gone
// with its last row).
#include <map>

#include "app/maintenance/prox_mantto_vista.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class VerProxManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    estado().Config.Horas_Equipos = 50;
    estado().Config.Dias_Mantto_Equi = 30;
    // T2 by hours and date, T3 by date only (planned from an interval).
    t2_ = Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T2"}, {"HORASPROXMANTTO", 1400.0},
                                      {"FECHAPROXMANTTO", calc::DiaMotor(QDate(2025, 7, 15))}});
    t3_ = Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T3"},
                                      {"FECHAPROXMANTTO", calc::DiaMotor(QDate(2025, 7, 2))}});
  }
  int t2_ = 0, t3_ = 0;
};

TEST_F(VerProxManttoEquiTest, RowsDueByHoursOrDaysAreRedUnderTheMachinesCaption) {
  mantto::TVerProxMantto v(ctx(), e1_, ini_, mantto::TipoManttoEquipo());
  v.Mostrar();
  EXPECT_EQ(v.Titulo(), QStringLiteral("Ver Próximo Mantenimiento CARRETILLA / E-0100"));
  ASSERT_EQ(v.Filas().size(), 3u);
  struct TCaso {
    const char* tarea;
    double horas;
    bool rojo;
  };
  const TCaso casos[] = {{"T1", 1300, true}, {"T2", 1400, false}, {"T3", 0, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(casos[i].tarea);
    EXPECT_EQ(v.Filas()[i].Tarea, QString::fromLatin1(casos[i].tarea));
    EXPECT_DOUBLE_EQ(v.Filas()[i].HorasProx, casos[i].horas);
    EXPECT_EQ(v.Filas()[i].Rojo, casos[i].rojo);
  }
  // Sorted by due date (T3, T2, then T1's), kept under the machines' section.
  v.ClicTitulo("FECHAPROXMANTTO");
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("VerProxManttoEqui", "OrdenIndice", "?"),
            QStringLiteral("Orden_FeProxMantto"));
  EXPECT_EQ(v.Filas().front().Tarea, QStringLiteral("T3"));
  // A machine without a type shows its plate alone.
  Cambiar("Equipos1", e1_, {{"S_TIPO_EQUI", ""}});
  v.Mostrar();
  EXPECT_EQ(v.Titulo(), QStringLiteral("Ver Próximo Mantenimiento E-0100"));
}

// A row without due hours is never red by hours, one without a due date
// never by date: a task planned by neither is never red.
TEST_F(VerProxManttoEquiTest, NoDueHoursOrNoDueDateIsNeverRedByIt) {
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T4"}, {"HORASPROXMANTTO", 0.0}});
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T5"}, {"HORASPROXMANTTO", 1290.0}});
  mantto::TVerProxMantto v(ctx(), e1_, ini_, mantto::TipoManttoEquipo());
  v.Mostrar();
  std::map<QString, bool> rojo;
  for (const auto& f : v.Filas()) rojo[f.Tarea] = f.Rojo;
  ASSERT_EQ(rojo.count("T4"), 1u);
  EXPECT_FALSE(rojo["T4"]);
  EXPECT_TRUE(rojo["T5"]);  // by its hours alone
}

TEST_F(VerProxManttoEquiTest, DeletingARowAsksAndTheLastTakesTheMachinesNotices) {
  Insertar("QManttoEqui", {{"COD_EQUIPO", e1_}});
  Insertar("QMttoPdteEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T1"}});
  Insertar("QManttoEqui", {{"COD_EQUIPO", e2_}});
  mantto::TVerProxMantto v(ctx(), e1_, ini_, mantto::TipoManttoEquipo());
  v.Mostrar();
  {
    // No: nothing goes.
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});
    EXPECT_FALSE(v.Eliminar(t2_));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("¿Desea eliminar el registro seleccionado?"));
    EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 3);
    EXPECT_FALSE(v.Borrados());
  }
  {
    // Without the delete right: the message, nothing else.
    estado().Derechos = {true, true, false};
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(v.Eliminar(t2_));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
    estado().Derechos = {true, true, true};
  }
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0, 0, 0});
  EXPECT_TRUE(v.Eliminar(t2_));
  EXPECT_TRUE(v.Borrados());
  EXPECT_EQ(v.Filas().size(), 2u);
  EXPECT_EQ(Contar("QManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 1);
  EXPECT_TRUE(v.Eliminar(t3_));
  EXPECT_TRUE(v.Eliminar(v.Filas().front().Codigo));
  EXPECT_TRUE(v.Filas().empty());
  // The machine's notices went with its last row; the other machine's stay.
  EXPECT_EQ(Contar("QManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("QMttoPdteEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("QManttoEqui", "Where Cod_Equipo = " + Cod(e2_)), 1);
  // Nothing left: the empty-list message.
  EXPECT_FALSE(v.Eliminar(0));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, QStringLiteral("Error al eliminar Próximo Mantenimiento."));
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("La base de datos está vacía."));
}

}  // namespace
}  // namespace equipos::testing
