/*
 * Fills the workstation table ListaAverias with one row per breakdown, from the live tables or
 * their history twins, for the reports to read. The Preparar functions turn criteria into SQL
 * conditions, pair each unit with its breakdowns and hand the pairs to TListaAverias, which
 * empties the table when built and counts what it posts. Group names come from one batch read in
 * the live list and from a query per row elsewhere. The filter dialog gathers the criteria, runs
 * the live list and goes on to the report only if a row was written.
 */
#include "app/breakdowns/lista_averias.h"

#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/calc_datos.h"
#include "app/kit/filas_copiadas.h"
#include "app/lists/texto_filtro.h"
#include "common/mensajes.h"

namespace averias {

using app::lists::TTextoFiltro;
using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using kit::TFilaCopiada;
using kit::TFilasPorClave;

namespace {

QString QLst(const char* texto) { return QString::fromUtf8(texto); }

// A date set (above day 0), as calc::Fecha reads a field.
bool FechaPuesta(const engine::TValue& v) {
  // A null or text value is of neither kind and so counts as unset, as does a stored 0.
  return (v.GetKind() == engine::TValue::Kind::Float && v.Float() > 0) ||
         (v.GetKind() == engine::TValue::Kind::Integer && v.Integer() > 0);
}

void CopiarLst(engine::TDataSet& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  destino.FieldByName(campo).Assign(origen.FieldByName(de));
}

// The group rows of GrupoAveriaRealizada read once for a whole run: per
// unit field (Matricula, Cod_Equipo), unit and breakdown, the group and
// name of each row in the table's order, so a breakdown's text is what
// TextoGruposAveria makes of its own rows.
class TGruposLeidos {
 public:
  TGruposLeidos(const calc::CalcContext& ctx, int grupo) {
    TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbGrupoAverReali from GrupoAveriaRealizada"});
    // With a group chosen only its rows are loaded, and TieneGrupo relies on this: any text found
    // for a breakdown then means that it has that group.
    if (grupo > 0) {
      q.Linea("Where Grupo_Averia = :GrupAver");
      q.Param("GrupAver").SetAsInteger(grupo);
    }
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const engine::TField& averia = q.Campo("COD_AVERIA");
      if (averia.IsNull()) continue;
      const QString nombre = calc::Texto(q.Campo("S_GRUPO_AVERIA")).trimmed();
      // A row that names both a vehicle and a machine is filed under each. The flag in the key
      // keeps vehicle 12 and machine 12 apart, as their codes come from different tables.
      for (const bool equipo : {false, true}) {
        const engine::TField& unidad = q.Campo(equipo ? "COD_EQUIPO" : "MATRICULA");
        if (unidad.IsNull()) continue;
        filas_[{equipo, unidad.AsLargeInt(), averia.AsLargeInt()}].push_back(nombre);
      }
    }
  }

  // The names joined as TextoGruposAveria joins them; `campoUnidad` is
  // Matricula or Cod_Equipo.
  QString Texto(const char* campoUnidad, int unidad, int averia) const {
    // Any field name other than Cod_Equipo, in whatever case, is looked up as a vehicle.
    const bool equipo = QString::fromLatin1(campoUnidad).compare(QStringLiteral("Cod_Equipo"), Qt::CaseInsensitive) == 0;
    const auto it = filas_.find({equipo, unidad, averia});
    if (it == filas_.end()) return {};
    QStringList nombres;
    for (const QString& n : it->second) {
      // Blank names are dropped before joining, so rows "Frenos", "" and "Motor" give "Frenos,
      // Motor" with no stray comma.
      if (!n.isEmpty()) nombres << n;
    }
    return nombres.join(QStringLiteral(", "));
  }

 private:
  std::map<std::tuple<bool, std::int64_t, std::int64_t>, std::vector<QString>> filas_;
};

// The group text of a vehicle row when no group criterion chose it: the
// group rows' names, else the breakdown's own text (older data); from the
// run's group rows when read, else from the breakdown's own.
void GruposFila(const calc::CalcContext& ctx, const TGruposLeidos* leidos, engine::TEngineTable& l,
                const std::string& tabla, const char* campoUnidad, int unidad, int averia, int grupo) {
  const QString texto = leidos != nullptr ? leidos->Texto(campoUnidad, unidad, averia)
                                          : TextoGruposAveria(ctx, tabla, campoUnidad, unidad, averia, grupo);
  // An empty text leaves the field as the caller's copy set it, which is how the breakdown's own
  // text survives. The call therefore belongs after that copy and before the Post. Longer texts
  // are cut to 100 characters.
  if (!texto.isEmpty()) l.FieldByName("S_GRUPO_AVERIAS").SetAsString(calc::Ansi(texto.left(100)));
}

// ListaAverias open for appending, counting its rows.
class TListaAverias {
 public:
  explicit TListaAverias(const calc::CalcContext& ctx) : ctx_(ctx), lista_(ctx, TBase::Local, "ListaAverias") {
    // Building this object wipes the previous list, so a function that stops early leaves the
    // table empty rather than holding old rows. It also means that a second instance must not be
    // built to touch up rows already written.
    lista_->EmptyTable();
  }

  // The group rows of the whole run, read once (none: each row asks).
  void Grupos(const TGruposLeidos* leidos) { grupos_ = leidos; }

  void Vehiculo(const TFilaCopiada& vehiculo, const TFilaCopiada& averia, int grupo) {
    engine::TEngineTable& l = lista_.t();
    l.Append();
    // Fields of the same name are copied in bulk except these six, which in the list describe the
    // vehicle or, like CODIGO, would be ambiguous. CopiarVehiculo and the two copies after it fill
    // in the vehicle's data and both codes.
    averia.CopiarIguales(l, {"CODIGO", "MATRICULA", "EMPRESA", "MARCA", "MODELO", "TIPO_VEHI"});
    CopiarVehiculo(l, vehiculo);
    // MATRICULA in the list holds the vehicle's numeric code, the value that breakdowns refer to;
    // the registration text goes to S_MATRICULA. Swapping them would break the link to the
    // vehicle.
    vehiculo.Copiar(l.FieldByName("MATRICULA"), "CODIGO");
    averia.Copiar(l.FieldByName("COD_AVERIA"), "CODIGO");
    GruposFila(ctx_, grupos_, l, "GrupoAveriaRealizada", "Matricula", static_cast<int>(vehiculo.Entero("CODIGO")),
               static_cast<int>(averia.Entero("CODIGO")), grupo);
    // ORDEN is 1 on vehicle rows, live or archived, and 2 on equipment rows.
    l.FieldByName("ORDEN").SetAsInteger(1);
    l.Post();
    ++filas_;
  }

  void Equipo(const TFilaCopiada& equipo, const TFilaCopiada& averia, int grupo) {
    engine::TEngineTable& l = lista_.t();
    auto copiar = [&l](const char* campo, const TFilaCopiada& origen, const char* de) {
      origen.Copiar(l.FieldByName(campo), de);
    };
    l.Append();
    // The machine's CODIGO becomes COD_EQUIPO, while its own COD_EQUIPO becomes COD_UNIDAD. The
    // names cross over, so check the source field before changing either line. MATRICULA is not
    // written on an equipment row.
    copiar("COD_EQUIPO", equipo, "CODIGO");
    copiar("COD_UNIDAD", equipo, "COD_EQUIPO");
    copiar("MARCA", equipo, "S_MARCA_EQUI");
    copiar("MODELO", equipo, "S_MODELO_EQUI");
    copiar("S_MATRICULA", equipo, "MATRI_EQUI");
    copiar("TIPO_VEHI", equipo, "S_TIPO_EQUI");
    copiar("COD_AVERIA", averia, "CODIGO");
    for (const char* f : {"FECHAINICIO", "FECHAFIN"}) {
      // An unset date is not copied, so the field stays as Append left it instead of receiving a 0
      // that would read as a day.
      if (FechaPuesta(averia.Valor(f))) copiar(f, averia, f);
    }
    for (const char* f : {"ESTADO", "REPARACION", "HORAS", "FACTURA", "OBSERVACIONES", "DIAS_TALLER", "S_SERVICIO",
                          "S_TALLER", "S_GRUPO_AVERIAS"}) {
      // Columns that the copied breakdown row lacks are passed over, so the list can name fields
      // that this source does not have.
      if (averia.Tiene(f)) copiar(f, averia, f);
    }
    // The company comes from the breakdown, not from the machine; on vehicle rows it comes from
    // the vehicle.
    copiar("EMPRESA", averia, "S_EMPRESA");
    GruposFila(ctx_, grupos_, l, "GrupoAveriaRealizada", "Cod_Equipo", static_cast<int>(equipo.Entero("CODIGO")),
               static_cast<int>(averia.Entero("CODIGO")), grupo);
    l.FieldByName("ORDEN").SetAsInteger(2);
    l.Post();
    ++filas_;
  }

  // A history breakdown under its archived vehicle.
  void Historico(const engine::TDataSet& vehiculo, const engine::TDataSet& averia) {
    engine::TEngineTable& l = lista_.t();
    l.Append();
    CopiarLst(l, "MATRICULA", vehiculo, "COD_MATRI");
    CopiarVehiculo(l, vehiculo);
    for (const char* f : {"FECHAINICIO", "FECHAFIN"}) {
      if (calc::Fecha(averia.FieldByName(f)).isValid()) CopiarLst(l, f, averia, f);
    }
    for (const char* f : {"HORAS", "KILOMETROS", "OBSERVACIONES", "TALLER", "S_TALLER", "FACTURA", "NUM_PEDIDO",
                          "COD_AVERIA", "DIAS_TALLER", "S_CONDUCTOR", "S_SERVICIO", "S_GRUPO_AVERIAS", "AVERIA",
                          "REPARACION"}) {
      CopiarLst(l, f, averia, f);
    }
    // The null pointer forces a query on HistoGrupAverReali, because the batch read covers only
    // the live group table. Group 0 asks for all the names, so a history row shows every group of
    // its breakdown even when the list was filtered by one.
    GruposFila(ctx_, nullptr, l, "HistoGrupAverReali", "Matricula", Entero(vehiculo.FieldByName("COD_MATRI")),
               Entero(averia.FieldByName("COD_AVERIA")), 0);
    l.FieldByName("ORDEN").SetAsInteger(1);
    l.Post();
    ++filas_;
  }

  int Filas() const { return filas_; }

 private:
  // The vehicle's company, unit, make, model, registration and type, as a
  // live or an archived vehicle row keeps them.
  static void CopiarVehiculo(engine::TEngineTable& l, const TFilaCopiada& vehiculo) {
    for (const auto& [campo, de] : {std::pair{"EMPRESA", "S_EMPRESA"}, std::pair{"COD_UNIDAD", "COD_UNIDAD"},
                                    std::pair{"MARCA", "S_MARCA"}, std::pair{"MODELO", "S_MODELO"},
                                    std::pair{"S_MATRICULA", "MATRICULA"}, std::pair{"TIPO_VEHI", "S_TIPOVEHI"}}) {
      vehiculo.Copiar(l.FieldByName(campo), de);
    }
  }
  // Twin of the overload above for a data set standing on its current row. Both must fill the same
  // six fields, or live and history rows would differ in their headings.
  static void CopiarVehiculo(engine::TEngineTable& l, const engine::TDataSet& vehiculo) {
    CopiarLst(l, "EMPRESA", vehiculo, "S_EMPRESA");
    CopiarLst(l, "COD_UNIDAD", vehiculo, "COD_UNIDAD");
    CopiarLst(l, "MARCA", vehiculo, "S_MARCA");
    CopiarLst(l, "MODELO", vehiculo, "S_MODELO");
    CopiarLst(l, "S_MATRICULA", vehiculo, "MATRICULA");
    CopiarLst(l, "TIPO_VEHI", vehiculo, "S_TIPOVEHI");
  }

  calc::CalcContext ctx_;
  calc::TTabla lista_;
  const TGruposLeidos* grupos_ = nullptr;
  int filas_ = 0;
};

TConsulta& AbrirLst(TConsulta& q, const QString& condicion, const char* cola = nullptr) {
  q.Linea(calc::Ansi(condicion));
  // The tail goes in after the condition because an ORDER BY has to follow the Where. Returning
  // the query lets a caller open it inside a loop header.
  if (cola != nullptr) q.Linea(cola);
  q.Abrir();
  return q;
}

// With a group criterion a breakdown is listed only when its unit's group
// rows hold that group.
bool TieneGrupo(const TGruposLeidos& grupos, const char* campoUnidad, std::int64_t unidad, std::int64_t averia,
                int grupo) {
  // Without a group criterion every breakdown passes. Otherwise the lookup must run on rows read
  // for that same group, as PrepararListaAverias does by giving c.Grupo to both.
  return grupo <= 0 ||
         !grupos.Texto(campoUnidad, static_cast<int>(unidad), static_cast<int>(averia)).isEmpty();
}

}  // namespace

const std::array<TOrdenListaAverias, 5>& OrdenesListaAverias() {
  // The position in this array is the option number that OrdenListaAverias takes, and its fallback
  // counts on Fecha being second.
  static const std::array<TOrdenListaAverias, 5> ordenes = {{
      {"Código", "Orden_CodUnidad", "Ordenado por Código de Unidad", TFormaInformeAverias::CodUnidad},
      {"Fecha", "Orden_Fecha", "Ordenado por Fecha", TFormaInformeAverias::Fecha},
      {"Taller", "Orden_Taller", "Ordenado por Taller", TFormaInformeAverias::Taller},
      {"Grupo de Avería", "Orden_Grupo", "Ordenado por Grupo de Avería", TFormaInformeAverias::Grupo},
      {"Número de Pedido", "Orden_Pedido", "Ordenado por Número de Pedido", TFormaInformeAverias::Pedido},
  }};
  return ordenes;
}

const TOrdenListaAverias& OrdenListaAverias(int opcion) {
  const auto& ordenes = OrdenesListaAverias();
  // An option outside 0 to 4, such as the -1 of a choice not yet made, gives the order by date.
  if (opcion < 0 || opcion >= static_cast<int>(ordenes.size())) return ordenes[1];
  return ordenes[static_cast<std::size_t>(opcion)];
}

QString CondicionListaAverias(int vehiculo, const TCriteriosListaAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  // PrepararListaAverias passes vehicle 0 to read the breakdowns of all vehicles at once, so a key
  // of 0 has to add no condition here.
  t.Clave(QLst("Matricula = "), vehiculo);
  // State 0 is a real value to filter by, unlike a 0 key, hence the extra argument. State 2 means
  // either 0 or 1, and any other value, such as the dialog's initial -1, adds no state condition.
  if (c.Estado == 0 || c.Estado == 1) t.Clave(QLst("Estado_Aver = "), c.Estado, true);
  // The parentheses keep the "or" together when dates or a workshop are joined to it.
  if (c.Estado == 2) t.Condicion(QLst("(Estado_Aver = 0 or Estado_Aver = 1)"));
  t.Desde(QLst("FechaInicio"), c.Desde).Hasta(QLst("FechaInicio"), c.Hasta).Clave(QLst("Taller = "), c.Taller);
  return t.Resultado();
}

QString CondicionListaAveriasEqui(int equipo, const TCriteriosListaAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  // Only the machine, the start dates and the workshop filter here; the state criterion takes no
  // part. Machine 0 stands for all machines, as vehicle 0 does above.
  t.Clave(QLst("Cod_Equipo = "), equipo)
      .Desde(QLst("FechaInicio"), c.Desde)
      .Hasta(QLst("FechaInicio"), c.Hasta)
      .Clave(QLst("Taller = "), c.Taller);
  return t.Resultado();
}

QString TextoGruposAveria(const calc::CalcContext& ctx, const std::string& tabla, const char* campoUnidad,
                          int unidad, int averia, int grupo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbGrupoAverReali from " + tabla,
               std::string("Where ") + campoUnidad + " = :Unidad", "and Cod_Averia = :CodAver"});
  // The marker and its parameter are added under the same test, so the query never has one without
  // the other.
  if (grupo > 0) q.Linea("and Grupo_Averia = :GrupAver");
  q.Param("Unidad").SetAsInteger(unidad);
  q.Param("CodAver").SetAsInteger(averia);
  if (grupo > 0) q.Param("GrupAver").SetAsInteger(grupo);
  QStringList nombres;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QString nombre = calc::Texto(q.Campo("S_GRUPO_AVERIA")).trimmed();
    if (!nombre.isEmpty()) nombres << nombre;
  }
  return nombres.join(QStringLiteral(", "));
}

int PrepararListaAverias(const calc::CalcContext& ctx, const TCriteriosListaAverias& c,
                         const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  TListaAverias lista(ctx);
  // Each source is read once for every vehicle: the breakdowns of all of
  // them by start date (a vehicle's own in the order its own query gives),
  // the group rows (of the group asked, if one), and with the equipment
  // the machines and their breakdowns.
  const TGruposLeidos grupos(ctx, c.Grupo);
  // The list keeps only a pointer, so the group rows must live until the last row is added; both
  // are locals of this function.
  lista.Grupos(&grupos);
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbAver", "from Averias"});
  // This reads the breakdowns of every vehicle that meet the criteria, even if one vehicle was
  // asked for. The vehicle choice acts later, through the Matriculas query that drives the loop.
  AbrirLst(r, CondicionListaAverias(0, c), "ORDER BY FechaInicio");
  const TFilasPorClave averias(r.q(), "MATRICULA");
  std::optional<TConsulta> qEquipos, qAveriasEqui;
  std::optional<TFilasPorClave> equipos, averiasEqui;
  // The optionals are filled only with equipment asked for. The loop below tests the same flag
  // before it dereferences them.
  if (c.ConEquipos) {
    qEquipos.emplace(ctx, TBase::Principal, std::initializer_list<std::string_view>{"Select * Into Memory BdEqui from Equipos1 "});
    qEquipos->Abrir();
    equipos.emplace(qEquipos->q(), "MATRI_VEHI");
    qAveriasEqui.emplace(ctx, TBase::Principal,
                         std::initializer_list<std::string_view>{"Select * Into Memory DbAverEqui ", "from AveriasEqui"});
    AbrirLst(*qAveriasEqui, CondicionListaAveriasEqui(0, c), "ORDER BY FechaInicio");
    averiasEqui.emplace(qAveriasEqui->q(), "COD_EQUIPO");
  }
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (AbrirLst(matri, kit::CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const TFilaCopiada vehiculo(matri.q());
    const std::int64_t codigo = vehiculo.Entero("CODIGO");
    // A vehicle without a positive code is skipped together with its machines.
    if (codigo <= 0) continue;
    for (const TFilaCopiada& averia : averias.De(codigo)) {
      if (TieneGrupo(grupos, "Matricula", codigo, averia.Entero("CODIGO"), c.Grupo)) lista.Vehiculo(vehiculo, averia, c.Grupo);
      // Progress advances for each breakdown looked at, including those that the group criterion
      // leaves out, so the steps can outnumber the rows.
      progreso.Paso();
    }
    if (!c.ConEquipos) continue;
    // Machines are reached through the vehicle they are assigned to (MATRI_VEHI), so the vehicle
    // criteria also decide which equipment is listed.
    for (const TFilaCopiada& equipo : equipos->De(codigo)) {
      const std::int64_t maquina = equipo.Entero("CODIGO");
      if (maquina <= 0) continue;
      for (const TFilaCopiada& averia : averiasEqui->De(maquina)) {
        if (TieneGrupo(grupos, "Cod_Equipo", maquina, averia.Entero("CODIGO"), c.Grupo)) lista.Equipo(equipo, averia, c.Grupo);
        progreso.Paso();
      }
    }
  }
  // Confirms the rows once all the loops are done; the count returned is of rows posted, which
  // must be confirmed first to be of use to the report.
  unidad.Confirmar();
  return lista.Filas();
}

bool PrepararParteAveria(const calc::CalcContext& ctx, int averia) {
  TListaAverias lista(ctx);
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbTabla from Averias", "Where Codigo = :CodAver"});
  r.Param("CodAver").SetAsInteger(averia);
  r.Abrir();
  // A missing breakdown, or below a missing vehicle, returns false with the list already emptied,
  // so the caller must not print after a false.
  if (r.q().Eof()) return false;
  TConsulta v(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas", "Where Codigo = :CodMatri"});
  v.Param("CodMatri").SetAsInteger(Entero(r.Campo("MATRICULA")));
  v.Abrir();
  if (v.q().Eof()) return false;
  lista.Vehiculo(TFilaCopiada(v.q()), TFilaCopiada(r.q()), 0);
  // The work order heads with the breakdown's own company name.
  calc::TTabla l(ctx, TBase::Local, "ListaAverias");
  // The table holds just the row added above, so the first record is the one to edit. Vehiculo
  // wrote the vehicle's company there, and this replaces it.
  l->First();
  l->Edit();
  l->FieldByName("EMPRESA").Assign(r.Campo("S_EMPRESA"));
  l->Post();
  return true;
}

int PrepararListaHistoAverias(const calc::CalcContext& ctx, const TCriteriosListaHistoAverias& c,
                              app::lists::TProgreso& progreso) {
  TListaAverias lista(ctx);
  TTextoFiltro cv(TTextoFiltro::TUnion::Where);
  // The vehicle code narrows the list only with SoloUno; the company condition applies either way.
  if (c.SoloUno) cv.Clave(QLst("Cod_Matri = "), c.Vehiculo);
  cv.Clave(QLst("Empresa = "), c.Empresa);
  TConsulta vehi(ctx, TBase::Principal, {"Select * Into Memory BdHistoVehi from HistoMatriculas"});
  for (AbrirLst(vehi, cv.Resultado()); !vehi.q().Eof(); vehi.q().Next()) {
    const int vehiculo = Entero(vehi.Campo("COD_MATRI"));
    TTextoFiltro ca(TTextoFiltro::TUnion::Where);
    ca.Clave(QLst("Matricula = "), vehiculo).Clave(QLst("Taller = "), c.Taller);
    // The group condition is built for each vehicle because it selects breakdown numbers from that
    // vehicle's own archived group rows.
    if (c.Grupo > 0) ca.Condicion(CondicionGrupoAverias(ctx, "HistoGrupAverReali", vehiculo, c.Grupo, QLst("Cod_Averia")));
    ca.Desde(QLst("FechaInicio"), c.Desde).Hasta(QLst("FechaInicio"), c.Hasta);
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbHistoAver", "from HistoAverias"});
    // Both data sets are read on their current rows, so Historico must run before either one moves
    // on.
    for (AbrirLst(r, ca.Resultado(), "ORDER BY FechaInicio"); !r.q().Eof(); r.q().Next()) lista.Historico(vehi.q(), r.q());
    // Progress here advances once per vehicle, not once per breakdown as in the live list.
    progreso.Paso();
  }
  return lista.Filas();
}

bool PrepararHistoAveriaSeleccionada(const calc::CalcContext& ctx, int vehiculo, int averia) {
  TListaAverias lista(ctx);
  TConsulta vehi(ctx, TBase::Principal,
                 {"Select * Into Memory BdHistoVehi from HistoMatriculas", "Where Cod_Matri = :CodMatri"});
  vehi.Param("CodMatri").SetAsInteger(vehiculo);
  vehi.Abrir();
  if (vehi.q().Eof()) return false;
  // The breakdown is sought by number and vehicle together, so a number that belongs to another
  // vehicle gives false.
  TConsulta r(ctx, TBase::Principal,
              {"Select * Into Memory DbHistoAver", "from HistoAverias", "Where Cod_Averia = :CodAver",
               "and Matricula = :CodMatri"});
  r.Param("CodAver").SetAsInteger(averia);
  r.Param("CodMatri").SetAsInteger(vehiculo);
  r.Abrir();
  if (r.q().Eof()) return false;
  lista.Historico(vehi.q(), r.q());
  return true;
}

// ---- The dialog

void TFiltroListaAverias::Mostrar() {
  // The base resets its criteria first, then these set the dialog's own: no state filter, no
  // equipment (1, as only 0 includes it) and no order chosen.
  kit::TCriteriosDialogoHisto::Mostrar();
  estado_ = -1;
  equipos_ = 1;
  orden_ = -1;
}

void TFiltroListaAverias::ElegirVehiculos(int opcion) { ElegirSeleccion(opcion); }

TCriteriosListaAverias TFiltroListaAverias::ListaCriterios() const {
  TCriteriosListaAverias c;
  c.Estado = estado_;
  c.Taller = c_.Taller;
  c.Grupo = c_.Otro("Grupo");
  c.Desde = c_.Desde;
  c.Hasta = c_.Hasta;
  // Both are option positions, not flags: selection 0 means the single vehicle, and equipment
  // option 0 means that equipment is included.
  c.SoloUno = c_.Seleccion == 0;
  c.ConEquipos = equipos_ == 0;
  return c;
}

TFiltroListaAverias::TResultado TFiltroListaAverias::Aceptar(int vehiculo, app::lists::TProgreso& progreso) {
  const TCriteriosListaAverias c = ListaCriterios();
  // The criteria record carries SoloUno, but PrepararListaAverias does not read it; the
  // restriction to `vehiculo` gets there through these vehicle criteria.
  const app::lists::TCriteriosVehiculos vehiculos = kit::CriteriosInforme(ctx_, c.SoloUno, vehiculo);
  // Each acceptance rebuilds the list from scratch. With no rows the user is told and SinDatos
  // returned, so the caller can tell an empty list from a report ready to print.
  if (PrepararListaAverias(ctx_, c, vehiculos, progreso) < 1) {
    common::MostrarMensaje(QLst("Atención"), QLst("No existen datos para confeccionar informe"),
                           common::TipoMensaje::Atencion);
    return TResultado::SinDatos;
  }
  return TResultado::Informe;
}

}  // namespace averias
