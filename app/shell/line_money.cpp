/*
 * Does fixed-point arithmetic on scaled integers, with doubles only at the edges, where fields are
 * read or written and text is shown. Products, percentages and means build a 128-bit numerator and
 * leave the scaling, rounding and range check to DividirRedondeando. LineMoney chains these into a
 * block, and EscribirBloque puts it into a row.
 */
#include "app/shell/line_money.h"

#include <limits>
#include <utility>

#include "common/controles_fecha.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/fields.h"

namespace app::shell {
namespace {

using TAncho = __int128;

// n / d rounded half away from zero; d != 0.
TCurrency DividirRedondeando(TAncho n, TAncho d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const TAncho magnitud = n < 0 ? -n : n;
  TAncho cociente = magnitud / d;
  // Doubling the remainder avoids halving an odd divisor: for 1 / 3 it compares 2 with 3 and
  // rounds down, where 3 / 2 cut to 1 would round up.
  if ((magnitud % d) * 2 >= d) ++cociente;
  if (n < 0) cociente = -cociente;
  // Must come before the cast, which would silently drop the high bits of a wider quotient.
  if (cociente > std::numeric_limits<TCurrency>::max() || cociente < std::numeric_limits<TCurrency>::min()) {
    throw engine::EConvertError("currency value out of range");
  }
  return static_cast<TCurrency>(cociente);
}

}  // namespace

// Going through text drops the binary tail: 2.675 reads as "2.675" and becomes 26750.
TCurrency Moneda(double valor) { return engine::SqlTextToCurrency(engine::FloatToSqlText(valor)); }

std::optional<TCurrency> LeerMoneda(const engine::TField& campo) {
  if (campo.IsNull()) return std::nullopt;
  return Moneda(campo.AsFloat());
}

TCurrency LeerMonedaCero(const engine::TField& campo) { return LeerMoneda(campo).value_or(0); }

void EscribirMoneda(engine::TField& campo, TCurrency valor) { campo.SetAsFloat(Real(valor)); }

double Real(TCurrency valor) {
  return static_cast<double>(valor) / static_cast<double>(engine::kCurrencyScale);
}

TCurrency Producto(TCurrency a, TCurrency b) {
  // The product carries the scale twice, so one is divided out: 1.5 x 2.675 is 15000 x 26750 /
  // 10000 = 40125, or 4.0125.
  return DividirRedondeando(static_cast<TAncho>(a) * b, engine::kCurrencyScale);
}

TCurrency Porcentaje(TCurrency importe, TCurrency tipo) {
  return DividirRedondeando(static_cast<TAncho>(importe) * tipo, TAncho{100} * engine::kCurrencyScale);
}

TCurrency MediaPonderada(TCurrency a, TCurrency b, TCurrency c, TCurrency d, TCurrency e) {
  // No scale is divided out, since e carries one itself: 2 at 10 and 3 at 20 over 5 give
  // 8000000000 / 50000 = 160000, or 16.
  return DividirRedondeando(static_cast<TAncho>(a) * b + static_cast<TAncho>(c) * d, e);
}

TLineMoney LineMoney(TCurrency importe, TCurrency tipo_descuento, TCurrency tipo_impuesto) {
  TLineMoney l;
  l.Importe = importe;
  l.Descuento = Porcentaje(importe, tipo_descuento);
  l.BaseImponible = l.Importe - l.Descuento;
  // Tax is taken on the base after its discount was rounded, so the parts add up exactly to the
  // total: 100 with 10 % and 21 % gives 10, 90, 18.90 and 108.90.
  l.Impuestos = Porcentaje(l.BaseImponible, tipo_impuesto);
  l.Total = l.BaseImponible + l.Impuestos;
  return l;
}

TLineMoney LineMoney(TCurrency cantidad, TCurrency precio, TCurrency tipo_descuento,
                     TCurrency tipo_impuesto) {
  return LineMoney(Producto(cantidad, precio), tipo_descuento, tipo_impuesto);
}

void EscribirBloque(engine::TDataSet& fila, const TLineMoney& b) {
  for (const auto& [campo, valor] : {std::pair{"IMPORTE", b.Importe},
                                     {"DESCUENTO", b.Descuento},
                                     {"BASE_IMPONIBLE", b.BaseImponible},
                                     {"IMPUESTOS", b.Impuestos},
                                     {"TOTAL", b.Total}}) {
    if (engine::TField* c = fila.FindField(campo)) EscribirMoneda(*c, valor);
  }
}

// Rounds to cents while still an integer, so the formatter has no binary half cent to decide.
QString TextoImporte(TCurrency valor) { return common::FormatearImporte(Real(engine::RoundCurrency(2, valor))); }

}  // namespace app::shell
