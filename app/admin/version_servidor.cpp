/*
 * Checks after a connection whether the database carries an older program version and, if so,
 * upgrades its structure. ComprobarVersion reads the stored version and reconciles the users
 * through the data session, closes that session, makes a backup if one was requested, and then
 * compares versions. An upgrade runs under EjecutarSinServicio and is stamped in BdRedConfig
 * before the options file is updated. Errors on this path are noted in the context's log and
 * turned into a result.
 */
#include "app/admin/version_servidor.h"

#include <atomic>
#include <vector>

#include "app/admin/textos_admin.h"
#include "app/admin/usuarios_servidor.h"
#include "app/shell/campos.h"
#include "app/shell/errores_motor.h"
#include "common/mensajes.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/estructura/perfil_administracion.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"

namespace app::admin {

namespace {

QString Version4() { return VersionAdmin().left(4); }

void Anotar(const TComprobacionVersion& contexto, const QString& texto) {
  if (contexto.registro) contexto.registro(texto);
}

// Call it only inside a catch handler: it rethrows the current exception to read its text, and a
// bare throw with none active ends the program.
QString TextoError(const QString& donde) {
  try {
    throw;
  } catch (const std::exception& e) {
    return donde + QStringLiteral(": ") + QString::fromStdString(e.what());
  } catch (...) {
    return donde;
  }
}

// The users' rows, and the stored version, through the data session.
QString LeerVersionYSincronizar(const TComprobacionVersion& contexto) {
  engine::TEngineDatabase* base = contexto.abrirBase();
  std::vector<TFichaUsuario> fichas;
  // A failure while reading or reconciling users is noted and goes no further, so the version
  // below is still read.
  try {
    engine::TEngineTable usuarios;
    usuarios.SetSessionName(base->SessionName());
    usuarios.SetDatabaseName(base->DatabaseName());
    usuarios.SetTableName("BdRedUsuarios");
    usuarios.Open();
    for (usuarios.First(); !usuarios.Eof(); usuarios.Next()) {
      fichas.push_back({shell::TextoDe(usuarios.FieldByName("sUsuario")),
                        {usuarios.FieldByName("fAdmin").AsBoolean(), usuarios.FieldByName("fCrear").AsBoolean(),
                         usuarios.FieldByName("fModificar").AsBoolean(),
                         usuarios.FieldByName("fEliminar").AsBoolean()}});
    }
    if (contexto.servicio.sesionAdmin != nullptr) {
      SincronizarUsuariosServidor(*contexto.servicio.sesionAdmin, fichas, contexto.conectado);
    }
  } catch (...) {
    Anotar(contexto, TextoError(QStringLiteral("Error al sincronizar los usuarios del servidor")));
  }
  // Outside the try: an error here reaches ComprobarVersion, which answers SinLeer.
  engine::TEngineTable config;
  config.SetSessionName(base->SessionName());
  config.SetDatabaseName(base->DatabaseName());
  config.SetTableName("BdRedConfig");
  config.Open();
  config.First();
  // Without a configuration row the version is empty, which compares as older than any real one
  // and leads to the upgrade.
  return config.Eof() ? QString() : shell::TextoDe(config.FieldByName("sVersionAdmin")).trimmed();
}

// The stamp, on the stopped server's folder.
void Sellar(const TComprobacionVersion& contexto) {
  // The counter gives each call its own session name, the first being "SesionVersionAdmin1".
  static std::atomic<int> siguiente{0};
  const std::string nombre = "SesionVersionAdmin" + std::to_string(++siguiente);
  engine::TEngineSession sesion;
  sesion.SetSessionName(nombre);
  sesion.AddPassword(contexto.clave);
  sesion.Open();
  {
    engine::TEngineDatabase base;
    base.SetSessionName(nombre);
    base.SetDatabaseName(nombre + "Base");
    base.SetDirectory(contexto.carpetaDatos.toStdString());
    // Declared after the database, so at the end of the block the table goes first, then the
    // database, and only then is the session closed.
    engine::TEngineTable config;
    config.SetSessionName(nombre);
    config.SetDatabaseName(nombre + "Base");
    config.SetTableName("BdRedConfig");
    config.Open();
    config.First();
    // An empty table gets its first row; otherwise the existing row is edited and keeps its other
    // fields.
    if (config.Eof()) {
      config.Append();
    } else {
      config.Edit();
    }
    shell::PonerTexto(config.FieldByName("sVersionAdmin"), Version4());
    config.Post();
  }
  sesion.Close();
}

}  // namespace

bool ConSesionClave(const std::string& clave, const std::function<bool(const std::string& sesion)>& ejecutar) {
  static std::atomic<int> siguiente{0};
  const std::string nombre = "SesionClaveAdmin" + std::to_string(++siguiente);
  engine::TEngineSession sesion;
  sesion.SetSessionName(nombre);
  sesion.AddPassword(clave);
  sesion.Open();
  // Closes the session whether ejecutar returns or throws. A failure to close is swallowed, since
  // it must not leave a destructor or hide the result.
  struct TCerrar {
    engine::TEngineSession& sesion;
    ~TCerrar() {
      try {
        sesion.Close();
      } catch (...) {
      }
    }
  } cerrar{sesion};
  // The name is valid only during this call, so ejecutar must finish with its tables before
  // returning.
  return ejecutar(nombre);
}

bool ActualizarEstructuraCarpeta(const QString& carpetaDatos, const std::string& clave, bool mostrarError) {
  return ConSesionClave(clave, [&](const std::string& sesion) {
    schema::estructura::TContextoEstructura contexto;
    contexto.carpeta = carpetaDatos.toStdString();
    contexto.perfil = &schema::estructura::PerfilAdministracion();
    contexto.sesion = sesion;
    contexto.mostrar_error = mostrarError;
    contexto.mostrar_mensaje_error = [](const std::string& titulo, const std::string& texto) {
      common::MostrarMensaje(QString::fromStdString(titulo), QString::fromStdString(texto),
                             common::TipoMensaje::Error);
    };
    contexto.registro = [](const std::string& linea) { shell::AnotarAviso(QString::fromStdString(linea)); };
    const schema::estructura::TResultadoEstructura resultado = schema::estructura::ActualizarEstructuraBd(contexto);
    // A failed upgrade is logged even when mostrarError is false; the caller learns of it through
    // the result.
    if (!resultado.Ok()) shell::AnotarAviso(QString::fromStdString(resultado.error));
    return resultado.Ok();
  });
}

bool VersionPosterior(const QString& nueva, const QString& guardada) {
  // Compares character by character, not as numbers: "2.00" is later than "1.95" because '2'
  // follows '1', while equal texts give 0 and so false.
  return QString::compare(nueva.left(4), guardada.left(4), Qt::CaseSensitive) > 0;
}

TResultadoVersion ComprobarVersion(const TComprobacionVersion& contexto) {
  QString guardada;
  try {
    guardada = LeerVersionYSincronizar(contexto);
  } catch (...) {
    Anotar(contexto, TextoError(QStringLiteral("Error al leer la versión de las bases de datos")));
    // The data session is closed on the failure path as well, before returning.
    if (contexto.cerrarBase) contexto.cerrarBase();
    return TResultadoVersion::SinLeer;
  }
  if (contexto.cerrarBase) contexto.cerrarBase();
  // The request is cleared before the copy is tried, so a failed backup is noted once and not
  // repeated at the next check. It does not stop the version check either.
  if (contexto.copiaPedida != nullptr && *contexto.copiaPedida) {
    *contexto.copiaPedida = false;
    try {
      if (contexto.hacerCopia) contexto.hacerCopia();
    } catch (...) {
      Anotar(contexto, TextoError(QStringLiteral("Error al hacer la copia de seguridad")));
    }
  }
  if (!VersionPosterior(Version4(), guardada)) return TResultadoVersion::AlDia;
  TResultadoSinServicio resultado = TResultadoSinServicio::Fallido;
  try {
    // No question is passed, so the work starts as soon as serving has stopped and no session
    // remains.
    resultado = EjecutarSinServicio(contexto.servicio, [&] {
      if (!contexto.actualizarEstructura || !contexto.actualizarEstructura(contexto.carpetaDatos)) return false;
      // Stamped only after the structure was upgraded: if that fails, the old version stays stored
      // and the next check tries again.
      Sellar(contexto);
      return true;
    });
  } catch (...) {
    Anotar(contexto, TextoError(QStringLiteral("Error al actualizar la estructura de las bases de datos")));
    return TResultadoVersion::NoActualizada;
  }
  // Covers not connected, refused and failed alike, since in none of them did the work finish.
  if (resultado != TResultadoSinServicio::Hecho) {
    Anotar(contexto, QStringLiteral("No se ha actualizado la estructura de las bases de datos a la versión ") +
                         Version4() + QStringLiteral("; se intentará en la próxima conexión"));
    return TResultadoVersion::NoActualizada;
  }
  if (contexto.opciones != nullptr) {
    // The database is already upgraded and stamped here, so failing to save the options is noted
    // without changing the result.
    try {
      contexto.opciones->Opciones().VersionGuardada = Version4();
      contexto.opciones->Guardar();
    } catch (...) {
      Anotar(contexto, TextoError(QStringLiteral("Error al guardar las opciones")));
    }
  }
  return TResultadoVersion::Actualizada;
}

}  // namespace app::admin
