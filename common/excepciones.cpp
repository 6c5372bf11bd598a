/*
 * Turns a caught exception into a classified error, logs it and shows it to the user. Procesar
 * runs the whole path: Registrar classifies and stores the error, Mostrar logs and displays it,
 * and Limpiar empties the store. The current error, the installed hooks and the log path live in
 * one program-wide state without locking. EjecutarProtegido feeds this path from a callback, while
 * the terminate handler uses only the classification and the log.
 */
#include "common/excepciones.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/mensajes.h"

namespace common {

namespace {

struct Estado {
  std::optional<TErrorClasificado> actual;
  tExcepcion::Clasificador clasificador;
  tExcepcion::PreFiltro preFiltro;
  QString rutaRegistro;
};

// A local static is built on first use, so hooks can be installed from other static initialisers
// whatever their order.
Estado& G() {
  static Estado estado;
  return estado;
}

QString UnaLinea(QString s) {
  // The pair is replaced before the single characters, otherwise "a\r\nb" would give two
  // separators instead of "a / b". The bar is replaced too because it divides the columns of the
  // log.
  s.replace(QLatin1String("\r\n"), QLatin1String(" / "));
  s.replace(u'\r', QLatin1String(" / "));
  s.replace(u'\n', QLatin1String(" / "));
  s.replace(u'|', u'/');
  return s.trimmed();
}

QString NombreClase(ClaseError c) {
  switch (c) {
    case ClaseError::Motor: return QStringLiteral("Motor");
    case ClaseError::BaseDatos: return QStringLiteral("BaseDatos");
    case ClaseError::Sistema: return QStringLiteral("Sistema");
    case ClaseError::Conversion: return QStringLiteral("Conversion");
    case ClaseError::Memoria: return QStringLiteral("Memoria");
    case ClaseError::Otro: return QStringLiteral("Otro");
  }
  return QString();
}

}  // namespace

TErrorClasificado tExcepcion::Clasificar(std::exception_ptr error) {
  TErrorClasificado r;
  if (!error) return r;
  // The installed classifier goes first and can claim any exception. One that returns false should
  // leave r as it was, since the standard classification goes on filling the same object.
  if (G().clasificador && G().clasificador(error, r)) return r;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    r.clase = ClaseError::Memoria;
    r.mensaje = QStringLiteral("Memoria insuficiente");
  } catch (const std::system_error& e) {  // includes std::ios_base::failure
    r.clase = ClaseError::Sistema;
    r.codigo = e.code().value();
    r.mensaje = QString::fromLocal8Bit(e.what());
  } catch (const std::invalid_argument& e) {
    r.clase = ClaseError::Conversion;
    r.mensaje = QString::fromUtf8(e.what());
  } catch (const std::out_of_range& e) {
    r.clase = ClaseError::Conversion;
    r.mensaje = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    r.mensaje = QString::fromUtf8(e.what());
  } catch (...) {
    r.mensaje = QStringLiteral("Error desconocido");
  }
  return r;
}

QString tExcepcion::TextoError(const TErrorClasificado& e) {
  QString t;
  switch (e.clase) {
    case ClaseError::Motor: t = QStringLiteral("Error del motor de base de datos (código %1).").arg(e.codigo); break;
    case ClaseError::BaseDatos: t = QStringLiteral("Error de la base de datos."); break;
    case ClaseError::Sistema: t = QStringLiteral("Error del sistema o de entrada/salida (código %1).").arg(e.codigo); break;
    case ClaseError::Conversion: t = QStringLiteral("Error de conversión: valor no válido."); break;
    case ClaseError::Memoria: t = QStringLiteral("No hay memoria suficiente para completar la operación."); break;
    case ClaseError::Otro: t = QStringLiteral("Se ha producido un error."); break;
  }
  if (!e.mensaje.isEmpty()) t += u'\n' + e.mensaje;
  return t;
}

void tExcepcion::Registrar(std::exception_ptr error, const QString& textoUsuario) {
  try {
    // Rethrown only to find out its type. EYaMostrado clears the store, so the Mostrar that
    // follows in Procesar has nothing to show; other exceptions are swallowed here and go on to be
    // classified.
    if (error) std::rethrow_exception(error);
  } catch (const EYaMostrado&) {
    Limpiar();
    return;
  } catch (...) {
  }
  TErrorClasificado r = Clasificar(error);
  r.textoUsuario = textoUsuario;
  G().actual = std::move(r);
}

void tExcepcion::Mostrar() {
  if (!G().actual) return;
  // A copy, because code run by the filter or while the message is open may replace or clear the
  // stored error.
  const TErrorClasificado e = *G().actual;
  // A filter that answers true takes over the error completely: it is neither logged nor shown.
  if (G().preFiltro && G().preFiltro(e)) return;
  // Logged before the message, so the entry exists even if the program ends while the message is
  // open.
  AnotarEnRegistro(e);
  QString texto = TextoError(e);
  if (!e.textoUsuario.isEmpty()) texto = e.textoUsuario + u'\n' + texto;
  MostrarMensaje(QString(), texto, TipoMensaje::Error);
}

void tExcepcion::Limpiar() { G().actual.reset(); }
bool tExcepcion::HayError() { return G().actual.has_value(); }
std::optional<TErrorClasificado> tExcepcion::ErrorActual() { return G().actual; }

void tExcepcion::Procesar(std::exception_ptr error, const QString& textoUsuario) {
  Registrar(error, textoUsuario);
  Mostrar();
  Limpiar();
}

void tExcepcion::InstalarClasificador(Clasificador clasificador) { G().clasificador = std::move(clasificador); }
void tExcepcion::InstalarPreFiltro(PreFiltro filtro) { G().preFiltro = std::move(filtro); }

// An explicit path wins. Otherwise the log sits beside the executable: an application named
// "Gestion" writes to "Gestion_Errores.txt".
QString tExcepcion::RutaRegistro() {
  if (!G().rutaRegistro.isEmpty()) return G().rutaRegistro;
  QString nombre = QCoreApplication::applicationName();
  if (nombre.isEmpty()) nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return QDir(QCoreApplication::applicationDirPath()).filePath(nombre + QStringLiteral("_Errores.txt"));
}

void tExcepcion::EstablecerRutaRegistro(const QString& ruta) { G().rutaRegistro = ruta; }

void tExcepcion::AnotarEnRegistro(const TErrorClasificado& e) {
  QString linea = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                  QStringLiteral(" | ") + UnaLinea(e.textoUsuario) + QStringLiteral(" | ") + NombreClase(e.clase);
  // Code 0 means there is none to write: a system error with code 5 is logged as "Sistema 5", a
  // conversion error just as "Conversion".
  if (e.codigo != 0) linea += u' ' + QString::number(e.codigo);
  linea += QStringLiteral(" | ") + UnaLinea(e.registro.isEmpty() ? e.mensaje : e.registro) + u'\n';
  QFile f(RutaRegistro());
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(linea.toUtf8());
}

// False means either that the action returned false or that it threw; in the second case the error
// has already gone through Procesar.
bool EjecutarProtegido(const std::function<bool()>& accion) {
  try {
    return accion();
  } catch (...) {
    tExcepcion::Procesar(std::current_exception(), QString());
    return false;
  }
}

void InstalarManejadorTerminacion() {
  // The static makes the installation happen once. Installing again would store this handler as
  // its own predecessor, and it would call itself without end.
  static std::terminate_handler anterior = std::set_terminate([] {
    // terminate can also be reached with no exception in flight, and then there is nothing to log.
    if (std::exception_ptr e = std::current_exception()) {
      TErrorClasificado r = tExcepcion::Clasificar(e);
      r.textoUsuario = QStringLiteral("Error no controlado; el programa termina.");
      tExcepcion::AnotarEnRegistro(r);
    }
    if (anterior) anterior();
    std::abort();
  });
}

}  // namespace common
