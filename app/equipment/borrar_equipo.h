// Deleting a machine (the editor's delete mode): its live rows in every
// table of TablasEquipo(), in that order, then its Equipos1 row, all in one
// transaction; a failure at any step leaves everything as it was.
//
// The deletion gives nothing back: parts issued to the machine (SalidaRep)
// and fuel issued to it (SaleCombus) go without touching the article stock
// or the tanks, and no notice is recomputed. Its archive (HistoEquipos and
// the history tables) stays; the archive deletion is
// BorrarHistoricoEquipoArchivado.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"

namespace equipos {

// A table and the field holding the machine's code.
struct TTablaEquipo {
  std::string tabla;
  std::string clave;
};

// The machine's live rows, in the order they are deleted: breakdowns with
// their lines and groups (and the breakdown archive's lines and groups),
// maintenance with its lines and tasks, pending and next-due rows,
// refuellings and fuels used, controls with their notes and expiries,
// works, intervals, parts and fuel issues.
const std::vector<TTablaEquipo>& TablasEquipo();

// After each table (step 1..TablasEquipo().size()) and after the machine's
// row (the last step); the progress window advances here, and tests make a
// step fail.
using TPasoBorrado = std::function<void(int paso, int pasos)>;

// Deletes the machine `equipo`; raises on failure with nothing deleted.
void BorrarEquipo(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso = {});
// The editor's delete mode: asks "¿Desea ELIMINAR el registro actual?"
// (caption "Eliminar Registro", default No) and deletes; a failure shows
// "Error al ELIMINAR registro." with nothing deleted. True when deleted.
bool EliminarEquipoPreguntando(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso = {});

// "Eliminar registro" of an archived machine (the works, breakdown and
// controls histories): every history row of the machine (its code in
// HistoEquipos.COD_EQUI), the archived groups of its breakdowns, its
// archived maintenance external work and fuels used, and the HistoEquipos
// row itself, in one transaction.
void BorrarHistoricoEquipoArchivado(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso = {});

}  // namespace equipos
