// The workstation's local upgrade run end to end through mant_bd: Clave and
// ConfigGrid brought from version 1, a failing table putting the folder back
// byte for byte, and a killed run finished by the next one.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/sql/datasets/fields.h"
#include "schema/estructura/copia_carpeta.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

using engine::TFieldType;

class EstructuraLocalTest : public EstructuraTest {
 protected:
  // Clave at 1 without CODIGO, fPrueba, VER_CLAVE; ConfigGrid at 1 with
  // NOM_COL of 40 characters; a row in each.
  std::string LocalVersionUno() {
    // crear_bd makes the current layout, so the old one is obtained by taking away what the steps
    // are expected to bring back and setting the stamp to 1.
    const std::string w = CrearLocal();
    Reestructurar(w, "Clave", "--drop CODIGO --drop fPrueba --drop VER_CLAVE --user-version 1");
    Reestructurar(w, "ConfigGrid", "--resize NOM_COL:40 --user-version 1");
    Anadir(w, "Clave", "CLAVE=abc123");
    // The title fills the 40 characters of the shrunken field exactly, so a loss at either end
    // would show. It has no spaces, which keeps it a single argument on the unquoted command line.
    Anadir(w, "ConfigGrid", "NOM_GRID=GridMatri POS_COL=3 VISIBLE_COL=true NOM_COL=" + kTitulo);
    Anadir(w, "ConfigGrid", "NOM_GRID=GridMatri POS_COL=4 VISIBLE_COL=false NOM_COL=Marca");
    return w;
  }
  // Reads the titles in the table's own order, and closes the table so that it is not left open
  // when the next tool runs on the folder.
  std::vector<std::string> Titulos(const std::string& w) {
    engine::TEngineTable t;
    t.SetTableName(w + "/ConfigGrid.DAT");
    t.Open();
    std::vector<std::string> titulos;
    for (t.First(); !t.Eof(); t.Next()) titulos.push_back(t.FieldByName("NOM_COL").AsString());
    t.Close();
    return titulos;
  }
  // 40 characters.
  const std::string kTitulo = "Kilometros_de_la_ultima_revision_hechaXY";
};

TEST_F(EstructuraLocalTest, BringsClaveAndConfigGridToTheirTargets) {
  const std::string w = LocalVersionUno();
  ASSERT_EQ(kTitulo.size(), 40u);
  // Three files that belong to no table: the run must leave x.bck and T.SWP alone and clear away
  // Vieja.DBK, as checked below.
  Escribir(w + "/x.bck", "archivo");
  Escribir(w + "/T.SWP", "marca");
  Escribir(w + "/Vieja.DBK", "sobrante");

  const TRun run = MantBd("upgrade " + w + " --local");
  ASSERT_EQ(run.status, 0) << run.output;
  // A result line gives the table, the version it started from, the version it reached and the
  // outcome.
  EXPECT_NE(run.output.find("Clave 1 4 ok"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ConfigGrid 1 2 ok"), std::string::npos) << run.output;

  EXPECT_EQ(Version(w, "Clave"), 4);
  EXPECT_EQ(Version(w, "ConfigGrid"), 2);
  const std::vector<TCampoLeido> clave = Campos(w, "Clave");
  // The vectors are compared in order, so the fields added again must also stand in these
  // positions, with these types and sizes.
  EXPECT_EQ(clave, (std::vector<TCampoLeido>{{"CLAVE", TFieldType::ftString, 12},
                                             {"CODIGO", TFieldType::ftAutoInc, 0},
                                             {"fPrueba", TFieldType::ftBoolean, 0},
                                             {"VER_CLAVE", TFieldType::ftString, 12}}));
  for (const TCampoLeido& campo : Campos(w, "ConfigGrid")) {
    if (campo.nombre == "NOM_COL") {
      EXPECT_EQ(campo.tamano, 60);
    }
  }
  // Widening NOM_COL from 40 to 60 must keep both the full-length title and the short one.
  EXPECT_EQ(Titulos(w), (std::vector<std::string>{kTitulo, "Marca"}));
  for (const char* tabla : {"Clave", "ConfigGrid"}) EXPECT_TRUE(Verificada(w, tabla)) << tabla;

  EXPECT_TRUE(std::filesystem::exists(w + "/x.bck"));
  EXPECT_TRUE(std::filesystem::exists(w + "/T.SWP"));
  EXPECT_FALSE(std::filesystem::exists(w + "/Vieja.DBK"));
  // A run that succeeds removes its own backup copy.
  EXPECT_FALSE(std::filesystem::exists(estructura::RutaCopiaSeguridad(w)));

  // A second run has nothing to do and writes nothing.
  const auto antes = Contenido(w);
  const TRun otra = MantBd("upgrade " + w + " --local");
  EXPECT_EQ(otra.status, 0) << otra.output;
  EXPECT_NE(otra.output.find("nothing to do"), std::string::npos) << otra.output;
  EXPECT_EQ(Contenido(w), antes);
}

TEST_F(EstructuraLocalTest, AFailingTableLeavesTheFolderByteIdentical) {
  struct Caso {
    const char* nombre;
    bool retener;            // another process holds Clave exclusively
    const char* duplicado;   // a field the steps will add again
  };
  // In the first case the upgrade cannot get at Clave because another process has it. In the
  // second the table is free, but VER_CLAVE is already there when a step comes to add it.
  for (const Caso& caso : {Caso{"held", true, nullptr}, Caso{"duplicate", false, "VER_CLAVE:string:12"}}) {
    SCOPED_TRACE(caso.nombre);
    const std::string w = LocalVersionUno();
    if (caso.duplicado != nullptr) Reestructurar(w, "Clave", std::string("--add ") + caso.duplicado);
    Escribir(w + "/x.bck", "archivo");
    Escribir(w + "/T.SWP", "marca");
    // Taken after the stray files are written, so the comparison at the end covers them as well as
    // the tables.
    const auto antes = Contenido(w);

    // The holder prints its pid, then "holding Clave" once the table is open.
    FILE* retenedor = nullptr;
    long pid = 0;
    if (caso.retener) {
      // The shell prints its own pid and exec then puts engsh in its place under the same pid. The
      // signal sent later therefore reaches the holder itself and not a shell around it.
      retenedor = ::popen(("echo $$; exec " + Engsh("hold " + w + " Clave 30 --exclusive")).c_str(), "r");
      ASSERT_NE(retenedor, nullptr);
      char linea[256] = {};
      ASSERT_NE(std::fgets(linea, sizeof linea, retenedor), nullptr);
      pid = std::atol(linea);
      // This read blocks until the holder reports, so the upgrade cannot start before the table is
      // really held.
      ASSERT_NE(std::fgets(linea, sizeof linea, retenedor), nullptr);
      ASSERT_EQ(std::string(linea).rfind("holding", 0), 0u) << linea;
    }
    const TRun run = MantBd("upgrade " + w + " --local");
    // The holder is ended and waited for before the folder is read, and before the next case
    // builds its own.
    if (retenedor != nullptr) {
      ::kill(static_cast<pid_t>(pid), SIGTERM);
      ::pclose(retenedor);
    }
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Clave"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Ha habido un error, pongase en contacto con su proveedor"), std::string::npos);
    EXPECT_EQ(Contenido(w), antes);
    EXPECT_FALSE(std::filesystem::exists(estructura::RutaCopiaSeguridad(w)));
    // The next case creates its folder at the same path and must not find this one there.
    std::filesystem::remove_all(w);
  }
}

TEST_F(EstructuraLocalTest, AKilledRunIsPutBackAndFinishedByTheNext) {
  const std::string w = LocalVersionUno();
  // A twin of the old folder, upgraded without interruption, supplies the expected result for the
  // run that is cut short.
  const std::string referencia = dir_.Path("R");
  std::filesystem::copy(w, referencia);
  ASSERT_EQ(MantBd("upgrade " + referencia + " --local").status, 0);

  // The option stops the run partway with status 3, which tells it apart from the 1 of a failed
  // table.
  const TRun cortada = MantBd("upgrade " + w + " --local --abort-after-stamps 3");
  EXPECT_EQ(cortada.status, 3) << cortada.output;
  // The cut run must leave its copy behind, and whole, since the next run puts the folder back
  // from it.
  EXPECT_EQ(estructura::EstadoCopia(estructura::RutaCopiaSeguridad(w)), estructura::TEstadoCopia::Completa);

  const TRun run = MantBd("upgrade " + w + " --local");
  ASSERT_EQ(run.status, 0) << run.output;
  // The second run starts by undoing the partial work, so the steps apply to the original tables
  // and not to half-upgraded ones.
  EXPECT_NE(run.output.find("restored an interrupted run's copy"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(estructura::RutaCopiaSeguridad(w)));
  // Versions, fields and titles are compared rather than file bytes.
  for (const char* tabla : {"Clave", "ConfigGrid"}) {
    EXPECT_EQ(Version(w, tabla), Version(referencia, tabla)) << tabla;
    EXPECT_EQ(Campos(w, tabla), Campos(referencia, tabla)) << tabla;
    EXPECT_TRUE(Verificada(w, tabla)) << tabla;
  }
  EXPECT_EQ(Titulos(w), Titulos(referencia));
}

}  // namespace
}  // namespace schema::testing
