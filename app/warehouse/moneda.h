// Warehouse quantities, prices, rates and amounts in the engine's currency
// (ten-thousandths in 64 bits). A Float field is read through rounding to
// four decimals; every product, percentage and quotient is worked in 128
// bits and rounded once, half away from zero. No stock figure goes through
// double arithmetic.
#pragma once

#include <optional>

#include "engine/files/text/sql_text.h"

namespace engine {
class TDataSet;
class TField;
}

namespace warehouse {

using engine::TCurrency;

// A double (a Float field's value) rounded to four decimals as its
// shortest decimal text reads; EConvertError beyond the currency range.
TCurrency Moneda(double valor);
// A field's value; nullopt when it is empty.
std::optional<TCurrency> LeerMoneda(const engine::TField& campo);
// A field's value, 0 when it is empty.
TCurrency LeerMonedaCero(const engine::TField& campo);
// Stores a currency value in a Float field.
void EscribirMoneda(engine::TField& campo, TCurrency valor);
double Real(TCurrency valor);
// From a whole number of units (literals in tests and callers).
constexpr TCurrency Unidades(long long n) { return n * engine::kCurrencyScale; }

// a x b.
TCurrency Producto(TCurrency a, TCurrency b);
// importe x tipo / 100 (tipo a percentage such as 21).
TCurrency Porcentaje(TCurrency importe, TCurrency tipo);
// (a x b + c x d) / (e): the weighted mean of two (quantity, price) pairs
// over a quantity; e must not be 0.
TCurrency MediaPonderada(TCurrency a, TCurrency b, TCurrency c, TCurrency d, TCurrency e);

// The money block of quantity x price with a discount and a tax rate.
struct TBloqueImportes {
  TCurrency Importe = 0;        // quantity x price
  TCurrency Descuento = 0;      // amount x discount % / 100
  TCurrency BaseImponible = 0;  // amount - discount
  TCurrency Impuestos = 0;      // base x tax % / 100
  TCurrency Total = 0;          // base + tax
  bool operator==(const TBloqueImportes&) const = default;
};
TBloqueImportes BloqueImportes(TCurrency cantidad, TCurrency precio, TCurrency tipo_descuento,
                               TCurrency tipo_impuesto);
// Stores a block in a row's IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS
// and TOTAL (those the row has).
void EscribirBloque(engine::TDataSet& fila, const TBloqueImportes& bloque);

}  // namespace warehouse
