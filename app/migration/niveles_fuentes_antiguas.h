// Levels 65 and 103, which move the rows of tables only older versions
// had: the workers into the personnel table, and the equipment fuel issues
// into the fuel issues. A database without the older table has nothing to
// move: the level then only stamps.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 65: every worker becomes a person; the protective equipment issued to a
// worker moves to the new person (each row at most once); issued rows and
// their history take the person's and the equipment's texts.
void OperariosAConductores(TNivelEnCurso& nivel);
// 103: every equipment fuel issue becomes a fuel issue, with its
// equipment's data when found; the older table is emptied.
void SalidasCombusEquiAntiguas(TNivelEnCurso& nivel);

}  // namespace migracion
