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

// The other returns screen's saved filter ("OtrasDevoRep": Albaran,
// sEstado, Articulo, Referencia, Proveedor, iEstado, the four dates) and
// the state choice behind it: 0 "Pendiente", 1 "Abonado", 2 "Todos", -1 no
// item, -2 none at all (after "Eliminar Filtro"). A missing iEstado reads 0.
inline constexpr const char* kSeccionOtrasDevo = "OtrasDevoRep";
struct TFiltroOtrasDevo {
  TCriteriosOtrasDevo criterios;
  int estado_elegido = 0;
};
TFiltroOtrasDevo LeerFiltroOtrasDevo(const QString& config_ini);
void GuardarFiltroOtrasDevo(const QString& config_ini, const TFiltroOtrasDevo& f);
bool HayFiltroOtrasDevo(const TFiltroOtrasDevo& f);
// The state text of a choice ("Pendiente", "Abonado", else empty).
QString EstadoElegido(int elegido);

// The sum of TOTAL of the rows of `tabla` the condition selects.
TCurrency TotalDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion);

}  // namespace warehouse
