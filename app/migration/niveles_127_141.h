// Levels 127 to 141 (but 129 to 132 and 135): vehicle state, plate, unit
// code and company copied into dependent rows, tank entry measures,
// control data of vanished vehicles dropped and person data copied into
// protective equipment issued.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 127, 128: the vehicle's state on pending maintenance and control notices.
void EstadoVehiculoQMantto(TNivelEnCurso& nivel);
void EstadoVehiculoCaducaControles(TNivelEnCurso& nivel);
// 133: the company's name on breakdowns, and its code and name on their
// history by the name.
void EmpresaAverias(TNivelEnCurso& nivel);
// 136: the vehicle's state and plate on accidents.
void VehiculoAccidentes(TNivelEnCurso& nivel);
// 137: the vehicle's unit code on the equipment mounted on it.
void UnidadVehiculoEquipos(TNivelEnCurso& nivel);
// 139: control data take their vehicle's plate; those of no vehicle go.
void MatriculaDatosControles(TNivelEnCurso& nivel);
// 140, 141: the person's data on protective equipment issued and its
// history.
void PersonaEpiEmitidos(TNivelEnCurso& nivel);
void PersonaHistoEpi(TNivelEnCurso& nivel);

}  // namespace migracion
