// The tyres page, offscreen: the vehicle's jobs with their count and total,
// the current job's positions and lines, the filter's hint, the refusals
// before the editor, and "Eliminar Todas".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include "app/kit/forms/form_lineas.h"
#include "app/tyres/forms/form_ruedas.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

using FormRuedasTest = RuedasTest;

TEST_F(FormRuedasTest, ListsTheVehiclesJobsAndActsOnThem) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "Juego nuevo", true);
  const int b = Trabajo(v_, QDate(2025, 3, 10), 55000, {2}, "");
  const int otro = Trabajo(Vehiculo("5678-XYZ", 1000), QDate(2025, 1, 1), 900, {1}, "");
  ASSERT_GT(a * b * otro, 0);
  TFormRuedas pagina(ctx(), estado().RutaConfigIni(), [this] { return v_; });
  pagina.show();
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumRegNeu")->text(), "2");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotal")->text(), "Total Ruedas: 65,34");
  EXPECT_EQ(pagina.Posicion(1)->text(), "DEL. IZQ.");
  // The newest job is current: position 2.
  EXPECT_TRUE(pagina.Posicion(2)->isChecked());
  EXPECT_FALSE(pagina.Posicion(1)->isChecked());
  pagina.Grid()->setCurrentCell(0, 0);
  EXPECT_TRUE(pagina.Posicion(1)->isChecked());
  EXPECT_EQ(pagina.findChild<QLabel*>("DbmNotas")->text(), "Juego nuevo");

  // The filter: only the 2025 job, and the hint says so.
  TFiltroRuedas filtro;
  filtro.Desde = QDate(2025, 1, 1);
  pagina.Pagina().AplicarFiltro(filtro);
  EXPECT_EQ(pagina.Pagina().Filas().size(), 1u);
  EXPECT_TRUE(pagina.Estado().HintRejilla("GridNeu").contains("Filtro aplicado:"));
  EXPECT_TRUE(pagina.Estado().AccionHabilitada("AccionEliminarFiltroRuedas"));

  // A replaced tyre keeps the editor closed.
  Cambiar("Ruedas", b, {{"ESTADO_24", "S"}});
  EXPECT_FALSE(pagina.Pagina().PuedeEditar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No se pueden modificar registros con Neumáticos SUSTITUIDOS");

  // "Eliminar Todas" on the filtered list deletes its one job.
  respuestas.EnCola({0});
  pagina.EliminarTodas();
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", b)), 0);
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", a)), 1);
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", otro)), 1);
  pagina.Pagina().QuitarFiltro();
  EXPECT_EQ(pagina.Pagina().Filas().size(), 1u);
  EXPECT_FALSE(pagina.Estado().AccionHabilitada("AccionEliminarFiltroRuedas"));
}

TEST_F(FormRuedasTest, EmptyListRefusesEditAndDelete) {
  common::TRespuestasSimuladas respuestas;
  TFormRuedas pagina(ctx(), estado().RutaConfigIni(), [this] { return v_; });
  pagina.show();
  EXPECT_FALSE(pagina.Pagina().PuedeEditar());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al editar Neumático.");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Neumáticos está vacía.");
  EXPECT_FALSE(pagina.Pagina().PuedeEliminar());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al eliminar Neumático.");
}

}  // namespace
}  // namespace ruedas::testing
