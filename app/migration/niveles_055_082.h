// Levels 55 to 82 (those not elsewhere): tax code and money of
// other-service parts, order lines' tax, year and family, receptions from
// their order lines, technical data into the vehicle record, and the
// owners table from the owner data kept on the vehicles.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 55: other-service parts whose stored tax is a percentage take the tax
// code of that rate and their tax and totals as amounts.
void ImpuestoRepuOtrosServ(TNivelEnCurso& nivel);
// 61: order lines: tax code 1 and its tax, year of the date, family.
void ImpuestoAnioFamiliaPedidos(TNivelEnCurso& nivel);
// 62: receptions take their order line's order, tax and family, and their
// article's family.
void RecepcionesDeLineasPedido(TNivelEnCurso& nivel);
// 63: technical data without vehicle deleted; the others' wheels and text
// written into their vehicle.
void DatosTecAMatriculas(TNivelEnCurso& nivel);
// 82: one owner per owner name of the vehicles (the data of the last such
// vehicle), owners without name deleted, vehicles linked to their owner.
void PropietariosDeVehiculos(TNivelEnCurso& nivel);

}  // namespace migracion
