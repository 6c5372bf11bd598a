// The equipment works page: the current machine's works within the page's
// dates (saved), the last one current, the info line and the order.
#include "app/equipment/pagina_trabajos_equipo.h"
#include "app/equipment/trabajos_equipo.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Checks the works page against works created through the real editor, so the readings it lists
// are those the editor chained. The fixture leaves machine E1 at 250 hours, E2 at 0 and a settings
// file of its own; each test adds the works it needs and then shows the page. Filters and orders
// are checked both on the page and in the settings file, and a second page on that file proves
// they are read back. Moves and refusals run with simulated answers, which must exist before the
// call that asks or warns.
class PaginaTrabajosEquiTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    e1_ = Maquina("E1", "0", 250);
    Maquina("E2", "0", 0);
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
  }
  // Accepts one work for E1 and returns its code. Only the date and the final reading are given;
  // the earlier reading comes from the chain, so works of 260 and then 300 run 250 to 260 and 260
  // to 300. Accepting also raises the machine's hours.
  int Trabajo(const QDate& fecha, double actual) {
    TEditorTrabajo t(ctx(), e1_);
    t.CambiarFecha(fecha);
    t.Datos().Actual = actual;
    return t.Aceptar();
  }
  int e1_ = 0;
  QString ini_;
};

TEST_F(PaginaTrabajosEquiTest, ListaLosTrabajosDelEquipoEntreLasFechasYElUltimoEsElActual) {
  const int primero = Trabajo(QDate(2024, 1, 10), 260);
  const int segundo = Trabajo(QDate(2024, 1, 20), 300);
  TPaginaTrabajosEqui p(ctx(), ini_);
  p.Mostrar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaTrabajosEqui);
  ASSERT_EQ(p.Equipos().Equipo(), e1_);
  ASSERT_EQ(p.Trabajos().size(), 2u);
  EXPECT_EQ(p.Trabajo(), segundo);
  // The first work starts from the machine's 250 hours, so 260 - 250 = 10; the second starts where
  // the first ended.
  EXPECT_DOUBLE_EQ(p.Trabajos()[0].Trabajadas, 10.0);
  EXPECT_DOUBLE_EQ(p.TrabajoActual()->Anterior, 260.0);
  EXPECT_EQ(p.LineaInfo(), QStringLiteral(" Matrícula: E1,  Código: ,  Horas: 300,00"));

  // A null from date leaves the range open below, and the to date alone counts as a filter. Of the
  // works of 10 and 20 January only the first remains and becomes current.
  p.Filtrar(QDate(), QDate(2024, 1, 15));
  ASSERT_EQ(p.Trabajos().size(), 1u);
  EXPECT_EQ(p.Trabajo(), primero);
  EXPECT_TRUE(p.HayFiltro());
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("TrabajosEqui", "FechaAl", ""), QStringLiteral("15/01/2024"));
  TPaginaTrabajosEqui otra(ctx(), ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Hasta(), QDate(2024, 1, 15));
  otra.EliminarFiltro();
  EXPECT_EQ(otra.Trabajos().size(), 2u);
  EXPECT_FALSE(otra.HayFiltro());

  // A work added earlier in time sorts first by date, last by entry.
  Trabajo(QDate(2024, 1, 5), 255);
  // The work was added outside the page, so the list has to be read again before the orders are
  // compared.
  otra.Refrescar();
  EXPECT_EQ(otra.Trabajos().front().Codigo, primero);
  EXPECT_TRUE(otra.ClickTitulo("FECHA_INI"));
  EXPECT_EQ(otra.Trabajos().front().Fecha, QDate(2024, 1, 5));
  // A title without an order of its own returns false.
  EXPECT_FALSE(otra.ClickTitulo("HORAS_ACTUAL"));
}

TEST_F(PaginaTrabajosEquiTest, PasarAlHistoricoElEquipoSeleccionadoHastaUnaFecha) {
  const int primero = Trabajo(QDate(2024, 1, 10), 260);
  Trabajo(QDate(2024, 1, 20), 300);
  common::TRespuestasSimuladas respuestas;
  estado().Derechos.fCrear = true;
  TPaginaTrabajosEqui p(ctx(), ini_);
  p.Mostrar();
  p.Filtrar(QDate(), QDate(2024, 1, 15));
  // Answers are queued by button position: 1 declines and gives -1, 0 accepts and gives the number
  // of works moved.
  respuestas.EnCola({1});  // No
  EXPECT_EQ(p.PasarHistorico(true), -1);
  respuestas.EnCola({0});
  EXPECT_EQ(p.PasarHistorico(true), 1);
  EXPECT_EQ(Contar("TrabajosEqui", " Where Codigo = " + Cod(primero)), 0);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 1);
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
  // The page lists again by itself after the move, still filtered to 15 January, so nothing is
  // left to show.
  EXPECT_TRUE(p.Trabajos().empty());
  // Nothing left in range: the single move says so.
  EXPECT_EQ(p.PasarHistorico(true), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para pasar al Histórico"));
  // The work of 20 January lies beyond the filter's to date and stays in the live table.
  EXPECT_EQ(Contar("TrabajosEqui"), 1);
}

TEST_F(PaginaTrabajosEquiTest, SinTrabajosEditarAvisaYSinDerechoNoSeAnade) {
  common::TRespuestasSimuladas respuestas;
  TPaginaTrabajosEqui p(ctx(), ini_);
  p.Mostrar();
  estado().Derechos.fModificar = true;
  estado().Derechos.fCrear = false;
  estado().Derechos.fEliminar = true;
  // Editing and deleting are refused for lack of works, since both rights are granted; adding
  // needs no work and is refused for the right alone.
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_FALSE(p.PuedeEliminar());
  EXPECT_FALSE(p.PuedeAnadir());
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Error al editar Trabajos."));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos de Trabajos está vacía."));
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Error al eliminar Trabajos."));
  EXPECT_EQ(respuestas.Mostrados()[2].titulo, QStringLiteral("Atención"));
}

// The machines' hours title orders the machines and the works follow the
// machine kept; the machines' pop-up adds a machine the list then stands on,
// with its (empty) works.
TEST_F(PaginaTrabajosEquiTest, LasHorasOrdenanLosEquiposYElMenuDeEquiposAnade) {
  Trabajo(QDate(2025, 3, 1), 260);
  TPaginaTrabajosEqui p(ctx(), ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  ASSERT_EQ(p.Trabajos().size(), 1u);
  ASSERT_TRUE(p.ClickTituloEquipos("HORAS_TRABAJO"));
  std::vector<QString> orden;
  for (const TFilaEquipo& f : p.Equipos().Filas()) orden.push_back(f.Matricula);
  // The work took E1 to 260 hours while E2 stays at 0, so ascending hours put E2 first. E1 remains
  // current although its row has moved.
  EXPECT_EQ(orden, (std::vector<QString>{"E2", "E1"}));
  EXPECT_EQ(p.Equipos().Equipo(), e1_);
  EXPECT_EQ(p.Trabajos().size(), 1u);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("EquiposVehi", "IndiceEquipo", "?"), QStringLiteral("Orden_Horas"));

  estado().Derechos.fCrear = true;
  int nuevo = 0;
  // The callback stands in for the machine editor: it creates E3 and returns its key, which the
  // list then selects.
  ASSERT_TRUE(p.MenuEquipos().Anadir([&](int) { return nuevo = Maquina("E3", "0", 10); }));
  EXPECT_EQ(p.Equipos().Equipo(), nuevo);
  EXPECT_TRUE(p.Trabajos().empty());
}

}  // namespace
}  // namespace equipos::testing
