// The invoices screen's criteria (section "Facturas" of the workstation's
// Config.ini): supplier or workshop, date range, imputed ("SI", "NO") and
// imputation type ("Total", "Parcial").
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_query.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;

struct TFiltroFacturas {
  int proveedor = 0, taller = 0;
  QDate desde, hasta;
  QString imputada, tipo;
  bool operator==(const TFiltroFacturas&) const = default;
};

bool HayFiltroFacturas(const TFiltroFacturas& f);
// The condition text on Facturas (empty: none).
QString TextoFiltroFacturas(const TFiltroFacturas& f);
TFiltroFacturas LeerFiltroFacturas(const QString& config_ini);
void GuardarFiltroFacturas(const QString& config_ini, const TFiltroFacturas& f);

// The rates an invoice row shows beside its amounts: the lookups of its
// four rate codes, TipoDescuento ("% Descto."), TipoImpuesto ("%
// Impuestos"), TipoDescto_Par ("% Descto Parcial") and TipoImpu_Par ("%
// Impuesto Parcial"), in Descuentos (DESCUENTO) or Impuestos (IMPUESTOS).
// A code 0, empty or naming no row has no rate (an empty cell). Each
// catalogue is read once, when the object is made: one per listing.
class TTasasFacturas {
 public:
  explicit TTasasFacturas(const calc::CalcContext& ctx);
  // The rate of the lookup `columna` for the row `fila` of Facturas
  // (nullopt: none, or a name that is no rate lookup).
  std::optional<TCurrency> Tasa(std::string_view columna, const engine::TEngineQuery& fila) const;
  std::optional<TCurrency> Descuento(int codigo) const;
  std::optional<TCurrency> Impuesto(int codigo) const;

 private:
  std::map<int, TCurrency> descuentos_, impuestos_;
};

// The list's order, key "Indice" of the section: "Orden_Fecha" (date,
// then supplier), "Orden_Proveedor" (supplier, then date) or empty (the
// primary index, CODIGO).
QString LeerIndiceFacturas(const QString& config_ini);
// A click on the title of the grid's column `campo`: the date's chooses
// Orden_Fecha, the supplier's Orden_Proveedor, any other keeps `indice`;
// the index then in use is written to "Indice" and returned.
QString ClicTituloFacturas(const QString& config_ini, const QString& indice, std::string_view campo);
// "Order By ..." of an index (ties by CODIGO).
std::string OrdenFacturas(const QString& indice);

// The invoice the screen stands on, as the panel under its grid shows it:
// its notes, the stored money of both sides ("IMPORTE TOTAL" and "IMPORTE
// PARCIAL": amount, discount, base, taxes, total; an empty field stays
// empty), the difference and the scanned document's path. nullopt: no
// such invoice.
struct TFacturaActual {
  QString notas, documento;
  std::array<std::optional<TCurrency>, 5> total, parcial;
  std::optional<TCurrency> diferencia;
};
std::optional<TFacturaActual> LeerFacturaActual(const calc::CalcContext& ctx, int codigo);

// An invoice as the report prints it: the issuer (the workshop when both
// are set), the stored amounts and rates of both sides.
struct TFacturaListada {
  QString numero, emisor, imputada, tipo, notas;
  QDate fecha;
  TLineMoney total;
  TCurrency tasa_descuento = 0, tasa_impuesto = 0;
  std::optional<TLineMoney> parcial;
  TCurrency tasa_descto_par = 0, tasa_impu_par = 0;
};
// The invoices the criteria select, in the order of `indice`.
std::vector<TFacturaListada> LeerFacturas(const calc::CalcContext& ctx, const TFiltroFacturas& f,
                                          const QString& indice = {});

}  // namespace purchasing
