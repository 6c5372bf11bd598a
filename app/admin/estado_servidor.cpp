/*
 * Collects the server's status over the administration session into one TPaginaEstado and carries
 * out start, stop and session removal. Refrescar is the hub: it asks the server for the values one
 * by one and replaces pagina_ at the end, and the actions call it again after their remote call.
 * Activar and the header's Desactivar go by its activar and desactivar flags, so both refresh
 * before deciding.
 */
#include "app/admin/estado_servidor.h"

#include <QDateTime>

#include "common/mensajes.h"
#include "engine/sql/datasets/display_format.h"
#include "engine/sql/datasets/engine_session.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

namespace {

QString Texto(const std::string& ansi) { return platform::binding::AnsiToQString(ansi); }

QString TextoDireccion(const std::string& direccion) {
  return direccion.empty() ? QStringLiteral("Todas las direcciones") : Texto(direccion);
}

}  // namespace

QString TextoFechaServidor(double dias) {
  // A day is 86,400,000 ms; the half is added away from zero because the cast truncates. 1.5 gives
  // 129,600,000 ms, shown as 31/12/1899 12:00:00.
  const qint64 ms = static_cast<qint64>(dias * 86400000.0 + (dias >= 0 ? 0.5 : -0.5));
  const QDateTime fecha = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
  // Spanish day-first text whatever the machine's locale.
  return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TEstadoServidor::PreguntaDesactivar() {
  return QStringLiteral(
      "Actualmente hay usuarios conectados al servidor. Si lo desactiva las conexiones de dichos usuarios se "
      "perderán.\n\n¿Aún así, desea desactivar el servidor?");
}

void TEstadoServidor::Refrescar() {
  // The address is taken from the old page before it is replaced; the bounds check is needed
  // because Seleccionar stores whatever index it is given.
  const QString recordada = pagina_.seleccionada >= 0 && pagina_.seleccionada < static_cast<int>(pagina_.sesiones.size())
                                ? pagina_.sesiones[pagina_.seleccionada].subelementos.value(0)
                                : QString();
  // Filled aside and moved in last, so a remote call that throws halfway leaves the previous page
  // whole.
  TPaginaEstado pagina;
  // Two decimals with the regional separator ("6,95 MB").
  pagina.memoria = QString::fromStdString(engine::FormatFloat("0.00", sesion_.GetRemoteMemoryUsage())) + QStringLiteral(" MB");
  pagina.direccionNormal = TextoDireccion(sesion_.GetRemoteMainAddress());
  pagina.puertoNormal = QString::number(sesion_.GetRemoteMainPort());
  pagina.direccionAdmin = TextoDireccion(sesion_.GetRemoteAdminAddress());
  pagina.puertoAdmin = QString::number(sesion_.GetRemoteAdminPort());
  const std::int32_t n = sesion_.GetRemoteSessionCount();
  // The data sessions (1..n), then the administration port's (from -1 down
  // while the server finds them; an older server finds none).
  constexpr std::int32_t kMaxSesionesAdmin = 1024;
  std::vector<std::int32_t> numeros;
  for (std::int32_t i = 1; i <= n; ++i) numeros.push_back(i);
  numeros.push_back(-1);
  // The list grows inside this loop, hence the index: push_back could invalidate iterators. With n
  // = 2 it asks for 1, 2 and -1, then -2 if -1 was found, and ends after the first negative number
  // not found.
  for (std::size_t k = 0; k < numeros.size(); ++k) {
    const std::int32_t i = numeros[k];
    engine::TRemoteSessionInfo info;
    if (!sesion_.GetRemoteSessionInfo(i, info)) continue;
    if (i < 0 && i > -kMaxSesionesAdmin) numeros.push_back(i - 1);
    TElementoSesion elemento;
    elemento.id = info.id;
    elemento.administracion = i < 0;
    elemento.usuario = Texto(info.user);
    if (elemento.administracion) elemento.usuario += QStringLiteral(" (administración)");
    if (!info.address.empty()) {
      elemento.imagen = info.connected ? 2 : 1;
      elemento.subelementos << Texto(info.address);
    } else {
      elemento.imagen = 0;
      elemento.subelementos << QStringLiteral("Desconectado (") + Texto(info.last_address) + u')';
    }
    elemento.subelementos << TextoFechaServidor(info.first_time) << TextoFechaServidor(info.second_time);
    pagina.sesiones.push_back(std::move(elemento));
  }
  if (!recordada.isEmpty()) {
    for (std::size_t i = 0; i < pagina.sesiones.size(); ++i) {
      // The first match wins when sessions share an address. A session that has since lost its
      // address now reads "Desconectado (...)" and no longer matches; with no match seleccionada
      // stays -1.
      if (pagina.sesiones[i].subelementos.value(0).compare(recordada, Qt::CaseInsensitive) == 0) {
        pagina.seleccionada = static_cast<int>(i);
        break;
      }
    }
  }
  const std::int32_t activo = sesion_.GetRemoteUpTime();
  // -1 stands for a server that is not serving. One branch or the other sets its flag, so activar
  // and desactivar are never both true.
  if (activo == -1) {
    pagina.tiempoActivo = QStringLiteral("Desactivado");
    pagina.sesionesConectadas = 0;
    pagina.activar = true;
  } else {
    pagina.tiempoActivo = QString::number(activo) + QStringLiteral(" segundos");
    pagina.sesionesConectadas = sesion_.GetRemoteConnectedSessionCount();
    pagina.desactivar = true;
  }
  pagina.numConexiones = QString::number(n) + QStringLiteral(" / ") + QString::number(pagina.sesionesConectadas);
  pagina_ = std::move(pagina);
}

void TEstadoServidor::Activar() {
  Refrescar();
  if (!pagina_.activar) return;
  sesion_.StartRemoteServer();
  Refrescar();
}

bool TEstadoServidor::PreguntarDesactivar() {
  return common::MostrarPregunta(QString(), PreguntaDesactivar(), true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

void TEstadoServidor::Detener() {
  sesion_.StopRemoteServer();
  Refrescar();
}

bool TEstadoServidor::EliminarConexion() {
  if (!PuedeEliminarConexion()) return false;
  // Copied before the question, so the session removed is the one that was selected when it was
  // asked, even if the page is refreshed meanwhile.
  const std::int32_t id = pagina_.sesiones[pagina_.seleccionada].id;
  if (!common::MostrarPregunta(QString(),
                               QStringLiteral("Si elimina la sesión seleccionada se producirán errores en la "
                                              "aplicación conectada a ella.\n\n¿Aún así, desea eliminar la sesión?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  sesion_.RemoveRemoteSession(id);
  Refrescar();
  return true;
}

}  // namespace app::admin
