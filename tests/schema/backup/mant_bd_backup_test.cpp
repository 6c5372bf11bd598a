// mant_bd backup and restore of a workstation's and a server's folders with
// sample data: restored into empty folders byte for byte, with their dates,
// the tables sound; also over volumes. A restore refuses the folder a
// running server serves, and a backup of it goes through the server (which
// holds its writes meanwhile) and is read back; list prints names escaped;
// --help prints the usage.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/folder_lock.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

namespace fs = std::filesystem;

class MantBdBackupTest : public EstructuraTest {};

// Both rounds share the names copia.bck and restaurada under dir_, so each one has to clear them
// before the next starts.
TEST_F(MantBdBackupTest, SampleFoldersComeBackWhole) {
  const TRun creada = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --local " + dir_.Path("W") + " --server " +
                              dir_.Path("S"));
  ASSERT_EQ(creada.status, 0) << creada.output;
  struct Caso {
    std::string carpeta;
    std::string opciones;
  };
  // The first round packs the workstation folder into one archive, the second adds a size limit
  // that forces several volumes. The options begin with a space because they are appended straight
  // to the command line.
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
    // The loop below walks only the original names, so a stray extra file in the restored folder
    // would show up here and nowhere else.
    ASSERT_EQ(copiada.size(), original.size());
    int tablas = 0;
    for (const auto& [nombre, bytes] : original) {
      // Restored files carry lower-case names, so the original name is lowered before the lookup.
      // The cast to unsigned char matters because std::tolower is undefined for negative values,
      // which a plain char above 127 can give.
      std::string minus = nombre;
      for (char& c : minus) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ASSERT_EQ(copiada.count(minus), 1u) << minus;
      EXPECT_EQ(copiada.at(minus), bytes) << nombre;
      // The dates may differ by up to two seconds in either direction: 12:00:01 coming back as
      // 12:00:00 passes, as 12:00:04 would not.
      const auto diferencia = fs::last_write_time(caso.carpeta + "/" + nombre) - fs::last_write_time(destino + "/" + minus);
      EXPECT_LE(std::chrono::abs(diferencia), std::chrono::seconds(2)) << nombre;
      // The size test comes first so that the subtraction cannot wrap around. For "a.dat", of size
      // 5, the last four characters start at 1 and match.
      if (minus.size() > 4 && minus.substr(minus.size() - 4) == ".dat") {
        engine::TEngineTable t;
        t.SetTableName(destino + "/" + minus);
        EXPECT_TRUE(t.VerifyTable()) << minus;
        ++tablas;
      }
    }
    // Guards against a round that passes because it found hardly any tables to verify: at least 91
    // are needed.
    EXPECT_GT(tablas, 90);
    fs::remove_all(destino);
    // Comparing the stem removes every volume, copia.bck as well as copia.002, so the next round
    // cannot pick up a leftover one.
    for (const auto& e : fs::directory_iterator(dir_.Path(""))) {
      if (e.path().stem() == "copia") fs::remove(e.path());
    }
  }
}

TEST_F(MantBdBackupTest, ARestoreRefusesTheFolderARunningServerServes) {
  const std::string datos = CrearServidor();
  const std::string archivo = dir_.Path("copia.bck");
  // Made before the server starts, since a plain backup is refused once it serves. Both restores
  // below read this archive.
  ASSERT_EQ(MantBd("backup " + archivo + " '" + datos + "/*.*'").status, 0);
  Escribir(dir_.Path("clave_admin"), "secreta\n");
  // Port 0 lets the system choose a free port. The same list starts the second server further
  // down, so both ask for the same folder.
  const std::vector<std::string> argumentos = {"--folder", dir_.Path("S"), "--port", "0", "--user", "Admin",
                                               "--password-file", dir_.Path("clave_admin")};
  {
    engine::testing::TServerProcess servidor(ToolPath("tools/enginesrv/EngineSrv"), argumentos);
    ASSERT_GT(servidor.Port(), 0);
    // A snapshot of the names and bytes, compared after the refused backup and restore to show
    // that neither altered the folder.
    const auto antes = Contenido(datos);
    // A backup of the served folder is refused too, saying how to make one.
    const TRun copia = MantBd("backup " + dir_.Path("servida.bck") + " '" + datos + "/*.*'");
    EXPECT_EQ(copia.status, 1) << copia.output;
    EXPECT_NE(copia.output.find("--remote HOST:ADMINPORT"), std::string::npos) << copia.output;
    EXPECT_FALSE(fs::exists(dir_.Path("servida.bck")));
    const TRun restaurada = MantBd("restore " + archivo + " " + datos);
    EXPECT_EQ(restaurada.status, 1) << restaurada.output;
    EXPECT_NE(restaurada.output.find("en uso por un servidor de datos"), std::string::npos) << restaurada.output;
    EXPECT_EQ(Contenido(datos), antes);
    // Nor does a second server start on it.
    std::string linea = "timeout 20 " + ToolPath("tools/enginesrv/EngineSrv");
    for (const std::string& a : argumentos) linea += " " + a;
    // A second server that did start would be stopped by timeout after 20 seconds with status 124,
    // so status 1 can only come from the server giving up by itself.
    const TRun segundo = RunTool(linea);
    EXPECT_EQ(segundo.status, 1) << segundo.output;
    EXPECT_NE(segundo.output.find("in use"), std::string::npos) << segundo.output;
  }
  // Once the server is gone (killed ones too), the restore goes in and
  // leaves no claim behind.
  const TRun restaurada = MantBd("restore " + archivo + " " + datos);
  EXPECT_EQ(restaurada.status, 0) << restaurada.output;
  EXPECT_FALSE(std::filesystem::exists(datos + "/" + engine::kFolderLockFile));
}

TEST_F(MantBdBackupTest, AServedFolderIsBackedUpThroughItsServerAndReadBack) {
  Escribir(dir_.Path("clave_admin"), "secreta\n");
  Escribir(dir_.Path("clave_mala"), "otra\n");
  const TRun creada = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --no-sample --server " + dir_.Path("S") +
                              " --user Admin:" + dir_.Path("clave_admin") + ":admin");
  ASSERT_EQ(creada.status, 0) << creada.output;
  const std::string datos = dir_.Path("S") + "/Datos";
  // The server gets no user on its command line; the backup logs in as the Admin that crear_bd
  // created above.
  engine::testing::TServerProcess servidor(ToolPath("tools/enginesrv/EngineSrv"), {"--folder", dir_.Path("S")});
  ASSERT_GT(servidor.AdminPort(), 0);
  // The backup talks to the administration port, not the data port.
  const std::string remoto = " --remote 127.0.0.1:" + std::to_string(servidor.AdminPort()) + " --user Admin";
  const std::string archivo = dir_.Path("servida.bck");

  // A wrong password: nothing is held, nothing written.
  const TRun mala = MantBd("backup " + archivo + " '" + datos + "/*.*'" + remoto + " --password-file " +
                           dir_.Path("clave_mala"));
  EXPECT_EQ(mala.status, 1) << mala.output;
  EXPECT_FALSE(fs::exists(archivo));

  const TRun copia = MantBd("backup " + archivo + " '" + datos + "/*.*'" + remoto + " --password-file " +
                            dir_.Path("clave_admin"));
  ASSERT_EQ(copia.status, 0) << copia.output;
  EXPECT_NE(copia.output.find("backed up"), std::string::npos) << copia.output;
  const std::string destino = dir_.Path("restaurada");
  fs::create_directories(destino);
  // The server is still running here. The restore is accepted because it writes to a folder other
  // than the served one.
  ASSERT_EQ(MantBd("restore " + archivo + " " + destino).status, 0);
  int tablas = 0;
  for (const auto& entrada : fs::directory_iterator(destino)) {
    if (entrada.path().extension() != ".dat") continue;
    engine::TEngineTable t;
    t.SetTableName(entrada.path().string());
    EXPECT_TRUE(t.VerifyTable()) << entrada.path();
    ++tablas;
  }
  EXPECT_GT(tablas, 90);
}

TEST_F(MantBdBackupTest, ListPrintsNamesEscaped) {
  // An archive (without checksums, as older ones) whose one name holds a
  // line break, a tab and a backslash.
  std::string bytes;
  // Appends a 32-bit number with its lowest byte first, so 18 becomes 12 00 00 00 in hexadecimal.
  // The shift works on the unsigned value, so -1 gives four FF bytes.
  auto entero = [&](std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  const std::string nombre = "c:\\datos\\a\nb\tc.dat";
  entero(0);
  entero(1);
  entero(1);
  // The length goes before the name and counts real characters: the line break, the tab and each
  // backslash are one each, 18 in total.
  entero(static_cast<std::int32_t>(nombre.size()));
  bytes += nombre;
  entero(0x5A210000);
  // The explicit length keeps the closing zero byte. Built from the literal alone, the string
  // would stop after three characters and shift all that follows.
  bytes += std::string("EC2\0", 4);
  entero(-1);
  bytes += "x";
  entero(0);
  entero(0);
  Escribir(dir_.Path("raro.bck"), bytes);
  const TRun lista = MantBd("list " + dir_.Path("raro.bck"));
  ASSERT_EQ(lista.status, 0) << lista.output;
  // In the output each backslash is doubled and the line break and tab appear as \n and \t, while
  // the final \t here is a real tab ending the name's column. An unescaped tab in the name would
  // look like that separator.
  EXPECT_NE(lista.output.find("c:\\\\datos\\\\a\\nb\\tc.dat\t"), std::string::npos) << lista.output;
  EXPECT_NE(lista.output.find("no checksums"), std::string::npos) << lista.output;
}

TEST_F(MantBdBackupTest, HelpAnswersWithTheUsageAndAnUnknownCommandIsAUsageError) {
  for (const std::string pedido : {"--help", "-h", "help"}) {
    // Output and errors are captured apart, to check that requested help goes to standard output
    // and leaves the error stream empty.
    const TSplitRun ayuda = RunToolApart(ToolPath("tools/mant_bd/mant_bd") + " " + pedido, dir_.Path(""));
    EXPECT_EQ(ayuda.status, 0) << pedido << ayuda.err;
    EXPECT_NE(ayuda.out.find("usage: mant_bd"), std::string::npos) << pedido;
    EXPECT_NE(ayuda.out.find("backup ARCHIVE"), std::string::npos) << pedido;
    EXPECT_EQ(ayuda.err, "") << pedido;
  }
  const TRun raro = MantBd("--frobnicate");
  // Status 2 marks a wrong command line, distinct from the 1 that a refused backup or restore
  // returns.
  EXPECT_EQ(raro.status, 2);
  EXPECT_NE(raro.output.find("unknown command --frobnicate"), std::string::npos) << raro.output;
}

}  // namespace
}  // namespace schema::testing
