// The data modules' shared edit and delete error handlers, on every table
// of both databases: a record or table another workstation holds (10258,
// 10241) asks whether to try again (Sí retries), a record changed or
// deleted meanwhile (8708) gives a message, anything else goes to the error
// handler with "Error al intentar editar un registro." or "Error al
// intentar borrar un registro.". Except a retry the operation then ends
// silently (EAbort): the user has been told.
#pragma once

#include "engine/sql/datasets/dataset.h"

namespace app::shell {

class TBasesDatos;

void Rutina_EditError(engine::TDataSet& dataset, const engine::EDatabaseError& error, engine::TDataAction& accion);
void Rutina_DeleteError(engine::TDataSet& dataset, const engine::EDatabaseError& error,
                        engine::TDataAction& accion);
// Assigns both handlers to every table of the three data modules.
void InstalarErroresEdicion(TBasesDatos& bases);

}  // namespace app::shell
