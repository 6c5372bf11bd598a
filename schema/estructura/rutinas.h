// The per-table routines built so far, by table name (letter case ignored).
// A catalogued table without one here cannot be upgraded yet: a run that
// finds it outdated fails rather than stamp it without its steps.
#pragma once

#include <string_view>

#include "schema/estructura/pasos.h"

namespace schema::estructura {

// The shared database: the labour, external-work, service-company, fines
// and pending equipment maintenance tables.
const TRutinaTabla* RutinaPrincipal(std::string_view tabla);
// The workstation's local database: Clave and ConfigGrid.
const TRutinaTabla* RutinaLocal(std::string_view tabla);

// The data copies of the external-work tables' workshop hours, which were
// once a time of day: HORAS_TALLER1 := HORAS_TALLER read as a date-time (a
// time reads as its fraction of a day, an empty one as 0), and back as a
// float into the new HORAS_TALLER.
void CopiarHorasTallerAFraccion(engine::TEngineTable& tabla);
void CopiarHorasTallerAFloat(engine::TEngineTable& tabla);

}  // namespace schema::estructura
