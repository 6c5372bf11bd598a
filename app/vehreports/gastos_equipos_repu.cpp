/*
 * Copies part lines into ListaRepu and books the costs of mounted machines in ListaGastos. For the
 * parts, building a TRepuestosGastos runs one query per source and files a bookmark of each line
 * under its vehicle; Anotar later jumps back to those bookmarks and copies the lines. For the
 * machines, EquiposVehiculos maps a vehicle to what is mounted on it, and GastosEquipos asks a
 * TFuenteGastoEquipo for the sums of each machine. That function either queries machine by machine
 * or reads a category once and answers from memory, so the booking code is the same for one
 * vehicle and for the fleet.
 */
#include "app/vehreports/gastos_equipos_repu.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/util_sistema.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;

namespace {

// A source of part lines: its table, its vehicle field, and whether it is a
// warehouse issue (ARTICULO and OBSERVACIONES instead of REPUESTOS and
// NOTAS).
struct TFuenteRepu {
  const char* tabla;
  const char* campo_vehiculo;
  bool salida;
};

// The order here is the order in which Anotar appends a vehicle's rows: the live tables first,
// then history. TFuente::indice points into this array.
constexpr TFuenteRepu kFuentesRepu[] = {
    {"RepuMantto", "Matricula", false},    {"RepuAverias", "Matricula", false},
    {"SalidaRep", "Matri_Vehi", true},     {"HistoRepuMantto", "Matricula", false},
    {"HistoRepuAver", "Matricula", false}, {"HistoSaleRep", "Matri_Vehi", true},
};

// The fields a ListaRepu row takes from a part line, under their own names.
constexpr const char* kCamposRepu[] = {"REFERENCIA", "TIPO", "MEDIDA", "S_PROVEEDOR", "FECHA", "CANTIDAD",
                                       "PRECIO", "IMPORTE", "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL",
                                       "TIPO_DESCUENTO", "TIPO_IMPUESTO"};

// Each piece starts with a blank, so the finished condition can be put straight after a table
// name.
void AnadirCondicionRepu(std::string& condicion, const std::string& criterio) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}

// The lines of the vehicle, or (0) of every vehicle.
std::string CondicionRepu(const TFuenteRepu& f, int vehiculo, const TPeriodoGasto& periodo, int proveedor) {
  std::string c;
  // This criterion is present in either case, so the later ones follow with "and". Vehicle 12 and
  // supplier 3 on SalidaRep give " Where Matri_Vehi = 12 and Proveedor = 3"; vehicle 0 gives
  // "Matri_Vehi > 0", which leaves out lines without a vehicle.
  AnadirCondicionRepu(c, std::string(f.campo_vehiculo) + (vehiculo > 0 ? " = " + std::to_string(vehiculo) : " > 0"));
  if (proveedor > 0) AnadirCondicionRepu(c, "Proveedor = " + std::to_string(proveedor));
  // An invalid date leaves its side of the period open; a valid one is itself included, at both
  // ends.
  if (periodo.Desde.isValid())
    AnadirCondicionRepu(c, "Fecha >= '" + common::FechaSql(periodo.Desde).toStdString() + "'");
  if (periodo.Hasta.isValid())
    AnadirCondicionRepu(c, "Fecha <= '" + common::FechaSql(periodo.Hasta).toStdString() + "'");
  return c;
}

// Cuts the text to the size of the field before converting it: 14 characters for a field of size
// 10 keep the first 10. A field that reports size 0 takes the text whole.
void TextoListaRepu(engine::TEngineTable& t, const char* campo, const QString& valor) {
  engine::TField& f = t.FieldByName(campo);
  f.SetAsString(calc::Ansi(f.Size() > 0 ? valor.left(f.Size()) : valor));
}

// The line must be the current row of `q`. The vehicle columns come from `v`, not from the line,
// so the query needs no vehicle data beyond the code.
void AnotarRepuesto(calc::TTabla& lista, const engine::TEngineQuery& q, const TFuenteRepu& f,
                    const TIdentidadGasto& v) {
  engine::TEngineTable& t = lista.t();
  t.Append();
  t.FieldByName("MATRICULA").SetAsInteger(v.Codigo);
  TextoListaRepu(t, "S_MATRICULA", v.Matricula);
  TextoListaRepu(t, "S_TIPO_VEHI", v.Tipo);
  TextoListaRepu(t, "COD_UNIDAD", v.Unidad);
  TextoListaRepu(t, "MARCA_VEHI", v.Marca);
  TextoListaRepu(t, "MODELO_VEHI", v.Modelo);
  TextoListaRepu(t, "S_EMPRESA", v.Empresa);
  t.FieldByName("ARTICULO").Assign(q.FieldByName(f.salida ? "ARTICULO" : "REPUESTOS"));
  t.FieldByName("NOTAS").Assign(q.FieldByName(f.salida ? "OBSERVACIONES" : "NOTAS"));
  for (const char* campo : kCamposRepu) t.FieldByName(campo).Assign(q.FieldByName(campo));
  t.Post();
}

// A machine of the vehicle, with the identity its rows carry.
TIdentidadGasto IdentidadEquipoGastos(const engine::TEngineQuery& q) {
  TIdentidadGasto id;
  // The machine's own code takes the place of the vehicle's, so its rows carry it in MATRICULA. A
  // machine and a vehicle with the same code can then be told apart only by the order number of
  // the row.
  id.Codigo = calc::Entero(q.FieldByName("CODIGO"));
  id.Matricula = calc::Texto(q.FieldByName("MATRI_EQUI"));
  id.Tipo = calc::Texto(q.FieldByName("S_TIPO_EQUI"));
  id.Unidad = calc::Texto(q.FieldByName("COD_EQUIPO"));
  id.Marca = calc::Texto(q.FieldByName("S_MARCA_EQUI"));
  id.Modelo = calc::Texto(q.FieldByName("S_MODELO_EQUI"));
  id.Empresa = calc::Texto(q.FieldByName("S_EMPRESA"));
  return id;
}

// The result counts bookings, 0 to 4 per machine: AnotarGastoCategoria gives true, added as 1,
// also when it adds to an existing row. A category that is not chosen is not asked of `fuente`,
// which spares its query.
int GastosUnEquipo(TListaGastos& lista, const TIdentidadGasto& e, TGastoEqui tipo, const TFuenteGastoEquipo& fuente,
                   bool con_impuestos) {
  const auto elegida = [tipo](TGastoEqui t) { return tipo == TGastoEqui::Ninguno || tipo == t; };
  int filas = 0;
  if (elegida(TGastoEqui::Averias)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kAveriasEquipo, QStringLiteral("AVERIAS DE EQUIPOS"),
                                  AcumDe(fuente(TGastoEqui::Averias, e.Codigo).Juntos()), con_impuestos);
  }
  if (elegida(TGastoEqui::Combustible)) {
    // Fuel goes into the labour column, whatever the tax choice.
    TAcumGasto combustible;
    // Only the labour base is taken over, and the booking below passes false, so TOTAL grows by
    // base amounts alone.
    combustible.BaseMob = ValorSuma(fuente(TGastoEqui::Combustible, e.Codigo).Juntos().ManoObra.Base);
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kCombustibleEquipo,
                                  QStringLiteral("COMBUSTIBLE DE EQUIPOS"), combustible, false);
  }
  if (elegida(TGastoEqui::Controles)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kControlesEquipo, QStringLiteral("CONTROLES DE EQUIPOS"),
                                  AcumDe(fuente(TGastoEqui::Controles, e.Codigo).Juntos()), con_impuestos);
  }
  if (elegida(TGastoEqui::Mantenimiento)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kManttoEquipo, QStringLiteral("MANTENIMIENTO DE EQUIPOS"),
                                  AcumDe(fuente(TGastoEqui::Mantenimiento, e.Codigo).Juntos()), con_impuestos);
  }
  return filas;
}

// The select list of a source: the vehicle, what the row copies and, for
// a warehouse issue, the links that tell a mirrored line.
std::string SelectRepu(const TFuenteRepu& f) {
  // Must name each field that AnotarRepuesto copies and the constructor of TFuente tests; a field
  // added to kCamposRepu is selected and copied without further change.
  std::string s = std::string("Select ") + f.campo_vehiculo + (f.salida ? ", Articulo, Observaciones, Cod_Mantto, Cod_Averia"
                                                                        : ", Repuestos, Notas");
  for (const char* campo : kCamposRepu) s += std::string(", ") + campo;
  return s;
}

}  // namespace

// One source's lines of the run, kept by vehicle in the order read.
struct TRepuestosGastos::TFuente {
  // `indice`: the source's place in kFuentesRepu.
  TFuente(const calc::CalcContext& ctx, std::size_t indice, int vehiculo, const TPeriodoGasto& periodo, int proveedor)
      : indice(indice),
        q(ctx, TBase::Principal,
          {SelectRepu(kFuentesRepu[indice]) + " Into Memory DbRepuGastos",
           std::string("from ") + kFuentesRepu[indice].tabla +
               CondicionRepu(kFuentesRepu[indice], vehiculo, periodo, proveedor)}) {
    const TFuenteRepu& f = kFuentesRepu[indice];
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      // `salida` has to be tested first, because the other sources do not select these two
      // columns. An issue with COD_MANTTO 7 is skipped; one with both links at 0 is kept.
      if (f.salida && (calc::Entero(q.Campo("COD_MANTTO")) > 0 || calc::Entero(q.Campo("COD_AVERIA")) > 0)) continue;
      // Only the position is kept; the values stay in the query result until Anotar goes back for
      // them.
      filas[calc::Entero(q.Campo(f.campo_vehiculo))].push_back(q.q().GetBookmark());
    }
  }
  std::size_t indice;
  // Has to live and stay open as long as `filas`, whose bookmarks point into it.
  TConsulta q;
  std::unordered_map<int, std::vector<engine::TBookmark>> filas;
};

TRepuestosGastos::TRepuestosGastos(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo,
                                   int proveedor) {
  for (std::size_t i = 0; i < std::size(kFuentesRepu); ++i) {
    // The queries run here, so Anotar reads no source again, however many vehicles it is called
    // for.
    fuentes_.push_back(std::make_unique<TFuente>(ctx, i, vehiculo, periodo, proveedor));
  }
}

// Defined here because deleting a TFuente through unique_ptr needs the complete type, which the
// header only declares.
TRepuestosGastos::~TRepuestosGastos() = default;

// Moves the cursor of each source that has lines for the vehicle. An object built for one vehicle
// finds nothing for another and returns 0.
int TRepuestosGastos::Anotar(calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo) {
  if (vehiculo.Codigo <= 0) return 0;
  int filas = 0;
  for (const std::unique_ptr<TFuente>& f : fuentes_) {
    const auto it = f->filas.find(vehiculo.Codigo);
    if (it == f->filas.end()) continue;
    for (const engine::TBookmark& fila : it->second) {
      f->q.q().GotoBookmark(fila);
      AnotarRepuesto(lista_repu, f->q.q(), kFuentesRepu[f->indice], vehiculo);
      ++filas;
    }
  }
  return filas;
}

int GastosRepuestos(const calc::CalcContext& ctx, calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo,
                    const TPeriodoGasto& periodo, int proveedor) {
  // A code of 0 passed on to the constructor would read the lines of every vehicle.
  if (vehiculo.Codigo <= 0) return 0;
  // The sources are read anew on each call; for many vehicles, one TRepuestosGastos built with
  // vehicle 0 reads them once.
  return TRepuestosGastos(ctx, vehiculo.Codigo, periodo, proveedor).Anotar(lista_repu, vehiculo);
}

TEquiposVehiculos EquiposVehiculos(const calc::CalcContext& ctx, int vehiculo) {
  std::string condicion = "from Equipos1";
  if (vehiculo > 0) condicion += " Where Matri_Vehi = " + std::to_string(vehiculo);
  // What IdentidadEquipoGastos reads, and where the machine is mounted.
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Matri_Equi, S_Tipo_Equi, Cod_Equipo, S_Marca_Equi, S_Modelo_Equi, S_Empresa, Matri_Vehi",
               "Into Memory TablaEqui", condicion});
  TEquiposVehiculos equipos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const TIdentidadGasto e = IdentidadEquipoGastos(q.q());
    const int montado = calc::Entero(q.Campo("MATRI_VEHI"));
    // With `vehiculo` 0 the query has no condition and also brings machines that are mounted
    // nowhere; they are dropped here, as are those without a code.
    if (e.Codigo > 0 && montado > 0) equipos[montado].push_back(e);
  }
  return equipos;
}

TFuenteGastoEquipo FuentePropiaEquipo(const calc::CalcContext& ctx, const TPeriodoGasto& periodo, int tipo_combus) {
  // The period is copied but `ctx` is held by reference, so the context must outlive the function
  // returned. The return type is spelled out because `return {}` gives nothing to deduce it from.
  return [&ctx, periodo, tipo_combus](TGastoEqui categoria, int equipo) -> TGastoFuente {
    switch (categoria) {
      case TGastoEqui::Averias: return GastoAveriasEquipo(ctx, equipo, periodo);
      case TGastoEqui::Combustible: return GastoCombustibleEquipo(ctx, equipo, periodo, tipo_combus);
      case TGastoEqui::Controles: return GastoControlesEquipo(ctx, equipo, periodo);
      case TGastoEqui::Mantenimiento: return GastoManttoEquipo(ctx, equipo, periodo);
      default: return {};
    }
  };
}

TFuenteGastoEquipo FuenteFlotaEquipos(const calc::CalcContext& ctx, const TPeriodoGasto& periodo, int tipo_combus) {
  // Held through a shared pointer so that copies of the std::function use the same cache, and so
  // that the lambda, whose captures are const, can still fill it.
  auto leidas = std::make_shared<std::unordered_map<int, TGastosFlota>>();
  return [&ctx, periodo, tipo_combus, leidas](TGastoEqui categoria, int equipo) -> TGastoFuente {
    TGastoEquiFlota fuente;
    switch (categoria) {
      case TGastoEqui::Averias: fuente = TGastoEquiFlota::Averias; break;
      case TGastoEqui::Combustible: fuente = TGastoEquiFlota::Combustible; break;
      case TGastoEqui::Controles: fuente = TGastoEquiFlota::Controles; break;
      case TGastoEqui::Mantenimiento: fuente = TGastoEquiFlota::Mantenimiento; break;
      // Ninguno ends here, before `fuente` is used without a value; callers ask for one category
      // at a time.
      default: return {};
    }
    const int clave = static_cast<int>(fuente);
    auto it = leidas->find(clave);
    // The first machine that asks for breakdowns causes the read for all machines; the second is a
    // plain lookup. An empty result is stored too, so a category without costs is not read again.
    if (it == leidas->end()) it = leidas->emplace(clave, GastosEquiposFlota(ctx, fuente, periodo, tipo_combus)).first;
    const auto fila = it->second.find(equipo);
    return fila != it->second.end() ? fila->second : TGastoFuente{};
  };
}

int GastosEquipos(TListaGastos& lista, const std::vector<TIdentidadGasto>& equipos, TGastoEqui tipo,
                  const TFuenteGastoEquipo& fuente, bool con_impuestos) {
  int filas = 0;
  for (const TIdentidadGasto& e : equipos) filas += GastosUnEquipo(lista, e, tipo, fuente, con_impuestos);
  return filas;
}

int GastosEquiposVehiculo(const calc::CalcContext& ctx, TListaGastos& lista, int vehiculo, TGastoEqui tipo,
                          const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos) {
  // EquiposVehiculos takes 0 as the whole fleet, so a missing vehicle has to stop here.
  if (vehiculo <= 0) return 0;
  const TEquiposVehiculos equipos = EquiposVehiculos(ctx, vehiculo);
  const auto it = equipos.find(vehiculo);
  return it == equipos.end() ? 0
                             : GastosEquipos(lista, it->second, tipo, FuentePropiaEquipo(ctx, periodo, tipo_combus),
                                             con_impuestos);
}

}  // namespace vehreports
