/*
 * Applies the stock effect of the maintenance parts lines again. The level marks the lines, walks
 * the maintenances whose vehicle exists, and lets each warehouse line move its stock by comparing
 * the current article and quantity with the old ones. The article codes met on the way are
 * gathered per maintenance, and their issue rows are redone once its lines are finished. Marking
 * comes first and clearing last, so the mark spans the whole run.
 */
#include "app/migration/niveles_stock.h"

#include <set>

#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {
namespace {

// The update has no Where clause, so it reaches the lines of skipped maintenances and the
// non-warehouse lines too.
void MarcarLineasMantto(const TNivelEnCurso& nivel, std::string_view accion) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Update RepuMantto Set Accion = :Accion");
  q.Param("Accion").SetAsString(accion);
  q.Ejecutar();
}

// A modified warehouse line's stock: the difference on the same article,
// or the old quantity back to the old article and the new one out of the
// new article.
void AplicarLineaMantto(const TNivelEnCurso& nivel, const engine::TDataSet& linea) {
  using app::shell::LeerMonedaCero;
  const int articulo = calc::Entero(linea.FieldByName("COD_ARTICULO"));
  const int anterior = calc::Entero(linea.FieldByName("COD_ARTICULO_OLD"));
  // With no old article there is nothing to compare against, so the line leaves before the stock
  // moves and before the minimum stock checks.
  if (anterior == 0) return;
  const engine::TCurrency cantidad = LeerMonedaCero(linea.FieldByName("CANTIDAD"));
  const engine::TCurrency cantidad_anterior = LeerMonedaCero(linea.FieldByName("CANTIDAD_OLD"));
  if (anterior == articulo) {
    // The difference is signed: going from 3 to 5 takes out 2, and going from 5 to 3 passes -2,
    // which stands for a return.
    calc::SacarStock(nivel.ctx(), articulo, cantidad - cantidad_anterior);
  } else {
    // With 4 of article 7 changed to 6 of article 9, 4 go back to article 7 and 6 leave article 9.
    // Both articles change, so the minimum is checked for the old one here and for the new one
    // below.
    calc::DevolverStock(nivel.ctx(), anterior, cantidad_anterior);
    calc::ComprobarStockMinimo(nivel.ctx(), anterior, true);
    calc::SacarStock(nivel.ctx(), articulo, cantidad);
  }
  calc::ComprobarStockMinimo(nivel.ctx(), articulo, true);
}

}  // namespace

void StockRepuMantto(TNivelEnCurso& nivel) {
  MarcarLineasMantto(nivel, "M");
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  const calc::TTipoDocumento& tipo = calc::TipoDocumento("Mantto");
  calc::TConsulta mantto(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA From Mantenimiento"});
  for (engine::TEngineQuery& m = mantto.Abrir(); !m.Eof(); m.Next()) {
    // A maintenance whose MATRICULA is not among the vehicles is passed over whole: no stock
    // moves, no issue rows are redone and no progress point is given.
    if (!vehiculos.Tiene(m.FieldByName("MATRICULA").Value())) continue;
    const int codigo = calc::Entero(m.FieldByName("CODIGO"));
    calc::TConsulta lineas(nivel.ctx(), calc::TBase::Principal,
                           {"Select * From RepuMantto", "Where Cod_Mantto = :CodMantto", "and Descont_Alma = True"});
    lineas.Param("CodMantto").SetAsInteger(codigo);
    // A set, so an article shared by several lines has its issue rows redone once per maintenance.
    // The old codes go in as well, because an article that left a line may still have issue rows;
    // a 0 from COD_ARTICULO_OLD is inserted like any other code.
    std::set<int> articulos;
    for (engine::TEngineQuery& l = lineas.Abrir(); !l.Eof(); l.Next()) {
      articulos.insert(calc::Entero(l.FieldByName("COD_ARTICULO")));
      articulos.insert(calc::Entero(l.FieldByName("COD_ARTICULO_OLD")));
      AplicarLineaMantto(nivel, l);
    }
    // The issue rows of every article the lines have or had.
    for (const int articulo : articulos) calc::RehacerSalidas(nivel.ctx(), tipo, articulo, codigo);
    nivel.Punto();
  }
  MarcarLineasMantto(nivel, " ");
}

}  // namespace migracion
