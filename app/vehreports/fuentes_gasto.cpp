#include "app/vehreports/fuentes_gasto.h"

#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;

void Acumular(TSuma& suma, const TSuma& valor) {
  if (!valor) return;
  suma = suma.value_or(0.0) + *valor;
}

void TImportes::Sumar(const TImportes& otro) {
  Acumular(Base, otro.Base);
  Acumular(Impuestos, otro.Impuestos);
  Acumular(Total, otro.Total);
}

void TSumasGasto::Sumar(const TSumasGasto& otro) {
  ManoObra.Sumar(otro.ManoObra);
  Material.Sumar(otro.Material);
}

TSumasGasto TGastoFuente::Juntos() const {
  TSumasGasto s = Vivo;
  s.Sumar(Historico);
  return s;
}

namespace {

void AnadirCondicionFuente(std::string& condicion, const std::string& criterio) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}

std::string FechaFuente(const QDate& fecha) { return "'" + common::FechaSql(fecha).toStdString() + "'"; }

// The lines of one owner within the period on `campo_fecha`; `extra` is
// one more criterion (empty: none).
std::string CondicionFuente(const char* campo_dueno, int codigo, const std::string& campo_fecha,
                            const TPeriodoGasto& periodo, const std::string& extra = {}) {
  std::string c;
  AnadirCondicionFuente(c, std::string(campo_dueno) + " = " + std::to_string(codigo));
  if (periodo.Desde.isValid()) AnadirCondicionFuente(c, campo_fecha + " >= " + FechaFuente(periodo.Desde));
  if (periodo.Hasta.isValid()) AnadirCondicionFuente(c, campo_fecha + " <= " + FechaFuente(periodo.Hasta));
  if (!extra.empty()) AnadirCondicionFuente(c, extra);
  return c;
}

// The SUM of each field over the selected lines; empty sums where no line
// counted.
std::vector<TSuma> SumasFuente(const calc::CalcContext& ctx, const std::string& tabla,
                               const std::vector<std::string>& campos, const std::string& condicion) {
  std::string select = "Select ";
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (i > 0) select += ", ";
    select += "SUM(" + campos[i] + ") as S" + std::to_string(i);
  }
  TConsulta q(ctx, TBase::Principal, {select, "Into Memory DbFuenteGasto", "from " + tabla + " " + condicion});
  q.Abrir();
  std::vector<TSuma> sumas(campos.size());
  if (q.q().IsEmpty()) return sumas;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const engine::TField& f = q.Campo("S" + std::to_string(i));
    if (!f.IsNull()) sumas[i] = f.AsFloat();
  }
  return sumas;
}

// Base, taxes and total of a line table.
TImportes ImportesFuente(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion,
                         const char* base = "Base_Imponible", const char* impuestos = "Impuestos",
                         const char* total = "Total") {
  const std::vector<TSuma> s = SumasFuente(ctx, tabla, {base, impuestos, total}, condicion);
  return {s[0], s[1], s[2]};
}

// External work: its labour and its materials.
TSumasGasto TrabajoExternoFuente(const calc::CalcContext& ctx, const std::string& tabla,
                                 const std::string& condicion) {
  const std::vector<TSuma> s =
      SumasFuente(ctx, tabla,
                  {"Base_Imponible_Mob", "Impuestos_Mob", "Total_Mob", "Base_Imponible_Mat", "Impuestos_Mat",
                   "Total_Mat"},
                  condicion);
  TSumasGasto g;
  g.ManoObra = {s[0], s[1], s[2]};
  g.Material = {s[3], s[4], s[5]};
  return g;
}

// A source of line tables: labour, parts and optional external work, each
// with its history twin.
struct TTablasFuente {
  const char* mano_obra;
  const char* histo_mano_obra;
  const char* repuestos;
  const char* histo_repuestos;
  const char* externo = nullptr;
  const char* histo_externo = nullptr;
};

TSumasGasto LineasFuente(const calc::CalcContext& ctx, const char* dueno, int codigo, const TPeriodoGasto& periodo,
                         const char* mano_obra, const char* repuestos, const char* externo) {
  TSumasGasto g;
  g.ManoObra = ImportesFuente(ctx, mano_obra, CondicionFuente(dueno, codigo, "Fecha", periodo));
  g.Material = ImportesFuente(ctx, repuestos, CondicionFuente(dueno, codigo, "Fecha", periodo));
  if (externo != nullptr) g.Sumar(TrabajoExternoFuente(ctx, externo, CondicionFuente(dueno, codigo, "Fecha_Ini", periodo)));
  return g;
}

TGastoFuente GastoTablasFuente(const calc::CalcContext& ctx, const char* dueno, int codigo, const TPeriodoGasto& periodo,
                         const TTablasFuente& t) {
  TGastoFuente g;
  if (codigo <= 0) return g;
  g.Vivo = LineasFuente(ctx, dueno, codigo, periodo, t.mano_obra, t.repuestos, t.externo);
  g.Historico = LineasFuente(ctx, dueno, codigo, periodo, t.histo_mano_obra, t.histo_repuestos, t.histo_externo);
  return g;
}

// Controls: base + traffic fee + consortium (when the base is not empty).
TImportes ControlesFuente(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion) {
  const std::vector<TSuma> s =
      SumasFuente(ctx, tabla, {"Base_Imponible", "Tasa_Trafico", "Consorcio", "Impuestos", "Total"}, condicion);
  TImportes i;
  if (s[0]) i.Base = *s[0] + ValorSuma(s[1]) + ValorSuma(s[2]);
  i.Impuestos = s[3];
  i.Total = s[4];
  return i;
}

// The fuel lines 1 to 3 of a refuelling table, each by its own date and
// fuel: the sum of `importe` + n.
TSuma LineasCombustibleFuente(const calc::CalcContext& ctx, const std::string& tabla, const char* dueno, int codigo,
                              const TPeriodoGasto& periodo, int tipo_combus, const char* importe,
                              const char* combustible) {
  TSuma total;
  for (int n = 1; n <= 3; ++n) {
    const std::string linea = std::to_string(n);
    const std::string extra = tipo_combus > 0 ? combustible + linea + " = " + std::to_string(tipo_combus) : "";
    Acumular(total, SumasFuente(ctx, tabla, {importe + linea},
                                CondicionFuente(dueno, codigo, "Fecha" + linea, periodo, extra))[0]);
  }
  return total;
}

}  // namespace

TGastoFuente GastoMantenimiento(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Matricula", vehiculo, periodo,
                     {"HorasRepMantto", "HistoHorRepMantto", "RepuMantto", "HistoRepuMantto"});
}

TGastoFuente GastoAverias(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Matricula", vehiculo, periodo,
                     {"HorasRepAver", "HistoHorRepAver", "RepuAverias", "HistoRepuAver", "RepExterna",
                      "HistoRepExterna"});
}

TGastoFuente GastoNeumaticos(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Matricula", vehiculo, periodo,
                     {"HorasRepRuedas", "HistoHorRepRuedas", "RepuRuedas", "HistoRepuRuedas"});
}

TGastoFuente GastoAccidentes(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Matricula", vehiculo, periodo,
                     {"HorasRepAccidentes", "HistoHorRepAcci", "RepuAccidentes", "HistoRepuAcci", "RepExternaAcci",
                      "HistoRepExtAcci"});
}

TGastoFuente GastoMultas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  TGastoFuente g;
  if (vehiculo <= 0) return g;
  const auto multas = [&](const char* tabla) {
    const TSuma s = SumasFuente(ctx, tabla, {"Importe"}, CondicionFuente("Matricula", vehiculo, "Fecha", periodo))[0];
    TSumasGasto r;
    r.ManoObra.Base = s;
    r.ManoObra.Total = s;
    return r;
  };
  g.Vivo = multas("Multas");
  g.Historico = multas("HistoMultas");
  return g;
}

TGastoFuente GastoCombustible(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo,
                              int tipo_combus) {
  TGastoFuente g;
  if (vehiculo <= 0) return g;
  const auto combustible = [&](const char* tabla) {
    const TSuma s =
        LineasCombustibleFuente(ctx, tabla, "Matricula", vehiculo, periodo, tipo_combus, "Total_", "Combustible");
    TSumasGasto r;
    r.Material.Base = s;
    r.Material.Total = s;
    return r;
  };
  g.Vivo = combustible("Combustible");
  g.Historico = combustible("HistoCombustible");
  return g;
}

TGastoFuente GastoControles(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  TGastoFuente g;
  if (vehiculo <= 0) return g;
  const std::string c = CondicionFuente("Matricula", vehiculo, "Renovacion", periodo);
  g.Vivo.ManoObra = ControlesFuente(ctx, "DatosControles", c);
  g.Historico.ManoObra = ControlesFuente(ctx, "HistoControles", c);
  return g;
}

TGastoFuente GastoDotacion(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  TGastoFuente g;
  if (vehiculo <= 0) return g;
  const std::string c = CondicionFuente("Matricula", vehiculo, "Fecha_Alta", periodo);
  g.Vivo.ManoObra = ImportesFuente(ctx, "Dotacion", c);
  g.Historico.ManoObra = ImportesFuente(ctx, "HistoDotacion", c);
  return g;
}

TGastoRutas GastoRutas(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo) {
  TGastoRutas g;
  if (vehiculo <= 0) return g;
  const auto combustible = [&](const char* tabla) {
    const TSuma s = LineasCombustibleFuente(ctx, tabla, "Matricula", vehiculo, periodo, 0, "Importe", "Combustible");
    TSumasGasto r;
    r.Material.Base = s;
    r.Material.Total = s;
    return r;
  };
  g.Combustible.Vivo = combustible("CombusRuta");
  g.Combustible.Historico = combustible("HistoCombusRuta");
  const std::string c = CondicionFuente("Matricula", vehiculo, "Fecha", periodo);
  g.Otros.Vivo.Material = ImportesFuente(ctx, "GastosRuta", c, "Importe");
  g.Otros.Historico.Material = ImportesFuente(ctx, "HistoGastosRuta", c, "Importe");
  return g;
}

TGastoFuente GastoAveriasEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Cod_Equipo", equipo, periodo,
                     {"HorRepAverEqui", "HistoHorAverEqui", "RepuAveriasEqui", "HistoRepuAverEqui", "RepExternaEqui",
                      "HistoRepExtEqui"});
}

TGastoFuente GastoManttoEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  return GastoTablasFuente(ctx, "Cod_Equipo", equipo, periodo,
                     {"HorRepManttoEqui", "HistoHorRepMttoEqui", "RepuManttoEqui", "HistoRepuMttoEqui"});
}

TGastoFuente GastoControlesEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo) {
  TGastoFuente g;
  if (equipo <= 0) return g;
  const std::string c = CondicionFuente("Cod_Equipo", equipo, "Renovacion", periodo);
  g.Vivo.ManoObra = ControlesFuente(ctx, "DatosControlesEqui", c);
  g.Historico.ManoObra = ControlesFuente(ctx, "HistoControlesEqui", c);
  return g;
}

TGastoFuente GastoCombustibleEquipo(const calc::CalcContext& ctx, int equipo, const TPeriodoGasto& periodo,
                                    int tipo_combus) {
  TGastoFuente g;
  if (equipo <= 0) return g;
  const auto combustible = [&](const char* tabla) {
    const TSuma s =
        LineasCombustibleFuente(ctx, tabla, "Cod_Equipo", equipo, periodo, tipo_combus, "Total_", "Combustible");
    TSumasGasto r;
    r.ManoObra.Base = s;
    r.ManoObra.Total = s;
    return r;
  };
  g.Vivo = combustible("CombusEqui");
  g.Historico = combustible("HistoCombusEqui");
  return g;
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
    case TFuenteLecturas::Rutas: break;
  }
  return {"HojasRuta", "HistoRutas", "Fecha_Sale", "Km_Inicio", nullptr};
}

// A record's date with its reading; history records sort before live
// records of the same date.
struct TLecturaFuente {
  double dia = 0;
  int orden = 0;
  double km = 0;
  std::optional<double> horas;
};

void LeerLecturasFuente(const calc::CalcContext& ctx, const TTablaLecturasFuente& t, const char* tabla, int orden, int vehiculo,
                  const QDate& hasta, std::optional<TLecturaFuente>& primera, std::optional<TLecturaFuente>& ultima) {
  TPeriodoGasto periodo;
  periodo.Hasta = hasta;
  std::string campos = std::string(t.fecha) + ", " + t.km;
  if (t.horas != nullptr) campos += std::string(", ") + t.horas;
  TConsulta q(ctx, TBase::Principal,
              {"Select " + campos + " Into Memory DbLecturasGasto",
               std::string("from ") + tabla + CondicionFuente("Matricula", vehiculo, t.fecha, periodo),
               std::string("Order By ") + t.fecha});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QDate fecha = calc::Fecha(q.Campo(t.fecha));
    TLecturaFuente l;
    l.dia = fecha.isValid() ? calc::DiaMotor(fecha) : 0;
    l.orden = orden;
    l.km = calc::Numero(q.Campo(t.km));
    if (t.horas != nullptr) l.horas = calc::Numero(q.Campo(t.horas));
    const auto antes = [](const TLecturaFuente& a, const TLecturaFuente& b) {
      return a.dia < b.dia || (a.dia == b.dia && a.orden < b.orden);
    };
    if (!primera || antes(l, *primera)) primera = l;
    if (!ultima || !antes(l, *ultima)) ultima = l;
  }
}

}  // namespace

TLecturas LecturasFuente(const calc::CalcContext& ctx, TFuenteLecturas fuente, int vehiculo, const QDate& hasta) {
  TLecturas r;
  if (vehiculo <= 0) return r;
  const TTablaLecturasFuente t = TablaLecturasFuente(fuente);
  std::optional<TLecturaFuente> primera, ultima;
  LeerLecturasFuente(ctx, t, t.historico, 0, vehiculo, hasta, primera, ultima);
  LeerLecturasFuente(ctx, t, t.vivo, 1, vehiculo, hasta, primera, ultima);
  if (primera) {
    r.PrimerKm = primera->km;
    r.PrimeraHora = primera->horas;
  }
  if (ultima) {
    r.UltimoKm = ultima->km;
    r.UltimaHora = ultima->horas;
  }
  return r;
}

TRecorridoCombustible RecorridoCombustible(const calc::CalcContext& ctx, int vehiculo, const QDate& hasta) {
  TRecorridoCombustible r;
  if (vehiculo <= 0) return r;
  TPeriodoGasto periodo;
  periodo.Hasta = hasta;
  for (const char* tabla : {"Combustible", "HistoCombustible"}) {
    for (int n = 1; n <= 3; ++n) {
      const std::string l = std::to_string(n);
      const std::vector<TSuma> s =
          SumasFuente(ctx, tabla,
                      {"Importe" + l, "Km_Actual" + l, "Km_Anterior" + l, "H_Actual" + l, "H_Anterior" + l},
                      CondicionFuente("Matricula", vehiculo, "Fecha" + l, periodo));
      r.Importe += ValorSuma(s[0]);
      r.Km += ValorSuma(s[1]) - ValorSuma(s[2]);
      r.Horas += ValorSuma(s[3]) - ValorSuma(s[4]);
    }
  }
  return r;
}

}  // namespace vehreports
