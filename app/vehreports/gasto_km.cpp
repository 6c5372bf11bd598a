/*
 * Works out what a vehicle costs per kilometre or per hour in each expense category and writes one
 * table row per category. For each row, a cost and a measure of use are read first, the measure is
 * then turned into kilometre and hour divisors, and the vehicle's counters decide which quotient
 * is stored. The reading step goes through a small set of functions, so the same calculation
 * serves one vehicle with its own queries or a whole fleet loaded beforehand into maps by vehicle
 * code. Costs have no start date and run up to an optional limit date. The closing totals are
 * summed from the rows held in the local GastoKm table.
 */
#include "app/vehreports/gasto_km.h"

#include <functional>
#include <string>

namespace vehreports {

// The switch has no default, so a compiler can warn when a new category is left out; Dotacion
// leaves through the final return, which gives every path a value.
const char* ConceptoGastoKm(TCategoriaGastoKm categoria) {
  switch (categoria) {
    case TCategoriaGastoKm::Mantenimiento: return "MANTENIMIENTO";
    case TCategoriaGastoKm::Averias: return "AVERIAS";
    case TCategoriaGastoKm::Ruedas: return "RUEDAS";
    case TCategoriaGastoKm::Combustible: return "COMBUSTIBLE";
    case TCategoriaGastoKm::Accidentes: return "ACCIDENTES";
    case TCategoriaGastoKm::Controles: return "CONTROLES";
    case TCategoriaGastoKm::Rutas: return "RUTAS";
    case TCategoriaGastoKm::Multas: return "MULTAS";
    case TCategoriaGastoKm::Dotacion: break;
  }
  return "DOTACION";
}

// Reads the current row of the data set, so the caller must have it open and on a record with
// these six columns.
TVehiculoGastoKm VehiculoGastoKmDeFila(const engine::TDataSet& matriculas) {
  TVehiculoGastoKm v;
  v.Codigo = calc::Entero(matriculas.FieldByName("CODIGO"));
  v.Matricula = calc::Texto(matriculas.FieldByName("MATRICULA"));
  v.Kilometros = calc::Numero(matriculas.FieldByName("KILOMETROS"));
  v.KmInicio = calc::Numero(matriculas.FieldByName("KM_INICIO"));
  v.TotalHoras = calc::Numero(matriculas.FieldByName("TOTAL_HORAS"));
  v.HorasInicio = calc::Numero(matriculas.FieldByName("HORAS_INICIO"));
  return v;
}

std::optional<TVehiculoGastoKm> LeerVehiculoGastoKm(const calc::CalcContext& ctx, int codigo) {
  // A code of 0 or less never reaches the engine and gives the same empty result as a code not
  // found.
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Matricula, Kilometros, Km_Inicio, Total_Horas, Horas_Inicio",
                     "Into Memory DbVehiGastoKm from Matriculas Where Codigo = " + std::to_string(codigo)});
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return VehiculoGastoKmDeFila(q.q());
}

namespace {

// Last less first reading, with the starting counter standing for no
// record and the current counter for a last reading that never moved.
double DivisorLecturasGastoKm(const std::optional<double>& primera, const std::optional<double>& ultima,
                              double inicio, double actual) {
  // Without a first reading the start is the initial counter; without a last one the end equals
  // the start, which lets the next step take the current counter. No readings, initial 200 and
  // current 5000 give 5000 - 200 = 4800.
  const double desde = primera.value_or(inicio);
  double hasta = ultima.value_or(desde);
  // A single record gives the same first and last reading, hence a distance of 0. With both at
  // 1000 and the counter at 1500 the result is 500; readings of 1000 and 4000 stay at 3000
  // whatever the counter says.
  if (hasta == desde && actual > hasta) hasta = actual;
  return hasta - desde;
}

}  // namespace

// Fills both divisors whichever one is used later. They may come out 0 or negative, for instance
// when the last reading is below the first; CocienteGastoKm deals with that.
TDivisoresGastoKm DivisoresGastoKm(const TMedidaGastoKm& medida, const TVehiculoGastoKm& v) {
  TDivisoresGastoKm d;
  switch (medida.Tipo) {
    case TMedidaGastoKm::TTipo::Lecturas:
      d.Km = DivisorLecturasGastoKm(medida.Lecturas.PrimerKm, medida.Lecturas.UltimoKm, v.KmInicio, v.Kilometros);
      d.Horas = DivisorLecturasGastoKm(medida.Lecturas.PrimeraHora, medida.Lecturas.UltimaHora, v.HorasInicio,
                                       v.TotalHoras);
      break;
    case TMedidaGastoKm::TTipo::Recorrido:
      d.Km = medida.Km;
      d.Horas = medida.Horas;
      break;
    case TMedidaGastoKm::TTipo::Contadores:
      // The whole use since the initial counters, as they stand now: the limit date plays no part
      // in this measure.
      d.Km = v.Kilometros - v.KmInicio;
      d.Horas = v.TotalHoras - v.HorasInicio;
      break;
  }
  return d;
}

// A divisor of 0 or less gives 0 instead of a division: 300 over 1500 is 0.2, 300 over 0 is 0.
double CocienteGastoKm(double coste, double divisor) { return divisor > 0 ? coste / divisor : 0.0; }

// Sets at most one of the two figures. An unset figure means the measure does not apply, while a 0
// means there was no cost or no usable divisor.
TCifraGastoKm CifraGastoKm(TCategoriaGastoKm categoria, double coste, const TMedidaGastoKm& medida,
                           const TVehiculoGastoKm& vehiculo) {
  const TDivisoresGastoKm d = DivisoresGastoKm(medida, vehiculo);
  TCifraGastoKm c;
  // Routes are costed per kilometre even when the vehicle's kilometre counter is 0, since route
  // sheets carry no hours.
  if (categoria == TCategoriaGastoKm::Rutas) {
    c.Km = CocienteGastoKm(coste, d.Km);
  } else if (vehiculo.Kilometros > 0) {
    // Kilometres win over hours: a vehicle with both counters above 0 gets only the kilometre
    // figure, and one with neither gets none.
    c.Km = CocienteGastoKm(coste, d.Km);
  } else if (vehiculo.TotalHoras > 0) {
    c.Hora = CocienteGastoKm(coste, d.Horas);
  }
  return c;
}

namespace {

// Labour and materials together, with their taxes.
double TotalGastoKm(const TGastoFuente& g) {
  // Live and history lines are joined first; an empty sum then counts as 0.
  const TSumasGasto s = g.Juntos();
  return ValorSuma(s.ManoObra.Total) + ValorSuma(s.Material.Total);
}

// Where a vehicle's sources come from: its own queries, or the whole
// fleet's read once.
struct TFuentesVehiculoGastoKm {
  // Each function is called only when a category needs it, so asking for one category runs only
  // that category's reads.
  std::function<TGastoFuente(TGastoVehiFlota)> gasto;
  std::function<TGastoRutas()> rutas;
  std::function<TLecturas(TFuenteLecturas)> lecturas;
  std::function<TRecorridoCombustible()> recorrido;
};

// The cost comes in as a parameter, not from `f`, so that routes can pass just part of theirs.
TBaseGastoKm LecturasGastoKm(const TFuentesVehiculoGastoKm& f, TFuenteLecturas fuente, const TGastoFuente& gasto) {
  TBaseGastoKm b;
  b.Coste = TotalGastoKm(gasto);
  b.Medida.Tipo = TMedidaGastoKm::TTipo::Lecturas;
  b.Medida.Lecturas = f.lecturas(fuente);
  return b;
}

TBaseGastoKm ContadoresGastoKm(const TGastoFuente& gasto) {
  TBaseGastoKm b;
  b.Coste = TotalGastoKm(gasto);
  b.Medida.Tipo = TMedidaGastoKm::TTipo::Contadores;
  return b;
}

TBaseGastoKm BaseGastoKm(TCategoriaGastoKm categoria, const TFuentesVehiculoGastoKm& f) {
  switch (categoria) {
    case TCategoriaGastoKm::Mantenimiento:
      return LecturasGastoKm(f, TFuenteLecturas::Mantenimiento, f.gasto(TGastoVehiFlota::Mantenimiento));
    case TCategoriaGastoKm::Averias:
      return LecturasGastoKm(f, TFuenteLecturas::Averias, f.gasto(TGastoVehiFlota::Averias));
    case TCategoriaGastoKm::Ruedas:
      return LecturasGastoKm(f, TFuenteLecturas::Neumaticos, f.gasto(TGastoVehiFlota::Neumaticos));
    case TCategoriaGastoKm::Accidentes:
      return LecturasGastoKm(f, TFuenteLecturas::Accidentes, f.gasto(TGastoVehiFlota::Accidentes));
    case TCategoriaGastoKm::Rutas: {
      // The route expenses only: the route refuellings are counted with
      // the vehicle's fuel.
      TBaseGastoKm b = LecturasGastoKm(f, TFuenteLecturas::Rutas, f.rutas().Otros);
      // With the hour readings cleared, the hour divisor falls back to the vehicle's counters.
      b.Medida.Lecturas.PrimeraHora.reset();
      b.Medida.Lecturas.UltimaHora.reset();
      return b;
    }
    // Fuel takes cost and distance from the same refuellings, so amount and kilometres cover the
    // same records; it does not go through `gasto`.
    case TCategoriaGastoKm::Combustible: {
      const TRecorridoCombustible r = f.recorrido();
      TBaseGastoKm b;
      b.Coste = r.Importe;
      b.Medida.Tipo = TMedidaGastoKm::TTipo::Recorrido;
      b.Medida.Km = r.Km;
      b.Medida.Horas = r.Horas;
      return b;
    }
    case TCategoriaGastoKm::Controles: return ContadoresGastoKm(f.gasto(TGastoVehiFlota::Controles));
    case TCategoriaGastoKm::Multas: return ContadoresGastoKm(f.gasto(TGastoVehiFlota::Multas));
    case TCategoriaGastoKm::Dotacion: break;
  }
  return ContadoresGastoKm(f.gasto(TGastoVehiFlota::Dotacion));
}

// The functions hold `ctx` by reference and the rest by value, so the result must not outlive the
// context.
TFuentesVehiculoGastoKm FuentesPropias(const calc::CalcContext& ctx, int codigo, const QDate& hasta) {
  TPeriodoGasto periodo;
  // Desde stays null, which leaves the start open: costs accumulate from the earliest line.
  periodo.Hasta = hasta;
  TFuentesVehiculoGastoKm f;
  f.gasto = [&ctx, codigo, periodo](TGastoVehiFlota fuente) -> TGastoFuente {
    switch (fuente) {
      case TGastoVehiFlota::Mantenimiento: return GastoMantenimiento(ctx, codigo, periodo);
      case TGastoVehiFlota::Averias: return GastoAverias(ctx, codigo, periodo);
      case TGastoVehiFlota::Neumaticos: return GastoNeumaticos(ctx, codigo, periodo);
      case TGastoVehiFlota::Accidentes: return GastoAccidentes(ctx, codigo, periodo);
      case TGastoVehiFlota::Multas: return GastoMultas(ctx, codigo, periodo);
      case TGastoVehiFlota::Combustible: return GastoCombustible(ctx, codigo, periodo);
      case TGastoVehiFlota::Controles: return GastoControles(ctx, codigo, periodo);
      case TGastoVehiFlota::Dotacion: break;
    }
    return GastoDotacion(ctx, codigo, periodo);
  };
  f.rutas = [&ctx, codigo, periodo] { return GastoRutas(ctx, codigo, periodo); };
  f.lecturas = [&ctx, codigo, hasta](TFuenteLecturas fuente) { return LecturasFuente(ctx, fuente, codigo, hasta); };
  f.recorrido = [&ctx, codigo, hasta] { return RecorridoCombustible(ctx, codigo, hasta); };
  return f;
}

// A vehicle missing from a map gets an empty value, as if its own query had found nothing: empty
// sums, no readings (the counters then give the divisor) or a zero distance.
template <class T>
T DelVehiculo(const std::unordered_map<int, T>& todos, int codigo) {
  const auto it = todos.find(codigo);
  return it != todos.end() ? it->second : T{};
}

// The nine rows of a vehicle, each category's base as `fuentes` gives it.
void EscribirGastoKm(engine::TEngineTable& t, const TVehiculoGastoKm& v, const QDate& hasta,
                     const TFuentesVehiculoGastoKm& fuentes, kit::TFaseProgreso* fase) {
  const auto texto = [&t](const char* campo, const QString& valor) {
    engine::TField& f = t.FieldByName(campo);
    // Text is cut to the field's declared size before conversion; a field that reports no size
    // takes it whole.
    f.SetAsString(calc::Ansi(valor.left(f.Size() > 0 ? static_cast<int>(f.Size()) : valor.size())));
  };
  for (TCategoriaGastoKm categoria : kCategoriasGastoKm) {
    const TBaseGastoKm base = BaseGastoKm(categoria, fuentes);
    const TCifraGastoKm cifra = CifraGastoKm(categoria, base.Coste, base.Medida, v);
    t.Append();
    // MATRICULA holds the vehicle's numeric code; the plate itself goes to S_MATRICULA.
    t.FieldByName("MATRICULA").SetAsInteger(v.Codigo);
    texto("S_MATRICULA", v.Matricula);
    texto("CONCEPTO", QString::fromLatin1(ConceptoGastoKm(categoria)));
    // A figure that does not apply leaves its field unassigned, so it can be told from a stored 0.
    if (cifra.Km) t.FieldByName("GASTO_KM").SetAsFloat(*cifra.Km);
    if (cifra.Hora) t.FieldByName("GASTO_HORA").SetAsFloat(*cifra.Hora);
    // The limit goes with every row that carries a figure.
    if ((cifra.Km || cifra.Hora) && hasta.isValid()) t.FieldByName("FECHA_AL").SetAsFloat(calc::DiaMotor(hasta));
    t.Post();
    // One step per row, so the caller's progress range has to count categories times vehicles.
    if (fase != nullptr) fase->Avanzar();
  }
}

}  // namespace

TBaseGastoKm LeerBaseGastoKm(const calc::CalcContext& ctx, TCategoriaGastoKm categoria, const TVehiculoGastoKm& v,
                             const QDate& hasta) {
  return BaseGastoKm(categoria, FuentesPropias(ctx, v.Codigo, hasta));
}

void CalcularGastoKm(const calc::CalcContext& ctx, engine::TEngineTable& t, const TVehiculoGastoKm& v,
                     const QDate& hasta, kit::TFaseProgreso* fase) {
  EscribirGastoKm(t, v, hasta, FuentesPropias(ctx, v.Codigo, hasta), fase);
}

// Loads everything at once, so the cost is a fixed number of fleet reads however many vehicles
// follow. The maps are a snapshot: later changes to the tables are not seen by Calcular.
TFuentesGastoKmFlota::TFuentesGastoKmFlota(const calc::CalcContext& ctx, const QDate& hasta) : hasta_(hasta) {
  TPeriodoGasto periodo;
  periodo.Hasta = hasta;
  // Combustible is left out because BaseGastoKm takes fuel from the distances loaded below; a
  // category that starts asking `gasto` for a new source must have it added here, or it will read
  // as empty.
  for (TGastoVehiFlota fuente : {TGastoVehiFlota::Mantenimiento, TGastoVehiFlota::Averias, TGastoVehiFlota::Neumaticos,
                                 TGastoVehiFlota::Accidentes, TGastoVehiFlota::Multas, TGastoVehiFlota::Controles,
                                 TGastoVehiFlota::Dotacion}) {
    gastos_[fuente] = GastosFlota(ctx, fuente, periodo);
  }
  rutas_ = GastoRutasFlota(ctx, periodo);
  for (TFuenteLecturas fuente : {TFuenteLecturas::Mantenimiento, TFuenteLecturas::Averias, TFuenteLecturas::Neumaticos,
                                 TFuenteLecturas::Accidentes, TFuenteLecturas::Rutas}) {
    lecturas_[fuente] = LecturasFlota(ctx, fuente, hasta);
  }
  recorridos_ = RecorridoCombustibleFlota(ctx, hasta);
}

// Runs no cost or reading queries: it looks the vehicle up in the loaded maps and uses the limit
// date they were loaded with, then writes the rows exactly as CalcularGastoKm does.
void TFuentesGastoKmFlota::Calcular(engine::TEngineTable& t, const TVehiculoGastoKm& v,
                                    kit::TFaseProgreso* fase) const {
  const int codigo = v.Codigo;
  TFuentesVehiculoGastoKm f;
  f.gasto = [this, codigo](TGastoVehiFlota fuente) {
    const auto it = gastos_.find(fuente);
    return it != gastos_.end() ? DelVehiculo(it->second, codigo) : TGastoFuente{};
  };
  f.rutas = [this, codigo] { return DelVehiculo(rutas_, codigo); };
  f.lecturas = [this, codigo](TFuenteLecturas fuente) {
    const auto it = lecturas_.find(fuente);
    return it != lecturas_.end() ? DelVehiculo(it->second, codigo) : TLecturas{};
  };
  f.recorrido = [this, codigo] { return DelVehiculo(recorridos_, codigo); };
  EscribirGastoKm(t, v, hasta_, f, fase);
}

// Adds up the stored quotients, so it must run after the rows are in the table. Rows of 0.10 and
// 0.20 per kilometre total 0.30, which is not the overall cost over the overall distance, as each
// row has its own divisor.
TTotalesGastoKm TotalesGastoKm(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Local,
                    {"Select SUM(Gasto_Km) as TotalKm, SUM(Gasto_Hora) as TotalHora", "Into Memory DbTabla from GastoKm"});
  q.Abrir();
  TTotalesGastoKm t;
  if (q.q().IsEmpty()) return t;
  t.Km = calc::Numero(q.Campo("TOTALKM"));
  t.Hora = calc::Numero(q.Campo("TOTALHORA"));
  return t;
}

}  // namespace vehreports
