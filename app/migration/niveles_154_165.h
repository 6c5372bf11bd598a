// Levels 154 to 165 (but 160): the tyres' company and state, the tyre
// history rebuilt, tyre line money, maintenance company names, and the
// fuel tanks' names, deliveries and issues.
#pragma once

#include "app/migration/comunes_migracion.h"
#include "app/migration/escalera_datos.h"

namespace migracion {

// The parts and labour lines of each tyre record of `origen`, rebuilt from
// its own money fields into the emptied line tables (a parts line when it
// has a material price or total, a labour line of 1 hour when it has a
// labour amount or total); `mas_repuestos` adds pairs to the parts lines.
void LineasDeRuedas(const TNivelEnCurso& nivel, std::string_view origen, std::string_view tabla_repuestos,
                    std::string_view tabla_horas, const TAsignaciones& mas_repuestos);

// 154: the vehicle's company on the current tyres.
void EmpresaRuedas(TNivelEnCurso& nivel);
// 155: the tyre history's article, vehicle and wheel position, and its
// parts and labour lines rebuilt from the history records.
void HistoricoRuedas(TNivelEnCurso& nivel);
// 156: the money of the tyre parts and labour lines and of their history.
void DineroLineasRuedas(TNivelEnCurso& nivel);
// 157: the company code of the tyre history from its company text.
void EmpresaHistoRuedas(TNivelEnCurso& nivel);
// 158: the current tyres' first position in use.
void EstadoRuedas(TNivelEnCurso& nivel);
// 159: the vehicle's company name on maintenance records and their history.
void EmpresaMantenimiento(TNivelEnCurso& nivel);
// 161: a tank takes its fuel's name and its stock's amount.
void NombreDepositos(TNivelEnCurso& nivel);
// 163: a delivery's money and its tank.
void EntradasDepositos(TNivelEnCurso& nivel);
// 164, 165: an issue's amount, and its tank's code.
void ImporteSalidasCombus(TNivelEnCurso& nivel);
void DepositoSalidasCombus(TNivelEnCurso& nivel);

}  // namespace migracion
