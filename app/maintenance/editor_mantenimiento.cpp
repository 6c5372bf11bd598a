/*
 * Carries one vehicle's maintenance record from opening to Accept and describes how it is deleted.
 * Opening reads the vehicle first, then fills the working values of a new record, or loads a
 * stored one and keeps a copy to compare with later. Saving writes the vehicle's identity, the
 * header fields and the total of the lines; the counters, the next-due rows and the notices follow
 * in that order. The delete hands a table description to the shared routine, with a callback that
 * plans tasks again. The staged line tables are addressed by position, so their order must hold.
 */
#include "app/maintenance/editor_mantenimiento.h"

#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/plazos_mantto.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/kit/eleccion_catalogo.h"
#include "app/maintenance/borrar_mantto.h"
#include "app/maintenance/intervalos_mantto.h"
#include "app/maintenance/ultimo_mantto_tarea.h"

namespace mantto {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

const std::string kTareas = "TareasManttoRealizadas";
const std::string kOtras = "OtrasTarManttoReali";

// The vehicle's interval periods of a task, when it has that interval.
std::optional<std::pair<QString, TPeriodos>> IntervaloVehiculo(const calc::CalcContext& ctx, int vehiculo,
                                                               int tarea) {
  // With no row for this vehicle and task the result is nullopt, and the re-planning then skips
  // the task.
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbIntervalo from IntervalosMantto", "Where Matricula = :v and Tarea = :t"});
  q.Param("v").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tarea);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return std::pair{calc::Texto(q.Campo("S_TAREA")),
                   TPeriodos{Entero(q.Campo("INTERVALOKM")), Entero(q.Campo("INTERVALOHORAS")),
                             Entero(q.Campo("INTERVALOMESES")), Entero(q.Campo("INTERVALODIAS"))}};
}

}  // namespace

const calc::TTipoDocumento& TipoEdicionMantto() {
  static const calc::TTipoDocumento tipo = [] {
    // Built once, on a copy of the shared "Mantto" kind, so the three tables added here do not
    // reach other users of that kind.
    calc::TTipoDocumento t = calc::TipoDocumento("Mantto");
    // The order of these three is fixed: DuenoManttoVehiculo names tasks done and other tasks as
    // positions 3 and 4, and TareaQuitada uses 5 for the averages. A table put before them would
    // send journal entries to the wrong one.
    t.lineas.push_back({kTareas, "AuxTarManReali", false, false});
    t.lineas.push_back({kOtras, "AuxOtrasTarManReali", false, false});
    t.lineas.push_back({"PromedioMantto", "AuxPromedioMantto", false, false});
    return t;
  }();
  return tipo;
}

// ---- Delete ------------------------------------------------------------------------

namespace {

// Called back by the delete. It appends to ProxMantto without looking for an existing row, so it
// relies on the delete having already removed the rows the record had produced.
void RebasarTareasVehiculo(const calc::CalcContext& ctx, int vehiculo, const std::vector<int>& tareas) {
  // Each task re-based on the latest remaining record that did it (date,
  // then code), or planned anew from today when none did.
  for (const int tarea : tareas) {
    const auto intervalo = IntervaloVehiculo(ctx, vehiculo, tarea);
    // A task no longer among the vehicle's intervals has no periods to plan with, so it gets no
    // next-due row.
    if (!intervalo) continue;
    const TUltimoManttoTarea u =
        UltimoManttoConTarea(ctx, DuenoManttoVehiculo(), "Mantenimiento", true, vehiculo, tarea);
    const int ultimo = u.Codigo, km = u.Kilometros;
    // A reading without hours counts as 0: with an interval of 250 hours the next one falls at
    // 250.
    const double horas = u.Horas.value_or(0);
    const QDate fecha = u.Fecha;
    // Code 0 means that no remaining record did the task, so there is no reading to start from.
    if (ultimo == 0) {
      GrabarProxMantto(ctx, vehiculo, tarea, intervalo->first, intervalo->second, true);
      continue;
    }
    const TPeriodos& p = intervalo->second;
    TTabla prox(ctx, TBase::Principal, "ProxMantto");
    prox->Append();
    prox.Campo("MATRICULA").SetAsInteger(vehiculo);
    prox.Campo("COD_TAREA").SetAsInteger(tarea);
    prox.Campo("TAREA").SetAsString(calc::Ansi(intervalo->first));
    // Ties the due row to the record it now derives from, so that deleting that record later can
    // find it.
    prox.Campo("COD_MANTTO").SetAsInteger(ultimo);
    if (fecha.isValid()) prox.Campo("FECHA").SetAsFloat(calc::DiaMotor(fecha));
    prox.Campo("KILOMETROS").SetAsInteger(km);
    if (horas != 0) prox.Campo("HORAS").SetAsFloat(horas);
    // Last done at 120000 km with a period of 15000 gives 135000. A period of 0 leaves the field
    // unset, which keeps "no limit by this measure" apart from a limit of zero.
    if (p.Km > 0) prox.Campo("KMPROXMANTTO").SetAsInteger(km + p.Km);
    if (p.Horas > 0 && horas + p.Horas != 0) prox.Campo("HORASPROXMANTTO").SetAsFloat(horas + p.Horas);
    // The due date needs both a computed date and a valid starting one; a record without a date is
    // planned by kilometres and hours alone.
    if (const auto f = calc::FechaProxVehiculo(fecha, p.Meses, p.Dias); f && fecha.isValid()) {
      prox.Campo("FECHAPROXMANTTO").SetAsFloat(calc::DiaMotor(*f));
    }
    prox.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    prox->Post();
  }
}

}  // namespace

calc::TTablasEscritas BorrarRegistroMantto(const calc::CalcContext& ctx, int registro,
                                           const std::function<void(const std::string&)>& paso) {
  // Shared by all calls, so it holds nothing of a single one: the callbacks receive the context
  // and the vehicle as arguments instead of capturing them.
  static const TBorradoMantto vehiculo{
      "Mantenimiento",
      "MATRICULA",
      &TipoEdicionMantto(),
      // The averages name the vehicle Cod_Matri.
      {{"PromedioMantto", "Cod_Matri"}},
      "ProxMantto",
      "Matricula",
      "COD_TAREA",
      {{"QMantto", "Cod_Matri"}},
      RebasarTareasVehiculo,
      [](const calc::CalcContext& c, int v) { calc::CalcularProxManttoVehiculo(c, v, true, c.estado->FiltroVehiculos); },
      {"Mantenimiento", "HorasRepMantto", "RepuMantto", "RepExternaMantto", kTareas, kOtras, "PromedioMantto",
       "ProxMantto", "QMantto", "QManttoPdte", "StockRep", "StockMinRep", "SalidaRep"}};
  return BorrarRegistroDe(ctx, vehiculo, registro, paso);
}

// ---- Editor --------------------------------------------------------------------------

namespace {

const kit::TDeclaracionEditor& DeclaracionMantto() {
  static const kit::TDeclaracionEditor d{
      "Mantenimiento",
      &TipoEdicionMantto(),
      "MATRICULA",
      "S_MATRICULA",
      QStringLiteral("¿Desea ELIMINAR el registro actual?"),
      "Maintenance record not found",
      {"Mantenimiento", "Matriculas", "ProxMantto", "PromedioMantto", "QMantto", "QManttoPdte"},
      // The averages name the vehicle Cod_Matri.
      {{"PromedioMantto", "Cod_Matri"}}};
  return d;
}

}  // namespace

TEditorMantenimiento::TEditorMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro,
                                           bool desdePendiente)
    : TEditorRegistroMantto(ctx, modo, vehiculo, registro, DeclaracionMantto(), DuenoManttoVehiculo()),
      desde_pendiente_(desdePendiente) {
  // Only the code is set here. The plate, the counters and the rest are not read until Mostrar
  // runs.
  vehiculo_.Codigo = vehiculo;
}

void TEditorMantenimiento::Mostrar() {
  MostrarDocumento([&] {
    // Must come before AbrirDocumento, because both callbacks use the vehicle just read: its
    // heading for the title and, for a new record, its counters.
    vehiculo_ = LeerVehiculo(ctx_, vehiculo_.Codigo);
    const QString cabecera = vehiculo_.Cabecera();
    AbrirDocumento(
        [&] {
          Datos.Fecha = ctx_.Hoy();
          kit::LecturaInicial(vehiculo_.Contador(), Datos.Kilometros, Datos.Horas);
          if (desde_pendiente_) AnadirPendientes();
          titulo_ = "Añadir Mantenimiento,  " + cabecera;
        },
        [&](TConsulta& q) {
          LeerCabecera(q);
          Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
          Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
          // Taken once every field of Datos is loaded; any field read after this would look like a
          // change made by the user.
          foto_ = Datos;
          FotoTareas();
          titulo_ = (modo_ == 2 ? "Editar Mantenimiento,  " : "Eliminar Mantenimiento,  ") + cabecera;
        });
  });
}

void TEditorMantenimiento::SalirFecha() {
  // Only a new record with a past date goes on. Today or a later date leaves the readings as they
  // are, and so does editing.
  if (modo_ != 1 || !Datos.Fecha.isValid() || Datos.Fecha >= ctx_.Hoy()) return;
  int km = 0;
  double horas = 0;
  const bool hay = calc::KmHorasEnFecha(ctx_, vehiculo_.Codigo, km, horas, Datos.Fecha);
  // A vehicle with 0 km and 850 hours is kept by hours: it gets the hours found for that day, or
  // 850 when none are. From 1 km upwards only the kilometres are proposed, even if it also has
  // hours.
  if (vehiculo_.Kilometros < 1 && vehiculo_.TotalHoras > 0) {
    Datos.Horas = hay ? horas : vehiculo_.TotalHoras;
  } else if (vehiculo_.Kilometros >= 1) {
    Datos.Kilometros = hay ? km : vehiculo_.Kilometros;
  }
}

void TEditorMantenimiento::TareaQuitada(int tarea) {
  TTabla promedio(ctx_, TBase::Principal, "PromedioMantto");
  if (promedio->Locate("COD_TAREA;COD_MANTTO", {tarea, codigo_})) {
    // The row's code is read and journalled while the row still exists, so that Cancel can undo
    // the removal.
    const int codigo = Entero(promedio.Campo("CODIGO"));
    Edicion().AnotarLinea(TipoEdicionMantto().lineas[5], codigo, calc::TAccionLinea::Eliminar);
    promedio->Delete();
  }
}

bool TEditorMantenimiento::HayCambios() const {
  if (modo_ == 1) return true;
  // The comparison in memory goes first, so the task tables are queried only when nothing else has
  // changed.
  return !(Datos == foto_) || LineasCambiadas() || TareasCambiadas();
}

void TEditorMantenimiento::Guardar() {
  auto campos = [this](TTabla& t) {
    auto texto = [&](const char* campo, const QString& valor) { kit::PonerTextoCampo(t.Campo(campo), valor); };
    // Codes and texts are both stored, so the record keeps the plate, make, model and type as they
    // were when it was saved.
    kit::PonerEleccion(t, "MATRICULA", "S_MATRICULA", vehiculo_.Codigo, vehiculo_.Matricula);
    kit::PonerEleccion(t, "MARCA", "S_MARCA", vehiculo_.Marca, vehiculo_.SMarca);
    kit::PonerEleccion(t, "MODELO", "S_MODELO", vehiculo_.Modelo, vehiculo_.SModelo);
    kit::PonerEleccion(t, "TIPO_VEHI", "S_TIPOVEHI", vehiculo_.TipoVehi, vehiculo_.STipoVehi);
    texto("COD_UNIDAD", vehiculo_.CodUnidad);
    texto("S_EMPRESA", vehiculo_.SEmpresa);
    PonerCabecera(t, false);
    t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
    texto("OBSERVACIONES", Datos.Observaciones);
  };
  // The record's total from its lines.
  auto totales = [this](TTabla& t) {
    // Labour of 120, parts of 80 and external work of 50 store 250; the total is computed again at
    // each save and never typed in.
    t.Campo("TOTAL_MANTTO").SetAsFloat(SumaLineas("HorasRepMantto", {"TOTAL"}) +
                                       SumaLineas("RepuMantto", {"TOTAL"}) +
                                       SumaLineas("RepExternaMantto", {"TOTAL"}));
  };
  GuardarRegistro(campos, totales);
  Paso("registro");
}

void TEditorMantenimiento::TrasStock() {
  // Runs with the record already written, since these calculations look it up by codigo_ in
  // Mantenimiento.
  calc::ActualizarContadorVehiculo(ctx_, "Mantenimiento", codigo_, vehiculo_.Codigo, vehiculo_.ControlMantto,
                                   "Kilometros", "Horas", ctx_.estado->PantallaActual);
  Paso("contadores");
  calc::CalcularProxManttoRegistro(ctx_, "Mantenimiento", codigo_, vehiculo_.Codigo);
  Paso("proximo");
  calc::CalcularProxManttoVehiculo(ctx_, vehiculo_.Codigo, true, ctx_.estado->FiltroVehiculos);
  Paso("avisos");
}

}  // namespace mantto
