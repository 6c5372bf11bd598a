#include "app/migration/niveles_almacen.h"

#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"

namespace migracion {

void ArticuloEntradas(TNivelEnCurso& nivel) {
  // The first article (by code) under each name and reference.
  std::map<std::pair<std::string, std::string>, std::int64_t> articulos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                      {"Select Codigo, Articulo, Referencia From StockRep", "Order By Codigo"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      articulos.try_emplace({r.FieldByName("ARTICULO").AsString(), r.FieldByName("REFERENCIA").AsString()},
                            r.FieldByName("CODIGO").AsLargeInt());
    }
  }
  calc::TTabla entradas(nivel.ctx(), calc::TBase::Principal, "EntraRep");
  for (entradas->First(); !entradas->Eof(); entradas->Next()) {
    const auto articulo =
        articulos.find({entradas.Campo("ARTICULO").AsString(), entradas.Campo("REFERENCIA").AsString()});
    if (articulo == articulos.end()) continue;
    entradas->Edit();
    entradas.Campo("COD_ARTICULO").SetAsInteger(static_cast<std::int32_t>(articulo->second));
    entradas->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
