/*
 * Fills the local scratch tables that the vehicle listings print from, and builds the SQL
 * condition, the table and order names and the subtitles that go with them. Each fill empties its
 * table, walks the vehicles that meet CondicionListadosMatri, appends rows through a callback and
 * returns how many it wrote. Listings with child rows first read the whole child table into a
 * THijosListado, then pick out each vehicle's rows by its code. The column lists are built from
 * the same field pairs that the copies use, so a query carries what its callback reads. Some fills
 * share ListaVehi or ListaConductorVehi, so a later fill replaces the rows of an earlier one.
 */
#include "app/vehreports/listados_matri.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "schema/schema.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// The blanks on both sides matter: the same text is cut from the front of a ready-made filter and
// put back when a condition is assembled. A filter that starts in another way is not recognised as
// having its own "Where".
constexpr std::string_view kWhereListados = " Where ";

// A select list of `origen` (a main table) that holds `mas` and, for a
// copy into `destino` (a local table), every field both tables have but
// `excepto`: what a listing's rows read, and no more. Each name once.
std::string ColumnasListado(std::string_view origen, std::string_view destino,
                            std::initializer_list<std::string_view> excepto, const std::vector<std::string>& mas) {
  // A vector rather than a set, so the names keep the order in which they were first given, with
  // those of `mas` ahead of the shared fields.
  std::vector<std::string> columnas;
  const auto anadir = [&columnas](std::string_view campo) {
    for (const std::string& c : columnas) {
      if (schema::SameName(c, campo)) return;
    }
    columnas.emplace_back(campo);
  };
  for (const std::string& campo : mas) anadir(campo);
  // With an empty `destino`, or a table the schema does not know, no shared fields are added and
  // the list is `mas` alone. `excepto` filters only the shared fields, so a name in it still gets
  // in when `mas` asks for it.
  const schema::TTableDef* de = schema::FindTable(schema::TDatabaseKind::Main, origen);
  const schema::TTableDef* a = destino.empty() ? nullptr : schema::FindTable(schema::TDatabaseKind::Local, destino);
  if (de != nullptr && a != nullptr) {
    for (const schema::TFieldDef& f : de->fields) {
      if (a->FindField(f.name) == nullptr) continue;
      if (std::any_of(excepto.begin(), excepto.end(), [&f](std::string_view e) { return schema::SameName(e, f.name); }))
        continue;
      anadir(f.name);
    }
  }
  std::string texto;
  for (const std::string& c : columnas) texto += (texto.empty() ? "" : ", ") + c;
  return texto;
}

// The columns of Matriculas a fill of ListaVehi reads: with `impresos`
// (the fields a listing prints) those, the fields of every order of the
// list (a listing prints in any of them, ties in the order the rows went
// in) and `mas`; without, every namesake of the two tables and `mas`.
std::string ColumnasListaVehi(const std::vector<std::string>& impresos, const std::vector<std::string>& mas) {
  // An empty `impresos` means no restriction, not an empty list. CODIGO is kept out of the shared
  // fields because the copies skip it; a fill that needs the vehicle's code asks for it in `mas`.
  if (impresos.empty()) return ColumnasListado("Matriculas", "ListaVehi", {"CODIGO"}, mas);
  const schema::TTableDef* de = schema::FindTable(schema::TDatabaseKind::Main, "Matriculas");
  const schema::TTableDef* a = schema::FindTable(schema::TDatabaseKind::Local, "ListaVehi");
  // Without both definitions the names cannot be checked against the tables, so only the fields
  // the caller itself reads are requested.
  if (de == nullptr || a == nullptr) return ColumnasListado("Matriculas", {}, {}, mas);
  std::vector<std::string> campos = mas;
  campos.insert(campos.end(), impresos.begin(), impresos.end());
  // Rows can be read in whichever order the user chose, so the fields of each index must be filled
  // even when the listing does not print them; left empty, they would make that order meaningless.
  for (const schema::TIndexDef& indice : a->indexes) {
    campos.insert(campos.end(), indice.fields.begin(), indice.fields.end());
  }
  // Only fields of both tables (ColumnasListado names each once).
  std::erase_if(campos, [&](const std::string& campo) {
    // The names from `mas` pass through this test too. A field that a fill reads for its own use,
    // such as Fecha_Matricula, therefore has to exist in ListaVehi as well as in Matriculas to
    // survive here.
    return de->FindField(campo) == nullptr || a->FindField(campo) == nullptr;
  });
  return ColumnasListado("Matriculas", {}, {}, campos);
}

// Walks the vehicles of the listing, one row of the in-memory result each,
// with the columns `columnas` (ColumnasListado) only.
void RecorrerVehiculosListado(const calc::CalcContext& ctx, const TCriteriosInformes& c, const std::string& columnas,
                              const std::function<void(engine::TEngineQuery& vehiculo)>& cada,
                              const TPasoListado& paso = {}) {
  // The condition brings its own "Where" or is empty, so it can simply follow the table name.
  // `cada` receives the live cursor and must leave it on its row, since the loop advances it.
  // `paso`, when given, runs once per vehicle after `cada`, including vehicles for which `cada`
  // wrote nothing.
  TConsulta q(ctx, TBase::Principal,
              {"Select " + columnas + " Into Memory DbMatri", "from Matriculas " + CondicionListadosMatri(c)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    cada(q.q());
    if (paso) paso();
  }
}

// The vehicle's texts a listing's rows carry: (field of the list, field of
// Matriculas).
using TTextosVehiculo = std::vector<std::pair<const char*, const char*>>;

// A destination field the list lacks is skipped. The source is read by name without such a test,
// so the query must have been built from the same pairs, through ColumnasTextosVehiculo.
void TextosVehiculoListado(const engine::TEngineQuery& v, engine::TEngineTable& lista, const TTextosVehiculo& destinos) {
  for (const auto& [destino, origen] : destinos) {
    if (engine::TField* campo = lista.FindField(destino)) campo->Assign(v.FieldByName(origen));
  }
}

// The vehicle columns such a listing reads: CODIGO, its texts and `mas`.
std::string ColumnasTextosVehiculo(const TTextosVehiculo& textos, std::vector<std::string> mas = {}) {
  // Codigo goes in for every listing because CodigoVehiculoListado reads it to find the child
  // rows. For kTextosConductorVehi the result is "Codigo, S_EMPRESA, MATRICULA, S_TIPOVEHI,
  // S_MARCA, S_MODELO".
  mas.insert(mas.begin(), "Codigo");
  for (const auto& par : textos) mas.emplace_back(par.second);
  return ColumnasListado("Matriculas", {}, {}, mas);
}

// The plate goes to S_MATRICULA because MATRICULA in the child rows, and so in this list, holds
// the numeric code of the vehicle.
const TTextosVehiculo kTextosConductorVehi = {{"EMPRESA", "S_EMPRESA"},
                                             {"S_MATRICULA", "MATRICULA"},
                                             {"TIPO_VEHI", "S_TIPOVEHI"},
                                             {"MARCA", "S_MARCA"},
                                             {"MODELO", "S_MODELO"}};
// CONDUCTOR comes from the vehicle's own text here, as the pictures listing writes one row per
// vehicle and reads no driver rows.
const TTextosVehiculo kTextosImagenesEstado = {{"EMPRESA", "S_EMPRESA"}, {"S_MATRICULA", "MATRICULA"},
                                              {"TIPO_VEHI", "S_TIPOVEHI"}, {"MARCA", "S_MARCA"},
                                              {"MODELO", "S_MODELO"},      {"CONDUCTOR", "S_CONDUCTOR"}};
// These are written after the part's own fields have been copied, so for a field named in both,
// such as KILOMETROS, the vehicle's value is the one that stays.
const TTextosVehiculo kTextosRepuVehi = {{"S_MATRICULA", "MATRICULA"},   {"S_EMPRESA", "S_EMPRESA"},
                                        {"COD_UNIDAD", "COD_UNIDAD"},   {"S_TIPOVEHI", "S_TIPOVEHI"},
                                        {"S_MARCA", "S_MARCA"},         {"S_MODELO", "S_MODELO"},
                                        {"KILOMETROS", "KILOMETROS"},   {"TOTAL_HORAS", "TOTAL_HORAS"},
                                        {"S_LOCALIZACION", "S_LOCALIZACION"}};
const TTextosVehiculo kTextosDotacion = {{"S_MATRICULA", "MATRICULA"}, {"COD_UNIDAD", "COD_UNIDAD"},
                                        {"S_TIPOVEHI", "S_TIPOVEHI"},  {"S_EMPRESA", "S_EMPRESA"},
                                        {"S_MARCA", "S_MARCA"},        {"S_MODELO", "S_MODELO"}};
const TTextosVehiculo kTextosIngresos = {{"S_MATRICULA", "MATRICULA"}, {"S_MARCA", "S_MARCA"},
                                        {"S_MODELO", "S_MODELO"},      {"S_TIPOVEHI", "S_TIPOVEHI"},
                                        {"COD_UNIDAD", "COD_UNIDAD"},  {"S_EMPRESA", "S_EMPRESA"}};

// The child rows of every vehicle ("Where Matricula > 0" and more), read
// in one query for the whole listing; each vehicle's rows are then walked
// in the order the query gave them.
class THijosListado {
 public:
  // `mas` is glued to the end of the "Where" and must start with " and ". `parametros` runs before
  // the query opens, because the values of the parameters named in `mas` have to be set by then.
  // The rows of all vehicles are read, whatever the listing's own condition.
  THijosListado(const calc::CalcContext& ctx, const std::string& tabla, const std::string& mas = {},
                const std::function<void(TConsulta&)>& parametros = {})
      : q_(ctx, TBase::Principal, {"Select * Into Memory DbHijosListado", "from " + tabla, "Where Matricula > 0" + mas}) {
    if (parametros) parametros(q_);
    for (q_.Abrir(); !q_.q().Eof(); q_.q().Next()) {
      // Only bookmarks are kept, grouped by vehicle code. Rows with MATRICULA 5, 7, 5 give vehicle
      // 5 the first and third bookmarks and vehicle 7 the second.
      filas_[calc::Entero(q_.q().FieldByName("MATRICULA"))].push_back(q_.q().GetBookmark());
    }
  }
  // Moves the one shared cursor from bookmark to bookmark, so `cada` must copy what it needs
  // before returning and must not start another walk on the same object. A vehicle without rows
  // causes no call, and looking it up with find adds no empty entry.
  void Recorrer(int vehiculo, const std::function<void(engine::TEngineQuery& fila)>& cada) {
    const auto it = filas_.find(vehiculo);
    if (it == filas_.end()) return;
    for (const engine::TBookmark& fila : it->second) {
      q_.q().GotoBookmark(fila);
      cada(q_.q());
    }
  }

 private:
  // Must stay open as long as the object is used: the bookmarks in `filas_` refer to rows of this
  // result.
  TConsulta q_;
  std::unordered_map<int, std::vector<engine::TBookmark>> filas_;
};

int CodigoVehiculoListado(const engine::TEngineQuery& v) { return calc::Entero(v.FieldByName("CODIGO")); }

}  // namespace

// The position of a text is the number of its kind: "Datos Técnicos" is 2 and "Estado de
// Vehículos" is 8. Inserting or reordering entries would shift the kinds away from their texts.
const QStringList& TiposListado() {
  static const QStringList tipos = {QStringLiteral("Listado de Vehículos"),
                                    QStringLiteral("Intervalos de Mantenimiento"),
                                    QStringLiteral("Datos Técnicos"),
                                    QStringLiteral("Conductores"),
                                    QStringLiteral("Repuestos Asignados"),
                                    QStringLiteral("Dotación de Herramientas"),
                                    QStringLiteral("Conductor + Imágenes del Estado"),
                                    QStringLiteral("Años de uso"),
                                    QStringLiteral("Estado de Vehículos"),
                                    QStringLiteral("Ingresos"),
                                    QStringLiteral("Gastos"),
                                    QStringLiteral("Conduce de Materiales")};
  return tipos;
}

// Joins the single-vehicle test and the caller's filter into one condition. With vehicle 12
// selected, " Where Cod_Unidad = 3" becomes " Where Codigo = 12 and Cod_Unidad = 3"; with neither
// part the result is empty, which lists every vehicle.
std::string CondicionListadosMatri(const TCriteriosInformes& c) {
  std::string filtro = c.Condicion;
  // Searching backwards from position 0 tests only the start of the text, so a "Where" further
  // inside, as in a subquery, is left alone.
  if (filtro.rfind(kWhereListados, 0) == 0) filtro.erase(0, kWhereListados.size());
  std::string condicion;
  // The selected vehicle only: with no current vehicle there is none.
  if (c.SoloMatriSel)
    condicion = std::string(kWhereListados) + "Codigo = " + std::to_string(std::max(c.Vehiculo, 0));
  if (!filtro.empty())
    condicion += (condicion.empty() ? std::string(kWhereListados) : std::string(" and ")) + filtro;
  return condicion;
}

// Pairs each kind with its scratch table and the order to read it in. Only the ListaVehi kinds
// other than the state report, and the assigned parts, follow the order chosen for the vehicle
// list; the others have a fixed one. A kind not handled here gets an empty table name.
TTablaListado TablaListado(const TCriteriosInformes& c, bool empresas) {
  const std::string vehiculos = c.IndiceVehiculos.empty() ? std::string("Orden_Matri") : c.IndiceVehiculos;
  switch (c.Tipo) {
    case kListadoVehiculos:
    case kDatosTecnicos:
    case kAniosUso:
      return {"ListaVehi", vehiculos};
    case kIntervalosMantto:
      return {"ListaIntervalos", {}};
    case kConductores:
      return {"ListaConductorVehi", "Orden_Conductor"};
    case kRepuestosAsignados:
      return {"ListaRepuVehi", vehiculos};
    case kDotacionHerramientas:
      return {"ListaDotacion", "Orden_Herra"};
    case kImagenesEstado:
      return {"ListaConductorVehi", "Orden_Matricula"};
    case kEstadoVehiculos:
      return {"ListaVehi", "Orden_EstadoVehi"};
    case kIngresos:
      // With companies in use the rows must come grouped by company, since the report totals per
      // company.
      return {"ListaIngresos", empresas ? "Orden_Empre" : "Orden_Matri"};
    default:
      return {};
  }
}

int LlenarListaVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso,
                    const std::vector<std::string>& impresos) {
  TTabla lista(ctx, TBase::Local, "ListaVehi");
  lista->EmptyTable();
  int filas = 0;
  RecorrerVehiculosListado(
      ctx, c, ColumnasListaVehi(impresos, {"Codigo"}),
      [&](engine::TEngineQuery& v) {
        lista->Append();
        // CODIGO is left out of the copy; the vehicle's code goes to COD_MATRI instead, which lets
        // a row be traced back to its vehicle.
        calc::CopiarCamposIguales(v, lista.t(), {"CODIGO"});
        lista.Campo("COD_MATRI").SetAsInteger(CodigoVehiculoListado(v));
        // These two are settings of the run rather than data of the vehicle, repeated on each row
        // so that whoever reads the table finds them there.
        lista.Campo("SELE_UNO").SetAsBoolean(c.SoloMatriSel);
        lista.Campo("FOTO").SetAsBoolean(c.ConFoto);
        lista->Post();
        ++filas;
      },
      paso);
  return filas;
}

// Unlike LlenarListaVehi it stores neither the vehicle's code nor the run's flags, so it asks for
// no extra column.
int LlenarEstadoMatri(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso,
                      const std::vector<std::string>& impresos) {
  TTabla lista(ctx, TBase::Local, "ListaVehi");
  lista->EmptyTable();
  int filas = 0;
  RecorrerVehiculosListado(
      ctx, c, ColumnasListaVehi(impresos, {}),
      [&](engine::TEngineQuery& v) {
        lista->Append();
        calc::CopiarCamposIguales(v, lista.t(), {"CODIGO"});
        lista->Post();
        ++filas;
      },
      paso);
  return filas;
}

// Zero means that the limit is not set. With 3 and 0 the text is "Vehículos con más o igual a 3
// año/s", with 3 and 8 "Vehículos entre 3 y 8 año/s"; with both at zero it is empty.
QString TextoAniosUso(int desde, int hasta) {
  if (desde > 0 && hasta == 0) return QStringLiteral("Vehículos con más o igual a %1 año/s").arg(desde);
  if (desde == 0 && hasta > 0) return QStringLiteral("Vehículos con menos o igual a %1 año/s").arg(hasta);
  if (desde > 0 && hasta > 0) return QStringLiteral("Vehículos entre %1 y %2 año/s").arg(desde).arg(hasta);
  return {};
}

int LlenarAniosUso(const calc::CalcContext& ctx, const TCriteriosInformes& c, QString* texto,
                   const TPasoListado& paso, const std::vector<std::string>& impresos) {
  TTabla lista(ctx, TBase::Local, "ListaVehi");
  lista->EmptyTable();
  if (texto != nullptr) *texto = TextoAniosUso(c.AniosDesde, c.AniosHasta);
  // Without any limit nothing is listed, rather than everything. The table has already been
  // emptied and the subtitle set, so no rows or text of an earlier run remain.
  if (c.AniosDesde <= 0 && c.AniosHasta <= 0) return 0;
  // Read once, so that all vehicles are measured against the same day even if the walk crosses
  // midnight.
  const QDate hoy = ctx.estado->Reloj.Hoy();
  int filas = 0;
  RecorrerVehiculosListado(ctx, c, ColumnasListaVehi(impresos, {"Codigo", "Fecha_Matricula"}),
                           [&](engine::TEngineQuery& v) {
    const QDate matricula = calc::Fecha(v.FieldByName("FECHA_MATRICULA"));
    // A vehicle without a valid registration date has no age to compare, so it is left out
    // whatever the limits are.
    if (!matricula.isValid()) return;
    const int anios = common::AniosEntre(matricula, hoy);
    // Both limits are inclusive: with 3 and 8, vehicles of 3 and of 8 years stay, while those of 2
    // and 9 are dropped.
    if (c.AniosDesde > 0 && anios < c.AniosDesde) return;
    if (c.AniosHasta > 0 && anios > c.AniosHasta) return;
    lista->Append();
    calc::CopiarCamposIguales(v, lista.t(), {"CODIGO"});
    lista.Campo("COD_MATRI").SetAsInteger(CodigoVehiculoListado(v));
    lista->Post();
    ++filas;
    // Called here instead of being handed to RecorrerVehiculosListado, so it counts only the
    // vehicles listed. Passing it there as well would make it run twice for each of them.
    if (paso) paso();
  });
  return filas;
}

// Writes one row per driver and vehicle: a vehicle with two drivers gives two rows, one without
// drivers gives none, although `paso` still runs for it.
int LlenarListaConductorVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                             const TPasoListado& paso) {
  TTabla lista(ctx, TBase::Local, "ListaConductorVehi");
  lista->EmptyTable();
  int filas = 0;
  // Built before the walk, so the drivers are read by a single query instead of one per vehicle.
  THijosListado conductores(ctx, "ConductorVehi");
  RecorrerVehiculosListado(
      ctx, c, ColumnasTextosVehiculo(kTextosConductorVehi),
      [&](engine::TEngineQuery& v) {
        conductores.Recorrer(CodigoVehiculoListado(v),
                             [&](engine::TEngineQuery& conductor) {
                               lista->Append();
                               calc::CopiarCamposIguales(conductor, lista.t(), {"CODIGO"});
                               // After the copy on purpose, so that the vehicle's texts replace
                               // any the driver's row brought under the same field names.
                               TextosVehiculoListado(v, lista.t(), kTextosConductorVehi);
                               lista->Post();
                               ++filas;
                             });
      },
      paso);
  return filas;
}

int LlenarImagenesEstado(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                         const TPasoListado& paso) {
  TTabla lista(ctx, TBase::Local, "ListaConductorVehi");
  lista->EmptyTable();
  constexpr int kFotosEstado = 15;
  std::vector<std::string> nombres;
  std::vector<std::string> rutas;
  std::string alguna;
  for (int n = 1; n <= kFotosEstado; ++n) {
    nombres.push_back("NOM_FOTO_ESTADO_" + std::to_string(n));
    rutas.push_back("RUTA_FOTO_ESTADO_" + std::to_string(n));
    // The first turn opens the call and the later ones add a comma, giving
    // "Coalesce(NOM_FOTO_ESTADO_1, NOM_FOTO_ESTADO_2, ..."; the bracket is closed after the loop.
    alguna += (alguna.empty() ? "Coalesce(" : ", ") + nombres.back();
  }
  // One test of the names together (the first name given, if any), not one
  // per name: the condition travels to the server as a tree of nodes, and
  // fifteen tests joined by "or" took three nodes a name.
  alguna += ") is not null";
  // The pictures' folders (the widest fields of a vehicle) only of the
  // vehicles that name a picture: a folder without a name prints nothing.
  // A name left empty is stored as null; were one stored as an empty text,
  // its vehicle's folders would be read too, and still print nothing.
  std::unordered_map<int, std::vector<std::string>> rutas_de;
  {
    // The same vehicles as the main walk, narrowed by the picture test. For vehicle 12 the query
    // ends in " Where Codigo = 12 and Coalesce(...) is not null"; without a condition the test
    // gets its own "Where".
    const std::string condicion = CondicionListadosMatri(c);
    std::vector<std::string> columnas = {"Codigo"};
    columnas.insert(columnas.end(), rutas.begin(), rutas.end());
    TConsulta q(ctx, TBase::Principal,
                {"Select " + ColumnasListado("Matriculas", {}, {}, columnas) + " Into Memory DbRutasEstado",
                 "from Matriculas" + (condicion.empty() ? std::string(kWhereListados) : condicion + " and ") + alguna});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      std::vector<std::string>& de = rutas_de[CodigoVehiculoListado(q.q())];
      // Stored in the order of `rutas`, because the main walk pairs value and field by position
      // alone.
      for (const std::string& campo : rutas) de.push_back(q.q().FieldByName(campo).AsString());
    }
  }
  int filas = 0;
  RecorrerVehiculosListado(
      ctx, c, ColumnasTextosVehiculo(kTextosImagenesEstado, nombres),
      [&](engine::TEngineQuery& v) {
        lista->Append();
        const int codigo = CodigoVehiculoListado(v);
        // This list takes no driver rows, so the code that the drivers' copy would bring in
        // MATRICULA has to be set by hand.
        lista.Campo("MATRICULA").SetAsInteger(codigo);
        TextosVehiculoListado(v, lista.t(), kTextosImagenesEstado);
        for (const std::string& campo : nombres) lista.Campo(campo).Assign(v.FieldByName(campo));
        // A vehicle that names no picture is absent from the map; it still gets its row, with the
        // folder fields not assigned.
        if (const auto it = rutas_de.find(codigo); it != rutas_de.end()) {
          for (std::size_t i = 0; i < rutas.size(); ++i) lista.Campo(rutas[i]).SetAsString(it->second[i]);
        }
        lista->Post();
        ++filas;
      },
      paso);
  return filas;
}

// One row per assigned part, so vehicles without parts do not appear.
int LlenarListaRepuVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso) {
  TTabla lista(ctx, TBase::Local, "ListaRepuVehi");
  lista->EmptyTable();
  int filas = 0;
  THijosListado repuestos(ctx, "RepuMatri");
  RecorrerVehiculosListado(
      ctx, c, ColumnasTextosVehiculo(kTextosRepuVehi),
      [&](engine::TEngineQuery& v) {
        repuestos.Recorrer(CodigoVehiculoListado(v), [&](engine::TEngineQuery& repuesto) {
          lista->Append();
          calc::CopiarCamposIguales(repuesto, lista.t(), {"CODIGO"});
          // The vehicle's plate and texts: its parts stay together under every
          // order of the vehicle list.
          TextosVehiculoListado(v, lista.t(), kTextosRepuVehi);
          lista->Post();
          ++filas;
        });
      },
      paso);
  return filas;
}

int LlenarListaDotacion(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso) {
  TTabla lista(ctx, TBase::Local, "ListaDotacion");
  lista->EmptyTable();
  int filas = 0;
  THijosListado herramientas(ctx, "Dotacion");
  RecorrerVehiculosListado(
      ctx, c, ColumnasTextosVehiculo(kTextosDotacion),
      [&](engine::TEngineQuery& v) {
        herramientas.Recorrer(CodigoVehiculoListado(v),
                             [&](engine::TEngineQuery& herramienta) {
                               lista->Append();
                               calc::CopiarCamposIguales(herramienta, lista.t(), {"CODIGO"});
                               TextosVehiculoListado(v, lista.t(), kTextosDotacion);
                               // Set after the copy, so a value brought by a field of that name in
                               // the tool's row cannot stay.
                               lista.Campo("LISTA_HISTO").SetAsBoolean(false);
                               lista->Post();
                               ++filas;
                             });
      },
      paso);
  return filas;
}

int LlenarListaIngresos(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso) {
  TTabla lista(ctx, TBase::Local, "ListaIngresos");
  lista->EmptyTable();
  // Only the limits in use enter the text. With a type and a start date but no end date, the query
  // reads "Where Matricula > 0 and Cod_Itinerario = :CodIti and Fecha >= :FechaDel". Both dates
  // are inclusive.
  std::string mas;
  if (c.CodTipoIngreso > 0) mas += " and Cod_Itinerario = :CodIti";
  if (c.FechaDesde.isValid()) mas += " and Fecha >= :FechaDel";
  if (c.FechaHasta.isValid()) mas += " and Fecha <= :FechaAl";
  // The tests must mirror those that built `mas`, so that a parameter is set exactly when the text
  // names it. A new filter has to be added in both places.
  const auto parametros = [&](TConsulta& q) {
    if (c.CodTipoIngreso > 0) q.Param("CodIti").SetAsInteger(c.CodTipoIngreso);
    if (c.FechaDesde.isValid()) q.Param("FechaDel").SetAsDate(calc::DiaMotor(c.FechaDesde));
    if (c.FechaHasta.isValid()) q.Param("FechaAl").SetAsDate(calc::DiaMotor(c.FechaHasta));
  };
  int filas = 0;
  THijosListado lineas(ctx, "ItinerariosRuta", mas, parametros);
  RecorrerVehiculosListado(
      ctx, c, ColumnasTextosVehiculo(kTextosIngresos),
      [&](engine::TEngineQuery& v) {
        lineas.Recorrer(CodigoVehiculoListado(v),
            [&](engine::TEngineQuery& linea) {
              lista->Append();
              // IMPUESTOS and TOTAL are kept out of the copy because their values depend on
              // whether taxes are wanted. Copied by name, the line's own figures would remain in a
              // listing without taxes.
              calc::CopiarCamposIguales(linea, lista.t(), {"CODIGO", "IMPUESTOS", "TOTAL"});
              if (c.ConImpuestos) {
                lista.Campo("IMPUESTOS").Assign(linea.FieldByName("IMPUESTOS_ITI"));
                lista.Campo("TOTAL").Assign(linea.FieldByName("TOTAL"));
              } else {
                // Without taxes the amount is the price, and IMPUESTOS is not assigned.
                lista.Campo("TOTAL").Assign(linea.FieldByName("PRECIO"));
              }
              lista.Campo("S_ITINERARIO").Assign(linea.FieldByName("ITINERARIO"));
              TextosVehiculoListado(v, lista.t(), kTextosIngresos);
              lista->Post();
              ++filas;
            });
      },
      paso);
  return filas;
}

// The title goes once, before whichever limit comes first: both dates give a "Del" part, a comma
// and an "Al" part, and an end date alone puts the title straight before "Al". With no valid date
// the title stands alone, so the result is never empty.
QString TextoPeriodoIngresos(const QDate& desde, const QDate& hasta) {
  const QString titulo = QStringLiteral("Ingresos: ");
  QString texto;
  if (desde.isValid()) texto += titulo + QStringLiteral(" Del ") + common::TextoFecha(desde);
  if (hasta.isValid()) {
    texto += texto.isEmpty() ? titulo : QStringLiteral(", ");
    texto += QStringLiteral(" Al ") + common::TextoFecha(hasta);
  }
  return texto.isEmpty() ? titulo : texto;
}

}  // namespace vehreports
