// Deleting tyre jobs: each job with its whole cascade in one transaction
// (the stock of its warehouse lines given back with the minimum-stock
// check, its parts-issue rows, its labour and material lines of its
// vehicle, the record). The tyres it replaced stay in history.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace ruedas {

// Deletes a stored job. `paso` (tests) runs after each named step
// ("stock", "lineas", "registro"), inside the transaction.
calc::TTablasEscritas BorrarRueda(const calc::CalcContext& ctx, int rueda,
                                  const std::function<void(const std::string&)>& paso = {});

// "Eliminar Todas" on the jobs a list shows: without the delete right the
// rights message and nothing deleted; otherwise the question "Ha elegido
// ELIMINAR TODOS LOS REGISTROS" / "¿ Desea continuar ?" and, on Sí, every
// job's cascade in one transaction (all or none). The jobs deleted.
int EliminarTodasRuedas(const calc::CalcContext& ctx, const std::vector<int>& ruedas,
                        calc::TTablasEscritas* escritas = nullptr);

}  // namespace ruedas
