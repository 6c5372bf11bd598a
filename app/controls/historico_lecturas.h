// Readings history: kilometre readings (with the trailer rows made with
// them) and hour readings move to their history twins and come back, one
// reading per transaction through the history mover, so a reading another
// workstation adds meanwhile stays live. Also the readings tagged with a
// breakdown, tyre or accident record, moved with their record (the hook
// the history mover calls).
#pragma once

#include <QDate>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/historico.h"

namespace controles {

// Kilometros -> HistoKilometros (COD_KM keeps the reading's code), its
// KmRemolques rows by COD_KM; HorasTrab -> HistoHorasTrab (no former code).
const calc::TConjuntoHistorico& ConjuntoKilometros();
const calc::TConjuntoHistorico& ConjuntoHoras();

// The readings' condition: a vehicle (0: every vehicle) and a date range
// (a null date: open), as " Where ..." text.
std::string CondicionLecturas(int vehiculo, const QDate& desde, const QDate& hasta);

// Moves the readings of the vehicles `vehiculos` selects (a " Where ..."
// clause on Matriculas, empty: all; the hour move takes only vehicles with
// hours) in the date range; every such vehicle is copied into
// HistoMatriculas. The readings moved.
int PasarKmHistorico(const calc::CalcContext& ctx, const std::string& vehiculos, const QDate& desde,
                     const QDate& hasta, const std::function<void(int)>& tras_copiar = {});
int PasarHorasHistorico(const calc::CalcContext& ctx, const std::string& vehiculos, const QDate& desde,
                        const QDate& hasta);
// Brings history readings of a vehicle (0: all) in the range back; each
// gets a new code, its trailer rows follow it. The readings returned.
int DevolverKm(const calc::CalcContext& ctx, int vehiculo, const QDate& desde, const QDate& hasta);
int DevolverHoras(const calc::CalcContext& ctx, int vehiculo, const QDate& desde, const QDate& hasta);
// Deletes one history reading (HistoKilometros.CODIGO) with its history
// trailer rows, in one transaction.
bool BorrarHistoKm(const calc::CalcContext& ctx, int codigo);
bool BorrarHistoHoras(const calc::CalcContext& ctx, int codigo);

// The hook for readings tagged with a record (COD_AVER, COD_RUEDAS,
// COD_ACCI...): the reading, its trailer rows and COD_KM move with the
// record, inside its transaction.
void MoverLecturasEtiquetadas(const calc::CalcContext& ctx, const calc::TConjuntoHistorico& conjunto, int codigo,
                              int nuevo, bool aHistorico);

}  // namespace controles
