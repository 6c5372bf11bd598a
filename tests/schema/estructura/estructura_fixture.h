// Helpers of the structure upgrade tests: folders made by crear_bd, older
// tables made with engsh restructure, the contents of a folder, and the
// layout of a table as the engine reads it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/session.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "tests/schema/schema_test_support.h"
#include "tests/schema/tool_run.h"

namespace schema::testing {

// Every regular file of a folder with its bytes.
inline std::map<std::string, std::string> Contenido(const std::string& carpeta) {
  std::map<std::string, std::string> ficheros;
  for (const auto& entrada : std::filesystem::directory_iterator(carpeta)) {
    if (!entrada.is_regular_file()) continue;
    // Binary mode keeps the bytes as they lie on disk, with no newline translation, so that two
    // snapshots can be compared byte for byte.
    std::ifstream in(entrada.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The key is the bare file name and the map sorts it, so the order in which the directory
    // lists its files cannot make two equal folders differ. Subfolders are left out of the
    // snapshot.
    ficheros[entrada.path().filename().string()] = bytes.str();
  }
  return ficheros;
}

// Replaces whatever the file held with exactly these bytes.
inline void Escribir(const std::string& ruta, const std::string& bytes) {
  std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A field as the engine stores it: name, type, size.
struct TCampoLeido {
  std::string nombre;
  engine::TFieldType tipo;
  int tamano;
  bool operator==(const TCampoLeido&) const = default;
};

// The tables are changed by tools run as child processes and read back in this process through the
// engine, so the table password is needed twice: in a file for engsh and in the engine session
// here.
class EstructuraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, though TearDown still runs.
    ASSERT_TRUE(dir_.Ok());
    // The unnamed stream is destroyed at the end of the statement, so the password is flushed and
    // the file closed before a tool reads it.
    std::ofstream(dir_.Path("clave")) << kDefaultTablePassword << "\n";
    engine::InitializeEngine();
    engine::GetEngineSession().AddPassword(std::string(kDefaultTablePassword));
  }
  void TearDown() override {
    // Passwords and the default session go before the engine that holds them is finalized.
    engine::GetEngineSession().RemoveAllPasswords();
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
  }

  // Builds the command line without running it, so that a test can also wrap it in a shell command
  // of its own.
  std::string Engsh(const std::string& argumentos) {
    return ToolPath("tools/engsh") + " --table-password-file " + dir_.Path("clave") + " " + argumentos;
  }
  TRun MantBd(const std::string& argumentos) { return RunTool(ToolPath("tools/mant_bd/mant_bd") + " " + argumentos); }
  // crear_bd --local W or --server S (no sample data); the data folder.
  std::string CrearLocal() {
    const TRun run = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --local " + dir_.Path("W"));
    // ASSERT_EQ needs a function returning void; here a failure is recorded and the path is
    // returned all the same.
    EXPECT_EQ(run.status, 0) << run.output;
    return dir_.Path("W");
  }
  std::string CrearServidor() {
    const TRun run = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --no-sample --server " + dir_.Path("S"));
    EXPECT_EQ(run.status, 0) << run.output;
    return dir_.Path("S") + "/Datos";
  }
  void Reestructurar(const std::string& carpeta, const std::string& tabla, const std::string& cambios) {
    const TRun run = RunTool(Engsh("restructure " + carpeta + " " + tabla + " " + cambios + " --no-backup"));
    // The assertion leaves this helper but not the test that called it.
    ASSERT_EQ(run.status, 0) << tabla << ": " << run.output;
  }
  void Anadir(const std::string& carpeta, const std::string& tabla, const std::string& valores) {
    const TRun run = RunTool(Engsh("add " + carpeta + " " + tabla + " " + valores));
    ASSERT_EQ(run.status, 0) << tabla << ": " << run.output;
  }
  bool Verificada(const std::string& carpeta, const std::string& tabla) {
    const TRun run = RunTool(Engsh("verify " + carpeta + " " + tabla));
    // Both the exit status and the word in the output must agree.
    return run.status == 0 && run.output.find("sound") != std::string::npos;
  }

  static std::vector<TCampoLeido> Campos(const std::string& carpeta, const std::string& tabla) {
    engine::TEngineTable t;
    t.SetTableName(carpeta + "/" + tabla + ".DAT");
    t.RestructureFieldDefs().Update();
    std::vector<TCampoLeido> campos;
    for (const auto& c : t.RestructureFieldDefs().Items()) campos.push_back({c.Name, c.DataType, c.Size});
    return campos;
  }
  static std::vector<std::string> Indices(const std::string& carpeta, const std::string& tabla) {
    engine::TEngineTable t;
    t.SetTableName(carpeta + "/" + tabla + ".DAT");
    t.RestructureIndexDefs().Update();
    std::vector<std::string> indices;
    // One string holds name and key, as in Orden_Surtidor1(S_SURTIDOR1;FECHA1), so a comparison
    // catches a change in either.
    for (const auto& i : t.RestructureIndexDefs().Items()) indices.push_back(i.Name + "(" + i.Fields + ")");
    return indices;
  }
  static int Version(const std::string& carpeta, const std::string& tabla) {
    engine::TEngineTable t;
    t.SetTableName(carpeta + "/" + tabla + ".DAT");
    // This is the stamp that --user-version writes; it is read without opening the table.
    return t.GetUserMajorVersion();
  }

  TempFolder dir_{"estructura"};
};

}  // namespace schema::testing
