// Levels 51 to 75 (some of them): fuel line order and texts, tyre material
// from the article, tyre sizes of articles, tool allotments without
// vehicle, task codes of next maintenance, tasks done rebuilt and trailer
// and fuel issue vehicle data.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 51, 52, 73: every vehicle fuel, refuelling's first line and equipment
// refuelling's first line ordered 1.
void OrdenCombusVehiculos(TNivelEnCurso& nivel);
void OrdenPrimeraLineaCombus(TNivelEnCurso& nivel);
void OrdenPrimeraLineaCombusEqui(TNivelEnCurso& nivel);
// 53: tyre material from its article (quantity 1, price, tax, family).
void MaterialRuedas(TNivelEnCurso& nivel);
// 56: a tyre's material price from its amount where it has none.
void PrecioMaterialRuedas(TNivelEnCurso& nivel);
// 57: an article's size text becomes the tyre size's code.
void MedidaArticulos(TNivelEnCurso& nivel);
// 60: order lines take their order's code by its number.
void PedidoLineasPedido(TNivelEnCurso& nivel);
// 64: the first fuel line's order, fuel name and own-tank text.
void PrimeraLineaCombus(TNivelEnCurso& nivel);
// 67: tool allotments without vehicle are deleted.
void DotacionSinVehiculo(TNivelEnCurso& nivel);
// 68: the task code of next maintenance rows from the task's name.
void CodigoTareaProxMantto(TNivelEnCurso& nivel);
// 69: the tasks done rebuilt from each maintenance's task text.
void TareasRealizadas(TNivelEnCurso& nivel);
// 70: the vehicle's state on trailers.
void EstadoRemolques(TNivelEnCurso& nivel);
// 76: equipment refuellings take their equipment's data, and their first
// line its order, fuel name, own-tank flag and amount.
void LineasCombusEquipos(TNivelEnCurso& nivel);
// 75: the vehicle's brand and model texts on fuel issues.
void MarcaModeloSalidasCombus(TNivelEnCurso& nivel);

}  // namespace migracion
