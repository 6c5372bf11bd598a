/*
 * Builds the expense list of the chosen vehicles in the local tables ListaGastos and ListaRepu.
 * GenerarGastosMatriculas empties both, walks Matriculas and, by the chosen categories, books part
 * lines, vehicle costs, routes and mounted machines for each vehicle. TFuentesGastos supplies the
 * vehicle sums, from a query per vehicle or from one read for the fleet. Amounts for ListaGastos
 * go through AnotarGastoCategoria, which uses the bookmarks in TListaGastos to keep one row per
 * owner and order number. The rows are confirmed together after the last vehicle.
 */
#include "app/vehreports/gastos_vehiculos.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/vehreports/gastos_equipos_repu.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;

// Flattens labour and material into the four amounts a row takes. AnotarGastoCategoria later asks
// the result whether it is empty to decide if a row is written at all.
TAcumGasto AcumDe(const TSumasGasto& sumas) {
  TAcumGasto a;
  a.BaseMob = ValorSuma(sumas.ManoObra.Base);
  a.ImpuMob = ValorSuma(sumas.ManoObra.Impuestos);
  a.BaseMat = ValorSuma(sumas.Material.Base);
  a.ImpuMat = ValorSuma(sumas.Material.Impuestos);
  return a;
}

// When the row is known, this also moves the table onto it, ready for Edit; otherwise the cursor
// stays where it was.
bool TListaGastos::Ir(int dueno, int orden) {
  const auto it = filas_.find({dueno, orden});
  if (it == filas_.end()) return false;
  tabla_->GotoBookmark(it->second);
  return true;
}

// Remembers the row the table is on at this moment, so it has to be called before the table moves
// elsewhere.
void TListaGastos::Anotar(int dueno, int orden) { filas_[{dueno, orden}] = tabla_->GetBookmark(); }

// Adds the amounts to the owner's row for this order number, creating it if needed; false means
// there was nothing to book and no row was touched. For a row with TOTAL 100, a labour base of 50
// and tax of 10 bring TOTAL to 160 with taxes; without them it becomes 150 and the tax columns are
// left alone.
bool AnotarGastoCategoria(TListaGastos& lista, const TIdentidadGasto& dueno, int orden, const QString& etiqueta,
                          const TAcumGasto& acum, bool con_impuestos) {
  if (acum.Vacio()) return false;
  engine::TEngineTable& t = lista.t();
  // Has to run before Edit, which changes whichever row the table is on.
  const bool nueva = !lista.Ir(dueno.Codigo, orden);
  if (nueva) {
    t.Append();
  } else {
    t.Edit();
  }
  const auto texto = [&](const char* campo, const QString& valor) {
    engine::TField& f = t.FieldByName(campo);
    // Cut to the size of the field before the conversion; a field of size 0 takes the whole text.
    f.SetAsString(calc::Ansi(valor.left(f.Size() > 0 ? static_cast<int>(f.Size()) : valor.size())));
  };
  t.FieldByName("MATRICULA").SetAsInteger(dueno.Codigo);
  texto("S_MATRICULA", dueno.Matricula);
  texto("S_TIPO_VEHI", dueno.Tipo);
  texto("COD_UNIDAD", dueno.Unidad);
  texto("S_MARCA", dueno.Marca);
  texto("S_MODELO", dueno.Modelo);
  texto("S_EMPRESA", dueno.Empresa);
  t.FieldByName("ORDEN_TAREA").SetAsInteger(orden);
  texto("S_TAREA", etiqueta);
  const auto sumar = [&](const char* campo, double valor) {
    engine::TField& f = t.FieldByName(campo);
    f.SetAsFloat(calc::Numero(f) + valor);
  };
  sumar("IMPORTE_MOB", acum.BaseMob);
  sumar("IMPORTE_MAT", acum.BaseMat);
  if (con_impuestos) {
    sumar("IMPUESTOS_MOB", acum.ImpuMob);
    sumar("IMPUESTOS_MAT", acum.ImpuMat);
    sumar("TOTAL", acum.BaseMob + acum.ImpuMob + acum.BaseMat + acum.ImpuMat);
  } else {
    sumar("TOTAL", acum.BaseMob + acum.BaseMat);
  }
  t.Post();
  // Taken after Post, while the table is still on the row just written; a later booking with the
  // same code and order then finds it.
  if (nueva) lista.Anotar(dueno.Codigo, orden);
  return true;
}

std::string CondicionVehiculosGastos(const TCriteriosInformes& c) {
  // A condition that is not empty must already begin with its own Where, since only " and " is
  // added to it. With an empty one and vehicle 12 the result is " Where Codigo = 12".
  std::string condicion = c.Condicion;
  if (c.SoloMatriSel) {
    condicion += condicion.empty() ? " Where " : " and ";
    condicion += "Codigo = " + std::to_string(c.Vehiculo);
  }
  return condicion;
}

const char* IndiceListaGastos(const calc::CalcContext& ctx) {
  return ctx.Config().Empre_Activa ? "Orden_Empre" : "Orden_Matri";
}

namespace {

// A vehicle category: its source, over one vehicle or over the fleet.
struct TCategoriaVehiculoGastos {
  TGastoVehi tipo;
  // Part of the key of the row in ListaGastos and also the cache key in TFuentesGastos, so two
  // categories must not share a value.
  int orden;
  const char* etiqueta;
  // Used when the run covers the fleet, while `fuente` serves a single vehicle. Both must stand
  // for the same category, or the figures would depend on how the vehicle was chosen.
  TGastoVehiFlota flota;
  std::function<TGastoFuente(const calc::CalcContext&, int, const TPeriodoGasto&, const TCriteriosInformes&)> fuente;
};

const std::vector<TCategoriaVehiculoGastos>& CategoriasVehiculoGastos() {
  using C = const calc::CalcContext&;
  using P = const TPeriodoGasto&;
  using K = const TCriteriosInformes&;
  using F = TGastoVehiFlota;
  // Built on the first call and shared afterwards. The order of the entries is the order in which
  // a vehicle's rows are booked. Routes and part lines have no entry: GastosDeRutas books the
  // former and TRepuestosGastos lists the latter. Only fuel looks at the criteria, for its fuel
  // type.
  static const std::vector<TCategoriaVehiculoGastos> categorias = {
      {TGastoVehi::Accidentes, orden_gasto::kAccidentes, "ACCIDENTES", F::Accidentes,
       [](C ctx, int v, P p, K) { return GastoAccidentes(ctx, v, p); }},
      {TGastoVehi::Averias, orden_gasto::kAverias, "AVERIAS", F::Averias,
       [](C ctx, int v, P p, K) { return GastoAverias(ctx, v, p); }},
      {TGastoVehi::Combustible, orden_gasto::kCombustible, "COMBUSTIBLE ", F::Combustible,
       [](C ctx, int v, P p, K c) { return GastoCombustible(ctx, v, p, c.CodTipoCombus); }},
      {TGastoVehi::Controles, orden_gasto::kControles, "CONTROLES", F::Controles,
       [](C ctx, int v, P p, K) { return GastoControles(ctx, v, p); }},
      {TGastoVehi::Dotacion, orden_gasto::kDotacion, "DOTACION", F::Dotacion,
       [](C ctx, int v, P p, K) { return GastoDotacion(ctx, v, p); }},
      {TGastoVehi::Mantenimiento, orden_gasto::kMantenimiento, "MANTENIMIENTO", F::Mantenimiento,
       [](C ctx, int v, P p, K) { return GastoMantenimiento(ctx, v, p); }},
      {TGastoVehi::Multas, orden_gasto::kMultas, "MULTAS", F::Multas,
       [](C ctx, int v, P p, K) { return GastoMultas(ctx, v, p); }},
      {TGastoVehi::Neumaticos, orden_gasto::kNeumaticos, "NEUMATICOS", F::Neumaticos,
       [](C ctx, int v, P p, K) { return GastoNeumaticos(ctx, v, p); }},
  };
  return categorias;
}

// The sources of the run: with one vehicle read for it alone; with more,
// each source read once for the whole fleet (grouped by vehicle) the first
// time a vehicle asks for it.
class TFuentesGastos {
 public:
  // Reads nothing yet. The context and the criteria are kept by reference and must outlive the
  // object. SoloMatriSel alone decides the mode: a condition that happens to leave one vehicle
  // still reads the whole fleet.
  TFuentesGastos(const calc::CalcContext& ctx, const TPeriodoGasto& periodo, const TCriteriosInformes& c)
      : ctx_(ctx), periodo_(periodo), c_(c), flota_(!c.SoloMatriSel) {}

  TGastoFuente Categoria(const TCategoriaVehiculoGastos& cat, int vehiculo) {
    if (!flota_) return cat.fuente(ctx_, vehiculo, periodo_, c_);
    auto it = categorias_.find(cat.orden);
    if (it == categorias_.end()) {
      // An empty result is stored as well, so a category without costs is not read again for the
      // next vehicle.
      it = categorias_.emplace(cat.orden, GastosFlota(ctx_, cat.flota, periodo_, c_.CodTipoCombus)).first;
    }
    const auto fila = it->second.find(vehiculo);
    // A vehicle missing from the fleet's result simply has no costs in this category and gets
    // default sums.
    return fila != it->second.end() ? fila->second : TGastoFuente{};
  }

  TGastoRutas Rutas(int vehiculo) {
    if (!flota_) return GastoRutas(ctx_, vehiculo, periodo_);
    if (!rutas_) rutas_ = GastoRutasFlota(ctx_, periodo_);
    const auto fila = rutas_->find(vehiculo);
    return fila != rutas_->end() ? fila->second : TGastoRutas{};
  }

 private:
  const calc::CalcContext& ctx_;
  TPeriodoGasto periodo_;
  const TCriteriosInformes& c_;
  bool flota_;
  // By the category's `orden`, then by vehicle code.
  std::unordered_map<int, TGastosFlota> categorias_;
  // Without a value until the first fleet read, which tells "not read yet" from "read, and no
  // vehicle has routes".
  std::optional<std::unordered_map<int, TGastoRutas>> rutas_;
};

TIdentidadGasto IdentidadVehiculoGastos(const engine::TEngineQuery& q) {
  TIdentidadGasto id;
  id.Codigo = calc::Entero(q.FieldByName("CODIGO"));
  id.Matricula = calc::Texto(q.FieldByName("MATRICULA"));
  id.Tipo = calc::Texto(q.FieldByName("S_TIPOVEHI"));
  id.Unidad = calc::Texto(q.FieldByName("COD_UNIDAD"));
  id.Marca = calc::Texto(q.FieldByName("S_MARCA"));
  id.Modelo = calc::Texto(q.FieldByName("S_MODELO"));
  id.Empresa = calc::Texto(q.FieldByName("S_EMPRESA"));
  return id;
}

// The route rows: the route fuel only when Rutas is the chosen category
// (each fuel line by its own date), the other route expenses always.
int GastosDeRutas(TFuentesGastos& fuentes, TListaGastos& lista, const TIdentidadGasto& v,
                  const TCriteriosInformes& c) {
  const bool rutas = c.TipoGastoVehi == TGastoVehi::Rutas;
  const TGastoRutas g = fuentes.Rutas(v.Codigo);
  int filas = 0;
  if (rutas) {
    TAcumGasto combustible;
    // Route fuel goes into the material column, unlike machine fuel, which GastosEquipos books as
    // labour.
    combustible.BaseMat = ValorSuma(g.Combustible.Juntos().Material.Base);
    filas += AnotarGastoCategoria(lista, v, orden_gasto::kRutasCombustible,
                                  QStringLiteral("GASTOS RUTAS: Combustible"), combustible, false);
  }
  // The order number is the same under either label. When all categories are listed, the plain
  // "GASTOS RUTAS" row holds only the other expenses, and the route fuel is not shown.
  filas += AnotarGastoCategoria(lista, v, orden_gasto::kRutasOtros,
                                rutas ? QStringLiteral("GASTOS RUTAS: Otros Gastos") : QStringLiteral("GASTOS RUTAS"),
                                AcumDe(g.Otros.Juntos()), c.ConImpuestos);
  return filas;
}

// When everything is listed, the progress moves nine steps here, eight categories and the routes,
// and the caller adds one for the vehicle. With a single category only the caller's step is made.
int GastosCategoriasVehiculo(TFuentesGastos& fuentes, TListaGastos& lista, const TIdentidadGasto& v,
                             const TCriteriosInformes& c, kit::TFaseProgreso& fase) {
  const bool todas = c.TipoGastoVehi == TGastoVehi::Ninguno;
  int filas = 0;
  for (const TCategoriaVehiculoGastos& cat : CategoriasVehiculoGastos()) {
    // Skipped before the source is asked, so categories that were not chosen cost no query.
    if (!todas && cat.tipo != c.TipoGastoVehi) continue;
    TAcumGasto acum = AcumDe(fuentes.Categoria(cat, v.Codigo).Juntos());
    filas += AnotarGastoCategoria(lista, v, cat.orden, QString::fromUtf8(cat.etiqueta), acum, c.ConImpuestos);
    if (todas) fase.Avanzar();
  }
  if (todas || c.TipoGastoVehi == TGastoVehi::Rutas) filas += GastosDeRutas(fuentes, lista, v, c);
  if (todas) fase.Avanzar();
  return filas;
}

}  // namespace

TResultadoGastos GenerarGastosMatriculas(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                                         kit::IProgreso* progreso) {
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Informe, kit::TDetencion::Detenible);
  calc::TTabla lista(ctx, TBase::Local, "ListaGastos");
  calc::TTabla repu(ctx, TBase::Local, "ListaRepu");
  // Both tables are emptied before the transaction below is opened, so the rows of the previous
  // run go whatever becomes of this one.
  lista->EmptyTable();
  repu->EmptyTable();
  lista->Refresh();
  repu->Refresh();
  TResultadoGastos r;
  const TPeriodoGasto periodo{c.FechaDesde, c.FechaHasta};
  TFuentesGastos fuentes(ctx, periodo, c);
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  TListaGastos filas(lista);
  // The part lines and the machines of every vehicle read once, with the
  // first vehicle that needs them (of that vehicle alone when only it is
  // chosen).
  std::optional<TRepuestosGastos> repuestos;
  std::optional<TEquiposVehiculos> equipos;
  // Making the function reads nothing; the queries wait until a machine asks for a category.
  const TFuenteGastoEquipo fuente_equipos = c.SoloMatriSel ? FuentePropiaEquipo(ctx, periodo, c.CodTipoCombus)
                                                           : FuenteFlotaEquipos(ctx, periodo, c.CodTipoCombus);
  // What IdentidadVehiculoGastos reads of each vehicle, and no more.
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Matricula, S_TipoVehi, Cod_Unidad, S_Marca, S_Modelo, S_Empresa",
               "Into Memory DbMatriGastos", "from Matriculas " + CondicionVehiculosGastos(c)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const TIdentidadGasto v = IdentidadVehiculoGastos(q.q());
    // Also keeps a code of 0 away from the reads below, where 0 stands for every vehicle.
    if (v.Codigo <= 0) continue;
    // The two choices combine. Both at Ninguno: all vehicle categories and all machines. Averias
    // for the vehicle and Ninguno for the machines: vehicle breakdowns only. Ninguno for the
    // vehicle and Averias for the machines: machine breakdowns only. Repuestos replaces the
    // vehicle categories with the part lines, and machines join only if one of their categories is
    // chosen.
    if (c.TipoGastoVehi == TGastoVehi::Repuestos) {
      // Built once, for the first vehicle reached. Reading that vehicle alone is enough under
      // SoloMatriSel, because the query then returns no other code.
      if (!repuestos) repuestos.emplace(ctx, c.SoloMatriSel ? v.Codigo : 0, periodo, c.CodProveedor);
      r.FilasRepu += repuestos->Anotar(repu, v);
    } else if (c.TipoGastoVehi != TGastoVehi::Ninguno || c.TipoGastoEqui == TGastoEqui::Ninguno) {
      GastosCategoriasVehiculo(fuentes, filas, v, c, fase);
    }
    if (c.TipoGastoVehi == TGastoVehi::Ninguno || c.TipoGastoEqui != TGastoEqui::Ninguno) {
      if (!equipos) equipos = EquiposVehiculos(ctx, c.SoloMatriSel ? v.Codigo : 0);
      const auto montados = equipos->find(v.Codigo);
      if (montados != equipos->end()) {
        // These rows carry the machine's code and plate, not those of the vehicle it is mounted
        // on.
        GastosEquipos(filas, montados->second, c.TipoGastoEqui, fuente_equipos, c.ConImpuestos);
      }
    }
    fase.Avanzar();
  }
  // Reached only when the loop runs to its end; an exception on the way leaves the rows
  // unconfirmed.
  unidad.Confirmar();
  // Counted from the table, because the numbers returned by the booking functions include
  // additions to rows that already existed. FilasRepu can be summed, since each part line appends
  // its own row.
  r.FilasGastos = static_cast<int>(lista->RecordCount());
  return r;
}

}  // namespace vehreports
