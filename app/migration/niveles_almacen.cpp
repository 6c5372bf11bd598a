#include "app/migration/niveles_almacen.h"

#include <map>
#include <span>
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

namespace {

void NombresRepuMantto(const TNivelEnCurso& nivel, bool desde_stock) {
  std::map<std::int64_t, std::string> stock;
  if (desde_stock) {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select Codigo, Articulo From StockRep"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      stock.emplace(r.FieldByName("CODIGO").AsLargeInt(), r.FieldByName("ARTICULO").AsString());
  }
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    const std::string repuestos = lineas.Campo("REPUESTOS").AsString();
    const int articulo = calc::Entero(lineas.Campo("COD_ARTICULO"));
    if (articulo < 1) {
      lineas->Edit();
      lineas.Campo("ARTI_REPU").SetAsString(repuestos);
    } else if (!desde_stock || !repuestos.empty()) {
      lineas->Edit();
      lineas.Campo("S_ARTICULO").SetAsString(repuestos);
      lineas.Campo("ARTI_REPU").SetAsString(repuestos);
    } else if (const auto nombre = stock.find(articulo); nombre != stock.end()) {
      lineas->Edit();
      lineas.Campo("S_ARTICULO").SetAsString(nombre->second);
      lineas.Campo("ARTI_REPU").SetAsString(nombre->second);
    } else {
      continue;
    }
    lineas->Post();
    nivel.Punto();
  }
}

}  // namespace

void NombreArticuloRepuMantto(TNivelEnCurso& nivel) { NombresRepuMantto(nivel, false); }

void NombreArticuloStockRepuMantto(TNivelEnCurso& nivel) { NombresRepuMantto(nivel, true); }

void TotalCombustibleSinDescuento(TNivelEnCurso& nivel) {
  struct TLineaCombus {
    const char *tipo, *importe, *total;
  };
  static constexpr TLineaCombus kTres[] = {{"TIPO_DESCUENTO_1", "IMPORTE1", "TOTAL_1"},
                                           {"TIPO_DESCUENTO_2", "IMPORTE2", "TOTAL_2"},
                                           {"TIPO_DESCUENTO_3", "IMPORTE3", "TOTAL_3"}};
  static constexpr TLineaCombus kUna[] = {{"TIPO_DESCUENTO", "IMPORTE", "TOTAL"}};
  const auto recorrer = [&nivel](std::string_view tabla, std::span<const TLineaCombus> lineas) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      for (const TLineaCombus& l : lineas) {
        if (calc::Numero(t.Campo(l.tipo)) != 0 || calc::Numero(t.Campo(l.importe)) <= 0) continue;
        t->Edit();
        t.Campo(l.total).Assign(t.Campo(l.importe));
        t->Post();
      }
      nivel.Punto();
    }
  };
  recorrer("Combustible", kTres);
  recorrer("HistoCombustible", kTres);
  recorrer("SaleCombus", kUna);
  recorrer("HistoSaleCombus", kUna);
  for (const char* tabla : {"CombusRuta", "HistoCombusRuta", "CombusEqui", "HistoCombusEqui"}) recorrer(tabla, kTres);
}

}  // namespace migracion
