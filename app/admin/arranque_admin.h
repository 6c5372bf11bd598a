// The administration program's start: the server program in
// <program folder>/DbServer is started after the structure upgrade of the
// folder it serves, never before (a server that already serves the folder
// would have its users' writes lost under the upgrade): when the
// administration port already answers, a server is running and the
// start-up upgrade is skipped (logged). Then the new-version question of the
// first paint, and the main window's action state.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/admin/opciones_admin.h"

namespace app::admin {

// Starts a program detached in a folder (QProcess::startDetached in the
// program; a recording fake in tests). A failure is not reported.
class TLanzador {
 public:
  virtual ~TLanzador() = default;
  virtual void Lanzar(const QString& programa, const QString& carpeta) = 0;
};
// The real one.
TLanzador& LanzadorSistema();

struct TArranqueServidor {
  // The structure upgrade of the server's data folder (the start-up hook).
  std::function<void(const QString& carpetaDatos)> actualizarEstructura;
  // True when the administration port already answers.
  std::function<bool()> servidorEnMarcha;
  TLanzador* lanzador = nullptr;
  // What was done, one line each.
  QStringList registro;
};

// The program's error handling: engine errors shown in Spanish (the fleet
// program's sentences, shell::CausaErrorMotor) while the error log
// <program folder>/AdminGarventoMU_Errores.txt keeps the engine's words.
void PrepararErroresAdmin(const QString& carpetaPrograma);

// The server's folder, its program and its data folder.
QString CarpetaDbServer(const QString& carpetaPrograma);
QString ProgramaDbServer(const QString& carpetaPrograma);
QString DatosDbServer(const QString& carpetaPrograma);

void ArrancarServidor(const QString& carpetaPrograma, TArranqueServidor& arranque);

// True when something accepts a TCP connection on `direccion`:`puerto`
// within `esperaMs`.
bool PuertoResponde(const QString& direccion, int puerto, int esperaMs = 500);

// The first paint: when the stored version is not this program's, asks
// whether to back up first. True on Sí (the caller connects and backs up).
bool PreguntarNuevaVersion(const TOpcionesAdmin& opciones);
QString PreguntaNuevaVersion();

// The main window's action state (ActualizarEstadoPantalla).
struct TEstadoAcciones {
  bool conectar = false, configServidor = false, desconectar = false, opciones = false;
  bool paginaUsuarios = false;
  bool usuarios = false;  // add, edit and delete users
  bool activar = false, desactivar = false;  // start and stop serving: only while connected
  int ledConexion = 0, ledServidor = 0;
  QString pistaConexion, pistaServidor;
};
TEstadoAcciones EstadoAcciones(bool conectado, bool sirviendo, bool sesionDatos);

}  // namespace app::admin
