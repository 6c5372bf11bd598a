// The returns reports' rows: the returns (or the history's returns) that a
// condition selects, staged in the workstation's ListaHistoDevoRep (the
// report groups them by delivery note through its "Orden_Albaran").
#pragma once

#include <string>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"

namespace warehouse {

inline constexpr const char* kTituloDevoluciones = "Devoluciones de Repuestos";
inline constexpr const char* kTituloHistoDevoluciones = "Histórico de Devoluciones de Repuestos";

// `tabla` "DevolucionesRep" or "HistoDevoRep"; `condicion` " Where ..." or
// empty. The rows staged.
int LlenarListaDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                            app::lists::TProgreso& progreso);

}  // namespace warehouse
