// Tyre jobs to history and back, through the shared history mover (set
// "Ruedas"): each job with its labour and material lines and its tagged
// readings in one transaction, by the codes selected once. A moved job
// keeps its code in COD_RUEDA and what its tyres ran (KILOMETROS - KM_SUSTI,
// HORAS - HORAS_SUSTI); a returned job gets a new code that its lines and
// its parts-issue rows follow.
#pragma once

#include <functional>
#include <string>

#include "app/maintenance/historico_mantto.h"

namespace ruedas {

using mantto::TCriteriosHisto;
using mantto::TPasosHisto;
using mantto::TResultadoHisto;

// The move ("Pasar datos al histórico"): without the create and the modify
// right the rights message; otherwise the question and, on Sí, every
// vehicle the choice and the vehicle list's filter take is archived in
// HistoMatriculas and its jobs within workshop and dates go to history.
TResultadoHisto PasarRuedasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                     const TPasosHisto& pasos = {});
// The return: the rights message, "No hay datos en el Histórico para
// Restaurar" when the history has no job for the choice, the question;
// then the history jobs of the archived vehicle (or of all) within
// workshop and dates come back.
TResultadoHisto RetornarRuedasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                        const TPasosHisto& pasos = {});
// Deletes the history jobs a condition on HistoRuedas selects, each with
// its lines in its own unit of work; `borrado` runs once each job is gone
// (with its code), so that what a failure further on leaves deleted is
// known. The jobs deleted.
int BorrarHistoRuedas(const calc::CalcContext& ctx, const std::string& condicion,
                      const std::function<void(int codigo)>& borrado = {});

}  // namespace ruedas
