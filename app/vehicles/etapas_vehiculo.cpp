/*
 * Lets the vehicle editor write its lines at once and still take them back. AnotarLinea passes
 * each change to the session; then either Confirmar settles the lines or Deshacer restores them.
 * Two codes are kept: vehiculo_ is the one the lines carry now, previsto_ the one given at
 * opening, under which the removed parts stay journalled. Reasignar, ActualizarMatricula and
 * ArchivarRenovaciones must run before Confirmar, which consumes the journal rows.
 */
#include "app/vehicles/etapas_vehiculo.h"

#include <stdexcept>

#include "app/calc/ejecutar_si_hay.h"
#include "app/purchasing/linea_material.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/repu_matri.h"

namespace vehicles {

namespace {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

// Deletes every row of the journal. The name is joined into the SQL, so it must come from the
// fixed list below.
void Vaciar(const calc::CalcContext& ctx, const std::string& diario) {
  TConsulta q(ctx, TBase::Local, {"Delete from " + diario});
  q.Ejecutar();
}

}  // namespace

const std::vector<std::string>& DiariosEditorVehiculo() {
  static const std::vector<std::string> diarios = {"AuxCombustible", "AuxCombusVehi", "AuxConductorVehi",
                                                   "AuxDotacion",    "AuxRepuMatri",  "AuxIntervalosMantto"};
  return diarios;
}

TEtapasVehiculo::TEtapasVehiculo(const calc::CalcContext& ctx, int vehiculo, bool nuevo)
    : ctx_(ctx), vehiculo_(vehiculo), previsto_(vehiculo), sesion_(ctx, TipoDocumentoVehiculo(), vehiculo, nuevo) {
  // The lines left without a vehicle (MATRICULA 0) go in the daily update
  // (app/shell/lineas_sin_vehiculo.h), not at every opening.
  for (const std::string& diario : DiariosEditorVehiculo()) Vaciar(ctx_, diario);
}

// The reference points into the session's document type, so it is valid only as long as the
// session.
const calc::TTablaLineas& TEtapasVehiculo::Tabla(const std::string& tabla) const {
  for (const calc::TTablaLineas& t : sesion_.Tipo().lineas) {
    if (t.detalle == tabla) return t;
  }
  throw std::out_of_range("The vehicle editor stages no lines of " + tabla);
}

void TEtapasVehiculo::AnotarLinea(const std::string& tabla, int linea, calc::TAccionLinea accion) {
  const calc::TTablaLineas& t = Tabla(tabla);
  const bool modificado = accion == calc::TAccionLinea::Modificar;
  if (t.piezas) {
    // The old article and quantity, for the stock step.
    TConsulta q(ctx_, TBase::Principal,
                {"Select Herramienta, Cantidad Into Memory DbLinea from Dotacion", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea);
    q.Abrir();
    // A line no longer stored gives article 0 and quantity 0.
    const int articulo = q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("HERRAMIENTA"));
    const double cantidad = q.q().IsEmpty() ? 0 : calc::Numero(q.Campo("CANTIDAD"));
    sesion_.AnotarLinea(t, linea, accion, modificado, articulo, cantidad);
    return;
  }
  sesion_.AnotarLinea(t, linea, accion, modificado);
}

bool TEtapasVehiculo::HayCambios() const {
  // The session does not know of the removed parts, so they are asked for separately, under the
  // expected code.
  return sesion_.HayCambios() || HayRepuMatriEliminados(ctx_, previsto_);
}

void TEtapasVehiculo::Reasignar(int codigo) {
  if (codigo == vehiculo_) return;
  // The lines the session added carry the expected code.
  for (const calc::TEdicionDocumento::TLineaAnotada& l : sesion_.LineasAnotadas()) {
    if (l.accion != 'A') continue;
    // With 120 expected and 121 received, an added line goes from 120 to 121; one deleted since,
    // or no longer under 120, matches nothing.
    TConsulta q(ctx_, TBase::Principal,
                {"Update " + l.tabla->detalle + " Set Matricula = :m", "Where Codigo = :c and Matricula = :p"});
    q.Param("m").SetAsInteger(codigo);
    q.Param("c").SetAsInteger(l.linea);
    q.Param("p").SetAsInteger(vehiculo_);
    q.Ejecutar();
  }
  // Must follow the loop, whose condition still needs the old code in vehiculo_.
  Fijar(codigo);
}

void TEtapasVehiculo::Fijar(int codigo) {
  vehiculo_ = codigo;
  sesion_.FijarDocumento(codigo);
}

void TEtapasVehiculo::ActualizarMatricula(const QString& matricula) const {
  // Only the lines whose copy differs (mostly none).
  for (const char* tabla : {"CombusVehi", "Dotacion", "RepuMatri"}) {
    const calc::TSentenciaSiHay s{tabla, std::string("Update ") + tabla + " Set S_Matricula = :s",
                                  "Where Matricula = :m and (S_Matricula <> :s or S_Matricula Is Null)"};
    // The Is Null test is needed because in SQL a null plate never satisfies <>, so such a line
    // would keep no plate.
    calc::EjecutarSiHay(ctx_, TBase::Principal, s, [&](TConsulta& q) {
      q.Param("s").SetAsString(calc::Ansi(matricula));
      q.Param("m").SetAsInteger(vehiculo_);
    });
  }
}

void TEtapasVehiculo::ArchivarRenovaciones() const {
  TConsulta q(ctx_, TBase::Local, {"Select * Into Memory DbAux from AuxDotacion", "Where Accion = :SAccion"});
  q.Param("SAccion").SetAsString("R");
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  TTabla histo(ctx_, TBase::Principal, "HistoDotacion");
  for (r.First(); !r.Eof(); r.Next()) {
    histo->Append();
    calc::CopiarCamposIguales(r, histo.t());
    // Must come after the copy, which brings the code the line had when journalled; a reassigned
    // vehicle has another by now.
    histo.Campo("MATRICULA").SetAsInteger(vehiculo_);
    histo.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    histo->Post();
  }
}

calc::TTablasEscritas TEtapasVehiculo::Confirmar() {
  // Stock and issues of the tools (checked against the warehouse again),
  // the lines' flags cleared; the journal rows go with it.
  calc::TTablasEscritas escritas = purchasing::AceptarDocumento(ctx_, sesion_);
  OlvidarRepuMatri(ctx_, previsto_);
  return escritas;
}

calc::TTablasEscritas TEtapasVehiculo::Deshacer() {
  // The session and the parts are restored before the journals are emptied, since the old lines
  // are read from there.
  calc::TTablasEscritas escritas = sesion_.Cancelar();
  if (HayRepuMatriEliminados(ctx_, previsto_)) {
    RestaurarRepuMatri(ctx_, previsto_);
    escritas.insert("RepuMatri");
  }
  for (const std::string& diario : DiariosEditorVehiculo()) Vaciar(ctx_, diario);
  return escritas;
}

}  // namespace vehicles
