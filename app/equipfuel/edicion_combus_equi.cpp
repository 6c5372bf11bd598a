/*
 * Supplies the machine's side of the refuelling editor by overriding the hooks of
 * TEdicionRepostaje. The constructor loads the machine, chooses its fuel line and only then opens
 * the record, because the hooks read equipo_, filtro_ and the line's order. While editing, changes
 * to quantity, price, amount or discount pass through Dinero, which rewrites the line's money in
 * datos_. For saving, other hooks copy the machine into the record and its issue row, and report
 * what the line drew before and draws now in the same unit.
 */
#include "app/equipfuel/edicion_combus_equi.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/importes_combus.h"
#include "common/util_sistema.h"

namespace equipfuel {

using calc::Entero;
using calc::Numero;
using calc::Texto;
using fuel::PonerTexto;

// Reads one machine into a plain copy, which does not follow later changes to the table. Answers
// nullopt when the code has no record, and the callers here turn that into an exception.
std::optional<TDatosEquipoCombus> LeerEquipoCombus(const calc::CalcContext& ctx, int equipo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdEquipos from Equipos1", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(equipo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  TDatosEquipoCombus e;
  e.codigo = equipo;
  e.matricula = Texto(q.Campo("MATRI_EQUI"));
  e.cod_equipo = Texto(q.Campo("COD_EQUIPO"));
  e.s_tipo = Texto(q.Campo("S_TIPO_EQUI"));
  e.s_marca = Texto(q.Campo("S_MARCA_EQUI"));
  e.s_modelo = Texto(q.Campo("S_MODELO_EQUI"));
  e.tipo = Entero(q.Campo("TIPO_EQUI"));
  e.marca = Entero(q.Campo("MARCA_EQUI"));
  e.modelo = Entero(q.Campo("MODELO_EQUI"));
  e.vehiculo = Entero(q.Campo("MATRI_VEHI"));
  e.horas = Numero(q.Campo("HORAS_TRABAJO"));
  return e;
}

TEdicionCombusEqui::TEdicionCombusEqui(const calc::CalcContext& ctx, TModoEdicion modo, int equipo,
                                       int pagina, int codigo, const calc::TFiltroCombus& filtro)
    : TEdicionRepostaje(ctx, fuel::RepostajeEquipo(), modo, codigo), filtro_(filtro) {
  const auto e = LeerEquipoCombus(ctx_, equipo);
  if (!e) throw std::runtime_error("Equipos1 " + std::to_string(equipo) + " not found");
  equipo_ = *e;
  // The sheet must be settled before Abrir, since AbrirNueva builds its column names from the line
  // chosen here. A sheet outside 0..2 counts as 0. Any virtual call made from this body reaches
  // this class's overrides, which would not hold in the base constructor.
  ElegirLinea(calc::CombustiblesEquipo(ctx_, equipo), pagina >= 0 && pagina <= 2 ? pagina : 0);
  Abrir();
}

QString TEdicionCombusEqui::TextoDueno() const {
  return equipo_.matricula + ", " + equipo_.s_marca + " " + equipo_.s_modelo;
}

// Fills in the previous hours and the own fuel mark of a new line. Both queries go by machine and
// by the order of the fuel line, so the line must already be chosen.
void TEdicionCombusEqui::AbrirNueva() {
  TLineaRepostaje& d = datos_;
  // The hours now of the line's latest refuelling by date, within the
  // page's dates.
  const std::string n = std::to_string(linea_);
  calc::TConsulta ultimo(
      ctx_, calc::TBase::Principal,
      {"Select Codigo, Horas_Act" + n + ", Fecha" + n + " Into Memory BdCombusEqui From CombusEqui",
       "Where Cod_Equipo = :Equi and Orden_Combus" + n + " = :Orden"});
  if (filtro_.desde.isValid()) {
    ultimo.Linea("and Fecha" + n + " >= '" + common::FechaSql(filtro_.desde).toStdString() + "'");
  }
  if (filtro_.hasta.isValid()) {
    ultimo.Linea("and Fecha" + n + " <= '" + common::FechaSql(filtro_.hasta).toStdString() + "'");
  }
  // Sorted upwards so that Last gives the latest refuelling; among equal dates the highest Codigo
  // wins.
  ultimo.Linea("ORDER BY Fecha" + n + ", Codigo");
  ultimo.Param("Equi").SetAsInteger(equipo_.codigo);
  ultimo.Param("Orden").SetAsInteger(orden_);
  ultimo.Abrir();
  double previas = 0;
  if (!ultimo.q().IsEmpty()) {
    ultimo.q().Last();
    previas = Numero(ultimo.Campo("Horas_Act" + n));
  }
  // A machine with no hours of its own gets no previous hours. With 500 on the machine and 480 on
  // the last refuelling the line starts from 480; with no earlier refuelling it starts from 500.
  if (equipo_.horas > 0) d.h_anterior = previas > 0 ? previas : equipo_.horas;

  calc::TConsulta usa(ctx_, calc::TBase::Principal,
                      {"Select Cod_Combus Into Memory BdCombusUsa from CombusUsaEqui",
                       "Where Cod_Equi = :Equi and Combus_Propio = True and Orden_Combus = :Orden"});
  usa.Param("Equi").SetAsInteger(equipo_.codigo);
  usa.Param("Orden").SetAsInteger(orden_);
  usa.Abrir();
  // One matching CombusUsaEqui row marked as own fuel is enough; which row it is does not matter.
  ElegirPropio(!usa.q().IsEmpty());
}

// Works the amount, discount and total again from the line's present values and writes all three
// back. The discount type is passed only when a rate is chosen, so a type left behind without its
// code has no effect.
void TEdicionCombusEqui::Dinero() {
  TLineaRepostaje& d = datos_;
  const fuel::TDineroLinea m = fuel::DineroLinea(
      d.cantidad, d.precio, d.importe, d.cod_descuento > 0 ? d.tipo_descuento : std::nullopt, d.descuento);
  d.importe = m.importe;
  d.descuento = m.descuento;
  d.total = m.total;
}

// A tank without a positive price empties the line's price instead of setting it to 0, and the
// money is worked again either way.
void TEdicionCombusEqui::PrecioDeposito(double precio) {
  if (precio > 0) {
    datos_.precio = precio;
  } else {
    datos_.precio.reset();
  }
  Dinero();
}

void TEdicionCombusEqui::ProponerDeposito() {
  calc::TConsulta q(
      ctx_, calc::TBase::Principal,
      {"Select Codigo Into Memory BdDepos From DepoCombus", "Where Combustible = :c", "Order By Codigo"});
  q.Param("c").SetAsInteger(cod_combus_);
  q.Abrir();
  // The lowest tank code is proposed; when no tank holds the fuel, the line's tank is left as it
  // was.
  if (!q.q().IsEmpty()) ElegirDeposito(Entero(q.Campo("Codigo")));
}

// When the rate is not taken the money stays untouched and the caller gets false.
bool TEdicionCombusEqui::ElegirDescuento(int codigo) {
  if (!fuel::ElegirDescuentoLinea(ctx_, datos_, codigo)) return false;
  Dinero();
  return true;
}

// Code, type and discount are all cleared before Dinero, or the old discount would still be taken
// off the total.
void TEdicionCombusEqui::QuitarDescuento() {
  TLineaRepostaje& d = datos_;
  d.cod_descuento = 0;
  d.tipo_descuento.reset();
  d.descuento.reset();
  Dinero();
}

void TEdicionCombusEqui::SalirCantidad() { Dinero(); }
void TEdicionCombusEqui::SalirPrecio() { Dinero(); }

// An amount of 50 for a quantity of 40 sets the price to 1.25 before Dinero runs. Own fuel keeps
// its price, and an empty or zero quantity skips the division.
void TEdicionCombusEqui::SalirImporte() {
  TLineaRepostaje& d = datos_;
  // A pump's typed amount stands: the price follows it.
  if (!Propio() && d.importe && d.cantidad.value_or(0) > 0) d.precio = *d.importe / *d.cantidad;
  Dinero();
}

void TEdicionCombusEqui::SalirDescuento() {
  // A typed discount counts only without a rate.
  if (datos_.cod_descuento > 0) return;
  datos_.tipo_descuento.reset();
  Dinero();
}

bool TEdicionCombusEqui::Cancelar() const {
  // A new refuelling always asks: the editor has filled in its date.
  if (modo_ == TModoEdicion::Anadir) return warehouse::ConfirmarCancelar();
  return TEdicionRepostaje::Cancelar();
}

// Reads the machine again by the code already held. If it has been deleted this raises, and
// equipo_ keeps its former contents.
void TEdicionCombusEqui::RefrescarDueno() {
  const auto e = LeerEquipoCombus(ctx_, equipo_.codigo);
  if (!e) throw std::runtime_error("Equipos1 " + std::to_string(equipo_.codigo) + " no longer exists");
  equipo_ = *e;
}

TEdicionCombusEqui::TLoSacado TEdicionCombusEqui::SacadoAntes() const {
  // Whatever the record says, its issue row tells what the line drew.
  if (codigo_ <= 0) return {};
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Cod_Deposito, Cantidad, Importe Into Memory BdSale from SaleCombus",
                     "Where Cod_Combus_Equi = :c"});
  q.Param("c").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  // The value is a quantity or an amount according to por_cantidad_, the same choice ValorSalida
  // makes, so the old and new draws can be compared.
  return {true, Entero(q.Campo("Cod_Deposito")), Numero(q.Campo(por_cantidad_ ? "Cantidad" : "Importe"))};
}

// The record handed in is not consulted: a deletion gives back what the issue row says, as an edit
// does.
TEdicionCombusEqui::TLoSacado TEdicionCombusEqui::SacadoAlBorrar(engine::TDataSet&) const {
  return SacadoAntes();
}

// A quantity of 40 at 1.25 gives 40 when tanks count by quantity and 50 when they count by amount.
// The discount plays no part, and an empty quantity or price counts as 0.
double TEdicionCombusEqui::ValorSalida() const {
  const double cantidad = datos_.cantidad.value_or(0);
  return por_cantidad_ ? cantidad : cantidad * datos_.precio.value_or(0);
}

// Copies the machine's texts into the record, each cut to a fixed length. A line whose consumption
// cannot be worked stores 0 rather than null.
void TEdicionCombusEqui::EscribirDueno(engine::TDataSet& f) const {
  f.FieldByName("COD_EQUIPO").SetAsInteger(equipo_.codigo);
  PonerTexto(f, "S_EQUIPO", equipo_.s_tipo.left(40));
  PonerTexto(f, "S_MATRI_EQUI", equipo_.matricula.left(20));
  PonerTexto(f, "COD_EQUI", equipo_.cod_equipo.left(10));
  const std::optional<double> consumo =
      fuel::ConsumoPorHora(datos_.cantidad.value_or(0), datos_.horas_trabajo.value_or(0));
  f.FieldByName(Campo("CONSUMO_MEDIO")).SetAsFloat(consumo.value_or(0));
}

void TEdicionCombusEqui::CompletarSalida(fuel::TSalidaCombus& s) const {
  s.horas_ant = datos_.h_anterior;
  s.horas_act = datos_.h_actual;
  // A machine's issue row names the machine where a vehicle's names the
  // vehicle (its plate, code, make, model and type), and no vehicle: the
  // vehicle it is mounted on keeps only its own issues.
  fuel::TDatosVehiculo& v = s.vehiculo;
  // Cleared first, so that fields not set below hold their defaults and nothing already in
  // s.vehiculo is carried into the machine's issue row.
  v = {};
  v.matricula = equipo_.matricula.left(20);
  v.cod_unidad = equipo_.cod_equipo.left(10);
  v.marca = equipo_.marca;
  v.modelo = equipo_.modelo;
  v.s_marca = equipo_.s_marca.left(20);
  v.s_modelo = equipo_.s_modelo.left(20);
  v.tipo_vehi = equipo_.tipo;
  v.s_tipo_vehi = equipo_.s_tipo.left(30);
  s.cod_equipo = equipo_.codigo;
  s.tipo_equi = equipo_.tipo;
  s.s_equipo = equipo_.s_tipo;
}

// Empty or zero hours leave the machine alone, so a line saved without a reading does not touch
// its counter.
void TEdicionCombusEqui::TrasGuardar(engine::TDataSet&) {
  // The machine's hours from the saved line.
  if (datos_.h_actual.value_or(0) > 0) calc::ActualizarHorasEquipo(ctx_, equipo_.codigo, *datos_.h_actual);
}

}  // namespace equipfuel
