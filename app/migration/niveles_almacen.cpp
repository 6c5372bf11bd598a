/*
 * Repairs warehouse, fuel and invoice rows. Steps that need another table's data load it into
 * memory with a query and then walk the target table, editing row by row. Two groups of public
 * functions are thin calls to a shared helper: the parts names choose their variant with a flag,
 * and the refuelling calculations with a rule and a table name. What separates levels that look
 * alike is mostly how they treat lines with no reading or no text.
 */
#include "app/migration/niveles_almacen.h"

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/shell/line_money.h"

namespace migracion {

void ArticuloEntradas(TNivelEnCurso& nivel) {
  // The first article (by code) under each name and reference.
  std::map<std::pair<std::string, std::string>, std::int64_t> articulos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                      {"Select Codigo, Articulo, Referencia From StockRep", "Order By Codigo"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      // An existing key is left alone by try_emplace, so the ascending order makes the lowest code
      // win: codes 4 and 9 under the same name and reference give 4.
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

// Does the work of both levels below. Without desde_stock a line with an article code takes
// REPUESTOS even when it is empty, which empties both names. With it, an empty REPUESTOS is
// replaced by the stock name found through the code. The stock map is loaded only in that second
// case.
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
    // Codes below 1 count as no article, so S_ARTICULO is not touched here.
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
      // Leaves before the shared Post, which needs a row in edit. Any branch added above must
      // either call Edit or skip the row in this way.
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
    // Field names of one fuel line. They are spelled out because the suffix varies, as in IMPORTE1
    // against TOTAL_1, and because some tables have a single line with no number.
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
        // Each line is judged by itself: discount code 0 and amount 45 give a total of 45, while a
        // line with discount code 3 keeps its stored total.
        if (calc::Numero(t.Campo(l.tipo)) != 0 || calc::Numero(t.Campo(l.importe)) <= 0) continue;
        t->Edit();
        t.Campo(l.total).Assign(t.Campo(l.importe));
        t->Post();
      }
      // Called once for each row read, changed or not.
      nivel.Punto();
    }
  };
  recorrer("Combustible", kTres);
  recorrer("HistoCombustible", kTres);
  recorrer("SaleCombus", kUna);
  recorrer("HistoSaleCombus", kUna);
  for (const char* tabla : {"CombusRuta", "HistoCombusRuta", "CombusEqui", "HistoCombusEqui"}) recorrer(tabla, kTres);
}

namespace {

// How a level works out a refuelling's fuel line n from its readings.
enum class TReglaCombus {
  Vaciando,    // distance and hours cleared without a current reading
  ConTotal,    // a line with a reading takes its amount as total
  Historico,   // distance and hours only with a reading; total from any amount
};

// Works out line n on a row the caller has already put in edit and will post. Distance and hours
// are set first, because the consumption at the end is worked out from the stored fields.
void LineaCombustible(engine::TDataSet& fila, int n, TReglaCombus regla) {
  // Two suffixes are needed: KM_ACTUAL1 has no underscore, RECORRIDO_1 has one.
  const std::string i = std::to_string(n), _i = "_" + i;
  const auto campo = [&](const std::string& nombre) -> engine::TField& { return fila.FieldByName(nombre); };
  const double km = calc::Numero(campo("KM_ACTUAL" + i));
  const double horas = calc::Numero(campo("H_ACTUAL" + i));
  // Vaciando accepts any reading other than 0, while the other rules need at least 1. A reading of
  // 0.5 therefore sets the distance under Vaciando and leaves it as stored under the others.
  if (km >= 1 || (regla == TReglaCombus::Vaciando && km != 0)) {
    campo("RECORRIDO" + _i).SetAsFloat(km - calc::Numero(campo("KM_ANTERIOR" + i)));
    if (regla == TReglaCombus::ConTotal) campo("TOTAL" + _i).Assign(campo("IMPORTE" + i));
  } else if (regla == TReglaCombus::Vaciando) {
    // Only Vaciando empties the distance; under the other rules a line without a reading keeps
    // what it had.
    campo("RECORRIDO" + _i).Clear();
  }
  if (horas > 0 || (regla == TReglaCombus::Vaciando && horas != 0)) {
    campo("HORAS_TRABAJO" + _i).SetAsFloat(horas - calc::Numero(campo("H_ANTERIOR" + i)));
    // Repeats the assignment made for kilometres, because a line may have only an hours reading
    // and must still get its total.
    if (regla == TReglaCombus::ConTotal) campo("TOTAL" + _i).Assign(campo("IMPORTE" + i));
  } else if (regla == TReglaCombus::Vaciando) {
    campo("HORAS_TRABAJO" + _i).Clear();
  }
  // Stands outside the reading tests, since in history the amount alone decides the total.
  if (regla == TReglaCombus::Historico && calc::Numero(campo("IMPORTE" + i)) > 0)
    campo("TOTAL" + _i).Assign(campo("IMPORTE" + i));
  const double cantidad = calc::Numero(campo("CANTIDAD" + i));
  // Read back from the row, not from the readings, so a distance or hours stored earlier and left
  // alone above still count.
  const double recorrido = calc::Numero(campo("RECORRIDO" + _i));
  const double trabajo = calc::Numero(campo("HORAS_TRABAJO" + _i));
  // A quantity of 40 over a distance of 500 gives 8 per 100 km, and 40 in 5 hours gives 8 per
  // hour. The two conditions also keep a zero out of the divisions.
  if (recorrido >= 1) campo("CONSUMO_MEDIO_KM" + _i).SetAsFloat(cantidad * 100 / recorrido);
  if (trabajo > 0) campo("CONSUMO_MEDIO_H" + _i).SetAsFloat(cantidad / trabajo);
}

void LineasCombustible(const TNivelEnCurso& nivel, std::string_view tabla, TReglaCombus regla) {
  calc::TTabla combus(nivel.ctx(), calc::TBase::Principal, tabla);
  for (combus->First(); !combus->Eof(); combus->Next()) {
    // Every row is edited and posted, even if none of its three lines changes.
    combus->Edit();
    for (int n = 1; n <= 3; ++n) LineaCombustible(combus.t(), n, regla);
    combus->Post();
    nivel.Punto();
  }
}

}  // namespace

void DistanciasCombustible(TNivelEnCurso& nivel) { LineasCombustible(nivel, "Combustible", TReglaCombus::Vaciando); }

void RecalcularCombustible(TNivelEnCurso& nivel) { LineasCombustible(nivel, "Combustible", TReglaCombus::ConTotal); }

void LineasHistoCombustible(TNivelEnCurso& nivel) {
  LineasCombustible(nivel, "HistoCombustible", TReglaCombus::Historico);
}

void NombresDepositos(TNivelEnCurso& nivel) {
  struct TDeposito {
    // Kept as an engine value and written back with SetValue, so this code needs no knowledge of
    // the field's type.
    engine::TValue combustible;
    std::string nombre;
  };
  std::map<std::int64_t, TDeposito> depositos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select Codigo, Combustible, Deposito From DepoCombus"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      depositos.emplace(r.FieldByName("CODIGO").AsLargeInt(),
                        TDeposito{r.FieldByName("COMBUSTIBLE").Value(), r.FieldByName("DEPOSITO").AsString()});
  }
  // Gives null both for an empty code and for a tank that does not exist. The pointer refers into
  // the map, which must not change once it is loaded.
  const auto buscar = [&depositos](const engine::TField& codigo) -> const TDeposito* {
    if (codigo.IsNull()) return nullptr;
    const auto d = depositos.find(codigo.AsLargeInt());
    return d == depositos.end() ? nullptr : &d->second;
  };
  {
    calc::TTabla equipos(nivel.ctx(), calc::TBase::Principal, "CombusEqui");
    for (equipos->First(); !equipos->Eof(); equipos->Next()) {
      for (int n = 1; n <= 3; ++n) {
        const std::string i = std::to_string(n);
        const TDeposito* d = buscar(equipos.Campo("DEPOSITO" + i));
        // Skips this line only; the row's other tanks are still looked up.
        if (d == nullptr) continue;
        equipos->Edit();
        equipos.Campo("COMBUSTIBLE" + i).SetValue(d->combustible);
        equipos.Campo("S_COMBUSTIBLE" + i).SetAsString(d->nombre);
        equipos.Campo("S_DEPOSITO" + i).SetAsString(d->nombre);
        equipos->Post();
      }
      // Counts every equipment refuelling, whereas the issues below count only when a tank was
      // found.
      nivel.Punto();
    }
  }
  calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SaleCombus");
  for (salidas->First(); !salidas->Eof(); salidas->Next()) {
    const TDeposito* d = buscar(salidas.Campo("COD_DEPOSITO"));
    if (d == nullptr) continue;
    salidas->Edit();
    salidas.Campo("DEPOSITO").SetAsString(d->nombre);
    salidas->Post();
    nivel.Punto();
  }
}

void ParcialesFacturas(TNivelEnCurso& nivel) {
  calc::TTabla facturas(nivel.ctx(), calc::TBase::Principal, "Facturas");
  for (facturas->First(); !facturas->Eof(); facturas->Next()) {
    const std::string imputada = facturas.Campo("S_IMPUTADA").AsString();
    // The texts are compared exactly, case included. An invoice with "SI" and a type other than
    // "Total" keeps its partial amounts, as does one with any other text in S_IMPUTADA.
    if (!(imputada == "NO" || (imputada == "SI" && facturas.Campo("S_TIPO_IMPU").AsString() == "Total"))) continue;
    facturas->Edit();
    for (const char* campo : {"IMPORTE_PAR", "DESCUENTO_PAR", "BASE_IMPO_PAR", "IMPUESTOS_PAR", "TOTAL_PAR"})
      facturas.Campo(campo).Clear();
    facturas->Post();
    nivel.Punto();
  }
}

void TiposOtrasDevoluciones(TNivelEnCurso& nivel) {
  // A list and not a map by code, because the search goes by rate and must meet the codes in
  // ascending order.
  std::vector<std::pair<std::int32_t, app::shell::TCurrency>> descuentos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select Codigo, Descuento From Descuentos", "Order By Codigo"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      descuentos.emplace_back(calc::Entero(r.FieldByName("CODIGO")), app::shell::LeerMonedaCero(r.FieldByName("DESCUENTO")));
  }
  calc::TTabla devoluciones(nivel.ctx(), calc::TBase::Principal, "OtrasDevoRep");
  for (devoluciones->First(); !devoluciones->Eof(); devoluciones->Next()) {
    devoluciones->Edit();
    // Set before the discount is looked at, so returns without a discount are changed and posted
    // too.
    devoluciones.Campo("TIPO_IMPUESTO").SetAsInteger(5);
    const app::shell::TCurrency descuento = app::shell::LeerMonedaCero(devoluciones.Campo("DESCUENTO"));
    if (descuento > 0) {
      const app::shell::TCurrency importe = app::shell::LeerMonedaCero(devoluciones.Campo("IMPORTE"));
      // For an amount of 200 and a discount of 20, a rate of 5 gives 10 and is passed over, and a
      // rate of 10 gives 20 and its code is taken. The break keeps a later code with the same rate
      // from replacing it. If no rate matches, TIPO_DESCUENTO stays as it was.
      for (const auto& [codigo, tasa] : descuentos) {
        // Exactly, in the engine's currency: no binary error decides a match.
        if (app::shell::Porcentaje(importe, tasa) != descuento) continue;
        devoluciones.Campo("TIPO_DESCUENTO").SetAsInteger(codigo);
        break;
      }
    }
    devoluciones->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
