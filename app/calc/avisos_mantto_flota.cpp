/*
 * Brings the stored notice rows of a set of vehicles into line with today's counters and planned
 * tasks. RehacerAvisosVehiculos opens both notice tables inside one transaction, loads tasks,
 * pending rows and notices into maps keyed by vehicle code, then walks the chosen vehicles. For
 * each it computes the pending rows in memory, compares them with the stored ones and writes only
 * on a difference; whether a QMantto row is kept follows from whether there are pending rows.
 * Order numbers are the exception to the bulk reads: TPedidos queries them when needed and
 * remembers them. Vehicles outside the condition keep their rows.
 */
#include "app/calc/avisos_mantto_flota.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/plazos_mantto.h"

namespace calc {

namespace {

// A field's value as the comparison sees it: null, or its text.
struct TValorCampo {
  bool nulo = true;
  std::string texto;
  bool operator==(const TValorCampo&) const = default;
};
// A null field keeps texto empty and nulo true, so it differs from a field holding an empty
// string.
TValorCampo ValorDe(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  return {false, campo.AsString()};
}

// One pending row: what identifies it on the page.
struct TFilaPendiente {
  int tarea = 0;
  std::string s_tarea, estado, s_matricula;
  bool prueba = false;
  // The comparison covers the test flag as well, so a change of that flag alone makes the
  // vehicle's rows be written again.
  bool operator==(const TFilaPendiente&) const = default;
};

// The vehicle's fields QMantto copies (target, source).
constexpr std::pair<const char*, const char*> kCamposAviso[] = {
    {"S_MATRICULA", "MATRICULA"}, {"S_MARCA", "S_MARCA"},       {"S_MODELO", "S_MODELO"},
    {"S_EMPRESA", "S_EMPRESA"},   {"COD_UNIDAD", "COD_UNIDAD"}, {"EMPRESA", "EMPRESA"},
    {"ESTADO_VEHI", "ESTADO_VEHI"}, {"MARCA", "MARCA"},         {"MODELO", "MODELO"},
    {"TIPO_VEHI", "TIPO_VEHI"},   {"S_TIPO_VEHI", "S_TIPOVEHI"},
};
constexpr std::size_t kNumCamposAviso = std::size(kCamposAviso);

// A QMantto row as stored: the copied fields, the order number and the flag.
struct TAvisoGuardado {
  // Filled in the order of kCamposAviso, which is how RehacerAvisosVehiculos later pairs campos[i]
  // with its source column.
  std::vector<TValorCampo> campos;
  TValorCampo num_pedido;
  bool prueba = false;
};

// A planned task of a vehicle (ProxMantto).
struct TTareaPlan {
  int cod_tarea = 0, cod_mantto = 0, km_prox = 0;
  double horas_prox = 0;
  QDate fecha_prox;
  std::string tarea;
};

// The order number of a maintenance record, read once per record.
class TPedidos {
 public:
  explicit TPedidos(const CalcContext& ctx) : ctx_(ctx) {}
  const std::string& De(int vehiculo, int mantto) {
    const auto clave = std::make_pair(vehiculo, mantto);
    // A record that is missing or has no number is remembered too, as an empty string, so it is
    // not asked for twice.
    if (auto it = leidos_.find(clave); it != leidos_.end()) return it->second;
    TConsulta q(ctx_, TBase::Principal,
                {"Select Num_Pedido Into Memory DbMtto from Mantenimiento", "Where Matricula = :CodMatri",
                 "and Codigo = :CodMto"});
    q.Param("CodMatri").SetAsInteger(vehiculo);
    q.Param("CodMto").SetAsInteger(mantto);
    q.Abrir();
    return leidos_[clave] = q.q().IsEmpty() ? std::string() : q.Campo("NUM_PEDIDO").AsString();
  }

 private:
  const CalcContext& ctx_;
  std::map<std::pair<int, int>, std::string> leidos_;
};

std::map<int, std::vector<TTareaPlan>> LeerTareas(const CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Matricula, Cod_Tarea, Cod_Mantto, Tarea, KmProxMantto, HorasProxMantto, FechaProxMantto",
               "Into Memory BdProxMtto from ProxMantto"});
  engine::TEngineQuery& t = q.Abrir();
  std::map<int, std::vector<TTareaPlan>> tareas;
  for (t.First(); !t.Eof(); t.Next()) {
    // MATRICULA is the vehicle's numeric code here, matching CODIGO in Matriculas, where MATRICULA
    // is read as text.
    tareas[Entero(t.FieldByName("MATRICULA"))].push_back(
        {Entero(t.FieldByName("COD_TAREA")), Entero(t.FieldByName("COD_MANTTO")),
         Entero(t.FieldByName("KMPROXMANTTO")), Numero(t.FieldByName("HORASPROXMANTTO")),
         Fecha(t.FieldByName("FECHAPROXMANTTO")), t.FieldByName("TAREA").AsString()});
  }
  return tareas;
}

std::map<int, std::vector<TFilaPendiente>> LeerPendientes(const CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Matricula, Tarea, S_Tarea, Estado, S_Matricula, fPrueba Into Memory DbPdte from QManttoPdte"});
  engine::TEngineQuery& p = q.Abrir();
  std::map<int, std::vector<TFilaPendiente>> filas;
  for (p.First(); !p.Eof(); p.Next()) {
    // Rows keep the order in which the table gives them, and that order counts when they are
    // compared with the new ones.
    filas[Entero(p.FieldByName("MATRICULA"))].push_back(
        {Entero(p.FieldByName("TAREA")), p.FieldByName("S_TAREA").AsString(), p.FieldByName("ESTADO").AsString(),
         p.FieldByName("S_MATRICULA").AsString(), p.FieldByName("fPrueba").AsBoolean()});
  }
  return filas;
}

// The first QMantto row of each vehicle (as a Locate by COD_MATRI finds it).
std::map<int, TAvisoGuardado> LeerAvisos(const CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbAvisos from QMantto"});
  engine::TEngineQuery& a = q.Abrir();
  std::map<int, TAvisoGuardado> avisos;
  for (a.First(); !a.Eof(); a.Next()) {
    const int vehiculo = Entero(a.FieldByName("COD_MATRI"));
    if (avisos.count(vehiculo) != 0) continue;
    TAvisoGuardado g;
    for (const auto& [destino, origen] : kCamposAviso) g.campos.push_back(ValorDe(a.FieldByName(destino)));
    g.num_pedido = ValorDe(a.FieldByName("NUM_PEDIDO"));
    g.prueba = a.FieldByName("fPrueba").AsBoolean();
    avisos.emplace(vehiculo, std::move(g));
  }
  return avisos;
}

void BorrarDeVehiculo(const CalcContext& ctx, const char* sql, int vehiculo) {
  TConsulta borrar(ctx, TBase::Principal, {sql});
  borrar.Param("v").SetAsInteger(vehiculo);
  borrar.Ejecutar();
}

}  // namespace

TTablasEscritas RehacerAvisosVehiculos(const CalcContext& ctx, const std::string& condicion,
                                       const std::function<void(int)>& durante) {
  TUnidadTrabajo uow(ctx);
  // Both notice tables join the transaction before anything is read.
  TTabla pendientes(ctx, TBase::Principal, "QManttoPdte");
  TTabla avisos(ctx, TBase::Principal, "QMantto");
  // What the walk reads of each vehicle: its code, counters and the
  // fields a notice copies (over a server, only these travel).
  std::string columnas = "Select Codigo, Kilometros, Total_Horas";
  // The select list is built from kCamposAviso, so a pair added there is read, compared and copied
  // without touching the rest.
  for (const auto& campo : kCamposAviso) columnas += std::string(", ") + campo.second;
  TConsulta vehiculos(ctx, TBase::Principal, {columnas + " Into Memory DbMatri", "from Matriculas " + condicion});
  engine::TEngineQuery& v = vehiculos.Abrir();
  const std::map<int, std::vector<TTareaPlan>> tareas = LeerTareas(ctx);
  const std::map<int, std::vector<TFilaPendiente>> guardadas = LeerPendientes(ctx);
  const std::map<int, TAvisoGuardado> avisos_guardados = LeerAvisos(ctx);
  TPedidos pedidos(ctx);
  const app::shell::TConfig& config = ctx.Config();
  const QDate hoy = ctx.Hoy();
  const bool prueba = ValorDatosPrueba();
  static const std::vector<TTareaPlan> kSinTareas;
  static const std::vector<TFilaPendiente> kSinFilas;

  for (v.First(); !v.Eof(); v.Next()) {
    const int vehiculo = Entero(v.FieldByName("CODIGO"));
    const int km = Entero(v.FieldByName("KILOMETROS"));
    const double horas = Numero(v.FieldByName("TOTAL_HORAS"));
    const auto plan_it = tareas.find(vehiculo);
    const std::vector<TTareaPlan>& plan = plan_it == tareas.end() ? kSinTareas : plan_it->second;

    // The rows today's counters give, in task order, and the maintenance
    // record of each (its order number goes to QMantto).
    std::vector<TFilaPendiente> nuevas;
    // Parallel to nuevas: one entry per pending row, so a task due by both kilometres and date
    // puts its record here twice, and a second lookup comes from TPedidos' memory.
    std::vector<int> manttos;
    const std::string s_matricula = v.FieldByName("MATRICULA").AsString();
    for (const TTareaPlan& t : plan) {
      // Kilometres, hours and date are judged separately, each against its own advance margin, so
      // one task gives from none to three rows. The fixed order lets an unchanged vehicle compare
      // equal to its stored rows.
      const QString estados[] = {EstadoKm(km, t.km_prox, config.KmAntelacion),
                                 EstadoHoras(horas, t.horas_prox, config.Horas_Antelacion),
                                 EstadoFecha(hoy, t.fecha_prox, config.DiasAntelacion)};
      for (const QString& estado : estados) {
        if (estado.isEmpty()) continue;
        nuevas.push_back({t.cod_tarea, t.tarea, Ansi(estado), s_matricula, prueba});
        manttos.push_back(t.cod_mantto);
      }
    }

    const auto guardadas_it = guardadas.find(vehiculo);
    const std::vector<TFilaPendiente>& antes = guardadas_it == guardadas.end() ? kSinFilas : guardadas_it->second;
    // Compared row by row and in order: two stored rows against the same two plus a third differ,
    // so both are deleted and three are appended. Two empty lists are equal and write nothing.
    if (nuevas != antes) {
      if (!antes.empty()) BorrarDeVehiculo(ctx, "Delete from QManttoPdte Where Matricula = :v", vehiculo);
      for (const TFilaPendiente& f : nuevas) {
        pendientes->Append();
        pendientes.Campo("MATRICULA").SetAsInteger(vehiculo);
        pendientes.Campo("S_MATRICULA").Assign(v.FieldByName("MATRICULA"));
        pendientes.Campo("TAREA").SetAsInteger(f.tarea);
        pendientes.Campo("S_TAREA").SetAsString(f.s_tarea);
        pendientes.Campo("ESTADO").SetAsString(f.estado);
        pendientes.Campo("fPrueba").SetAsBoolean(prueba);
        pendientes->Post();
      }
    }

    const auto aviso_it = avisos_guardados.find(vehiculo);
    // No pending row means no notice: the vehicle's QMantto rows go, if it had one.
    if (nuevas.empty()) {
      if (aviso_it != avisos_guardados.end()) BorrarDeVehiculo(ctx, "Delete from QMantto Where Cod_Matri = :v", vehiculo);
    } else {
      // The order number: the stored one, else the first a notice's record has.
      TValorCampo pedido = aviso_it == avisos_guardados.end() ? TValorCampo{} : aviso_it->second.num_pedido;
      for (const int mantto : manttos) {
        // A stored number wins and stops the search at once. When no record has a number either,
        // pedido stays as stored, null or empty, and causes no difference by itself.
        if (!pedido.nulo && !pedido.texto.empty()) break;
        if (const std::string& p = pedidos.De(vehiculo, mantto); !p.empty()) pedido = {false, p};
      }
      bool igual = aviso_it != avisos_guardados.end() && aviso_it->second.prueba == prueba &&
                   aviso_it->second.num_pedido == pedido;
      // Compares the copied fields with the vehicle's current ones and stops at the first
      // difference; a changed S_MARCA, for example, rewrites the notice although the pending rows
      // are the same.
      for (std::size_t i = 0; igual && i < kNumCamposAviso; ++i)
        igual = aviso_it->second.campos[i] == ValorDe(v.FieldByName(kCamposAviso[i].second));
      if (!igual) {
        // Locate also places the cursor on the row that Edit changes; if it finds none, a new row
        // is added instead.
        if (aviso_it != avisos_guardados.end() && avisos->Locate("COD_MATRI", vehiculo)) {
          avisos->Edit();
        } else {
          avisos->Append();
        }
        // A null number is not written: on an edited row the stored value was null already.
        if (!pedido.nulo) avisos.Campo("NUM_PEDIDO").SetAsString(pedido.texto);
        avisos.Campo("COD_MATRI").SetAsInteger(vehiculo);
        for (const auto& [destino, origen] : kCamposAviso) avisos.Campo(destino).Assign(v.FieldByName(origen));
        avisos.Campo("fPrueba").SetAsBoolean(prueba);
        avisos->Post();
      }
    }
    // Called for unchanged vehicles as well, and before the commit, so an exception thrown by it
    // skips Confirmar.
    if (durante) durante(vehiculo);
  }
  uow.Confirmar();
  return {"QManttoPdte", "QMantto"};
}

}  // namespace calc
