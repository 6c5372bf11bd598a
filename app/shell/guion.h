// The script of a run without a user (tests, scripts/run): GarventoMU
// --script FILE. One instruction per line, "#" starts a comment:
//
//   servidor HOST            the connection dialog's values
//   ip ADDRESS
//   puerto N
//   usuario NAME
//   clave-fichero FILE       the user's password: first line of FILE
//   clave-tablas FILE        the table password file (else the program folder's)
//   clave-aplicacion FILE    the application account's password file (idem)
//   hoy YYYY-MM-DD           the day the program takes as today
//   respuestas N N ...       answers of the next dialogs, in order (0 the first button)
//   registro FILE            recording stand-ins for the services not built in,
//                            their calls written to FILE at the end
//   accion NAME [ARGUMENT]   run after the start, in order: cerrar,
//                            borrar-datos-prueba, editar-vehiculo, modulo N,
//                            refrescar (reads the vehicles again),
//                            editar-tabla COMPONENT (edit and cancel the
//                            current row), anotar-vehiculos (records the rows
//                            of the vehicle list), esperar-fichero FILE (at
//                            most 30 s; FILE.esperando is made when it starts)
//
// Passwords never appear in the script itself, only the files holding them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace app::shell {

struct TAccionGuion {
  QString Nombre;
  QString Argumento;
};

struct TGuion {
  QString Servidor;
  QString Ip = "127.0.0.1";
  int Puerto = 12005;
  QString Usuario;
  QString FicheroClave;
  QString FicheroClaveTablas;
  QString FicheroClaveAplicacion;
  std::optional<QDate> Hoy;
  std::vector<int> Respuestas;
  QString Registro;
  std::vector<TAccionGuion> Acciones;
};

class EGuion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks the whole script; EGuion names the first bad line.
TGuion LeerGuion(const QString& fichero);
TGuion LeerTextoGuion(const QString& texto);

}  // namespace app::shell
