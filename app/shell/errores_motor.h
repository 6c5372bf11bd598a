// The engine's errors in the program's error handler: the classifier that
// lets tExcepcion show an engine error with its code, and the watch over a
// lost connection to the server.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace app::shell {

// The code the classifier gives an abandoned operation (EAbort): the
// watch below lets it pass silently.
inline constexpr int kCodigoAbandono = -1;

// The sentence the user reads for an engine error of a common cause (login
// refused, no right, a wrong table password, a table or record held by
// another workstation, a file that cannot be written, a server that does
// not answer); empty for the other codes, whose engine text is shown.
QString CausaErrorMotor(int codigo);

// Installs the classifier of EEngineError and the dataset layer's errors:
// the user is shown CausaErrorMotor's sentence with the code, the error log
// keeps the engine's words.
void InstalarClasificadorMotor();

// Writes an error to the error log without showing it.
void AnotarError(std::exception_ptr error, const QString& texto_usuario);
// Writes a line of the program's own to the error log.
void AnotarAviso(const QString& texto);

// True for the codes of a lost or unreachable server (11276, 11280).
bool EsConexionPerdida(int codigo);

// While it lives, a lost connection (11276/11280 reaching tExcepcion) is
// shown once ("Se ha perdido la conexión con el servidor de datos..."),
// every occurrence is written to the error log, and `al_perder` runs once
// (the program closes the main sessions and ends).
class TVigilanciaConexion {
 public:
  explicit TVigilanciaConexion(std::function<void()> al_perder);
  ~TVigilanciaConexion();
  TVigilanciaConexion(const TVigilanciaConexion&) = delete;
  TVigilanciaConexion& operator=(const TVigilanciaConexion&) = delete;
  bool Perdida() const { return perdida_; }

 private:
  std::function<void()> al_perder_;
  bool perdida_ = false;
};

}  // namespace app::shell
