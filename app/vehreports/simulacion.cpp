/*
 * Prices one kilometre or hour of a vehicle's use, and lets the user add, edit, delete, sort and
 * print such simulations. The editor and the list each work on a table passed in by reference,
 * which must outlive them and whose cursor they move, so the editor locates its row again before
 * changing it. In the editor, Mostrar reads the offered vehicles and the saved row,
 * ElegirMatricula picks a vehicle, SalirConsumo computes the costs and Aceptar writes them.
 * Database errors in the editor are caught there and passed to tExcepcion, while the list lets
 * them reach its caller.
 */
#include "app/vehreports/simulacion.h"

#include <algorithm>
#include <exception>

#include "app/calc/calc_datos.h"
#include "app/vehreports/informe_simulacion.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace vehreports {
namespace {

using common::TipoMensaje;

const QString kSeccion = QStringLiteral("Simulacion");
// The key strings are part of the settings format: changing the spelling of either one would leave
// sizes already saved unread.
const catalogos::TClavesTamano kTamanoSimulacion{kSeccion, QStringLiteral("FormWidht"), QStringLiteral("FormHeight"),
                                                 688, 433};
// Serves both as the table's index name and as the value saved under "Indice", so the two uses
// must stay the same text.
constexpr const char* kOrdenMatri = "Orden_Matri";

// Texts for a failure while accepting; Mostrar has its own for a failure while opening.
QString TextoError(TModoSimulacion modo) {
  switch (modo) {
    case TModoSimulacion::Anadir: return QStringLiteral("Error al AÑADIR registro.");
    case TModoSimulacion::Eliminar: return QStringLiteral("Error al ELIMINAR registro.");
    default: return QStringLiteral("Error al EDITAR registro.");
  }
}

}  // namespace

// Pure arithmetic without rounding. A price of 30000 over a life of 600000 gives a depreciation of
// 0.05 and a maintenance of 0.04; fuel at 1.5 with a consumption of 0.1 gives 0.15; with a labour
// cost of 0.2 the total is 0.44.
TCostesSimulacion CalcularCostesSimulacion(double precio_compra, double vida_util, double precio_combus,
                                           double consumo, double mano_obra) {
  TCostesSimulacion c;
  // A vehicle with neither kilometres nor hours a year stores a life of 0:
  // no depreciation rather than a division by it.
  c.depreciacion = vida_util > 0 ? precio_compra / vida_util : 0;
  // Derived from the depreciation, so a life of 0 makes this 0 too and leaves only fuel and labour
  // in the total.
  c.mantenimiento = c.depreciacion * 80 / 100;
  c.consumo = precio_combus * consumo;
  c.hor_km = c.depreciacion + c.mantenimiento + c.consumo + mano_obra;
  return c;
}

// Copies the rows into plain structs, so the editor can search and index them without keeping the
// query open.
std::vector<TVehiculoSimulacion> VehiculosSimulacion(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Matricula, Capacidad, Precio_Compra, Anos_Vida, ", "Km_Ano, Horas_Ano, Vida_Util",
                     "Into Memory BdTabla from Matriculas", "Where Estado_Vehi <> '3'", "Order By Matricula"});
  q.Abrir();
  std::vector<TVehiculoSimulacion> vehiculos;
  for (; !q.q().Eof(); q.q().Next()) {
    TVehiculoSimulacion v;
    v.codigo = calc::Entero(q.Campo("CODIGO"));
    // The plate is cut to 20 characters here, and this cut text is what ElegirMatricula compares
    // with and Aceptar stores in S_MATRICULA.
    v.matricula = calc::Texto(q.Campo("MATRICULA")).left(20);
    v.capacidad = calc::Numero(q.Campo("CAPACIDAD"));
    v.precio_compra = calc::Numero(q.Campo("PRECIO_COMPRA"));
    v.anos_vida = calc::Numero(q.Campo("ANOS_VIDA"));
    v.km_ano = calc::Numero(q.Campo("KM_ANO"));
    v.horas_ano = calc::Numero(q.Campo("HORAS_ANO"));
    v.vida_util = calc::Numero(q.Campo("VIDA_UTIL"));
    vehiculos.push_back(v);
  }
  return vehiculos;
}

// Kilometres win when a vehicle has both figures. The total is multiplied out here rather than
// taken from the stored life: 10 years at 1500 hours print as "10,00 Años x 1.500,00 Hr/Año =
// 15.000,00 Horas".
QString TextoVidaUtil(double anos_vida, double km_ano, double horas_ano) {
  const auto n = [](double valor) { return common::FormatearImporte(valor); };
  if (km_ano > 0)
    return n(anos_vida) + QStringLiteral(" Años x ") + n(km_ano) + QStringLiteral(" Km/Año = ") + n(anos_vida * km_ano) +
           QStringLiteral(" Km.");
  if (horas_ano > 0)
    return n(anos_vida) + QStringLiteral(" Años x ") + n(horas_ano) + QStringLiteral(" Hr/Año = ") +
           n(anos_vida * horas_ano) + QStringLiteral(" Horas");
  return {};
}

// ---- Editor

TEditorSimulacion::TEditorSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones,
                                     TModoSimulacion modo, int codigo)
    : ctx_(ctx), tabla_(simulaciones), modo_(modo), codigo_(codigo) {}

QString TEditorSimulacion::Titulo() const {
  switch (modo_) {
    case TModoSimulacion::Anadir: return QStringLiteral("Añadir Simulación");
    case TModoSimulacion::Eliminar: return QStringLiteral("Eliminar Simulación");
    default: return QStringLiteral("Editar Simulación");
  }
}

// Everything is cleared before the reads, so a failed one leaves no vehicle chosen and no values
// from an earlier show. The vehicles must be read before Cargar, which looks for the saved vehicle
// among them.
void TEditorSimulacion::Mostrar() {
  texto_.clear();
  elegido_ = -1;
  ManoObra.reset();
  PrecioCombus.reset();
  Consumo.reset();
  costes_ = {};
  try {
    vehiculos_ = VehiculosSimulacion(ctx_);
    if (modo_ != TModoSimulacion::Anadir) Cargar();
  } catch (...) {
    const QString texto = modo_ == TModoSimulacion::Anadir    ? QStringLiteral("Error al intentar AÑADIR registro.")
                          : modo_ == TModoSimulacion::Editar ? QStringLiteral("Error al intentar EDITAR registro.")
                                                              : QStringLiteral("Error al intentar ELIMINAR registro.");
    // The error stops here and the editor stays usable: with no vehicle chosen an edit cannot be
    // accepted, and a delete looks for its row again in Aceptar.
    common::tExcepcion::Registrar(std::current_exception(), texto);
  }
}

// Throws before touching any member if the row is gone; Mostrar catches it.
void TEditorSimulacion::Cargar() {
  if (!tabla_.Locate("CODIGO", engine::TValue(codigo_))) throw std::runtime_error("La simulación no existe");
  // Keeps a null apart from a stored 0: null leaves the box empty and blocks Aceptar, while 0
  // counts as a typed value.
  const auto opcional = [](const engine::TField& campo) -> std::optional<double> {
    if (campo.IsNull()) return std::nullopt;
    return campo.AsFloat();
  };
  ManoObra = opcional(tabla_.FieldByName("COSTE_MANO_OBRA"));
  PrecioCombus = opcional(tabla_.FieldByName("PRECIO_COMBUS"));
  Consumo = opcional(tabla_.FieldByName("CONSUMO_HOR_KM"));
  // The saved costs are shown as stored, not computed again, so a later change to the vehicle's
  // price does not alter them until SalirConsumo runs.
  costes_.depreciacion = calc::Numero(tabla_.FieldByName("COSTE_DEPRECIACION"));
  costes_.mantenimiento = calc::Numero(tabla_.FieldByName("COSTE_MANTENIMIENTO"));
  costes_.consumo = calc::Numero(tabla_.FieldByName("COSTE_CONSUMO"));
  costes_.hor_km = calc::Numero(tabla_.FieldByName("COSTE_HOR_KM"));
  // MATRICULA holds the vehicle's integer code; the plate text is in S_MATRICULA.
  const int vehiculo = calc::Entero(tabla_.FieldByName("MATRICULA"));
  const auto it = std::find_if(vehiculos_.begin(), vehiculos_.end(),
                               [&](const TVehiculoSimulacion& v) { return v.codigo == vehiculo; });
  if (it != vehiculos_.end()) {
    elegido_ = static_cast<int>(it - vehiculos_.begin());
    texto_ = it->matricula;
  } else {
    // The vehicle is no longer offered (now in the workshop): its plate is
    // shown, but Accept waits for a vehicle of the list.
    texto_ = calc::Texto(tabla_.FieldByName("S_MATRICULA"));
  }
}

// The match is exact, including case and spaces. If two vehicles share a plate, the first in the
// list is taken.
bool TEditorSimulacion::ElegirMatricula(const QString& texto) {
  texto_ = texto;
  const auto it = std::find_if(vehiculos_.begin(), vehiculos_.end(),
                               [&](const TVehiculoSimulacion& v) { return v.matricula == texto; });
  elegido_ = it == vehiculos_.end() ? -1 : static_cast<int>(it - vehiculos_.begin());
  return elegido_ >= 0;
}

// The pointer refers into vehiculos_, so it must not be kept across a call to Mostrar, which
// replaces that list.
const TVehiculoSimulacion* TEditorSimulacion::Vehiculo() const {
  return elegido_ >= 0 ? &vehiculos_[static_cast<std::size_t>(elegido_)] : nullptr;
}

std::vector<QString> TEditorSimulacion::DatosVehiculo() const {
  const TVehiculoSimulacion* v = Vehiculo();
  // Still six entries, so a caller can fill its six boxes by position in either case.
  if (v == nullptr) return std::vector<QString>(6);
  const auto n = [](double valor) { return common::FormatearImporte(valor); };
  return {n(v->capacidad), n(v->precio_compra), n(v->anos_vida), n(v->km_ano), n(v->horas_ano), n(v->vida_util)};
}

// The editor computes costs only here; Aceptar writes costes_ as it stands.
void TEditorSimulacion::SalirConsumo() {
  const TVehiculoSimulacion* v = Vehiculo();
  if (v == nullptr || !ManoObra || !PrecioCombus || !Consumo) return;
  if (*ManoObra <= 0 || *PrecioCombus <= 0 || *Consumo <= 0) return;
  costes_ = CalcularCostesSimulacion(v->precio_compra, v->vida_util, *PrecioCombus, *Consumo, *ManoObra);
}

bool TEditorSimulacion::PuedeAceptar() const {
  if (modo_ == TModoSimulacion::Eliminar) return true;
  return Vehiculo() != nullptr && ManoObra.has_value() && PrecioCombus.has_value() && Consumo.has_value();
}

// Answering no to the delete question returns false without an error message.
bool TEditorSimulacion::Aceptar() {
  if (!PuedeAceptar()) return false;
  try {
    if (modo_ == TModoSimulacion::Eliminar) {
      if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                                   true, common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion))
        return false;
      if (!tabla_.Locate("CODIGO", engine::TValue(codigo_))) throw std::runtime_error("La simulación no existe");
      tabla_.Delete();
      return true;
    }
    // The dereference relies on PuedeAceptar, which requires a chosen vehicle and three values in
    // both remaining modes.
    const TVehiculoSimulacion& v = *Vehiculo();
    if (modo_ == TModoSimulacion::Anadir) {
      tabla_.Append();
    } else {
      // The cursor may have moved since Cargar, so the row is found again by its code before Edit.
      if (!tabla_.Locate("CODIGO", engine::TValue(codigo_))) throw std::runtime_error("La simulación no existe");
      tabla_.Edit();
    }
    try {
      tabla_.FieldByName("MATRICULA").SetAsInteger(v.codigo);
      tabla_.FieldByName("S_MATRICULA").SetAsString(v.matricula.toStdString());
      tabla_.FieldByName("COSTE_MANO_OBRA").SetAsFloat(*ManoObra);
      tabla_.FieldByName("PRECIO_COMBUS").SetAsFloat(*PrecioCombus);
      tabla_.FieldByName("CONSUMO_HOR_KM").SetAsFloat(*Consumo);
      tabla_.FieldByName("COSTE_DEPRECIACION").SetAsFloat(costes_.depreciacion);
      tabla_.FieldByName("COSTE_MANTENIMIENTO").SetAsFloat(costes_.mantenimiento);
      tabla_.FieldByName("COSTE_CONSUMO").SetAsFloat(costes_.consumo);
      tabla_.FieldByName("COSTE_HOR_KM").SetAsFloat(costes_.hor_km);
      tabla_.Post();
    } catch (...) {
      // Ends the pending append or edit so the table is not left in that state for the list, then
      // passes the error on to the outer handler for its message.
      tabla_.Cancel();
      throw;
    }
    // No code is assigned above, so after an append the new row's CODIGO is read back from the
    // table.
    codigo_ = calc::Entero(tabla_.FieldByName("CODIGO"));
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), TextoError(modo_));
    return false;
  }
}

// ---- List

TListaSimulacion::TListaSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones)
    : ctx_(ctx), tabla_(simulaciones) {}

void TListaSimulacion::Mostrar() {
  const platform::TIniFile f(ctx_.estado->RutaConfigIni());
  // The saved name is kept even when it is not a known order; ClickTitulo then writes it back
  // unchanged unless the plate's title is clicked.
  indice_ = f.ReadString(kSeccion, QStringLiteral("Indice"), QString()).toStdString();
  // The only order a title gives; anything else is the written order.
  tabla_.SetIndexName(indice_ == kOrdenMatri ? std::string(kOrdenMatri) : std::string());
  tabla_.First();
}

catalogos::TTamanoVentana TListaSimulacion::Tamano() const {
  return catalogos::LeerTamanoVentana(ctx_.estado->RutaConfigIni(), kTamanoSimulacion);
}

void TListaSimulacion::GuardarTamano(const catalogos::TTamanoVentana& tamano) const {
  catalogos::GuardarTamanoVentana(ctx_.estado->RutaConfigIni(), kTamanoSimulacion, tamano);
}

std::string TListaSimulacion::ClickTitulo(const std::string& campo) {
  std::string titulo;
  if (campo == "S_MATRICULA") {
    tabla_.SetIndexName(kOrdenMatri);
    indice_ = kOrdenMatri;
    titulo = campo;
  }
  platform::TIniFile f(ctx_.estado->RutaConfigIni());
  f.WriteString(kSeccion, QStringLiteral("Indice"), QString::fromStdString(indice_));
  return titulo;
}

// A closed table counts as 0, which also keeps Actual and VehiculoActual from reading its fields.
long long TListaSimulacion::Registros() const { return tabla_.Active() ? tabla_.RecordCount() : 0; }

QString TListaSimulacion::TextoNumReg() const {
  return QString::number(Registros());
}

int TListaSimulacion::Actual() const {
  return Registros() > 0 ? calc::Entero(tabla_.FieldByName("CODIGO")) : 0;
}

int TListaSimulacion::VehiculoActual() const {
  return Registros() > 0 ? calc::Entero(tabla_.FieldByName("MATRICULA")) : 0;
}

bool TListaSimulacion::ComprobarNoVacia(const QString& titulo) const {
  if (Registros() > 0) return true;
  common::MostrarMensaje(titulo, QStringLiteral("La base de datos de Simulación está vacía."), TipoMensaje::Error);
  return false;
}

bool TListaSimulacion::EliminarTodos() {
  if (!ComprobarNoVacia(QStringLiteral("Error al eliminar Simulación."))) return false;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registros"), QStringLiteral("¿Desea ELIMINAR todos los registros?"),
                               true, common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion))
    return false;
  // The loop tests for emptiness instead of the end of the table, so it finishes only when no row
  // is left. An exception from Delete leaves the rows already deleted gone.
  tabla_.First();
  while (!tabla_.IsEmpty()) tabla_.Delete();
  return true;
}

std::optional<platform::report::PreparedReport> TListaSimulacion::Imprimir(bool solo_vehiculo) {
  if (Registros() == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"), TipoMensaje::Atencion);
    return std::nullopt;
  }
  // The report is given the list's own table, so the current code is noted first and located again
  // afterwards to put the list back on its row.
  const int actual = Actual();
  // A vehicle code of 0 asks for the simulations of every vehicle.
  auto informe = PrepararInformeSimulacion(ctx_, tabla_, solo_vehiculo ? VehiculoActual() : 0);
  tabla_.Locate("CODIGO", engine::TValue(actual));
  return informe;
}

}  // namespace vehreports
