// Delivery notes ("Conduce de Repuestos"): the material lines of one work
// record, with their amounts and total, read by their own query (never the
// screen's filtered table).
//
// Each line prints its name as the lists show it: the tool's name of an
// allotment (S_HERRAMIENTA), the shown name of a maintenance line
// (ARTI_REPU, also for lines picked from the warehouse), the tyre size's
// text (S_MEDIDA_NEU); the discount and tax rates, not their codes.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using warehouse::TCurrency;

enum class TTipoConduce { ManttoV, AverV, RuedasV, AcciV, DotaV, ManttoEqui, AverEqui };

struct TLineaConduce {
  QDate fecha;
  QString articulo, referencia, tipo, medida, proveedor, matricula, notas;
  TCurrency cantidad = 0, precio = 0, importe = 0, tipo_descuento = 0, descuento = 0, base_imponible = 0,
            tipo_impuesto = 0, impuestos = 0, total = 0;
};

// The lines of the record `maestro` (none below 1), within the dates when
// set, in the table's order.
std::vector<TLineaConduce> LineasConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro,
                                         const QDate& desde, const QDate& hasta);
TCurrency TotalConduce(const std::vector<TLineaConduce>& lineas);

// The note's heading: "Matrícula: " and "Código: " of the record's vehicle
// (its plate and unit code) or, for the equipment kinds, of the record's
// equipment (its plate and equipment code). Empty when not found.
struct TCabeceraConduce {
  QString matricula, codigo;
};
TCabeceraConduce CabeceraConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro);

// The accident's parts report ("Materiales empleados en averías"): the
// accident's own RepuAccidentes lines (ARTICULO, S_MATRICULA, TOTAL) and
// the totals of those lines.
std::vector<TLineaConduce> MaterialesAccidente(const calc::CalcContext& ctx, int accidente);
struct TTotalesMaterial {
  TCurrency impuestos = 0, total = 0;
};
TTotalesMaterial TotalesMaterial(const std::vector<TLineaConduce>& lineas);

}  // namespace purchasing
