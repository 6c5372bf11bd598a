/*
 * Converts equipment maintenance, breakdown, fuel and control records, and links the fuel slots of
 * vehicles and equipment to their tanks. Steps that copy by code go through CopiarPorCodigo, and
 * steps that rewrite whole tables go through Recorrer167. The fuel steps share DepositosPorNombre,
 * which maps a tank's name to its code and stored name. They search it with a fuel's name, so they
 * depend on tanks having been named after their fuels, as NombreDepositos does. The maintenance
 * steps read their rows through nested queries, from equipment to maintenance to task.
 */
#include "app/migration/niveles_167_180.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "app/calc/calc_datos.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;

// Edit and Post surround the callback, so returning early from `arreglo` ends the work on that row
// but not the walk, and the row is still posted and counted.
template <typename F>
void Recorrer167(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// The tanks by name: the first row of a name answers.
std::map<std::string, std::pair<engine::TValue, engine::TValue>> DepositosPorNombre(const TNivelEnCurso& nivel) {
  // Tanks without a name are left out. The std::string key makes a later find exact, so a
  // difference in case or in spaces is a miss.
  std::map<std::string, std::pair<engine::TValue, engine::TValue>> depositos;
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, DEPOSITO From DepoCombus"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    if (!r.FieldByName("DEPOSITO").IsNull())
      depositos.try_emplace(r.FieldByName("DEPOSITO").AsString(), r.FieldByName("CODIGO").Value(),
                            r.FieldByName("DEPOSITO").Value());
  return depositos;
}

// Handles the three numbered fuel slots of a row. Each matching slot has its own Edit and Post, so
// a row with two matches is posted and counted twice.
void DepositosPropios(const TNivelEnCurso& nivel, std::string_view tabla) {
  const auto depositos = DepositosPorNombre(nivel);
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    for (const char* n : {"1", "2", "3"}) {
      const engine::TField& origen = t.Campo(std::string("S_DEPOSITO") + n);
      const engine::TField& combustible = t.Campo(std::string("S_COMBUSTIBLE") + n);
      // S_DEPOSITO is both the condition and a target: it must read exactly "Propio" and is then
      // overwritten with the tank's name. For instance, "Propio" in S_DEPOSITO2 with fuel "Diesel"
      // and tank 4 of that name gives DEPOSITO2 = 4 and S_DEPOSITO2 = "Diesel". A slot converted
      // this way no longer matches on another walk, unless the tank itself is called "Propio".
      if (origen.IsNull() || origen.AsString() != "Propio" || combustible.IsNull()) continue;
      const auto deposito = depositos.find(combustible.AsString());
      if (deposito == depositos.end()) continue;
      t->Edit();
      t.Campo(std::string("DEPOSITO") + n).SetValue(deposito->second.first);
      t.Campo(std::string("S_DEPOSITO") + n).SetValue(deposito->second.second);
      t->Post();
      nivel.Punto();
    }
  }
}

}  // namespace

// Replays the maintenance history: for each performed task with a defined interval it calls
// GuardarProxManttoEqui with that interval and the hours and date of the maintenance. The
// intervals are read once into a map, which spares a query on IntervalosEqui for each task.
void ProxManttoEquiposHistorial(TNivelEnCurso& nivel) {
  struct TIntervalo {
    int tarea;
    std::string s_tarea;
    int meses, dias, horas;
  };
  // The first interval of each task, brand and model.
  std::map<std::tuple<int, int, int>, TIntervalo> intervalos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select * Into Memory DbIntervalosEqui from IntervalosEqui"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const int tarea = calc::Entero(r.FieldByName("TAREA"));
      // try_emplace keeps the entry already present, so a later row with the same task, brand and
      // model is ignored. The cast to int drops any fraction of the hours: 250.75 becomes 250.
      intervalos.try_emplace(
          {tarea, calc::Entero(r.FieldByName("MARCA")), calc::Entero(r.FieldByName("MODELO"))},
          TIntervalo{tarea, calc::Texto(r.FieldByName("S_TAREA")).toStdString(), calc::Entero(r.FieldByName("INTERVALOMESES")),
                     calc::Entero(r.FieldByName("INTERVALODIAS")), int(calc::Numero(r.FieldByName("INTERVALOHORAS")))});
    }
  }
  calc::TConsulta equipos(nivel.ctx(), calc::TBase::Principal, {"Select * Into Memory DbEquipos From Equipos1"});
  for (engine::TEngineQuery& e = equipos.Abrir(); !e.Eof(); e.Next()) {
    calc::TConsulta mantto(nivel.ctx(), calc::TBase::Principal,
                           {"Select * Into Memory DbManttoEquipos From ManttoEquipos", "Where Cod_Equipo = :CodEqui"});
    mantto.Param("CodEqui").SetAsInteger(calc::Entero(e.FieldByName("CODIGO")));
    for (engine::TEngineQuery& m = mantto.Abrir(); !m.Eof(); m.Next()) {
      calc::TConsulta tareas(nivel.ctx(), calc::TBase::Principal,
                             {"Select * Into Memory DbTabla from TareasMttoEquiRealizadas", "Where Cod_Mantto = :ICodMantto"});
      tareas.Param("ICodMantto").SetAsInteger(calc::Entero(m.FieldByName("CODIGO")));
      for (engine::TEngineQuery& k = tareas.Abrir(); !k.Eof(); k.Next()) {
        // The task comes from the performed work and the brand and model from the equipment. All
        // three must match, as there is no fallback to an interval for the brand alone.
        const auto i = intervalos.find({calc::Entero(k.FieldByName("TAREA")), calc::Entero(e.FieldByName("MARCA_EQUI")),
                                        calc::Entero(e.FieldByName("MODELO_EQUI"))});
        if (i == intervalos.end()) continue;
        // A maintenance without an hours reading passes nullopt, which keeps "not recorded" apart
        // from a reading of 0.
        const engine::TField& horas = m.FieldByName("HORAS");
        calc::GuardarProxManttoEqui(nivel.ctx(), i->second.tarea, calc::Entero(m.FieldByName("CODIGO")),
                                    i->second.s_tarea, i->second.meses, i->second.dias, i->second.horas,
                                    calc::Entero(m.FieldByName("COD_EQUIPO")),
                                    horas.IsNull() ? std::nullopt : std::optional<double>(calc::Numero(horas)),
                                    calc::Fecha(m.FieldByName("FECHA")));
        nivel.Punto();
      }
    }
  }
}

// Gives each maintenance with a positive labour amount one line of its own. The lines are added to
// what HorRepManttoEqui already holds, whereas LineasDeRuedas empties its tables first.
void LineasManoObraManttoEqui(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "HorRepManttoEqui");
  calc::TConsulta equipos(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO From Equipos1"});
  for (engine::TEngineQuery& e = equipos.Abrir(); !e.Eof(); e.Next()) {
    calc::TConsulta mantto(nivel.ctx(), calc::TBase::Principal,
                           {"Select * Into Memory DbManttoEquipos From ManttoEquipos", "Where Cod_Equipo = :CodEqui"});
    mantto.Param("CodEqui").SetAsInteger(calc::Entero(e.FieldByName("CODIGO")));
    for (engine::TEngineQuery& m = mantto.Abrir(); !m.Eof(); m.Next()) {
      if (calc::Numero(m.FieldByName("IMPORTE_MO")) <= 0) continue;
      lineas->Append();
      lineas.Campo("COD_EQUIPO").Assign(e.FieldByName("CODIGO"));
      lineas.Campo("COD_MANTTO").Assign(m.FieldByName("CODIGO"));
      // IMPORTE is taken as stored, not worked out from hours and price. These fields have to be
      // in place before CadenaDinero runs on the new row, and Post comes after both.
      Asignar(m, lineas.t(),
              {{"FECHA", "FECHA"}, {"HORAS_TRABAJO", "HORAS_TRABAJO"}, {"PRECIO_HORA", "PRECIO_MOB"},
               {"IMPORTE", "IMPORTE_MO"}, {"TIPO_DESCUENTO", "TIPO_DESCUENTO"}, {"TIPO_IMPUESTO", "TIPO_IMPUESTO"},
               {"S_OPERARIO", "OPERARIOS"}});
      CadenaDinero(tasas, lineas.t());
      MarcarPrueba(lineas.t());
      lineas->Post();
      nivel.Punto();
    }
  }
}

void EquipoRepuManttoEqui(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo mantto(nivel.ctx(), "ManttoEquipos", {"COD_EQUIPO"});
  CopiarPorCodigo(nivel, "RepuManttoEqui", "COD_MANTTO", mantto, {{"COD_EQUIPO", "COD_EQUIPO"}});
}

// Turns state "P" into "T" and leaves other states and empty ones alone. This is AveriasEqui;
// EstadoNumericoAverias reads the letters of another table, Averias.
void EstadoPendienteAveriasEqui(TNivelEnCurso& nivel) {
  calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, "AveriasEqui");
  for (averias->First(); !averias->Eof(); averias->Next()) {
    if (averias.Campo("ESTADO").IsNull() || averias.Campo("ESTADO").AsString() != "P") continue;
    averias->Edit();
    averias.Campo("ESTADO").SetAsString("T");
    averias->Post();
    nivel.Punto();
  }
}

// COD_EQUIPO plays two parts: in the breakdown tables it is the key that finds the equipment,
// while in Equipos1 it is a data column, separate from CODIGO, that ends up in S_COD_EQUI.
void EquipoAveriasEqui(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1",
                                {"EMPRESA", "S_EMPRESA", "MATRI_EQUI", "MARCA_EQUI", "S_MARCA_EQUI", "MODELO_EQUI",
                                 "S_MODELO_EQUI", "S_TIPO_EQUI", "COD_EQUIPO"});
  for (const char* tabla : {"AveriasEqui", "HistoAverEqui"})
    CopiarPorCodigo(nivel, tabla, "COD_EQUIPO", equipos,
                    {{"EMPRESA", "EMPRESA"}, {"S_EMPRESA", "S_EMPRESA"}, {"S_MATRI_EQUI", "MATRI_EQUI"},
                     {"MARCA_EQUI", "MARCA_EQUI"}, {"S_MARCA_EQUI", "S_MARCA_EQUI"}, {"MODELO_EQUI", "MODELO_EQUI"},
                     {"S_MODELO_EQUI", "S_MODELO_EQUI"}, {"S_EQUIPO", "S_TIPO_EQUI"}, {"S_COD_EQUI", "COD_EQUIPO"}});
}

void DepositosCombusEqui(TNivelEnCurso& nivel) {
  const auto depositos = DepositosPorNombre(nivel);
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "CombusEqui");
  for (t->First(); !t->Eof(); t->Next()) {
    for (const std::string n : {"1", "2", "3"}) {
      const engine::TField& nombre = t.Campo("S_COMBUSTIBLE" + n);
      if (nombre.IsNull()) continue;
      const auto deposito = depositos.find(nombre.AsString());
      // A slot whose fuel names no tank is skipped whole, so its hours and average consumption are
      // not recalculated either.
      if (deposito == depositos.end()) continue;
      t->Edit();
      t.Campo("DEPOSITO" + n).SetValue(deposito->second.first);
      const engine::TField& propio = t.Campo("COMBUS_PROPIO" + n);
      // Writes "SI" for own fuel and leaves the text alone otherwise, unlike
      // TextoCombusPropioEqui, which writes "NO" as well.
      if (!propio.IsNull() && propio.AsBoolean()) t.Campo("S_COMBUS_PROPIO" + n).SetAsString("SI");
      t.Campo("S_DEPOSITO" + n).Assign(nombre);
      const app::shell::TCurrency horas = LeerMonedaCero(t.Campo("HORAS_ACT" + n)) - LeerMonedaCero(t.Campo("HORAS_ANT" + n));
      EscribirMoneda(t.Campo("HORAS_TRABAJO" + n), horas);
      // Guards the division. Readings of 1250 and 1200 give 50 hours, and 400 units give an
      // average of 8. With 0 or negative hours the difference is still stored, but CONSUMO_MEDIO
      // keeps its old value.
      if (horas > 0) {
        t.Campo("CONSUMO_MEDIO" + n).SetAsFloat(calc::Numero(t.Campo("CANTIDAD" + n)) / app::shell::Real(horas));
      }
      t->Post();
      nivel.Punto();
    }
  }
}

void TextoCombusPropioEqui(TNivelEnCurso& nivel) {
  Recorrer167(nivel, "CombusUsaEqui", [](calc::TTabla& t) {
    const engine::TField& propio = t.Campo("COMBUS_PROPIO");
    // An empty flag counts as not own, so each row ends with either "SI" or "NO".
    t.Campo("S_COMBUS_PROPIO").SetAsString(!propio.IsNull() && propio.AsBoolean() ? "SI" : "NO");
  });
}

void EmpresaControlesEqui(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"EMPRESA", "S_EMPRESA"});
  for (const char* tabla : {"DatosControlesEqui", "HistoControlesEqui"})
    CopiarPorCodigo(nivel, tabla, "COD_EQUIPO", equipos, {{"EMPRE_EQUI", "EMPRESA"}, {"S_EMPRE_EQUI", "S_EMPRESA"}});
}

void HorasTrabajosEqui(TNivelEnCurso& nivel) {
  Recorrer167(nivel, "TrabajosEqui", [](calc::TTabla& t) {
    EscribirMoneda(t.Campo("HORAS_TRABAJO"),
                   LeerMonedaCero(t.Campo("HORAS_ACTUAL")) - LeerMonedaCero(t.Campo("HORAS_ANTERIOR")));
  });
}

// Gives ESTADO_AVER a number from the letter in ESTADO: "T" becomes 0 and "R" becomes 1. With
// another letter or an empty state the number stays as it was.
void EstadoNumericoAverias(TNivelEnCurso& nivel) {
  Recorrer167(nivel, "Averias", [](calc::TTabla& t) {
    const engine::TField& estado = t.Campo("ESTADO");
    if (estado.IsNull()) return;
    if (estado.AsString() == "T") t.Campo("ESTADO_AVER").SetAsInteger(0);
    if (estado.AsString() == "R") t.Campo("ESTADO_AVER").SetAsInteger(1);
  });
}

void DepositosPropiosCombustible(TNivelEnCurso& nivel) { DepositosPropios(nivel, "Combustible"); }
void DepositosPropiosHistoCombustible(TNivelEnCurso& nivel) { DepositosPropios(nivel, "HistoCombustible"); }

}  // namespace migracion
