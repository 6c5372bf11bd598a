// The equipment maintenance page: the current machine's records with the
// current record's line amounts and the list total, the workshop and date
// filter (saved, described in the grid's hint), the order by title, the
// settings read back with defaults, the checks before the editor opens,
// and the machine change.
#include "app/equipment/pagina_mantto_equi.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class PaginaManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  QString IniMantto(const char* clave) {
    return platform::TIniFile(ini_).ReadString("ManttoEqui", clave, "?");
  }
};

TEST_F(PaginaManttoEquiTest, ListsTheMachinesRecordsWithTheCurrentRecordsAmountsAndTheTotal) {
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaManttoEqui);
  ASSERT_EQ(p.Equipo(), e1_);
  const app::lists::TPageState& s = p.Estado();
  ASSERT_EQ(p.Mantto().Filas().size(), 2u);
  EXPECT_EQ(p.Mantto().Actual(), r2_);
  EXPECT_EQ(s.Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 417,45 "));
  // The lines' amounts are read when the amounts page shows, and then
  // follow the current record.
  EXPECT_EQ(s.Texto("LblHorasMob"), QString());
  p.Mantto().CambiarPagina(mantto::kPaginaImportes);
  EXPECT_EQ(s.Texto("LblHorasMob"), QStringLiteral("2,00"));
  EXPECT_EQ(s.Texto("LblTotalMob"), QStringLiteral("72,60"));
  EXPECT_EQ(s.Texto("LblImporteMat"), QString());
  EXPECT_EQ(s.Texto("LblTotalMat"), QString());
  EXPECT_EQ(s.Texto("PnlNumRegMantto"), QStringLiteral("2"));
  EXPECT_EQ(s.Texto("PnlNumRegEqui"), QStringLiteral("2"));
  EXPECT_EQ(s.Texto("PnlInfo"), QStringLiteral(" Matrícula: E-0100,  Código: E-0100,  Horas: 1.250,00"));
  EXPECT_EQ(s.HintRejilla("GridManttoEqui"), QStringLiteral("DOBLE CLICK para Editar Registro"));
  EXPECT_TRUE(s.AccionHabilitada("AccionAnadir"));
  EXPECT_TRUE(s.AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(s.AccionHabilitada("AccionEliminarFiltroManttoEqui"));
  EXPECT_FALSE(s.AccionHabilitada("AccionEliminarTodos"));

  // R1 current: its tasks, every line amount, its notes' record.
  p.Mantto().MostrarDatos(r1_);
  EXPECT_EQ(p.Mantto().Tareas(), QStringList{"T1"});
  EXPECT_EQ(s.Texto("LblHorasMob"), QStringLiteral("4,00"));
  EXPECT_EQ(s.Texto("LblTotalMob"), QStringLiteral("108,90"));
  EXPECT_EQ(s.Texto("LblTotalMat"), QStringLiteral("30,25"));
  EXPECT_EQ(s.Texto("LblTotalExt"), QStringLiteral("145,20"));
  EXPECT_EQ(s.Texto("LblTotalMatExt"), QStringLiteral("60,50"));
  EXPECT_EQ(s.Texto("LblImporteTotal"), QStringLiteral("344,85"));

  // Another machine: its own record, its own total.
  p.ElegirEquipo(e2_);
  ASSERT_EQ(p.Mantto().Filas().size(), 1u);
  EXPECT_EQ(p.Mantto().Actual(), r3_);
  EXPECT_EQ(s.Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 108,90 "));
  EXPECT_EQ(s.Texto("LblTotalMat"), QStringLiteral("108,90"));
  EXPECT_EQ(s.Texto("LblHorasMob"), QString());
}

TEST_F(PaginaManttoEquiTest, TheWorkshopFilterIsSavedDescribedAndReadBack) {
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.Filtrar({norte_, {}, {}});
  const app::lists::TPageState& s = p.Estado();
  ASSERT_EQ(p.Mantto().Filas().size(), 1u);
  EXPECT_EQ(p.Mantto().Actual(), r1_);
  EXPECT_EQ(s.Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 344,85 "));
  EXPECT_EQ(IniMantto("CodTaller"), QString::number(norte_));
  const QString hint = s.HintRejilla("GridManttoEqui");
  // The double-click hint, then the filter and its workshop.
  EXPECT_TRUE(hint.startsWith("DOBLE CLICK para Editar Registro")) << hint.toStdString();
  EXPECT_GT(hint.indexOf("Filtro aplicado:"), 0) << hint.toStdString();
  EXPECT_GT(hint.indexOf("Taller: TALLER NORTE"), hint.indexOf("Filtro aplicado:")) << hint.toStdString();
  EXPECT_TRUE(s.AccionHabilitada("AccionEliminarFiltroManttoEqui"));

  // A to date before the from date is taken as it is: nothing listed.
  p.Filtrar({0, QDate(2025, 3, 1), QDate(2025, 2, 1)});
  EXPECT_TRUE(p.Mantto().Filas().empty());
  EXPECT_EQ(IniMantto("FechaDel"), QStringLiteral("01/03/2025"));
  // Only a to date: the records up to it, the from date left empty.
  p.Filtrar({0, {}, QDate(2025, 2, 1)});
  ASSERT_EQ(p.Mantto().Filas().size(), 1u);
  EXPECT_EQ(IniMantto("FechaAl"), QStringLiteral("01/02/2025"));
  EXPECT_EQ(IniMantto("FechaDel"), QString());
  // Another showing of the page reads the filter back.
  TPaginaManttoEqui otra(ctx(), ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Mantto().Filtro().Hasta, QDate(2025, 2, 1));
  EXPECT_EQ(otra.Mantto().Filas().size(), 1u);
  otra.EliminarFiltro();
  EXPECT_EQ(IniMantto("CodTaller"), QStringLiteral("0"));
  EXPECT_EQ(IniMantto("FechaAl"), QString());
  EXPECT_EQ(otra.Mantto().Filas().size(), 2u);
  EXPECT_FALSE(otra.Estado().AccionHabilitada("AccionEliminarFiltroManttoEqui"));
  EXPECT_EQ(otra.Estado().HintRejilla("GridManttoEqui"), QStringLiteral("DOBLE CLICK para Editar Registro"));
}

TEST_F(PaginaManttoEquiTest, TitlesSortAndSettingsOutOfRangeTakeTheirDefaults) {
  {
    platform::TIniFile f(ini_);
    f.WriteString("ManttoEqui", "PcInfo", "7");
    f.WriteString("ManttoEqui", "CodTaller", "no es un número");
    f.WriteString("ManttoEqui", "OrdenIndice", "Orden_Inexistente");
  }
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(p.Mantto().Pagina(), 0);
  EXPECT_EQ(p.Mantto().Filtro().Taller, 0);
  EXPECT_EQ(p.Mantto().Orden().Indice, QString());
  EXPECT_EQ(p.Mantto().Filas().size(), 2u);
  // Workshop order: TALLER NORTE (R1) before TALLER SUR (R2).
  p.Mantto().ClicTitulo("S_TALLER");
  EXPECT_EQ(IniMantto("OrdenIndice"), QStringLiteral("Orden_Taller"));
  EXPECT_EQ(p.Mantto().Filas().front().Codigo, r1_);
  p.Mantto().ClicTitulo("HORAS");
  EXPECT_EQ(IniMantto("OrdenIndice"), QStringLiteral("Orden_Horas"));
  // The total sorts nothing and writes the order held.
  p.Mantto().ClicTitulo("TOTAL");
  EXPECT_EQ(IniMantto("OrdenIndice"), QStringLiteral("Orden_Horas"));
  // The detail page and the panels' sizes under the machines' keys.
  p.Mantto().MoverDetalle(320);
  p.Mantto().CambiarPagina(3);
  EXPECT_EQ(p.Mantto().AlturaDetalle(), 180);
  EXPECT_EQ(IniMantto("PcInfo"), QStringLiteral("3"));
  p.Mantto().MoverTareas(400);
  p.Mantto().MoverOtrasTareas(150);
  p.MoverEquipos(420);
  EXPECT_EQ(IniMantto("PnlTareas"), QStringLiteral("400"));
  EXPECT_EQ(IniMantto("GridOtrasTar"), QStringLiteral("150"));
  EXPECT_EQ(IniMantto("PnlEquipos"), QStringLiteral("420"));
  EXPECT_EQ(IniMantto("PnlBdAux"), QStringLiteral("320"));
}

TEST_F(PaginaManttoEquiTest, TheEditorOpensOnlyWithTheRightAndARecord) {
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  p.Filtrar({sur_, QDate(2025, 1, 1), QDate(2025, 1, 31)});
  ASSERT_TRUE(p.Mantto().Filas().empty());
  EXPECT_EQ(p.Estado().Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 0,00 "));
  EXPECT_FALSE(p.Estado().AccionHabilitada("AccionEditar"));
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(p.Mantto().PuedeEliminar());
    EXPECT_FALSE(p.Mantto().PuedeEditar());
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Error al eliminar Mantenimiento."));
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos de Mantenimiento está vacía."));
    EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Error al editar Mantenimiento."));
  }
  p.EliminarFiltro();
  estado().Derechos = {false, false, false};
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p.Mantto().PuedeAnadir());
  EXPECT_FALSE(p.Mantto().PuedeEditar());
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
}

// After a record's editor accepts, the total says "Importe Total: " (the
// edit's with a blank after it) over the machine's listed records; choosing
// a record says "Total Mantto.: " again, same amount.
TEST_F(PaginaManttoEquiTest, AfterAnEditorsAcceptTheTotalReadsImporteTotalUntilARecordIsChosen) {
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  const int nuevo = R2();  // a record added: 72,60 more
  const struct {
    int modo;
    const char* texto;
  } casos[] = {{1, "Importe Total: 490,05"}, {2, "Importe Total: 490,05 "}, {3, "Importe Total: 490,05"}};
  for (const auto& c : casos) {
    p.TrasEditor(c.modo, e1_);
    EXPECT_EQ(p.Mantto().Actual(), nuevo) << c.modo;
    EXPECT_EQ(p.Estado().Texto("LblTotalMantto"), QString::fromUtf8(c.texto)) << c.modo;
    p.ElegirRegistro(r1_);
    EXPECT_EQ(p.Mantto().Actual(), r1_);
    EXPECT_EQ(p.Estado().Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 490,05 ")) << c.modo;
  }
}

TEST_F(PaginaManttoEquiTest, WithoutMachinesNothingIsListedAndNothingCanBeAdded) {
  // A filter of machines that selects none (another state).
  for (int e : {e1_, e2_}) Cambiar("Equipos1", e, {{"ESTADO_EQUI", "2"}});
  TPaginaManttoEqui p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(p.Equipo(), 0);
  EXPECT_TRUE(p.Mantto().Filas().empty());
  EXPECT_EQ(p.Estado().Texto("PnlNumRegEqui"), QStringLiteral("0"));
  EXPECT_EQ(p.Estado().Texto("LblTotalMantto"), QString());
  EXPECT_FALSE(p.Estado().AccionHabilitada("AccionAnadir"));
  EXPECT_FALSE(p.Estado().AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(p.Estado().AccionHabilitada("AccionEliminar"));
}

}  // namespace
}  // namespace equipos::testing
