/*
 * Keeps the invoice criteria and the chosen sort index in the INI file, turns them into SQL text
 * and reads Facturas rows with them. LeerFacturas joins the condition from TextoFiltroFacturas
 * with the order from OrdenFacturas, then resolves the rate codes of each row through one
 * TTasasFacturas. LeerFacturaActual reads a single invoice and keeps empty amounts apart from
 * zero, while the listing puts 0 where a rate is missing.
 */
#include "app/purchasing/filtro_facturas.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/shell/line_money.h"
#include "app/lists/filtros_combustible.h"
#include "platform/ini_file.h"

namespace purchasing {
namespace {

const QString kSeccionFacturas = "Facturas";

// The catalogue's rates by CODIGO.
std::map<int, TCurrency> LeerTasas(const calc::CalcContext& ctx, const char* tabla, const char* campo) {
  // Table and field names cannot be query parameters, so they are joined into the text; the
  // constructor of TTasasFacturas passes only literals.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Codigo, ") + campo + " Into Memory DbTasas from " + tabla});
  engine::TEngineQuery& r = q.Abrir();
  std::map<int, TCurrency> tasas;
  for (r.First(); !r.Eof(); r.Next()) {
    // A row without a rate is left out, so its code later behaves like one that names no row.
    if (r.FieldByName(campo).IsNull()) continue;
    // emplace keeps the first rate if a code appears twice.
    tasas.emplace(calc::Entero(r.FieldByName("CODIGO")), app::shell::Moneda(calc::Numero(r.FieldByName(campo))));
  }
  return tasas;
}

// Tells "no rate" from a rate of zero: with only code 3 stored at 0, code 3 gives 0, while codes 4
// and 0 give nullopt.
std::optional<TCurrency> Buscar(const std::map<int, TCurrency>& tasas, int codigo) {
  if (codigo <= 0) return std::nullopt;
  const auto i = tasas.find(codigo);
  return i == tasas.end() ? std::nullopt : std::optional<TCurrency>(i->second);
}

// Only the values the dialog offers reach the condition text.
QString ValorOfrecido(const QString& texto, const QString& a, const QString& b) {
  // The comparison is exact, case included: "SI" passes, "si" becomes empty and so adds no
  // condition.
  return texto == a || texto == b ? texto : QString();
}

}  // namespace

bool HayFiltroFacturas(const TFiltroFacturas& f) {
  // One end of the date range is enough to count as a filter.
  return f.proveedor > 0 || f.taller > 0 || f.desde.isValid() || f.hasta.isValid() || !f.imputada.isEmpty() ||
         !f.tipo.isEmpty();
}

QString TextoFiltroFacturas(const TFiltroFacturas& f) {
  // Both texts are checked here as well as on reading, because a TFiltroFacturas can be filled
  // without going through LeerFiltroFacturas.
  return app::lists::FiltroFacturas(f.proveedor, f.taller, f.desde, f.hasta, ValorOfrecido(f.imputada, "SI", "NO"),
                                    ValorOfrecido(f.tipo, "Total", "Parcial"));
}

TFiltroFacturas LeerFiltroFacturas(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroFacturas f;
  // "CodProveedor" and "CodTaller"; a file this program wrote before them
  // under "Proveedor" and "Taller" is still read.
  f.proveedor = ini.ReadInteger(kSeccionFacturas, "CodProveedor", ini.ReadInteger(kSeccionFacturas, "Proveedor", 0));
  // The old key's value serves as the default of the new one. With only Taller=7 the result is 7;
  // with CodTaller=0 beside it the result is 0, since a present new key wins.
  f.taller = ini.ReadInteger(kSeccionFacturas, "CodTaller", ini.ReadInteger(kSeccionFacturas, "Taller", 0));
  f.desde = ini.ReadDate(kSeccionFacturas, "FechaDel", {});
  f.hasta = ini.ReadDate(kSeccionFacturas, "FechaAl", {});
  f.imputada = ValorOfrecido(ini.ReadString(kSeccionFacturas, "Imputada", {}), "SI", "NO");
  f.tipo = ValorOfrecido(ini.ReadString(kSeccionFacturas, "TipoImpu", {}), "Total", "Parcial");
  return f;
}

void GuardarFiltroFacturas(const QString& config_ini, const TFiltroFacturas& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(kSeccionFacturas, "CodProveedor", f.proveedor);
  ini.WriteInteger(kSeccionFacturas, "CodTaller", f.taller);
  // The old keys go once the new ones are written; left behind, they would supply a stale code if
  // the new key were ever missing.
  ini.DeleteKey(kSeccionFacturas, "Proveedor");
  ini.DeleteKey(kSeccionFacturas, "Taller");
  ini.WriteDate(kSeccionFacturas, "FechaDel", f.desde);
  ini.WriteDate(kSeccionFacturas, "FechaAl", f.hasta);
  ini.WriteString(kSeccionFacturas, "Imputada", f.imputada);
  ini.WriteString(kSeccionFacturas, "TipoImpu", f.tipo);
}

TTasasFacturas::TTasasFacturas(const calc::CalcContext& ctx)
    : descuentos_(LeerTasas(ctx, "Descuentos", "DESCUENTO")), impuestos_(LeerTasas(ctx, "Impuestos", "IMPUESTOS")) {}

std::optional<TCurrency> TTasasFacturas::Descuento(int codigo) const { return Buscar(descuentos_, codigo); }
std::optional<TCurrency> TTasasFacturas::Impuesto(int codigo) const { return Buscar(impuestos_, codigo); }

// The full and the partial side share the same two maps and differ only in the code field:
// "TipoDescto_Par" on a row with TIPO_DESCTO_PAR 2 gives discount 2. The field is read only in the
// branch that matches, so an unknown name touches no field.
std::optional<TCurrency> TTasasFacturas::Tasa(std::string_view columna, const engine::TEngineQuery& fila) const {
  const auto codigo = [&fila](const char* campo) { return calc::Entero(fila.FieldByName(campo)); };
  if (columna == "TipoDescuento") return Descuento(codigo("TIPO_DESCUENTO"));
  if (columna == "TipoImpuesto") return Impuesto(codigo("TIPO_IMPUESTO"));
  if (columna == "TipoDescto_Par") return Descuento(codigo("TIPO_DESCTO_PAR"));
  if (columna == "TipoImpu_Par") return Impuesto(codigo("TIPO_IMPU_PAR"));
  return std::nullopt;
}

QString LeerIndiceFacturas(const QString& config_ini) {
  const QString indice = platform::TIniFile(config_ini).ReadString(kSeccionFacturas, "Indice", {});
  // A stored value other than these two reads as empty, which means CODIGO order.
  return indice == "Orden_Fecha" || indice == "Orden_Proveedor" ? indice : QString();
}

QString ClicTituloFacturas(const QString& config_ini, const QString& indice, std::string_view campo) {
  const QString elegido = campo == "FECHA" ? QStringLiteral("Orden_Fecha")
                          : campo == "S_PROVEEDOR" ? QStringLiteral("Orden_Proveedor")
                                                   : indice;
  platform::TIniFile(config_ini).WriteString(kSeccionFacturas, "Indice", elegido);
  return elegido;
}

std::string OrdenFacturas(const QString& indice) {
  // The index only selects among fixed clauses and its own text never enters the SQL. Ending in
  // Codigo keeps rows with equal date and supplier in a stable order.
  if (indice == "Orden_Fecha") return "Order By Fecha, S_Proveedor, Codigo";
  if (indice == "Orden_Proveedor") return "Order By S_Proveedor, Fecha, Codigo";
  return "Order By Codigo";
}

std::optional<TFacturaActual> LeerFacturaActual(const calc::CalcContext& ctx, int codigo) {
  // 0 or less means that no invoice is selected, so the query is spared.
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdFactura from Facturas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return std::nullopt;
  const auto m = [&r](const char* campo) -> std::optional<TCurrency> {
    // Null has to be caught before LeerMonedaCero, whose plain amount could not express an empty
    // field.
    const engine::TField& f = r.FieldByName(campo);
    return f.IsNull() ? std::nullopt : std::optional<TCurrency>(warehouse::LeerMonedaCero(f));
  };
  TFacturaActual x;
  x.notas = calc::Texto(r.FieldByName("NOTAS"));
  x.documento = calc::Texto(r.FieldByName("DOC_ESCANEADO")).trimmed();
  // Positions carry the meaning: amount, discount, base, taxes, total. Both arrays must keep this
  // same order.
  x.total = {m("IMPORTE"), m("DESCUENTO"), m("BASE_IMPONIBLE"), m("IMPUESTOS"), m("TOTAL")};
  x.parcial = {m("IMPORTE_PAR"), m("DESCUENTO_PAR"), m("BASE_IMPO_PAR"), m("IMPUESTOS_PAR"), m("TOTAL_PAR")};
  x.diferencia = m("DIFERENCIA");
  return x;
}

std::vector<TFacturaListada> LeerFacturas(const calc::CalcContext& ctx, const TFiltroFacturas& f,
                                          const QString& indice) {
  // An empty condition must not leave a bare "Where": the middle line of the query is then an
  // empty string and the invoices are not filtered.
  const QString condicion = TextoFiltroFacturas(f);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdFacturas from Facturas",
                     condicion.isEmpty() ? std::string() : "Where " + calc::Ansi(condicion), OrdenFacturas(indice)});
  engine::TEngineQuery& r = q.Abrir();
  // Made once before the loop, so each row costs map lookups instead of further queries.
  const TTasasFacturas tasas(ctx);
  std::vector<TFacturaListada> facturas;
  const auto m = [&r](const char* campo) { return warehouse::LeerMonedaCero(r.FieldByName(campo)); };
  for (r.First(); !r.Eof(); r.Next()) {
    TFacturaListada x;
    x.numero = calc::Texto(r.FieldByName("NUM_FACTURA"));
    x.fecha = calc::Fecha(r.FieldByName("FECHA"));
    // The order of these two tests decides the issuer: the workshop's assignment comes second and
    // overwrites the supplier's. With neither code above 0 the issuer stays empty, even if a name
    // is stored.
    if (calc::Entero(r.FieldByName("PROVEEDOR")) > 0) x.emisor = calc::Texto(r.FieldByName("S_PROVEEDOR"));
    if (calc::Entero(r.FieldByName("TALLER")) > 0) x.emisor = calc::Texto(r.FieldByName("S_TALLER"));
    x.imputada = calc::Texto(r.FieldByName("S_IMPUTADA"));
    x.tipo = calc::Texto(r.FieldByName("S_TIPO_IMPU"));
    x.notas = calc::Texto(r.FieldByName("NOTAS"));
    x.total = {m("IMPORTE"), m("DESCUENTO"), m("BASE_IMPONIBLE"), m("IMPUESTOS"), m("TOTAL")};
    // A missing rate becomes 0 here, because this field cannot be empty.
    x.tasa_descuento = tasas.Tasa("TipoDescuento", r).value_or(0);
    x.tasa_impuesto = tasas.Tasa("TipoImpuesto", r).value_or(0);
    // The partial amount alone decides whether the invoice has a partial side. At zero, parcial
    // stays nullopt and its two rates keep their 0, whatever codes the row holds.
    if (m("IMPORTE_PAR") != 0) {
      x.parcial = TLineMoney{m("IMPORTE_PAR"), m("DESCUENTO_PAR"), m("BASE_IMPO_PAR"), m("IMPUESTOS_PAR"),
                             m("TOTAL_PAR")};
      x.tasa_descto_par = tasas.Tasa("TipoDescto_Par", r).value_or(0);
      x.tasa_impu_par = tasas.Tasa("TipoImpu_Par", r).value_or(0);
    }
    facturas.push_back(std::move(x));
  }
  return facturas;
}

}  // namespace purchasing
