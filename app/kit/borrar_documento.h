// Deleting a document with lines (a breakdown, an accident, a tyre job ...)
// and what it left in the warehouse, in one transaction.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"

namespace kit {

// The record `codigo` of `tabla` goes with its rows: the parts its part
// lines took from the warehouse go back to stock (each article's
// minimum-stock notice checked again; typed parts took nothing), its issue
// rows go, then its lines (the owner's rows under its code) and the record.
// `campo_propietario` is the record's field naming the owner and the lines'
// column holding it. `paso` is told "stock", "lineas" and "registro" as each
// is done; `tras` runs last, in the same transaction, with the owner's code
// (a module's own steps, e.g. the vehicle's state). False (and nothing
// changed) when no record has `codigo`.
bool BorrarDocumento(const calc::CalcContext& ctx, const calc::TTipoDocumento& tipo, const std::string& tabla,
                    int codigo, const std::string& campo_propietario,
                    const std::function<void(const std::string&)>& paso = {},
                    const std::function<void(int propietario)>& tras = {});
// The same where some line tables name the owner in another column
// (`columnas_propias`: table -> column).
bool BorrarDocumento(const calc::CalcContext& ctx, const calc::TTipoDocumento& tipo, const std::string& tabla,
                    int codigo, const std::string& campo_propietario,
                    const std::map<std::string, std::string>& columnas_propias,
                    const std::function<void(const std::string&)>& paso = {},
                    const std::function<void(int propietario)>& tras = {});

}  // namespace kit
