/*
 * Shows the vehicles that have a maintenance notice (QMantto) with the pending tasks of the
 * selected one (QManttoPdte), and deletes them or hands a notice over for a workshop order.
 * Mostrar loads the notices and selects the first, and Seleccionar loads the tasks that go with
 * it. Deletions test the right, then whether there is anything to delete, then ask, and reload
 * what they changed. The sort order and the window sizes live in one section of the ini.
 */
#include "app/maintenance/mantto_pendiente.h"

#include <algorithm>

#include "app/calc/filtros_calc.h"
#include "app/lists/codigos_pantalla.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace mantto {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccionPendiente = QStringLiteral("ManttoPdteVehi");

// Links a grid column to the index name kept in the ini and to the field sorted by: a click on
// S_MARCA stores Orden_Marca, and the next load sorts by S_Marca.
constexpr TOrdenColumna kOrdenes[] = {{"S_MATRICULA", "Orden_Matri", "S_Matricula"},
                                      {"COD_UNIDAD", "Orden_Codigo", "Cod_Unidad"},
                                      {"S_MARCA", "Orden_Marca", "S_Marca"},
                                      {"S_MODELO", "Orden_Modelo", "S_Modelo"},
                                      {"S_TIPO_VEHI", "Orden_TipoVehi", "S_Tipo_Vehi"},
                                      {"S_EMPRESA", "Orden_Empre", "S_Empresa"}};

}  // namespace

// The maintenance page is brought up before the notice's page code is set, so that the switch does
// not run under that code. The guard lives until abrir returns, so abrir has to block while the
// notice is open.
void AvisoManttoPendiente(app::shell::TEstadoPrograma& estado, const std::function<void()>& traerPagina,
                          const std::function<void()>& abrir) {
  if (estado.PantallaActual != kPaginaMantto && traerPagina) traerPagina();
  const app::lists::TCodigoTemporal pagina(estado.PantallaActual, kPaginaManttoPdte);
  abrir();
}

// Returns an empty string for a column without an order, which ClicTitulo takes as a click to
// ignore.
QString OrdenColumnaPendiente(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(kOrdenes, columna);
  return o == nullptr ? QString() : QString::fromLatin1(o->indice);
}

TManttoPendiente::TManttoPendiente(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx), ini_(std::move(rutaIni)) {}

// Reads the order from the ini on each load, so a new order must be saved before calling this. Any
// earlier selection is replaced by the first notice, or by 0 and no tasks when the list is empty.
void TManttoPendiente::Mostrar() {
  orden_ = platform::TIniFile(ini_).ReadString(kSeccionPendiente, "OrdenIndice", QString());
  const std::string orden = OrdenarPor(kOrdenes, orden_);
  // The vehicle list's filter, on the notice rows' own columns.
  app::shell::TFiltroVehiculos f = ctx_.estado->FiltroVehiculos;
  // f is a copy, so clearing the location and the dates here leaves the program's own vehicle
  // filter as it was.
  f.Localizacion = 0;
  f.FechaMatriculaDesde = f.FechaAltaDesde = QDate();
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbQMantto from QMantto" + calc::CondicionVehiculos(f), "Order By " + orden});
  vehiculos_.clear();
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TVehiculoPendiente v;
    // Codigo identifies the notice row and Vehiculo the vehicle. Deletes on QMantto go by the
    // first, the task query by the second; mixing them up would touch another vehicle's rows.
    v.Codigo = Entero(q.Campo("CODIGO"));
    v.Vehiculo = Entero(q.Campo("COD_MATRI"));
    v.CodUnidad = calc::Texto(q.Campo("COD_UNIDAD"));
    v.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    v.TipoVehi = calc::Texto(q.Campo("S_TIPO_VEHI"));
    v.Marca = calc::Texto(q.Campo("S_MARCA"));
    v.Modelo = calc::Texto(q.Campo("S_MODELO"));
    v.Empresa = calc::Texto(q.Campo("S_EMPRESA"));
    v.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
    vehiculos_.push_back(v);
  }
  Seleccionar(vehiculos_.empty() ? 0 : vehiculos_.front().Codigo);
}

// Clears the selection and the tasks first, so a code that is not among the loaded notices leaves
// 0 selected and no tasks.
void TManttoPendiente::Seleccionar(int codigo) {
  seleccionado_ = 0;
  tareas_.clear();
  for (const TVehiculoPendiente& v : vehiculos_) {
    if (v.Codigo != codigo) continue;
    seleccionado_ = codigo;
    TConsulta q(ctx_, TBase::Principal,
                {"Select * Into Memory DbPdte from QManttoPdte", "Where Matricula = :v", "Order By S_Tarea, Codigo"});
    q.Param("v").SetAsInteger(v.Vehiculo);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      tareas_.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("TAREA")), calc::Texto(q.Campo("S_TAREA")),
                         calc::Texto(q.Campo("ESTADO"))});
    }
  }
}

void TManttoPendiente::ClicTitulo(const QString& columna) {
  const QString orden = OrdenColumnaPendiente(columna);
  if (orden.isEmpty()) return;
  platform::TIniFile(ini_).WriteString(kSeccionPendiente, "OrdenIndice", orden);
  // Mostrar moves the selection to the first row, so the current one is remembered and selected
  // again in the new order.
  const int seleccionado = seleccionado_;
  Mostrar();
  Seleccionar(seleccionado);
}

// The member hides the free function of the same name, so the namespace has to be spelled out for
// the call to compile.
bool TManttoPendiente::ConDerecho(bool derecho) const { return mantto::ConDerecho(ctx_, derecho); }

// Hands back its own argument, so the callers can chain it with || and stop before the question
// when there is nothing to delete.
bool TManttoPendiente::Vacia(bool vacia, const QString& titulo, const QString& texto) const {
  if (vacia) common::MostrarMensaje(titulo, texto, common::TipoMensaje::Error);
  return vacia;
}

bool TManttoPendiente::Preguntar(const QString& pregunta) const {
  return common::MostrarPregunta(QStringLiteral("Atención"), pregunta, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

bool TManttoPendiente::PuedeActualizar() const { return ConDerecho(ctx_.estado->fCrear()) && seleccionado_ > 0; }

// Removes the notice and, when tareas is true, the tasks loaded for it, row by row under one unit
// of work. Tasks added to the table since the last load are not in tareas_ and stay. Mostrar must
// come last, since it replaces both tareas_ and seleccionado_, which the deletes depend on.
void TManttoPendiente::BorrarVehiculoSeleccionado(bool tareas) {
  calc::TUnidadTrabajo uow(ctx_);
  if (tareas) {
    for (const TTareaPendiente& t : tareas_) {
      TConsulta q(ctx_, TBase::Principal, {"Delete from QManttoPdte", "Where Codigo = :c"});
      q.Param("c").SetAsInteger(t.Codigo);
      q.Ejecutar();
    }
  }
  TConsulta q(ctx_, TBase::Principal, {"Delete from QMantto", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(seleccionado_);
  q.Ejecutar();
  uow.Confirmar();
  Mostrar();
}

// Leaves a single row in the local ListaMantto for the selected notice. The table is emptied
// before the notice is looked up, so a false return (nothing selected, or the notice gone) leaves
// it empty instead of holding the previous vehicle.
bool TManttoPendiente::PrepararParteTaller() {
  calc::TTabla lista(ctx_, TBase::Local, "ListaMantto");
  lista->EmptyTable();
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbTabla from QMantto", "Where Codigo = :CodMto"});
  q.Param("CodMto").SetAsInteger(seleccionado_);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  lista->Append();
  // MATRICULA receives the vehicle's code and S_MATRICULA the text, while MARCA and MODELO are
  // filled from the text columns.
  lista.Campo("MATRICULA").Assign(q.Campo("COD_MATRI"));
  lista.Campo("S_MATRICULA").Assign(q.Campo("S_MATRICULA"));
  lista.Campo("MARCA").Assign(q.Campo("S_MARCA"));
  lista.Campo("MODELO").Assign(q.Campo("S_MODELO"));
  lista.Campo("NUM_PEDIDO").Assign(q.Campo("NUM_PEDIDO"));
  lista->Post();
  return true;
}

// Missing values read as 0 and are raised to the minimum, so a first start gives 823 by 517 with a
// panel of 320. A saved width of 700 also becomes 823, and a saved panel of 640 is cut to 500.
TManttoPendiente::TDisposicion TManttoPendiente::Disposicion() const {
  const platform::TIniFile f(ini_);
  return {std::max(f.ReadInteger(kSeccionPendiente, "Ancho", 0), 823), std::max(f.ReadInteger(kSeccionPendiente, "Alto", 0), 517),
          std::clamp(f.ReadInteger(kSeccionPendiente, "AnchoPanel", 0), 320, 500)};
}

void TManttoPendiente::GuardarTamano(int ancho, int alto) const {
  // In deferred mode the two values wait for UpdateFile, so the file is written once for both.
  platform::TIniFile f(ini_, platform::TIniFile::WriteMode::Deferred);
  f.WriteInteger(kSeccionPendiente, "Ancho", ancho);
  f.WriteInteger(kSeccionPendiente, "Alto", alto);
  f.UpdateFile();
}

void TManttoPendiente::GuardarAnchoPanel(int ancho) const {
  platform::TIniFile(ini_).WriteInteger(kSeccionPendiente, "AnchoPanel", ancho);
}

bool TManttoPendiente::EliminarRegistroSeleccionado() {
  if (!ConDerecho(ctx_.estado->fEliminar()) ||
      Vacia(tareas_.empty(), QStringLiteral("Error al eliminar Mantenimiento Pendiente."),
            QStringLiteral("La base de datos de Mantenimiento Pendiente está vacía.")) ||
      !Preguntar(QStringLiteral("Desea borrar el registro seleccionado?"))) {
    return false;
  }
  BorrarVehiculoSeleccionado(true);
  return true;
}

// Empties both tables whole, so notices that the vehicle filter keeps out of the list go as well.
// One unit of work covers the two tables.
bool TManttoPendiente::EliminarTodosRegistros() {
  if (!ConDerecho(ctx_.estado->fEliminar()) ||
      Vacia(vehiculos_.empty(), QStringLiteral("Error al eliminar Mantenimiento pendiente."),
            QStringLiteral("La base de datos de Mantenimiento pendiente está vacía.")) ||
      !Preguntar(QStringLiteral("¿Desea borrar todos los registros?"))) {
    return false;
  }
  calc::TUnidadTrabajo uow(ctx_);
  for (const char* tabla : {"QManttoPdte", "QMantto"}) {
    calc::TTabla t(ctx_, TBase::Principal, tabla);
    t->EmptyTable();
  }
  uow.Confirmar();
  Mostrar();
  return true;
}

// Deletes one task by the code given and reloads the tasks alone; the notice stays, even after its
// last task.
bool TManttoPendiente::EliminarTareaSeleccionada(int codigo) {
  if (!ConDerecho(ctx_.estado->fEliminar()) ||
      Vacia(tareas_.empty(), QStringLiteral("Error al eliminar Tareas Pendientes."),
            QStringLiteral("La base de datos de Tareas Pendientes está vacía.")) ||
      !Preguntar(QStringLiteral("¿Desea borrar la tarea seleccionada?"))) {
    return false;
  }
  TConsulta q(ctx_, TBase::Principal, {"Delete from QManttoPdte", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Ejecutar();
  Seleccionar(seleccionado_);
  return true;
}

bool TManttoPendiente::EliminarTodasTareas() {
  if (!ConDerecho(ctx_.estado->fEliminar()) ||
      Vacia(tareas_.empty(), QStringLiteral("Error al eliminar Tareas pendientes."),
            QStringLiteral("La base de datos de Tareas pendientes está vacía.")) ||
      !Preguntar(QStringLiteral("¿Desea borrar todas las Tareas?"))) {
    return false;
  }
  // The notice goes together with its tasks, and the reload then selects the first remaining
  // vehicle.
  BorrarVehiculoSeleccionado(true);
  return true;
}

}  // namespace mantto
