// Money in the engine's currency (ten-thousandths in 64 bits) and the money
// block every amount line carries (parts, labour, external work, invoices,
// stock articles, controls): amount, discount, taxable base, tax, total.
//
// A Float field is read through rounding to four decimals; every product,
// percentage and quotient is worked in 128 bits and rounded once, half away
// from zero, so a figure never carries the binary error of a double (2.675
// stays 2.675, 0.1 + 0.2 is 0.3). Quantities, prices, rates and amounts are
// all currency; a rate is a percentage such as 21 for 21 %, and a missing
// rate (a lookup that found no catalogue row) is 0.
#pragma once

#include <QString>
#include <optional>
#include <type_traits>

#include "engine/files/text/sql_text.h"

namespace engine {
class TDataSet;
class TField;
}  // namespace engine

namespace app::shell {

using engine::TCurrency;

// A double (a Float field's value, a typed number) rounded to four decimals
// as its shortest decimal text reads; EConvertError beyond the currency range.
TCurrency Moneda(double valor);
// A field's value; nullopt when it is empty.
std::optional<TCurrency> LeerMoneda(const engine::TField& campo);
// A field's value, 0 when it is empty.
TCurrency LeerMonedaCero(const engine::TField& campo);
// Stores a currency value in a Float field.
void EscribirMoneda(engine::TField& campo, TCurrency valor);
// The value as a double (for display and for Float fields).
double Real(TCurrency valor);
// An amount with two decimals, "," for decimals and "." between thousands.
QString TextoImporte(TCurrency valor);
// From a whole number of units (literals in tests and callers).
constexpr TCurrency Unidades(long long n) { return n * engine::kCurrencyScale; }

// a x b.
TCurrency Producto(TCurrency a, TCurrency b);
// importe x tipo / 100 (tipo a percentage such as 21).
TCurrency Porcentaje(TCurrency importe, TCurrency tipo);
// (a x b + c x d) / e: the weighted mean of two (quantity, price) pairs
// over a quantity; e must not be 0.
TCurrency MediaPonderada(TCurrency a, TCurrency b, TCurrency c, TCurrency d, TCurrency e);

struct TLineMoney {
  TCurrency Importe = 0;        // amount
  TCurrency Descuento = 0;      // amount x discount % / 100
  TCurrency BaseImponible = 0;  // amount - discount
  TCurrency Impuestos = 0;      // base x tax % / 100
  TCurrency Total = 0;          // base + tax
  bool operator==(const TLineMoney&) const = default;
};

// From a given amount.
TLineMoney LineMoney(TCurrency importe, TCurrency tipo_descuento, TCurrency tipo_impuesto);
// From quantity x price (hours x hourly price, ...).
TLineMoney LineMoney(TCurrency cantidad, TCurrency precio, TCurrency tipo_descuento, TCurrency tipo_impuesto);
// A double or a plain integer is no currency value (an int 2 would be
// 0.0002): convert it with Moneda or Unidades first.
template <typename... T>
requires(!(std::is_same_v<T, TCurrency> && ...)) TLineMoney LineMoney(T...)
= delete;

// Stores a block in a row's IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS
// and TOTAL (those the row has).
void EscribirBloque(engine::TDataSet& fila, const TLineMoney& bloque);

}  // namespace app::shell
