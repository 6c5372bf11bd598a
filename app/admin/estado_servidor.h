// The server status page ("Estado del servidor"): what the server reports
// through the administration session, its sessions, and serving stopped and
// started. Qt-free: the window shows TPaginaEstado and calls the actions.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace engine {
class TEngineSession;
}

namespace app::admin {

// One row of the sessions list.
struct TElementoSesion {
  std::int32_t id = 0;  // the item's data: the server's session id
  QString usuario;      // caption
  // 0 without a current address, 1 with one but not logged in, 2 logged in.
  int imagen = 0;
  QStringList subelementos;  // "Dirección", "Conexión actual", "Ultima conexión"
  // A session of the administration port (its caption says so); listed
  // after the data sessions.
  bool administracion = false;
};

struct TPaginaEstado {
  QString version = QStringLiteral("3.27");
  QString memoria;  // "12.34 MB"
  QString direccionNormal, puertoNormal, direccionAdmin, puertoAdmin;
  QString tiempoActivo;  // "N segundos" or "Desactivado"
  std::vector<TElementoSesion> sesiones;
  int seleccionada = -1;  // index into sesiones
  int sesionesConectadas = 0;
  bool activar = false;     // AccActivar enabled (not serving)
  bool desactivar = false;  // AccDesactivar enabled (serving)
  QString numConexiones;    // "n / connected"
};

// The date-time text of a server date (days since 30 December 1899).
QString TextoFechaServidor(double dias);

class TEstadoServidor {
 public:
  explicit TEstadoServidor(engine::TEngineSession& sesionAdmin) : sesion_(sesionAdmin) {}

  // Reads the whole page; the selection follows the "Dirección" text of
  // the session selected before (letter case ignored).
  void Refrescar();
  const TPaginaEstado& Pagina() const { return pagina_; }
  void Seleccionar(int indice) { pagina_.seleccionada = indice; }
  bool Sirviendo() const { return pagina_.desactivar; }
  bool PuedeEliminarConexion() const { return pagina_.seleccionada >= 0; }

  void Activar();
  // Asks first when users are connected; `alCerrarUsuarios` runs before the
  // server stops (the users page closes its data session). False when the
  // question was answered No.
  template <class F>
  bool Desactivar(F&& alCerrarUsuarios);
  // Asks; on Sí ends the selected session. False when nothing was done.
  bool EliminarConexion();

  static QString PreguntaDesactivar();

 private:
  bool PreguntarDesactivar();
  void Detener();

  engine::TEngineSession& sesion_;
  TPaginaEstado pagina_;
};

template <class F>
bool TEstadoServidor::Desactivar(F&& alCerrarUsuarios) {
  Refrescar();
  if (!pagina_.desactivar) return true;
  if (pagina_.sesionesConectadas > 0) {
    if (!PreguntarDesactivar()) return false;
    alCerrarUsuarios();
  }
  Detener();
  return true;
}

}  // namespace app::admin
