// The script of a run without a user.
#include <gtest/gtest.h>

#include "app/shell/anotar_peticiones.h"
#include "app/shell/guion.h"
#include "engine/core/remote/protocol.h"

namespace app::shell {
namespace {

// The adjacent literals join into one script of ten lines, so each "\n" ends a line for the
// parser. Value lines fill their own field, while each accion line appends to Acciones in the
// order written.
TEST(GuionTest, ReadsValuesAnswersAndActions) {
  const TGuion g = LeerTextoGuion(
      "# comment\n"
      "ip 10.0.0.5\npuerto 12345\nusuario Admin\nclave-fichero /tmp/a.pw\n"
      "hoy 2026-06-15\nrespuestas 0 1  0\nregistro /tmp/r.txt\n"
      "accion modulo 15\naccion cerrar   # with a comment\n");
  EXPECT_EQ(g.Ip, "10.0.0.5");
  EXPECT_EQ(g.Puerto, 12345);
  EXPECT_EQ(g.Usuario, "Admin");
  EXPECT_EQ(g.FicheroClave, "/tmp/a.pw");
  ASSERT_TRUE(g.Hoy.has_value());
  EXPECT_EQ(*g.Hoy, QDate(2026, 6, 15));
  // The script has two spaces before the last 0. Splitting must drop the empty piece between them,
  // or the list would not come out as exactly three numbers.
  EXPECT_EQ(g.Respuestas, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(g.Registro, "/tmp/r.txt");
  // ASSERT rather than EXPECT, because the lines below index Acciones and must not run on a
  // shorter vector.
  ASSERT_EQ(g.Acciones.size(), 2u);
  EXPECT_EQ(g.Acciones[0].Nombre, "modulo");
  EXPECT_EQ(g.Acciones[0].Argumento, "15");
  EXPECT_EQ(g.Acciones[1].Nombre, "cerrar");
  // The comment after cerrar and the blanks before it are cut off before the argument is taken, so
  // nothing is left over as an argument.
  EXPECT_TRUE(g.Acciones[1].Argumento.isEmpty());
}

TEST(GuionTest, TheWindowStepsKeepTheirArguments) {
  const TGuion g = LeerTextoGuion(
      "salida /tmp/s.txt\naccion pestana TsEqui52\naccion capturar-ventana /tmp/v.png\n"
      "accion ejecutar AccionRepararTablas\naccion capturar /tmp/p.png\naccion anotar-pantalla\n"
      "accion anotar-pagina\naccion vehiculo 1234-BCD\naccion pestana-ventana Datos Técnicos\n");
  EXPECT_EQ(g.Salida, "/tmp/s.txt");
  // Without a registro line the field stays empty; giving salida does not fill it.
  EXPECT_TRUE(g.Registro.isEmpty());
  // The last entry has a space inside: the argument is the rest of the line, not just the next
  // word. The two anotar steps without a label come back with an empty argument.
  const std::vector<std::pair<QString, QString>> esperadas = {{"pestana", "TsEqui52"},
                                                              {"capturar-ventana", "/tmp/v.png"},
                                                              {"ejecutar", "AccionRepararTablas"},
                                                              {"capturar", "/tmp/p.png"},
                                                              {"anotar-pantalla", ""},
                                                              {"anotar-pagina", ""},
                                                              {"vehiculo", "1234-BCD"},
                                                              {"pestana-ventana", "Datos Técnicos"}};
  ASSERT_EQ(g.Acciones.size(), esperadas.size());
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    EXPECT_EQ(g.Acciones[i].Nombre, esperadas[i].first);
    EXPECT_EQ(g.Acciones[i].Argumento, esperadas[i].second);
  }
}

TEST(GuionTest, BadLinesAreRefusedWithTheirNumber) {
  const std::pair<const char*, const char*> casos[] = {
      {"puerto doce", "línea 1"},
      {"usuario Admin\nclave secreta", "línea 2"},  // no password in the script itself
      {"hoy 15/06/2026", "línea 1"},
      {"respuestas 0 x", "línea 1"},
      {"\n\nusuario", "línea 3"},
      {"usuario Admin\naccion volar", "línea 2"},          // no such action
      {"accion ejecutar", "línea 1"},                       // an action without its argument
      {"accion cerrar\naccion capturar-ventana", "línea 2"},
      {"accion modulo quince", "línea 1"},
      {"accion vehiculo", "línea 1"},
      {"accion pestana-ventana", "línea 1"},
  };
  for (const auto& [texto, linea] : casos) {
    try {
      LeerTextoGuion(texto);
      // Reached only if the script was accepted. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << texto;
    } catch (const EGuion& e) {
      EXPECT_NE(std::string(e.what()).find(linea), std::string::npos) << e.what();
    }
  }
}

// anotar-peticiones takes an optional label; each note counts what was sent
// since the previous one, its kinds from the most frequent down.
TEST(GuionTest, RequestNotesCountWhatWasSentSinceThePreviousNote) {
  const TGuion g = LeerTextoGuion("accion anotar-peticiones\naccion anotar-peticiones abrir-mantenimiento\n");
  ASSERT_EQ(g.Acciones.size(), 2u);
  EXPECT_TRUE(g.Acciones[0].Argumento.isEmpty());
  EXPECT_EQ(g.Acciones[1].Argumento, "abrir-mantenimiento");

  // trafico holds running totals and notas remembers those of its last note, so both notes must
  // come from the same object. The first one counts from zero.
  TAnotacionPeticiones notas;
  engine::TRemoteTraffic trafico;
  trafico.Requests = 5;
  trafico.BytesSent = 300;
  trafico.BytesReceived = 9000;
  trafico.ByCode[engine::remote::REQUEST_LOGIN] = 1;
  trafico.ByCode[engine::remote::REQUEST_OPENCURSOR] = 4;
  // The comparison stops at "ms=" because the elapsed time differs from run to run.
  EXPECT_TRUE(notas.Anotar(trafico, "arranque")
                  .startsWith("peticiones arranque rt=5 enviados=300 recibidos=9000 ms="));
  trafico.Requests += 3;
  trafico.BytesSent += 100;
  trafico.BytesReceived += 50;
  trafico.ByCode[engine::remote::REQUEST_FIND] += 2;
  trafico.ByCode[engine::remote::REQUEST_OPENCURSOR] += 1;
  // The totals are now 8 requests and 400 bytes sent; less the 5 and 300 already noted, that gives
  // rt=3 and enviados=100. An empty label is printed as "-".
  const QString segunda = notas.Anotar(trafico, "");
  EXPECT_TRUE(segunda.startsWith("peticiones - rt=3 enviados=100 recibidos=50 ms=")) << segunda.toStdString();
  // Kinds are ranked by their increase: REQUEST_OPENCURSOR has 5 in total but only 1 new, so
  // REQUEST_FIND with 2 goes first. REQUEST_LOGIN did not grow and is left out, which the "| "
  // right before REQUEST_FIND proves.
  EXPECT_TRUE(segunda.endsWith("| REQUEST_FIND=2 REQUEST_OPENCURSOR=1")) << segunda.toStdString();
}

}  // namespace
}  // namespace app::shell
