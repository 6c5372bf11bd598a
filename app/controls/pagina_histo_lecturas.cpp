/*
 * Shows the archived kilometre and working-hour readings of one vehicle, and deletes them or
 * returns them from the history. The two kinds of reading have their own date ranges and ini
 * sections but share the vehicle, the company criterion and LeerLecturas, which reloads both lists
 * together. Mostrar must run first, because it loads the ranges, company and order that the
 * vehicle query depends on. Changes to the company or the vehicle order go through Refrescar,
 * while a change of dates alone just reloads the readings. While open, the page holds
 * PantallaActual in the shared state and restores it on closing.
 */
#include "app/controls/pagina_histo_lecturas.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/kit/buscar_vehiculo_histo.h"
#include "app/controls/historico_lecturas.h"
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

// The kilometre section also keeps the values common to both kinds, the window size and the
// company, which is why several callers pass a fixed false.
const char* SeccionHistoLecturas(bool horas) { return horas ? "HistoHorasVehi" : "HistoKmVehi"; }

bool PreguntarHistoLecturas(const QString& texto) {
  return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

// The vehicle order is kept in a section of its own, HistoMatri, apart from the two sections of
// readings.
TPaginaHistoLecturas::TPaginaHistoLecturas(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx),
      ini_(std::move(rutaIni)),
      orden_matri_(QStringLiteral("HistoMatri"), QStringLiteral("IndiceMatri"), kit::OrdenesHistoMatri()) {}

TPaginaHistoLecturas::~TPaginaHistoLecturas() { Cerrar(); }

// Does nothing when the page is not open, so the destructor can follow an explicit call without
// restoring the screen code twice.
void TPaginaHistoLecturas::Cerrar() {
  if (!abierta_) return;
  ctx_.estado->PantallaActual = pantalla_anterior_;
  abierta_ = false;
}

// A missing entry reads as 0 and is raised to the minimum, so the first opening gets the smallest
// allowed size. The key names must match those in GuardarTamano letter for letter, or a saved size
// would not be found again.
QSize TPaginaHistoLecturas::Tamano() const {
  const platform::TIniFile ini(ini_);
  return {std::max(ini.ReadInteger(SeccionHistoLecturas(false), "FormWidht", 0), kAnchoMinimo),
          std::max(ini.ReadInteger(SeccionHistoLecturas(false), "FormHeight", 0), kAltoMinimo)};
}

// The minimum is applied on writing too, so a smaller window never reaches the file. Without an
// ini path nothing is stored.
void TPaginaHistoLecturas::GuardarTamano(const QSize& tamano) const {
  if (ini_.isEmpty()) return;
  platform::TIniFile ini(ini_);
  ini.WriteInteger(SeccionHistoLecturas(false), "FormWidht", std::max(tamano.width(), kAnchoMinimo));
  ini.WriteInteger(SeccionHistoLecturas(false), "FormHeight", std::max(tamano.height(), kAltoMinimo));
}

void TPaginaHistoLecturas::Mostrar(int vehiculoPrincipal) {
  {
    const platform::TIniFile ini(ini_);
    // One pass per kind: false fills rango_km_ from HistoKmVehi, true fills rango_horas_ from
    // HistoHorasVehi. A missing or unreadable date leaves that side of the range open.
    for (const bool horas : {false, true}) {
      TRangoLecturas& r = horas ? rango_horas_ : rango_km_;
      r.Desde = common::LeerTextoFecha(ini.ReadString(SeccionHistoLecturas(horas), "FechaDel", QString())).value_or(QDate());
      r.Hasta = common::LeerTextoFecha(ini.ReadString(SeccionHistoLecturas(horas), "FechaAl", QString())).value_or(QDate());
    }
    // A negative stored company counts as 0, meaning no company criterion.
    empresa_ = std::max(0, ini.ReadInteger(SeccionHistoLecturas(false), "Empresa", 0));
  }
  // Remembered just on the first opening; a second Mostrar would otherwise save this page's own
  // code as the one to return to.
  if (!abierta_) {
    pantalla_anterior_ = ctx_.estado->PantallaActual;
    abierta_ = true;
  }
  ctx_.estado->PantallaActual = kPaginaHistoLecturas;
  filtro_vehiculos_ = kit::LeerFiltroHistoVehiculos(ini_);
  if (!ini_.isEmpty()) orden_matri_.Leer(ini_);
  vehiculos_ = kit::VehiculosHistorico(ctx_, FiltroVehiculos(), orden_matri_.Indice());
  // Opens on the main window's vehicle when it is in the filtered history list, otherwise on the
  // first one listed, or on 0 when there is none.
  const bool archivado = std::any_of(vehiculos_.begin(), vehiculos_.end(), [vehiculoPrincipal](const kit::TVehiculoHisto& v) {
    return v.CodMatri == vehiculoPrincipal;
  });
  ElegirVehiculo(archivado ? vehiculoPrincipal : (vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri));
}

// Reads the vehicles again under the present company and order, and keeps the selection by code.
// If the new company excludes the selected vehicle, the first one listed takes its place.
void TPaginaHistoLecturas::Refrescar() {
  const int antes = vehiculo_;
  vehiculos_ = kit::VehiculosHistorico(ctx_, FiltroVehiculos(), orden_matri_.Indice());
  const bool sigue =
      std::any_of(vehiculos_.begin(), vehiculos_.end(), [antes](const kit::TVehiculoHisto& v) { return v.CodMatri == antes; });
  ElegirVehiculo(sigue ? antes : (vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri));
}

// A title without a defined order is ignored, as is a click when there is no ini path to pass to
// Elegir. The whole list is queried again, because the order is applied by VehiculosHistorico.
void TPaginaHistoLecturas::ClicTituloMatri(const QString& columna) {
  if (columna.isEmpty() || kit::OrdenDeColumna(kit::OrdenesHistoMatri(), columna) == nullptr || ini_.isEmpty()) return;
  orden_matri_.Elegir(columna, ini_);
  Refrescar();
}

void TPaginaHistoLecturas::ElegirVehiculo(int codMatri) {
  vehiculo_ = codMatri;
  LeerLecturas();
}

// Clears the lists and the control type before anything else, so a selection of 0 leaves an empty
// page instead of the previous vehicle's readings.
void TPaginaHistoLecturas::LeerLecturas() {
  km_.clear();
  horas_.clear();
  control_.reset();
  if (vehiculo_ <= 0) return;  // a code of 0 would select every vehicle's readings
  // The archived vehicle record is asked first and the live one second. A missing row or a null
  // value moves on to the next table: if the archive holds null and Matriculas holds 2, control_
  // becomes 2. If neither has a value, control_ stays empty, which differs from a stored 0.
  for (const char* tabla : {"HistoMatriculas Where Cod_Matri = :c", "Matriculas Where Codigo = :c"}) {
    TConsulta v(ctx_, TBase::Principal, {std::string("Select Control_Mantto Into Memory DbControl from ") + tabla});
    v.Param("c").SetAsInteger(vehiculo_);
    if (!v.Abrir().IsEmpty() && !v.Campo("CONTROL_MANTTO").IsNull()) {
      control_ = calc::Entero(v.Campo("CONTROL_MANTTO"));
      break;
    }
  }
  // Each list uses its own range, so filtering the kilometres leaves the hours as they were.
  // Codigo settles the order of readings with the same date.
  TConsulta k(ctx_, TBase::Principal,
              {"Select * Into Memory DbHistoKm from HistoKilometros" +
                   CondicionLecturas(vehiculo_, rango_km_.Desde, rango_km_.Hasta),
               "Order By Fecha, Codigo"});
  for (engine::TEngineQuery& r = k.Abrir(); !r.Eof(); r.Next()) {
    // The values are matched to the row's fields by position, so their order here must follow that
    // of the row type.
    km_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                   calc::Entero(r.FieldByName("KM_ANTERIOR")), calc::Entero(r.FieldByName("KM_ACTUAL")),
                   calc::Entero(r.FieldByName("RECORRIDO")), calc::Texto(r.FieldByName("MOTIVO")),
                   calc::Texto(r.FieldByName("NOTAS"))});
  }
  TConsulta h(ctx_, TBase::Principal,
              {"Select * Into Memory DbHistoHoras from HistoHorasTrab" +
                   CondicionLecturas(vehiculo_, rango_horas_.Desde, rango_horas_.Hasta),
               "Order By Fecha, Codigo"});
  for (engine::TEngineQuery& r = h.Abrir(); !r.Eof(); r.Next()) {
    horas_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                      calc::Numero(r.FieldByName("HORAS_ANT")), calc::Numero(r.FieldByName("HORAS_ACT")),
                      calc::Numero(r.FieldByName("HORAS_TRABAJO"))});
  }
}

// Finds the trailers of a kilometre reading in two steps, from its history code to its former code
// and from there to the trailer rows. If reading 40 has Cod_Km 15, the rows with Cod_Km 15 are
// returned, not those with 40.
std::vector<TFilaRemolque> TPaginaHistoLecturas::Remolques(int lectura) const {
  std::vector<TFilaRemolque> filas;
  // The history trailer rows carry the reading's former code (COD_KM).
  TConsulta codigo(ctx_, TBase::Principal, {"Select Cod_Km Into Memory DbCodKm from HistoKilometros", "Where Codigo = :c"});
  codigo.Param("c").SetAsInteger(lectura);
  if (codigo.Abrir().IsEmpty()) return filas;
  const int cod_km = calc::Entero(codigo.Campo("COD_KM"));
  // A reading without a former code gives an empty list, rather than the trailer rows that happen
  // to carry a Cod_Km of 0.
  if (cod_km <= 0) return filas;
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbHistoRemol from HistoKmRemolques", "Where Cod_Km = :c", "Order By Fecha, Codigo"});
  q.Param("c").SetAsInteger(cod_km);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    filas.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                     calc::Texto(r.FieldByName("S_MATRICULA")), calc::Entero(r.FieldByName("KM_INICIO")),
                     calc::Entero(r.FieldByName("KM_FIN")), calc::Entero(r.FieldByName("RECORRIDO"))});
  }
  return filas;
}

// Sums the loaded hours only, so the total follows the date range; with no rows it is 0.
double TPaginaHistoLecturas::TotalHoras() const {
  double total = 0;
  for (const TFilaHoras& f : horas_) total += f.Trabajo;
  return total;
}

void TPaginaHistoLecturas::Escribir(bool horas) const {
  const TRangoLecturas& r = Rango(horas);
  platform::TIniFile ini(ini_);
  ini.WriteString(SeccionHistoLecturas(horas), "FechaDel", common::TextoFecha(r.Desde));
  ini.WriteString(SeccionHistoLecturas(horas), "FechaAl", common::TextoFecha(r.Hasta));
}

// For a change of dates alone: the company and the vehicle list stay, and just the readings are
// loaded again.
void TPaginaHistoLecturas::Filtrar(bool horas, const TRangoLecturas& rango) {
  (horas ? rango_horas_ : rango_km_) = rango;
  Escribir(horas);
  LeerLecturas();
}

// This overload may also change the company, and therefore which vehicles are listed, so it ends
// in Refrescar instead of LeerLecturas. The company is stored in the kilometre section whichever
// kind is being filtered.
void TPaginaHistoLecturas::Filtrar(bool horas, const TRangoLecturas& rango, int empresa) {
  (horas ? rango_horas_ : rango_km_) = rango;
  Escribir(horas);
  empresa_ = std::max(0, empresa);
  platform::TIniFile(ini_).WriteString(SeccionHistoLecturas(false), "Empresa", QString::number(empresa_));
  Refrescar();
}

// Clears the range of one kind and the company, which both kinds share. The other kind's range is
// kept.
void TPaginaHistoLecturas::QuitarFiltro(bool horas) { Filtrar(horas, {}, 0); }

// The page's own company takes precedence over the one in the vehicle-history filter, but only
// when it is set. With 3 in that filter, a page company of 5 gives 5 and one of 0 leaves 3. The
// result is a copy, so filtro_vehiculos_ keeps its own value.
app::shell::TFiltroVehiculos TPaginaHistoLecturas::FiltroVehiculos() const {
  app::shell::TFiltroVehiculos f = filtro_vehiculos_;
  if (empresa_ > 0) f.Empresa = empresa_;
  return f;
}

// Searches under the same filter as the list. When nothing is found the selection and its readings
// stay untouched.
bool TPaginaHistoLecturas::Buscar(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (vehiculos_.empty()) return false;
  const int hallado = kit::BuscarVehiculoHistorico(ctx_, FiltroVehiculos(), vehiculo_, buscar);
  if (hallado <= 0) return false;
  ElegirVehiculo(hallado);
  return true;
}

// The readings are loaded again even after a failure, so the list shows what the table really
// holds. The exception is reported here and does not reach the caller, who just gets false.
bool TPaginaHistoLecturas::EliminarKm(int lectura) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (km_.empty() || lectura <= 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Kilómetros."),
                           QStringLiteral("La base de datos de Histórico de Kilómetros está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!PreguntarHistoLecturas(QStringLiteral("¿Desea eliminar el registro seleccionado?"))) return false;
  bool hecho = false;
  try {
    hecho = BorrarHistoKm(ctx_, lectura);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
  }
  LeerLecturas();
  return hecho;
}

// Follows the same steps as EliminarKm, on the hours list and its own history deletion.
bool TPaginaHistoLecturas::EliminarHoras(int lectura) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (horas_.empty() || lectura <= 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Horas de Trabajo."),
                           QStringLiteral("La base de datos de Horas de Trabajo está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!PreguntarHistoLecturas(QStringLiteral("¿Desea Eliminar el Registro Seleccionado?"))) return false;
  bool hecho = false;
  try {
    hecho = BorrarHistoHoras(ctx_, lectura);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
  }
  LeerLecturas();
  return hecho;
}

// Trailer rows are not cached in the page, so nothing is reloaded here; the caller asks Remolques
// again after a true result.
bool TPaginaHistoLecturas::EliminarRemolque(int fila) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (fila <= 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("La base de datos está vacía"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  if (!PreguntarHistoLecturas(QStringLiteral("Se va a eliminar el registro seleccionado, ¿Desea Continuar?"))) {
    return false;
  }
  TConsulta q(ctx_, TBase::Principal, {"Delete from HistoKmRemolques", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(fila);
  return q.Ejecutar() == 1;
}

std::vector<int> TPaginaHistoLecturas::VehiculosRestaurar(bool todos) const {
  if (!todos) return {vehiculo_};
  // Every archived vehicle of the current one's company (all of them when
  // it has none).
  TConsulta empresa(ctx_, TBase::Principal,
                    {"Select Empresa Into Memory DbEmpreHisto from HistoMatriculas", "Where Cod_Matri = :c"});
  empresa.Param("c").SetAsInteger(vehiculo_);
  const int codigo = empresa.Abrir().IsEmpty() ? 0 : calc::Entero(empresa.Campo("EMPRESA"));
  if (codigo <= 0) return {0};
  TConsulta q(ctx_, TBase::Principal,
              {"Select Cod_Matri Into Memory DbVehi from HistoMatriculas", "Where Empresa = :e"});
  q.Param("e").SetAsInteger(codigo);
  std::vector<int> vehiculos;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int v = calc::Entero(r.FieldByName("COD_MATRI"));
    // Codes of 0 are dropped, because one of them would widen the restoration beyond the company.
    // Repeated codes are taken once: rows 7, 0, 9 and 7 give 7 and 9.
    if (v > 0 && std::find(vehiculos.begin(), vehiculos.end(), v) == vehiculos.end()) vehiculos.push_back(v);
  }
  return vehiculos;
}

int TPaginaHistoLecturas::Restaurar(bool horas, bool todos, const std::function<bool(TRangoLecturas&)>& filtrar) {
  // Hours can be restored with either the create or the modify right, kilometres just with the
  // create right.
  const bool derecho = horas ? (ctx_.estado->fCrear() || ctx_.estado->fModificar()) : ctx_.estado->fCrear();
  if (!kit::ConDerecho(ctx_, derecho)) return 0;
  if (horas ? horas_.empty() : km_.empty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos en el Histórico para Restaurar"),
                           common::TipoMensaje::Atencion);
    return 0;
  }
  // Kilometres are restored within the range already on the page. For hours the caller's function
  // edits this copy, and the accepted range is saved and shown before the question is asked.
  TRangoLecturas rango = Rango(horas);
  if (horas) {
    if (!filtrar || !filtrar(rango)) return 0;
    Filtrar(true, rango);
  }
  int devueltas = 0;
  if (PreguntarHistoLecturas(common::MensajeRetornaHisto())) {
    // "Vehículo Seleccionado" without a vehicle returns nothing (not every vehicle's).
    if (todos || vehiculo_ > 0) {
      const common::TModoProgreso modo(common::ModoProgreso::Restaurando);
      try {
        for (const int vehiculo : VehiculosRestaurar(todos)) {
          // Added up vehicle by vehicle, so a failure keeps what earlier ones returned: 3 and 4
          // readings followed by an exception give 7.
          devueltas += horas ? DevolverHoras(ctx_, vehiculo, rango.Desde, rango.Hasta)
                             : DevolverKm(ctx_, vehiculo, rango.Desde, rango.Hasta);
        }
      } catch (...) {
        common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al restaurar los datos del Histórico."));
      }
    }
  }
  // Runs after a refusal or a failure as well. For hours the range accepted above is removed again
  // together with the company, which also reloads the list; for kilometres the range stays and
  // just the readings are reloaded.
  if (horas) {
    QuitarFiltro(true);
  } else {
    LeerLecturas();
  }
  return devueltas;
}

}  // namespace controles
