// The passes over a whole data folder that come before the per-table
// routines of a structure upgrade, and the locale change they use.
//
// Each works only in the folder it is given, and raises on any failure (the
// run then puts the folder back from its safety copy).
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class TEngineTable;
}

namespace schema::estructura {

// The old fines-of-personal-equipment history table "HistoEpi" (files named
// "HistoEpi.DAT", "histoepi.dat" or "histoepi.DAT") becomes "HistoDatosEpi".
bool AplicaRenombrarHistoEpi(const std::string& carpeta);
// Renames it. An empty HistoDatosEpi of the folder is deleted first; one
// that holds rows stops the pass (nothing is deleted).
void RenombrarHistoEpi(const std::string& carpeta, const std::string& sesion);

// Tables of an older file format than "3.00" are upgraded to the current
// one; the engine's leftover backups are deleted afterwards.
void ActualizarFormatoTablas(const std::string& carpeta, const std::string& sesion);
// Tables with a locale other than 0 are rebuilt to locale 0; leftovers are
// deleted afterwards.
void RestablecerLenguajeTablas(const std::string& carpeta, const std::string& sesion);

// Whether the passes above (and the rename, when `con_histo_epi`) would
// change anything in the folder; reads only.
bool PasadasCambian(const std::string& carpeta, const std::string& sesion, bool con_histo_epi);

// Rebuilds a closed table to another locale (sort 0), keeping fields,
// indexes, versions, description, password, encryption, blob block size and
// last auto-increment value; the previous files are kept as backups only
// with `conservar`. Nothing when the locale is already that one. Raises on
// failure.
void CambiarLenguajeTabla(engine::TEngineTable& tabla, std::uint16_t idioma, bool conservar);

// The obsolete table "Equipos" (".DAT", ".IDX", ".BLB") of the folder is
// deleted when its data file is there.
void BorrarTablaEquipos(const std::string& carpeta);

}  // namespace schema::estructura
