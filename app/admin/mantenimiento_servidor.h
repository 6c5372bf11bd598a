// The maintenance operations of "Herramientas" on the server's data folder
// (<program folder>/DbServer/Datos): delete or validate the sample rows,
// repair, optimise and reindex every table. Each stops serving, asks its question, then
// runs with serving stopped (EjecutarSinServicio) on a local session over
// the folder, under the progress window with its caption, and tells how it
// went. Also the one-time rename of the old Equipos files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/admin/servicio_detenido.h"
#include "common/barra_progreso.h"

namespace engine {
class TEngineDatabase;
}

namespace app::admin {

enum class TOperacionDatos { BorrarPrueba, ValidarPrueba, Reparar, Optimizar, Reindexar };

struct TTextosOperacion {
  const char* accion;  // the main window's action
  QString tituloPregunta, pregunta;
  common::ModoProgreso modo;
  QString tituloMensaje, exito, error;
};
TTextosOperacion TextosOperacion(TOperacionDatos operacion);

// The work alone, on closed tables of `carpetaDatos` opened with the table
// password `clave`: every table is tried by repair, optimise and reindex
// (reindex writes every index again from the records); the sample
// operations walk the main tables, one transaction each, and stop at the
// first failure. The bar moves once per table done. The engine's leftover
// backups of the folder are deleted afterwards. Returns the failures, one
// text per table (empty: all went well).
QStringList RealizarOperacionDatos(TOperacionDatos operacion, const QString& carpetaDatos, const std::string& clave);

// The whole action: the protocol with the question asked once serving
// stopped (No: nothing runs, serving again), the work
// under the progress window, the success or the error message (the tables
// that failed follow the error text; the engine's words go to the error
// log only). True when done.
// `abrirProgreso` opens the progress window for the work's lifetime (the
// window's program passes it; none in a test that does not look).
bool EjecutarOperacionDatos(TOperacionDatos operacion, const TSinServicio& contexto, const QString& carpetaDatos,
                            const std::string& clave,
                            const std::function<std::shared_ptr<void>()>& abrirProgreso = {});

// After each connection and after a restore: with BdRedConfig.NumModifi
// null or 0, the files Equipos.DAT/.IDX/.BLB of `carpetaDatos` become
// EquiposVehi.* (an existing EquiposVehi file is never replaced: that one
// is left and noted in `registro`), and NumModifi becomes 1. `base`: the
// open database component holding BdRedConfig.
void RenombrarEquiposVehi(engine::TEngineDatabase& base, const QString& carpetaDatos, QStringList* registro = nullptr);

}  // namespace app::admin
