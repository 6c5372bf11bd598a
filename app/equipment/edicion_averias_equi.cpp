/*
 * Edits, saves and deletes the breakdowns of a machine and keeps the machine's own state in step
 * with them. TEditorAveriaEqui adds the machine's part to a shared breakdown editor: Mostrar loads
 * the data, Guardar hands its field and total writers to GuardarRegistro, and TrasStock brings the
 * hours and maintenance notices up to date. Saving and deleting both end in
 * ActualizarEstadoEquipo, so the state follows one rule, EstadoEquipoTrasAveria.
 */
#include "app/equipment/edicion_averias_equi.h"

#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/equipment/edicion_mantto_equi.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/eleccion_catalogo.h"
#include "common/mensajes.h"

namespace equipos {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// Another breakdown of the machine still in the workshop.
bool OtrasAveriasAbiertas(const calc::CalcContext& ctx, int equipo, int averia) {
  // The query brings every other breakdown of the machine and the loop looks for an end date that
  // is missing or not valid, stopping at the first. The breakdown being saved or deleted is left
  // out because its own state is passed in separately.
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, FechaFin Into Memory DbAbiertas from AveriasEqui",
               "Where Cod_Equipo = :e and Codigo <> :a"});
  q.Param("e").SetAsInteger(equipo);
  q.Param("a").SetAsInteger(averia);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    if (!calc::Fecha(q.Campo("FECHAFIN")).isValid()) return true;
  }
  return false;
}

// Writes the machine's state after the breakdown is saved open or closed
// (or deleted: closed).
void ActualizarEstadoEquipo(const calc::CalcContext& ctx, int equipo, int averia, bool abierta) {
  TTabla equipos(ctx, TBase::Principal, "Equipos1");
  // A machine that no longer exists is passed over without an error.
  if (!equipos->Locate("CODIGO", equipo)) return;
  const std::string actual = equipos.Campo("ESTADO_EQUI").AsString();
  // Other breakdowns matter only when this one is closed and the machine is in state "1", so the
  // && chain skips the query in the other cases.
  const std::string nuevo = EstadoEquipoTrasAveria(
      actual, abierta, !abierta && actual == "1" && OtrasAveriasAbiertas(ctx, equipo, averia));
  // An unchanged state is not written, which avoids a needless edit of the machine's row.
  if (nuevo == actual) return;
  equipos->Edit();
  equipos.Campo("ESTADO_EQUI").SetAsString(nuevo);
  equipos->Post();
}

// The tables a save or a delete may write, including those reached through stock, hours and
// notices. A new side effect on another table has to be added here.
const calc::TTablasEscritas kTablasAveriaEqui = {
    "AveriasEqui", "HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui", "GrupoAveriaRealizada",
    "Equipos1",    "QManttoEqui",    "QMttoPdteEqui",   "StockRep",       "StockMinRep",
    "SalidaRep"};

}  // namespace

const calc::TTipoDocumento& TipoEdicionAveriaEqui() { return calc::TipoDocumento("AveriasEqui"); }

// State "2" is kept whatever happens to the breakdown. Otherwise an open breakdown gives "1", and
// closing one turns "1" into "0" only if no other is open: "1" with another open stays "1", and
// "0" stays "0".
std::string EstadoEquipoTrasAveria(const std::string& estado_actual, bool abierta, bool otras_abiertas) {
  if (estado_actual == "2") return estado_actual;
  if (abierta) return "1";
  if (estado_actual == "1" && !otras_abiertas) return "0";
  return estado_actual;
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarAveriaEqui(const calc::CalcContext& ctx, int averia,
                                       const std::function<void(const std::string&)>& paso) {
  // A machine left "Averiado" by the deleted breakdown alone is back in
  // service.
  const bool borrada = kit::BorrarDocumento(ctx, TipoEdicionAveriaEqui(), "AveriasEqui", averia, "COD_EQUIPO",
                                            paso, [&](int equipo) {
                                              // Passing false treats the deleted breakdown as
                                              // closed. The search for others excludes its code,
                                              // so the result is the same whether or not its row
                                              // is already gone.
                                              ActualizarEstadoEquipo(ctx, equipo, averia, false);
                                              if (paso) paso("estado");
                                            });
  // An empty list tells the caller that nothing was deleted.
  return borrada ? kTablasAveriaEqui : calc::TTablasEscritas{};
}

// ---- Editor --------------------------------------------------------------------------

namespace {

// A local static is built on first use and lives until the program ends, so the reference handed
// to the editor's base stays valid.
const kit::TDeclaracionEditor& DeclaracionAveriaEqui() {
  static const kit::TDeclaracionEditor d{"AveriasEqui",
                                         &TipoEdicionAveriaEqui(),
                                         "COD_EQUIPO",
                                         "S_EQUIPO",
                                         QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                                         "Equipment breakdown not found",
                                         kTablasAveriaEqui};
  return d;
}

const averias::TDuenoAveria kDuenoEquipo{"COD_EQUIPO", false, true};

}  // namespace

TEditorAveriaEqui::TEditorAveriaEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia)
    : TEditorAveriaDe(kDuenoEquipo, ctx, modo, equipo, averia, DeclaracionAveriaEqui()), equipo_(equipo) {}

// The machine is read first because both branches below use its heading. The first branch fills in
// a new breakdown, the second loads an existing one.
void TEditorAveriaEqui::Mostrar() {
  MostrarDocumento([&] {
    const TEquipoMantto equipo = LeerEquipoMantto(ctx_, equipo_);
    matricula_ = equipo.Matricula;
    cod_equipo_ = equipo.CodEquipo;
    tipo_equipo_ = equipo.STipoEqui;
    const double horas_equipo = equipo.Horas;
    // With registration 1234 and code E5 the heading is "1234 / E5"; without a code it is the
    // registration alone.
    const QString cabecera = cod_equipo_.isEmpty() ? matricula_ : matricula_ + " / " + cod_equipo_;
    AbrirDocumento(
        [&] {
          Datos.FechaInicio = ctx_.Hoy();
          // A machine with no hours recorded leaves the field at its initial value instead of
          // proposing a zero.
          if (horas_equipo > 0) Datos.Horas = horas_equipo;
          Foto();
          titulo_ = "Añadir Avería - " + cabecera;
        },
        [&](TConsulta& q) {
          // The breakdown is found by its own code, so this check stops one that belongs to
          // another machine from being shown under this one.
          if (Entero(q.Campo("COD_EQUIPO")) != equipo_)
            throw std::runtime_error("Equipment breakdown not found");
          LeerAveria(q);
          Datos.GarantiaMat = calc::Fecha(q.Campo("GARANTIA_MAT"));
          Datos.FechaPedido = calc::Fecha(q.Campo("FECHA_PEDIDO"));
          Datos.Taller = Entero(q.Campo("TALLER"));
          Datos.STaller = calc::Texto(q.Campo("S_TALLER"));
          Datos.Servicio = Entero(q.Campo("SERVICIO"));
          Datos.SServicio = calc::Texto(q.Campo("S_SERVICIO"));
          Foto();
          titulo_ = (modo_ == 2 ? "Editar Avería - " : "Eliminar Avería - ") + cabecera;
        });
  });
}

bool TEditorAveriaEqui::HayCambios() const {
  // HayEdicion must be tested before Edicion() is used. Group changes count only in mode 2, when
  // an existing breakdown is edited.
  return DatosCambiados() || LineasCambiadas() || (HayEdicion() && Edicion().HayCambios()) ||
         (modo_ == 2 && GruposCambiados());
}

bool TEditorAveriaEqui::AceptarHabilitado() const {
  return HayEdicion() && HabilitadoPorModo(Datos.FechaInicio.isValid(), HayCambios());
}

// The machine is read again at save time, so the breakdown receives its current registration,
// brand, model and type, not those shown when the editor opened. A missing machine throws before
// the record is written. The two lambdas do the writing when GuardarRegistro calls them.
void TEditorAveriaEqui::Guardar() {
  TConsulta equipo(ctx_, TBase::Principal,
                   {"Select * Into Memory DbEqui from Equipos1", "Where Codigo = :c"});
  equipo.Param("c").SetAsInteger(equipo_);
  equipo.Abrir();
  if (equipo.q().IsEmpty()) throw std::runtime_error("Machine not found");
  auto campos = [&](TTabla& t) {
    auto texto = [&](const char* campo, const QString& valor) {
      engine::TField& f = t.Campo(campo);
      // Text is cut to the field's size, so a 14-character value in a field of 10 keeps its first
      // 10. A size of 0 is taken as no limit.
      kit::PonerTextoCampo(f, f.Size() > 0 ? valor.left(f.Size()) : valor);
    };
    t.Campo("COD_EQUIPO").SetAsInteger(equipo_);
    texto("S_MATRI_EQUI", calc::Texto(equipo.Campo("MATRI_EQUI")));
    t.Campo("MARCA_EQUI").Assign(equipo.Campo("MARCA_EQUI"));
    t.Campo("S_MARCA_EQUI").Assign(equipo.Campo("S_MARCA_EQUI"));
    t.Campo("MODELO_EQUI").Assign(equipo.Campo("MODELO_EQUI"));
    t.Campo("S_MODELO_EQUI").Assign(equipo.Campo("S_MODELO_EQUI"));
    texto("S_EQUIPO", calc::Texto(equipo.Campo("S_TIPO_EQUI")));
    texto("S_COD_EQUI", calc::Texto(equipo.Campo("COD_EQUIPO")));
    kit::PonerFechaCampo(t.Campo("GARANTIA_MAT"), Datos.GarantiaMat);
    kit::PonerFechaCampo(t.Campo("FECHA_PEDIDO"), Datos.FechaPedido);
    PonerCamposAveria(t);
  };
  // The lines of this breakdown: not those another workstation holding the
  // same reserved code is staging for the same machine.
  auto suma = [&](const char* campo, const char* tabla) { return SumaLineas(tabla, {campo}); };
  auto totales = [&](TTabla& t) {
    // External repairs carry labour and material in separate columns of the same table, so that
    // table is summed twice.
    const double mob = suma("Total", "HorRepAverEqui"), mat = suma("Total", "RepuAveriasEqui"),
                 mob_ext = suma("Total_Mob", "RepExternaEqui"), mat_ext = suma("Total_Mat", "RepExternaEqui");
    t.Campo("TOTAL_MOB").SetAsFloat(mob);
    t.Campo("TOTAL_MAT").SetAsFloat(mat);
    t.Campo("TOT_MOB_REP_EXT").SetAsFloat(mob_ext);
    t.Campo("TOT_MAT_REP_EXT").SetAsFloat(mat_ext);
    // The grand total adds the four sums: labour 100, material 50, external labour 30 and external
    // material 20 give 200.
    t.Campo("TOTAL_REP").SetAsFloat(mat + mob + mob_ext + mat_ext);
  };
  GuardarRegistro(campos, totales);
  // Runs after the record is saved. A breakdown without a valid end date counts as open and puts
  // the machine in state "1", unless it is in "2".
  ActualizarEstadoEquipo(ctx_, equipo_, codigo_, !Datos.FechaFin.isValid());
  Paso("registro");
}

void TEditorAveriaEqui::TrasStock() {
  // The hours go first, so the notices calculated next see the machine with this breakdown's hours
  // already taken into account.
  calc::ActualizarHorasEquipoRegistro(ctx_, "AveriasEqui", "Codigo", "Horas", codigo_, equipo_);
  Paso("horas");
  // The machine's notices, whatever the register's filter shows.
  calc::CalcularProxManttoEquipo(ctx_, equipo_, true, app::shell::TFiltroEquipos{});
  Paso("avisos");
}

// Uses the same function as a delete made outside the editor, so the machine's state is corrected
// in the same way; TrasPaso receives the steps.
calc::TTablasEscritas TEditorAveriaEqui::Borrar() { return BorrarAveriaEqui(ctx_, codigo_, TrasPaso); }

}  // namespace equipos
