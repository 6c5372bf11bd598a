/*
 * Holds one fuel line of a vehicle refuelling while it is edited: it proposes values for a new
 * line, recalculates price, amount and total as fields change, and writes the vehicle's columns to
 * the record. The work happens in datos_, which the base class shares. A second set of values,
 * deposito0_, cantidad0_ and importe0_, remembers what the stored record had drawn, so that tank
 * stock can be compared before and after. The vehicle and the fuel line must be set before the
 * line is opened.
 */
#include "app/fuel/repostaje.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/importes_combus.h"

namespace fuel {

using calc::Entero;
using calc::Numero;
using calc::Texto;

TEdicionCombustible::TEdicionCombustible(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo,
                                         int pagina, int codigo)
    : TEdicionRepostaje(ctx, RepostajeVehiculo(), modo, codigo), vehiculo_codigo_(vehiculo) {
  const auto v = LeerDatosVehiculo(ctx_, vehiculo);
  // Throwing here means no editor object exists without its vehicle, so the other methods can use
  // vehiculo_ unchecked.
  if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo) + " not found");
  vehiculo_ = *v;
  // AbrirNueva builds its column names from linea_ and filters by orden_, so the line is chosen
  // before Abrir.
  ElegirLinea(calc::CombustiblesVehiculo(ctx_, vehiculo), pagina);
  Abrir();
}

QString TEdicionCombustible::TextoDueno() const {
  return vehiculo_.s_marca + " " + vehiculo_.s_modelo + ", " + vehiculo_.matricula;
}

void TEdicionCombustible::AbrirNueva() {
  TLineaRepostaje& d = datos_;
  // The km and hours after of the line's latest refuelling by date.
  const std::string n = std::to_string(linea_);
  calc::TConsulta ultimo(
      ctx_, calc::TBase::Principal,
      {"Select Km_Actual" + n + ", H_Actual" + n + ", Fecha" + n, "Into Memory BdCombus From Combustible",
       "Where Matricula = :Matri and Orden_Combus" + n + " = :Orden", "ORDER BY Fecha" + n});
  ultimo.Param("Matri").SetAsInteger(vehiculo_codigo_);
  ultimo.Param("Orden").SetAsInteger(orden_);
  ultimo.Abrir();
  int km = 0;
  double horas = 0;
  if (!ultimo.q().IsEmpty()) {
    // Rows come in ascending date order, so the last one is the latest refuelling.
    ultimo.q().Last();
    km = Entero(ultimo.Campo("Km_Actual" + n));
    horas = Numero(ultimo.Campo("H_Actual" + n));
  }
  // With the vehicle at 50000 km and a latest refuelling at 49200, 49200 is proposed; with no
  // usable reading, 50000. A vehicle whose own counter is 0 gets no proposal, and hours follow the
  // same rule.
  if (vehiculo_.kilometros > 0) d.km_anterior = km >= 1 ? km : vehiculo_.kilometros;
  if (vehiculo_.total_horas > 0) d.h_anterior = horas > 0 ? horas : vehiculo_.total_horas;

  // The line's own-tank fuel of the vehicle, with its preferred tank.
  calc::TConsulta pref(
      ctx_, calc::TBase::Principal,
      {"Select Depo_Pref" + n + " Into Memory BdPref from Matriculas", "Where Codigo = :Matri"});
  pref.Param("Matri").SetAsInteger(vehiculo_codigo_);
  pref.Abrir();
  const int preferido = pref.q().IsEmpty() ? 0 : Entero(pref.Campo("Depo_Pref" + n));
  calc::TConsulta usa(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory BdCombusUsa from CombusVehi",
                       "Where Matricula = :Matri and Combus_Propio = True and Orden_Combus = :Orden"});
  usa.Param("Matri").SetAsInteger(vehiculo_codigo_);
  usa.Param("Orden").SetAsInteger(linea_);
  usa.Abrir();
  bool propio = false;
  for (usa.q().First(); !usa.q().Eof(); usa.q().Next()) {
    // With a preferred tank, only a fuel row naming that tank will do, and if there is none the
    // line is not proposed as own-tank. Without one, the first row is taken.
    if (preferido > 0 && Entero(usa.Campo("Depo_Pref")) != preferido) continue;
    propio = true;
    combus_propuesta_ = Entero(usa.Campo("Cod_Combus"));
    if (preferido > 0) deposito_propuesta_ = preferido;
    break;
  }
  // Comes after the loop because ProponerDeposito depends on the fuel and tank proposed there.
  ElegirPropio(propio);
  if (ctx_.Config().Combus_Cond && vehiculo_.conductor > 0) ElegirConductor(vehiculo_.conductor);
}

void TEdicionCombustible::LeerDueno(engine::TDataSet& registro) {
  TLineaRepostaje& d = datos_;
  d.km_anterior = LeerEntero(registro.FieldByName(Campo("KM_ANTERIOR")));
  d.km_actual = LeerEntero(registro.FieldByName(Campo("KM_ACTUAL")));
  d.recorrido = LeerEntero(registro.FieldByName(Campo("RECORRIDO_")));
  // Tank 0 records that nothing was drawn from an own tank; SacadoAntes relies on it.
  deposito0_ = Propio() ? d.deposito : 0;
  cantidad0_ = d.cantidad.value_or(0);
  importe0_ = d.importe.value_or(0);
}

void TEdicionCombustible::PrecioDeposito(double precio) {
  TLineaRepostaje& d = datos_;
  if (precio > 0) {
    d.precio = precio;
    if (d.cantidad) d.importe = *d.precio * *d.cantidad;
  } else {
    // A tank without a price leaves the price empty, not 0, so SalirCantidad and SalirPrecio
    // return early and do not work out an amount of zero.
    d.precio.reset();
  }
}

void TEdicionCombustible::ProponerDeposito() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Deposito, Combustible, Precio", "Into Memory BdDepos From DepoCombus"});
  // A proposed tank wins over the fuel. Otherwise the tank with the lowest code holding that fuel
  // is taken, and if none is found the line's tank stays as it was.
  if (deposito_propuesta_ >= 1) {
    q.Linea("Where Codigo = :c");
    q.Param("c").SetAsInteger(deposito_propuesta_);
  } else {
    q.Linea("Where Combustible = :c");
    q.Param("c").SetAsInteger(combus_propuesta_);
    q.Linea("Order By Codigo");
  }
  q.Abrir();
  if (q.q().IsEmpty()) return;
  datos_.deposito = Entero(q.Campo("Codigo"));
  datos_.s_deposito = Texto(q.Campo("Deposito")).left(20);
  PrecioDeposito(Numero(q.Campo("Precio")));
}

bool TEdicionCombustible::ElegirDescuento(int codigo) {
  if (!ElegirDescuentoLinea(ctx_, datos_, codigo)) return false;
  TLineaRepostaje& d = datos_;
  // Without an amount only the choice of discount is kept. Otherwise the amount is passed with a
  // factor of 1.0, so the discount is worked out on the amount as it stands.
  if (d.importe.value_or(0) > 0) {
    const TImportesLinea l = ImportesLinea(1.0, *d.importe, *d.tipo_descuento);
    d.descuento = l.descuento;
    d.total = l.total;
  }
  return true;
}

void TEdicionCombustible::QuitarDescuento() {
  TLineaRepostaje& d = datos_;
  d.cod_descuento = 0;
  d.tipo_descuento.reset();
  d.descuento.reset();
  // The total goes back to the undiscounted amount, and is empty if the amount is.
  d.total = d.importe;
}

void TEdicionCombustible::SalirCantidad() {
  TLineaRepostaje& d = datos_;
  if (!d.cantidad || !d.precio) return;
  // In quantity mode, a line not drawn from an own tank keeps its amount when the quantity
  // changes; in the other cases 40 at 1.50 gives 60.
  if (!por_cantidad_ || Propio()) {
    d.importe = *d.precio * *d.cantidad;
    d.total = d.importe;
  }
}

void TEdicionCombustible::SalirPrecio() {
  TLineaRepostaje& d = datos_;
  if (!d.cantidad || !d.precio) return;
  d.importe = *d.precio * *d.cantidad;
  d.total = d.importe;
}

void TEdicionCombustible::SalirImporte() {
  TLineaRepostaje& d = datos_;
  // An own-tank line takes its price from the tank, so a typed amount must not alter it.
  if (Propio()) return;
  // Derives a missing price only: 60 for 40 litres gives 1.50. The test on the quantity also
  // prevents a division by zero.
  if (d.cantidad.value_or(0) > 0 && d.precio.value_or(0) == 0 && d.importe) {
    d.precio = *d.importe / *d.cantidad;
  }
  if (!d.total || d.tipo_descuento.value_or(0) == 0) d.total = d.importe;
}

void TEdicionCombustible::SalirDescuento() {
  TLineaRepostaje& d = datos_;
  // Applies to a discount entered without a type: an amount of 60 less 5 gives a total of 55. With
  // a type chosen, the total set by ElegirDescuento stands.
  if (d.tipo_descuento.value_or(0) == 0 && d.descuento.value_or(0) > 0) {
    d.total = d.importe.value_or(0) - *d.descuento;
  }
}

void TEdicionCombustible::RefrescarDueno() {
  const auto v = LeerDatosVehiculo(ctx_, vehiculo_codigo_);
  // The vehicle may be deleted while the editor is open; the throw comes before the assignment, so
  // vehiculo_ keeps its earlier data.
  if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo_codigo_) + " no longer exists");
  vehiculo_ = *v;
}

TEdicionRepostaje::TLoSacado TEdicionCombustible::SacadoAntes() const {
  // The quantity is in the unit the tank is kept in: litres in quantity mode, otherwise money.
  return {deposito0_ > 0, deposito0_, por_cantidad_ ? cantidad0_ : importe0_};
}

// Reads the record being deleted, not datos_, which may hold other values. A null COMBUS_PROPIO
// counts as not drawn from an own tank.
TEdicionRepostaje::TLoSacado TEdicionCombustible::SacadoAlBorrar(engine::TDataSet& registro) const {
  const auto campo = [&](const char* base) -> engine::TField& { return registro.FieldByName(Campo(base)); };
  if (campo("COMBUS_PROPIO").IsNull() || !campo("COMBUS_PROPIO").AsBoolean()) return {};
  return {true, Entero(campo("DEPOSITO")),
          por_cantidad_ ? Numero(campo("CANTIDAD")) : Numero(campo("IMPORTE"))};
}

double TEdicionCombustible::ValorSalida() const {
  return por_cantidad_ ? datos_.cantidad.value_or(0) : datos_.importe.value_or(0);
}

void TEdicionCombustible::EscribirDueno(engine::TDataSet& f) const {
  const TLineaRepostaje& d = datos_;
  PonerEntero(f, Campo("KM_ANTERIOR").c_str(), d.km_anterior);
  PonerEntero(f, Campo("KM_ACTUAL").c_str(), d.km_actual);
  PonerEntero(f, Campo("RECORRIDO_").c_str(), d.recorrido);
  f.FieldByName("MATRICULA").SetAsInteger(vehiculo_codigo_);
  PonerTexto(f, "S_MATRICULA", vehiculo_.matricula);
  const double cantidad = d.cantidad.value_or(0);
  // An empty distance or time is passed as 0, and the field is written only when a figure comes
  // back.
  if (const auto km = ConsumoPor100Km(cantidad, d.recorrido.value_or(0))) {
    f.FieldByName(Campo("CONSUMO_MEDIO_KM_")).SetAsFloat(*km);
  }
  if (const auto h = ConsumoPorHora(cantidad, d.horas_trabajo.value_or(0))) {
    f.FieldByName(Campo("CONSUMO_MEDIO_H_")).SetAsFloat(*h);
  }
}

void TEdicionCombustible::CompletarSalida(TSalidaCombus& s) const {
  s.km_anterior = datos_.km_anterior;
  s.km_actual = datos_.km_actual;
  s.vehiculo = vehiculo_;
}

void TEdicionCombustible::TrasGuardar(engine::TDataSet& registro) {
  // The route fuel row the record was made from keeps its key and its own
  // change code.
  const int ruta = Entero(registro.FieldByName("COD_COMBUS_RUTA"));
  // Only an edit is copied back to the route; a record without a route fuel row has nothing to
  // update.
  if (modo_ != TModoEdicion::Editar || ruta <= 0) return;
  calc::TTabla rutas(ctx_, calc::TBase::Principal, "CombusRuta");
  // An active filter could hide the row from Locate. If the row no longer exists, nothing is
  // written.
  rutas->SetFiltered(false);
  if (rutas->Locate("CODIGO", ruta)) {
    rutas->Edit();
    calc::CopiarCamposIguales(registro, rutas.t(), {"CODIGO", "ACCION"});
    rutas->Post();
  }
}

void TEdicionCombustible::TrasAceptar() {
  // The values just saved become the new starting point. If 40 litres were loaded and 50 saved, a
  // second save must compare with 50, or the tank would be adjusted twice for the same 10.
  deposito0_ = Propio() ? datos_.deposito : 0;
  cantidad0_ = datos_.cantidad.value_or(0);
  importe0_ = datos_.importe.value_or(0);
}

}  // namespace fuel
