// The works history window's rules: its works filter (saved, cleared), the
// works it shows, and the bulk deletions ("Registros del Equipo
// Seleccionado", "Todos los registros") with their refusals, questions and
// filter dialog.
#include <stdexcept>

#include "app/equipment/borrar_histo_trabajos.h"
#include "app/equipment/disposicion_histo_trabajos.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/histo_trabajos_fixture.h"

namespace equipos::testing {
namespace {

class HistoTrabajosEquiTest : public HistoTrabajosTest {
 protected:
  void SetUp() override {
    HistoTrabajosTest::SetUp();
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
    Archivada(101, "E1", 1, "TRANSPORTES");
    Archivada(102, "E2", 2, "OBRAS");
    e1_ene_ = TrabajoArchivado(101, 2024, 1, 5, 100, 110);
    e1_feb_ = TrabajoArchivado(101, 2024, 2, 5, 110, 130.5);
    TrabajoArchivado(101, 2024, 3, 5, 130.5, 140);
    TrabajoArchivado(102, 2024, 1, 20, 0, 8);
    TrabajoArchivado(102, 2024, 2, 20, 8, 16);
    estado().Derechos.fEliminar = true;
  }
  // The filter dialog: accepts `f` (saving it) or is cancelled.
  TElegirFiltroHistoTrabajos Dialogo(std::optional<TFiltroHistoTrabajos> f) {
    return [this, f] {
      if (f) GuardarFiltroHistoTrabajos(ini_, *f);
      ++dialogos_;
      return f;
    };
  }
  QString ini_;
  int e1_ene_ = 0, e1_feb_ = 0, dialogos_ = 0;
};

TEST_F(HistoTrabajosEquiTest, ElFiltroDeTrabajosSeGuardaAcotaLasFechasYSeElimina) {
  EXPECT_FALSE(LeerFiltroHistoTrabajos(ini_).Activo());
  ASSERT_EQ(TrabajosArchivados(ctx(), 101, LeerFiltroHistoTrabajos(ini_)).size(), 3u);

  GuardarFiltroHistoTrabajos(ini_, {0, QDate(2024, 2, 1), QDate(2024, 2, 29)});
  const platform::TIniFile f(ini_);
  EXPECT_EQ(f.ReadString("HistoTrabEqui", "FechaDel", ""), QStringLiteral("01/02/2024"));
  EXPECT_EQ(f.ReadString("HistoTrabEqui", "CodEmpresa", ""), QStringLiteral("0"));
  const TFiltroHistoTrabajos leido = LeerFiltroHistoTrabajos(ini_);
  EXPECT_TRUE(leido.Activo());
  const std::vector<TFilaTrabajo> feb = TrabajosArchivados(ctx(), 101, leido);
  ASSERT_EQ(feb.size(), 1u);
  EXPECT_EQ(feb[0].Codigo, e1_feb_);
  EXPECT_DOUBLE_EQ(feb[0].Trabajadas, 20.5);
  EXPECT_TRUE(TextoFiltroHistoTrabajos(ctx(), leido).contains("01/02/2024"));

  // A company alone also counts as a filter; clearing writes 0 and blanks.
  GuardarFiltroHistoTrabajos(ini_, {2, {}, {}});
  EXPECT_TRUE(LeerFiltroHistoTrabajos(ini_).Activo());
  EXPECT_FALSE(EliminarFiltroHistoTrabajos(ini_).Activo());
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoTrabEqui", "FechaAl", "x"), QString());
  EXPECT_FALSE(LeerFiltroHistoTrabajos(ini_).Activo());
  EXPECT_TRUE(TextoFiltroHistoTrabajos(ctx(), {}).isEmpty());

  // A machine with no archive row shows nothing; all archived machines come
  // back whatever their filter.
  EXPECT_TRUE(TrabajosArchivados(ctx(), 0).empty());
  EXPECT_EQ(TodosEquiposArchivados(ctx()).size(), 2u);
}

TEST_F(HistoTrabajosEquiTest, RegistrosDelEquipoSeleccionadoBorraSusTrabajosEntreLasFechasDelDialogo) {
  common::TRespuestasSimuladas respuestas;
  // Declined, then cancelled in the dialog: nothing deleted.
  respuestas.EnCola({1});
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, true, Dialogo(TFiltroHistoTrabajos{})), -1);
  EXPECT_EQ(dialogos_, 0);
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, true, Dialogo(std::nullopt)), -1);
  EXPECT_EQ(dialogos_, 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 5);
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            QStringLiteral("Desea eliminar todos los registros asociados al Equipo seleccionado?"));

  // Up to the end of February: the machine's first two works only.
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, true, Dialogo(TFiltroHistoTrabajos{0, {}, QDate(2024, 2, 29)})),
            2);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = 101"), 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = 102"), 2);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Codigo = " + Cod(e1_ene_)), 0);
  EXPECT_TRUE(LeerFiltroHistoTrabajos(ini_).Hasta.isValid());  // the dialog's dates stay as the filter

  // Without dates, every work of the machine.
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, true, Dialogo(TFiltroHistoTrabajos{})), 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = 101"), 0);
}

TEST_F(HistoTrabajosEquiTest, LasBorradurasSeNieganSinDerechoOSinTrabajos) {
  common::TRespuestasSimuladas respuestas;
  estado().Derechos.fEliminar = false;
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, true, Dialogo(TFiltroHistoTrabajos{})), -1);
  EXPECT_EQ(EliminarTodosTrabajosArchivados(ctx(), Dialogo(TFiltroHistoTrabajos{})), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  estado().Derechos.fEliminar = true;
  EXPECT_EQ(EliminarTrabajosEquipoArchivado(ctx(), 101, false, Dialogo(TFiltroHistoTrabajos{})), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("La base de datos de Histórico de Trabajos está vacía."));
  EXPECT_EQ(dialogos_, 0);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 5);

  // "Todos los registros" on an empty table says so before asking.
  BorrarTrabajosArchivadosTodos(ctx(), {});
  const size_t antes = respuestas.Mostrados().size();
  EXPECT_EQ(EliminarTodosTrabajosArchivados(ctx(), Dialogo(TFiltroHistoTrabajos{})), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), antes + 1);
  EXPECT_EQ(respuestas.Mostrados().back().titulo, QStringLiteral("Error al eliminar Histórico de Trabajos."));
}

TEST_F(HistoTrabajosEquiTest, TodosLosRegistrosRecorreLosEquiposArchivadosDeLaEmpresaEnUnaTransaccion) {
  common::TRespuestasSimuladas respuestas;
  // Cancelled in the dialog: nothing.
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTodosTrabajosArchivados(ctx(), Dialogo(std::nullopt)), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("Desea eliminar Trabajos de todos los Equipos?"));
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 5);

  // A failure after the first machine deletes nothing.
  EXPECT_THROW(BorrarTrabajosArchivadosTodos(ctx(), {}, [](int paso, int) {
                 if (paso == 1) throw std::runtime_error("fallo");
               }),
               std::runtime_error);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 5);

  // Company 2, January: only E2's January work.
  respuestas.EnCola({0});
  std::vector<int> pasos;
  EXPECT_EQ(EliminarTodosTrabajosArchivados(ctx(), Dialogo(TFiltroHistoTrabajos{2, {}, QDate(2024, 1, 31)}),
                                            [&pasos](int paso, int pasos_total) {
                                              pasos.push_back(paso);
                                              EXPECT_EQ(pasos_total, 1);
                                            }),
            1);
  EXPECT_EQ(pasos, std::vector<int>{1});
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = 102"), 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Cod_Equipo = 101"), 3);

  // No company, from February: the later works of both.
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTodosTrabajosArchivados(ctx(), Dialogo(TFiltroHistoTrabajos{0, QDate(2024, 2, 1), {}})), 3);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 1);
  EXPECT_EQ(Contar("HistoTrabajosEqui", " Where Codigo = " + Cod(e1_ene_)), 1);
}

TEST_F(HistoTrabajosEquiTest, LosTitulosOrdenanYGuardanAmbosIndicesConSuOrdenPorEmpresa) {
  struct TCaso {
    bool empresa;
    const char* campo;
    bool ordena;
    const char* indice;
    const char* orden_empre;
  };
  const TCaso casos[] = {{false, "HORAS_ACTUAL", false, "", ""},
                         {false, "FECHA_INI", true, "Orden_Fecha", "Matri_Fecha"},
                         {true, "FECHA_INI", true, "Orden_Fecha", "Empre_Fecha"}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.campo);
    platform::TIniFile(ini_).EraseSection(kSeccionHistoTrabajos);
    estado().Config.Empre_Equi_Activa = c.empresa;
    TDisposicionHistoTrabajos d = LeerDisposicionHistoTrabajos(ini_);
    EXPECT_EQ(ClickTituloHistoTrabajos(ctx(), ini_, d, c.campo), c.ordena);
    const TDisposicionHistoTrabajos leida = LeerDisposicionHistoTrabajos(ini_);
    EXPECT_EQ(leida.IndiceTrab, c.indice);
    EXPECT_EQ(leida.OrdenIndiceEmpre, c.orden_empre);
  }
  // An older work archived last: last as archived, first by date.
  const int antiguo = TrabajoArchivado(101, 2024, 1, 1, 90, 100);
  EXPECT_EQ(TrabajosArchivados(ctx(), 101, {}, QString()).back().Codigo, antiguo);
  EXPECT_EQ(TrabajosArchivados(ctx(), 101, {}, "Orden_Fecha").front().Codigo, antiguo);
  // The machines by carrier (none here: by plate).
  TDisposicionHistoTrabajos d;
  EXPECT_TRUE(ClickTituloHistoEquipos(ini_, d, "S_MATRI_VEHI"));
  EXPECT_FALSE(ClickTituloHistoEquipos(ini_, d, "HORAS_TRABAJO"));
  EXPECT_EQ(LeerDisposicionHistoTrabajos(ini_).IndiceEquipo, "Orden_MatriVehi");
  const std::vector<TEquipoArchivado> equipos = TodosEquiposArchivados(ctx(), d.IndiceEquipo);
  ASSERT_EQ(equipos.size(), 2u);
  EXPECT_EQ(equipos[0].Matricula, "E1");
}

}  // namespace
}  // namespace equipos::testing
