// Expiry notices of the seven driver documents of the personnel
// (Conductores): driving licence, tachograph card, card download, licence
// points review, CAP, ADR and temporary contract, each with its notice
// table and margin. One row per active person (state '0' or '1') whose
// document has expired or falls due within the margin; a person who still
// qualifies keeps the row (edited in place, its notes survive), one who
// no longer does loses it. Each run is one transaction.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

enum class TDocumentoPersonal {
  PermisoConducir,
  TarjetaTacografo,
  DescargaTarjeta,
  PuntosCarne,
  Cap,
  Adr,
  Contrato,
};

// The daily update's order.
const std::vector<TDocumentoPersonal>& DocumentosPersonal();

// A document's notice table, the person's due date, the guard (issue date,
// none for the contract, and period), the margin, and the fields its
// notice row takes from the person (notice field <- person field) besides
// the common ones.
struct TAvisoDocumento {
  const char* tabla;
  const char* vence;
  const char* fecha_guarda;
  const char* periodo;
  int app::shell::TConfig::*margen;
  std::vector<std::pair<const char*, const char*>> campos;
};
const TAvisoDocumento& AvisoDocumento(TDocumentoPersonal documento);

// Writes the notice row of `persona` (a row of Conductores) into its open
// notice table: the person's row is edited in place when there (its notes
// and state flags survive), else appended; it takes the company, name and
// job position, the person's code, the document's fields (a date the
// person lacks is written empty) and `extra`. The sample-data flag is set
// on a new row, and on an edited one too with `prueba_al_editar`.
using TCamposAviso = std::span<const std::pair<const char*, const char*>>;
void EscribirAvisoPersona(TTabla& avisos, TDocumentoPersonal documento, const engine::TDataSet& persona,
                          bool prueba_al_editar, TCamposAviso extra = {});

// One document for every person (uno false) or for one person.
TTablasEscritas CaducidadDocumento(const CalcContext& ctx, TDocumentoPersonal documento, int persona, bool uno);

inline TTablasEscritas CaducidadPermisoConducir(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::PermisoConducir, p, u);
}
inline TTablasEscritas CaducidadTarjetaTacografo(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::TarjetaTacografo, p, u);
}
inline TTablasEscritas CaducidadDescargaTarjeta(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::DescargaTarjeta, p, u);
}
inline TTablasEscritas CaducidadPuntosCarne(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::PuntosCarne, p, u);
}
inline TTablasEscritas CaducidadCap(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::Cap, p, u);
}
inline TTablasEscritas CaducidadAdr(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::Adr, p, u);
}
inline TTablasEscritas CaducidadContrato(const CalcContext& c, int p, bool u) {
  return CaducidadDocumento(c, TDocumentoPersonal::Contrato, p, u);
}

}  // namespace calc
