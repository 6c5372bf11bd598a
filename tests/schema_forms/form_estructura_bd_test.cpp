// The structure upgrade's progress window and the maintenance window.
#include "schema/forms/form_estructura_bd.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "common/mensajes.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "schema/forms/form_reindexar_bd.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::forms {
namespace {

using schema::testing::Contenido;
using schema::testing::Escribir;
using schema::testing::TempFolder;

// Runs once for each constructor value. While PonerEnCurso(true) is in force both ways of
// dismissing the window must fail, and PonerEnCurso(false) must let the same window close, so the
// refusal is tied to the run and not permanent.
TEST(FormEstructuraBdTest, WillNotCloseWhileARunLasts) {
  for (bool local : {false, true}) {
    TFormEstructuraBd ventana(local);
    EXPECT_EQ(ventana.windowTitle(), local ? "Cambiando Estructura Bds" : "Cambio Estructura Bds");
    ventana.show();
    ventana.PonerEnCurso(true);
    EXPECT_FALSE(ventana.close());
    // Escape on a QDialog calls reject() rather than close(), so it is tried separately. It
    // returns nothing, so only the window's visibility can show the refusal.
    ventana.reject();
    EXPECT_TRUE(ventana.isVisible());
    ventana.PonerEnCurso(false);
    EXPECT_TRUE(ventana.close());
    EXPECT_FALSE(ventana.isVisible());
  }
}

class FormReindexarBdTest : public schema::testing::EstructuraTest {};

// Two windows work on one folder in turn: the first is answered No and must leave the contents
// identical, the second is answered Yes and must do the work.
TEST_F(FormReindexarBdTest, NoRunsNothingAndYesRunsTheOperation) {
  const std::string w = CrearLocal();
  Escribir(w + "/Vieja.DBK", "sobrante");
  Escribir(w + "/x.bck", "archivo");
  Escribir(w + "/T.SWP", "marca");
  // Taken after the three extra files are written, so the comparison after No covers them as well
  // as the tables.
  const auto antes = Contenido(w);

  TFormReindexarBd ventana(QString::fromStdString(w));
  ventana.PrepararModo(estructura::TOperacionMantenimiento::Reindexar);
  EXPECT_EQ(ventana.windowTitle(), "Reindexar bases de datos");
  EXPECT_EQ(ventana.BtnAceptar()->text(), "&Reindexar");
  {
    // Scoped so that these simulated answers are gone before the second set is made; that one then
    // counts only its own messages.
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No
    ventana.BtnAceptarClick();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea comenzar la reindexación de los datos ahora?");
    // Buttons count from 0, so 1 means that No is the default.
    EXPECT_EQ(respuestas.Mostrados()[0].botonDefecto, 1);
  }
  EXPECT_EQ(Contenido(w), antes);
  EXPECT_TRUE(ventana.BtnCancelar()->isEnabled());

  TFormReindexarBd otra(QString::fromStdString(w));
  otra.PrepararModo(estructura::TOperacionMantenimiento::Reindexar);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  otra.BtnAceptarClick();
  // The question and the closing notice; only the question has an answer queued.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La reindexación ha terminado satisfactoriamente");
  EXPECT_FALSE(otra.BtnCancelar()->isEnabled());
  // The run removes the leftover .DBK but must leave the .bck and .SWP files alone.
  EXPECT_FALSE(std::filesystem::exists(w + "/Vieja.DBK"));
  EXPECT_TRUE(std::filesystem::exists(w + "/x.bck"));
  EXPECT_TRUE(std::filesystem::exists(w + "/T.SWP"));
  for (const char* tabla : {"Clave", "ConfigGrid"}) EXPECT_TRUE(Verificada(w, tabla)) << tabla;
}

TEST_F(FormReindexarBdTest, RepairsTheDatabaseComponentItIsGiven) {
  // The shared database is the program's DbMaestro (here over a folder; a
  // database of the server the same way); the data folder the upgrade
  // looks at afterwards holds no tables, so the upgrade shows nothing.
  const std::string w = CrearLocal();
  Escribir(w + "/Vieja.DBK", "sobrante");
  engine::TEngineDatabase base;
  base.SetDatabaseName("DbMaestro");
  base.SetDirectory(w);
  TempFolder vacia("reindexar_vacia");
  ASSERT_TRUE(vacia.Ok());
  TFormReindexarBd ventana(QString::fromStdString(vacia.Path("Datos")));
  // The window gets only the name, which has to match the one set on base above.
  ventana.PonerBaseDatos("", "DbMaestro");
  ventana.PrepararModo(estructura::TOperacionMantenimiento::Reparar);
  // Shown empty before it starts, not as a busy (full) bar.
  EXPECT_GT(ventana.Progreso()->maximum(), ventana.Progreso()->minimum());
  EXPECT_EQ(ventana.Progreso()->value(), ventana.Progreso()->minimum());
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});  // Sí
  ventana.BtnAceptarClick();
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La reparación ha terminado satisfactoriamente");
  EXPECT_EQ(ventana.Progreso()->value(), ventana.Progreso()->maximum());
  // Rules out a bar with a single step, which could reach its maximum without showing real
  // progress.
  EXPECT_GT(ventana.Progreso()->maximum(), 1);
  EXPECT_FALSE(std::filesystem::exists(w + "/Vieja.DBK"));
  // The path given to the constructor was never created, and the repair must not create it either.
  EXPECT_FALSE(std::filesystem::exists(vacia.Path("Datos")));
  base.Close();
  for (const char* tabla : {"Clave", "ConfigGrid"}) EXPECT_TRUE(Verificada(w, tabla)) << tabla;
}

}  // namespace
}  // namespace schema::forms
