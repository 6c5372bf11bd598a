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

// ---- Purchasing: one pending order of the first supplier with two lines,
// the first partly received into stock (its entry row linked to the
// reception); one invoice; one material order.
void Compras(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const TRates& rates = m.rates;
  const auto& suppliers = m.suppliers;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  const auto warehouse_line = [&m](auto&&... args) { return WarehouseLine(m, args...); };
  {
    const TNamed& supplier = suppliers[0];
    const TPerson& buyer = people[3];
    const std::int32_t order = t.Append("PedidoRep", {{"NUM_PEDIDO", 1},
                                                      {"FECHA_PEDIDO", day(-6)},
                                                      {"ESTADO", std::string("P")},
                                                      {"REFERENCIA", std::string("REP-01")},
                                                      {"DENOMINACION", std::string("REPOSICIÓN DE FILTROS")},
                                                      {"OPERARIO", buyer.name.code},
                                                      {"S_OPERARIO", buyer.name.text},
                                                      {"PROVEEDOR", supplier.code},
                                                      {"S_PROVEEDOR", supplier.text}});
    // The order's number is its own key (the first order of the database).
    if (order != 1) throw std::logic_error("sample PedidoRep: the first order is not 1");
    struct TOrderLine {
      std::size_t article;
      double quantity, received;
    };
    for (const TOrderLine& l : {TOrderLine{0, 6, 2}, TOrderLine{1, 3, 0}}) {
      const TArticle& a = articles[l.article];
      const TLineMoney m = LineMoney(l.quantity, a.price, rates.discount, rates.tax);
      t.Append("Repuestos", {{"PEDIDO", order},
                             {"COD_PEDIDO", order},
                             {"FECHA", day(-6)},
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
                             {"TIPO_DESCUENTO", rates.discount_code},
                             {"DESCUENTO", m.discount},
                             {"BASE_IMPONIBLE", m.base},
                             {"TIPO_IMPUESTO", rates.tax_code},
                             {"IMPUESTOS", m.tax},
                             {"TOTAL", m.total}});
      if (l.received <= 0) continue;
      const TLineMoney r = LineMoney(l.received, a.price, rates.discount, rates.tax);
      TRow money = {{"PRECIO", a.price},          {"IMPORTE", r.amount},      {"TIPO_DESCUENTO", rates.discount_code},
                    {"DESCUENTO", r.discount},    {"BASE_IMPONIBLE", r.base}, {"TIPO_IMPUESTO", rates.tax_code},
                    {"IMPUESTOS", r.tax},         {"TOTAL", r.total},         {"ALBARAN", std::string("ALB-3001")},
                    {"FECHA", day(-2)}};
      TRow reception = {{"NUM_PEDIDO", order},        {"COD_PEDIDO", order},          {"FECHA_PEDIDO", day(-6)},
                        {"COD_ARTICULO", a.name.code}, {"ARTICULO", a.name.text},      {"REFERENCIA", a.reference},
                        {"FAMILIA", a.group->code},   {"S_FAMILIA", a.group->text},  {"PEDIDO_POR", buyer.name.text},
                        {"PROVEEDOR", supplier.text}, {"RECIBIDO_POR", buyer.name.code},
                        {"S_RECIBIDO_POR", buyer.name.text}, {"CANTIDAD_REC", l.received}, {"SUMAR_STOCK", true}};
      reception.insert(reception.end(), money.begin(), money.end());
      const std::int32_t code = t.Append("RecepRep", reception);
      TRow entry = warehouse_line(a, l.received, 2, "FAMILIA", "S_FAMILIA");
      entry.push_back({"ALBARAN", std::string("ALB-3001")});
      entry.push_back({"NUM_PEDIDO", order});
      entry.push_back({"COD_RECEREP", code});
      t.Append("EntraRep", entry);
    }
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
