/*
 * Connects engine exceptions to tExcepcion. The classifier turns an exception into a class, a code
 * and texts; the pre-filter of TVigilanciaConexion then works on that result, dropping abandoned
 * operations and handling a lost connection itself. AnotarError uses the same classification but
 * only writes to the log.
 */
#include "app/shell/errores_motor.h"

#include "common/excepciones.h"
#include "common/mensajes.h"
#include "engine/core/errors.h"
#include "engine/sql/datasets/db_values.h"
#include "platform/binding/ansi_text.h"

namespace app::shell {

QString CausaErrorMotor(int codigo) {
  switch (codigo) {
    case engine::ENGINE_REMOTEINVLOGIN:
    case engine::ENGINE_REMOTENOLOGIN:
    case engine::ENGINE_REMOTEINVUSER:
      return QStringLiteral("El servidor de datos no acepta el usuario o la contraseña.");
    case engine::ENGINE_REMOTENOTAUTH:
    case engine::ENGINE_REMOTENOTADMIN:
      return QStringLiteral("El usuario no tiene permiso para esta operación en el servidor de datos.");
    case engine::ENGINE_NOTSUFFTABLERIGHTS:
    case engine::ENGINE_INVALIDPASSWORD:
      return QStringLiteral("La clave de las tablas no es correcta.");
    case engine::ENGINE_LOCKED:
    case engine::ENGINE_RECLOCKFAILED:
    case engine::ENGINE_LOCKTIMEOUT:
    case engine::ENGINE_NEEDEXCLACCESS:
    case engine::ENGINE_OSEACCES:
      return QStringLiteral("Los datos están en uso o bloqueados por otro puesto de trabajo; inténtelo más tarde.");
    case engine::ENGINE_WRITEERR:
    case engine::ENGINE_FILENOACCESS:
      return QStringLiteral("No se puede escribir en el fichero de datos: compruebe los permisos y el espacio libre.");
    case engine::ENGINE_REMOTECONNECT:
    case engine::ENGINE_REMOTECOMMLOST:
      return QStringLiteral("No se puede contactar con el servidor de datos.");
    default:
      return QString();
  }
}

void InstalarClasificadorMotor() {
  common::tExcepcion::InstalarClasificador([](std::exception_ptr error, common::TErrorClasificado& salida) {
    try {
      // Rethrowing is how the handlers below get at the type inside an exception_ptr. EEngineError
      // comes before the more general EDatabaseError, which would otherwise take it and lose its
      // code.
      std::rethrow_exception(error);
    } catch (const engine::EEngineError& e) {
      salida.clase = common::ClaseError::Motor;
      salida.codigo = static_cast<int>(e.ErrorCode());
      salida.registro = platform::binding::AnsiToQString(e.what());
      const QString causa = CausaErrorMotor(salida.codigo);
      // A code without a sentence of its own shows the engine's text; the log text is the engine's
      // in both cases.
      salida.mensaje = causa.isEmpty() ? salida.registro : causa;
      return true;
    } catch (const engine::EAbort&) {
      // An operation the user already answered for: nothing to show.
      salida.clase = common::ClaseError::Otro;
      salida.codigo = kCodigoAbandono;
      salida.mensaje = "Operation aborted";
      return true;
    } catch (const engine::EDatabaseError& e) {
      salida.clase = common::ClaseError::BaseDatos;
      salida.codigo = 0;
      salida.mensaje = platform::binding::AnsiToQString(e.what());
      return true;
    } catch (...) {
      // False tells the caller that this classifier does not know the error and has filled in
      // nothing.
      return false;
    }
  });
}

void AnotarError(std::exception_ptr error, const QString& texto_usuario) {
  common::TErrorClasificado clasificado = common::tExcepcion::Clasificar(error);
  // Set after classifying, so the caller's text stands beside the code and message already found.
  clasificado.textoUsuario = texto_usuario;
  common::tExcepcion::AnotarEnRegistro(clasificado);
}

void AnotarAviso(const QString& texto) {
  common::TErrorClasificado aviso;
  aviso.textoUsuario = texto;
  common::tExcepcion::AnotarEnRegistro(aviso);
}

bool EsConexionPerdida(int codigo) { return codigo == 11276 || codigo == 11280; }

TVigilanciaConexion::TVigilanciaConexion(std::function<void()> al_perder) : al_perder_(std::move(al_perder)) {
  common::tExcepcion::InstalarPreFiltro([this](const common::TErrorClasificado& error) {
    // An abandoned operation counts as handled and is not even logged.
    if (error.clase == common::ClaseError::Otro && error.codigo == kCodigoAbandono) return true;
    if (error.clase != common::ClaseError::Motor || !EsConexionPerdida(error.codigo)) return false;
    // Logged before perdida_ is tested, so repeated losses reach the log although the user sees
    // one message.
    common::tExcepcion::AnotarEnRegistro(error);
    if (perdida_) return true;
    // Set before the message and al_perder_, so another loss reported while either is running is
    // logged and goes no further.
    perdida_ = true;
    common::MostrarMensaje("", "Se ha perdido la conexión con el servidor de datos.\nEl programa se cerrará.",
                           common::TipoMensaje::Error);
    if (al_perder_) al_perder_();
    return true;
  });
}

// The installed filter holds this object's address, so it must be replaced before the object goes
// away.
TVigilanciaConexion::~TVigilanciaConexion() { common::tExcepcion::InstalarPreFiltro({}); }

}  // namespace app::shell
