/*
 * Seeds the warehouse tables and reads them back for the tests. SetUp prepares the two
 * workstations' folders and the tax and discount rows, whose keys every article built by Articulo
 * then refers to. The movement builders merge a few default fields with the caller's and insert
 * the row alone, so a test that needs the stock to match has to move it separately. Stock and
 * BloqueGuardado return stored values as currency, which lets tests compare them exactly.
 */
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {

void AlmacenTest::SetUp() {
  calc::testing::CalcTest::SetUp();
  // Each workstation's Config.ini in the test's own folder.
  estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa1");
  estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/programa2");
  impuesto21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  descuento10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
}

int AlmacenTest::Articulo(const std::string& nombre, std::optional<double> cantidad, std::optional<double> precio,
                          const calc::testing::TFila& extra) {
  calc::testing::TFila fila = {{"ARTICULO", nombre}, {"TIPO_DESCUENTO", descuento10_}, {"TIPO_IMPUESTO", impuesto21_}};
  // An absent quantity or price leaves the field out of the inserted row, which is different from
  // storing 0.
  if (cantidad) fila.push_back({"CANTIDAD", *cantidad});
  if (precio) fila.push_back({"PRECIO", *precio});
  for (const auto& campo : extra) fila.push_back(campo);
  const int codigo = Insertar("StockRep", fila);
  // The stored block as an edit would leave it.
  SumarStock(ctx(), codigo, 0);
  return codigo;
}

namespace {

// Takes the defaults by value and appends the caller's fields after them. Nothing is replaced: a
// field given in both lists stands twice, the caller's last.
calc::testing::TFila Con(calc::testing::TFila fila, const calc::testing::TFila& campos) {
  for (const auto& campo : campos) fila.push_back(campo);
  return fila;
}

}  // namespace

int AlmacenTest::Salida(const calc::testing::TFila& campos) {
  return Insertar("SalidaRep", Con({{"FECHA", Dia(2025, 1, 1)}, {"ARTICULO", "FILTRO"}}, campos));
}

int AlmacenTest::Entrada(const std::string& albaran, const calc::testing::TFila& campos) {
  return Insertar("EntraRep", Con({{"FECHA", Dia(2025, 1, 1)}, {"ARTICULO", "FILTRO"}, {"ALBARAN", albaran}}, campos));
}

int AlmacenTest::Devolucion(const std::string& albaran, const std::string& estado, const calc::testing::TFila& campos) {
  return Insertar("DevolucionesRep", Con({{"FECHA_DEV", Dia(2025, 2, 1)},
                                          {"ARTICULO", "FILTRO"},
                                          {"ALBARAN", albaran},
                                          {"ESTADO", estado}},
                                         campos));
}

int AlmacenTest::OtraDevolucion(const std::string& albaran, const std::string& estado,
                                const calc::testing::TFila& campos) {
  return Insertar("OtrasDevoRep", Con({{"FECHA_DEV", Dia(2025, 2, 1)},
                                       {"ARTICULO", "CORREA"},
                                       {"ALBARAN", albaran},
                                       {"ESTADO", estado}},
                                      campos));
}

// value() throws if nothing could be read, so tests that delete the article count rows instead.
TExistencias AlmacenTest::Stock(int articulo) { return LeerExistencias(ctx(), articulo).value(); }

// The order is that of TLineMoney: amount, discount, taxable base, tax and total.
TLineMoney AlmacenTest::BloqueGuardado(const std::string& tabla, int codigo) {
  const auto m = [&](const char* campo) { return Moneda(Num(tabla, codigo, campo)); };
  return {m("IMPORTE"), m("DESCUENTO"), m("BASE_IMPONIBLE"), m("IMPUESTOS"), m("TOTAL")};
}

}  // namespace warehouse::testing
