// "Imprimir" of the equipment maintenance history screen: the report
// "Tareas Histórico de Mantenimiento de Equipos" over the local
// ListaHistoManttoEqui, the history twin of the machines' maintenance
// report (the shared report body over the history line and task tables).
//
// Staged rows, one per history record of the archived machine (Equipo
// Seleccionado; none without one) or of every archived machine, within the
// screen's workshop and dates: S_EMPRESA, COD_UNIDAD (its COD_EQUIPO),
// MATRI_EQUI, MARCA_EQUI, MODELO_EQUI, S_EQUIPO of the archived machine,
// then each field of the history record the table shares (COD_MANTTO,
// COD_EQUIPO, TALLER, FECHA, HORAS, S_TALLER, FACTURA, NOTAS ...). Printed
// by company and plate ("Orden_Empre" with EMPRE_EQUI_ACTIVA) or by plate
// ("Orden_Matri"); the company heading and footer only for all machines.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/informes_mantto.h"
#include "app/maintenance/pagina_mantenimiento.h"

namespace equipos {

// Empties and fills ListaHistoManttoEqui; the rows staged. One progress
// step per machine.
int PrepararListaHistoManttoEqui(const calc::CalcContext& ctx, int codEqui, bool unEquipo,
                                 const mantto::TFiltroMantto& filtro, app::lists::TProgreso& progreso);

mantto::TOpcionesInformeMantto OpcionesInformeHistoManttoEqui(bool unEquipo);

// Stages and prints; nullopt after "No existen datos para confeccionar el
// informe" ("Atención") when nothing was staged.
std::optional<mantto::TInformeMantto> InformeHistoManttoEqui(const calc::CalcContext& ctx, int codEqui, bool unEquipo,
                                                             const mantto::TFiltroMantto& filtro,
                                                             mantto::IProgresoMantto* progreso = nullptr);

}  // namespace equipos
