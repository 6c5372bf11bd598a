// Maintenance history: moving maintenance records with their labour, parts,
// external work, tasks and other tasks into the history twins, bringing them
// back under new codes, and deleting them.
//
// Every record goes through the shared history mover: its copy and the
// delete of exactly the rows copied run in one transaction, and the records
// are selected once, so a record another workstation adds meanwhile stays
// where it is. A failure leaves the failing record on its side whole; the
// records handled before it stay handled.
//
// The move keeps the next-due rows (ProxMantto) of the records it moves and
// rebuilds the notices (QMantto, QManttoPdte) of each vehicle that lost a
// record from them, so the plan keeps falling due. The return gives each
// record a new code and takes its next-due and on-time rows (ProxMantto,
// PromedioMantto) from the old code to the new.
#pragma once

#include <QDate>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"
#include "app/maintenance/tipo_mantto.h"

namespace mantto {

// The criteria of the history dialogs (the kit's): workshop, dates and the
// vehicle choice (-1 none made yet, 0 the selected vehicle, 1 all).
using kit::TCriteriosHisto;

// The codes (CODIGO, or the named field) a statement's condition selects.
std::vector<int> CodigosDe(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion,
                           const std::string& campo = "Codigo");

// The machines of the equipment list's filter (state, company, type...,
// entry dates): Equipos1.CODIGO, or HistoEquipos.COD_EQUI of the
// archived ones.
std::vector<int> EquiposDelFiltro(const calc::CalcContext& ctx, bool historia);

// What a run did, and the tables it wrote (for the screens to re-read).
struct TResultadoHisto {
  int Vehiculos = 0;
  int Equipos = 0;  // a machine's run: the machines walked
  int Registros = 0;
  calc::TTablasEscritas Escritas;
};

// Steps a run reports: one per record and one per vehicle (the progress
// bar), and, for tests, a step inside each record's transaction after its
// copy (a throw there rolls that record back).
struct TPasosHisto {
  std::function<void()> Avanzar;
  std::function<void(int registro)> TrasCopiar;
};

// The move: every vehicle the condition takes is entered in (or refreshed
// in) HistoMatriculas, also without a record in range; its records within
// workshop and dates go to history. "Vehículo seleccionado" without a
// vehicle (code 0) takes none, here and in the return.
TResultadoHisto PasarDatosHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                    const TPasosHisto& pasos = {});
// The return: the history vehicle `vehiculo` ("Vehículo seleccionado") or
// every vehicle of HistoMatriculas, whatever filter the page shows; their
// history records within workshop and dates come back. HistoMatriculas
// keeps its rows.
TResultadoHisto RetornarDatosHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                       const TPasosHisto& pasos = {});
// The same over the record kind: a machine's records ("Equipo
// seleccionado", or every machine of the equipment filter) go to
// HistoManttoEqui with their lines, the machine entered in HistoEquipos,
// its next-due rows kept and its notices rebuilt; the return brings back
// those of the archived machine `maestro` (HistoEquipos.COD_EQUI) or of
// every archived machine, their next-due rows re-keyed.
TResultadoHisto PasarDatosHistorico(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                    const TCriteriosHisto& c, const TPasosHisto& pasos = {});
TResultadoHisto RetornarDatosHistorico(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                       const TCriteriosHisto& c, const TPasosHisto& pasos = {});
// Deletes the history records a condition on HistoMantto selects, each with
// its lines; the records deleted.
int BorrarHistoMantto(const calc::CalcContext& ctx, const std::string& condicion,
                      const std::function<void()>& avanzar = {});
// The same over the record kind's history (HistoManttoEqui for machines).
int BorrarHistoMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo, const std::string& condicion,
                      const std::function<void()>& avanzar = {});

}  // namespace mantto
