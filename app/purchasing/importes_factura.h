// An invoice's amounts (Facturas): the total side and, for an invoice
// imputed in part, the partial side with its own rates, and the difference
// between them. The same rule on screen and when saved, whatever page is
// showing.
//
// Both sides follow the money block rule (amount, discount, base, tax,
// total), negative amounts (credit invoices) included. The partial side
// exists only for an invoice imputed ("SI") in part ("Parcial") with a
// partial amount other than 0; DIFERENCIA is then the total minus the size
// of the partial total, and is empty otherwise.
#pragma once

#include <optional>

#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;

struct TImportesFactura {
  TLineMoney total;
  std::optional<TLineMoney> parcial;
  std::optional<TCurrency> diferencia;
  bool operator==(const TImportesFactura&) const = default;
};

struct TTasasFactura {
  TCurrency descuento = 0, impuesto = 0;  // percentages
};

TImportesFactura CalcularFactura(TCurrency importe, const TTasasFactura& tasas, bool imputada, bool parcial,
                                 std::optional<TCurrency> importe_par, const TTasasFactura& tasas_par);

}  // namespace purchasing
