/*
 * Moves records from the live tables to their history tables, returns them, and deletes history.
 * ConjuntosHistorico describes each kind of record as data, and THistoryMover runs the same steps
 * for whichever set it holds: it lists the codes first, then handles one record per unit of work,
 * copying rows before it deletes their source. The readings hook and TrasCopiar run between the
 * copying and the deleting. The remaining functions delete the whole history of a vehicle or a
 * machine, or the lines of one maintenance.
 */
#include "app/calc/historico.h"

#include <stdexcept>

#include "app/shell/line_money.h"
#include "common/mensajes.h"

namespace calc {

const std::vector<TConjuntoHistorico>& ConjuntosHistorico() {
  // Built once, on the first call, and kept for the life of the program, so references and
  // pointers to a set or to its children stay valid. In a child the order is live table, history
  // table, linking column and, where given, the column that must also match the master.
  static const std::vector<TConjuntoHistorico> conjuntos = {
      {.nombre = "Averias",
       .tabla = "Averias",
       .histo = "HistoAverias",
       .clave_histo = "COD_AVERIA",
       .hijos = {{"RepuAverias", "HistoRepuAver", "COD_AVERIA"},
                 {"HorasRepAver", "HistoHorRepAver", "COD_AVERIA"},
                 {"RepExterna", "HistoRepExterna", "COD_AVERIA"},
                 {"GrupoAveriaRealizada", "HistoGrupAverReali", "COD_AVERIA", "MATRICULA"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {},
       // The vehicle as it is at the move; a returned breakdown is closed.
       .campos_maestro = {{"EMPRESA", "EMPRESA"}, {"S_EMPRESA", "S_EMPRESA"}, {"MARCA", "S_MARCA"},
                          {"MODELO", "S_MODELO"}},
       .valores_devolver = {{"ESTADO_AVER", engine::TValue(1)}},
       .campo_lecturas = "COD_AVER",
       .lecturas_vuelven = false},
      {.nombre = "Mantenimiento",
       .tabla = "Mantenimiento",
       .histo = "HistoMantto",
       .clave_histo = "COD_MANTTO",
       .hijos = {{"RepuMantto", "HistoRepuMantto", "COD_MANTTO"},
                 {"HorasRepMantto", "HistoHorRepMantto", "COD_MANTTO"},
                 {"RepExternaMantto", "HistoRepExtMantto", "COD_MANTTO"},
                 {"TareasManttoRealizadas", "HistoTareasManttoReali", "COD_MANTTO"},
                 {"OtrasTarManttoReali", "HistoOtrasTarManReali", "COD_MANTTO"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {{"ProxMantto", "COD_MANTTO"}, {"PromedioMantto", "COD_MANTTO"}}},
      {.nombre = "ManttoEquipos",
       .tabla = "ManttoEquipos",
       .histo = "HistoManttoEqui",
       .clave_histo = "COD_MANTTO",
       .hijos = {{"RepuManttoEqui", "HistoRepuMttoEqui", "COD_MANTTO"},
                 {"HorRepManttoEqui", "HistoHorRepMttoEqui", "COD_MANTTO"},
                 {"RepExtManttoEqui", "HistoRepExtManttoEqui", "COD_MANTTO"},
                 {"TareasMttoEquiRealizadas", "HistoTarMttoEquiReali", "COD_MANTTO"},
                 {"OtrasTarMttoEquiReali", "HistoOtrasTarMttoEquiReali", "COD_MANTTO"}},
       .maestro = TMaestroHistorico::Equipo,
       .campo_maestro = "COD_EQUIPO",
       // A returned record takes its next-due rows to its new code.
       .referencias = {{"ProxManttoEqui", "COD_MANTTO"}}},
      // A tyre job: its lines are the vehicle's rows under its code; a
      // returned job takes its parts-issue rows along to its new code. The
      // history row keeps what the tyres ran since they were replaced.
      {.nombre = "Ruedas",
       .tabla = "Ruedas",
       .histo = "HistoRuedas",
       .clave_histo = "COD_RUEDA",
       .hijos = {{"HorasRepRuedas", "HistoHorRepRuedas", "COD_NEU", "MATRICULA"},
                 {"RepuRuedas", "HistoRepuRuedas", "COD_NEU", "MATRICULA"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {{"SalidaRep", "COD_NEU"}},
       .campo_lecturas = "COD_RUEDAS",
       .ajustar_padre =
           [](engine::TDataSet& copia, bool devolver) {
             // The same function is called in both directions; on a return the row goes back as it
             // was copied, without recomputing.
             if (devolver) return;
             // A counter the job does not keep (the vehicle counts only the
             // other one) leaves what the tyres ran by it empty.
             if (copia.FieldByName("KILOMETROS").IsNull()) {
               copia.FieldByName("KM_RUEDA").Clear();
             } else {
               // Reading at the job less the reading at the replacement: 120000 - 80000 stores
               // 40000 in KM_RUEDA.
               copia.FieldByName("KM_RUEDA")
                   .SetAsInteger(Entero(copia.FieldByName("KILOMETROS")) - Entero(copia.FieldByName("KM_SUSTI")));
             }
             if (copia.FieldByName("HORAS").IsNull()) {
               copia.FieldByName("HORAS_RUEDA").Clear();
             } else {
               copia.FieldByName("HORAS_RUEDA")
                   .SetAsFloat(Numero(copia.FieldByName("HORAS")) - Numero(copia.FieldByName("HORAS_SUSTI")));
             }
           }},
      // An accident: its lines are the vehicle's rows under its code; the
      // readings tagged with it go along.
      {.nombre = "Accidentes",
       .tabla = "Accidentes",
       .histo = "HistoAccidentes",
       .clave_histo = "COD_ACCIDENTE",
       .hijos = {{"HorasRepAccidentes", "HistoHorRepAcci", "COD_ACCIDENTE", "MATRICULA"},
                 {"RepuAccidentes", "HistoRepuAcci", "COD_ACCIDENTE", "MATRICULA"},
                 {"RepExternaAcci", "HistoRepExtAcci", "COD_ACCIDENTE", "MATRICULA"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {},
       .campo_lecturas = "COD_ACCI",
       .lecturas_vuelven = false},
      // A fine with the documents linked to it (kept under the fine's code).
      {.nombre = "Multas",
       .tabla = "Multas",
       .histo = "HistoMultas",
       .clave_histo = "COD_MULTA",
       .hijos = {{"DocVinc", "HistoDocVin", "COD_MULTA"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {}},
      // Parts purchase orders: the history keeps the order's code in
      // COD_PEDIDO, to which its lines and receptions stay linked; a line
      // keeps what was still to receive in RESTO.
      {.nombre = "PedidoRep",
       .tabla = "PedidoRep",
       .histo = "HistoPedidosRep",
       .clave_histo = "COD_PEDIDO",
       .hijos = {{"Repuestos", "HistoRepuestos", "COD_PEDIDO"}, {"RecepRep", "HistoRecepRep", "COD_PEDIDO"}},
       .maestro = TMaestroHistorico::Ninguno,
       .campo_maestro = "",
       .referencias = {},
       .paso_hijo =
           [](const THijoHistorico& hijo, const engine::TDataSet& origen, engine::TDataSet& copia) {
             if (hijo.tabla != "Repuestos") return;
             // The step is called for each child row of an order, receptions included, and RESTO
             // is filled for the order lines alone: 10 ordered and 4 received leave 6. The
             // quantities are read from the source row, not from the copy.
             app::shell::EscribirMoneda(copia.FieldByName("RESTO"),
                                        app::shell::LeerMonedaCero(origen.FieldByName("CANTIDAD")) -
                                            app::shell::LeerMonedaCero(origen.FieldByName("CANTIDAD_REC")));
           }},
      // The warehouse movements: no children; the history rows get their
      // own codes and only the other returns keep the former one.
      {.nombre = "SalidaRep", .tabla = "SalidaRep", .histo = "HistoSaleRep", .clave_histo = "", .hijos = {},
       .maestro = TMaestroHistorico::Ninguno, .campo_maestro = "", .referencias = {}},
      {.nombre = "EntraRep", .tabla = "EntraRep", .histo = "HistoEntraRep", .clave_histo = "", .hijos = {},
       .maestro = TMaestroHistorico::Ninguno, .campo_maestro = "", .referencias = {}},
      {.nombre = "DevolucionesRep", .tabla = "DevolucionesRep", .histo = "HistoDevoRep", .clave_histo = "",
       .hijos = {}, .maestro = TMaestroHistorico::Ninguno, .campo_maestro = "", .referencias = {}},
      {.nombre = "OtrasDevoRep", .tabla = "OtrasDevoRep", .histo = "HistoOtrasDevoRep",
       .clave_histo = "COD_OTRA_DEV_REP", .hijos = {}, .maestro = TMaestroHistorico::Ninguno, .campo_maestro = "",
       .referencias = {}},
      // Vehicle refuellings: the history keeps the record's code in
      // COD_COMBUS; the vehicle's fuels go along; each line's distance,
      // hours and consumption are recomputed from its readings; a returned
      // record takes its issue rows along to its new code.
      {.nombre = "Combustible",
       .tabla = "Combustible",
       .histo = "HistoCombustible",
       .clave_histo = "COD_COMBUS",
       .hijos = {},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {{"SaleCombus", "COD_COMBUS_VEHI"}},
       .copias_maestro = {{"CombusVehi", "HistoCombusUsaVehi", "MATRICULA"}},
       .ajustar_padre =
           [](engine::TDataSet& copia, bool devolver) {
             if (devolver) return;
             const auto campo = [&](const char* base, int n) -> engine::TField& {
               return copia.FieldByName(std::string(base) + std::to_string(n));
             };
             // The three passes below depend on their order: distance and hours are written first,
             // because the consumption passes read those same fields back from the copy. A line
             // whose earlier reading is not below the current one keeps the distance or hours it
             // was copied with.
             for (int n = 1; n <= 3; ++n) {
               if (Entero(campo("KM_ANTERIOR", n)) < Entero(campo("KM_ACTUAL", n)))
                 campo("RECORRIDO_", n).SetAsInteger(Entero(campo("KM_ACTUAL", n)) - Entero(campo("KM_ANTERIOR", n)));
             }
             for (int n = 1; n <= 3; ++n) {
               if (Numero(campo("H_ANTERIOR", n)) < Numero(campo("H_ACTUAL", n)))
                 campo("HORAS_TRABAJO_", n).SetAsFloat(Numero(campo("H_ACTUAL", n)) - Numero(campo("H_ANTERIOR", n)));
             }
             for (int n = 1; n <= 3; ++n) {
               const int recorrido = Entero(campo("RECORRIDO_", n));
               // Consumption per 100 km: 40 over 500 km gives 40 * 100 / 500 = 8. The test also
               // keeps the division from a zero distance.
               if (recorrido > 0) campo("CONSUMO_MEDIO_KM_", n).SetAsFloat(Numero(campo("CANTIDAD", n)) * 100 / recorrido);
             }
             for (int n = 1; n <= 3; ++n) {
               const double horas = Numero(campo("HORAS_TRABAJO_", n));
               // Consumption per hour: 45 over 9 hours gives 5. Without positive hours the copied
               // value stays.
               if (horas > 0) campo("CONSUMO_MEDIO_H_", n).SetAsFloat(Numero(campo("CANTIDAD", n)) / horas);
             }
           }},
      // Machine refuellings: the history keeps the record's code in
      // COD_COMBUS; the machine's fuels go along; each line's hours worked
      // and consumption are recomputed from its hours; a returned record
      // takes its issue rows along to its new code.
      {.nombre = "CombusEqui",
       .tabla = "CombusEqui",
       .histo = "HistoCombusEqui",
       .clave_histo = "COD_COMBUS",
       .hijos = {},
       .maestro = TMaestroHistorico::Equipo,
       .campo_maestro = "COD_EQUIPO",
       .referencias = {{"SaleCombus", "COD_COMBUS_EQUI"}},
       .copias_maestro = {{"CombusUsaEqui", "HistoCombusUsaEqui", "COD_EQUI"}},
       .ajustar_padre =
           [](engine::TDataSet& copia, bool devolver) {
             if (devolver) return;
             for (int n = 1; n <= 3; ++n) {
               const std::string d = std::to_string(n);
               engine::TField& trabajo = copia.FieldByName("HORAS_TRABAJO" + d);
               const double actual = Numero(copia.FieldByName("HORAS_ACT" + d));
               // A current reading of 0 counts as no reading: the hours are emptied instead of
               // becoming minus the earlier reading, and the consumption stays as copied.
               if (actual == 0) {
                 trabajo.Clear();
                 continue;
               }
               const double horas = actual - Numero(copia.FieldByName("HORAS_ANT" + d));
               trabajo.SetAsFloat(horas);
               // For example, readings 1200 and 1210 with a quantity of 50 give 10 hours and a
               // consumption of 5. Hours of zero or less leave the consumption as copied, which
               // also avoids dividing by zero.
               if (horas > 0) {
                 copia.FieldByName("CONSUMO_MEDIO" + d).SetAsFloat(Numero(copia.FieldByName("CANTIDAD" + d)) / horas);
               }
             }
           }},
      // Route sheets: the history keeps the sheet's code in COD_RUTA, and
      // its itinerary, expense and fuel lines follow by COD_RUTA; the
      // vehicle and its fuels go along.
      {.nombre = "HojasRuta",
       .tabla = "HojasRuta",
       .histo = "HistoRutas",
       .clave_histo = "COD_RUTA",
       .hijos = {{"ItinerariosRuta", "HistoItinerariosRuta", "COD_RUTA"},
                 {"GastosRuta", "HistoGastosRuta", "COD_RUTA"},
                 {"CombusRuta", "HistoCombusRuta", "COD_RUTA"}},
       .maestro = TMaestroHistorico::Vehiculo,
       .campo_maestro = "MATRICULA",
       .referencias = {},
       .copias_maestro = {{"CombusVehi", "HistoCombusUsaVehi", "MATRICULA"}}},
      // Tank deliveries and issues: no children, the history rows get their
      // own codes; a moved delivery keeps its final unit price in PRECIO.
      {.nombre = "EntraCombus",
       .tabla = "EntraCombus",
       .histo = "HistoEntraCombus",
       .clave_histo = "",
       .hijos = {},
       .maestro = TMaestroHistorico::Ninguno,
       .campo_maestro = "",
       .referencias = {},
       .ajustar_padre =
           [](engine::TDataSet& copia, bool devolver) {
             if (devolver) return;
             const double cantidad = Numero(copia.FieldByName("CANTIDAD"));
             // The unit price is derived from the total: 1500 for 1000 units stores 1.5. With no
             // positive quantity there is nothing to divide by and the copied price stays.
             if (cantidad > 0) copia.FieldByName("PRECIO").SetAsFloat(Numero(copia.FieldByName("TOTAL")) / cantidad);
           }},
      {.nombre = "SaleCombus", .tabla = "SaleCombus", .histo = "HistoSaleCombus", .clave_histo = "", .hijos = {},
       .maestro = TMaestroHistorico::Ninguno, .campo_maestro = "", .referencias = {}},
  };
  return conjuntos;
}

// The name must match exactly, capitals included; an unknown one throws instead of returning an
// empty set, which would later build statements without a table name. The reference points into
// the static list, so a caller may keep it.
const TConjuntoHistorico& ConjuntoHistorico(std::string_view nombre) {
  for (const TConjuntoHistorico& c : ConjuntosHistorico()) {
    if (c.nombre == nombre) return c;
  }
  throw std::out_of_range("Unknown history set " + std::string(nombre));
}

namespace {

// Reads the codes into a vector before anything is changed, so the callers can delete the rows
// they are walking through without disturbing a cursor. `condicion` is a complete "Where ..."
// clause or empty for the whole table, and it must not contain parameters, since none are set
// here.
std::vector<int> Codigos(const CalcContext& ctx, const std::string& tabla, const std::string& condicion) {
  std::vector<int> codigos;
  TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbCodigos from " + tabla + " " + condicion});
  engine::TEngineQuery& c = q.Abrir();
  for (c.First(); !c.Eof(); c.Next()) codigos.push_back(Entero(c.FieldByName("CODIGO")));
  return codigos;
}

void BorrarFila(const CalcContext& ctx, const std::string& tabla, int codigo) {
  TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  // Exactly one row must go. If another workstation removed it meanwhile, the count is 0 and the
  // throw leaves the caller before its Confirmar, so a record whose source has vanished is not
  // counted as moved.
  if (q.Ejecutar() != 1) throw engine::EDatabaseError("Row " + std::to_string(codigo) + " of " + tabla + " is gone");
}

// Keeps one history row per master: an existing row with this code in `clave` is overwritten with
// the master's present data, otherwise one is added. Moving ten records of the same vehicle
// therefore leaves a single row for it. A master that no longer exists is skipped without an
// error, and any earlier history row stays as it was.
void CopiarAlHistorico(const CalcContext& ctx, const std::string& maestro, const std::string& histo, const char* clave,
                       int codigo) {
  TConsulta origen(ctx, TBase::Principal, {"Select * Into Memory DbMaestro from " + maestro, "Where Codigo = :c"});
  origen.Param("c").SetAsInteger(codigo);
  origen.Abrir();
  if (origen.q().IsEmpty()) return;
  TTabla copia(ctx, TBase::Principal, histo);
  // A filter on the table could hide the existing row from Locate, and a second one would then be
  // appended for the same master.
  copia->SetFiltered(false);
  if (copia->Locate(clave, codigo)) {
    copia->Edit();
  } else {
    copia->Append();
  }
  CopiarCamposIguales(origen.q(), copia.t());
  // The master's code is written to the history's key column, which is what Locate searches on the
  // next copy.
  copia.Campo(clave).SetAsInteger(codigo);
  copia->Post();
}


// Holds the one readings hook of the program. It is empty until InstalarGanchoLecturas sets it, so
// the mover tests it before each call.
TGanchoLecturas& Lecturas() {
  static TGanchoLecturas gancho;
  return gancho;
}

// The rows of a child of a record: linked by the code, and of the record's
// master where the child says so.
std::string CondicionHijo(const THijoHistorico& hijo) {
  // The text has :m only when the child names a master column, and ParamsHijo sets it under the
  // same test; the two must change together. For the spare parts of a tyre job it reads "Where
  // COD_NEU = :c and MATRICULA = :m".
  std::string condicion = "Where " + hijo.enlace + " = :c";
  if (!hijo.campo_maestro.empty()) condicion += " and " + hijo.campo_maestro + " = :m";
  return condicion;
}

// Replaces the master's rows instead of adding to them, so repeated moves for one vehicle do not
// pile up copies. The deletion comes before the empty check: a master that has no rows now ends
// with none in the history either.
void CopiarFilasMaestro(const CalcContext& ctx, const TCopiaMaestro& copia, int maestro) {
  TConsulta borrar(ctx, TBase::Principal, {"Delete from " + copia.histo, "Where " + copia.campo + " = :m"});
  borrar.Param("m").SetAsInteger(maestro);
  borrar.Ejecutar();
  TConsulta filas(ctx, TBase::Principal,
                  {"Select * Into Memory DbFilasMaestro from " + copia.tabla, "Where " + copia.campo + " = :m"});
  filas.Param("m").SetAsInteger(maestro);
  engine::TEngineQuery& f = filas.Abrir();
  if (f.IsEmpty()) return;
  TTabla histo(ctx, TBase::Principal, copia.histo);
  for (f.First(); !f.Eof(); f.Next()) {
    histo->Append();
    // CODIGO is left out because the history row has a code of its own.
    CopiarCamposIguales(f, histo.t(), {"CODIGO"});
    histo->Post();
  }
}

// History parent fields from the master's row.
void CamposMaestro(const CalcContext& ctx, const TConjuntoHistorico& conjunto, int maestro, engine::TDataSet& copia) {
  // Runs after the equal-named fields were copied and before the post, so what the master has now
  // replaces what the record carried. If the master's row is missing, the copied values stay.
  if (conjunto.campos_maestro.empty() || conjunto.maestro == TMaestroHistorico::Ninguno) return;
  const char* tabla = conjunto.maestro == TMaestroHistorico::Vehiculo ? "Matriculas"
                      : conjunto.maestro == TMaestroHistorico::Equipo ? "Equipos1"
                                                                      : "Conductores";
  TConsulta q(ctx, TBase::Principal, {std::string("Select * Into Memory DbMaestroFila from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(maestro);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  // Each pair is destination first, then source: {"MARCA", "S_MARCA"} fills the history's MARCA
  // from the master's S_MARCA.
  for (const auto& [destino, origen] : conjunto.campos_maestro) {
    engine::TField& d = copia.FieldByName(destino);
    const engine::TField& o = q.Campo(origen);
    if (o.IsNull()) {
      d.Clear();
    } else if (o.Value().GetKind() == engine::TValue::Kind::String && d.Size() > 0) {
      // Text is cut to the destination's size: with a size of 20, a text of 25 characters keeps
      // its first 20. A destination reporting size 0 takes the value whole.
      d.SetAsString(o.AsString().substr(0, static_cast<std::size_t>(d.Size())));
    } else {
      d.SetValue(o.Value());
    }
  }
}

}  // namespace

// Replaces whatever hook was there, for all sets at once; an empty function turns the readings
// step off.
void InstalarGanchoLecturas(TGanchoLecturas gancho) { Lecturas() = std::move(gancho); }

void CopiarRegistroPersona(const CalcContext& ctx, int persona) {
  CopiarAlHistorico(ctx, "Conductores", "HistoConductores", "COD_CONDUCTOR", persona);
}

// Writes the master's own row first and then the rows that hang from it. A set without a master
// returns at once, so copias_maestro has no effect there.
void CopiarMaestro(const CalcContext& ctx, const TConjuntoHistorico& conjunto, int maestro) {
  switch (conjunto.maestro) {
    case TMaestroHistorico::Ninguno: return;
    case TMaestroHistorico::Vehiculo: CopiarRegistroMatri(ctx, maestro); break;
    case TMaestroHistorico::Equipo: CopiarRegistroEqui(ctx, maestro); break;
    case TMaestroHistorico::Persona: CopiarRegistroPersona(ctx, maestro); break;
  }
  for (const TCopiaMaestro& copia : conjunto.copias_maestro) CopiarFilasMaestro(ctx, copia, maestro);
}

void CopiarRegistroMatri(const CalcContext& ctx, int vehiculo) {
  CopiarAlHistorico(ctx, "Matriculas", "HistoMatriculas", "COD_MATRI", vehiculo);
}
void CopiarRegistroEqui(const CalcContext& ctx, int equipo) {
  CopiarAlHistorico(ctx, "Equipos1", "HistoEquipos", "COD_EQUI", equipo);
}

namespace {

using TCopiados = std::vector<std::pair<const THijoHistorico*, int>>;

// The row of a record (or history row) by its code, read whole.
class TFilaPadre {
 public:
  // The row is read in the constructor and kept in the query for the object's life, so it can
  // still be consulted after the stored row has been deleted, as BorrarDeHistorico does. The set
  // is held by reference and must outlive the object. Call Existe before reading any field.
  TFilaPadre(const CalcContext& ctx, const TConjuntoHistorico& conjunto, const std::string& tabla, int codigo)
      : conjunto_(conjunto), q_(ctx, TBase::Principal, {"Select * Into Memory DbPadre from " + tabla, "Where Codigo = :c"}) {
    q_.Param("c").SetAsInteger(codigo);
    q_.Abrir();
  }
  bool Existe() { return !q_.q().IsEmpty(); }
  engine::TEngineQuery& Fila() { return q_.q(); }
  // The record's master (vehicle, equipment, person); 0 without one.
  int Maestro() const { return conjunto_.campo_maestro.empty() ? 0 : Entero(q_.Campo(conjunto_.campo_maestro)); }
  // A history row's former code (its own where the set keeps none).
  int Original(int codigo_histo) const {
    // For a set with clave_histo this is the code the record had while it was live, and its
    // children's history rows are linked by it. For the others it is the history row's present
    // code.
    return conjunto_.clave_histo.empty() ? codigo_histo : Entero(q_.Campo(conjunto_.clave_histo));
  }

 private:
  const TConjuntoHistorico& conjunto_;
  TConsulta q_;
};

void ParamsHijo(TConsulta& q, const THijoHistorico& hijo, int codigo, int maestro) {
  q.Param("c").SetAsInteger(codigo);
  if (!hijo.campo_maestro.empty()) q.Param("m").SetAsInteger(maestro);
}

// Copies the rows of a child of record `codigo` from table `desde` to
// `hacia`, linked there to `enlace`; notes each row copied.
void CopiarHijo(const CalcContext& ctx, const THijoHistorico& hijo, const std::string& desde, const std::string& hacia,
                int codigo, int maestro, int enlace, const TConjuntoHistorico* paso, TCopiados& copiados) {
  // Works in both directions, as the caller chooses source, destination and new link. When
  // breakdown 12 comes back as 40, the HistoRepuAver rows with COD_AVERIA 12 are appended to
  // RepuAverias with COD_AVERIA 40.
  TConsulta filas(ctx, TBase::Principal, {"Select * Into Memory DbHijos from " + desde, CondicionHijo(hijo)});
  ParamsHijo(filas, hijo, codigo, maestro);
  engine::TEngineQuery& f = filas.Abrir();
  if (f.IsEmpty()) return;
  TTabla copia(ctx, TBase::Principal, hacia);
  for (f.First(); !f.Eof(); f.Next()) {
    copia->Append();
    CopiarCamposIguales(f, copia.t());
    // Must follow the field copy, which would otherwise put the old link back.
    copia.Campo(hijo.enlace).SetAsInteger(enlace);
    // The set's own step comes last before the post, so it has the final say on the copy. A return
    // passes no set and skips it.
    if (paso != nullptr && paso->paso_hijo) paso->paso_hijo(hijo, f, copia.t());
    copia->Post();
    // The code noted is that of the source row, not of the copy. The caller deletes exactly these
    // rows, so a line that another workstation adds after the copying is not deleted uncopied.
    copiados.push_back({&hijo, Entero(f.FieldByName("CODIGO"))});
  }
}

}  // namespace

int THistoryMover::MoverAHistorico(const std::string& condicion) {
  int movidos = 0;
  for (int codigo : Codigos(ctx_, conjunto_.tabla, condicion)) {
    // Each record has its own unit of work: when one fails, the exception ends the run, but the
    // records confirmed before it are not part of the failed unit.
    TUnidadTrabajo uow(ctx_);
    TFilaPadre padre(ctx_, conjunto_, conjunto_.tabla, codigo);
    // The codes were listed earlier, so the record may have gone since; it is skipped before
    // anything is written, and it is not counted.
    if (!padre.Existe()) continue;
    const int maestro = padre.Maestro();
    // The children's link in the history: the record's code, or the
    // history row's own where the set keeps no former code.
    int enlace_histo = codigo;
    {
      TTabla histo(ctx_, TBase::Principal, conjunto_.histo);
      histo->Append();
      CopiarCamposIguales(padre.Fila(), histo.t());
      if (!conjunto_.clave_histo.empty()) histo.Campo(conjunto_.clave_histo).SetAsInteger(codigo);
      CamposMaestro(ctx_, conjunto_, maestro, histo.t());
      // Called once the copied fields, the former code and the master's fields are in place, so
      // the adjustment works on the complete row. It must come before the post to be stored with
      // it.
      if (conjunto_.ajustar_padre) conjunto_.ajustar_padre(histo.t(), false);
      histo->Post();
      // The row's own code can be read only after the post.
      if (conjunto_.clave_histo.empty()) enlace_histo = Entero(histo.Campo("CODIGO"));
    }
    CopiarMaestro(ctx_, conjunto_, maestro);
    TCopiados copiados;
    for (const THijoHistorico& hijo : conjunto_.hijos) {
      CopiarHijo(ctx_, hijo, hijo.tabla, hijo.histo, codigo, maestro, enlace_histo, &conjunto_, copiados);
    }
    // The hook gets the old link, the new one and true for the way into the history; a return
    // passes false. It runs inside the unit of work, so a throw from it stops the move of this
    // record.
    if (!conjunto_.campo_lecturas.empty() && Lecturas()) Lecturas()(ctx_, conjunto_, codigo, enlace_histo, true);
    // At this point both the live rows and their copies exist, so the callback can still read
    // either.
    if (TrasCopiar) TrasCopiar(codigo);
    for (const auto& [hijo, fila] : copiados) {
      // Rows that depend on a child row are found by that row's code, so they are deleted before
      // it.
      for (const TReferenciaHistorico& r : hijo->vivas) {
        TConsulta q(ctx_, TBase::Principal, {"Delete from " + r.tabla, "Where " + r.campo + " = :c"});
        q.Param("c").SetAsInteger(fila);
        q.Ejecutar();
      }
      BorrarFila(ctx_, hijo->tabla, fila);
    }
    // The parent goes last, after its children. If it is already gone, BorrarFila throws and the
    // record's unit is not confirmed.
    BorrarFila(ctx_, conjunto_.tabla, codigo);
    uow.Confirmar();
    ++movidos;
  }
  return movidos;
}

// The reverse of the move, with one difference that shapes the rest: the record is appended and
// gets a new code, so children, references and readings are all carried from `original` to
// `nuevo`. The master's copy in the history is not touched.
int THistoryMover::DevolverDeHistorico(const std::string& condicion) {
  int devueltos = 0;
  for (int codigo_histo : Codigos(ctx_, conjunto_.histo, condicion)) {
    TUnidadTrabajo uow(ctx_);
    TFilaPadre padre(ctx_, conjunto_, conjunto_.histo, codigo_histo);
    if (!padre.Existe()) continue;
    const int original = padre.Original(codigo_histo);
    const int maestro = padre.Maestro();
    int nuevo = 0;
    {
      TTabla actual(ctx_, TBase::Principal, conjunto_.tabla);
      actual->Append();
      CopiarCamposIguales(padre.Fila(), actual.t());
      // These fixed values overwrite what was copied from the history: a returned breakdown gets
      // ESTADO_AVER 1 whatever its row says.
      for (const auto& [campo, valor] : conjunto_.valores_devolver) actual.Campo(campo).SetValue(valor);
      if (conjunto_.ajustar_padre) conjunto_.ajustar_padre(actual.t(), true);
      actual->Post();
      // The record keeps the code the post gave.
      nuevo = actual.Campo("CODIGO").AsInteger();
    }
    TCopiados copiados;
    // A history row without its former code (0) has no children of its own.
    if (original > 0) {
      for (const THijoHistorico& hijo : conjunto_.hijos) {
        CopiarHijo(ctx_, hijo, hijo.histo, hijo.tabla, original, maestro, nuevo, nullptr, copiados);
      }
    }
    // The move does not touch these live rows, so they still carry the former code. If maintenance
    // 12 returns as 40, the ProxMantto and PromedioMantto rows with COD_MANTTO 12 change to 40.
    for (const TReferenciaHistorico& r : conjunto_.referencias) {
      TConsulta q(ctx_, TBase::Principal, {"Update " + r.tabla + " Set " + r.campo + " = :nuevo", "Where " + r.campo + " = :original"});
      q.Param("nuevo").SetAsInteger(nuevo);
      q.Param("original").SetAsInteger(original);
      q.Ejecutar();
    }
    // Sets with lecturas_vuelven false, such as breakdowns and accidents, hand their readings over
    // on the move but do not ask for them on the return.
    if (!conjunto_.campo_lecturas.empty() && conjunto_.lecturas_vuelven && Lecturas()) {
      Lecturas()(ctx_, conjunto_, original, nuevo, false);
    }
    // Here the callback receives the code of the history row, whereas in the move it receives that
    // of the live record.
    if (TrasCopiar) TrasCopiar(codigo_histo);
    // The noted codes belong to the history tables this time, so the deletion uses `histo` and not
    // `tabla`.
    for (const auto& [hijo, fila] : copiados) BorrarFila(ctx_, hijo->histo, fila);
    BorrarFila(ctx_, conjunto_.histo, codigo_histo);
    uow.Confirmar();
    ++devueltos;
  }
  return devueltos;
}

int THistoryMover::BorrarDeHistorico(const std::string& condicion) {
  int borrados = 0;
  for (int codigo_histo : Codigos(ctx_, conjunto_.histo, condicion)) {
    TUnidadTrabajo uow(ctx_);
    TFilaPadre padre(ctx_, conjunto_, conjunto_.histo, codigo_histo);
    if (!padre.Existe()) continue;
    // Lines without a record (code 0) belong to none: they stay.
    const int original = padre.Original(codigo_histo);
    if (original > 0) {
      for (const THijoHistorico& hijo : conjunto_.hijos) {
        TConsulta q(ctx_, TBase::Principal, {"Delete from " + hijo.histo, CondicionHijo(hijo)});
        // The former code links the children, not the history row's own code. Where the child
        // names a master column, the master must match as well, so rows with the same code under
        // another vehicle stay.
        ParamsHijo(q, hijo, original, padre.Maestro());
        q.Ejecutar();
      }
    }
    BorrarFila(ctx_, conjunto_.histo, codigo_histo);
    // The callback gets the deleted row from the copy read at the start. It runs before Confirmar,
    // so whatever it does in the main database belongs with this deletion.
    if (conjunto_.tras_borrar) conjunto_.tras_borrar(ctx_, padre.Fila());
    uow.Confirmar();
    ++borrados;
  }
  return borrados;
}

// HistoRecursos is left out: the database keeps no vehicle in it (a table
// kept only for the structure upgrade), and its statement would stop every
// deletion.
const std::vector<std::string>& TablasHistoricoVehiculo() {
  // BorrarMatriculaHisto deletes from each of these by Matricula, except the two tables it names
  // itself, which use Matri_Vehi. A table added here with another column name needs a case there
  // too. HistoMatriculas is not listed because its row is deleted separately, by Cod_Matri.
  static const std::vector<std::string> tablas = {
      "HistoAccidentes",   "HistoAverias",       "HistoCombusRuta",      "HistoCombustible",      "HistoCombusUsaVehi",
      "HistoControles",    "HistoDotacion",      "HistoGastosRuta",      "HistoGrupAverReali",    "HistoHorRepAcci",       "HistoHorRepAver",
      "HistoHorRepMantto", "HistoHorRepRuedas",  "HistoItinerariosRuta", "HistoMantto",           "HistoMultas",
      "HistoNotasControles", "HistoOtrasTarManReali", "HistoRepExtAcci",       "HistoRepExterna",       "HistoRepExtMantto",
      "HistoRepuAcci",     "HistoRepuAver",      "HistoRepuMantto",      "HistoRepuRuedas",       "HistoRuedas",
      "HistoRutas",        "HistoSaleCombus",    "HistoSaleRep",         "HistoTareasManttoReali",
      "HistoKilometros",   "HistoKmRemolques",   "HistoHorasTrab"};
  return tablas;
}

const std::vector<std::string>& TablasHistoricoEquipo() {
  // Each table listed must have a Cod_Equipo column, since BorrarHistoricoEquipo uses that one
  // condition for the whole list. HistoEquipos is not among them, so the machine's own history row
  // stays.
  static const std::vector<std::string> tablas = {
      "HistoAverEqui",     "HistoHorAverEqui", "HistoRepuAverEqui",          "HistoRepExtEqui",  "HistoManttoEqui",
      "HistoRepuMttoEqui", "HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali", "HistoCombusEqui", "HistoControlesEqui",
      "HistoNotasConEqui", "HistoTrabajosEqui", "HistoHorRepMttoEqui"};
  return tablas;
}

// The checks go from the cheapest to the one that needs the user: rights, then an empty history,
// then the question. Each failed check returns its own result before anything is deleted. Both
// callbacks may be empty: without `avisar` the result is the sole sign, and without `preguntar`
// the deletion goes ahead.
TResultadoBorrado BorrarMatriculaHisto(const CalcContext& ctx, int vehiculo,
                                       const std::function<bool(const QString&)>& preguntar,
                                       const std::function<void(const QString&, const QString&)>& avisar) {
  if (!ctx.estado->fEliminar()) {
    if (avisar) avisar(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario));
    return TResultadoBorrado::SinDerechos;
  }
  // The empty condition lists the whole table: the test is whether the history holds any vehicle
  // at all, not whether it holds this one.
  if (Codigos(ctx, "HistoMatriculas", "").empty()) {
    if (avisar) {
      avisar(QStringLiteral("Error al eliminar Matrícula."),
             QStringLiteral("La base de datos de Histórico de Matrículas está vacía."));
    }
    return TResultadoBorrado::HistoricoVacio;
  }
  if (preguntar && !preguntar(common::MensajeBorrarMatricula())) return TResultadoBorrado::Cancelado;
  // Opened after the question has been answered, so no unit of work stays open while the user
  // decides.
  TUnidadTrabajo uow(ctx);
  for (const std::string& tabla : TablasHistoricoVehiculo()) {
    const bool por_vehiculo = tabla == "HistoSaleRep" || tabla == "HistoKmRemolques";
    TConsulta q(ctx, TBase::Principal,
                {"Delete from " + tabla, por_vehiculo ? "Where Matri_Vehi = :ICodMatri" : "Where Matricula = :ICodMatri"});
    q.Param("ICodMatri").SetAsInteger(vehiculo);
    q.Ejecutar();
  }
  // Unlike BorrarFila, this accepts a count of 0: a vehicle without a row in HistoMatriculas still
  // has its other history deleted and the result is Borrado.
  TConsulta fila(ctx, TBase::Principal, {"Delete from HistoMatriculas", "Where Cod_Matri = :c"});
  fila.Param("c").SetAsInteger(vehiculo);
  fila.Ejecutar();
  uow.Confirmar();
  return TResultadoBorrado::Borrado;
}

// Rights and confirmation are not checked here, so the caller must have settled them. The
// deletions share one unit of work, and the result names every table in the list, even those where
// the machine had no rows.
TTablasEscritas BorrarHistoricoEquipo(const CalcContext& ctx, int equipo) {
  TUnidadTrabajo uow(ctx);
  for (const std::string& tabla : TablasHistoricoEquipo()) {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla, "Where Cod_Equipo = :Equi"});
    q.Param("Equi").SetAsInteger(equipo);
    q.Ejecutar();
  }
  uow.Confirmar();
  return {TablasHistoricoEquipo().begin(), TablasHistoricoEquipo().end()};
}

TTablasEscritas BorrarLineasMantto(const CalcContext& ctx, const std::string& tabla, const std::string& segunda,
                                   int mantto) {
  TUnidadTrabajo uow(ctx);
  TTablasEscritas escritas;
  // `segunda` may be empty when there is one table to clear. A table is reported as written even
  // if the maintenance had no lines in it. The names become part of the statement text, so they
  // must come from the program and not from typed input.
  for (const std::string& t : {tabla, segunda}) {
    if (t.empty()) continue;
    TConsulta q(ctx, TBase::Principal, {"Delete From " + t, "Where Cod_Mantto = :CodMantto"});
    q.Param("CodMantto").SetAsInteger(mantto);
    q.Ejecutar();
    escritas.insert(t);
  }
  uow.Confirmar();
  return escritas;
}

}  // namespace calc
