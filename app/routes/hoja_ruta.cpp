/*
 * Holds one route sheet in memory while its lines go straight to their tables, and brings both
 * together on acceptance. The constructor loads the vehicle and then the sheet, or the last
 * route's values for a new one, and keeps a snapshot to detect changes. Line edits pass through
 * three shared helpers that write the row and note it in the editing session. Accepting lets that
 * session run the save steps through callbacks, in an order where each step relies on the sheet
 * code and rows left by the one before; deletion takes a separate path without the session.
 */
#include "app/routes/hoja_ruta.h"

#include <cmath>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/fuel/pruebas_combus.h"
#include "app/fuel/repostaje.h"
#include "app/kit/editor_documento.h"
#include "app/routes/repostajes_ruta.h"
#include "app/routes/totales_ruta.h"

namespace routes {
namespace {

using calc::Entero;
using calc::Numero;

const calc::TTipoDocumento& TipoRutas() { return calc::TipoDocumento("Rutas"); }

// Only a new sheet reserves a code; the other modes work on the one given. It is called from the
// constructor's initialiser list, so it can use nothing but its arguments.
int CodigoInicial(const calc::CalcContext& ctx, TModoEdicion modo, int codigo) {
  return modo == TModoEdicion::Anadir ? calc::ReservarCodigo(ctx, "HojasRuta") : codigo;
}

// Keeps a null reading apart from a stored 0, so saving an untouched sheet writes null back as
// null.
std::optional<int> EnteroHoja(const engine::TField& campo) {
  if (campo.IsNull()) return std::nullopt;
  return Entero(campo);
}

// Only the fraction of the day counts, so a date part in the field is dropped: 45000.25 gives
// 0.25, which is 21,600,000 ms or 06:00. Rounding keeps a fraction that falls just short of a
// whole millisecond from losing it. Null gives an invalid QTime.
QTime HoraHoja(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  const double fraccion = Numero(campo) - std::floor(Numero(campo));
  return QTime(0, 0).addMSecs(static_cast<int>(std::lround(fraccion * 86400000.0)));
}

// The inverse of HoraHoja: 06:00 is stored as 0.25 with no date part. An invalid time clears the
// field, whereas midnight is a valid time and is stored as 0.
void PonerHoraHoja(engine::TField& campo, const QTime& hora) {
  if (hora.isValid()) {
    campo.SetAsDateTime(hora.msecsSinceStartOfDay() / 86400000.0);
  } else {
    campo.Clear();
  }
}

void PonerEnteroHoja(engine::TField& campo, const std::optional<int>& valor) {
  if (valor) {
    campo.SetAsInteger(*valor);
  } else {
    campo.Clear();
  }
}

}  // namespace

// Members are initialised in the order the class declares them, so codigo_ must stay declared
// before reservado_ and edicion_, which both take its value. In the body the vehicle comes first,
// because LeerUltimaRuta looks up its code and falls back on its odometer.
TEdicionHojaRuta::TEdicionHojaRuta(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int codigo)
    : ctx_(ctx),
      modo_(modo),
      codigo_(CodigoInicial(ctx, modo, codigo)),
      reservado_(codigo_),
      edicion_(ctx, TipoRutas(), codigo_, modo == TModoEdicion::Anadir) {
  const auto v = fuel::LeerDatosVehiculo(ctx_, vehiculo);
  if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo) + " not found");
  vehiculo_ = *v;
  if (modo_ == TModoEdicion::Anadir) {
    LeerUltimaRuta();
  } else {
    LeerHoja();
  }
  // Taken after loading, so the values a new sheet inherits from the last route do not count as
  // changes by the user.
  original_ = datos_;
  // Called when the session puts a line back under another code. Only fuel lines need it, since
  // their refuelling record has to follow from the old code to the new one.
  edicion_.LineaRepuesta = [this](const calc::TTablaLineas& tabla, int viejo, int nuevo) {
    if (tabla.detalle == "CombusRuta") EnlazarRepostajeCombusRuta(ctx_, viejo, nuevo);
  };
}

QString TEdicionHojaRuta::Titulo() const {
  switch (modo_) {
    case TModoEdicion::Anadir: return QStringLiteral("Añadir Ruta");
    case TModoEdicion::Editar: return QStringLiteral("Editar Ruta");
    case TModoEdicion::Eliminar: return QStringLiteral("Eliminar Ruta");
  }
  return {};
}

void TEdicionHojaRuta::LeerHoja() {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbHoja from HojasRuta", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("HojasRuta " + std::to_string(codigo_) + " not found");
  TDatosHoja& d = datos_;
  d.expediente = calc::Texto(q.Campo("S_EXPEDIENTE"));
  d.conductor = Entero(q.Campo("CONDUCTOR"));
  d.s_conductor = calc::Texto(q.Campo("S_CONDUCTOR"));
  d.servicio = Entero(q.Campo("SERVICIO"));
  d.s_servicio = calc::Texto(q.Campo("S_SERVICIO"));
  d.remolque = Entero(q.Campo("REMOLQUE"));
  d.s_remolque = calc::Texto(q.Campo("S_REMOLQUE"));
  d.fecha_sale = calc::Fecha(q.Campo("FECHA_SALE"));
  d.fecha_llega = calc::Fecha(q.Campo("FECHA_LLEGA"));
  d.hora_sale = HoraHoja(q.Campo("HORA_SALE"));
  d.hora_llega = HoraHoja(q.Campo("HORA_LLEGA"));
  d.km_inicio = EnteroHoja(q.Campo("KM_INICIO"));
  d.km_fin = EnteroHoja(q.Campo("KM_FIN"));
  d.km_ini_remol = EnteroHoja(q.Campo("KM_INI_REMOL"));
  d.km_fin_remol = EnteroHoja(q.Campo("KM_FIN_REMOL"));
  d.itinerario = calc::Texto(q.Campo("ITINERARIO"));
  d.operarios = calc::Texto(q.Campo("OPERARIOS"));
  d.observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
  d.anverso = calc::Texto(q.Campo("ANVERSO"));
  d.reverso = calc::Texto(q.Campo("REVERSO"));
}

// Seeds a new sheet from the vehicle's UltimaRuta row. A last end reading of 125000 becomes the
// start reading; without one the odometer is used, and if that is 0 too the start stays empty.
void TEdicionHojaRuta::LeerUltimaRuta() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbUltimaRuta from UltimaRuta", "Where Matricula = :v"});
  q.Param("v").SetAsInteger(vehiculo_.codigo);
  q.Abrir();
  std::optional<int> km_fin;
  if (!q.q().IsEmpty()) {
    km_fin = EnteroHoja(q.Campo("KM_FIN"));
    datos_.conductor = Entero(q.Campo("CONDUCTOR"));
    datos_.s_conductor = calc::Texto(q.Campo("S_CONDUCTOR"));
    datos_.servicio = Entero(q.Campo("SERVICIO"));
    datos_.s_servicio = calc::Texto(q.Campo("S_SERVICIO"));
    // The last route's trailer is not offered: a new sheet has a trailer
    // only when the user picks one.
  }
  // A last route that ended nowhere (no end reading, or 0) starts the new
  // sheet at the vehicle's odometer, as a first sheet does.
  if (km_fin.value_or(0) > 0) {
    datos_.km_inicio = km_fin;
  } else if (vehiculo_.kilometros > 0) {
    datos_.km_inicio = vehiculo_.kilometros;
  }
}

// An invalid date is stored as the departure but leaves the return date as it was.
void TEdicionHojaRuta::FijarFechaSale(const QDate& fecha) {
  datos_.fecha_sale = fecha;
  if (fecha.isValid()) datos_.fecha_llega = fecha;
}

// Compares the dates alone, not the hours. Equal dates pass, and so does a sheet with either date
// missing.
QString TEdicionHojaRuta::SalirFechaLlega() const {
  if (datos_.fecha_llega.isValid() && datos_.fecha_sale.isValid() && datos_.fecha_sale > datos_.fecha_llega) {
    return QString::fromUtf8(kFechaLlegadaMenor);
  }
  return {};
}

bool TEdicionHojaRuta::ElegirRemolque(int cod_matri) {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Matricula, Kilometros Into Memory DbRemolque from Remolques", "Where Cod_Matri = :c"});
  q.Param("c").SetAsInteger(cod_matri);
  q.Abrir();
  // An unknown trailer leaves the sheet's values untouched, so the previous choice survives a
  // false result.
  if (q.q().IsEmpty()) return false;
  datos_.remolque = cod_matri;
  datos_.s_remolque = calc::Texto(q.Campo("MATRICULA"));
  datos_.km_ini_remol = Entero(q.Campo("KILOMETROS"));
  // With the vehicle going from 1000 to 1300 and the trailer starting at 50000, its end becomes
  // 1300 - 1000 + 50000 = 50300. Without an end reading for the vehicle, the trailer's end is left
  // as it is.
  if (datos_.km_fin.value_or(0) > 0) {
    datos_.km_fin_remol = *datos_.km_fin - datos_.km_inicio.value_or(0) + *datos_.km_ini_remol;
  }
  return true;
}

void TEdicionHojaRuta::QuitarRemolque() {
  datos_.remolque = 0;
  datos_.s_remolque.clear();
  datos_.km_ini_remol.reset();
  datos_.km_fin_remol.reset();
}

// A missing end reading gives no message, and an end equal to the start is accepted. A missing
// start counts as 0.
QString TEdicionHojaRuta::SalirKmFin() const {
  if (datos_.km_fin && *datos_.km_fin < datos_.km_inicio.value_or(0)) return QString::fromUtf8(kKmFinMenores);
  return {};
}

QString TEdicionHojaRuta::SalirKmFinRemolque() const {
  if (datos_.km_fin_remol && *datos_.km_fin_remol < datos_.km_ini_remol.value_or(0)) {
    return QString::fromUtf8(kKmRemolqueMenores);
  }
  return {};
}

// An end reading of 0 counts as not entered. A sheet that starts at 1200 with end 0 therefore has
// no distance, rather than one of -1200.
std::optional<int> TEdicionHojaRuta::Recorrido() const {
  if (datos_.km_fin.value_or(0) == 0) return std::nullopt;
  return *datos_.km_fin - datos_.km_inicio.value_or(0);
}

std::optional<int> TEdicionHojaRuta::RecorridoRemolque() const {
  if (datos_.remolque == 0 || datos_.km_fin_remol.value_or(0) == 0) return std::nullopt;
  return *datos_.km_fin_remol - datos_.km_ini_remol.value_or(0);
}

// In edit mode the sheet's own row is skipped, so keeping its number is no clash. In add mode any
// row found counts, as the new sheet is not posted yet. The loop goes on past the own row because
// another sheet may carry the same number.
bool TEdicionHojaRuta::ExisteExpediente() const {
  const QString expediente = datos_.expediente.trimmed();
  if (expediente.isEmpty()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo Into Memory DbExpediente from HojasRuta", "Where S_Expediente = :e"});
  q.Param("e").SetAsString(calc::Ansi(expediente));
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int codigo = Entero(q.Campo("CODIGO"));
    if (modo_ == TModoEdicion::Anadir || codigo != codigo_) return true;
  }
  return false;
}

bool TEdicionHojaRuta::PuedeAceptar() const {
  switch (modo_) {
    case TModoEdicion::Anadir: return datos_.conductor > 0 && datos_.fecha_sale.isValid();
    case TModoEdicion::Editar: return HayCambios();
    case TModoEdicion::Eliminar: return true;
  }
  return false;
}

// The journal is consulted as well, because line edits are already in their tables and do not show
// in datos_.
bool TEdicionHojaRuta::HayCambios() const { return !(datos_ == original_) || edicion_.HayCambios(); }

void TEdicionHojaRuta::NoEnBorrado() const {
  if (modo_ == TModoEdicion::Eliminar) throw std::logic_error("A sheet opened for deletion takes no line edits");
}

const calc::TTablaLineas& TEdicionHojaRuta::Tabla(const std::string& tabla) const {
  for (const calc::TTablaLineas& t : TipoRutas().lineas) {
    if (t.detalle == tabla) return t;
  }
  throw std::out_of_range(tabla);
}

// Appends a line under the sheet's current code and lets the callback fill in the rest. The flags
// are set after the callback so that it cannot override them. The line's code is read after Post,
// and the journal entry is made after the commit, so a failed write leaves no entry for a row that
// does not exist.
template <typename Escribir>
int TEdicionHojaRuta::Anadir(const std::string& tabla, Escribir&& escribir) {
  NoEnBorrado();
  int codigo = 0;
  {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla t(ctx_, calc::TBase::Principal, tabla);
    t->Append();
    engine::TDataSet& f = t.t();
    f.FieldByName("COD_RUTA").SetAsInteger(codigo_);
    f.FieldByName("MATRICULA").SetAsInteger(vehiculo_.codigo);
    kit::PonerTextoCampo(f.FieldByName("S_MATRICULA"), vehiculo_.matricula);
    escribir(f);
    f.FieldByName("ACCION").SetAsString("A");
    f.FieldByName("MODIFICADO").SetAsBoolean(false);
    f.FieldByName(tabla == "CombusRuta" ? "fPRUEBA" : "fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    t->Post();
    codigo = Entero(t.Campo("CODIGO"));
    uow.Confirmar();
  }
  edicion_.AnotarLinea(Tabla(tabla), codigo, calc::TAccionLinea::Anadir);
  return codigo;
}

template <typename Escribir>
void TEdicionHojaRuta::Editar(const std::string& tabla, int codigo, Escribir&& escribir) {
  NoEnBorrado();
  // Noted before the row is touched, because the journal has to hold the values from before the
  // edit for Cancelar to restore them.
  edicion_.AnotarLinea(Tabla(tabla), codigo, calc::TAccionLinea::Modificar, true);
  calc::TUnidadTrabajo uow(ctx_);
  calc::TTabla t(ctx_, calc::TBase::Principal, tabla);
  if (!t->Locate("CODIGO", codigo)) throw std::runtime_error(tabla + " " + std::to_string(codigo) + " not found");
  t->Edit();
  escribir(t.t());
  // A line this session added stays an addition.
  const std::string accion = t.Campo("ACCION").IsNull() ? std::string() : t.Campo("ACCION").AsString();
  if (accion != "A") {
    t.Campo("ACCION").SetAsString("M");
    t.Campo("MODIFICADO").SetAsBoolean(true);
  }
  t->Post();
  uow.Confirmar();
}

void TEdicionHojaRuta::Eliminar(const std::string& tabla, int codigo) {
  NoEnBorrado();
  // The journal entry comes before the Delete, while the row is still there to be kept for
  // Cancelar.
  edicion_.AnotarLinea(Tabla(tabla), codigo, calc::TAccionLinea::Eliminar);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Delete from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Ejecutar();
}

TLineaItinerario TEdicionHojaRuta::ItinerarioNuevo() const {
  TLineaItinerario l;
  l.km_inicio = datos_.km_inicio;
  l.km_fin = datos_.km_fin;
  l.ruta = datos_.s_servicio;
  return l;
}

// The sheet's end only moves up: with 1300 on the sheet, a line ending at 1350 raises it to 1350
// and one ending at 1250 changes nothing. A line without an end reading leaves both vehicle and
// trailer alone.
void TEdicionHojaRuta::AvanzarFinConItinerario(const TLineaItinerario& linea, bool remolque) {
  if (!linea.km_fin) return;
  if (datos_.km_fin.value_or(0) < *linea.km_fin) datos_.km_fin = linea.km_fin;
  // An added line gives the trailer that line's distance from the trailer's
  // start (the line's own, not the sum of the lines).
  if (remolque && datos_.remolque > 0) {
    // With the trailer starting at 50000, a line from 1000 to 1120 sets its end to 50120. This
    // assignment replaces any end reading the trailer had.
    datos_.km_fin_remol = datos_.km_ini_remol.value_or(0) + (*linea.km_fin - linea.km_inicio.value_or(0));
  }
}

int TEdicionHojaRuta::AnadirItinerario(const TLineaItinerario& linea) {
  const int codigo = Anadir("ItinerariosRuta", [&](engine::TDataSet& f) {
    EscribirItinerario(ctx_, linea, f);
    // These three fields copy the sheet's values as they stand now. GuardarTodo writes them again
    // for all the sheet's lines, since the user can still change the sheet after adding a line.
    kit::PonerTextoCampo(f.FieldByName("S_EXPEDIENTE"), datos_.expediente);
    kit::PonerTextoCampo(f.FieldByName("RUTA"), datos_.s_servicio);
    kit::PonerFechaCampo(f.FieldByName("FECHA"), datos_.fecha_sale);
  });
  AvanzarFinConItinerario(linea, true);
  return codigo;
}

void TEdicionHojaRuta::EditarItinerario(int codigo, const TLineaItinerario& linea) {
  Editar("ItinerariosRuta", codigo, [&](engine::TDataSet& f) { EscribirItinerario(ctx_, linea, f); });
  // Passing false keeps the trailer's end reading as it is; an edited line can only raise the
  // vehicle's.
  AvanzarFinConItinerario(linea, false);
}

void TEdicionHojaRuta::EliminarItinerario(int codigo) { Eliminar("ItinerariosRuta", codigo); }

int TEdicionHojaRuta::AnadirGasto(const TLineaGasto& linea) {
  return Anadir("GastosRuta", [&](engine::TDataSet& f) {
    EscribirGasto(ctx_, linea, f);
    kit::PonerTextoCampo(f.FieldByName("COD_UNIDAD"), vehiculo_.cod_unidad);
  });
}

void TEdicionHojaRuta::EditarGasto(int codigo, const TLineaGasto& linea) {
  Editar("GastosRuta", codigo, [&](engine::TDataSet& f) { EscribirGasto(ctx_, linea, f); });
}

void TEdicionHojaRuta::EliminarGasto(int codigo) { Eliminar("GastosRuta", codigo); }

// Returns an empty text when the line may be written. With vouchers configured only the voucher is
// checked, never the tank; otherwise only the tank is, and only for a line marked propio. A codigo
// of 0 means a new line, with no saved state to compare against.
QString TEdicionHojaRuta::ComprobarCombus(const TLineaCombusRuta& linea, int codigo) const {
  const bool vales = ctx_.Config().Vales_Combus;
  std::optional<TEstadoCombusRuta> guardado;
  QString vale0;
  if (codigo > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory DbCombusRuta from CombusRuta", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(codigo);
    q.Abrir();
    if (!q.q().IsEmpty()) {
      guardado = EstadoCombusRuta(q.q());
      // The line's slot picks the column, so slot 2 reads S_FORMA_PAGO2. The comparison below is
      // thus with the voucher saved in that same slot.
      vale0 = calc::Texto(q.Campo("S_FORMA_PAGO" + std::to_string(linea.slot)));
    }
  }
  if (vales) {
    // An unchanged voucher is not looked up, as the line's own saved row already carries it and
    // would be reported as a repeat.
    const bool cambiado = !guardado || vale0 != linea.s_forma_pago;
    if (cambiado && fuel::ValeCombusExiste(ctx_, linea.slot, linea.s_forma_pago)) {
      return QString::fromUtf8(fuel::kValeRepetido);
    }
    return {};
  }
  if (!linea.propio) return {};
  const QString mayor = QString::fromUtf8(fuel::kCantidadMayorExistencias);
  if (linea.cantidad <= 0) return mayor;
  const bool cantidad = ctx_.Config().F_Cantidad;
  // F_Cantidad decides the unit of the check: the quantity itself, or the amount that quantity and
  // price come to. The saved state must be subtracted in the same unit.
  double necesario = cantidad ? linea.cantidad : ImportesCombusRuta(linea.cantidad, linea.precio, 0).importe;
  // An edit on the tank it had needs only what it adds.
  if (guardado && guardado->propio && guardado->deposito == linea.deposito) {
    // A line saved with 40 and now at 55 asks the tank for 15 more; lowered to 30 it asks for -10.
    // If the tank was changed, nothing is subtracted and the new tank must cover the full 55.
    necesario -= cantidad ? guardado->cantidad : guardado->importe;
  }
  return fuel::ExistenciasDepositoCombus(ctx_, linea.deposito, necesario) ? QString() : mayor;
}

// The check comes before any write, so a refusal leaves no row and no journal entry. The caller's
// codigo is set only on success.
QString TEdicionHojaRuta::AnadirCombus(const TLineaCombusRuta& linea, int* codigo) {
  NoEnBorrado();
  if (QString aviso = ComprobarCombus(linea, 0); !aviso.isEmpty()) return aviso;
  const bool vales = ctx_.Config().Vales_Combus;
  const int nuevo = Anadir("CombusRuta", [&](engine::TDataSet& f) { EscribirCombusRuta(linea, f, vales); });
  if (codigo) *codigo = nuevo;
  return {};
}

QString TEdicionHojaRuta::EditarCombus(int codigo, const TLineaCombusRuta& linea) {
  NoEnBorrado();
  if (QString aviso = ComprobarCombus(linea, codigo); !aviso.isEmpty()) return aviso;
  const bool vales = ctx_.Config().Vales_Combus;
  Editar("CombusRuta", codigo, [&](engine::TDataSet& f) { EscribirCombusRuta(linea, f, vales); });
  return {};
}

void TEdicionHojaRuta::EliminarCombus(int codigo) { Eliminar("CombusRuta", codigo); }

int TEdicionHojaRuta::GrabarHoja() {
  calc::TTabla hoja(ctx_, calc::TBase::Principal, "HojasRuta");
  // Filtering is off so that Locate searches the whole table; a row hidden by a filter would look
  // as if the sheet were gone.
  hoja->SetFiltered(false);
  if (modo_ == TModoEdicion::Anadir) {
    hoja->Append();
  } else {
    if (!hoja->Locate("CODIGO", codigo_)) throw std::runtime_error("HojasRuta " + std::to_string(codigo_) + " gone");
    hoja->Edit();
  }
  engine::TDataSet& f = hoja.t();
  const fuel::TDatosVehiculo& v = vehiculo_;
  const TDatosHoja& d = datos_;
  f.FieldByName("MATRICULA").SetAsInteger(v.codigo);
  kit::PonerTextoCampo(f.FieldByName("S_MATRICULA"), v.matricula);
  kit::PonerTextoCampo(f.FieldByName("COD_UNIDAD"), v.cod_unidad);
  kit::PonerTextoCampo(f.FieldByName("ESTADO_VEHI"), v.estado);
  f.FieldByName("MARCA").SetAsInteger(v.marca);
  f.FieldByName("MODELO").SetAsInteger(v.modelo);
  kit::PonerTextoCampo(f.FieldByName("S_MARCA"), v.s_marca);
  kit::PonerTextoCampo(f.FieldByName("S_MODELO"), v.s_modelo);
  f.FieldByName("EMPRESA").SetAsInteger(v.empresa);
  kit::PonerTextoCampo(f.FieldByName("S_EMPRESA"), v.s_empresa);
  f.FieldByName("TIPO_VEHI").SetAsInteger(v.tipo_vehi);
  kit::PonerTextoCampo(f.FieldByName("S_TIPO_VEHI"), v.s_tipo_vehi);
  f.FieldByName("CONDUCTOR").SetAsInteger(d.conductor);
  kit::PonerTextoCampo(f.FieldByName("S_CONDUCTOR"), d.s_conductor);
  f.FieldByName("SERVICIO").SetAsInteger(d.servicio);
  kit::PonerTextoCampo(f.FieldByName("S_SERVICIO"), d.s_servicio);
  kit::PonerTextoCampo(f.FieldByName("S_EXPEDIENTE"), d.expediente.trimmed());
  kit::PonerFechaCampo(f.FieldByName("FECHA_SALE"), d.fecha_sale);
  kit::PonerFechaCampo(f.FieldByName("FECHA_LLEGA"), d.fecha_llega);
  PonerHoraHoja(f.FieldByName("HORA_SALE"), d.hora_sale);
  PonerHoraHoja(f.FieldByName("HORA_LLEGA"), d.hora_llega);
  PonerEnteroHoja(f.FieldByName("KM_INICIO"), d.km_inicio);
  PonerEnteroHoja(f.FieldByName("KM_FIN"), d.km_fin);
  // The distance is worked out from the readings at save time, so it cannot drift from the two
  // fields above it. When there is none, the field is cleared.
  PonerEnteroHoja(f.FieldByName("RECORRIDO"), Recorrido());
  if (d.remolque > 0) {
    f.FieldByName("REMOLQUE").SetAsInteger(d.remolque);
    kit::PonerTextoCampo(f.FieldByName("S_REMOLQUE"), d.s_remolque);
    PonerEnteroHoja(f.FieldByName("KM_INI_REMOL"), d.km_ini_remol);
    PonerEnteroHoja(f.FieldByName("KM_FIN_REMOL"), d.km_fin_remol);
    PonerEnteroHoja(f.FieldByName("RECORRIDO_REMOL"), RecorridoRemolque());
  } else {
    // All five fields are cleared together, so a sheet whose trailer was removed keeps no reading
    // or distance of the old one.
    for (const char* campo : {"REMOLQUE", "S_REMOLQUE", "KM_INI_REMOL", "KM_FIN_REMOL", "RECORRIDO_REMOL"}) {
      f.FieldByName(campo).Clear();
    }
  }
  kit::PonerTextoCampo(f.FieldByName("ITINERARIO"), d.itinerario.toUpper());
  kit::PonerTextoCampo(f.FieldByName("OPERARIOS"), d.operarios);
  kit::PonerTextoCampo(f.FieldByName("OBSERVACIONES"), d.observaciones);
  kit::PonerTextoCampo(f.FieldByName("ANVERSO"), d.anverso);
  kit::PonerTextoCampo(f.FieldByName("REVERSO"), d.reverso);
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  hoja->Post();
  // Read after Post, because a new sheet receives its code there and that code may differ from the
  // reserved one.
  return Entero(hoja.Campo("CODIGO"));
}

void TEdicionHojaRuta::ActualizarKilometros() {
  const TDatosHoja& d = datos_;
  const TDatosHoja& o = original_;
  // Also true when the trailer was removed without choosing another, since d.remolque is then 0.
  const bool otro = modo_ == TModoEdicion::Editar && o.remolque > 0 && o.remolque != d.remolque;
  if (otro) {
    // The trailer the sheet had gives back the distance it ran on it.
    const int recorrido = o.km_fin_remol.value_or(0) - o.km_ini_remol.value_or(0);
    // A former trailer that ran from 50000 to 50300 on this sheet loses 300. The subtraction is
    // relative to its present total, so distance added by other sheets is kept. Missing readings
    // count as 0, and a result of 0 or less changes nothing.
    if (recorrido > 0) {
      calc::TConsulta q(ctx_, calc::TBase::Principal,
                        {"Update Remolques Set Kilometros = Kilometros - :k", "Where Cod_Matri = :c"});
      q.Param("k").SetAsInteger(recorrido);
      q.Param("c").SetAsInteger(o.remolque);
      q.Ejecutar();
    }
  }
  if (d.remolque > 0 && d.km_fin_remol.value_or(0) > 0) {
    // The condition on Kilometros keeps the update from lowering a trailer that has gone further
    // since: an end of 50300 leaves one at 51000 alone. The same value is bound under two names,
    // and both must be set.
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Update Remolques Set Kilometros = :k", "Where Cod_Matri = :c and Kilometros < :k2"});
    q.Param("k").SetAsInteger(*d.km_fin_remol);
    q.Param("k2").SetAsInteger(*d.km_fin_remol);
    q.Param("c").SetAsInteger(d.remolque);
    q.Ejecutar();
  }
  // Sheets count kilometres only, whatever the vehicle's counting kind.
  if (d.km_fin.value_or(0) > 0) calc::ActualizarKmVehiculo(ctx_, vehiculo_.codigo, *d.km_fin);
}

void TEdicionHojaRuta::GuardarTodo() {
  // The vehicle is read again inside the transaction, because GrabarHoja copies its texts onto the
  // sheet and they may have changed while the editor was open.
  const auto v = fuel::LeerDatosVehiculo(ctx_, vehiculo_.codigo);
  if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo_.codigo) + " gone");
  vehiculo_ = *v;
  if (ExisteExpediente()) {
    // The exception reaches Aceptar as a general save error; this flag is how it recognises a
    // repeated file number and answers with a message instead of raising.
    expediente_repetido_ = true;
    throw std::runtime_error(kExpedienteExiste);
  }
  const int dado = GrabarHoja();
  if (modo_ == TModoEdicion::Anadir) {
    // The lines were written under the reserved code, so they are moved to the code the post gave
    // before anything below looks them up. From here on codigo_ must be the final code, as the
    // itinerary update and the totals select by it.
    calc::ReclaveDocumentoNuevo(ctx_, edicion_, reservado_, dado, {"MATRICULA", vehiculo_.codigo});
    codigo_ = dado;
  }
  Pasar("hoja");
  TLineasPropias propias;
  for (const auto& anotada : edicion_.LineasAnotadas()) {
    // Gathers the codes of the lines added in this session, grouped by table, for
    // GrabarTotalesHoja.
    if (anotada.accion == 'A') propias[anotada.tabla->detalle].insert(anotada.linea);
    if (anotada.tabla->detalle != "CombusRuta") continue;
    std::optional<TEstadoCombusRuta> antes;
    // An added row has no earlier state, so antes stays empty. For an edited or deleted one the
    // journal row supplies it, and the refuelling is carried from that state to the present one.
    if (anotada.accion != 'A') {
      calc::TConsulta diario(ctx_, calc::TBase::Local,
                             {"Select * Into Memory DbDiario from AuxCombusRuta", "Where Codigo = :c"});
      diario.Param("c").SetAsInteger(anotada.fila_diario);
      diario.Abrir();
      if (!diario.q().IsEmpty()) antes = EstadoCombusRuta(diario.q());
    }
    PasarCombusRutaARepostaje(ctx_, vehiculo_, anotada.linea, antes);
  }
  Pasar("combustible");
  // The itinerary lines' copies of the sheet's values.
  calc::TConsulta iti(ctx_, calc::TBase::Principal,
                      {"Update ItinerariosRuta Set S_Expediente = :e, Ruta = :r, Fecha = :f", "Where Cod_Ruta = :c"});
  iti.Param("e").SetAsString(calc::Ansi(datos_.expediente.trimmed()));
  iti.Param("r").SetAsString(calc::Ansi(datos_.s_servicio));
  if (datos_.fecha_sale.isValid()) {
    iti.Param("f").SetAsDate(calc::DiaMotor(datos_.fecha_sale));
  } else {
    iti.Param("f").Clear();
  }
  iti.Param("c").SetAsInteger(codigo_);
  iti.Ejecutar();
  GrabarTotalesHoja(ctx_, codigo_, propias);
  ActualizarKilometros();
  ActualizarUltimaRuta(ctx_, vehiculo_.codigo);
  Pasar("kilometros");
}

TResultadoRuta TEdicionHojaRuta::Aceptar() {
  // Deletion goes through BorrarTodo alone. The journal is not involved, as NoEnBorrado stops line
  // edits in this mode.
  if (modo_ == TModoEdicion::Eliminar) {
    warehouse::GuardarEditor(modo_, [this] { BorrarTodo(); });
    return {true, {}};
  }
  if (ExisteExpediente()) return {false, QString::fromUtf8(kExpedienteExiste)};
  expediente_repetido_ = false;
  // Both callbacks run from within edicion_.Aceptar: GuardarTodo before the stock step, the next
  // maintenance after it, when the kilometres it depends on are already stored.
  edicion_.AntesDelStock = [this] { GuardarTodo(); };
  edicion_.TrasPasoStock = [this] {
    calc::CalcularProxManttoVehiculo(ctx_, vehiculo_.codigo, true, ctx_.estado->FiltroVehiculos);
    Pasar("contadores");
  };
  try {
    edicion_.Aceptar();
  } catch (const calc::EErrorAceptar&) {
    // Nothing was written: a new sheet's lines keep the reserved code.
    codigo_ = reservado_;
    // GuardarTodo may have failed after a new sheet's code was replaced by the posted one. The
    // session is pointed back at the reserved code too, so that a second attempt or Cancelar finds
    // the lines.
    edicion_.FijarDocumento(reservado_);
    if (expediente_repetido_) return {false, QString::fromUtf8(kExpedienteExiste)};
    throw;
  }
  // The saved values become the new baseline, so the sheet no longer counts as changed. Switching
  // to edit mode makes a further Aceptar locate the posted row instead of appending a second
  // sheet.
  original_ = datos_;
  if (modo_ == TModoEdicion::Anadir) modo_ = TModoEdicion::Editar;
  return {true, {}};
}

void TEdicionHojaRuta::BorrarTodo() {
  calc::TUnidadTrabajo uow(ctx_);
  const auto v = fuel::LeerDatosVehiculo(ctx_, vehiculo_.codigo);
  // If the vehicle no longer exists, the data read at opening are used, so the sheet can still be
  // deleted.
  if (v) vehiculo_ = *v;
  calc::TConsulta filas(ctx_, calc::TBase::Principal,
                        {"Select * Into Memory DbCombusHoja from CombusRuta", "Where Cod_Ruta = :c"});
  filas.Param("c").SetAsInteger(codigo_);
  // The fuel rows' codes and states are collected before the deletes below, because
  // PasarCombusRutaARepostaje needs them once the rows themselves are gone.
  std::vector<std::pair<int, TEstadoCombusRuta>> combus;
  for (filas.Abrir(); !filas.q().Eof(); filas.q().Next()) {
    combus.emplace_back(Entero(filas.Campo("CODIGO")), EstadoCombusRuta(filas.q()));
  }
  for (const char* tabla : {"ItinerariosRuta", "GastosRuta", "CombusRuta"}) {
    calc::TConsulta q(ctx_, calc::TBase::Principal, {std::string("Delete from ") + tabla, "Where Cod_Ruta = :c"});
    q.Param("c").SetAsInteger(codigo_);
    q.Ejecutar();
  }
  // Each fuel row, now gone, takes its refuelling record and issue along and
  // gives back what it took.
  for (const auto& [linea, estado] : combus) PasarCombusRutaARepostaje(ctx_, vehiculo_, linea, estado);
  // Removes any refuelling records still tied to the sheet after its fuel rows have been handled
  // one by one.
  calc::TConsulta repostajes(ctx_, calc::TBase::Principal, {"Delete from Combustible", "Where Cod_Ruta = :c"});
  repostajes.Param("c").SetAsInteger(codigo_);
  repostajes.Ejecutar();
  Pasar("borrar");
  calc::TConsulta hoja(ctx_, calc::TBase::Principal, {"Delete from HojasRuta", "Where Codigo = :c"});
  hoja.Param("c").SetAsInteger(codigo_);
  hoja.Ejecutar();
  // Uses the end reading the sheet was loaded with, not the one in datos_, which the caller may
  // have altered without saving.
  DeshacerUltimaRuta(ctx_, vehiculo_.codigo, original_.km_fin);
  uow.Confirmar();
}

calc::TTablasEscritas TEdicionHojaRuta::Cancelar() {
  calc::TTablasEscritas escritas = edicion_.Cancelar();
  // These two tables are always reported as written, even when no fuel line was restored, because
  // the relinking of refuellings happens in the LineaRepuesta callback and not in the session's
  // own tables.
  escritas.insert({"Combustible", "SaleCombus"});
  datos_ = original_;
  return escritas;
}

}  // namespace routes
