/*
 * Runs the operations on the server's data folder and turns their outcome into messages.
 * EjecutarOperacionDatos takes its wording from TextosOperacion and hands EjecutarSinServicio two
 * callbacks: the question, and the work done by RealizarOperacionDatos. That work opens a session
 * on the folder, then either walks the sample rows or maintains the tables, and returns its errors
 * as text; an empty list means success. RenombrarEquiposVehi stands apart: it uses a database
 * supplied by the caller and a mark in a table to do its rename once.
 */
#include "app/admin/mantenimiento_servidor.h"

#include <QDir>
#include <QFile>

#include "app/admin/sesion_carpeta.h"
#include "app/shell/datos_prueba.h"
#include "app/shell/errores_motor.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/mantenimiento_tablas.h"

namespace app::admin {

namespace {

using schema::estructura::TOperacionMantenimiento;

QString Utf8(const std::string& texto) { return QString::fromStdString(texto); }

// The names do not match one to one: Optimizar maps to Reindexar, and Reindexar to Reordenar. The
// default serves Reparar, since RealizarOperacionDatos handles the sample-data operations before
// it gets here.
TOperacionMantenimiento OperacionTablas(TOperacionDatos operacion) {
  switch (operacion) {
    case TOperacionDatos::Optimizar:
      return TOperacionMantenimiento::Reindexar;  // the tables optimised
    case TOperacionDatos::Reindexar:
      return TOperacionMantenimiento::Reordenar;  // every index written from the records
    default:
      return TOperacionMantenimiento::Reparar;
  }
}

// What the user reads of a failure: the table it names ("Error al reparar
// el fichero "X.DAT""), without the engine's words, which go to the log.
QString FalloParaUsuario(const QString& error) {
  // The cut falls just after the quote that closes the file name: in an error starting Error al
  // reparar el fichero "X.DAT": that quote is at index 34, so 35 characters are kept. Without the
  // mark the result is empty, and the caller then shows its general text alone.
  const int fin = error.indexOf(QStringLiteral("\": "));
  return fin < 0 ? QString() : error.left(fin + 1);
}

}  // namespace

TTextosOperacion TextosOperacion(TOperacionDatos operacion) {
  using M = common::ModoProgreso;
  const QString prueba = QStringLiteral("Datos de Prueba");
  switch (operacion) {
    case TOperacionDatos::BorrarPrueba:
      return {"AccBorrarDatosPrueba", "Borrar datos de prueba", "¿Desea borrar los datos de prueba?", M::Borrando,
              prueba, "Los datos de prueba se han eliminado correctamente",
              "Ha sucedido un error al eliminar los datos de prueba, pongase en contacto con su proveedor."};
    case TOperacionDatos::ValidarPrueba:
      return {"AccValidarDatosPrueba", "Validar datos de prueba", "¿Desea Validar los datos de prueba?",
              M::Validando, prueba, "Los datos de prueba se han Validado correctamente",
              "Ha sucedido un error al Validar los datos de prueba, pongase en contacto con su proveedor."};
    case TOperacionDatos::Reparar:
      return {"AccRepararBd", "Reparar Bd´s", "¿Desea Reparar las bases de datos?", M::Reparando, "Reparar Bd´s",
              "Las Bases de Datos se han Reparado correctamente",
              "Ha sucedido un error al Reparar las Bases de Datos, pongase en contacto con su proveedor."};
    case TOperacionDatos::Optimizar:
      return {"AccOptimizarBd", "Optimizar Bd´s", "¿Desea Optimizar las bases de datos?", M::Optimizando,
              "Optimizar Bd´s", "Las Bases de Datos se han Optimizaado correctamente",
              "Ha sucedido un error al Optimizar las Bases de Datos, pongase en contacto con su proveedor."};
    // Leaves the switch for the final return, so a value without a case also gets texts.
    case TOperacionDatos::Reindexar:
      break;
  }
  return {"AccReindexarBd", "Reindexar Bd´s", "¿Desea Reindexar las bases de datos?", M::Reindexando,
          "Reindexar Bd´s", "Las Bases de Datos se han Reindexado correctamente",
          "Ha sucedido un error al Reindexar las Bases de Datos, pongase en contacto con su proveedor."};
}

// Failures in the sample rows and those MantenerTablas reports come back in the list. An exception
// from opening the session or from the maintenance itself passes to the caller, which must catch
// it.
QStringList RealizarOperacionDatos(TOperacionDatos operacion, const QString& carpetaDatos, const std::string& clave) {
  QStringList errores;
  {
    TSesionCarpeta sesion("SesionMantenimientoAdmin", carpetaDatos, clave);
    if (operacion == TOperacionDatos::BorrarPrueba || operacion == TOperacionDatos::ValidarPrueba) {
      try {
        shell::RecorrerFilasPrueba(sesion.Sesion(), sesion.NombreBase(),
                                   operacion == TOperacionDatos::BorrarPrueba
                                       ? shell::TAccionFilasPrueba::Borrar
                                       : shell::TAccionFilasPrueba::Validar,
                                   [] { common::AvanzarProgreso(); });
      } catch (const std::exception& e) {
        errores << Utf8(e.what());
      }
    } else {
      schema::estructura::TContextoMantenimiento contexto;
      contexto.carpeta = carpetaDatos.toStdString();
      contexto.sesion = sesion.Sesion();
      // A report at position 0 does not advance the progress.
      contexto.progreso = [](int posicion, int) {
        if (posicion > 0) common::AvanzarProgreso();
      };
      for (const std::string& error : MantenerTablas(OperacionTablas(operacion), contexto).errores) {
        errores << Utf8(error);
      }
    }
  }
  // The block above has closed its session before the leftover files are deleted. This runs even
  // when errors were collected, but not when an exception left the block.
  schema::estructura::BorrarFicherosSobrantes(carpetaDatos.toStdString());
  return errores;
}

bool EjecutarOperacionDatos(TOperacionDatos operacion, const TSinServicio& contexto, const QString& carpetaDatos,
                            const std::string& clave, const std::function<std::shared_ptr<void>()>& abrirProgreso) {
  const TTextosOperacion textos = TextosOperacion(operacion);
  QStringList errores;
  const auto pregunta = [&] {
    // With serving stopped the folder is this program's: with no sample row
    // left there is nothing to delete, and the user is told so instead of
    // asked (and then told it went well).
    if (operacion == TOperacionDatos::BorrarPrueba) {
      bool hay = true;
      {
        // The inner block ends this session before a message is shown and before the work opens
        // another under the same name.
        TSesionCarpeta sesion("SesionMantenimientoAdmin", carpetaDatos, clave);
        hay = shell::HayFilasPrueba(sesion.Sesion(), sesion.NombreBase());
      }
      if (!hay) {
        common::MostrarMensaje(textos.tituloMensaje, shell::kTextoSinDatosPrueba, common::TipoMensaje::Informacion);
        return false;
      }
    }
    return common::MostrarPregunta(textos.tituloPregunta, textos.pregunta, true, common::BotonesPregunta::SiNo,
                                   common::TipoMensaje::Confirmacion);
  };
  // The question is passed last but is written first because it shares textos with the work. The
  // work reports success by its return value; its error texts go out through errores, which is
  // declared outside so that it outlives the call.
  const TResultadoSinServicio resultado = EjecutarSinServicio(contexto, [&] {
    common::TModoProgreso modo(textos.modo);
    common::ContadorProgreso = 0;
    // Held until the work returns, so this reference to the progress window is released before the
    // result message. An empty abrirProgreso means no window.
    std::shared_ptr<void> progreso = abrirProgreso ? abrirProgreso() : nullptr;
    try {
      errores = RealizarOperacionDatos(operacion, carpetaDatos, clave);
    } catch (const std::exception& e) {
      // When the call throws, errores was never assigned, so this message becomes its single entry
      // and the work counts as failed.
      errores << Utf8(e.what());
    }
    return errores.isEmpty();
  }, pregunta);
  if (resultado == TResultadoSinServicio::Hecho) {
    common::MostrarMensaje(textos.tituloMensaje, textos.exito, common::TipoMensaje::Atencion);
    return true;
  }
  if (resultado == TResultadoSinServicio::Fallido) {
    QStringList fallos;
    for (const QString& error : errores) {
      // The log gets the full error; the user gets the shortened form, or nothing for an error
      // that names no file.
      shell::AnotarAviso(error);
      const QString fallo = FalloParaUsuario(error);
      if (!fallo.isEmpty()) fallos << fallo;
    }
    common::MostrarMensaje(textos.tituloMensaje,
                           fallos.isEmpty() ? textos.error : textos.error + QStringLiteral("\n\n") + fallos.join(u'\n'),
                           common::TipoMensaje::Atencion);
  }
  // Reached after a failure and also for a result that is neither Hecho nor Fallido, which ends
  // without a message here.
  return false;
}

// NumModifi in the first row of BdRedConfig is the mark: null or 0 lets the rename run, another
// value ends the call. An empty table also ends it, with no file touched. registro may be null,
// and then nothing is noted.
void RenombrarEquiposVehi(engine::TEngineDatabase& base, const QString& carpetaDatos, QStringList* registro) {
  engine::TEngineTable tabla;
  tabla.SetSessionName(base.SessionName());
  tabla.SetDatabaseName(base.DatabaseName());
  tabla.SetTableName("BdRedConfig");
  tabla.Open();
  tabla.First();
  if (tabla.Eof()) return;
  engine::TField& num = tabla.FieldByName("NumModifi");
  if (!num.IsNull() && num.AsInteger() != 0) return;
  const QDir carpeta(carpetaDatos);
  // Equipos.DAT decides whether there is anything to rename; an .IDX or .BLB without it stays put.
  // Inside, a missing companion file is simply skipped.
  if (QFile::exists(carpeta.filePath("Equipos.DAT"))) {
    for (const char* extension : {".DAT", ".IDX", ".BLB"}) {
      const QString origen = carpeta.filePath(QStringLiteral("Equipos") + extension);
      const QString destino = carpeta.filePath(QStringLiteral("EquiposVehi") + extension);
      if (!QFile::exists(origen)) continue;
      // Never over an existing file (QFile::rename refuses it too).
      if (QFile::exists(destino)) {
        if (registro) *registro << QStringLiteral("Ya existe %1: %2 se deja como está").arg(destino, origen);
        continue;
      }
      // The rename comes first in the condition so that it also runs when registro is null.
      if (!QFile::rename(origen, destino) && registro) {
        *registro << QStringLiteral("No se ha podido renombrar %1").arg(origen);
      }
    }
  }
  // The mark is set even when there was no Equipos.DAT or a file was left in place, so a later
  // call does not try again.
  tabla.Edit();
  num.SetAsInteger(1);
  tabla.Post();
}

}  // namespace app::admin
