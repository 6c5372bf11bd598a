// The cost per kilometre and per hour of a vehicle: for each of nine
// categories, what its records (live and history) cost up to an optional
// limit date, divided by the distance or the hours they stand for. The
// rows go to the workstation's local table GastoKm, one per vehicle and
// category, in the order written (index Orden_Matri, S_MATRICULA;CODIGO).
//
// Divisors:
//  - categories with their own readings (maintenance, breakdowns, tyres,
//    accidents; routes in kilometres only): the last reading less the
//    first, both over history and live together. No record counts the
//    vehicle's starting counter (KM_INICIO, HORAS_INICIO) as first
//    reading; when the last reading equals the first and the vehicle's
//    counter (KILOMETROS, TOTAL_HORAS) is beyond it, the counter is the
//    last reading.
//  - fuel: the distance (KM_ACTUALn - KM_ANTERIORn) or the hours
//    (H_ACTUALn - H_ANTERIORn) its lines cover.
//  - controls, fines, tool allotment: the vehicle's counter less its
//    starting counter.
// A vehicle is counted in kilometres when KILOMETROS > 0, else in hours
// when TOTAL_HORAS > 0; one with neither gets rows without figures. Routes
// always give the cost per kilometre. A divisor of 0 or less gives 0.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <unordered_map>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/progreso.h"
#include "app/vehreports/fuentes_gasto.h"

namespace vehreports {

// The categories in the order their rows are written.
enum class TCategoriaGastoKm { Mantenimiento, Averias, Ruedas, Combustible, Accidentes, Controles, Rutas, Multas,
                               Dotacion };
inline constexpr std::array<TCategoriaGastoKm, 9> kCategoriasGastoKm = {
    TCategoriaGastoKm::Mantenimiento, TCategoriaGastoKm::Averias,    TCategoriaGastoKm::Ruedas,
    TCategoriaGastoKm::Combustible,   TCategoriaGastoKm::Accidentes, TCategoriaGastoKm::Controles,
    TCategoriaGastoKm::Rutas,         TCategoriaGastoKm::Multas,     TCategoriaGastoKm::Dotacion};
// The row's CONCEPTO ("MANTENIMIENTO" ... "DOTACION").
const char* ConceptoGastoKm(TCategoriaGastoKm categoria);

// The vehicle values a computation takes.
struct TVehiculoGastoKm {
  int Codigo = 0;
  QString Matricula;
  double Kilometros = 0;
  double KmInicio = 0;
  double TotalHoras = 0;
  double HorasInicio = 0;
};
// The vehicle `codigo` of Matriculas; none when it does not exist.
std::optional<TVehiculoGastoKm> LeerVehiculoGastoKm(const calc::CalcContext& ctx, int codigo);
// The vehicle of the current row of a data set over Matriculas.
TVehiculoGastoKm VehiculoGastoKmDeFila(const engine::TDataSet& matriculas);

// What a category is measured by.
struct TMedidaGastoKm {
  enum class TTipo { Lecturas, Recorrido, Contadores };
  TTipo Tipo = TTipo::Contadores;
  TLecturas Lecturas;  // Lecturas: the records' first and last readings
  double Km = 0;       // Recorrido: the distance and hours the fuel lines cover
  double Horas = 0;
};

struct TDivisoresGastoKm {
  double Km = 0;
  double Horas = 0;
};
TDivisoresGastoKm DivisoresGastoKm(const TMedidaGastoKm& medida, const TVehiculoGastoKm& vehiculo);

// coste / divisor; 0 when the divisor is 0 or less.
double CocienteGastoKm(double coste, double divisor);

// A row's figures (empty: not written).
struct TCifraGastoKm {
  std::optional<double> Km;
  std::optional<double> Hora;
};
// The figures of a category from its cost, its measure and the vehicle's
// counters.
TCifraGastoKm CifraGastoKm(TCategoriaGastoKm categoria, double coste, const TMedidaGastoKm& medida,
                           const TVehiculoGastoKm& vehiculo);

// A category's cost (totals with taxes; fines their amount, fuel its lines'
// amounts) and measure up to `hasta` (null: no limit), live and history.
struct TBaseGastoKm {
  double Coste = 0;
  TMedidaGastoKm Medida;
};
TBaseGastoKm LeerBaseGastoKm(const calc::CalcContext& ctx, TCategoriaGastoKm categoria,
                             const TVehiculoGastoKm& vehiculo, const QDate& hasta);

// Appends the nine rows of the vehicle to GastoKm (`gasto_km`, open on the
// local table); one progress step per category when `fase` is given.
void CalcularGastoKm(const calc::CalcContext& ctx, engine::TEngineTable& gasto_km, const TVehiculoGastoKm& vehiculo,
                     const QDate& hasta, kit::TFaseProgreso* fase = nullptr);

// The same rows for many vehicles: every source (the cost tables, the
// readings, the refuellings) read once for the whole fleet on
// construction, each vehicle's rows then written from what was read.
// What it writes for a vehicle is what CalcularGastoKm writes.
class TFuentesGastoKmFlota {
 public:
  TFuentesGastoKmFlota(const calc::CalcContext& ctx, const QDate& hasta);
  void Calcular(engine::TEngineTable& gasto_km, const TVehiculoGastoKm& vehiculo,
                kit::TFaseProgreso* fase = nullptr) const;

 private:
  QDate hasta_;
  std::map<TGastoVehiFlota, TGastosFlota> gastos_;
  std::unordered_map<int, TGastoRutas> rutas_;
  std::map<TFuenteLecturas, std::unordered_map<int, TLecturas>> lecturas_;
  std::unordered_map<int, TRecorridoCombustible> recorridos_;
};

// The sums of GASTO_KM and GASTO_HORA over the rows of GastoKm (0 when
// none).
struct TTotalesGastoKm {
  double Km = 0;
  double Hora = 0;
};
TTotalesGastoKm TotalesGastoKm(const calc::CalcContext& ctx);

}  // namespace vehreports
