#include "app/purchasing/filtro_facturas.h"

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/lists/filtros_combustible.h"
#include "platform/ini_file.h"

namespace purchasing {
namespace {

const QString kSeccionFacturas = "Facturas";

// Only the values the dialog offers reach the condition text.
QString ValorOfrecido(const QString& texto, const QString& a, const QString& b) {
  return texto == a || texto == b ? texto : QString();
}

}  // namespace

bool HayFiltroFacturas(const TFiltroFacturas& f) {
  return f.proveedor > 0 || f.taller > 0 || f.desde.isValid() || f.hasta.isValid() || !f.imputada.isEmpty() ||
         !f.tipo.isEmpty();
}

QString TextoFiltroFacturas(const TFiltroFacturas& f) {
  return app::lists::FiltroFacturas(f.proveedor, f.taller, f.desde, f.hasta, ValorOfrecido(f.imputada, "SI", "NO"),
                                    ValorOfrecido(f.tipo, "Total", "Parcial"));
}

TFiltroFacturas LeerFiltroFacturas(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroFacturas f;
  f.proveedor = ini.ReadInteger(kSeccionFacturas, "Proveedor", 0);
  f.taller = ini.ReadInteger(kSeccionFacturas, "Taller", 0);
  f.desde = ini.ReadDate(kSeccionFacturas, "FechaDel", {});
  f.hasta = ini.ReadDate(kSeccionFacturas, "FechaAl", {});
  f.imputada = ValorOfrecido(ini.ReadString(kSeccionFacturas, "Imputada", {}), "SI", "NO");
  f.tipo = ValorOfrecido(ini.ReadString(kSeccionFacturas, "TipoImpu", {}), "Total", "Parcial");
  return f;
}

void GuardarFiltroFacturas(const QString& config_ini, const TFiltroFacturas& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(kSeccionFacturas, "Proveedor", f.proveedor);
  ini.WriteInteger(kSeccionFacturas, "Taller", f.taller);
  ini.WriteDate(kSeccionFacturas, "FechaDel", f.desde);
  ini.WriteDate(kSeccionFacturas, "FechaAl", f.hasta);
  ini.WriteString(kSeccionFacturas, "Imputada", f.imputada);
  ini.WriteString(kSeccionFacturas, "TipoImpu", f.tipo);
}

std::vector<TFacturaListada> LeerFacturas(const calc::CalcContext& ctx, const TFiltroFacturas& f) {
  const QString condicion = TextoFiltroFacturas(f);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdFacturas from Facturas",
                     condicion.isEmpty() ? std::string() : "Where " + calc::Ansi(condicion), "Order By Fecha"});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFacturaListada> facturas;
  const auto m = [&r](const char* campo) { return warehouse::LeerMonedaCero(r.FieldByName(campo)); };
  for (r.First(); !r.Eof(); r.Next()) {
    TFacturaListada x;
    x.numero = calc::Texto(r.FieldByName("NUM_FACTURA"));
    x.fecha = calc::Fecha(r.FieldByName("FECHA"));
    if (calc::Entero(r.FieldByName("PROVEEDOR")) > 0) x.emisor = calc::Texto(r.FieldByName("S_PROVEEDOR"));
    if (calc::Entero(r.FieldByName("TALLER")) > 0) x.emisor = calc::Texto(r.FieldByName("S_TALLER"));
    x.imputada = calc::Texto(r.FieldByName("S_IMPUTADA"));
    x.tipo = calc::Texto(r.FieldByName("S_TIPO_IMPU"));
    x.notas = calc::Texto(r.FieldByName("NOTAS"));
    x.total = {m("IMPORTE"), m("DESCUENTO"), m("BASE_IMPONIBLE"), m("IMPUESTOS"), m("TOTAL")};
    x.tasa_descuento = calc::PorcentajeDescuento(ctx, calc::Entero(r.FieldByName("TIPO_DESCUENTO")));
    x.tasa_impuesto = calc::PorcentajeImpuesto(ctx, calc::Entero(r.FieldByName("TIPO_IMPUESTO")));
    if (m("IMPORTE_PAR") != 0) {
      x.parcial = TLineMoney{m("IMPORTE_PAR"), m("DESCUENTO_PAR"), m("BASE_IMPO_PAR"), m("IMPUESTOS_PAR"),
                             m("TOTAL_PAR")};
      x.tasa_descto_par = calc::PorcentajeDescuento(ctx, calc::Entero(r.FieldByName("TIPO_DESCTO_PAR")));
      x.tasa_impu_par = calc::PorcentajeImpuesto(ctx, calc::Entero(r.FieldByName("TIPO_IMPU_PAR")));
    }
    facturas.push_back(std::move(x));
  }
  return facturas;
}

}  // namespace purchasing
