/*
 * Fills the local ListaCombus table with one row per filled refuelling line, and decides which
 * report prints them and in what order. PrepararListaCombus empties the table, collects the chosen
 * vehicles in memory, reads refuellings with the clause from ClausulaListaCombus and hands each
 * matching record to CopiarLineas, which splits its three numbered groups of fields. Owners are
 * found by code, so one query can serve many vehicles, and equipment follows the same path with
 * its own column names. The rows go in under one local unit of work, opened after the old rows are
 * deleted and confirmed at the end.
 */
#include "app/fuel/informe_lista_combus.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "common/util_sistema.h"

namespace fuel {
namespace {

// " Where " before the first condition, " and " before the others.
void AnadirListaCombus(std::string& clausula, const std::string& parte) {
  clausula += clausula.empty() ? " Where " : " and ";
  clausula += parte;
}

// "((Campo1 op v) or (Campo2 op v) or (Campo3 op v))".
std::string TresLineasListaCombus(const char* campo, const char* op, const std::string& valor) {
  std::string r = "(";
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) r += " or ";
    r += "(" + std::string(campo) + std::to_string(n) + " " + op + " " + valor + ")";
  }
  return r + ")";
}

// One staged row per filled line of the current record of `q`.
struct TDuenoLinea {
  // These values are repeated on each staged row of the owner. For equipment they come from its
  // own code, make, model and plate columns, not from the vehicle's.
  QString empresa, cod_unidad, marca, modelo, matricula, tipo;
  int codigo = 0;
  bool equipo = false;
  bool historico = false;  // a history line's distance only when its odometer went up
};

// The chosen owners, each findable by its code.
struct TDuenos {
  std::vector<TDuenoLinea> lista;
  // Holds positions in lista rather than pointers, which would break when the vector grows.
  std::unordered_map<int, std::size_t> por_codigo;
  bool Tiene(int codigo) const { return por_codigo.count(codigo) > 0; }
};

// The columns an owner's row names its code, company, unit, make, model,
// plate and type with.
struct TColumnasDueno {
  const char* codigo;
  const char* empresa;
  const char* cod_unidad;
  const char* marca;
  const char* modelo;
  const char* matricula;
  const char* tipo;
};

// The query must stand on the owner's row. If a code repeats, emplace keeps the first position, so
// lines go to the first owner, although the second still enters lista and counts there.
void AnadirDueno(TDuenos& duenos, engine::TEngineQuery& q, const TColumnasDueno& col, bool equipo, bool historico) {
  TDuenoLinea d;
  d.equipo = equipo;
  d.historico = historico;
  d.codigo = calc::Entero(q.FieldByName(col.codigo));
  d.empresa = calc::Texto(q.FieldByName(col.empresa));
  d.cod_unidad = calc::Texto(q.FieldByName(col.cod_unidad));
  d.marca = calc::Texto(q.FieldByName(col.marca));
  d.modelo = calc::Texto(q.FieldByName(col.modelo));
  d.matricula = calc::Texto(q.FieldByName(col.matricula));
  d.tipo = calc::Texto(q.FieldByName(col.tipo));
  // Must run before push_back: the size at this point is the index the new owner is about to get.
  duenos.por_codigo.emplace(d.codigo, duenos.lista.size());
  duenos.lista.push_back(std::move(d));
}

void CopiarLineas(engine::TEngineQuery& q, const TDuenoLinea& d, calc::TTabla& lista, int& filas) {
  for (int n = 1; n <= 3; ++n) {
    const std::string s = std::to_string(n);
    const auto c = [&](const std::string& base) -> engine::TField& { return q.FieldByName(base + s); };
    // A line without a fuel code counts as not filled, even if it holds other values.
    if (calc::Entero(c("COMBUSTIBLE")) < 1) continue;
    lista->Append();
    const auto texto = [&](const char* campo, const QString& valor) {
      lista.Campo(campo).SetAsString(calc::Ansi(valor));
    };
    texto("EMPRESA", d.empresa);
    texto("COD_UNIDAD", d.cod_unidad);
    texto("MARCA", d.marca);
    texto("MODELO", d.modelo);
    texto("S_MATRICULA", d.matricula);
    texto("TIPO_VEHI", d.tipo);
    lista.Campo("MATRICULA").SetAsInteger(d.codigo);
    lista.Campo("FECHA").Assign(c("FECHA"));
    // Equipment gets 0 for both readings, so its distance is 0 and no consumption per 100 km is
    // set; its use is measured in hours below.
    const int km_ant = d.equipo ? 0 : calc::Entero(c("KM_ANTERIOR"));
    const int km_act = d.equipo ? 0 : calc::Entero(c("KM_ACTUAL"));
    lista.Campo("KM_ANTERIOR").SetAsInteger(km_ant);
    lista.Campo("KM_ACTUAL").SetAsInteger(km_act);
    const double recorrido = km_act - km_ant;
    // Going from 10,000 to 9,500 km, a live line stores -500 while a history line leaves the
    // distance unset.
    if (!d.historico || recorrido > 0) lista.Campo("RECORRIDO").SetAsFloat(recorrido);
    const double cantidad = calc::Numero(c("CANTIDAD"));
    lista.Campo("CANTIDAD").SetAsFloat(cantidad);
    lista.Campo("PRECIO").SetAsFloat(calc::Numero(c("PRECIO")));
    lista.Campo("IMPORTE").SetAsFloat(calc::Numero(c("IMPORTE")));
    lista.Campo("TIPO_DESCUENTO").SetAsFloat(calc::Numero(c("TIPO_DESCUENTO_")));
    lista.Campo("DESCUENTO").SetAsFloat(calc::Numero(c("DESCUENTO_")));
    lista.Campo("TOTAL").SetAsFloat(calc::Numero(c("TOTAL_")));
    lista.Campo("COMBUSTIBLE").Assign(c("S_COMBUSTIBLE"));
    // Equipment records name their hour fields differently, so the base is chosen here before the
    // line number is added.
    const double h_ant = calc::Numero(c(d.equipo ? "HORAS_ANT" : "H_ANTERIOR"));
    const double h_act = calc::Numero(c(d.equipo ? "HORAS_ACT" : "H_ACTUAL"));
    lista.Campo("H_ANTERIOR").SetAsFloat(h_ant);
    lista.Campo("H_ACTUAL").SetAsFloat(h_act);
    // The guard keeps the divisor above zero: from 100 to 110 hours with 30 litres gives 10 hours
    // and 3 litres per hour. Otherwise both fields stay unset.
    if (h_act > h_ant) {
      lista.Campo("HORAS_TRABAJO").SetAsFloat(h_act - h_ant);
      lista.Campo("CONSU_MEDIO_H").SetAsFloat(cantidad / (h_act - h_ant));
    }
    // The same rule as ConsumoPor100Km: 40 litres over 400 km give 10, and a distance of zero or
    // less gives nothing.
    if (recorrido > 0) lista.Campo("CONSUMOMEDIO").SetAsFloat(cantidad * 100 / recorrido);
    lista.Campo("REPOS_POR").Assign(c("S_REPOS_POR"));
    lista.Campo("FORMAPAGO").Assign(c(d.equipo ? "S_FORMAPAGO" : "S_FORMA_PAGO"));
    lista.Campo("DEPOSITO").Assign(c("S_DEPOSITO"));
    lista.Campo("C_PROPIO").Assign(c("S_COMBUS_PROPIO"));
    lista.Campo("ORDEN_COMBUS").SetAsInteger(calc::Entero(c("ORDEN_COMBUS")));
    lista.Campo("SURTIDOR").Assign(c("S_SURTIDOR"));
    lista.Campo("NOTAS").Assign(c("NOTAS_"));
    lista->Post();
    ++filas;
  }
}

}  // namespace

// An explicit listing decides alone. Without one, the first filter set wins in the order driver,
// payment method, tank, pump: a filter with tank 3 and payment method 2 gives the payment report.
// A fuel filter by itself does not change the report.
TInformeListaCombus ElegirInformeListaCombus(const TCriteriosListaCombus& c) {
  switch (c.listado) {
    case TListadoCombus::Combustible:
      return TInformeListaCombus::ListaCombus;
    case TListadoCombus::Depositos:
      return TInformeListaCombus::Depositos;
    case TListadoCombus::Surtidores:
      return TInformeListaCombus::Surtidores;
    case TListadoCombus::ReposPor:
      return TInformeListaCombus::ReposPor;
    case TListadoCombus::FormasPago:
      return TInformeListaCombus::FormaPago;
    case TListadoCombus::Ninguno:
      break;
  }
  const TFiltroCombusVehi& f = c.filtro;
  if (f.RepostadoPor > 0) return TInformeListaCombus::ReposPor;
  if (f.FormaPago > 0) return TInformeListaCombus::FormaPago;
  if (f.Deposito > 0) return TInformeListaCombus::Depositos;
  if (f.Surtidor > 0) return TInformeListaCombus::Surtidores;
  return TInformeListaCombus::ImpriCombus;
}

const char* FormularioListaCombus(TInformeListaCombus informe) {
  switch (informe) {
    case TInformeListaCombus::ListaCombus:
      return "TFormListaCombus";
    case TInformeListaCombus::ImpriCombus:
      return "TFormImpriCombus";
    case TInformeListaCombus::Depositos:
      return "TFormImpriDepositos";
    case TInformeListaCombus::Surtidores:
      return "TFormImpriSurtidores";
    case TInformeListaCombus::FormaPago:
      return "TFormImpriFormaPago";
    case TInformeListaCombus::ReposPor:
      return "TFormImpriReposPorVehi";
  }
  return "";
}

// The column a report groups by comes right after the company, so the rows of a group are
// contiguous. The two listings differ in whether fuel or vehicle comes first. The code comes last
// and settles rows of the same date.
std::string OrdenListaCombus(TInformeListaCombus informe) {
  const char* grupo = "";
  switch (informe) {
    case TInformeListaCombus::ListaCombus:
      return "Order By Empresa, Combustible, S_Matricula, Matricula, Fecha, Codigo";
    case TInformeListaCombus::ImpriCombus:
      return "Order By Empresa, S_Matricula, Matricula, Combustible, Fecha, Codigo";
    case TInformeListaCombus::Depositos:
      grupo = "Deposito";
      break;
    case TInformeListaCombus::Surtidores:
      grupo = "Surtidor";
      break;
    case TInformeListaCombus::FormaPago:
      grupo = "FormaPago";
      break;
    case TInformeListaCombus::ReposPor:
      grupo = "Repos_Por";
      break;
  }
  return std::string("Order By Empresa, ") + grupo + ", Combustible, S_Matricula, Matricula, Fecha, Codigo";
}

// Builds the condition that selects whole records, and returns an empty string when nothing is
// asked. Each criterion is tested over the three lines on its own, so one line may meet the tank
// and another the fuel; CopiarLineas then stages the record's filled lines without testing them
// again.
std::string ClausulaListaCombus(const char* campo_dueno, int dueno, const TCriteriosListaCombus& c) {
  const TFiltroCombusVehi& f = c.filtro;
  std::string r;
  if (dueno > 0) AnadirListaCombus(r, std::string(campo_dueno) + " = " + std::to_string(dueno));
  const auto fecha = [](const QDate& d) { return "'" + common::FechaSql(d).toStdString() + "'"; };
  if (f.Desde.isValid()) AnadirListaCombus(r, TresLineasListaCombus("Fecha", ">=", fecha(f.Desde)));
  if (f.Hasta.isValid()) AnadirListaCombus(r, TresLineasListaCombus("Fecha", "<=", fecha(f.Hasta)));
  struct {
    const char* campo;
    int codigo;
    TListadoCombus listado;
    const char* op;
  } const partes[] = {{"Deposito", f.Deposito, TListadoCombus::Depositos, ">"},
                      {"Surtidor", f.Surtidor, TListadoCombus::Surtidores, ">"},
                      {"Forma_Pago", f.FormaPago, TListadoCombus::FormasPago, ">"},
                      {"Repostado_Por", f.RepostadoPor, TListadoCombus::ReposPor, nullptr},
                      {"Combustible", f.Combustible, TListadoCombus::Combustible, ">"}};
  for (const auto& p : partes) {
    // Tank 3 gives ((Deposito1 = 3) or (Deposito2 = 3) or (Deposito3 = 3)). The tank listing with
    // no tank chosen asks > 0 instead, so at least one line must name a tank.
    if (p.codigo > 0) {
      AnadirListaCombus(r, TresLineasListaCombus(p.campo, "=", std::to_string(p.codigo)));
    } else if (c.listado == p.listado && p.op != nullptr) {
      // (The driver listing without a driver asks nothing: a line with no
      // driver is listed too, an empty driver being no number at all.)
      AnadirListaCombus(r, TresLineasListaCombus(p.campo, p.op, "0"));
    }
  }
  return r;
}

// Returns the number of rows staged. The vehicle code matters just when VehiSele is 0, and
// progress advances one step per chosen vehicle and per piece of equipment.
int PrepararListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, int vehiculo,
                        const app::shell::TFiltroVehiculos& vehiculos, app::lists::TProgreso& progreso,
                        bool historico) {
  // The old rows go first, so the early returns below leave an empty list and not the previous
  // report's rows.
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete From ListaCombus"}).Ejecutar();
  // Below 0 selects nothing, 0 the single vehicle given, and above 0 those that pass the filter.
  if (c.VehiSele < 0) return 0;
  const bool uno = c.VehiSele == 0;
  if (uno && vehiculo <= 0) return 0;
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaCombus");
  // The selected vehicle is still subject to the vehicle filter; the
  // history's vehicles go by their original code.
  std::string cond = calc::CondicionVehiculos(vehiculos, historico ? 0 : (uno ? vehiculo : 0));
  // The filter helper was given 0 for the history, so the single vehicle is added here by its
  // original code, joined with Where or and depending on whether the filter produced a condition.
  if (historico && uno) cond += (cond.empty() ? " Where " : " and ") + std::string("Cod_Matri = ") + std::to_string(vehiculo);
  // What each vehicle's lines take of it, and no more.
  calc::TConsulta matri(ctx, calc::TBase::Principal,
                        {std::string("Select ") + (historico ? "Cod_Matri" : "Codigo") +
                             ", S_Empresa, Cod_Unidad, S_Marca, S_Modelo, Matricula, S_TipoVehi Into Memory DbMatri",
                         std::string("from ") + (historico ? "HistoMatriculas" : "Matriculas") + cond});
  // The chosen vehicles, by their code; the refuellings of all of them are
  // read in one query and each line goes to its vehicle (a vehicle's lines
  // in the order its own query gives them).
  const TColumnasDueno columnas_vehiculo{historico ? "Cod_Matri" : "Codigo", "S_Empresa", "Cod_Unidad", "S_Marca",
                                         "S_Modelo", "Matricula", "S_TipoVehi"};
  TDuenos vehiculos_elegidos;
  engine::TEngineQuery& m = matri.Abrir();
  for (m.First(); !m.Eof(); m.Next()) AnadirDueno(vehiculos_elegidos, m, columnas_vehiculo, false, historico);
  int filas = 0;
  // With no vehicle to report there is nothing to write, so no unit of work is opened.
  if (vehiculos_elegidos.lista.empty()) return filas;
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, calc::TBase::Local);
  // Shared by vehicles and equipment. A dueno of 0 reads the records of every owner that meet the
  // criteria, and the lookup below drops those whose owner was not chosen.
  const auto copiar = [&](const char* tabla, const char* campo_dueno, int dueno, const TDuenos& duenos) {
    calc::TConsulta combus(ctx, calc::TBase::Principal,
                           {"Select * Into Memory DbCombus", std::string("from ") + tabla +
                                                                 ClausulaListaCombus(campo_dueno, dueno, c)});
    engine::TEngineQuery& r = combus.Abrir();
    for (r.First(); !r.Eof(); r.Next()) {
      const auto it = duenos.por_codigo.find(calc::Entero(r.FieldByName(campo_dueno)));
      if (it != duenos.por_codigo.end()) CopiarLineas(r, duenos.lista[it->second], lista, filas);
    }
  };
  copiar(historico ? "HistoCombustible" : "Combustible", "Matricula", uno ? vehiculo : 0, vehiculos_elegidos);
  // The steps come after the copy because the vehicles are read together in one query, not one by
  // one.
  for (std::size_t i = 0; i < vehiculos_elegidos.lista.size(); ++i) progreso.Paso();
  // Equipment is staged for live data alone; the history ignores ConEquipos.
  if (c.ConEquipos && !historico) {
    // The chosen vehicles' equipment, and their refuellings, each read once.
    calc::TConsulta equipos(ctx, calc::TBase::Principal,
                            {"Select * Into Memory BdEqui from Equipos1",
                             uno ? "Where Matri_Vehi = " + std::to_string(vehiculo) : std::string("Where Matri_Vehi > 0")});
    const TColumnasDueno columnas_maquina{"Codigo", "S_Empresa", "Cod_Equipo", "S_Marca_Equi", "S_Modelo_Equi",
                                          "Matri_Equi", "S_Tipo_Equi"};
    TDuenos maquinas;
    engine::TEngineQuery& e = equipos.Abrir();
    for (e.First(); !e.Eof(); e.Next()) {
      // When all vehicles are asked for, the query returns equipment fitted to any vehicle, so
      // this test keeps that of the vehicles that passed the filter.
      if (vehiculos_elegidos.Tiene(calc::Entero(e.FieldByName("Matri_Vehi"))))
        AnadirDueno(maquinas, e, columnas_maquina, true, false);
    }
    // Without this test an empty list would pass 0 as the owner and read CombusEqui for every
    // machine, to stage nothing.
    if (!maquinas.lista.empty()) {
      // One machine with code 12 narrows the query to Cod_Equipo = 12; two or more are read
      // without an owner condition and sorted out by the lookup.
      copiar("CombusEqui", "Cod_Equipo", maquinas.lista.size() == 1 ? maquinas.lista.front().codigo : 0, maquinas);
    }
    for (std::size_t i = 0; i < maquinas.lista.size(); ++i) progreso.Paso();
  }
  // Vehicle and equipment rows are confirmed together; an exception before this point leaves the
  // unit unconfirmed.
  unidad.Confirmar();
  return filas;
}

}  // namespace fuel
