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
//   salida FILE              the real services; what the actions note and the
//                            dialogs shown written to FILE at the end
//   accion NAME [ARGUMENT]   run after the start, in order (below)
//
// Actions:
//   cerrar                   closes the main window (its close sequence)
//   borrar-datos-prueba      the main window's "Borrar datos de prueba"
//   editar-vehiculo          the vehicle edit action
//   modulo N                 the module of code N (19 vehicles, 15 maintenance...)
//   pestana PAGE             the tab PAGE: a module page of PcPrincipal
//                            (TsVehiculos, TsAverias...) or an equipment page of
//                            PcEquiposEqui (TsEqui25...), as a click on it
//   ejecutar ACTION          the main window's action ACTION (AccionRepararTablas,
//                            AccionCopiaSeg...) as a menu click, or else the
//                            action of the module window on screen
//                            (AccionFiltroEmpresa on the vehicles page); one
//                            disabled or hidden is noted "ejecutar ACTION no
//                            disponible"
//   capturar FILE.png        a picture of the active window now
//   capturar-ventana FILE.png
//                            a picture of the next modal window an action
//                            opens, taken as it shows
//   pestana-ventana CAPTION  the next modal window an action opens shows its
//                            tab CAPTION (before its picture, when one is asked)
//   vehiculo PLATE           the vehicle with that plate becomes the current one
//   equipo PLATE             the machine with that plate becomes the current one
//                            of the equipment page's machine lists
//   pestana-pagina CAPTION   the tab CAPTION of the window the module tab holds
//   persona NAME             the person of that name becomes the current one
//                            of the personnel list
//   refrescar                reads the vehicles again
//   editar-tabla COMPONENT   edits and cancels the current row
//   anotar-vehiculos         notes the rows of the vehicle list
//   anotar-avisos            notes the notices button and the notice actions enabled
//   anotar-pantalla          notes PantallaActual and ModuloActual
//   anotar-pagina            notes the module tab on screen and the titles of
//                            the windows it holds ("ninguna": its placeholder)
//   esperar-fichero FILE     at most 30 s; FILE.esperando is made when it starts
//   anotar-peticiones [LABEL]
//                            notes the main session's requests since the
//                            previous such note (the first: since the
//                            connection), anotar_peticiones.h; it also runs
//                            after cerrar, for the close sequence's
//
// Modal windows the actions open are closed with Cancel (after their
// picture, when one was asked for): a scripted run never waits for a user.
// Message dialogs take the "respuestas" in order.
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
  QString Salida;
  std::vector<TAccionGuion> Acciones;
};

class EGuion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks the whole script (an unknown action, or one without its
// argument, is a bad line); EGuion names the first bad line.
TGuion LeerGuion(const QString& fichero);
TGuion LeerTextoGuion(const QString& texto);

}  // namespace app::shell
