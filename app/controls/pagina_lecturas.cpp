/*
 * Loads and filters one vehicle's kilometre and hour readings, guards the actions on them and
 * moves them to the history. Mostrar restores the kept orders and ranges, sets the vehicle and
 * calls Refrescar, the one place that fills the lists, the trailer flag and the maintenance
 * control from the database. Range changes pass through Filtrar, which stores the range before
 * refreshing; title clicks change the order and refresh too. The totals, the guards and the
 * emptiness check of PasarHistorico work on the loaded lists, so they see only what the current
 * range let in.
 */
#include "app/controls/pagina_lecturas.h"

#include <span>

#include "app/calc/calc_datos.h"
#include "app/controls/historico_lecturas.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/documento_lineas.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

const char* SeccionLecturas(bool horas) { return horas ? "HorasVehi" : "KilometrosVehi"; }

// Each pair is a grid field and the name of its order. Clicks arrive with the field; the name is
// what gets kept and later turned into the Order By.
const kit::TOrdenColumna kOrdenesKm[] = {
    {"FECHA", "Orden_Fecha"}, {"KM_ANTERIOR", "Orden_KmAnt"}, {"KM_ACTUAL", "Orden_KmActu"}};
const kit::TOrdenColumna kOrdenesHoras[] = {
    {"FECHA", "Orden_Fecha"}, {"HORAS_ANT", "Orden_HorasAnt"}, {"HORAS_ACT", "Orden_HorasActu"}};

// The readings of a vehicle within a range, in the order chosen (none:
// chain order).
std::vector<std::string> LineasLecturas(const char* tabla, const char* memoria, const TRangoLecturas& r,
                                        std::span<const kit::TOrdenColumna> ordenes, const QString& indice) {
  // The :d and :h conditions exist only for valid dates, and both ends are inclusive. With only
  // Desde set the text has :m and :d but no :h.
  std::vector<std::string> lineas = {std::string("Select * Into Memory ") + memoria + " from " + tabla,
                                     "Where Matricula = :m"};
  if (r.Desde.isValid()) lineas.push_back("and Fecha >= :d");
  if (r.Hasta.isValid()) lineas.push_back("and Fecha <= :h");
  lineas.push_back("Order By " + (indice.isEmpty() ? std::string("Fecha, Codigo") : kit::OrdenarPor(ordenes, indice)));
  return lineas;
}

// Must test the same dates as LineasLecturas: a parameter is bound exactly when its condition was
// added to the text.
void ParametrosLecturas(TConsulta& q, int vehiculo, const TRangoLecturas& r) {
  q.Param("m").SetAsInteger(vehiculo);
  if (r.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(r.Desde));
  if (r.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(r.Hasta));
}

}  // namespace

THojasLecturas HojasLecturas(std::optional<int> controlMantto) {
  // No value becomes -1, which shares the default branch with unknown codes, so both pages show.
  switch (controlMantto.value_or(-1)) {
    case 0:
      return {true, false};
    case 1:
      return {false, true};
    default:
      return {true, true};
  }
}

TPaginaLecturas::TPaginaLecturas(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx),
      ini_(std::move(rutaIni)),
      orden_km_(SeccionLecturas(false), "OrdenIndiceKm", kOrdenesKm),
      orden_horas_(SeccionLecturas(true), "OrdenIndiceHoras", kOrdenesHoras) {}

// The orders and ranges are read before Refrescar because both shape its queries. Without an ini
// path the ones already in memory stay in force.
void TPaginaLecturas::Mostrar(int vehiculo) {
  if (!ini_.isEmpty()) {
    orden_km_.Leer(ini_);
    orden_horas_.Leer(ini_);
    const platform::TIniFile ini(ini_);
    for (const bool horas : {false, true}) {
      TRangoLecturas& r = horas ? rango_horas_ : rango_km_;
      // A missing or unreadable date ends as a null QDate, which leaves that end of the range
      // open.
      r.Desde = common::LeerTextoFecha(ini.ReadString(SeccionLecturas(horas), "FechaDel", QString())).value_or(QDate());
      r.Hasta = common::LeerTextoFecha(ini.ReadString(SeccionLecturas(horas), "FechaAl", QString())).value_or(QDate());
    }
  }
  vehiculo_ = vehiculo;
  Refrescar();
}

// Everything is cleared before the vehicle is checked, so with no vehicle the lists are empty, the
// trailer flag is off and both pages show. The ranges and orders are left alone.
void TPaginaLecturas::Refrescar() {
  const int vehiculo = vehiculo_;
  km_.clear();
  horas_.clear();
  remolque_ = false;
  control_.reset();
  if (vehiculo <= 0) return;
  {
    TConsulta v(ctx_, TBase::Principal,
                {"Select Remolque, Control_Mantto Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo);
    if (!v.Abrir().IsEmpty()) {
      remolque_ = v.Campo("REMOLQUE").AsBoolean();
      // A null must stay an empty optional: stored as 0 it would mean kilometres alone and hide
      // the hours page.
      if (!v.Campo("CONTROL_MANTTO").IsNull()) control_ = calc::Entero(v.Campo("CONTROL_MANTTO"));
    }
  }
  TConsulta k(ctx_, TBase::Principal);
  for (const std::string& l : LineasLecturas("Kilometros", "BdKilometros", rango_km_, kOrdenesKm, orden_km_.Indice())) k.Linea(l);
  ParametrosLecturas(k, vehiculo, rango_km_);
  for (engine::TEngineQuery& r = k.Abrir(); !r.Eof(); r.Next()) {
    // The values follow the declaration order of TFilaKm. Anterior, Actual and Recorrido are all
    // integers, so swapping them would still compile. The distance is the stored one, not Actual
    // minus Anterior.
    km_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                   calc::Entero(r.FieldByName("KM_ANTERIOR")), calc::Entero(r.FieldByName("KM_ACTUAL")),
                   calc::Entero(r.FieldByName("RECORRIDO")), calc::Texto(r.FieldByName("MOTIVO")),
                   calc::Texto(r.FieldByName("NOTAS"))});
  }
  TConsulta h(ctx_, TBase::Principal);
  for (const std::string& l : LineasLecturas("HorasTrab", "BdTablaHoras", rango_horas_, kOrdenesHoras, orden_horas_.Indice())) h.Linea(l);
  ParametrosLecturas(h, vehiculo, rango_horas_);
  for (engine::TEngineQuery& r = h.Abrir(); !r.Eof(); r.Next()) {
    horas_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                      calc::Numero(r.FieldByName("HORAS_ANT")), calc::Numero(r.FieldByName("HORAS_ACT")),
                      calc::Numero(r.FieldByName("HORAS_TRABAJO"))});
  }
}

// Queries the database on each call and keeps nothing in the page. The date range is not applied
// here; a reading without trailer rows gives an empty list.
std::vector<TFilaRemolque> TPaginaLecturas::Remolques(int lectura) const {
  std::vector<TFilaRemolque> filas;
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory BdKmRemolque from KmRemolques", "Where Cod_Km = :c", "Order By Fecha, Codigo"});
  q.Param("c").SetAsInteger(lectura);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    filas.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                     calc::Texto(r.FieldByName("S_MATRICULA")), calc::Entero(r.FieldByName("KM_INICIO")),
                     calc::Entero(r.FieldByName("KM_FIN")), calc::Entero(r.FieldByName("RECORRIDO"))});
  }
  return filas;
}

void TPaginaLecturas::ClicTitulo(bool horas, const QString& campo) {
  kit::TOrdenColumnas& orden = horas ? orden_horas_ : orden_km_;
  if (!ini_.isEmpty()) {
    // The order is part of the SQL text, so a changed order needs the queries run again; a title
    // that changes nothing skips that.
    if (orden.Elegir(campo, ini_)) Refrescar();
    return;
  }
  // Not kept: the order alone.
  const std::span<const kit::TOrdenColumna> ordenes = horas ? std::span<const kit::TOrdenColumna>(kOrdenesHoras)
                                                             : std::span<const kit::TOrdenColumna>(kOrdenesKm);
  // A field that is not in the table gives null, and the current order stays.
  if (const kit::TOrdenColumna* o = kit::OrdenDeColumna(ordenes, campo)) {
    orden.Fijar(QLatin1String(o->indice));
    Refrescar();
  }
}

int TPaginaLecturas::TituloNormal(bool horas, const QStringList& campos) const {
  return (horas ? orden_horas_ : orden_km_).TituloNormal(campos);
}

// Sums the loaded rows, so the total follows the date range: distances of 120 and 80 within it
// give 200, and an empty list gives 0.
int TPaginaLecturas::TotalRecorrido() const {
  int total = 0;
  for (const TFilaKm& f : km_) total += f.Recorrido;
  return total;
}

double TPaginaLecturas::TotalHoras() const {
  double total = 0;
  for (const TFilaHoras& f : horas_) total += f.Trabajo;
  return total;
}

namespace {

// Returns false so that a guard can show its message and refuse in one return statement.
bool Rehusar(const QString& titulo, const QString& texto, common::TipoMensaje tipo) {
  common::MostrarMensaje(titulo, texto, tipo);
  return false;
}

}  // namespace

// The checks run in a fixed order and the first that fails decides the message: right, vehicle,
// empty list, trailer. A missing vehicle refuses without a message.
bool TPaginaLecturas::Puede(bool derecho, const char* verbo, const char* error, bool horas) const {
  if (!derecho) {
    return Rehusar(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                   common::TipoMensaje::Atencion);
  }
  if (vehiculo_ <= 0) return false;
  const QString lista = horas ? QStringLiteral("Horas de Trabajo") : QStringLiteral("Actualizar Kilómetros");
  // A null error marks adding, which must work on an empty list. The list is the filtered one, so
  // a range that matches no reading also refuses editing and deleting.
  if (error && (horas ? horas_.empty() : km_.empty())) {
    return Rehusar(QStringLiteral("Error al %1 %2.").arg(QString::fromUtf8(error), lista),
                   QStringLiteral("La base de datos de %1 está vacía.").arg(lista), common::TipoMensaje::Error);
  }
  // Only kilometres are refused for trailers. Adding reads "No está permitido Añadir recorridos a
  // remolques", editing "No está permitido Editar recorridos de remolques".
  if (!horas && remolque_) {
    return Rehusar(QStringLiteral("Atención"),
                   QStringLiteral("No está permitido %1 recorridos %2 remolques")
                       .arg(QString::fromUtf8(verbo), error ? QStringLiteral("de") : QStringLiteral("a")),
                   common::TipoMensaje::Error);
  }
  return true;
}

bool TPaginaLecturas::PuedeAnadir(bool horas) const {
  return Puede(ctx_.estado->fCrear(), "Añadir", nullptr, horas);
}

bool TPaginaLecturas::PuedeEditar(bool horas) const {
  return Puede(ctx_.estado->fModificar(), "Editar", "editar", horas);
}

bool TPaginaLecturas::PuedeEliminar(bool horas) const {
  return Puede(ctx_.estado->fEliminar(), "Eliminar", "eliminar", horas);
}

// Takes the range from the member, so callers must assign it first.
void TPaginaLecturas::Escribir(bool horas) const {
  if (ini_.isEmpty()) return;
  const TRangoLecturas& r = Rango(horas);
  platform::TIniFile ini(ini_);
  ini.WriteString(SeccionLecturas(horas), "FechaDel", common::TextoFecha(r.Desde));
  ini.WriteString(SeccionLecturas(horas), "FechaAl", common::TextoFecha(r.Hasta));
}

void TPaginaLecturas::Filtrar(bool horas, const TRangoLecturas& rango) {
  (horas ? rango_horas_ : rango_km_) = rango;
  Escribir(horas);
  Refrescar();
}

// An empty range has two null dates, so both ends open; going through Filtrar also overwrites the
// kept dates.
void TPaginaLecturas::QuitarFiltro(bool horas) { Filtrar(horas, {}); }

int TPaginaLecturas::PasarHistorico(bool horas, bool todos, const std::function<bool(TRangoLecturas&)>& filtrar) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear() || ctx_.estado->fModificar())) return 0;
  if (horas ? horas_.empty() : km_.empty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para pasar al Histórico"),
                           common::TipoMensaje::Informacion);
    return 0;
  }
  const common::TModoProgreso modo(common::ModoProgreso::PasaHistorico);
  // A copy, so the dialog can change it without touching the page; Filtrar adopts it only once
  // accepted.
  TRangoLecturas rango = Rango(horas);
  const bool aceptado = filtrar && filtrar(rango);
  // Kilometres need an accepted range, so a missing or cancelled dialog ends here. Hours go on to
  // the question in either case.
  if (!horas && !aceptado) return 0;
  if (aceptado) Filtrar(horas, rango);
  int movidas = 0;
  if (common::MostrarPregunta(QStringLiteral("Atención"),
                              horas ? common::MensajePasaHistoHoras() : common::MensajePasaHistoKm(), true,
                              common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    // "Vehículo seleccionado" without a vehicle moves nothing (not every vehicle's).
    if (todos || vehiculo_ > 0) {
      std::string vehiculos = kit::CondicionMatriculas(kit::CriteriosInforme(ctx_, !todos, vehiculo_)).toStdString();
      try {
        // If the move throws, the assignment never happens: the error is shown, movidas stays 0
        // and the page is still refreshed below.
        movidas = horas ? PasarHorasHistorico(ctx_, vehiculos, rango.Desde, rango.Hasta)
                        : PasarKmHistorico(ctx_, vehiculos, rango.Desde, rango.Hasta);
      } catch (...) {
        common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al pasar los datos al Histórico."));
      }
    }
  }
  // Reached after a move, a failure or a "No" alike. Hours keep their range; for kilometres
  // QuitarFiltro clears it and refreshes through Filtrar.
  if (horas) {
    Refrescar();
  } else {
    QuitarFiltro(false);
  }
  return movidas;
}

}  // namespace controles
