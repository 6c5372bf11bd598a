/*
 * Keeps the connection values, stores them in the ini file and opens the main engine session with
 * them. On the dialog's way in, AceptarConexion closes the data tables, AbrirSesionDialogo sets up
 * and opens the session, and only after success do the values reach the connection record and the
 * credentials. ConectarComo reuses such a record with an account given separately. Both ways share
 * AjustarSesion for the setup, while ErrorMostrado replaces some errors before the dialog's user
 * sees them.
 */
#include "app/shell/conexion.h"

#include <QFileInfo>

#include "app/shell/direccion_servidor.h"
#include "app/shell/errores_motor.h"
#include "app/shell/modulos_datos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/core/errors.h"
#include "engine/core/remote/client.h"
#include "engine/sql/datasets/db_values.h"
#include "platform/binding/ansi_text.h"
#include "platform/ini_file.h"

namespace app::shell {
namespace {

constexpr const char* kSeccion = "ConexionRed";

std::string Ansi(const QString& texto) { return platform::binding::QStringToAnsi(texto).value_or(std::string()); }

// Leaves the session closed but configured; the caller opens it, so that a failure to connect is
// handled there.
void AjustarSesion(engine::TEngineSession& sesion, const QString& host, const QString& ip, int puerto,
                   int tipo, const QString& usuario, const std::string& password) {
  sesion.Close();
  sesion.SetSessionType(engine::TEngineSessionType::stRemote);
  sesion.SetRemoteType(tipo == 0 ? engine::TEngineRemoteType::rtLAN : engine::TEngineRemoteType::rtInternet);
  sesion.SetRemoteHost(Ansi(host.trimmed()));
  sesion.SetRemoteAddress(Ansi(common::NormalizarIp(ip.trimmed())));
  sesion.SetRemotePort(puerto);
  sesion.SetRemoteUser(Ansi(usuario));
  sesion.SetRemotePassword(password);
}

// The error the user is shown for a failed connection.
std::exception_ptr ErrorMostrado(std::exception_ptr error) {
  // Rethrowing lets the catch clauses sort the error by its type. An error that none of them
  // replaces falls through to the end, and the original pointer is returned unchanged.
  try {
    std::rethrow_exception(error);
  } catch (const engine::EEngineError& e) {
    // AbrirSesionDialogo tests for 11280 to let the user try again, so the two places must agree
    // on the code.
    if (e.ErrorCode() == 11276) return std::make_exception_ptr(engine::EEngineError(11280));
  } catch (const engine::remote::ERemoteLoginAborted&) {
    return std::make_exception_ptr(engine::EEngineError(11287));
  } catch (const std::exception& e) {
    // Only the text identifies the error here, so the comparison must match it exactly.
    if (std::string_view(e.what()) == "Operation aborted")
      return std::make_exception_ptr(engine::EEngineError(11287));
  } catch (...) {
  }
  return error;
}

}  // namespace

void InicializarDatosConexion(TDatosConexion& datos) {
  datos = TDatosConexion{};
  datos.DirIp = "127.000.000.001";
}

TDatosConexion LeerConexionRed(const QString& ini) {
  TDatosConexion datos;
  InicializarDatosConexion(datos);
  if (!QFileInfo::exists(ini)) {
    // The initial record has port 0, so the default port has to be set here when there is no file
    // to read.
    datos.Puerto = kPuertoServidor;
    return datos;
  }
  platform::TIniFile fichero(ini);
  datos.Usuario = fichero.ReadString(kSeccion, "Usuario", "").left(15);
  datos.Servidor = fichero.ReadString(kSeccion, "Servidor", "").left(50);
  datos.DirIp = fichero.ReadString(kSeccion, "DirIp", datos.DirIp).left(15);
  // The default port stands in for a missing key only; a stored text that is not a number gives 0.
  datos.Puerto = fichero.ReadString(kSeccion, "Puerto", QString::number(kPuertoServidor)).toInt();
  datos.TipoConexion = fichero.ReadBool(kSeccion, "Internet", false) ? 1 : 0;
  return datos;
}

void GuardarConexionRed(const QString& ini, const TDatosConexion& datos) {
  platform::TIniFile fichero(ini, platform::TIniFile::WriteMode::Deferred);
  fichero.WriteString(kSeccion, "Usuario", datos.Usuario);
  fichero.WriteString(kSeccion, "Servidor", datos.Servidor);
  fichero.WriteString(kSeccion, "DirIp", common::FormatearIp(datos.DirIp));
  fichero.WriteString(kSeccion, "Puerto", QString::number(datos.Puerto));
  fichero.WriteBool(kSeccion, "Internet", datos.TipoConexion != 0);
  fichero.UpdateFile();
}

bool AbrirSesionDialogo(engine::TEngineSession& sesion, const TValoresDialogoConexion& v) {
  bool ok = false;
  const int puerto = v.Puerto.trimmed().toInt(&ok);
  try {
    sesion.Close();
    AjustarSesion(sesion, v.Host, v.Ip, ok ? puerto : 0, v.TipoConexion, v.Usuario, Ansi(v.Password));
    sesion.Open();
  } catch (...) {
    // A second failure while closing is dropped. Once the inner handler has ended,
    // current_exception refers again to the first error, which is the one to show.
    try {
      sesion.Close();
    } catch (...) {
    }
    const std::exception_ptr error = ErrorMostrado(std::current_exception());
    if (common::tExcepcion::Clasificar(error).codigo == 11280) {
      // Never connected: the user corrects the address or starts the server
      // and tries again (not the lost connection's message, which ends).
      const QString texto = TextoServidorInalcanzable(DestinoServidor(v.Host, v.Ip, ok ? puerto : 0));
      // The log gets the engine's error together with the text, while the message box shows the
      // text alone.
      AnotarError(error, texto);
      common::MostrarMensaje(QString(), texto, common::TipoMensaje::Error);
      return false;
    }
    common::tExcepcion::Procesar(error, QString());
    return false;
  }
  return sesion.Active();
}

void GuardarValoresDialogo(const TValoresDialogoConexion& v, TDatosConexion& datos) {
  bool ok = false;
  const int puerto = v.Puerto.trimmed().toInt(&ok);
  datos.Servidor = v.Host.trimmed().left(50);
  datos.DirIp = common::FormatearIp(v.Ip.trimmed()).left(15);
  // Same rule as in AbrirSesionDialogo, so the record holds the port the session was given:
  // "12005" gives 12005, "12a" gives 0.
  datos.Puerto = ok ? puerto : 0;
  datos.Usuario = v.Usuario.left(15);
  datos.Password = v.Password;  // never cut: a cut password would not log in
  datos.TipoConexion = v.TipoConexion;
}

bool AceptarConexion(TBasesDatos& bases, const TValoresDialogoConexion& v, TDatosConexion& datos,
                     TCredenciales& credenciales) {
  // A reconnection starts from closed data modules.
  try {
    bases.CerrarTablasDatos();
  } catch (...) {
    common::tExcepcion::Procesar(ErrorMostrado(std::current_exception()), QString());
    return false;
  }
  // The failure has already been shown by then, and returning here leaves the earlier datos and
  // credenciales as they were.
  if (!AbrirSesionDialogo(bases.SesionBd, v)) return false;
  GuardarValoresDialogo(v, datos);
  credenciales.Usuario = datos.Usuario;
  credenciales.Password = Ansi(v.Password);
  return true;
}

// The account is passed apart from datos, whose own user and password are not used here. Errors
// reach the caller as raised, without the replacements of ErrorMostrado.
void ConectarComo(TBasesDatos& bases, const TDatosConexion& datos, const QString& usuario,
                  const std::string& password) {
  // The session first: its logout closes every table on the server at once.
  bases.SesionBd.Close();
  bases.CerrarTablasDatos();
  AjustarSesion(bases.SesionBd, datos.Servidor, datos.DirIp, datos.Puerto, datos.TipoConexion, usuario, password);
  bases.SesionBd.Open();
}

}  // namespace app::shell
