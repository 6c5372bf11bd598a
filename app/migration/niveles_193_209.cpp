/*
 * Corrects stock, equipment, fuel and staff rows in the main database, one function per level. The
 * usual path is to load a lookup by code or a map in memory, walk the target table, write the
 * derived fields and post, counting each posted row with nivel.Punto(). Some steps depend on
 * earlier ones: the equipment code that fuel issues receive by name is later part of the key that
 * links them to equipment refuellings. Deletions come after the walk over the same table, since
 * the walk fills the texts they may test.
 */
#include "app/migration/niveles_193_209.h"

#include <QString>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;
using app::shell::TCurrency;
using app::shell::TLineMoney;

TCurrency Mon193(const calc::TTabla& t, std::string_view campo) { return LeerMonedaCero(t.Campo(campo)); }

// `arreglo` runs between Edit and Post on the current row, so it should only change fields and not
// move or post the table. Rows it leaves unchanged are still posted and counted.
template <typename F>
void Recorrer193(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Quantity x price and its chain with the rates of the row's codes.
TLineMoney Linea193(TTasas& tasas, const calc::TTabla& t) {
  // Only computes; the caller decides which fields receive the result. The discount and tax rates
  // are looked up from the row's codes, not read from rates stored in the row.
  return app::shell::LineMoney(Mon193(t, "CANTIDAD"), Mon193(t, "PRECIO"),
                               tasas.Descuento(calc::Entero(t.Campo("TIPO_DESCUENTO"))),
                               tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
}

// Shared by two levels: parts on vehicles read the first four fields and parts issues read
// COD_UNIDAD. A field must be listed here before an Asignar on these copies can name it as a
// source.
const std::vector<std::string> kCamposVehiculo{"MATRICULA", "MARCA", "MODELO", "TIPO_VEHI", "COD_UNIDAD"};

// The first fuel line of a refuelling flagged as own fuel (0: none).
int LineaPropia(const engine::TDataSet& fila) {
  // A refuelling has three fuel lines in numbered columns, and the lowest flagged one wins: flags
  // null, true, true give 2. A null flag counts as not own.
  for (int n = 1; n <= 3; ++n) {
    const engine::TField& propio = fila.FieldByName("COMBUS_PROPIO" + std::to_string(n));
    if (!propio.IsNull() && propio.AsBoolean()) return n;
  }
  return 0;
}

// Links each tank issue to the refuelling of `tabla` whose first own-fuel
// line it matches by date, tank, quantity, owner and fuel.
void EnlazarSalidasCombus(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view propietario,
                          std::string_view enlace) {
  // `propietario` must name a column that exists both in SaleCombus and in the refuelling table,
  // as it is used on both sides of the match. `enlace` is the SaleCombus column that receives the
  // refuelling's code.
  calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SaleCombus");
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Select * Into Memory DbCombus from " + std::string(tabla));
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int n = LineaPropia(r);
    // Only the first own-fuel line is tried, so a refuelling links at most one issue even when
    // several of its lines are own fuel.
    if (n == 0) continue;
    const std::string l = std::to_string(n);
    const bool hallada = salidas->Locate(
        "FECHA;COD_DEPOSITO;CANTIDAD;" + std::string(propietario) + ";COMBUSTIBLE",
        {r.FieldByName("FECHA" + l).Value(), r.FieldByName("DEPOSITO" + l).Value(), r.FieldByName("CANTIDAD" + l).Value(),
         r.FieldByName(propietario).Value(), r.FieldByName("COMBUSTIBLE" + l).Value()});
    if (!hallada) continue;
    salidas->Edit();
    salidas.Campo(enlace).SetAsInteger(calc::Entero(r.FieldByName("CODIGO")));
    salidas->Post();
    nivel.Punto();
  }
}

}  // namespace

void DineroArticulos(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  Recorrer193(nivel, "StockRep", [&](calc::TTabla& t) {
    // The whole block is computed before any field is written, so the four stored values come from
    // the same quantity, price and rates.
    const TLineMoney b = Linea193(tasas, t);
    EscribirMoneda(t.Campo("IMPORTE"), b.Importe);
    EscribirMoneda(t.Campo("BASE_IMPONIBLE"), b.BaseImponible);
    EscribirMoneda(t.Campo("IMPUESTOS"), b.Impuestos);
    EscribirMoneda(t.Campo("TOTAL"), b.Total);
    // Once moved, MEDIDA is empty: a rerun keeps the size in MEDIDA_NEU.
    engine::TField& medida = t.Campo("MEDIDA");
    if (calc::Entero(t.Campo("I_MEDIDA_NEU")) >= 1 && !medida.IsNull() && !medida.AsString().empty()) {
      // `medida` refers to the row's own field, so it has to be copied before it is cleared.
      t.Campo("MEDIDA_NEU").Assign(medida);
      medida.Clear();
    }
  });
}

void RepuestosVehiculos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep",
                                  {"ARTICULO", "REFERENCIA", "S_MARCA_ARTI", "S_MODELO_ARTI", "TIPO", "MEDIDA",
                                   "S_PROVEEDOR", "PROVEEDOR"});
  Recorrer193(nivel, "RepuMatri", [&](calc::TTabla& t) {
    // The row holds two codes, and each one fills its own group of fields: the vehicle's and the
    // article's. In each pair the destination in RepuMatri comes first and the source field
    // second.
    vehiculos.Asignar(t.Campo("MATRICULA").Value(), t.t(),
                      {{"S_MATRICULA", "MATRICULA"}, {"MARCA_VEHI", "MARCA"}, {"MODELO_VEHI", "MODELO"},
                       {"TIPO_VEHI", "TIPO_VEHI"}});
    articulos.Asignar(t.Campo("COD_ARTICULO").Value(), t.t(),
                      {{"ARTICULO", "ARTICULO"}, {"REFERENCIA", "REFERENCIA"}, {"MARCA_ARTI", "S_MARCA_ARTI"},
                       {"MODELO_ARTI", "S_MODELO_ARTI"}, {"TIPO", "TIPO"}, {"MEDIDA", "MEDIDA"},
                       {"S_PROVEEDOR", "S_PROVEEDOR"}, {"PROVEEDOR", "PROVEEDOR"}});
  });
  // Rows that name article 0 are removed in a single statement once the walk is over, so no row
  // disappears under the open table.
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal, {"Delete from RepuMatri", "Where Cod_Articulo = :CodArti"});
  borrar.Param("CodArti").SetAsInteger(0);
  borrar.Ejecutar();
}

void DineroEntradas(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  Recorrer193(nivel, "EntraRep", [&](calc::TTabla& t) {
    // Both factors must be above 0. A quantity of 3 with a price of 0 writes an all-zero block,
    // which replaces any money the entry had stored before.
    const bool hay = Mon193(t, "CANTIDAD") > 0 && Mon193(t, "PRECIO") > 0;
    app::shell::EscribirBloque(t.t(), hay ? Linea193(tasas, t) : TLineMoney{});
  });
}

// SalidaRep is walked twice, first for vehicles and money, then for equipment. Both passes write
// COD_UNIDAD, so their order matters: where both lookups give a value, the equipment's code is the
// one that remains. The inner block releases the vehicle copy before the equipment copy is loaded.
void DineroSalidas(TNivelEnCurso& nivel) {
  {
    const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
    Recorrer193(nivel, "SalidaRep", [&](calc::TTabla& t) {
      vehiculos.Asignar(t.Campo("MATRI_VEHI").Value(), t.t(), {{"COD_UNIDAD", "COD_UNIDAD"}});
      DineroSalidaPorcentajes(t.t());
    });
  }
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"COD_EQUIPO"});
  // Only COD_UNIDAD changes in this pass, so the money written by the first one needs no second
  // calculation.
  Recorrer193(nivel, "SalidaRep", [&](calc::TTabla& t) {
    equipos.Asignar(t.Campo("MATRI_EQUI").Value(), t.t(), {{"COD_UNIDAD", "COD_EQUIPO"}});
  });
}

void IntervalosEquipos(TNivelEnCurso& nivel) {
  // The first equipment of each brand and model, by code.
  const auto clave = [](const engine::TField& f) { return f.IsNull() ? LLONG_MIN : f.AsLargeInt(); };
  // A null brand or model becomes LLONG_MIN, so null matches null: an interval without model finds
  // an equipment of the same brand without model. Equipment and intervals must build their keys
  // with the same function for this to hold.
  std::map<std::pair<long long, long long>, std::int64_t> primeros;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MARCA_EQUI, MODELO_EQUI From Equipos1"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const auto k = std::pair{clave(r.FieldByName("MARCA_EQUI")), clave(r.FieldByName("MODELO_EQUI"))};
      const std::int64_t codigo = r.FieldByName("CODIGO").AsLargeInt();
      const auto [i, nuevo] = primeros.try_emplace(k, codigo);
      // The query has no order, so the lowest code is kept by comparing: codes 9, 4 and 7 leave 4.
      if (!nuevo && codigo < i->second) i->second = codigo;
    }
  }
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"S_MARCA_EQUI", "S_MODELO_EQUI", "TIPO_EQUI", "S_TIPO_EQUI"});
  {
    // Every interval, whatever its task code.
    calc::TTabla intervalos(nivel.ctx(), calc::TBase::Principal, "IntervalosEqui");
    for (intervalos->First(); !intervalos->Eof(); intervalos->Next()) {
      const auto equipo = primeros.find({clave(intervalos.Campo("MARCA")), clave(intervalos.Campo("MODELO"))});
      // An interval without a matching equipment keeps its fields as they are, and the deletion
      // below then judges it by the texts it already had.
      if (equipo == primeros.end()) continue;
      const engine::TValue codigo(equipo->second);
      intervalos->Edit();
      intervalos.Campo("COD_EQUI").SetAsLargeInt(equipo->second);
      // The texts are copied from the very equipment whose code was just stored, so code and texts
      // agree.
      equipos.Asignar(codigo, intervalos.t(),
                      {{"S_MARCA", "S_MARCA_EQUI"}, {"S_MODELO", "S_MODELO_EQUI"}, {"TIPO_EQUI", "TIPO_EQUI"},
                       {"S_TIPO_EQUI", "S_TIPO_EQUI"}});
      intervalos->Post();
      nivel.Punto();
    }
  }
  // Must follow the binding, which can fill these texts. Both have to be null or empty: an
  // interval with a brand text but no model text stays.
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal,
                         {"Delete from IntervalosEqui", "Where (S_Marca is null or S_Marca = '')",
                          "and (S_Modelo is null or S_Modelo = '')"});
  borrar.Ejecutar();
}

void EstadoQManttoEqui(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"ESTADO_EQUI"});
  CopiarPorCodigo(nivel, "QManttoEqui", "COD_EQUIPO", equipos, {{"ESTADO_EQUI", "ESTADO_EQUI"}});
}

void EquipoSalidasCombus(TNivelEnCurso& nivel) {
  // The first equipment of each identification text.
  std::map<std::string, std::pair<engine::TValue, engine::TValue>> equipos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRI_EQUI, TIPO_EQUI From Equipos1"});
    // When two equipments share a text, the first one the query returns is kept, and the query
    // sets no order.
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("MATRI_EQUI").IsNull())
        equipos.try_emplace(r.FieldByName("MATRI_EQUI").AsString(), r.FieldByName("CODIGO").Value(),
                            r.FieldByName("TIPO_EQUI").Value());
  }
  calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SaleCombus");
  for (salidas->First(); !salidas->Eof(); salidas->Next()) {
    const engine::TField& nombre = salidas.Campo("S_MATRICULA");
    if (nombre.IsNull()) continue;
    // The issue names the equipment by text, so the match is exact: a difference in case or
    // spacing leaves the issue untouched.
    const auto equipo = equipos.find(nombre.AsString());
    if (equipo == equipos.end()) continue;
    salidas->Edit();
    salidas.Campo("COD_EQUIPO").SetValue(equipo->second.first);
    salidas.Campo("TIPO_EQUI").SetValue(equipo->second.second);
    salidas->Post();
    nivel.Punto();
  }
}

void EquiposDotacionEpi(TNivelEnCurso& nivel) {
  calc::TTabla dotacion(nivel.ctx(), calc::TBase::Principal, "DotacionEpi");
  // The allotment names its item in EQUIPO; a table without it (this
  // version's) has nothing to carry.
  if (dotacion->FindField("EQUIPO") == nullptr) return;
  const TCopiaPorCodigo items(nivel.ctx(), "EquiposEpi", {"CANTIDAD", "TIEMPO", "VIDA"});
  for (dotacion->First(); !dotacion->Eof(); dotacion->Next()) {
    const engine::TValue item = dotacion.Campo("EQUIPO").Value();
    // Tested before Edit so that an allotment whose item is unknown is neither posted nor counted.
    if (!items.Tiene(item)) continue;
    dotacion->Edit();
    items.Asignar(item, dotacion.t(), {{"CANTIDAD", "CANTIDAD"}, {"TIEMPO", "TIEMPO"}, {"S_VIDA", "VIDA"}});
    dotacion->Post();
    nivel.Punto();
  }
}

void MedidasEntradasCombus(TNivelEnCurso& nivel) {
  const bool en_cantidad = ParametroConfig(nivel, "F_CANTIDAD");
  Recorrer193(nivel, "EntraCombus", [&](calc::TTabla& t) {
    // Both flags are written on every row, each the opposite of the other, so exactly one is true
    // whatever the row held before.
    t.Campo("F_CANTIDAD").SetAsBoolean(en_cantidad);
    t.Campo("F_MONEDA").SetAsBoolean(!en_cantidad);
  });
}

void SalidasCombusRutas(TNivelEnCurso& nivel) {
  EnlazarSalidasCombus(nivel, "CombusRuta", "MATRICULA", "COD_COMBUS_RUTA");
}

// Matches on SaleCombus.COD_EQUIPO, which EquipoSalidasCombus fills from the equipment's text.
// That level has to run first, or the issues it would have completed find no refuelling here.
void SalidasCombusEquipos(TNivelEnCurso& nivel) {
  EnlazarSalidasCombus(nivel, "CombusEqui", "COD_EQUIPO", "COD_COMBUS_EQUI");
}

void SituacionPersonas(TNivelEnCurso& nivel) {
  static const std::map<std::string, std::string> kSituaciones{
      {"0", "En Activo"}, {"1", "Baja medica"}, {"2", "Baja empresa"}};
  calc::TTabla personas(nivel.ctx(), calc::TBase::Principal, "Conductores");
  for (personas->First(); !personas->Eof(); personas->Next()) {
    const engine::TField& estado = personas.Campo("ESTADO_PERSONA");
    // A null state and a code outside the table both end as "not found", and the person keeps the
    // present SITUACION text.
    const auto situacion = estado.IsNull() ? kSituaciones.end() : kSituaciones.find(estado.AsString());
    if (situacion == kSituaciones.end()) continue;
    personas->Edit();
    personas.Campo("SITUACION").SetAsString(situacion->second);
    personas->Post();
    nivel.Punto();
  }
}

void MatriculaMultas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  // One copy of the plates, loaded once, serves the current fines and their history.
  for (const char* tabla : {"Multas", "HistoMultas"})
    CopiarPorCodigo(nivel, tabla, "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
}

void PlazoControlesEquipos(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  const QDate hoy = nivel.ctx().Hoy();
  Recorrer193(nivel, "DatosControlesEqui", [&](calc::TTabla& t) {
    // Stores the rate that belongs to the tax code, not a tax amount; the control's money fields
    // are not touched here.
    EscribirMoneda(t.Campo("I_TIPO_IMPUESTO"), tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
    // A control without expiry date has no days left to tell.
    EscribirDiasFaltan(t.Campo("DIAS_FALTAN"), hoy, calc::Fecha(t.Campo("CADUCIDAD")));
  });
}

void VehiculoCaducaControlesEqui(TNivelEnCurso& nivel) {
  // Both vehicle fields are taken from the same equipment row, so they cannot come from different
  // vehicles.
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"MATRI_VEHI", "S_MATRI_VEHI"});
  CopiarPorCodigo(nivel, "CaducaControlesEqui", "COD_EQUIPO", equipos,
                  {{"MATRI_VEHI", "MATRI_VEHI"}, {"S_MATRI_VEHI", "S_MATRI_VEHI"}});
}

}  // namespace migracion
