// The archived machines' grid (GridHistoEqui) of the equipment histories:
// its five columns sort by a title click, the order kept per window under
// the key "IndiceEquipo" of the window's section.
#pragma once

#include "app/kit/orden_columnas.h"

namespace equipos {

inline constexpr kit::TOrdenColumna kOrdenesHistoEquipos[] = {{"S_MATRI_VEHI", "Orden_MatriVehi", "S_Matri_Vehi"},
                                                              {"MATRI_EQUI", "Orden_Matri", "Matri_Equi"},
                                                              {"S_TIPO_EQUI", "Orden_Equipo", "S_Tipo_Equi"},
                                                              {"COD_EQUIPO", "Orden_Codigo", "Cod_Equipo"}};

// The grid's columns, in their order: the fields a title click names and
// their titles (UTF-8).
inline constexpr const char* kColumnasHistoEquipos[] = {"MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI", "HORAS_TRABAJO",
                                                        "S_MATRI_VEHI"};
inline constexpr const char* kTitulosHistoEquipos[] = {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo",
                                                       "Matrícula Vehículo"};

// The fuel history's grid lists the same machines without their hours.
inline constexpr const char* kColumnasHistoEquiposSinHoras[] = {"MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI",
                                                                "S_MATRI_VEHI"};
inline constexpr const char* kTitulosHistoEquiposSinHoras[] = {"Matrícula Equipo", "Código Equipo", "Equipo",
                                                               "Matrícula Vehículo"};

}  // namespace equipos
