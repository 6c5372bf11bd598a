// Levels 102 to 125 (but 103, 105, 112 and 123): fuel issue and delivery
// names and money, vehicle, company and workshop data on control data,
// notices, maintenance and route sheets, brand names of models and route
// sheets' distances and working time.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 102: fuel name and vehicle data on fuel issues.
void DatosSalidasCombus(TNivelEnCurso& nivel);
// 104: fuel name and total of fuel deliveries.
void TotalEntradasCombus(TNivelEnCurso& nivel);
// 107: the vehicle's plate on control notices.
void MatriculaCaducaControles(TNivelEnCurso& nivel);
// 108: the service company's code on control data without one, by name.
void EmpreServDatosControles(TNivelEnCurso& nivel);
// 109: the brand's name on models.
void MarcaModelos(TNivelEnCurso& nivel);
// 110: the vehicle's plate and the workshop's name on maintenance.
void MatriculaTallerMantenimiento(TNivelEnCurso& nivel);
// 111: the vehicle's service and owner companies on control data and
// notices (where the vehicles still hold them).
void EmpresasVehiculoControles(TNivelEnCurso& nivel);
// 113, 114: the vehicle's company and state on control data, on notices.
void EmpresaEstadoDatosControles(TNivelEnCurso& nivel);
void EmpresaEstadoCaducaControles(TNivelEnCurso& nivel);
// 118: the vehicle's state on route sheets, by plate text.
void EstadoRutasPorMatricula(TNivelEnCurso& nivel);
// 120: the vehicle's code, brand and model on route history by plate.
void VehiculoHistoRutas(TNivelEnCurso& nivel);
// 121: the driver's and company's codes on route history by name.
void ConductorEmpresaHistoRutas(TNivelEnCurso& nivel);
// 122: the company's name on route sheets.
void EmpresaHojasRuta(TNivelEnCurso& nivel);
// 124: control type names, service companies and tax rates on control data
// and their history.
void DatosTipoControl(TNivelEnCurso& nivel);
// 125: route sheets' distances, working time and vehicle texts.
void TiempoHojasRuta(TNivelEnCurso& nivel);

}  // namespace migracion
