/*
 * Fills, saves and deletes one maintenance record of a machine and keeps the machine's next-due
 * rows in step with it. Mostrar loads the machine, then fills Datos with defaults or from the
 * stored record, and keeps a copy in foto_ for HayCambios. On saving, Guardar writes the header
 * and totals, and TrasStock carries the result on to the machine's hours, the next-due rows and
 * last the notices. Deleting hands a declaration to the shared mantto code, with RebasarTareasEqui
 * and AvisosEquipo as callbacks.
 */
#include "app/equipment/edicion_mantto_equi.h"

#include <optional>
#include <set>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/plazos_mantto.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/kit/eleccion_catalogo.h"
#include "app/maintenance/borrar_mantto.h"
#include "app/maintenance/ultimo_mantto_tarea.h"

namespace equipos {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

const std::string kTareasEqui = "TareasMttoEquiRealizadas";
const std::string kOtrasEqui = "OtrasTarMttoEquiReali";

// The machine's interval of a task: its name, months, days and hours.
struct TIntervaloTareaEqui {
  QString STarea;
  int Meses = 0, Dias = 0, Horas = 0;
};
// Returns nullopt when the machine has no interval for the task, which RebasarTareasEqui takes as
// nothing to plan.
std::optional<TIntervaloTareaEqui> IntervaloTareaEqui(const calc::CalcContext& ctx, int equipo, int tarea) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbIntervalo from IntervalosEqui", "Where Cod_Equi = :e and Tarea = :t"});
  q.Param("e").SetAsInteger(equipo);
  q.Param("t").SetAsInteger(tarea);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TIntervaloTareaEqui{calc::Texto(q.Campo("S_TAREA")), Entero(q.Campo("INTERVALOMESES")),
                             Entero(q.Campo("INTERVALODIAS")), calc::HorasEnteras(Numero(q.Campo("INTERVALOHORAS")))};
}

// The notices of one machine, whatever the register's filter shows.
void AvisosEquipo(const calc::CalcContext& ctx, int equipo) {
  calc::CalcularProxManttoEquipo(ctx, equipo, true, app::shell::TFiltroEquipos{});
}

// The list serves both the editor's declaration and the delete's, so a table that either path
// starts to write belongs here.
const calc::TTablasEscritas kTablasManttoEqui = {
    "ManttoEquipos", "HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TareasMttoEquiRealizadas",
    "OtrasTarMttoEquiReali", "ProxManttoEqui", "QManttoEqui", "QMttoPdteEqui", "Equipos1", "StockRep",
    "StockMinRep", "SalidaRep"};

}  // namespace

TEquipoMantto LeerEquipoMantto(const calc::CalcContext& ctx, int equipo) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbEqui from Equipos1", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(equipo);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Machine " + std::to_string(equipo) + " not found");
  TEquipoMantto e;
  e.Codigo = equipo;
  e.Matricula = calc::Texto(q.Campo("MATRI_EQUI"));
  e.CodEquipo = calc::Texto(q.Campo("COD_EQUIPO"));
  e.STipoEqui = calc::Texto(q.Campo("S_TIPO_EQUI"));
  e.Marca = Entero(q.Campo("MARCA_EQUI"));
  e.Modelo = Entero(q.Campo("MODELO_EQUI"));
  e.Horas = Numero(q.Campo("HORAS_TRABAJO"));
  return e;
}

const calc::TTipoDocumento& TipoEdicionManttoEqui() {
  static const calc::TTipoDocumento tipo = [] {
    // t is a copy, so the two tables added below extend this editor's kind and leave the shared
    // one as it is.
    calc::TTipoDocumento t = calc::TipoDocumento("ManttoEqui");
    // LineasManttoEqui uses the enum value as an index, so Tareas = 3 and OtrasTareas = 4 hold
    // only while the shared kind brings exactly three tables and these two follow in this order.
    t.lineas.push_back({kTareasEqui, "AuxTarManEquiReali", false, false});
    t.lineas.push_back({kOtrasEqui, "AuxOtrasTarMttoEquiReali", false, false});
    return t;
  }();
  return tipo;
}

const calc::TTablaLineas& LineasManttoEqui(TLineasManttoEqui tabla) {
  return TipoEdicionManttoEqui().lineas.at(static_cast<std::size_t>(tabla));
}

// ---- Next due of removed tasks ------------------------------------------------------

void RebasarTareasEqui(const calc::CalcContext& ctx, int equipo, const std::vector<int>& tareas) {
  for (int tarea : tareas) {
    const auto intervalo = IntervaloTareaEqui(ctx, equipo, tarea);
    {
      // The old row goes before the interval is tested, so a task whose interval is gone ends
      // without a next-due row.
      TConsulta borrar(ctx, TBase::Principal, {"Delete from ProxManttoEqui", "Where Cod_Equipo = :e and Tarea = :t"});
      borrar.Param("e").SetAsInteger(equipo);
      borrar.Param("t").SetAsInteger(tarea);
      borrar.Ejecutar();
    }
    if (!intervalo) continue;
    const mantto::TUltimoManttoTarea u =
        mantto::UltimoManttoConTarea(ctx, mantto::DuenoManttoEquipo(), "ManttoEquipos", false, equipo, tarea);
    const int ultimo = u.Codigo;
    if (ultimo == 0) {
      // As the interval editor plans it: from today and the current hours.
      const double actuales = LeerEquipoMantto(ctx, equipo).Horas;
      // Record code 0 goes in because no record of the machine has the task. Current hours of zero
      // or less are passed as no value: 1250 goes in as 1250, 0 as nullopt. The name is cut to 40
      // characters before its conversion.
      calc::GuardarProxManttoEqui(ctx, tarea, 0, calc::Ansi(intervalo->STarea.left(40)), intervalo->Meses,
                                  intervalo->Dias, intervalo->Horas, equipo,
                                  actuales > 0 ? std::optional<double>(actuales) : std::nullopt, ctx.Hoy());
      continue;
    }
    calc::GuardarProxManttoEqui(ctx, tarea, ultimo, calc::Ansi(intervalo->STarea.left(40)), intervalo->Meses,
                                intervalo->Dias, intervalo->Horas, equipo, u.Horas, u.Fecha);
  }
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarRegistroManttoEqui(const calc::CalcContext& ctx, int registro,
                                               const std::function<void(const std::string&)>& paso) {
  // Built once, on the first call. The pointer to the kind stays valid because
  // TipoEdicionManttoEqui returns a function-level static.
  static const mantto::TBorradoMantto equipo{"ManttoEquipos",  "COD_EQUIPO", &TipoEdicionManttoEqui(), {},
                                             "ProxManttoEqui", "Cod_Equipo", "TAREA",
                                             {},               RebasarTareasEqui, AvisosEquipo,
                                             kTablasManttoEqui};
  return mantto::BorrarRegistroDe(ctx, equipo, registro, paso);
}

// ---- Editor --------------------------------------------------------------------------

namespace {

const kit::TDeclaracionEditor& DeclaracionManttoEqui() {
  static const kit::TDeclaracionEditor d{"ManttoEquipos",
                                         &TipoEdicionManttoEqui(),
                                         "COD_EQUIPO",
                                         "S_EQUIPO",
                                         QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                                         "Equipment maintenance record not found",
                                         kTablasManttoEqui};
  return d;
}

}  // namespace

TEditorManttoEqui::TEditorManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro,
                                     bool desdePendiente)
    : mantto::TEditorRegistroMantto(ctx, modo, equipo, registro, DeclaracionManttoEqui(),
                                    mantto::DuenoManttoEquipo()),
      desde_pendiente_(desdePendiente) {
  // Only the code is known until Mostrar reads the rest, so before that Equipo() has empty texts
  // and zero hours.
  equipo_.Codigo = equipo;
}

void TEditorManttoEqui::Mostrar() {
  MostrarDocumento([&] {
    equipo_ = LeerEquipoMantto(ctx_, equipo_.Codigo);
    AbrirDocumento(
        [&] {
          Datos.Fecha = ctx_.Hoy();
          Datos.Horas = equipo_.Horas;
          if (desde_pendiente_) AnadirPendientes();
          // Copied after the date and hours defaults are set, so these alone do not make
          // HayCambios report a change.
          foto_ = Datos;
          titulo_ = "Añadir Mantenimiento,  " + equipo_.Matricula + " / " + equipo_.CodEquipo;
        },
        [&](TConsulta& q) {
          // A record that exists but belongs to another machine is refused with the same message
          // the declaration holds for a missing one.
          if (Entero(q.Campo("COD_EQUIPO")) != equipo_.Codigo) {
            throw std::runtime_error("Equipment maintenance record not found");
          }
          LeerCabecera(q);
          Datos.Notas = calc::Texto(q.Campo("NOTAS"));
          foto_ = Datos;
          FotoTareas();
          titulo_ = QStringLiteral("Editar Mantenimiento");
        });
  });
}

// quitadas_ logs removals as they happen, so it can name a task twice, or one that was added again
// later. This reduces it to the tasks now absent from the record.
std::vector<int> TEditorManttoEqui::TareasQuitadas() const {
  std::set<int> quedan;
  for (const TTareaManttoEqui& t : Tareas()) quedan.insert(t.Tarea);
  std::vector<int> quitadas;
  for (int tarea : quitadas_) {
    // insert succeeds only for a task not yet in the set, so quedan filters out both kept tasks
    // and repeats. With rows {7} and removals {5, 7, 5} the result is {5}.
    if (quedan.insert(tarea).second) quitadas.push_back(tarea);
  }
  return quitadas;
}

bool TEditorManttoEqui::HayCambios() const {
  return !(Datos == foto_) || LineasCambiadas() || (HayEdicion() && Edicion().HayCambios()) || TareasCambiadas();
}

void TEditorManttoEqui::Guardar() {
  auto campos = [this](TTabla& t) {
    t.Campo("COD_EQUIPO").SetAsInteger(equipo_.Codigo);
    PonerCabecera(t, true);
    kit::PonerTextoCampo(t.Campo("NOTAS"), Datos.Notas);
  };
  // Labour and materials: the lines' totals with the external work's
  // labour and materials blocks.
  auto totales = [this](TTabla& t) {
    const double mob = SumaLineas("HorRepManttoEqui", {"TOTAL"}) + SumaLineas("RepExtManttoEqui", {"TOTAL_MOB"});
    const double mat = SumaLineas("RepuManttoEqui", {"TOTAL"}) + SumaLineas("RepExtManttoEqui", {"TOTAL_MAT"});
    t.Campo("TOTAL_MOB").SetAsFloat(mob);
    t.Campo("TOTAL_MAT").SetAsFloat(mat);
    // With labour lines of 100, parts of 50 and external work of 30 labour and 20 materials, the
    // three fields get 130, 70 and 200.
    t.Campo("TOTAL").SetAsFloat(mob + mat);
  };
  GuardarRegistro(campos, totales);
  Paso("registro");
}

void TEditorManttoEqui::TrasStock() {
  // The hours must be updated before the rebase, because a task with no record left is planned
  // from the hours LeerEquipoMantto reads from Equipos1.
  calc::ActualizarHorasEquipoRegistro(ctx_, "ManttoEquipos", "Codigo", "Horas", codigo_, equipo_.Codigo);
  Paso("horas");
  calc::CalcularProxTareaEqui(ctx_, codigo_, equipo_.Marca, equipo_.Modelo);
  // A task taken off the record: its next due from the machine's other
  // records (or planned anew), not simply lost.
  RebasarTareasEqui(ctx_, equipo_.Codigo, TareasQuitadas());
  Paso("proximo");
  AvisosEquipo(ctx_, equipo_.Codigo);
  Paso("avisos");
}

}  // namespace equipos
