// The wheel positions of tyre jobs and the replacement of earlier tyres.
//
// Position k (1..24) is the row of LocaNeu whose NUM_ORDEN is k. A job's
// position k is fitted while RUEDA_k is True; it is current ("U", with
// COD_LOCA_k = k and the position's name) from the job's save until a
// later job of the vehicle fits a tyre at the same position. That later
// job's Accept writes one history row per earlier job it replaces (only the
// replaced positions, with the earlier job's date and counters, what the
// tyres ran, and the notes), moves the earlier job's lines to history,
// releases the positions on the earlier job and deletes it when it holds no
// tyre any more. Every earlier job holding a position is replaced, not only
// the first found.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace ruedas {

inline constexpr int kPosiciones = 24;

// A field of position k ("RUEDA_", 3 -> "RUEDA_3").
std::string CampoPosicion(const char* prefijo, int k);

// The boxes' captions: LocaNeu's names in NUM_ORDEN order, the first 24;
// empty beyond the catalogue.
std::array<QString, kPosiciones> RotulosPosiciones(const calc::CalcContext& ctx);
// The name of position k; none when the catalogue has no row with that order.
std::optional<QString> NombrePosicion(const calc::CalcContext& ctx, int k);

// Whether a job holds a replaced tyre ("S" in any ESTADO_k).
bool TieneSustituidas(const calc::CalcContext& ctx, int rueda);

// What the new job brings to the history rows of the tyres it replaces;
// its kilometres and hours are read from its posted row (a counter the
// vehicle does not keep is empty there, and stays empty in the history).
struct TTrabajoNuevo {
  int vehiculo = 0;
  int rueda = 0;  // the new job's CODIGO (posted)
  QString notas;
};
// Replaces, inside the caller's transaction, the earlier tyres at the
// positions the new job holds current; the number of earlier jobs touched.
int SustituirRuedas(const calc::CalcContext& ctx, const TTrabajoNuevo& nuevo);

}  // namespace ruedas
