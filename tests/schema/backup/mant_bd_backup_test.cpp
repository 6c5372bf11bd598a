// mant_bd backup and restore of a workstation's and a server's folders with
// sample data: restored into empty folders byte for byte, with their dates,
// the tables sound; also over volumes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

namespace fs = std::filesystem;

class MantBdBackupTest : public EstructuraTest {};

TEST_F(MantBdBackupTest, SampleFoldersComeBackWhole) {
  const TRun creada = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --local " + dir_.Path("W") + " --server " +
                              dir_.Path("S"));
  ASSERT_EQ(creada.status, 0) << creada.output;
  struct Caso {
    std::string carpeta;
    std::string opciones;
  };
  for (const Caso& caso : {Caso{dir_.Path("W"), ""}, Caso{dir_.Path("S") + "/Datos", " --max-size 100000"}}) {
    SCOPED_TRACE(caso.carpeta + caso.opciones);
    const std::string archivo = dir_.Path("copia.bck");
    const TRun copia = MantBd("backup " + archivo + " '" + caso.carpeta + "/*.*' --save-file-id --level max" + caso.opciones);
    ASSERT_EQ(copia.status, 0) << copia.output;
    if (!caso.opciones.empty()) {
      EXPECT_TRUE(fs::exists(dir_.Path("copia.002")));
      EXPECT_NE(MantBd("list " + archivo).output.find("volume 2"), std::string::npos);
    }
    const std::string destino = dir_.Path("restaurada");
    fs::create_directories(destino);
    const TRun restaurada = MantBd("restore " + archivo + " " + destino);
    ASSERT_EQ(restaurada.status, 0) << restaurada.output;

    const auto original = Contenido(caso.carpeta);
    const auto copiada = Contenido(destino);
    ASSERT_EQ(copiada.size(), original.size());
    int tablas = 0;
    for (const auto& [nombre, bytes] : original) {
      std::string minus = nombre;
      for (char& c : minus) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ASSERT_EQ(copiada.count(minus), 1u) << minus;
      EXPECT_EQ(copiada.at(minus), bytes) << nombre;
      const auto diferencia = fs::last_write_time(caso.carpeta + "/" + nombre) - fs::last_write_time(destino + "/" + minus);
      EXPECT_LE(std::chrono::abs(diferencia), std::chrono::seconds(2)) << nombre;
      if (minus.size() > 4 && minus.substr(minus.size() - 4) == ".dat") {
        engine::TEngineTable t;
        t.SetTableName(destino + "/" + minus);
        EXPECT_TRUE(t.VerifyTable()) << minus;
        ++tablas;
      }
    }
    EXPECT_GT(tablas, 90);
    fs::remove_all(destino);
    for (const auto& e : fs::directory_iterator(dir_.Path(""))) {
      if (e.path().stem() == "copia") fs::remove(e.path());
    }
  }
}

}  // namespace
}  // namespace schema::testing
