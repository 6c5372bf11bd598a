// The cost sources of a vehicle (or of a machine): what its maintenance,
// breakdowns, tyres, accidents, fines, fuel, periodic controls, tool
// allotment and routes cost within a period, read from the live line
// tables and from their history twins, each apart. Every figure is a SUM
// of the engine: a source with no line in the period gives an empty sum,
// kept apart from a sum of 0 (lines that cancel out).
//
// Amounts are those the lines store after their discount: the base
// (`BASE_IMPONIBLE`, `BASE_IMPONIBLE_MOB`/`_MAT` of external work, the
// fuel lines' `TOTAL_n`), the taxes and the total. The sources with their
// own readings (maintenance, breakdowns, tyres, accidents, route sheets)
// also give the first and the last odometer and hour reading up to a date.
#pragma once

#include <QDate>
#include <optional>
#include <unordered_map>

#include "app/calc/calc_context.h"

namespace vehreports {

// A sum of the engine; empty when no line counted.
using TSuma = std::optional<double>;

// Adds `valor` into `suma` (an empty value adds nothing, an empty sum
// takes it).
void Acumular(TSuma& suma, const TSuma& valor);
// The sum's value, 0 when empty.
inline double ValorSuma(const TSuma& suma) { return suma.value_or(0.0); }

struct TImportes {
  TSuma Base;       // after discount, before taxes
  TSuma Impuestos;
  TSuma Total;      // as the lines store it
  void Sumar(const TImportes& otro);
};

// Labour (hours, external work's labour, controls, fines, allotment) and
// material (parts, external work's materials, fuel, route expenses).
struct TSumasGasto {
  TImportes ManoObra;
  TImportes Material;
  void Sumar(const TSumasGasto& otro);
};

struct TGastoFuente {
  TSumasGasto Vivo;
  TSumasGasto Historico;
  // Live and history together.
  TSumasGasto Juntos() const;
};

// The period; a null date leaves that end open. Both ends count.
struct TPeriodoGasto {
  QDate Desde;
  QDate Hasta;
};

// ---- Vehicle sources (the vehicle's CODIGO; none above 0 gives empty sums) ----
// Maintenance: labour HorasRepMantto, parts RepuMantto, each line by its
// own date.
TGastoFuente GastoMantenimiento(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Breakdowns: labour HorasRepAver, parts RepuAverias, external work
// RepExterna (on FECHA_INI) into both.
TGastoFuente GastoAverias(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Tyres: labour HorasRepRuedas, parts RepuRuedas.
TGastoFuente GastoNeumaticos(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Accidents: labour HorasRepAccidentes, parts RepuAccidentes, external
// work RepExternaAcci.
TGastoFuente GastoAccidentes(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Fines: their IMPORTE as labour base and total, no taxes.
TGastoFuente GastoMultas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Refuellings: the three fuel lines' TOTAL_n as material base and total,
// each line by its own date (FECHAn) and, with `tipo_combus` above 0, of
// that fuel only (COMBUSTIBLEn).
TGastoFuente GastoCombustible(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo,
                              int tipo_combus = 0);
// Periodic controls (on RENOVACION): base + traffic fee + consortium as
// labour base, its taxes and total.
TGastoFuente GastoControles(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);
// Tool allotment (on FECHA_ALTA) as labour.
TGastoFuente GastoDotacion(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);

// Routes: the route fuel (the lines' IMPORTE_n, each line by its own date)
// and the other route expenses (GastosRuta), both as material.
struct TGastoRutas {
  TGastoFuente Combustible;
  TGastoFuente Otros;
};
TGastoRutas GastoRutas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo);

// ---- The whole fleet's sources: each table read once, grouped by vehicle --------
// Every vehicle's sums of a source, by its CODIGO: what the per-vehicle
// source gives for each vehicle, for all at once. A vehicle without lines
// in the period is missing (its sums are empty).
enum class TGastoVehiFlota { Mantenimiento, Averias, Neumaticos, Accidentes, Multas, Combustible, Controles, Dotacion };
using TGastosFlota = std::unordered_map<int, TGastoFuente>;
TGastosFlota GastosFlota(const calc::CalcContext& ctx, TGastoVehiFlota fuente, const TPeriodoGasto& periodo,
                         int tipo_combus = 0);
std::unordered_map<int, TGastoRutas> GastoRutasFlota(const calc::CalcContext& ctx, const TPeriodoGasto& periodo);

// ---- Machine sources (the machine's CODIGO in Equipos1) ----------------------------
// Breakdowns: labour HorRepAverEqui, parts RepuAveriasEqui, external work
// RepExternaEqui.
TGastoFuente GastoAveriasEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo);
// Maintenance: labour HorRepManttoEqui, parts RepuManttoEqui.
TGastoFuente GastoManttoEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo);
// Periodic controls, as the vehicle's.
TGastoFuente GastoControlesEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo);
// Refuellings: TOTAL_n of each line as labour base and total, by its own
// date and fuel.
TGastoFuente GastoCombustibleEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo,
                                    int tipo_combus = 0);

// Every machine's sums of a source, by its CODIGO in Equipos1: what the
// per-machine source gives for each machine, each table read once.
enum class TGastoEquiFlota { Averias, Mantenimiento, Controles, Combustible };
TGastosFlota GastosEquiposFlota(const calc::CalcContext& ctx, TGastoEquiFlota fuente, const TPeriodoGasto& periodo,
                                int tipo_combus = 0);

// ---- Readings ---------------------------------------------------------------------
enum class TFuenteLecturas { Mantenimiento, Averias, Neumaticos, Accidentes, Rutas };

// The first and the last reading of a vehicle's records up to a date (a
// null date: all), over the live table and its history twin together:
// first = the earliest record of both, last = the latest of both (a record
// at the same date: history first). Empty when no record counts. Route
// sheets read KM_INICIO and have no hours.
struct TLecturas {
  std::optional<double> PrimerKm;
  std::optional<double> UltimoKm;
  std::optional<double> PrimeraHora;
  std::optional<double> UltimaHora;
};
TLecturas LecturasFuente(const calc::CalcContext& ctx, TFuenteLecturas fuente, int vehiculo, const QDate& hasta);

// The refuellings of a vehicle up to a date (null: all), live and history
// together: the lines' amounts (IMPORTE_n, each line by its own date) and
// the distance and hours they cover (KM_ACTUALn - KM_ANTERIORn, H_ACTUALn -
// H_ANTERIORn).
struct TRecorridoCombustible {
  double Importe = 0;
  double Km = 0;
  double Horas = 0;
};
TRecorridoCombustible RecorridoCombustible(const calc::CalcContext& ctx, int vehiculo, const QDate& hasta);

// The same for every vehicle at once, by its CODIGO (each table read once;
// a vehicle without records is missing).
std::unordered_map<int, TLecturas> LecturasFlota(const calc::CalcContext& ctx, TFuenteLecturas fuente,
                                                 const QDate& hasta);
std::unordered_map<int, TRecorridoCombustible> RecorridoCombustibleFlota(const calc::CalcContext& ctx,
                                                                         const QDate& hasta);

}  // namespace vehreports
