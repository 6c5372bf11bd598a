// The programs' single error handler: classifies an exception, shows it in
// Spanish through the message dialogs and appends it to the error log
// "<program name>_Errores.txt" in the program's folder.
//
// Log entries are one line each, UTF-8:
//   dd/mm/yyyy hh:mm:ss | <user text> | <class> [<code>] | <message>
// Line breaks inside the texts become " / " so an entry never spans lines.
// Failing to write the log never raises (the error is still shown).
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace common {

enum class ClaseError { Motor, BaseDatos, Sistema, Conversion, Memoria, Otro };

struct TErrorClasificado {
  ClaseError clase = ClaseError::Otro;
  int codigo = 0;       // engine or system error code, 0 when none
  QString mensaje;      // the exception's own message
  QString textoUsuario; // what the program was doing, e.g. "Error al AÑADIR registro."
  QString registro;     // the error log's text when it differs from mensaje (e.g. the engine's own words)
};

// An error already shown to the user: it ends the operation it escapes
// from, and the handler neither shows nor logs it again.
class EYaMostrado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class tExcepcion {
 public:
  // Classifies and keeps an exception without showing or logging it (an
  // EYaMostrado is not kept: it was shown already).
  static void Registrar(std::exception_ptr error, const QString& textoUsuario);
  // Shows the kept error (user text first, then a text by class and code) and
  // logs it. Nothing happens when none is kept.
  static void Mostrar();
  static void Limpiar();
  static bool HayError();
  static std::optional<TErrorClasificado> ErrorActual();
  // Registrar, Mostrar and Limpiar.
  static void Procesar(std::exception_ptr error, const QString& textoUsuario);

  // The Spanish text shown for an error (without the user text).
  static QString TextoError(const TErrorClasificado& error);
  static TErrorClasificado Clasificar(std::exception_ptr error);

  // Recognises exception types this unit does not know (the engine's): returns
  // true after filling class, code and message.
  using Clasificador = std::function<bool(std::exception_ptr, TErrorClasificado&)>;
  static void InstalarClasificador(Clasificador clasificador);
  // A pre-filter that takes over an error (returns true) stops it from being
  // shown and logged here, e.g. a lost connection handled once elsewhere.
  using PreFiltro = std::function<bool(const TErrorClasificado&)>;
  static void InstalarPreFiltro(PreFiltro filtro);

  // The log file; by default <program folder>/<program name>_Errores.txt.
  static QString RutaRegistro();
  static void EstablecerRutaRegistro(const QString& ruta);  // empty: back to the default
  static void AnotarEnRegistro(const TErrorClasificado& error);
};

// Runs `accion`; an exception escaping it goes to tExcepcion::Procesar with an
// empty user text and the result is false. The application object's event
// delivery goes through this, so no exception leaves the message loop.
bool EjecutarProtegido(const std::function<bool()>& accion);

// The application object of both programs: every event is delivered under
// EjecutarProtegido.
class TAplicacion : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receptor, QEvent* evento) override {
    return EjecutarProtegido([&] { return QApplication::notify(receptor, evento); });
  }
};

// Makes std::terminate log the pending exception before the program ends.
void InstalarManejadorTerminacion();

}  // namespace common
