/*
 * Rebuilds odometer and hour readings from fuel records, once for the current tables and once for
 * the history ones, with the table names and two switches held in a constant for each. Fuel rows
 * are staged in memory by vehicle and date, the target tables are emptied as the switches say, and
 * the staged readings are then appended. Plate texts are refreshed before staging, because a
 * reading carries the plate of its fuel row. Only the current run also sets the vehicles'
 * odometers, from several record tables.
 */
#include "app/migration/niveles_lecturas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

// The tables one routine works on.
struct TTablasLecturas {
  std::array<std::string_view, 5> con_matricula;  // records whose plate text is refreshed
  std::string_view combustible, kilometros, horas;
  bool vacia_horas;     // the hour readings are emptied first
  bool horas_redondeo;  // an hour reading counts when its nearest integer is above 0
};
// The current run keeps the hour readings already stored and adds to them; the history run below
// empties them and accepts a fraction of an hour above 0.
constexpr TTablasLecturas kActuales{{"Accidentes", "Averias", "Combustible", "Mantenimiento", "Ruedas"},
                                    "Combustible", "Kilometros", "HorasTrab", false, true};
constexpr TTablasLecturas kHistoricas{{"HistoAccidentes", "HistoAverias", "HistoCombustible", "HistoMantto", "HistoRuedas"},
                                      "HistoCombustible", "HistoKilometros", "HistoHorasTrab", true, false};

// The nearest integer, halves to even (0,5 is 0).
double Redondeo(double x) { return std::nearbyint(x); }

// A reading staged from one fuel record.
struct TLectura {
  // A staged reading has either km_actual or hours, not both; the earlier values and the date may
  // be missing.
  std::optional<double> fecha;
  std::optional<int> km_anterior, km_actual;
  std::optional<double> h_anterior, h_actual;
  engine::TValue s_matricula;
};

// Looks through the fields numbered 1 to 3 and skips nulls, zeros and negatives: KM_ACTUAL1 at 0
// and KM_ACTUAL2 at 500 give 500. Each prefix is searched on its own, so the number found for one
// does not bind another.
template <typename T, typename Leer>
std::optional<T> PrimeroPositivo(const engine::TDataSet& fila, std::string_view prefijo, Leer leer) {
  for (int n = 1; n <= 3; ++n) {
    const engine::TField& f = fila.FieldByName(std::string(prefijo) + std::to_string(n));
    if (!f.IsNull() && leer(f) > 0) return leer(f);
  }
  return std::nullopt;
}

// The fuel records' readings by vehicle, each vehicle's in ascending date
// (a record without date first; records of one date in table order).
std::map<int, std::vector<TLectura>> Preparar(const TNivelEnCurso& nivel, const TTablasLecturas& tablas) {
  std::map<int, std::vector<TLectura>> por_vehiculo;
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Select * From " + std::string(tablas.combustible));
  const auto entero = [](const engine::TField& f) { return calc::Entero(f); };
  const auto real = [](const engine::TField& f) { return calc::Numero(f); };
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    TLectura l;
    // The first date that is neither null nor 0 wins; the loop stops as soon as one is set.
    for (int n = 1; n <= 3 && !l.fecha; ++n) {
      const engine::TField& f = r.FieldByName("FECHA" + std::to_string(n));
      if (!f.IsNull() && calc::Numero(f) != 0) l.fecha = calc::Numero(f);
    }
    l.s_matricula = r.FieldByName("S_MATRICULA").Value();
    l.km_actual = PrimeroPositivo<int>(r, "KM_ACTUAL", entero);
    // Kilometres take precedence: hours are looked at only when the record has no positive current
    // km.
    if (l.km_actual) {
      l.km_anterior = PrimeroPositivo<int>(r, "KM_ANTERIOR", entero);
    } else {
      bool horas = false;
      for (int n = 1; n <= 3; ++n) horas = horas || Redondeo(calc::Numero(r.FieldByName("H_ACTUAL" + std::to_string(n)))) > 0;
      // A record with no km and no hours that round above 0 is dropped here: 0,5 rounds to 0 and
      // is dropped, 0,6 is kept.
      if (!horas) continue;
      l.h_anterior = PrimeroPositivo<double>(r, "H_ANTERIOR", real);
      // This takes the first positive value, not the one that passed the test above. With 0,3 and
      // then 8 it is 0,3, which the history run writes and the current run rejects because it
      // rounds to 0.
      l.h_actual = PrimeroPositivo<double>(r, "H_ACTUAL", real);
    }
    por_vehiculo[calc::Entero(r.FieldByName("MATRICULA"))].push_back(l);
  }
  for (auto& [vehiculo, lecturas] : por_vehiculo)
    std::stable_sort(lecturas.begin(), lecturas.end(), [](const TLectura& a, const TLectura& b) {
      return a.fecha.value_or(-1e9) < b.fecha.value_or(-1e9);
    });
  return por_vehiculo;
}

void EscribirLecturas(const TNivelEnCurso& nivel, const TTablasLecturas& tablas,
                      const std::map<int, std::vector<TLectura>>& por_vehiculo) {
  calc::TTabla km(nivel.ctx(), calc::TBase::Principal, tablas.kilometros);
  calc::TTabla horas(nivel.ctx(), calc::TBase::Principal, tablas.horas);
  calc::TConsulta vehiculos(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO From Matriculas"});
  // The walk follows Matriculas, so staged readings whose vehicle code is not there are not
  // written.
  for (engine::TEngineQuery& v = vehiculos.Abrir(); !v.Eof(); v.Next()) {
    const auto lecturas = por_vehiculo.find(calc::Entero(v.FieldByName("CODIGO")));
    if (lecturas == por_vehiculo.end()) continue;
    for (const TLectura& l : lecturas->second) {
      // Opens a new row with the shared fields and leaves it unposted; the branch that calls it
      // adds its own fields and must then post.
      const auto comunes = [&](calc::TTabla& t) {
        t->Append();
        t.Campo("MATRICULA").SetAsInteger(lecturas->first);
        t.Campo("S_MATRICULA").SetValue(l.s_matricula);
        if (l.fecha) t.Campo("FECHA").SetAsFloat(*l.fecha);
        MarcarPrueba(t.t());
      };
      if (l.km_actual) {
        comunes(km);
        if (l.km_anterior) km.Campo("KM_ANTERIOR").SetAsInteger(*l.km_anterior);
        km.Campo("KM_ACTUAL").SetAsInteger(*l.km_actual);
        // A missing earlier reading counts as 0: 1200 after 1000 gives 200, and 1200 alone gives
        // 1200.
        km.Campo("RECORRIDO").SetAsInteger(*l.km_actual - l.km_anterior.value_or(0));
        km->Post();
      } else if (l.h_actual && (tablas.horas_redondeo ? Redondeo(*l.h_actual) : *l.h_actual) > 0) {
        using app::shell::Moneda;
        comunes(horas);
        if (l.h_anterior) horas.Campo("HORAS_ANT").SetAsFloat(*l.h_anterior);
        horas.Campo("HORAS_ACT").SetAsFloat(*l.h_actual);
        app::shell::EscribirMoneda(horas.Campo("HORAS_TRABAJO"), Moneda(*l.h_actual) - Moneda(l.h_anterior.value_or(0)));
        horas->Post();
      }
      // Progress counts staged readings, including one that neither branch wrote.
      nivel.Punto();
    }
  }
}

// The latest reading of one source by vehicle: the row last by the date
// (a row without date before any dated one; among equal dates the later
// row of the table).
void Ultimas(const calc::CalcContext& ctx, std::string_view tabla, std::string_view fecha, std::string_view km,
             std::map<int, std::vector<int>>& lecturas) {
  struct TUltima {
    double fecha;
    std::int64_t codigo;
    int km;
  };
  std::map<int, TUltima> ultimas;
  calc::TConsulta q(ctx, calc::TBase::Principal);
  q.Linea("Select CODIGO, MATRICULA, " + std::string(fecha) + ", " + std::string(km) + " From " + std::string(tabla));
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const engine::TField& f = r.FieldByName(fecha);
    const TUltima u{f.IsNull() ? -1e9 : calc::Numero(f), r.FieldByName("CODIGO").AsLargeInt(),
                    calc::Entero(r.FieldByName(km))};
    auto [i, nuevo] = ultimas.try_emplace(calc::Entero(r.FieldByName("MATRICULA")), u);
    // A row replaces the one held when its date is later or, on the same date, when its code is
    // greater, so the result does not depend on the order of the query.
    if (!nuevo && (u.fecha > i->second.fecha || (u.fecha == i->second.fecha && u.codigo > i->second.codigo)))
      i->second = u;
  }
  // Adds at most one value per vehicle for each call, which the caller relies on when it sizes its
  // list.
  for (const auto& [vehiculo, u] : ultimas) lecturas[vehiculo].push_back(u.km);
}

void Cuentakilometros(const TNivelEnCurso& nivel) {
  std::map<int, std::vector<int>> lecturas;
  Ultimas(nivel.ctx(), "Accidentes", "FECHA", "KILOMETROS", lecturas);
  Ultimas(nivel.ctx(), "Mantenimiento", "FECHA", "KILOMETROS", lecturas);
  Ultimas(nivel.ctx(), "Averias", "FECHAFIN", "KILOMETROS", lecturas);
  Ultimas(nivel.ctx(), "Ruedas", "FECHA", "KILOMETROS", lecturas);
  for (const char* n : {"1", "2", "3"})
    Ultimas(nivel.ctx(), "Combustible", std::string("FECHA") + n, std::string("KM_ACTUAL") + n, lecturas);
  calc::TTabla vehiculos(nivel.ctx(), calc::TBase::Principal, "Matriculas");
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const auto l = lecturas.find(calc::Entero(vehiculos.Campo("CODIGO")));
    if (l == lecturas.end()) continue;
    // A source without rows for the vehicle reads 0; the greatest must be
    // alone (a tie, or all 0, leaves the odometer).
    std::vector<int> valores = l->second;
    // Seven is the four record tables plus the three numbered fuel fields, so this pads and does
    // not cut. Readings 1000 and 1200 set 1200; 1000, 1200 and 1200 tie and change nothing; a lone
    // 900 beats the zeros.
    valores.resize(7, 0);
    std::sort(valores.begin(), valores.end(), std::greater<>());
    if (valores[0] <= valores[1]) continue;
    vehiculos->Edit();
    vehiculos.Campo("KILOMETROS").SetAsInteger(valores[0]);
    vehiculos->Post();
    nivel.Punto();
  }
}

void Migrar(const TNivelEnCurso& nivel, const TTablasLecturas& tablas) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  for (std::string_view tabla : tablas.con_matricula)
    CopiarPorCodigo(nivel, tabla, "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
  // Staging follows the plate refresh, since it copies S_MATRICULA from the fuel rows, and it
  // finishes before the reading tables are emptied and refilled.
  const auto por_vehiculo = Preparar(nivel, tablas);
  BorrarTodo(nivel, tablas.kilometros);
  if (tablas.vacia_horas) BorrarTodo(nivel, tablas.horas);
  EscribirLecturas(nivel, tablas, por_vehiculo);
}

}  // namespace

void MigrarKilometrosCombustible(const TNivelEnCurso& nivel) {
  // The odometers come from the records themselves and not from Kilometros, so rebuilding that
  // table afterwards does not affect them.
  Cuentakilometros(nivel);
  Migrar(nivel, kActuales);
}

void MigrarKilometrosHistoCombustible(const TNivelEnCurso& nivel) { Migrar(nivel, kHistoricas); }

void LecturasCombustible(TNivelEnCurso& nivel) {
  MigrarKilometrosCombustible(nivel);
  MigrarKilometrosHistoCombustible(nivel);
}

}  // namespace migracion
