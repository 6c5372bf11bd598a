// The safety copy of a data folder while its structure is upgraded.
//
// The copy is a sibling folder "<folder>.copia-estructura" on the same file
// system (never the shared Temp folder, which other routines empty). It
// holds every regular file of the folder with its original modification
// time; once all are flushed to disk an empty marker file ".copia-completa"
// is written and flushed, and only then may the folder be changed. So:
//   - a copy without the marker is from a run killed before any change:
//     the folder is sound and the copy is thrown away;
//   - a copy with the marker is from a run that may have changed the folder:
//     the folder is put back exactly as the copy holds it (files the run
//     created removed) before anything else happens.
// Putting back is repeatable: a run killed while it restores restores again
// at the next start.
#pragma once

#include <string>

namespace schema::estructura {

inline constexpr const char* kMarcaCopiaCompleta = ".copia-completa";

std::string RutaCopiaSeguridad(const std::string& carpeta);

enum class TEstadoCopia { Ninguna, Incompleta, Completa };
TEstadoCopia EstadoCopia(const std::string& copia);

// Each raises std::runtime_error naming what failed.
void CrearCopiaSeguridad(const std::string& carpeta, const std::string& copia);
void RestaurarCopiaSeguridad(const std::string& copia, const std::string& carpeta);
void BorrarCopiaSeguridad(const std::string& copia);

}  // namespace schema::estructura
