#include "app/admin/copia_servidor.h"

#include <QDir>
#include <cstdint>
#include <exception>

#include "app/admin/sesion_carpeta.h"
#include "app/admin/textos_admin.h"
#include "app/shell/campos.h"
#include "app/shell/errores_motor.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace app::admin {

namespace {

// Days since 30 December 1899, with the time as the fraction.
double DiasDesdeCero(const QDateTime& fecha) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(fecha.date())) +
         fecha.time().msecsSinceStartOfDay() / 86400000.0;
}

// BdRedConfig's database of the folder, open, through a local session of its own.
class TConfigCarpeta : public TSesionCarpeta {
 public:
  TConfigCarpeta(const QString& carpeta, const std::string& clave)
      : TSesionCarpeta("SesionCopiaAdmin", carpeta, clave) {
    Base().Open();
  }
};

void AbrirConfig(engine::TEngineDatabase& base, engine::TEngineTable& tabla) {
  tabla.SetSessionName(base.SessionName());
  tabla.SetDatabaseName(base.DatabaseName());
  tabla.SetTableName("BdRedConfig");
  tabla.Open();
  tabla.First();
}

}  // namespace

TDatosCopia LeerDatosCopia(engine::TEngineDatabase& base) {
  engine::TEngineTable tabla;
  AbrirConfig(base, tabla);
  TDatosCopia datos;
  if (!tabla.Eof()) {
    const QString nombre = shell::TextoDe(tabla.FieldByName("NomBackup"));
    if (!nombre.isEmpty()) datos.nombre = nombre;
    datos.ruta = shell::TextoDe(tabla.FieldByName("PathBackup"));
  }
  return datos;
}

void GuardarDatosCopia(engine::TEngineDatabase& base, const TDatosCopia& datos, const QDateTime& fecha) {
  engine::TEngineTable tabla;
  AbrirConfig(base, tabla);
  if (tabla.Eof()) {
    tabla.Append();
  } else {
    tabla.Edit();
  }
  QString ruta = datos.ruta;
  while (ruta.size() > 1 && (ruta.endsWith(u'/') || ruta.endsWith(u'\\'))) ruta.chop(1);
  shell::PonerTexto(tabla.FieldByName("NomBackup"), datos.nombre);
  shell::PonerTexto(tabla.FieldByName("PathBackup"), ruta);
  tabla.FieldByName("FechaBackup").SetAsDateTime(DiasDesdeCero(fecha));
  tabla.Post();
}

QString PreguntaRestaurar() {
  return QStringLiteral(
      "IMPORTANTE: al restaurar una copia de seguridad no sólo se restauran los datos del programa, sino los usuarios "
      "y la información de registro. Asegúrese de que restaura la última copia de seguridad disponible.\n\n¿Desea "
      "continuar con la restauración?");
}

namespace {

// How long open transactions may take to end before a hold is refused.
constexpr std::uint32_t kEsperaTransacciones = 10000;

// The server's writes held by the administration session while it lives.
class TEscriturasRetenidas {
 public:
  explicit TEscriturasRetenidas(engine::TEngineSession& sesion) : sesion_(sesion) {
    sesion_.EngineSession().HoldRemoteCommits(kEsperaTransacciones);
  }
  ~TEscriturasRetenidas() {
    try {
      sesion_.EngineSession().ReleaseRemoteCommits();
    } catch (...) {
      // The server lets them go when the session ends anyway.
      shell::AnotarError(std::current_exception(), QStringLiteral("Error al liberar las escrituras del servidor"));
    }
  }
  TEscriturasRetenidas(const TEscriturasRetenidas&) = delete;
  TEscriturasRetenidas& operator=(const TEscriturasRetenidas&) = delete;

 private:
  engine::TEngineSession& sesion_;
};

void AnotarCopia(const TContextoCopia& contexto, const QDateTime& ahora) {
  if (!contexto.opciones) return;
  contexto.opciones->Opciones().UltimaCopia = DiasDesdeCero(ahora);
  contexto.opciones->Opciones().VersionGuardada = VersionAdmin().left(4);
  contexto.opciones->Guardar();
}

bool Sirviendo(const TContextoCopia& contexto) {
  const TSinServicio& servicio = contexto.servicio;
  if (!contexto.abrirBase || servicio.sesionAdmin == nullptr || !servicio.sesionAdmin->Active() ||
      servicio.estado == nullptr)
    return false;
  servicio.estado->Refrescar();
  return servicio.estado->Sirviendo();
}

// The backup of a served folder, serving on.
bool CopiaSirviendo(const TContextoCopia& contexto) {
  struct TCerrarBase {
    const TContextoCopia& contexto;
    ~TCerrarBase() {
      if (contexto.cerrarBase) contexto.cerrarBase();
    }
  } cerrar{contexto};
  engine::TEngineDatabase& base = *contexto.abrirBase();
  TDatosCopia datos = LeerDatosCopia(base);
  engine::TEngineSession& admin = *contexto.servicio.sesionAdmin;
  const bool hecha = contexto.ventanaCopia &&
                     contexto.ventanaCopia(datos, [&admin] { return std::make_shared<TEscriturasRetenidas>(admin); });
  if (!hecha) return false;  // cancelled or failed: the window told it
  const QDateTime ahora = contexto.ahora();
  GuardarDatosCopia(base, datos, ahora);
  AnotarCopia(contexto, ahora);
  return true;
}

}  // namespace

bool HacerCopiaServidor(const TContextoCopia& contexto) {
  if (Sirviendo(contexto)) return CopiaSirviendo(contexto);
  bool hecha = false;
  EjecutarSinServicio(contexto.servicio, [&] {
    TDatosCopia datos;
    {
      TConfigCarpeta config(contexto.carpetaDatos, contexto.clave);
      datos = LeerDatosCopia(config.Base());
    }
    // The engine's own leftovers do not go into the archive.
    schema::estructura::BorrarFicherosSobrantes(contexto.carpetaDatos.toStdString());
    hecha = contexto.ventanaCopia && contexto.ventanaCopia(datos, {});
    if (!hecha) return true;  // cancelled or failed: the window told it
    const QDateTime ahora = contexto.ahora();
    {
      TConfigCarpeta config(contexto.carpetaDatos, contexto.clave);
      GuardarDatosCopia(config.Base(), datos, ahora);
    }
    AnotarCopia(contexto, ahora);
    return true;
  });
  return hecha;
}

bool RestaurarCopiaServidor(const TContextoCopia& contexto) {
  bool restaurada = false;
  bool detenido = false;
  std::exception_ptr error;
  const TResultadoSinServicio resultado = EjecutarSinServicio(contexto.servicio, [&] {
    detenido = true;
    TDatosCopia datos;
    try {
      TConfigCarpeta config(contexto.carpetaDatos, contexto.clave);
      datos = LeerDatosCopia(config.Base());
    } catch (...) {
      // A damaged folder is what a restore mends: the proposal goes without it.
    }
    try {
      restaurada = contexto.ventanaRestaurar && contexto.ventanaRestaurar(datos);
      if (restaurada && contexto.actualizarEstructura) contexto.actualizarEstructura(contexto.carpetaDatos);
    } catch (...) {
      error = std::current_exception();
      return false;
    }
    return true;
  }, [] {
    return common::MostrarPregunta("Atención", PreguntaRestaurar(), true, common::BotonesPregunta::SiNo,
                                   common::TipoMensaje::Confirmacion);
  });
  // Serving again: the folder, whatever the restore left, is checked like a
  // new connection; an error of the restore is told afterwards.
  if (detenido && resultado != TResultadoSinServicio::Rechazado && contexto.trasRestaurar) contexto.trasRestaurar();
  if (error) std::rethrow_exception(error);
  return restaurada;
}

}  // namespace app::admin
