// Levels 210 to 222: fuel lines of outside pumps, families of parts
// entries, the measure flag of tank entries, control history totals,
// breakdown line money, tyre and accident totals, control data money, the
// allotment data of protective equipment and the days breakdowns spent in
// the workshop.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 210: a fuel line whose tank text names an outside pump moves to the pump
// fields (vehicle, equipment and route refuellings).
void SurtidoresExternos(TNivelEnCurso& nivel);
// 211: the family's name on parts entries.
void FamiliaEntradas(TNivelEnCurso& nivel);
// 212: tank entries measured in quantity or in money, as the program
// parameter F_CANTIDAD says.
void MedidaEntradasCombus(TNivelEnCurso& nivel);
// 213 and 217: a control history row without total gets its base and total.
void TotalesHistoControles(TNivelEnCurso& nivel);
// 214: the money of breakdown labour, parts and external-work lines, current
// and history.
void ImportesLineasAverias(TNivelEnCurso& nivel);
// 215: the totals of tyre records and accidents, current and history.
void TotalesRuedasAccidentes(TNivelEnCurso& nivel);
// 218: the stored base, tax, rate and total of control data.
void ImportesDatosControles(TNivelEnCurso& nivel);
// 219: the allotment's life, time, warehouse flag and family on the
// protective equipment issued of each item.
void DotacionDatosEpi(TNivelEnCurso& nivel);
// 222: the days each finished breakdown spent in the workshop (at least 1).
void DiasTallerAverias(TNivelEnCurso& nivel);

}  // namespace migracion
