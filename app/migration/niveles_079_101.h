// Levels 79 to 101 (but 82, 89, 93 and 99): fuel issue names, control
// plates and units, fuel lines without previous reading, issue suppliers,
// equipment codes of equipment breakdowns, parts and controls, linked
// documents' paths and the stored amounts of stock entries and issues.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 79: the fuel's name and the vehicle's type on fuel issues.
void CombustibleSalidasCombus(TNivelEnCurso& nivel);
// 80: the vehicle's plate and unit on control data.
void MatriculaUnidadControles(TNivelEnCurso& nivel);
// 85: a fuel line without previous reading loses its fuel and own-tank flag.
void LineasSinLecturaAnterior(TNivelEnCurso& nivel);
// 86: the article's supplier on parts issues.
void ProveedorSalidas(TNivelEnCurso& nivel);
// 90, 91, 92: equipment codes of equipment breakdowns, of their parts, and
// of equipment controls (by type text and identification).
void EquipoAveriasEquipos(TNivelEnCurso& nivel);
void EquipoRepuAveriasEqui(TNivelEnCurso& nivel);
void EquipoControlesEquipos(TNivelEnCurso& nivel);
// 95: linked documents' full path from their folder and name.
void RutaDocumentos(TNivelEnCurso& nivel);
// 100: the stored discount and tax of stock entries.
void DescuentoImpuestoEntradas(TNivelEnCurso& nivel);
// 101: the money of parts issues, whose rate fields held percentages.
void DineroSalidasPorcentajes(TNivelEnCurso& nivel);

}  // namespace migracion
