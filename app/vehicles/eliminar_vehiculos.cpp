/*
 * Deletes vehicles together with the rows that refer to them, either the one chosen or those a
 * filter selects. The dialog gathers the criteria, FiltroMatriBorrar turns them into a table
 * filter, and Aceptar lists the matching vehicles, asks for confirmation and passes each code to
 * EliminarVehiculo. Each vehicle has its own unit of work, so a failure stops the run but keeps
 * the vehicles already deleted. Two tables of table and key names drive most of the deletions. The
 * run borrows the page's own vehicle table, so Aceptar puts the program's filter back at the end.
 */
#include "app/vehicles/eliminar_vehiculos.h"

#include <QApplication>
#include <exception>

#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/salidas_repuestos.h"
#include "app/equipment/borrar_equipo.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/eventos_suspendidos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/schema.h"

namespace vehicles {

namespace {

// The vehicle's route sheets and the tables of their lines.
const char* const kHojasRuta = "HojasRuta";
// These tables are cleared by sheet code as well as by vehicle, so EliminarVehiculo handles them
// apart from TablasVehiculoBorrar.
const char* const kLineasRuta[] = {"ItinerariosRuta", "GastosRuta", "CombusRuta"};

// The local journals a vehicle or equipment editor stages in.
const char* const kDiariosVehiculo[] = {"AuxCombusVehi", "AuxConductorVehi", "AuxDotacion", "AuxIntervalosMantto",
                                        "AuxRepuMatri"};

// Looks only at the main database's schema; an unknown table and an unknown field both give false.
bool TieneCampo(const std::string& tabla, const std::string& campo) {
  const schema::TTableDef* def = schema::FindTable(schema::TDatabaseKind::Main, tabla);
  return def != nullptr && def->FindField(campo) != nullptr;
}

// "Delete from <tabla> Where <clave> = :Matri"; skipped when the schema has
// no such table or key.
void BorrarPorClave(const calc::CalcContext& ctx, const std::string& tabla, const std::string& clave, int codigo) {
  // This check lets the lists name tables or keys the schema lacks without failing the whole
  // deletion.
  if (!TieneCampo(tabla, clave)) return;
  // Table and key names cannot be bound as parameters, so they are joined into the text and must
  // come from program lists, not from user input; only the code is bound.
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from " + tabla, "Where " + clave + " = :Matri"});
  q.Param("Matri").SetAsInteger(codigo);
  q.Ejecutar();
}

// Reads the codes of the rows whose key holds the value. They are copied into a vector so that the
// query is finished before the caller deletes from the same or related tables. Empty when the
// table or key is not in the schema.
std::vector<int> Codigos(const calc::CalcContext& ctx, const std::string& tabla, const std::string& clave,
                         int valor) {
  std::vector<int> codigos;
  if (!TieneCampo(tabla, clave)) return codigos;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo From " + tabla, "Where " + clave + " = :Valor"});
  q.Param("Valor").SetAsInteger(valor);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) codigos.push_back(calc::Entero(r.Fields(0)));
  return codigos;
}

// The vehicle's warehouse tool lines go back to stock; an article no longer
// in StockRep takes nothing back.
void DevolverDotacionStock(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta lineas(ctx, calc::TBase::Principal,
                         {"Select * Into Memory BdTabla From Dotacion", "Where Matricula = :CodMatri"});
  lineas.Param("CodMatri").SetAsInteger(vehiculo);
  engine::TEngineQuery& q = lineas.Abrir();
  // With no tool lines the stock table is not opened at all.
  if (q.IsEmpty()) return;
  calc::TTabla stock(ctx, calc::TBase::Principal, "StockRep");
  // A filter on the stock table could hide an article from Locate, and its quantity would then not
  // be returned.
  stock->SetFiltered(false);
  for (q.First(); !q.Eof(); q.Next()) {
    const engine::TField& alma = q.FieldByName("DESCONT_ALMA");
    // Only lines marked as taken from the warehouse give stock back; a null mark counts as not
    // taken.
    if (alma.IsNull() || !alma.AsBoolean()) continue;
    const int herramienta = calc::Entero(q.FieldByName("HERRAMIENTA"));
    if (herramienta <= 0 || !stock->Locate("CODIGO", engine::TValue(herramienta))) continue;
    stock->Edit();
    // The quantity is read again for each line, so repeated tools add up: stock 5 with lines of 2
    // and 1 becomes 7, then 8.
    stock.Campo("CANTIDAD").SetAsFloat(calc::Numero(stock.Campo("CANTIDAD")) + calc::Numero(q.FieldByName("CANTIDAD")));
    stock->Post();
  }
}

// Clears the dependent tables first and the machine's own row last.
void BorrarFilasEquipo(const calc::CalcContext& ctx, int equipo) {
  for (const TTablaClave& t : TablasEquipoBorrar()) BorrarPorClave(ctx, t.tabla, t.clave, equipo);
  BorrarPorClave(ctx, "Equipos1", "CODIGO", equipo);
}

// Keeps the machines but clears their link to the vehicle: the code and both copied texts, which
// would otherwise still show a vehicle that is gone.
void SoltarEquipos(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Update Equipos1 Set Matri_Vehi = 0, S_Matri_Vehi = '', Cod_Unidad_Vehi = ''",
                     "Where Matri_Vehi = :Matri"});
  q.Param("Matri").SetAsInteger(vehiculo);
  q.Ejecutar();
}

QString TextoPlaca(engine::TEngineTable& matriculas) {
  return calc::Texto(matriculas.FieldByName("MATRICULA"));
}

}  // namespace

// Pairs each table with the column that holds the vehicle's code, which is not the same everywhere
// (Matricula, Matri_Vehi or Cod_Matri). A new table that refers to vehicles needs an entry here,
// or its rows outlive the vehicle. Route sheets, their lines and Matriculas itself are left to
// EliminarVehiculo because their order matters.
const std::vector<TTablaClave>& TablasVehiculoBorrar() {
  static const std::vector<TTablaClave> tablas = {
      {"Accidentes", "Matricula"},
      {"HorasRepAccidentes", "Matricula"},
      {"RepuAccidentes", "Matricula"},
      {"Averias", "Matricula"},
      {"CaducaControles", "Matricula"},
      {"Combustible", "Matricula"},
      {"CombusVehi", "Matricula"},
      {"ConductorVehi", "Matricula"},
      {"DatosControles", "Matricula"},
      {"Dotacion", "Matricula"},
      {"HistoAverias", "Matricula"},
      {"HistoControles", "Matricula"},
      {"HistoDotacion", "Matricula"},
      {"HistoMultas", "Matricula"},
      {"HistoRecursos", "Matricula"},
      {"HistoRuedas", "Matricula"},
      {"HistoRutas", "Matricula"},
      {"HistoItinerariosRuta", "Matricula"},
      {"HistoCombusRuta", "Matricula"},
      {"HistoGastosRuta", "Matricula"},
      {"HistoSaleRep", "Matri_Vehi"},
      {"HorasTrab", "Matricula"},
      {"IntervalosMantto", "Matricula"},
      {"Kilometros", "Matricula"},
      {"KmRemolques", "Matri_Vehi"},
      {"Mantenimiento", "Matricula"},
      {"Multas", "Matricula"},
      {"NotasControles", "Matricula"},
      {"Pedidos", "Matricula"},
      {"Piezas", "Matricula"},
      {"ProxMantto", "Matricula"},
      {"QMantto", "Cod_Matri"},
      {"Recursos", "Matricula"},
      {"Remolques", "Cod_Matri"},
      {"RepExterna", "Matricula"},
      {"RepuAverias", "Matricula"},
      {"RepuMantto", "Matricula"},
      {"RepuMatri", "Matricula"},
      {"Ruedas", "Matricula"},
      {"Rutas", "Matricula"},
      {"SaleCombus", "Matricula"},
      {"SalidaRep", "Matri_Vehi"},
      {"UltimaRuta", "Matricula"},
      {"TareasManttoRealizadas", "Matricula"},
      {"RepExternaAcci", "Matricula"},
      {"RepExternaMantto", "Matricula"},
      // The lines of its maintenance, breakdowns and tyres, its pending
      // tasks, averages and technical and inspection data.
      {"HorasRepMantto", "Matricula"},
      {"OtrasTarManttoReali", "Matricula"},
      {"QManttoPdte", "Matricula"},
      {"PromedioMantto", "Cod_Matri"},
      {"HorasRepAver", "Matricula"},
      {"HorasRepRuedas", "Matricula"},
      {"RepuRuedas", "Matricula"},
      {"DatosTec", "Matricula"},
      {"DatosRev", "Matricula"},
  };
  return tablas;
}

const std::vector<TTablaClave>& TablasEquipoBorrar() {
  // The machine's live rows as the machine deletion takes them, then what
  // it keeps and a vehicle's deletion takes too: its archive.
  static const std::vector<TTablaClave> tablas = [] {
    std::vector<TTablaClave> t;
    // Taking the live tables from the equipment module means a table added there is also cleared
    // here.
    for (const equipos::TTablaEquipo& e : equipos::TablasEquipo()) t.push_back({e.tabla, e.clave});
    for (const TTablaClave& archivo : std::initializer_list<TTablaClave>{
             {"CaducaEqui", "Equipo"},
             {"HistoEquipos", "Cod_Equi"},
             {"HistoCombusEqui", "Cod_Equipo"},
             {"HistoCombusUsaEqui", "Cod_Equi"},
             {"HistoHorRepMttoEqui", "Cod_Equipo"},
             {"HistoManttoEqui", "Cod_Equipo"},
             {"HistoOtrasTarMttoEquiReali", "Cod_Equipo"},
             {"HistoRepExtManttoEqui", "Cod_Equipo"},
             {"HistoRepuMttoEqui", "Cod_Equipo"},
             {"HistoTarMttoEquiReali", "Cod_Equipo"},
             {"HistoTrabajosEqui", "Cod_Equipo"},
         }) {
      t.push_back(archivo);
    }
    return t;
  }();
  return tablas;
}

QString FiltroMatriBorrar(const TCriteriosEliminarVehi& c) {
  // The vehicle filter's conditions; this dialog's states are 0 to 4 only.
  CriteriosFiltroVehi f = c.Filtro;
  // A state of 5, for example, becomes -1 in this copy; the caller's criteria stay as they were.
  if (f.EstadoVehi > 4) f.EstadoVehi = -1;
  app::lists::TTextoFiltro t;
  // Only selection 0 adds the vehicle's code; with 1 or -1 the filter's conditions alone decide
  // which vehicles are listed. Both parts apply together when present.
  if (c.Seleccion == 0) t.Clave(QStringLiteral("Codigo = "), c.Vehiculo);
  const QString condiciones = f.TextoFiltro();
  if (!condiciones.isEmpty()) t.Condicion(condiciones);
  return t.Resultado();
}

// Deletes one vehicle inside a single unit of work, confirmed only after the last step. An
// exception on the way leaves it unconfirmed and reaches the caller.
void EliminarVehiculo(const calc::CalcContext& ctx, int vehiculo, bool conEquipos) {
  calc::TUnidadTrabajo uow(ctx);
  // Must come before the table loop, which deletes the Dotacion lines that this step reads.
  DevolverDotacionStock(ctx, vehiculo);
  calc::BorrarSalidasDocumento(ctx, calc::TipoDocumento("Dotacion"), vehiculo);
  for (const TTablaClave& t : TablasVehiculoBorrar()) BorrarPorClave(ctx, t.tabla, t.clave, vehiculo);
  // The sheet codes have to be read while HojasRuta still has its rows. A vehicle with sheets 20
  // and 21 gives six deletes here, three line tables for each sheet.
  for (int hoja : Codigos(ctx, kHojasRuta, "MATRICULA", vehiculo))
    for (const char* lineas : kLineasRuta) BorrarPorClave(ctx, lineas, "Cod_Ruta", hoja);
  // Catches lines that carry this vehicle's code but were not reached through one of its own
  // sheets.
  for (const char* lineas : kLineasRuta) BorrarPorClave(ctx, lineas, "Matricula", vehiculo);
  BorrarPorClave(ctx, kHojasRuta, "Matricula", vehiculo);
  if (conEquipos) {
    // The machines are found through their link to the vehicle, and each one is cleared with its
    // dependent rows.
    for (int equipo : Codigos(ctx, "Equipos1", "MATRI_VEHI", vehiculo)) BorrarFilasEquipo(ctx, equipo);
  } else {
    SoltarEquipos(ctx, vehiculo);
  }
  BorrarPorClave(ctx, "Matriculas", "Codigo", vehiculo);
  uow.Confirmar();
}

TEliminarVehiculosDialogo::TEliminarVehiculosDialogo(const calc::CalcContext& ctx, engine::TEngineTable& matriculas,
                                                     std::function<int()> vehiculoActual)
    : ctx_(ctx),
      matriculas_(matriculas),
      vehiculoActual_(std::move(vehiculoActual)),
      controles_(ctx, 5, false) {}

void TEliminarVehiculosDialogo::Mostrar() {
  ctx_.estado->DialogoAceptado = false;
  Restablecer();
}

void TEliminarVehiculosDialogo::Restablecer() {
  controles_.Mostrar({});
  criterios_ = {};
}

// Reads the filter controls afresh on each call, while selection, vehicle and equipment choice
// come from the Elegir methods. The reference points at the member that Restablecer resets.
const TCriteriosEliminarVehi& TEliminarVehiculosDialogo::Criterios() {
  criterios_.Filtro = controles_.Criterios();
  return criterios_;
}

void TEliminarVehiculosDialogo::ElegirSeleccion(int item) {
  // Any item other than 0 or 1 is stored as -1, no selection.
  criterios_.Seleccion = item == 0 || item == 1 ? item : -1;
  // The code is taken when the option is chosen, so moving to another row afterwards does not
  // change which vehicle is deleted. Without a callback it is 0.
  criterios_.Vehiculo = item == 0 && vehiculoActual_ ? vehiculoActual_() : 0;
}

// Item 0 deletes the vehicles' machines too; any other item only releases them.
void TEliminarVehiculosDialogo::ElegirEquipos(int item) { criterios_.ConEquipos = item == 0; }

TResultadoEliminar TEliminarVehiculosDialogo::Aceptar() {
  TResultadoEliminar r;
  // Without the delete right the method returns before touching the table, the criteria or
  // TrasEliminar.
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return r;
  }
  const TCriteriosEliminarVehi c = Criterios();
  const bool conEquipos = c.ConEquipos;
  std::vector<std::pair<int, QString>> vehiculos;
  // The page is not refreshed for every row the run visits.
  app::shell::TEventosSuspendidos suspendido(matriculas_, app::shell::TEventosSuspendidos::kAfterScroll);
  try {
    app::lists::AplicarFiltro(matriculas_, FiltroMatriBorrar(c));
    if (MuestraNumRegistros) MuestraNumRegistros();
    // Codes and plates are collected before anything is deleted, because the run removes rows from
    // the very table being walked. The plate is kept for the error message.
    for (matriculas_.First(); !matriculas_.Eof(); matriculas_.Next())
      vehiculos.emplace_back(calc::Entero(matriculas_.FieldByName("CODIGO")), TextoPlaca(matriculas_));
    r.Listados = static_cast<int>(vehiculos.size());
    if (vehiculos.empty()) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para eliminar"),
                             common::TipoMensaje::Atencion);
    } else if (common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                                       common::MensajeBorrarMatricula() + QStringLiteral("\n¿Desea continuar?"),
                                       true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      r.Confirmado = true;
      int posicion = 0;
      auto paso = [&] {
        // Progress goes round from 99 to 0 instead of measuring the total. Each vehicle advances
        // it by two, so the fiftieth brings it back to 0.
        posicion = (posicion + 1) % 100;
        if (Progreso) Progreso(posicion);
      };
      if (Progreso) Progreso(0);
      for (const auto& [codigo, placa] : vehiculos) {
        try {
          EliminarVehiculo(ctx_, codigo, conEquipos);
        } catch (...) {
          // If the third vehicle fails, Fallo holds its plate, Eliminados stays at 2 and the
          // remaining vehicles are not tried.
          r.Fallo = placa;
          common::tExcepcion::Procesar(std::current_exception(),
                                       QStringLiteral("Error al eliminar el vehículo %1. Vehículos eliminados: %2.")
                                           .arg(placa)
                                           .arg(r.Eliminados));
          break;
        }
        ++r.Eliminados;
        paso();
        paso();
      }
      // Empties the local journals completely, not by vehicle, once the run was confirmed, even if
      // it stopped at a failure.
      for (const char* diario : kDiariosVehiculo) {
        calc::TConsulta vaciar(ctx_, calc::TBase::Local, {std::string("Delete from ") + diario});
        vaciar.Ejecutar();
      }
      if (conEquipos) {
        calc::TConsulta vaciar(ctx_, calc::TBase::Local, {"Delete from AuxCombusEqui"});
        vaciar.Ejecutar();
      }
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString());
  }
  // The page's own filter again, the criteria cleared for the next run.
  common::EjecutarProtegido([&] {
    // The rows were deleted through separate queries, so the table is refreshed before the
    // program's current filter replaces the one used for the run.
    matriculas_.Refresh();
    app::lists::AplicarFiltro(matriculas_, CriteriosActuales(*ctx_.estado).TextoFiltro());
    return true;
  });
  // Reached after a deletion, a refusal, an empty list or a reported error alike, so the callback
  // must not assume that anything was deleted.
  if (TrasEliminar) TrasEliminar();
  Restablecer();
  return r;
}

}  // namespace vehicles
