#include "app/warehouse/filtro_stock.h"

#include "app/calc/calc_datos.h"
#include "app/lists/filtros_combustible.h"
#include "platform/ini_file.h"

namespace warehouse {
namespace {

const QString kSeccion = QStringLiteral("StockRepu");

QString SiNo(const QString& valor) { return valor == "SI" || valor == "NO" ? valor : QString(); }

}  // namespace

QString TextoFiltroStock(const TFiltroStock& f, bool familias) {
  return app::lists::FiltroStockRepu(familias ? f.familia : 0, f.articulo, f.proveedor, f.del, f.al, f.existencias,
                                     f.revisado);
}

TFiltroStock FiltroArticulos(int familia, int articulo, int proveedor) {
  TFiltroStock f;
  f.familia = familia;
  f.articulo = articulo;
  f.proveedor = proveedor;
  return f;
}

int ArticuloPorCodBarras(const calc::CalcContext& ctx, const QString& cod_barras) {
  if (cod_barras.isEmpty()) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo Into Memory BdTabla From StockRep", "Where Cod_Barras = :b"});
  q.Param("b").SetAsString(calc::Ansi(cod_barras));
  q.Abrir();
  return q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("Codigo"));
}

int ArticuloPorReferencia(const calc::CalcContext& ctx, const QString& texto) {
  const QString buscado = texto.toUpper();
  if (buscado.isEmpty()) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, Referencia Into Memory DbAlma from StockRep"});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    if (calc::Texto(r.FieldByName("Referencia")).toUpper().contains(buscado)) return calc::Entero(r.FieldByName("Codigo"));
  }
  return 0;
}

TFiltroStock LeerFiltroStock(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroStock f;
  f.familia = ini.ReadInteger(kSeccion, "Familia", 0);
  f.articulo = ini.ReadInteger(kSeccion, "Articulo", 0);
  f.proveedor = ini.ReadInteger(kSeccion, "Proveedor", 0);
  f.existencias = SiNo(ini.ReadString(kSeccion, "Existencias", {}));
  f.revisado = SiNo(ini.ReadString(kSeccion, "Revisado", {}));
  f.del = ini.ReadDate(kSeccion, "FechaDel", {});
  f.al = ini.ReadDate(kSeccion, "FechaAl", {});
  return f;
}

void GuardarFiltroStock(const QString& config_ini, const TFiltroStock& f) {
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kSeccion, "Familia", QString::number(f.familia));
  ini.WriteString(kSeccion, "Articulo", QString::number(f.articulo));
  ini.WriteString(kSeccion, "Proveedor", QString::number(f.proveedor));
  ini.WriteString(kSeccion, "Existencias", SiNo(f.existencias));
  ini.WriteString(kSeccion, "Revisado", SiNo(f.revisado));
  ini.WriteDate(kSeccion, "FechaDel", f.del);
  ini.WriteDate(kSeccion, "FechaAl", f.al);
  ini.UpdateFile();
}

}  // namespace warehouse
