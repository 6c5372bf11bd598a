// The status page, the configuration page and the users' reconciliation
// against EngineSrv.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>
#include <thread>

#include "app/admin/config_servidor.h"
#include "app/admin/estado_servidor.h"
#include "app/admin/usuarios_servidor.h"
#include "common/excepciones.h"
#include "common/formatos.h"
#include "common/mensajes.h"
#include "engine/base/errors.h"
#include "engine/files/text/collation.h"
#include "tests/app/admin/admin_fixture.h"

namespace app::admin::testing {
namespace {

// The engine error `accion` raised (0: none).
template <class F>
engine::TEngineErrorCode CodigoDe(F&& accion) {
  // Only engine errors become a code. Any other exception leaves the helper and makes the test
  // fail, so it cannot pass for the expected error.
  try {
    accion();
  } catch (const engine::EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// Tries the condition every 20 ms for about 10 seconds. It is tested before the time limit, so it
// runs at least once and a late success still counts. The steady clock keeps the limit right if
// the system time is changed.
bool Esperar(const std::function<bool()>& condicion) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(EstadoServidorAdmin, SessionDatesReadDayFirstUnderAnyLocale) {
  // Holds the current default locale. The default belongs to the whole process, so it must be put
  // back at the end or later tests would run under the Spanish one.
  const QLocale antes;
  // Dates are days counted from 30/12/1899, with the time as a fraction of a day. Here 17 * 60 + 9
  // = 1029 seconds, and 1029 / 86400 of a day is 00:17:09.
  const double dias = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)) + (17 * 60 + 9) / 86400.0;
  for (const QLocale& local : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Spanish, QLocale::Spain)}) {
    QLocale::setDefault(local);
    EXPECT_EQ(TextoFechaServidor(dias), "17/12/2026 00:17:09") << local.name().toStdString();
  }
  QLocale::setDefault(antes);
}

TEST_F(AdminTest, StatusPageShowsSessionsAndStopsServingAfterAsking) {
  auto admin = SesionAdmin();
  auto consulta = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  auto aplicacion = Sesion(servidor_->Port(), "UsrAplicacion", kClaveAplicacion);
  // The application's client dies: its session waits for it.
  aplicacion->EngineSession().Disconnect();

  TEstadoServidor estado(*admin);
  // Wait until one refresh shows the dropped client both in the count and
  // in its row (under load a refresh once showed the count without the row).
  ASSERT_TRUE(Esperar([&] {
    estado.Refrescar();
    // Reset on each attempt, so a refresh that lacks the row counts as a failure and is tried
    // again. "2 / 1" covers the two data sessions, one of them still connected; the page's own
    // session is not in that count.
    bool sin_direccion = false;
    for (const TElementoSesion& s : estado.Pagina().sesiones)
      if (s.usuario == "UsrAplicacion") sin_direccion = s.imagen == 0;
    return estado.Pagina().numConexiones == "2 / 1" && sin_direccion;
  })) << estado.Pagina().numConexiones.toStdString();
  const TPaginaEstado& pagina = estado.Pagina();
  EXPECT_EQ(pagina.direccionNormal, "127.0.0.1");
  EXPECT_EQ(pagina.puertoAdmin, QString::number(servidor_->AdminPort()));
  EXPECT_TRUE(pagina.memoria.endsWith(" MB"));
  {
    // Under the programs' Spanish formats the memory reads "6,95 MB".
    engine::TLocaleFormatSettings antes;
    // The format settings are shared, so they are saved first and put back straight after the
    // refresh. The memory text is built by that refresh, so it keeps its comma when it is checked
    // later.
    engine::SaveFormatSettings(antes);
    common::AplicarFormatosEspanoles();
    // A separate page object, so the Spanish texts do not replace those of the page checked in the
    // rest of the test.
    TEstadoServidor espanol(*admin);
    espanol.Refrescar();
    engine::ApplyFormatSettings(antes);
    EXPECT_TRUE(QRegularExpression("^[0-9]+,[0-9]{2} MB$").match(espanol.Pagina().memoria).hasMatch())
        << espanol.Pagina().memoria.toStdString();
  }
  EXPECT_TRUE(pagina.tiempoActivo.endsWith(" segundos"));
  // The two data sessions, then this page's own on the administration port.
  ASSERT_EQ(pagina.sesiones.size(), 3u);
  // The size was asserted just above: taking the last element of an empty list would be undefined.
  const TElementoSesion& propia = pagina.sesiones.back();
  EXPECT_TRUE(propia.administracion);
  EXPECT_EQ(propia.usuario, "Admin (administración)");
  EXPECT_EQ(propia.imagen, 2);
  EXPECT_EQ(propia.subelementos.value(0), "127.0.0.1");
  for (const TElementoSesion& sesion : pagina.sesiones) {
    if (sesion.administracion) continue;
    // The session dates day first whatever the machine's locale.
    for (int i : {1, 2}) {
      EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(sesion.subelementos.value(i)).hasMatch())
          << sesion.subelementos.value(i).toStdString();
    }
    if (sesion.usuario == "consulta") {
      EXPECT_EQ(sesion.imagen, 2);
      EXPECT_EQ(sesion.subelementos.value(0), "127.0.0.1");
    } else {
      EXPECT_EQ(sesion.usuario, "UsrAplicacion");
      EXPECT_EQ(sesion.imagen, 0);
      EXPECT_EQ(sesion.subelementos.value(0), "Desconectado (127.0.0.1)");
    }
  }
  // No row has been selected yet at this point.
  EXPECT_FALSE(estado.PuedeEliminarConexion());

  // No keeps serving; Sí stops it, closing the users page first.
  common::TRespuestasSimuladas respuestas;
  // Answers are taken in order, one per question: 1 is No, for the first Desactivar, and 0 is Sí,
  // for the second.
  respuestas.EnCola({1, 0});
  int cerradas = 0;
  EXPECT_FALSE(estado.Desactivar([&] { ++cerradas; }));
  EXPECT_TRUE(estado.Sirviendo());
  EXPECT_TRUE(estado.Desactivar([&] { ++cerradas; }));
  // The callback runs only for the accepted stop; counting it after the refusal would give 2.
  EXPECT_EQ(cerradas, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, TEstadoServidor::PreguntaDesactivar());
  EXPECT_EQ(estado.Pagina().tiempoActivo, "Desactivado");
  EXPECT_EQ(estado.Pagina().numConexiones, "0 / 0");
  EXPECT_TRUE(estado.Pagina().activar);
  EXPECT_ANY_THROW(consulta->GetRemoteUpTime());  // its session is gone: its next request fails
  // While the server is not serving, new data logins are refused, yet the administration session
  // stays usable: the restart below goes through it.
  EXPECT_EQ(CodigoDe([&] { Sesion(servidor_->Port(), "consulta", kClaveConsulta); }),
            engine::ENGINE_REMOTENOLOGIN);

  estado.Activar();
  EXPECT_TRUE(estado.Pagina().tiempoActivo.endsWith(" segundos"));
  auto otra = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  // The page lists the new session only after another refresh. The sessions from before the stop
  // do not come back: the list holds this one and the page's own.
  estado.Refrescar();
  ASSERT_EQ(estado.Pagina().sesiones.size(), 2u);
  EXPECT_FALSE(estado.Pagina().sesiones[0].administracion);
  // Row 0 was just checked to be the data session, so the deletion does not hit the page's own
  // connection.
  estado.Seleccionar(0);
  respuestas.EnCola({0});
  EXPECT_TRUE(estado.EliminarConexion());
  // The list is already up to date after the deletion, with no refresh asked for here.
  ASSERT_EQ(estado.Pagina().sesiones.size(), 1u);
  EXPECT_TRUE(estado.Pagina().sesiones[0].administracion);
  EXPECT_ANY_THROW(otra->EngineSession().OpenDirectory("DbGarvento", ""));
}

TEST_F(AdminTest, ConfigurationPageChecksAddressesAndCapsNumbers) {
  auto admin = SesionAdmin();
  TConfigServidor config(*admin);
  config.Leer();
  // The lists are edited as plain text, one address per line, and "*" stands for any address.
  EXPECT_EQ(config.Textos().autorizadas, "*\n");
  EXPECT_EQ(config.Textos().permanencia, "300");
  config.Editar();
  common::TRespuestasSimuladas respuestas;
  // The second line is wrong because 300 does not fit in a group, whose limit is 255. The message
  // names only that line, and nothing is saved: the page stays in edit mode so the text can be
  // corrected.
  config.Textos().autorizadas = "192.168.1.5\n300.1.1.1\n";
  EXPECT_FALSE(config.Guardar());
  EXPECT_TRUE(config.Editando());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La siguiente dirección IP no es correcta:\n\n300.1.1.1");
  EXPECT_EQ(TConfigServidor(*admin).Textos().autorizadas, "") << "a fresh page has read nothing";

  // Above the limit, so it is lowered without a message: 70000 is saved as 65535, and the page
  // shows the new number after saving.
  config.Textos().limiteInactividad = "70000";
  // The blank lines are dropped: the saved list has a single address.
  config.Textos().autorizadas = "192.168.1.5\n\n\n";
  config.Textos().bloqueadas = "";
  respuestas.EnCola({1, 0});  // the question about concrete addresses: No, then Sí
  // The No cancels the save but not the edit, so the same texts can be saved by the next call.
  EXPECT_FALSE(config.Guardar());
  EXPECT_TRUE(config.Guardar());
  EXPECT_EQ(respuestas.Mostrados()[1].texto, TConfigServidor::PreguntaDireccionesConcretas());
  EXPECT_FALSE(config.Editando());
  // Read back from the server, which shows that the values really reached it and not just the
  // page.
  const engine::TRemoteConfig leida = admin->GetRemoteConfig();
  EXPECT_EQ(leida.inactivity_limit, 65535);
  EXPECT_EQ(leida.authorised, std::vector<std::string>{"192.168.1.5"});
  EXPECT_EQ(config.Textos().limiteInactividad, "65535");
  EXPECT_EQ(CodigoDe([&] { Sesion(servidor_->Port(), "consulta", kClaveConsulta); }),
            engine::ENGINE_REMOTEADDRESSBLOCK);
  SesionAdmin();  // the administration still connects

  // An empty authorised list asks, then saves "*".
  config.Editar();
  // A line with only spaces counts as empty.
  config.Textos().autorizadas = "  \n";
  respuestas.EnCola({0});
  EXPECT_TRUE(config.Guardar());
  EXPECT_EQ(admin->GetRemoteConfig().authorised, std::vector<std::string>{"*"});
}

TEST_F(AdminTest, ReconcilingUsersDeletesNobodyAndKeepsTheConnectedAdministrator) {
  auto admin = SesionAdmin();
  const std::string antes = LeerFichero(FicheroUsuarios());
  // One row for each case: "Admin" and "consulta" have both row and account, and "mecanico" has a
  // row but no account. "UsrAplicacion" is left out on purpose: it has an account but no row.
  std::vector<TFichaUsuario> fichas = {
      {"Admin", {.admin = false}},  // the row says otherwise: the connected user stays administrator
      {"consulta", {.crear = true}},
      {"mecanico", {.crear = true, .modificar = true}},
  };
  common::TRespuestasSimuladas respuestas;
  const TResultadoSincronizacion resultado = SincronizarUsuariosServidor(*admin, fichas, "Admin");
  // Differences are only reported: no account is made for "mecanico", and the one of
  // "UsrAplicacion" is still in the file further down.
  EXPECT_EQ(resultado.sinCuenta, QStringList{"mecanico"});
  EXPECT_EQ(resultado.sinFicha, QStringList{"UsrAplicacion"});
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            "Usuarios sin cuenta en el servidor: mecanico\nUsuarios del servidor sin ficha: UsrAplicacion");
  // The same notice must also reach the error log, not only the screen.
  const std::string registro = LeerFichero(common::tExcepcion::RutaRegistro().toStdString());
  EXPECT_NE(registro.find("Usuarios sin cuenta en el servidor: mecanico"), std::string::npos);
  const std::string despues = LeerFichero(FicheroUsuarios());
  EXPECT_NE(despues.find("\nAdmin:$y$"), std::string::npos);
  EXPECT_NE(despues.find(":1:127:"), std::string::npos);
  EXPECT_NE(despues.find("\nconsulta:$y$"), std::string::npos);
  EXPECT_NE(despues.find(":0:3:"), std::string::npos);
  EXPECT_NE(despues.find("\nUsrAplicacion:$y$"), std::string::npos);
  // Passwords are kept: everyone still logs in.
  Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  Sesion(servidor_->Port(), "UsrAplicacion", kClaveAplicacion);
  SesionAdmin();
  // The rights in the file did change, so the logins above were made against a rewritten file.
  EXPECT_NE(antes, despues);
}

}  // namespace
}  // namespace app::admin::testing
