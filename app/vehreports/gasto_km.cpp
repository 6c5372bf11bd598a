#include "app/vehreports/gasto_km.h"

#include <string>

namespace vehreports {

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
  const double desde = primera.value_or(inicio);
  double hasta = ultima.value_or(desde);
  if (hasta == desde && actual > hasta) hasta = actual;
  return hasta - desde;
}

}  // namespace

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
      d.Km = v.Kilometros - v.KmInicio;
      d.Horas = v.TotalHoras - v.HorasInicio;
      break;
  }
  return d;
}

double CocienteGastoKm(double coste, double divisor) { return divisor > 0 ? coste / divisor : 0.0; }

TCifraGastoKm CifraGastoKm(TCategoriaGastoKm categoria, double coste, const TMedidaGastoKm& medida,
                           const TVehiculoGastoKm& vehiculo) {
  const TDivisoresGastoKm d = DivisoresGastoKm(medida, vehiculo);
  TCifraGastoKm c;
  if (categoria == TCategoriaGastoKm::Rutas) {
    c.Km = CocienteGastoKm(coste, d.Km);
  } else if (vehiculo.Kilometros > 0) {
    c.Km = CocienteGastoKm(coste, d.Km);
  } else if (vehiculo.TotalHoras > 0) {
    c.Hora = CocienteGastoKm(coste, d.Horas);
  }
  return c;
}

namespace {

// Labour and materials together, with their taxes.
double TotalGastoKm(const TGastoFuente& g) {
  const TSumasGasto s = g.Juntos();
  return ValorSuma(s.ManoObra.Total) + ValorSuma(s.Material.Total);
}

TBaseGastoKm LecturasGastoKm(const calc::CalcContext& ctx, TFuenteLecturas fuente, const TGastoFuente& gasto,
                             int vehiculo, const QDate& hasta) {
  TBaseGastoKm b;
  b.Coste = TotalGastoKm(gasto);
  b.Medida.Tipo = TMedidaGastoKm::TTipo::Lecturas;
  b.Medida.Lecturas = LecturasFuente(ctx, fuente, vehiculo, hasta);
  return b;
}

TBaseGastoKm ContadoresGastoKm(const TGastoFuente& gasto) {
  TBaseGastoKm b;
  b.Coste = TotalGastoKm(gasto);
  b.Medida.Tipo = TMedidaGastoKm::TTipo::Contadores;
  return b;
}

}  // namespace

TBaseGastoKm LeerBaseGastoKm(const calc::CalcContext& ctx, TCategoriaGastoKm categoria, const TVehiculoGastoKm& v,
                             const QDate& hasta) {
  TPeriodoGasto periodo;
  periodo.Hasta = hasta;
  const int codigo = v.Codigo;
  switch (categoria) {
    case TCategoriaGastoKm::Mantenimiento:
      return LecturasGastoKm(ctx, TFuenteLecturas::Mantenimiento, GastoMantenimiento(ctx, codigo, periodo), codigo,
                             hasta);
    case TCategoriaGastoKm::Averias:
      return LecturasGastoKm(ctx, TFuenteLecturas::Averias, GastoAverias(ctx, codigo, periodo), codigo, hasta);
    case TCategoriaGastoKm::Ruedas:
      return LecturasGastoKm(ctx, TFuenteLecturas::Neumaticos, GastoNeumaticos(ctx, codigo, periodo), codigo, hasta);
    case TCategoriaGastoKm::Accidentes:
      return LecturasGastoKm(ctx, TFuenteLecturas::Accidentes, GastoAccidentes(ctx, codigo, periodo), codigo, hasta);
    case TCategoriaGastoKm::Rutas: {
      // The route expenses only: the route refuellings are counted with
      // the vehicle's fuel.
      TBaseGastoKm b = LecturasGastoKm(ctx, TFuenteLecturas::Rutas, GastoRutas(ctx, codigo, periodo).Otros, codigo,
                                       hasta);
      b.Medida.Lecturas.PrimeraHora.reset();
      b.Medida.Lecturas.UltimaHora.reset();
      return b;
    }
    case TCategoriaGastoKm::Combustible: {
      const TRecorridoCombustible r = RecorridoCombustible(ctx, codigo, hasta);
      TBaseGastoKm b;
      b.Coste = r.Importe;
      b.Medida.Tipo = TMedidaGastoKm::TTipo::Recorrido;
      b.Medida.Km = r.Km;
      b.Medida.Horas = r.Horas;
      return b;
    }
    case TCategoriaGastoKm::Controles: return ContadoresGastoKm(GastoControles(ctx, codigo, periodo));
    case TCategoriaGastoKm::Multas: return ContadoresGastoKm(GastoMultas(ctx, codigo, periodo));
    case TCategoriaGastoKm::Dotacion: break;
  }
  return ContadoresGastoKm(GastoDotacion(ctx, codigo, periodo));
}

void CalcularGastoKm(const calc::CalcContext& ctx, engine::TEngineTable& t, const TVehiculoGastoKm& v,
                     const QDate& hasta, kit::TFaseProgreso* fase) {
  const auto texto = [&t](const char* campo, const QString& valor) {
    engine::TField& f = t.FieldByName(campo);
    f.SetAsString(calc::Ansi(valor.left(f.Size() > 0 ? static_cast<int>(f.Size()) : valor.size())));
  };
  for (TCategoriaGastoKm categoria : kCategoriasGastoKm) {
    const TBaseGastoKm base = LeerBaseGastoKm(ctx, categoria, v, hasta);
    const TCifraGastoKm cifra = CifraGastoKm(categoria, base.Coste, base.Medida, v);
    t.Append();
    t.FieldByName("MATRICULA").SetAsInteger(v.Codigo);
    texto("S_MATRICULA", v.Matricula);
    texto("CONCEPTO", QString::fromLatin1(ConceptoGastoKm(categoria)));
    if (cifra.Km) t.FieldByName("GASTO_KM").SetAsFloat(*cifra.Km);
    if (cifra.Hora) t.FieldByName("GASTO_HORA").SetAsFloat(*cifra.Hora);
    // The limit goes with every row that carries a figure.
    if ((cifra.Km || cifra.Hora) && hasta.isValid()) t.FieldByName("FECHA_AL").SetAsFloat(calc::DiaMotor(hasta));
    t.Post();
    if (fase != nullptr) fase->Avanzar();
  }
}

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
