#include "app/purchasing/filtro_facturas.h"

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

}  // namespace purchasing
