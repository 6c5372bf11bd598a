/*
 * Builds the records and sheet lines that the route tests start from. Drivers, trailers and
 * expense types are inserted in their tables and handed back as codes, while itinerary, expense
 * and fuel lines are only filled in memory for a test to add to a sheet. SetUp has to run before
 * NuevaHoja, which puts the driver inserted there in the header.
 */
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {

void RutasTest::SetUp() {
  fuel::testing::CombusTest::SetUp();
  conductor_ = Conductor("JUAN PEREZ");
}

int RutasTest::Remolque(const std::string& matricula, int km) {
  const int codigo = Insertar("Matriculas", {{"MATRICULA", matricula}, {"KILOMETROS", km}, {"S_REMOLQUE", "SI"}});
  // The trailer row refers to the vehicle row by COD_MATRI, so the Matriculas insert must come
  // first to supply the code.
  Insertar("Remolques", {{"MATRICULA", matricula}, {"COD_MATRI", codigo}, {"KILOMETROS", km}});
  return codigo;
}

int RutasTest::Conductor(const std::string& nombre) { return Insertar("Conductores", {{"CONDUCTOR", nombre}}); }

int RutasTest::TipoGasto(const std::string& nombre) { return Insertar("TipoGastoRuta", {{"GASTO", nombre}}); }

TLineaItinerario RutasTest::Itinerario(double precio, int cliente) {
  TLineaItinerario l;
  l.cliente = cliente;
  l.s_cliente = QStringLiteral("CLIENTE");
  l.itinerario = QStringLiteral("MADRID - TOLEDO");
  l.precio = precio;
  return l;
}

TLineaGasto RutasTest::Gasto(int tipo, double cantidad, double precio, const QDate& fecha) {
  TLineaGasto l;
  l.fecha = fecha;
  l.gasto = tipo;
  l.s_gasto = QStringLiteral("PEAJE");
  l.cantidad = cantidad;
  l.precio = precio;
  return l;
}

TLineaCombusRuta RutasTest::Combus(int deposito, double cantidad, double precio, double descuento, int slot) const {
  TLineaCombusRuta l;
  l.slot = slot;
  l.orden_combus = slot;
  l.fecha = QDate(2026, 3, 10);
  l.cantidad = cantidad;
  l.precio = precio;
  l.tipo_descuento = descuento;
  l.combustible = gasoleo_;
  l.s_combustible = QStringLiteral("GASOLEO");
  l.propio = deposito > 0;
  l.deposito = deposito;
  l.s_deposito = QStringLiteral("DEPOSITO");
  // A tank code above 0 makes an own-fuel line with pump 0; a code of 0 makes an outside line with
  // pump 1.
  l.surtidor = deposito > 0 ? 0 : 1;
  l.s_surtidor = QStringLiteral("REPSOL");
  return l;
}

std::unique_ptr<TEdicionHojaRuta> RutasTest::NuevaHoja(int vehiculo, int km_inicio, int km_fin, const QDate& fecha,
                                                       calc::CalcContext* ctx_hoja) {
  // A null ctx_hoja means the fixture's own context. The sheet is returned before Aceptar, so the
  // caller can still change it.
  auto hoja = std::make_unique<TEdicionHojaRuta>(ctx_hoja ? *ctx_hoja : ctx(), TModoEdicion::Anadir, vehiculo);
  TDatosHoja& d = hoja->Datos();
  d.conductor = conductor_;
  d.s_conductor = QStringLiteral("JUAN PEREZ");
  d.fecha_sale = fecha;
  d.km_inicio = km_inicio;
  d.km_fin = km_fin;
  return hoja;
}

}  // namespace routes::testing
