/*
 * Keeps the stock filter in the ini file, turns it into a condition and looks articles up by
 * barcode or by part of a reference. Both lookups return 0 for no article, the value that also
 * means "not set" in TFiltroStock.
 */
#include "app/warehouse/filtro_stock.h"

#include "app/calc/calc_datos.h"
#include "app/lists/filtros_combustible.h"
#include "app/warehouse/filtros_listas.h"

namespace warehouse {
namespace {

const QString kSeccion = QStringLiteral("StockRepu");

// The match is exact: "si" or "Yes" becomes empty, which means no condition.
QString SiNo(const QString& valor) { return valor == "SI" || valor == "NO" ? valor : QString(); }

}  // namespace

QString TextoFiltroStock(const TFiltroStock& f, bool familias) {
  // Without families in use a family left in the filter is passed as 0, while f itself keeps it.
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
  // If several articles share the barcode, the first row read wins.
  return q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("Codigo"));
}

int ArticuloPorReferencia(const calc::CalcContext& ctx, const QString& texto) {
  const QString buscado = texto.toUpper();
  // Needed because every text contains the empty one: without it the first article would always
  // match.
  if (buscado.isEmpty()) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, Referencia Into Memory DbAlma from StockRep"});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    // Both sides are in upper case, so "b-12" finds "AB-123". The comparison is made here, row by
    // row, and stops at the first match.
    if (calc::Texto(r.FieldByName("Referencia")).toUpper().contains(buscado)) return calc::Entero(r.FieldByName("Codigo"));
  }
  return 0;
}

namespace {

TClavesFiltro Claves(TFiltroStock& f) {
  return {kSeccion,
          {{"Familia", &f.familia}, {"Articulo", &f.articulo}, {"Proveedor", &f.proveedor}},
          {{"Existencias", &f.existencias}, {"Revisado", &f.revisado}},
          {{"FechaDel", &f.del}, {"FechaAl", &f.al}}};
}

}  // namespace

// Hand-edited values other than "SI" and "NO" are dropped on reading, so the rest of the program
// meets only the three allowed texts.
TFiltroStock LeerFiltroStock(const QString& config_ini) {
  TFiltroStock f;
  LeerClavesFiltro(config_ini, Claves(f));
  f.existencias = SiNo(f.existencias);
  f.revisado = SiNo(f.revisado);
  return f;
}

// Cleans a copy, so the file gets allowed texts and the caller's filter stays as it was.
void GuardarFiltroStock(const QString& config_ini, const TFiltroStock& filtro) {
  TFiltroStock f = filtro;
  f.existencias = SiNo(f.existencias);
  f.revisado = SiNo(f.revisado);
  GuardarClavesFiltro(config_ini, Claves(f));
}

}  // namespace warehouse
