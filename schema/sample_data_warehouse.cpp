// The sample data set's warehouse rows: the articles (the fifth below its
// minimum; the filters listed as the first truck's parts), three entries,
// two issues and the returns; an older issue, return and other return
// already in their histories, as the history moves leave them; an
// inventory regularisation of the engine oil. (The older entry in the
// entries history is a purchasing order's, with that order.)
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Articles: the fifth is below its minimum.
void Articulos(TMuestra& m) {
  TSampleTables& t = m.t;
  const TRates& rates = m.rates;
  const auto& suppliers = m.suppliers;
  const TNamed& filters = m.filters;
  const TNamed& oils = m.oils;
  const TNamed& brakes = m.brakes;
  std::vector<TArticle>& articles = m.articles;
  struct TArticleSeed {
    const char* name;
    const char* reference;
    int supplier;
    const TNamed* group;
    double price, stock, minimum;
  };
  for (const TArticleSeed& a :
       {TArticleSeed{"FILTRO DE ACEITE", "FA-100", 0, &filters, 18.40, 24, 4},
        TArticleSeed{"FILTRO DE AIRE", "FAI-220", 0, &filters, 42.00, 10, 2},
        TArticleSeed{"ACEITE MOTOR 10W40 (LITRO)", "AC-1040", 1, &oils, 6.50, 180, 40},
        TArticleSeed{"PASTILLAS DE FRENO DELANTERAS", "PF-330", 0, &brakes, 96.00, 6, 2},
        TArticleSeed{"DISCO DE FRENO", "DF-410", 0, &brakes, 135.00, 1, 2}}) {
    const TNamed& supplier = suppliers[a.supplier];
    // The stock's value, as the article editor works it out.
    const TLineMoney value = LineMoney(a.stock, a.price, rates.discount, rates.tax);
    TRow row = {{"REFERENCIA", std::string(a.reference)},
                {"PROVEEDOR", supplier.code},
                {"S_PROVEEDOR", supplier.text},
                {"GRUPO", a.group->code},
                {"S_GRUPO", a.group->text},
                {"CANTIDAD", a.stock},
                {"PRECIO", a.price},
                {"STOCK_MINIMO", a.minimum},
                {"F_STOCK_MINIMO", true},
                {"TIPO_IMPUESTO", rates.tax_code},
                {"TIPO_DESCUENTO", rates.discount_code},
                {"IMPORTE", value.amount},
                {"DESCUENTO", value.discount},
                {"BASE_IMPONIBLE", value.base},
                {"IMPUESTOS", value.tax},
                {"TOTAL", value.total}};
    // The engine oil was counted three days ago (its regularisation).
    if (a.group == &oils) row.push_back({"FECHA_REV", m.day(-3)});
    const TNamed name = AddNamed(t, "StockRep", "ARTICULO", a.name, row);
    articles.push_back({name, a.reference, &supplier, a.group, a.price});
    // The filters are the parts the first truck takes.
    if (a.group == &filters) {
      const TVehicle& v = m.vehicles.front();
      t.Append("RepuMatri", {{"MATRICULA", v.plate.code},
                             {"S_MATRICULA", v.plate.text},
                             {"COD_ARTICULO", name.code},
                             {"ARTICULO", name.text},
                             {"REFERENCIA", std::string(a.reference)},
                             {"MARCA_ARTI", v.make->text},
                             {"MODELO_ARTI", v.model->text},
                             {"MARCA_VEHI", v.make->code},
                             {"MODELO_VEHI", v.model->code},
                             {"TIPO_VEHI", v.type->code},
                             {"PROVEEDOR", supplier.code},
                             {"S_PROVEEDOR", supplier.text}});
    }
    if (a.stock < a.minimum) {
      t.Append("StockMinRep", {{"ARTICULO", name.text},
                               {"COD_ARTI", name.code},
                               {"REFERENCIA", std::string(a.reference)},
                               {"S_GRUPO", a.group->text},
                               {"S_PROVEEDOR", supplier.text},
                               {"CANTIDAD", a.stock},
                               {"STOCK_MINIMO", a.minimum}});
    }
  }
}

// ---- Warehouse: three entries from the suppliers' delivery notes and
// two issues of parts to trucks (WarehouseLine: the article, its family
// under the table's own field names, and the line's money).
void MovimientosAlmacen(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const TRates& rates = m.rates;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  const auto warehouse_line = [&m](auto&&... args) { return WarehouseLine(m, args...); };
  struct TEntrySeed {
    std::size_t article;
    double quantity;
    int days_ago;
    const char* note;
  };
  for (const TEntrySeed& e : {TEntrySeed{0, 12, 40, "ALB-2041"}, TEntrySeed{2, 100, 20, "ALB-2077"},
                              TEntrySeed{4, 2, 10, "ALB-2102"}}) {
    TRow row = warehouse_line(articles[e.article], e.quantity, e.days_ago, "FAMILIA", "S_FAMILIA");
    row.push_back({"ALBARAN", std::string(e.note)});
    t.Append("EntraRep", row);
  }
  struct TIssueSeed {
    std::size_t article;
    double quantity;
    std::size_t vehicle;
    std::size_t mechanic;
    int days_ago;
  };
  for (const TIssueSeed& i : {TIssueSeed{0, 1, 0, 3, 15}, TIssueSeed{2, 8, 1, 4, 7}}) {
    const TVehicle& v = vehicles[i.vehicle];
    const TPerson& mechanic = people[i.mechanic];
    TRow row = warehouse_line(articles[i.article], i.quantity, i.days_ago, "GRUPO_REPU", "S_GRUPO_REPU");
    for (const auto& field : TRow{{"F_VEHICULO", true},
                                  {"MATRI_VEHI", v.plate.code},
                                  {"S_MATRI_VEHI", v.plate.text},
                                  {"COD_UNIDAD", v.unit},
                                  {"PERSONAL", mechanic.name.code},
                                  {"S_PERSONAL", mechanic.name.text}}) {
      row.push_back(field);
    }
    t.Append("SalidaRep", row);
  }
  // An older issue already moved to history (the issues' history rows get
  // codes of their own and keep no operator).
  {
    const TVehicle& v = vehicles[1];
    TRow row = warehouse_line(articles[0], 1, 420, "GRUPO_REPU", "S_GRUPO_REPU");
    for (const auto& field : TRow{{"F_VEHICULO", true},
                                  {"MATRI_VEHI", v.plate.code},
                                  {"S_MATRI_VEHI", v.plate.text},
                                  {"COD_UNIDAD", v.unit}}) {
      row.push_back(field);
    }
    t.Append("HistoSaleRep", row);
  }
  // Returns to the supplier of the first entries' articles (one credited)
  // and an older credited one in its history (its row gets a code of its
  // own); their rates are percentages.
  struct TReturnSeed {
    std::size_t article;
    double quantity;
    int days_ago;
    const char* note;
    const char* state;
    const char* credit_note;
    bool history;
  };
  for (const TReturnSeed& r : {TReturnSeed{0, 2, 30, "ALB-2041", "Abonado", "AB-311", false},
                               TReturnSeed{2, 5, 12, "ALB-2077", "Pendiente", "", false},
                               TReturnSeed{1, 1, 425, "ALB-1899", "Abonado", "AB-204", true}}) {
    TRow row = warehouse_line(articles[r.article], r.quantity, r.days_ago, "GRUPO", "S_GRUPO");
    for (TRow::value_type& field : row) {
      if (field.first == "FECHA") field.first = "FECHA_DEV";
      if (field.first == "TIPO_DESCUENTO") field.second = rates.discount;
      if (field.first == "TIPO_IMPUESTO") field.second = rates.tax;
    }
    row.push_back({"ALBARAN", std::string(r.note)});
    row.push_back({"ESTADO", std::string(r.state)});
    if (*r.credit_note != '\0') {
      row.push_back({"DOC_ABONO", std::string(r.credit_note)});
      row.push_back({"FECHA_ABONO", day(-(r.days_ago - 5))});
    }
    t.Append(r.history ? "HistoDevoRep" : "DevolucionesRep", row);
  }
  // The other returns: a pending one, and an older one credited and
  // passed to the history (appended then removed: the history keeps its
  // code in COD_OTRA_DEV_REP).
  const auto other_return = [&](int days_ago, const char* note, const char* state, const char* credit_note) {
    const TLineMoney money = LineMoney(4.0, 12.5, 0.0, rates.tax);
    TRow row = {{"FECHA_DEV", day(-days_ago)},
                {"ALBARAN", std::string(note)},
                {"ESTADO", std::string(state)},
                {"ARTICULO", std::string("PALET DE MADERA")},
                {"REFERENCIA", std::string("PAL-1200")},
                {"PROVEEDOR", articles[0].supplier->text},
                {"CANTIDAD", 4.0},
                {"PRECIO", 12.5},
                {"IMPORTE", money.amount},
                {"BASE_IMPONIBLE", money.base},
                {"DESCUENTO", money.discount},
                {"TIPO_IMPUESTO", rates.tax_code},
                {"IMPUESTOS", money.tax},
                {"TOTAL", money.total}};
    if (*credit_note != '\0') {
      row.push_back({"DOC_ABONO", std::string(credit_note)});
      row.push_back({"FECHA_ABONO", day(-(days_ago - 5))});
    }
    return row;
  };
  t.Append("OtrasDevoRep", other_return(8, "ALB-9001", "Pendiente", ""));
  {
    TRow row = other_return(410, "ALB-8800", "Abonado", "AB-290");
    const std::int32_t code = t.Append("OtrasDevoRep", row);
    t.Remove("OtrasDevoRep", code);
    row.push_back({"COD_OTRA_DEV_REP", code});
    t.Append("HistoOtrasDevoRep", row);
  }
  // The engine oil counted three days ago: 182 litres on the books, 180 on
  // the shelf (its article's stock and revision date); the row is what
  // the regularisation writes, its money on the quantity counted.
  {
    const TArticle& oil = articles[2];
    const double before = 182, after = 180;
    const TLineMoney money = LineMoney(after, oil.price, rates.discount, rates.tax);
    t.Append("RegularizarStockRep", {{"COD_ARTICULO", oil.name.code},
                                     {"ARTICULO", oil.name.text},
                                     {"REFERENCIA", oil.reference},
                                     {"PROVEEDOR", oil.supplier->code},
                                     {"S_PROVEEDOR", oil.supplier->text},
                                     {"GRUPO", oil.group->code},
                                     {"S_GRUPO", oil.group->text},
                                     {"CANTIDAD_ANT", before},
                                     {"CANTIDAD", after},
                                     {"DIFERENCIA", before - after},
                                     {"OBSERVACIONES", std::string("Regularización por Inventario")},
                                     {"REVISADO", true},
                                     {"FECHA_REV", day(-3)},
                                     {"PRECIO", oil.price},
                                     {"TIPO_DESCUENTO", rates.discount_code},
                                     {"TIPO_IMPUESTO", rates.tax_code},
                                     {"IMPORTE", money.amount},
                                     {"DESCUENTO", money.discount},
                                     {"BASE_IMPONIBLE", money.base},
                                     {"IMPUESTOS", money.tax},
                                     {"TOTAL", money.total}});
  }
}

}  // namespace schema::muestra
