// Deleting a maintenance record, of a vehicle or of a machine, in one
// transaction: the next-due rows it produced, the owner's own leftovers
// (a vehicle's next-due summary), its issue rows, the stock of its
// warehouse lines, its lines, tasks and other tasks, the record; then each
// task it did is re-based and the owner's notices rebuilt. The owner kind
// declares its tables, columns and those last steps.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"

namespace mantto {

struct TBorradoMantto {
  std::string tabla;          // the records' table
  std::string campo_dueno;    // its field naming the owner (and the lines')
  const calc::TTipoDocumento* tipo = nullptr;
  std::map<std::string, std::string> columnas_propias;  // line tables naming the owner otherwise
  // The next-due table, its owner and task columns.
  std::string prox, prox_dueno, prox_tarea;
  // Tables whose rows of the owner (table -> owner column) go with the
  // next-due rows.
  std::vector<std::pair<std::string, std::string>> limpiar;
  // The tasks the record had produced a next due for, re-based.
  std::function<void(const calc::CalcContext&, int dueno, const std::vector<int>& tareas)> rebasar;
  std::function<void(const calc::CalcContext&, int dueno)> avisos;
  calc::TTablasEscritas escritas;
};

// `paso` (tests) runs after each named step: "proximo", "stock", "lineas",
// "registro", "rebase", "avisos". Nothing written (and no table named)
// when no record has `registro`.
calc::TTablasEscritas BorrarRegistroDe(const calc::CalcContext& ctx, const TBorradoMantto& dueno, int registro,
                                       const std::function<void(const std::string&)>& paso = {});

}  // namespace mantto
