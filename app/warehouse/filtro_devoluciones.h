// The returns screens' saved filters in the workstation's Config.ini: the
// returns screen's ("DevolucionesRep") and the returns history's
// ("HistoDevolucionesRep"): Albaran, Estado (the returns screen reads a
// missing state as 0, the pending returns), CodFamilia, CodArticulo,
// CodProveedor, FechaDevoDel, FechaDevoAl, FechaAboDel, FechaAboAl.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/warehouse/historico_devoluciones.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

inline constexpr const char* kSeccionDevoluciones = "DevolucionesRep";
inline constexpr const char* kSeccionHistoDevoluciones = "HistoDevolucionesRep";

TCriteriosDevoluciones LeerFiltroDevoluciones(const QString& config_ini, const char* seccion);
void GuardarFiltroDevoluciones(const QString& config_ini, const char* seccion, const TCriteriosDevoluciones& f);
bool HayFiltroDevoluciones(const TCriteriosDevoluciones& f);

// The sum of TOTAL of the rows of `tabla` the condition selects.
TCurrency TotalDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion);

}  // namespace warehouse
