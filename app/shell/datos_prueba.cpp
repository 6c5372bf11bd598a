/*
 * Finds, deletes or validates the rows flagged fPrueba in the main database. The check and the
 * walk pick tables by the same test, so the check answers for exactly the tables the walk would
 * change. BorrarDatosPrueba is the interactive path: after a Sí it closes the tables of both
 * databases, runs the walk under the progress window and, whether that worked or not, opens the
 * vehicle tables again.
 */
#include "app/shell/datos_prueba.h"

#include <stdexcept>

#include "app/shell/abrir_tablas.h"
#include "app/shell/errores_motor.h"
#include "app/shell/programa.h"
#include "app/shell/transaccion_bd.h"
#include "common/barra_progreso.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"

namespace app::shell {

long long RecorrerFilasPrueba(const std::string& sesion, const std::string& base, TAccionFilasPrueba accion,
                              const std::function<void()>& trasTabla) {
  engine::TEngineDatabase* bd = engine::TEngineDatabase::Find(engine::TEngineSession::Get(sesion), base);
  if (bd == nullptr) throw std::runtime_error("Database '" + base + "' not found");
  bd->Open();
  long long filas = 0;
  for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Main)) {
    // The flag column must be tested first: the SQL below names fPrueba, which not every table
    // has.
    if (schema::IsProtectedTable(def->name) || def->FindField("fPrueba") == nullptr) continue;
    // One table, one transaction: a failure leaves its rows as they were.
    TTransaccionBd transaccion(*bd);
    engine::TEngineQuery consulta;
    consulta.SetSessionName(sesion);
    consulta.SetDatabaseName(base);
    consulta.SQL().Add(accion == TAccionFilasPrueba::Borrar
                           ? "Delete from " + def->name + " Where fPrueba = True"
                           : "Update " + def->name + " Set fPrueba = False Where fPrueba = True");
    consulta.ExecSQL();
    // Tables confirmed earlier in the walk stay changed when a later one throws. Running it again
    // is harmless, since their rows no longer match fPrueba = True.
    transaccion.Confirmar();
    // A negative count is taken as 0 so it cannot lower the total: 12, -1 and 3 add up to 15.
    filas += std::max<std::int64_t>(consulta.RowsAffected(), 0);
    if (trasTabla) trasTabla();
  }
  return filas;
}

bool HayFilasPrueba(const std::string& sesion, const std::string& base) {
  engine::TEngineDatabase* bd = engine::TEngineDatabase::Find(engine::TEngineSession::Get(sesion), base);
  if (bd == nullptr) throw std::runtime_error("Database '" + base + "' not found");
  bd->Open();
  for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Main)) {
    if (schema::IsProtectedTable(def->name) || def->FindField("fPrueba") == nullptr) continue;
    engine::TEngineQuery consulta;
    consulta.SetSessionName(sesion);
    consulta.SetDatabaseName(base);
    consulta.SQL().Add("Select fPrueba from " + def->name + " Where fPrueba = True");
    consulta.Open();
    // One flagged row is enough, so the remaining tables are not queried.
    if (!consulta.Eof()) return true;
  }
  return false;
}

bool ComprobarDatosPrueba(TPrograma& programa) {
  const TNombresBases& nombres = programa.Bases.Nombres();
  if (HayFilasPrueba(nombres.Sesion, nombres.Base)) return true;
  common::MostrarMensaje("Datos de Prueba", kTextoSinDatosPrueba, common::TipoMensaje::Informacion);
  return false;
}

long long EliminarFilasPrueba(TPrograma& programa) {
  TBasesDatos& bases = programa.Bases;
  // Progress advances once per table walked, not per row deleted.
  return RecorrerFilasPrueba(bases.Nombres().Sesion, bases.Nombres().Base, TAccionFilasPrueba::Borrar,
                             [] { common::AvanzarProgreso(); });
}

// Each database component is closed before its session, and the table password is added once the
// session is closed.
void ReconectarSesiones(TPrograma& programa) {
  TBasesDatos& bases = programa.Bases;
  bases.DbMaestro.Close();
  if (bases.SesionBd.Active()) bases.SesionBd.Close();
  bases.SesionBd.AddPassword(programa.Claves.Tablas);
  bases.UsarCarpetaLocal(programa.Estado.RutaDatosLocales().toStdString());
  bases.DbMaestroLocal.Close();
  if (bases.SesionBdLocal.Active()) bases.SesionBdLocal.Close();
  bases.SesionBdLocal.AddPassword(programa.Claves.Tablas);
}

bool BorrarDatosPrueba(TPrograma& programa) {
  if (!common::MostrarPregunta("Borrar datos de prueba", "¿Realmente desea borrar los datos de prueba?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  common::ContadorProgreso = 0;
  programa.Estado.DialogoAceptado = false;
  bool hecho = false;
  {
    // Declared outside the try so that the window's handle lives until this block ends, before the
    // failure message below. It stays empty when AbrirProgreso is not set.
    std::shared_ptr<void> progreso;
    common::TModoProgreso modo(common::ModoProgreso::Borrando);
    if (programa.AbrirProgreso) progreso = programa.AbrirProgreso();
    try {
      programa.Bases.CerrarTablasDatos();
      programa.Bases.CerrarTablasLocales();
      EliminarFilasPrueba(programa);
      hecho = true;
    } catch (...) {
      // The exception stops here: the code below must still run to report the failure and reopen
      // the tables.
      AnotarError(std::current_exception(), "Error al eliminar los datos de prueba");
    }
    common::ContadorProgreso = 0;
  }
  if (!hecho) {
    common::MostrarMensaje("Datos de Prueba",
                           "Ha sucedido un error al eliminar los datos de prueba, pongase en contacto con su "
                           "proveedor.",
                           common::TipoMensaje::Atencion);
    ReconectarSesiones(programa);
  }
  AbrirTablasVehi(programa.Bases);
  // Set after the reopening, so an exception from AbrirTablasVehi leaves it false.
  programa.Estado.DialogoAceptado = hecho;
  return hecho;
}

}  // namespace app::shell
