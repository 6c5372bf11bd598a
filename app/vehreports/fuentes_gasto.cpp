/*
 * Adds up what vehicles and equipment cost, source by source, from live tables and their history
 * twins, for one owner or for the whole fleet. Both kinds of public function call the same
 * internal source functions, which take the owner field and a code: above 0 for one owner, 0 for
 * every owner. Each builds its SQL condition, sums the lines into a map keyed by owner code and
 * pairs live with history; the one-owner functions then pick their own entry. The last part
 * applies the same scheme to first and last odometer readings and to the distance covered between
 * refuellings.
 */
#include "app/vehreports/fuentes_gasto.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;

// Keeps "nothing counted" apart from zero: empty plus empty stays empty, empty plus 5 gives 5, and
// 3 plus empty stays 3.
void Acumular(TSuma& suma, const TSuma& valor) {
  if (!valor) return;
  suma = suma.value_or(0.0) + *valor;
}

// The three amounts accumulate independently, so one can stay empty while the others hold a
// number.
void TImportes::Sumar(const TImportes& otro) {
  Acumular(Base, otro.Base);
  Acumular(Impuestos, otro.Impuestos);
  Acumular(Total, otro.Total);
}

void TSumasGasto::Sumar(const TSumasGasto& otro) {
  ManoObra.Sumar(otro.ManoObra);
  Material.Sumar(otro.Material);
}

// Adds the history onto a copy of the live sums, leaving both halves as they were.
TSumasGasto TGastoFuente::Juntos() const {
  TSumasGasto s = Vivo;
  s.Sumar(Historico);
  return s;
}

namespace {

// The first criterion opens the clause with " Where ", the later ones join with " and ".
// LineasFlota strips exactly that opening text, so the two must change together.
void AnadirCondicionFuente(std::string& condicion, const std::string& criterio) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}

std::string FechaFuente(const QDate& fecha) { return "'" + common::FechaSql(fecha).toStdString() + "'"; }

// Whose lines a source reads: the owner field, and one owner's code or
// (0) every owner's, each apart.
struct TDuenoFuente {
  const char* campo;
  // The default 0 is what the fleet functions rely on when they give only the field.
  int codigo = 0;
};

// The lines of the owner (or of all) within the period on `campo_fecha`;
// `extra` is one more criterion (empty: none).
std::string CondicionDueno(const TDuenoFuente& dueno, const std::string& campo_fecha, const TPeriodoGasto& periodo,
                           const std::string& extra = {}) {
  // Both dates are inclusive, and an invalid date leaves its side open. Code 7 on Matricula with
  // only a start date gives " Where Matricula = 7 and Fecha >= '...'"; with no criterion at all
  // the result is an empty string, which the queries can append as it is.
  std::string c;
  if (dueno.codigo > 0) AnadirCondicionFuente(c, std::string(dueno.campo) + " = " + std::to_string(dueno.codigo));
  if (periodo.Desde.isValid()) AnadirCondicionFuente(c, campo_fecha + " >= " + FechaFuente(periodo.Desde));
  if (periodo.Hasta.isValid()) AnadirCondicionFuente(c, campo_fecha + " <= " + FechaFuente(periodo.Hasta));
  if (!extra.empty()) AnadirCondicionFuente(c, extra);
  return c;
}

template <class T>
using TPorDueno = std::unordered_map<int, T>;

// The SUM of each field over the selected lines, per owner; an owner
// without lines is missing, empty sums where no line counted. One owner's
// sums are the engine's SUM; every owner's are read in one query of the
// lines' owner and fields and summed here as SUM does (a null adds
// nothing, a sum of nulls alone stays empty).
TPorDueno<std::vector<TSuma>> SumasFuente(const calc::CalcContext& ctx, const std::string& tabla,
                                          const std::vector<std::string>& campos, const TDuenoFuente& dueno,
                                          const std::string& condicion) {
  TPorDueno<std::vector<TSuma>> r;
  std::string select = "Select ";
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (i > 0) select += ", ";
    // The columns are named by position, so reading does not depend on field names: Total as the
    // first field becomes "SUM(Total) as S0" for one owner and "Total as S0" for all.
    select += (dueno.codigo > 0 ? "SUM(" + campos[i] + ")" : campos[i]) + " as S" + std::to_string(i);
  }
  if (dueno.codigo <= 0) select += std::string(", ") + dueno.campo + " as DUENO_FUENTE";
  TConsulta q(ctx, TBase::Principal, {select, "Into Memory DbFuenteGasto", "from " + tabla + " " + condicion});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // The query for one owner has no owner column, so its known code is the key; for the fleet the
    // key comes from each line.
    std::vector<TSuma>& sumas = r[dueno.codigo > 0 ? dueno.codigo : calc::Entero(q.Campo("DUENO_FUENTE"))];
    // Sized before the nulls are looked at, so an owner whose values are all null still gets one
    // empty sum per field. Callers index the vector without checking its length.
    sumas.resize(campos.size());
    for (std::size_t i = 0; i < campos.size(); ++i) {
      const engine::TField& f = q.Campo("S" + std::to_string(i));
      if (!f.IsNull()) Acumular(sumas[i], f.AsFloat());
    }
  }
  return r;
}

// Base, taxes and total of a line table.
TPorDueno<TImportes> ImportesFuente(const calc::CalcContext& ctx, const std::string& tabla, const TDuenoFuente& dueno,
                                    const std::string& condicion, const char* base = "Base_Imponible",
                                    const char* impuestos = "Impuestos", const char* total = "Total") {
  TPorDueno<TImportes> r;
  for (const auto& [codigo, s] : SumasFuente(ctx, tabla, {base, impuestos, total}, dueno, condicion)) {
    // Follows the order of the fields requested above. The field names are parameters because some
    // tables name an amount differently, as the route expenses do with the base.
    r[codigo] = {s[0], s[1], s[2]};
  }
  return r;
}

// Adds each owner's `de` into `en`, through `dentro` (where in the
// owner's value it goes).
template <class T, class U, class F>
void SumarPorDueno(TPorDueno<T>& en, const TPorDueno<U>& de, F dentro) {
  // Creates the owner's entry on first use, so an owner with parts but no labour ends up with
  // empty labour sums. `dentro` must return a reference into the entry; with a copy the addition
  // would be lost.
  for (const auto& [codigo, valor] : de) dentro(en[codigo]).Sumar(valor);
}

// External work: its labour and its materials.
TPorDueno<TSumasGasto> TrabajoExternoFuente(const calc::CalcContext& ctx, const std::string& tabla,
                                            const TDuenoFuente& dueno, const std::string& condicion) {
  TPorDueno<TSumasGasto> r;
  for (const auto& [codigo, s] :
       SumasFuente(ctx, tabla,
                   {"Base_Imponible_Mob", "Impuestos_Mob", "Total_Mob", "Base_Imponible_Mat", "Impuestos_Mat",
                    "Total_Mat"},
                   dueno, condicion)) {
    TSumasGasto& g = r[codigo];
    // The fields were requested with labour in the first three places and materials in the last
    // three.
    g.ManoObra = {s[0], s[1], s[2]};
    g.Material = {s[3], s[4], s[5]};
  }
  return r;
}

// A source of line tables: labour, parts and optional external work, each
// with its history twin.
struct TTablasFuente {
  const char* mano_obra;
  const char* histo_mano_obra;
  const char* repuestos;
  const char* histo_repuestos;
  // Sources without external work give only the first four names, and these two stay null.
  const char* externo = nullptr;
  const char* histo_externo = nullptr;
};

TPorDueno<TSumasGasto> LineasFuente(const calc::CalcContext& ctx, const TDuenoFuente& dueno,
                                    const TPeriodoGasto& periodo, const char* mano_obra, const char* repuestos,
                                    const char* externo) {
  TPorDueno<TSumasGasto> g;
  // Labour and parts share one condition on Fecha. External work is dated by Fecha_Ini, so it gets
  // a condition of its own below.
  const std::string c = CondicionDueno(dueno, "Fecha", periodo);
  SumarPorDueno(g, ImportesFuente(ctx, mano_obra, dueno, c), [](TSumasGasto& s) -> TImportes& { return s.ManoObra; });
  SumarPorDueno(g, ImportesFuente(ctx, repuestos, dueno, c), [](TSumasGasto& s) -> TImportes& { return s.Material; });
  if (externo != nullptr) {
    // External work carries both labour and materials, so it is added to the whole entry: workshop
    // labour of 100 and external labour of 50 give 150 in ManoObra.
    SumarPorDueno(g, TrabajoExternoFuente(ctx, externo, dueno, CondicionDueno(dueno, "Fecha_Ini", periodo)),
                  [](TSumasGasto& s) -> TSumasGasto& { return s; });
  }
  return g;
}

// Each owner's live and history sums.
TPorDueno<TGastoFuente> VivoHistorico(const TPorDueno<TSumasGasto>& vivo, const TPorDueno<TSumasGasto>& historico) {
  // An owner found in only one of the two maps still gets an entry, with the other half empty.
  // Plain assignment is enough because each map holds an owner once.
  TPorDueno<TGastoFuente> r;
  for (const auto& [codigo, s] : vivo) r[codigo].Vivo = s;
  for (const auto& [codigo, s] : historico) r[codigo].Historico = s;
  return r;
}

TPorDueno<TGastoFuente> GastoTablasFuente(const calc::CalcContext& ctx, const TDuenoFuente& dueno,
                                          const TPeriodoGasto& periodo, const TTablasFuente& t) {
  return VivoHistorico(LineasFuente(ctx, dueno, periodo, t.mano_obra, t.repuestos, t.externo),
                       LineasFuente(ctx, dueno, periodo, t.histo_mano_obra, t.histo_repuestos, t.histo_externo));
}

// Controls: base + traffic fee + consortium (when the base is not empty).
TPorDueno<TSumasGasto> ControlesFuente(const calc::CalcContext& ctx, const std::string& tabla,
                                       const TDuenoFuente& dueno, const std::string& condicion) {
  TPorDueno<TSumasGasto> r;
  for (const auto& [codigo, s] : SumasFuente(ctx, tabla, {"Base_Imponible", "Tasa_Trafico", "Consorcio", "Impuestos", "Total"},
                                             dueno, condicion)) {
    // Controls have no materials; their whole amount is kept as labour.
    TImportes& i = r[codigo].ManoObra;
    // Sums of 100 for the base, 20 for the fee and 5 for the consortium give 125. Without a base
    // it stays empty even if there are fees. The total is read from its own field, not worked out
    // from these parts.
    if (s[0]) i.Base = *s[0] + ValorSuma(s[1]) + ValorSuma(s[2]);
    i.Impuestos = s[3];
    i.Total = s[4];
  }
  return r;
}

// The lines 1 to 3 of every owner's records of `tabla` (refuellings: each
// line with its own date FECHAn and, with `tipo` above 0, its own fuel
// `filtro`n), all three read in one query: for each line within the period
// (and of that fuel) `cada` gets its owner, and the values of `campos`
// (each name + n) in their order, empty where null. A line counts as the
// per-line conditions of a SQL query would count it: a null date is out of
// any bounded period, a null fuel out of a chosen one.
void LineasFlota(const calc::CalcContext& ctx, const std::string& tabla, const TDuenoFuente& dueno,
                 const TPeriodoGasto& periodo, const std::vector<std::string>& campos, const char* filtro, int tipo,
                 const std::function<void(int dueno, const std::vector<TSuma>& valores)>& cada) {
  std::string select = std::string("Select ") + dueno.campo + " as DUENO_FUENTE";
  std::string donde;
  bool todas = false;  // a line without a condition: every record
  for (int n = 1; n <= 3; ++n) {
    const std::string l = std::to_string(n);
    select += ", Fecha" + l + " as F" + l;
    for (std::size_t i = 0; i < campos.size(); ++i) select += ", " + campos[i] + l + " as S" + l + "_" + std::to_string(i);
    const std::string extra = tipo > 0 ? filtro + l + " = " + std::to_string(tipo) : "";
    if (tipo > 0) select += ", " + (filtro + l) + " as C" + l;
    // The line's own condition; a line without one takes every record.
    const std::string c = CondicionDueno({dueno.campo}, "Fecha" + l, periodo, extra);
    // The period and the fuel are the same for the three lines, so either all of them have a
    // condition or none has.
    todas = todas || c.empty();
    if (!c.empty()) donde += (donde.empty() ? " Where (" : " or (") + c.substr(std::string(" Where ").size()) + ")";
  }
  if (todas) donde.clear();
  TConsulta q(ctx, TBase::Principal, {select, "Into Memory DbLineasFlota", "from " + tabla + donde});
  // The bounds are turned into the engine's day numbers once, so that each row is compared as
  // plain numbers.
  const double desde = periodo.Desde.isValid() ? calc::DiaMotor(periodo.Desde) : 0;
  const double hasta = periodo.Hasta.isValid() ? calc::DiaMotor(periodo.Hasta) : 0;
  // One vector serves every line and is overwritten each time; `cada` must use or copy the values
  // before it returns.
  std::vector<TSuma> valores(campos.size());
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int codigo = calc::Entero(q.Campo("DUENO_FUENTE"));
    for (int n = 1; n <= 3; ++n) {
      const std::string l = std::to_string(n);
      if (periodo.Desde.isValid() || periodo.Hasta.isValid()) {
        const engine::TField& fecha = q.Campo("F" + l);
        if (fecha.IsNull()) continue;
        const double dia = fecha.AsFloat();
        if (periodo.Desde.isValid() && dia < desde) continue;
        if (periodo.Hasta.isValid() && dia > hasta) continue;
      }
      if (tipo > 0) {
        const engine::TField& combustible = q.Campo("C" + l);
        if (combustible.IsNull() || calc::Entero(combustible) != tipo) continue;
      }
      for (std::size_t i = 0; i < campos.size(); ++i) {
        const engine::TField& f = q.Campo("S" + l + "_" + std::to_string(i));
        // A null replaces whatever the previous line left in this position; skipping it would
        // count the old value again.
        valores[i] = f.IsNull() ? TSuma{} : TSuma{f.AsFloat()};
      }
      cada(codigo, valores);
    }
  }
}

// The fuel lines 1 to 3 of a refuelling table, each by its own date and
// fuel: the sum of `importe` + n, as the base and total of labour
// (`mano_obra`) or of material. One owner's lines are summed by the
// engine line by line; every owner's are read in one query.
TPorDueno<TSumasGasto> LineasCombustibleFuente(const calc::CalcContext& ctx, const std::string& tabla,
                                               const TDuenoFuente& dueno, const TPeriodoGasto& periodo,
                                               int tipo_combus, const char* importe, const char* combustible,
                                               bool mano_obra) {
  TPorDueno<TSumasGasto> r;
  // The table gives a single amount per line, so it counts as base and as total, and the taxes
  // stay empty.
  const auto sumar = [&](int codigo, const TSuma& valor) {
    TImportes& i = mano_obra ? r[codigo].ManoObra : r[codigo].Material;
    Acumular(i.Base, valor);
    Acumular(i.Total, valor);
  };
  // For every owner the three lines come from one pass over the table; the one-owner path below
  // runs one summing query per line.
  if (dueno.codigo <= 0) {
    LineasFlota(ctx, tabla, dueno, periodo, {importe}, combustible, tipo_combus,
                [&](int codigo, const std::vector<TSuma>& v) { sumar(codigo, v[0]); });
    return r;
  }
  for (int n = 1; n <= 3; ++n) {
    const std::string linea = std::to_string(n);
    const std::string extra = tipo_combus > 0 ? combustible + linea + " = " + std::to_string(tipo_combus) : "";
    for (const auto& [codigo, s] :
         SumasFuente(ctx, tabla, {importe + linea}, dueno, CondicionDueno(dueno, "Fecha" + linea, periodo, extra))) {
      sumar(codigo, s[0]);
    }
  }
  return r;
}

// One owner's part of a source read for it alone (empty sums when none).
template <class T>
T DeDueno(const TPorDueno<T>& todos, int codigo) {
  // An owner without lines is missing from the map, and the caller gets a default value with empty
  // sums instead.
  const auto it = todos.find(codigo);
  return it != todos.end() ? it->second : T{};
}

// Passes no external tables, so only workshop labour and parts count.
TPorDueno<TGastoFuente> Mantenimiento(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p, {"HorasRepMantto", "HistoHorRepMantto", "RepuMantto", "HistoRepuMantto"});
}

TPorDueno<TGastoFuente> Averias(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p,
                           {"HorasRepAver", "HistoHorRepAver", "RepuAverias", "HistoRepuAver", "RepExterna",
                            "HistoRepExterna"});
}

TPorDueno<TGastoFuente> Neumaticos(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p, {"HorasRepRuedas", "HistoHorRepRuedas", "RepuRuedas", "HistoRepuRuedas"});
}

TPorDueno<TGastoFuente> Accidentes(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p,
                           {"HorasRepAccidentes", "HistoHorRepAcci", "RepuAccidentes", "HistoRepuAcci",
                            "RepExternaAcci", "HistoRepExtAcci"});
}

// A fine has one amount, which goes to labour as both base and total, without taxes.
TPorDueno<TGastoFuente> Multas(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  const auto multas = [&](const char* tabla) {
    TPorDueno<TSumasGasto> r;
    for (const auto& [codigo, s] : SumasFuente(ctx, tabla, {"Importe"}, d, CondicionDueno(d, "Fecha", p))) {
      r[codigo].ManoObra.Base = s[0];
      r[codigo].ManoObra.Total = s[0];
    }
    return r;
  };
  return VivoHistorico(multas("Multas"), multas("HistoMultas"));
}

// Vehicle fuel is counted as material, whereas CombustibleEquipo counts equipment fuel as labour.
TPorDueno<TGastoFuente> Combustible(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p,
                                    int tipo_combus) {
  return VivoHistorico(LineasCombustibleFuente(ctx, "Combustible", d, p, tipo_combus, "Total_", "Combustible", false),
                       LineasCombustibleFuente(ctx, "HistoCombustible", d, p, tipo_combus, "Total_", "Combustible",
                                               false));
}

// The period applies to the Renovacion date. The table names are parameters so that equipment
// controls can use the same steps with their own tables.
TPorDueno<TGastoFuente> Controles(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p,
                                  const char* vivo, const char* historico) {
  const std::string c = CondicionDueno(d, "Renovacion", p);
  return VivoHistorico(ControlesFuente(ctx, vivo, d, c), ControlesFuente(ctx, historico, d, c));
}

// Dated by Fecha_Alta and counted as labour.
TPorDueno<TGastoFuente> Dotacion(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  const std::string c = CondicionDueno(d, "Fecha_Alta", p);
  const auto dotacion = [&](const char* tabla) {
    TPorDueno<TSumasGasto> r;
    SumarPorDueno(r, ImportesFuente(ctx, tabla, d, c), [](TSumasGasto& s) -> TImportes& { return s.ManoObra; });
    return r;
  };
  return VivoHistorico(dotacion("Dotacion"), dotacion("HistoDotacion"));
}

// Keeps route fuel and the other route expenses apart, each with its live and history halves. The
// fuel type 0 takes every fuel, so this source has no fuel choice. An owner with only one of the
// two parts gets the other one empty.
TPorDueno<TGastoRutas> Rutas(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  TPorDueno<TGastoRutas> r;
  for (auto& [codigo, g] :
       VivoHistorico(LineasCombustibleFuente(ctx, "CombusRuta", d, p, 0, "Importe", "Combustible", false),
                     LineasCombustibleFuente(ctx, "HistoCombusRuta", d, p, 0, "Importe", "Combustible", false))) {
    r[codigo].Combustible = g;
  }
  const std::string c = CondicionDueno(d, "Fecha", p);
  const auto otros = [&](const char* tabla) {
    TPorDueno<TSumasGasto> s;
    // These tables hold the base in Importe; the tax and total fields keep their usual names. The
    // amounts count as material.
    SumarPorDueno(s, ImportesFuente(ctx, tabla, d, c, "Importe"), [](TSumasGasto& g) -> TImportes& { return g.Material; });
    return s;
  };
  for (auto& [codigo, g] : VivoHistorico(otros("GastosRuta"), otros("HistoGastosRuta"))) r[codigo].Otros = g;
  return r;
}

TPorDueno<TGastoFuente> CombustibleEquipo(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p,
                                          int tipo_combus) {
  return VivoHistorico(LineasCombustibleFuente(ctx, "CombusEqui", d, p, tipo_combus, "Total_", "Combustible", true),
                       LineasCombustibleFuente(ctx, "HistoCombusEqui", d, p, tipo_combus, "Total_", "Combustible",
                                               true));
}

TPorDueno<TGastoFuente> AveriasEquipo(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p,
                           {"HorRepAverEqui", "HistoHorAverEqui", "RepuAveriasEqui", "HistoRepuAverEqui",
                            "RepExternaEqui", "HistoRepExtEqui"});
}

TPorDueno<TGastoFuente> ManttoEquipo(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return GastoTablasFuente(ctx, d, p,
                           {"HorRepManttoEqui", "HistoHorRepMttoEqui", "RepuManttoEqui", "HistoRepuMttoEqui"});
}

TPorDueno<TGastoFuente> ControlesEquipo(const calc::CalcContext& ctx, const TDuenoFuente& d, const TPeriodoGasto& p) {
  return Controles(ctx, d, p, "DatosControlesEqui", "HistoControlesEqui");
}

// Compared with an integer code in the conditions, so in these tables the field holds the
// vehicle's number and not the text of its plate.
constexpr const char* kVehiculo = "Matricula";
constexpr const char* kEquipo = "Cod_Equipo";

}  // namespace

TGastoFuente GastoMantenimiento(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  // A code of 0 or less would mean every owner further down and read the whole fleet's lines, so
  // it returns empty sums at once. The other functions for a single vehicle or piece of equipment
  // start with the same guard.
  if (vehiculo <= 0) return {};
  return DeDueno(Mantenimiento(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoFuente GastoAverias(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Averias(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoFuente GastoNeumaticos(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Neumaticos(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoFuente GastoAccidentes(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Accidentes(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoFuente GastoMultas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Multas(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

// A fuel type of 0 or less takes every fuel.
TGastoFuente GastoCombustible(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo,
                              int tipo_combus) {
  if (vehiculo <= 0) return {};
  return DeDueno(Combustible(ctx, {kVehiculo, vehiculo}, periodo, tipo_combus), vehiculo);
}

TGastoFuente GastoControles(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Controles(ctx, {kVehiculo, vehiculo}, periodo, "DatosControles", "HistoControles"), vehiculo);
}

TGastoFuente GastoDotacion(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Dotacion(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoRutas GastoRutas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  if (vehiculo <= 0) return {};
  return DeDueno(Rutas(ctx, {kVehiculo, vehiculo}, periodo), vehiculo);
}

TGastoFuente GastoAveriasEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  if (equipo <= 0) return {};
  return DeDueno(AveriasEquipo(ctx, {kEquipo, equipo}, periodo), equipo);
}

TGastoFuente GastoManttoEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  if (equipo <= 0) return {};
  return DeDueno(ManttoEquipo(ctx, {kEquipo, equipo}, periodo), equipo);
}

TGastoFuente GastoControlesEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  if (equipo <= 0) return {};
  return DeDueno(ControlesEquipo(ctx, {kEquipo, equipo}, periodo), equipo);
}

TGastoFuente GastoCombustibleEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo,
                                    int tipo_combus) {
  if (equipo <= 0) return {};
  return DeDueno(CombustibleEquipo(ctx, {kEquipo, equipo}, periodo, tipo_combus), equipo);
}

// Uses the same source functions as the single-owner calls, so each source's tables and date field
// are defined in one place. The fuel type matters only for the fuel source.
TGastosFlota GastosEquiposFlota(const calc::CalcContext& ctx, TGastoEquiFlota fuente, const TPeriodoGasto& periodo,
                                int tipo_combus) {
  const TDuenoFuente todos{kEquipo};
  switch (fuente) {
    case TGastoEquiFlota::Averias: return AveriasEquipo(ctx, todos, periodo);
    case TGastoEquiFlota::Mantenimiento: return ManttoEquipo(ctx, todos, periodo);
    case TGastoEquiFlota::Controles: return ControlesEquipo(ctx, todos, periodo);
    case TGastoEquiFlota::Combustible: return CombustibleEquipo(ctx, todos, periodo, tipo_combus);
  }
  // Reached only by a value outside the listed sources, which gives an empty map.
  return {};
}

// The vehicle counterpart of GastosEquiposFlota: one entry per vehicle that has lines, and a
// vehicle missing from the map has none.
TGastosFlota GastosFlota(const calc::CalcContext& ctx, TGastoVehiFlota fuente, const TPeriodoGasto& periodo,
                         int tipo_combus) {
  const TDuenoFuente todos{kVehiculo};
  switch (fuente) {
    case TGastoVehiFlota::Mantenimiento: return Mantenimiento(ctx, todos, periodo);
    case TGastoVehiFlota::Averias: return Averias(ctx, todos, periodo);
    case TGastoVehiFlota::Neumaticos: return Neumaticos(ctx, todos, periodo);
    case TGastoVehiFlota::Accidentes: return Accidentes(ctx, todos, periodo);
    case TGastoVehiFlota::Multas: return Multas(ctx, todos, periodo);
    case TGastoVehiFlota::Combustible: return Combustible(ctx, todos, periodo, tipo_combus);
    case TGastoVehiFlota::Controles: return Controles(ctx, todos, periodo, "DatosControles", "HistoControles");
    case TGastoVehiFlota::Dotacion: return Dotacion(ctx, todos, periodo);
  }
  return {};
}

// Routes are not among the sources of GastosFlota because their result has two parts and so
// another type.
std::unordered_map<int, TGastoRutas> GastoRutasFlota(const calc::CalcContext& ctx, const TPeriodoGasto& periodo) {
  return Rutas(ctx, {kVehiculo}, periodo);
}

namespace {

struct TTablaLecturasFuente {
  const char* vivo;
  const char* historico;
  const char* fecha;
  const char* km;
  const char* horas;  // null: none
};

TTablaLecturasFuente TablaLecturasFuente(TFuenteLecturas fuente) {
  switch (fuente) {
    case TFuenteLecturas::Mantenimiento: return {"Mantenimiento", "HistoMantto", "Fecha", "Kilometros", "Horas"};
    case TFuenteLecturas::Averias: return {"Averias", "HistoAverias", "FechaInicio", "Kilometros", "Horas"};
    case TFuenteLecturas::Neumaticos: return {"Ruedas", "HistoRuedas", "Fecha", "Kilometros", "Horas"};
    case TFuenteLecturas::Accidentes: return {"Accidentes", "HistoAccidentes", "Fecha", "Kilometros", "Horas"};
    // Route sheets use the return after the switch, which also serves any value outside the list.
    // They have no hours field, hence the null.
    case TFuenteLecturas::Rutas: break;
  }
  return {"HojasRuta", "HistoRutas", "Fecha_Sale", "Km_Inicio", nullptr};
}

// A record's date with its reading; history records sort before live
// records of the same date.
struct TLecturaFuente {
  double dia = 0;
  // 0 for history and 1 for live, as Lecturas passes them; it decides between records of the same
  // day.
  int orden = 0;
  double km = 0;
  // Stays empty for a source without an hours field, which is not the same as a reading of zero
  // hours.
  std::optional<double> horas;
};

struct TExtremosLectura {
  std::optional<TLecturaFuente> primera;
  std::optional<TLecturaFuente> ultima;
};

// The records of one vehicle (or of all, each apart) up to `hasta`, in
// the order of their date: each owner's first and last reading.
void LeerLecturasFuente(const calc::CalcContext& ctx, const TTablaLecturasFuente& t, const char* tabla, int orden,
                        const TDuenoFuente& dueno, const QDate& hasta, TPorDueno<TExtremosLectura>& extremos) {
  TPeriodoGasto periodo;
  // Only the end is bounded, so the first reading is the earliest on record and not the first of
  // some period.
  periodo.Hasta = hasta;
  std::string campos = std::string(t.fecha) + ", " + t.km;
  if (t.horas != nullptr) campos += std::string(", ") + t.horas;
  if (dueno.codigo <= 0) campos += std::string(", ") + dueno.campo + " as DUENO_FUENTE";
  TConsulta q(ctx, TBase::Principal,
              {"Select " + campos + " Into Memory DbLecturasGasto",
               std::string("from ") + tabla + CondicionDueno(dueno, t.fecha, periodo),
               std::string("Order By ") + t.fecha});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QDate fecha = calc::Fecha(q.Campo(t.fecha));
    TLecturaFuente l;
    // A record without a valid date counts as day 0.
    l.dia = fecha.isValid() ? calc::DiaMotor(fecha) : 0;
    l.orden = orden;
    l.km = calc::Numero(q.Campo(t.km));
    if (t.horas != nullptr) l.horas = calc::Numero(q.Campo(t.horas));
    // Strictly before: by day, then history before live. Two records of one table on the same day
    // are equal here, so the order in which they are read decides between them.
    const auto antes = [](const TLecturaFuente& a, const TLecturaFuente& b) {
      return a.dia < b.dia || (a.dia == b.dia && a.orden < b.orden);
    };
    // The map is shared by the history and the live call, so an owner's extremes are compared
    // across both tables.
    TExtremosLectura& e = extremos[dueno.codigo > 0 ? dueno.codigo : calc::Entero(q.Campo("DUENO_FUENTE"))];
    // Equal records do not replace the first one but do replace the last one. With 500 km in
    // history and 520 km live on the same day, the first reading is 500 and the last is 520.
    if (!e.primera || antes(l, *e.primera)) e.primera = l;
    if (!e.ultima || !antes(l, *e.ultima)) e.ultima = l;
  }
}

TPorDueno<TLecturas> Lecturas(const calc::CalcContext& ctx, TFuenteLecturas fuente, const TDuenoFuente& dueno,
                              const QDate& hasta) {
  const TTablaLecturasFuente t = TablaLecturasFuente(fuente);
  TPorDueno<TExtremosLectura> extremos;
  // Both calls fill the same extremes. The order number given to each table settles ties between
  // them, so the result does not depend on which one is read first.
  LeerLecturasFuente(ctx, t, t.historico, 0, dueno, hasta, extremos);
  LeerLecturasFuente(ctx, t, t.vivo, 1, dueno, hasta, extremos);
  TPorDueno<TLecturas> r;
  for (const auto& [codigo, e] : extremos) {
    TLecturas& l = r[codigo];
    if (e.primera) {
      l.PrimerKm = e.primera->km;
      l.PrimeraHora = e.primera->horas;
    }
    if (e.ultima) {
      l.UltimoKm = e.ultima->km;
      l.UltimaHora = e.ultima->horas;
    }
  }
  return r;
}

TPorDueno<TRecorridoCombustible> Recorridos(const calc::CalcContext& ctx, const TDuenoFuente& dueno,
                                            const QDate& hasta) {
  TPorDueno<TRecorridoCombustible> r;
  TPeriodoGasto periodo;
  // No start date: the distance covers everything up to `hasta`.
  periodo.Hasta = hasta;
  const auto sumar = [&r](int codigo, const std::vector<TSuma>& s) {
    TRecorridoCombustible& c = r[codigo];
    c.Importe += ValorSuma(s[0]);
    // Works the same on single lines and on sums. Lines of 1200 to 1500 and 1500 to 1900 add 300
    // and 400 for the fleet; for one owner the sums give 3400 - 2700, also 700.
    c.Km += ValorSuma(s[1]) - ValorSuma(s[2]);
    c.Horas += ValorSuma(s[3]) - ValorSuma(s[4]);
  };
  // Live and history add into the same entry here, as the result does not keep them apart.
  for (const char* tabla : {"Combustible", "HistoCombustible"}) {
    if (dueno.codigo <= 0) {
      // The empty filter name goes with type 0, which leaves the fuel out of the query altogether.
      // The fields must be in the order in which `sumar` reads them.
      LineasFlota(ctx, tabla, dueno, periodo, {"Importe", "Km_Actual", "Km_Anterior", "H_Actual", "H_Anterior"}, "", 0,
                  sumar);
      continue;
    }
    for (int n = 1; n <= 3; ++n) {
      const std::string l = std::to_string(n);
      for (auto [codigo, s] :
           SumasFuente(ctx, tabla, {"Importe" + l, "Km_Actual" + l, "Km_Anterior" + l, "H_Actual" + l, "H_Anterior" + l},
                       dueno, CondicionDueno(dueno, "Fecha" + l, periodo))) {
        // Guarantees the five positions that `sumar` reads; the loop variable is a copy, so it can
        // be resized.
        s.resize(5);
        sumar(codigo, s);
      }
    }
  }
  return r;
}

}  // namespace

TLecturas LecturasFuente(const calc::CalcContext& ctx, TFuenteLecturas fuente, int vehiculo, const QDate& hasta) {
  // Same guard as for the expenses: code 0 would read every vehicle's records.
  if (vehiculo <= 0) return {};
  return DeDueno(Lecturas(ctx, fuente, {kVehiculo, vehiculo}, hasta), vehiculo);
}

TRecorridoCombustible RecorridoCombustible(const calc::CalcContext& ctx, int vehiculo, const QDate& hasta) {
  if (vehiculo <= 0) return {};
  return DeDueno(Recorridos(ctx, {kVehiculo, vehiculo}, hasta), vehiculo);
}

// Giving only the field leaves the code at 0, which reads all vehicles in one query per table.
std::unordered_map<int, TLecturas> LecturasFlota(const calc::CalcContext& ctx, TFuenteLecturas fuente,
                                                 const QDate& hasta) {
  return Lecturas(ctx, fuente, {kVehiculo}, hasta);
}

// One entry per vehicle with refuelling lines up to the date; vehicles without them are missing
// from the map.
std::unordered_map<int, TRecorridoCombustible> RecorridoCombustibleFlota(const calc::CalcContext& ctx,
                                                                         const QDate& hasta) {
  return Recorridos(ctx, {kVehiculo}, hasta);
}

}  // namespace vehreports
