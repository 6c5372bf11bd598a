// The sample data set's purchasing rows: an order partly received, an
// invoice and a material order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Purchasing: a pending order of the first supplier with two lines,
// the first partly received into stock (its entry row linked to the
// reception), and an earlier order closed when its one line arrived whole
// (the orders screen first shows the closed orders); an older closed order
// already in the orders history as its move leaves it (the order appended
// then removed: the history keeps its code in COD_PEDIDO, its line with
// what was still to receive in RESTO and its reception under that code;
// its stock entry in the entries history); one invoice; one material
// order.
void Compras(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const TRates& rates = m.rates;
  const auto& suppliers = m.suppliers;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  const auto warehouse_line = [&m](auto&&... args) { return WarehouseLine(m, args...); };
  const TNamed& supplier = suppliers[0];
  const TPerson& buyer = people[3];
  struct TOrderLine {
    std::size_t article;
    double quantity, received;
  };
  struct TOrderSeed {
    std::int32_t number;
    int ordered, received;  // days ago
    const char* state;
    const char* reference;
    const char* name;
    const char* note;  // the delivery note of the receptions
    std::vector<TOrderLine> lines;
    bool history;
  };
  for (const TOrderSeed& o :
       {TOrderSeed{1, 6, 2, "P", "REP-01", "REPOSICIÓN DE FILTROS", "ALB-3001", {{0, 6, 2}, {1, 3, 0}}, false},
        TOrderSeed{2, 30, 25, "C", "REP-02", "FILTROS DE AIRE", "ALB-1980", {{1, 4, 4}}, false},
        TOrderSeed{3, 435, 430, "C", "REP-00", "FILTROS DE AIRE", "ALB-1702", {{1, 6, 6}}, true}}) {
    TRow order_row = {{"NUM_PEDIDO", o.number},
                      {"FECHA_PEDIDO", day(-o.ordered)},
                      {"ESTADO", std::string(o.state)},
                      {"REFERENCIA", std::string(o.reference)},
                      {"DENOMINACION", std::string(o.name)},
                      {"OPERARIO", buyer.name.code},
                      {"S_OPERARIO", buyer.name.text},
                      {"PROVEEDOR", supplier.code},
                      {"S_PROVEEDOR", supplier.text}};
    const std::int32_t order = t.Append("PedidoRep", order_row);
    // The order's number is its own key (the orders are the database's first).
    if (order != o.number) throw std::logic_error("sample PedidoRep: an order's number is not its key");
    if (o.history) {
      t.Remove("PedidoRep", order);
      order_row.push_back({"COD_PEDIDO", order});
      t.Append("HistoPedidosRep", order_row);
    }
    // The history's lines and receptions hold the rate codes as numbers.
    const auto rate_code = [&o](std::int32_t code) -> TRow::value_type::second_type {
      if (o.history) return static_cast<double>(code);
      return code;
    };
    for (const TOrderLine& l : o.lines) {
      const TArticle& a = articles[l.article];
      const TLineMoney m = LineMoney(l.quantity, a.price, rates.discount, rates.tax);
      TRow line = {{"PEDIDO", order},
                   {"COD_PEDIDO", order},
                   {"FECHA", day(-o.ordered)},
                   {"COD_ARTICULO", a.name.code},
                   {"ARTICULO", a.name.text},
                   {"REFERENCIA", a.reference},
                   {"FAMILIA", a.group->code},
                   {"S_FAMILIA", a.group->text},
                   {"COD_PROVEEDOR", supplier.code},
                   {"PROVEEDOR", supplier.text},
                   {"CANTIDAD", l.quantity},
                   {"CANTIDAD_REC", l.received},
                   {"PRECIO", a.price},
                   {"IMPORTE", m.amount},
                   {"TIPO_DESCUENTO", rate_code(rates.discount_code)},
                   {"DESCUENTO", m.discount},
                   {"BASE_IMPONIBLE", m.base},
                   {"TIPO_IMPUESTO", rate_code(rates.tax_code)},
                   {"IMPUESTOS", m.tax},
                   {"TOTAL", m.total}};
      if (o.history) line.push_back({"RESTO", l.quantity - l.received});
      t.Append(o.history ? "HistoRepuestos" : "Repuestos", line);
      if (l.received <= 0) continue;
      const TLineMoney r = LineMoney(l.received, a.price, rates.discount, rates.tax);
      TRow money = {{"PRECIO", a.price},
                    {"IMPORTE", r.amount},
                    {"TIPO_DESCUENTO", rate_code(rates.discount_code)},
                    {"DESCUENTO", r.discount},
                    {"BASE_IMPONIBLE", r.base},
                    {"TIPO_IMPUESTO", rate_code(rates.tax_code)},
                    {"IMPUESTOS", r.tax},
                    {"TOTAL", r.total},
                    {"ALBARAN", std::string(o.note)},
                    {"FECHA", day(-o.received)}};
      TRow reception = {{"NUM_PEDIDO", order},        {"COD_PEDIDO", order},          {"FECHA_PEDIDO", day(-o.ordered)},
                        {"COD_ARTICULO", a.name.code}, {"ARTICULO", a.name.text},      {"REFERENCIA", a.reference},
                        {"FAMILIA", a.group->code},   {"S_FAMILIA", a.group->text},  {"PEDIDO_POR", buyer.name.text},
                        {"PROVEEDOR", supplier.text}, {"RECIBIDO_POR", buyer.name.code},
                        {"S_RECIBIDO_POR", buyer.name.text}, {"CANTIDAD_REC", l.received}, {"SUMAR_STOCK", true}};
      reception.insert(reception.end(), money.begin(), money.end());
      TRow entry = warehouse_line(a, l.received, o.received, "FAMILIA", "S_FAMILIA");
      if (o.history) {
        // The entries' history keeps no delivery note nor order.
        t.Append("HistoRecepRep", reception);
        t.Append("HistoEntraRep", entry);
        continue;
      }
      const std::int32_t code = t.Append("RecepRep", reception);
      entry.push_back({"ALBARAN", std::string(o.note)});
      entry.push_back({"NUM_PEDIDO", order});
      entry.push_back({"COD_RECEREP", code});
      t.Append("EntraRep", entry);
    }
  }
  {
    const TLineMoney invoice = LineMoney(1, 1000, rates.discount, rates.tax);
    t.Append("Facturas", {{"FECHA", day(-3)},
                          {"NUM_FACTURA", std::string("F-2024-118")},
                          {"PROVEEDOR", supplier.code},
                          {"S_PROVEEDOR", supplier.text},
                          {"IMPORTE", invoice.amount},
                          {"TIPO_DESCUENTO", rates.discount_code},
                          {"DESCUENTO", invoice.discount},
                          {"BASE_IMPONIBLE", invoice.base},
                          {"TIPO_IMPUESTO", rates.tax_code},
                          {"IMPUESTOS", invoice.tax},
                          {"TOTAL", invoice.total},
                          {"IMPUTADA", false},
                          {"S_IMPUTADA", std::string("NO")}});
    const TVehicle& v = vehicles[0];
    const std::int32_t material = t.Append("Pedidos", {{"FECHA", day(-4)},
                                                       {"MATRICULA", v.plate.code},
                                                       {"S_MATRICULA", v.plate.text},
                                                       {"EMPRESA", v.company->code},
                                                       {"S_EMPRESA", v.company->text},
                                                       {"ESTADO", std::string("P")}});
    for (const auto& [reference, name, quantity] :
         {std::tuple{"ESC-01", "ESCOBILLAS LIMPIAPARABRISAS", 2.0}, std::tuple{"LAM-21", "LÁMPARA H7", 4.0}}) {
      t.Append("Materiales", {{"NUM_PEDIDO", material},
                              {"REFERENCIA", std::string(reference)},
                              {"MATERIAL", std::string(name)},
                              {"CANTIDAD", quantity},
                              {"CANTIDAD_R", 0.0}});
    }
  }
}

}  // namespace schema::muestra
