/*
 * Drives a master-detail view of archived controls: settings and a vehicle list are read first,
 * one vehicle is selected, and its control rows are loaded with a running total and caption.
 * Choosing a vehicle, sorting, filtering and deleting all end in LeerRegistros, which rebuilds the
 * rows and puts the current row back on the first one. The page takes over PantallaActual in the
 * shared program state while open and gives the former value back on closing. The bulk deletions
 * first store the filter accepted by the caller's function, so the page's rows and the deletion
 * use the same type and dates.
 */
#include "app/controls/pagina_histo_controles.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/calc/calc_datos.h"
#include "app/controls/historico_controles.h"
#include "app/controls/pagina_controles.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::Texto;

namespace {

const QString kSeccionHistoControles = QStringLiteral("HistoControlesVehi");

// One table serves both uses of sorting: orden_ takes it to handle title clicks and the saved
// index, and LeerRegistros passes it to OrdenarPor for the Order By. A new sortable column
// therefore needs just one entry here.
constexpr kit::TOrdenColumna kOrdenesHistoControles[] = {{"S_EMPRE_SERV", "Orden_EmpreServ", "S_Empre_Serv"},
                                                         {"S_TIPO_CONTROL", "Orden_Control", "S_Tipo_Control"},
                                                         {"RENOVACION", "Orden_Renov", "Renovacion"},
                                                         {"CADUCIDAD", "Orden_Caduca", "Caducidad"}};

bool PreguntarHistoControles(const QString& texto) {
  return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

// Runs a deletion as one history run, `borrar` adding the rows it deletes
// to its count: the rows held elsewhere said once at its end, any other
// failure shown and logged (what was done stays done and counted).
template <class F>
int BorrarHistoControlesSeguro(F&& borrar) {
  // The count lives outside the lambda and is passed by reference, so rows counted before a
  // failure are still returned. If two vehicles gave 3 and 2 rows and the third one fails, the
  // result is 5.
  int n = 0;
  kit::EjecutarHistorico([&] { borrar(n); }, QStringLiteral("Error al ELIMINAR registro."));
  return n;
}

}  // namespace

// Notes belong to the pair of vehicle and control type, not to a single history row, so two
// history rows of the same type show the same notes. Codigo is the second sort key, which keeps
// notes with the same expiry date in a fixed order.
std::vector<TNotaHistoControl> NotasHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbHistoNotas from HistoNotasControles", "Where Matricula = :m", "and Control = :t",
               "Order By Fecha_Caduca, Codigo"});
  q.Param("m").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tipo);
  std::vector<TNotaHistoControl> notas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TNotaHistoControl n;
    n.Codigo = Entero(q.Campo("CODIGO"));
    n.CodUnidad = Texto(q.Campo("COD_UNIDAD"));
    n.Matricula = Texto(q.Campo("S_MATRICULA"));
    n.Control = Texto(q.Campo("S_CONTROL"));
    n.Notas = Texto(q.Campo("NOTAS"));
    n.Caduca = calc::Fecha(q.Campo("FECHA_CADUCA"));
    n.NuevaFecha = calc::Fecha(q.Campo("NUEVA_FECHA"));
    n.Modificado = calc::Fecha(q.Campo("MODIFICADO"));
    notas.push_back(n);
  }
  return notas;
}

// The checks run in the order right, code, question, so a user without the delete right is never
// asked. The result is true just when the statement reports one row; a code that no longer exists
// gives false without a message. The caller has to read the notes again, since no list is kept
// here.
bool EliminarNotaHistoControl(const calc::CalcContext& ctx, int codigo) {
  if (!kit::ConDerecho(ctx, ctx.estado->fEliminar())) return false;
  if (codigo <= 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico Notas Controles."),
                           QStringLiteral("La base de datos de Histórico Notas Controles está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!PreguntarHistoControles(QStringLiteral("¿Desea eliminar el registr seleccionado?"))) return false;
  TConsulta q(ctx, TBase::Principal, {"Delete from HistoNotasControles", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  return q.Ejecutar() == 1;
}

TPaginaHistoControles::TPaginaHistoControles(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx), ini_(std::move(rutaIni)), orden_(kSeccionHistoControles, "Indice", kOrdenesHistoControles) {}

// Closing from the destructor gives the screen code back even when nobody called Cerrar. The state
// behind ctx_.estado must therefore outlive the page.
TPaginaHistoControles::~TPaginaHistoControles() { Cerrar(); }

// The abierta_ flag makes a second call harmless: without it, the destructor after an explicit
// Cerrar would overwrite a screen code set in the meantime.
void TPaginaHistoControles::Cerrar() {
  if (!abierta_) return;
  ctx_.estado->PantallaActual = pantalla_anterior_;
  abierta_ = false;
}

void TPaginaHistoControles::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionHistoControles, clave, valor);
}

// The saved filter and order must be in place before ElegirVehiculo, because that call already
// runs the query with them. The inner block ends the reading of the ini file before orden_ opens
// the same path.
void TPaginaHistoControles::Mostrar() {
  {
    const platform::TIniFile ini(ini_);
    filtro_.Empresa = ini.ReadInteger(kSeccionHistoControles, "Empresa", 0);
    filtro_.Tipo = ini.ReadInteger(kSeccionHistoControles, "TipoControl", 0);
    // A missing or unreadable date becomes a null QDate, which means no bound on that side.
    filtro_.Desde =
        common::LeerTextoFecha(ini.ReadString(kSeccionHistoControles, "FechaDel", QString())).value_or(QDate());
    filtro_.Hasta =
        common::LeerTextoFecha(ini.ReadString(kSeccionHistoControles, "FechaAl", QString())).value_or(QDate());
  }
  orden_.Leer(ini_);
  // The former screen code is remembered just on the first opening. A repeated Mostrar would
  // otherwise store this page's own code, 31, and Cerrar would then restore 31 instead of the
  // screen before it.
  if (!abierta_) {
    pantalla_anterior_ = ctx_.estado->PantallaActual;
    abierta_ = true;
  }
  ctx_.estado->PantallaActual = kPaginaHistoControles;
  filtro_vehiculos_ = kit::LeerFiltroHistoVehiculos(ini_);
  vehiculos_ = kit::VehiculosHistorico(ctx_, filtro_vehiculos_);
  ElegirVehiculo(vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri);
}

// Rereads the vehicles with the filter already in memory, not the one in the ini file. The
// selection is kept by code, not by position: if vehicle 8 is still listed it stays selected,
// otherwise the first one is taken, or 0 when the list is empty.
void TPaginaHistoControles::Refrescar() {
  const int antes = vehiculo_;
  vehiculos_ = kit::VehiculosHistorico(ctx_, filtro_vehiculos_);
  const bool sigue = std::any_of(vehiculos_.begin(), vehiculos_.end(),
                                 [antes](const kit::TVehiculoHisto& v) { return v.CodMatri == antes; });
  ElegirVehiculo(sigue ? antes : (vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri));
}

void TPaginaHistoControles::ElegirVehiculo(int codMatri) {
  vehiculo_ = codMatri;
  LeerRegistros();
}

// Rebuilds everything that depends on the selected vehicle: rows, total, caption and current row.
// Call it after any change of vehicle, filter, order or stored data. Pointers obtained from
// RegistroActual are invalid afterwards.
void TPaginaHistoControles::LeerRegistros() {
  registros_.clear();
  // A vehicle code of 0 would select every vehicle's rows.
  const std::string condicion = vehiculo_ > 0
                                    ? CondicionHistoControles(vehiculo_, filtro_.Tipo, filtro_.Desde, filtro_.Hasta)
                                    : std::string(" Where Matricula = 0");
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbHistoControles from HistoControles" + condicion});
  // Without a chosen index the rows follow their code, so the order is still defined.
  q.Linea("Order By " + (orden_.Indice().isEmpty() ? std::string("Codigo")
                                                   : kit::OrdenarPor(kOrdenesHistoControles, orden_.Indice())));
  double total = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    THistoControl r;
    r.Codigo = Entero(q.Campo("CODIGO"));
    r.Tipo = Entero(q.Campo("TIPO_CONTROL"));
    r.HayNotas = Texto(q.Campo("HAY_NOTAS"));
    r.EmpreServ = Texto(q.Campo("S_EMPRE_SERV"));
    r.STipo = Texto(q.Campo("S_TIPO_CONTROL"));
    r.Poliza = Texto(q.Campo("POLIZA_SEG"));
    r.Observaciones = Texto(q.Campo("OBSERVACIONES"));
    r.Anverso = Texto(q.Campo("ANVERSO"));
    r.Reverso = Texto(q.Campo("REVERSO"));
    r.Renovacion = calc::Fecha(q.Campo("RENOVACION"));
    r.Caducidad = calc::Fecha(q.Campo("CADUCIDAD"));
    r.Importe = Numero(q.Campo("IMPORTE"));
    r.Emisiones = Numero(q.Campo("CONTROL_EMISIONES"));
    r.Base = Numero(q.Campo("BASE_IMPONIBLE"));
    r.Impuestos = Numero(q.Campo("IMPUESTOS"));
    r.TasaTrafico = Numero(q.Campo("TASA_TRAFICO"));
    r.Consorcio = Numero(q.Campo("CONSORCIO"));
    r.Total = Numero(q.Campo("TOTAL"));
    total += r.Total;
    registros_.push_back(r);
  }
  // The total covers just the rows loaded under the present filter, so it changes with the filter.
  // With no rows it shows the formatted zero.
  total_ = QStringLiteral("Total Controles: ") + common::FormatearImporte(total) + " ";
  info_ = QStringLiteral(" Histórico de Controles - ");
  // The caption keeps its bare prefix when the selected code is not in the list, as with code 0.
  for (const kit::TVehiculoHisto& v : vehiculos_) {
    if (v.CodMatri == vehiculo_) info_ += v.Matricula + " " + v.CodUnidad + " " + v.STipoVehi;
  }
  ElegirRegistro(registros_.empty() ? 0 : registros_.front().Codigo);
}

// Searches by code, so it gives nullptr for an empty list and for a code that ElegirRegistro
// accepted without checking. The pointer refers to an element of registros_ and lasts until the
// next LeerRegistros.
const THistoControl* TPaginaHistoControles::RegistroActual() const {
  for (const THistoControl& r : registros_) {
    if (r.Codigo == actual_) return &r;
  }
  return nullptr;
}

void TPaginaHistoControles::ElegirRegistro(int codigo) { actual_ = codigo; }

QString TPaginaHistoControles::HintRejilla() const {
  return HintFiltroControles(ctx_, filtro_.Tipo, filtro_.Desde, filtro_.Hasta);
}

void TPaginaHistoControles::ClicTitulo(const QString& columna) {
  orden_.Elegir(columna, ini_);
  LeerRegistros();
}

// Stores the criteria before rereading, so the next Mostrar starts with the same filter. The
// vehicle list and the selected vehicle stay as they are.
void TPaginaHistoControles::AplicarFiltro(const TFiltroHistoControles& filtro) {
  filtro_ = filtro;
  Escribir("Empresa", QString::number(filtro_.Empresa));
  Escribir("TipoControl", QString::number(filtro_.Tipo));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  LeerRegistros();
}

void TPaginaHistoControles::QuitarFiltro() { AplicarFiltro({}); }

int TPaginaHistoControles::EliminarUno() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  const THistoControl* r = RegistroActual();
  if (r == nullptr) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico."),
                           QStringLiteral("La base de datos de Históricos está vacía."), common::TipoMensaje::Error);
    return 0;
  }
  if (!PreguntarHistoControles(QStringLiteral("¿Desea borrar el registro seleccionado?"))) return 0;
  // r points into registros_, which is rebuilt below, so the code is copied out before the
  // deletion.
  const int codigo = r->Codigo;
  const int n = BorrarHistoControlesSeguro([&](int& n) { n += BorrarHistoControl(ctx_, codigo) ? 1 : 0; });
  LeerRegistros();
  return n;
}

// Deletes rows of the selected vehicle within the type and dates accepted in `filtrar`. A missing
// function counts as a cancellation, so a bulk deletion cannot run without accepted criteria.
int TPaginaHistoControles::EliminarVehiculo(const std::function<bool(TFiltroHistoControles&)>& filtrar) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  if (registros_.empty() || vehiculo_ <= 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico."),
                           QStringLiteral("La base de datos de Históricos está vacía."), common::TipoMensaje::Error);
    return 0;
  }
  if (!PreguntarHistoControles(
          QStringLiteral("Desea eliminar todos los registros asociados a la Matrícula seleccionada?"))) {
    return 0;
  }
  // The function edits a copy, so a cancellation leaves the page's filter and the saved settings
  // untouched. Once accepted, the filter remains active after the deletion.
  TFiltroHistoControles c = filtro_;
  if (!filtrar || !filtrar(c)) return 0;
  AplicarFiltro(c);
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  const int n = BorrarHistoControlesSeguro(
      [&](int& n) { n += BorrarHistoControles(ctx_, vehiculo_, c.Tipo, c.Desde, c.Hasta); });
  LeerRegistros();
  return n;
}

int TPaginaHistoControles::EliminarTodos(const std::function<bool(TFiltroHistoControles&)>& filtrar) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  {
    // registros_ holds one vehicle's rows only, so emptiness is checked against the whole table
    // here.
    TConsulta hay(ctx_, TBase::Principal, {"Select Codigo Into Memory DbHisto From HistoControles"});
    if (hay.Abrir().IsEmpty()) {
      common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico."),
                             QStringLiteral("La base de datos de Histórico está vacía."), common::TipoMensaje::Error);
      return 0;
    }
  }
  if (!PreguntarHistoControles(QStringLiteral("Desea eliminar todos los registros?"))) return 0;
  TFiltroHistoControles c = filtro_;
  if (!filtrar || !filtrar(c)) return 0;
  AplicarFiltro(c);
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  const int n = BorrarHistoControlesSeguro([&](int& borradas) {
    // The vehicle codes are collected before the first deletion, so the reading query is finished
    // by then. The company narrows this list, while type and dates narrow the rows of each
    // vehicle. With codes 4, 0 and 9 and matches of 3 rows for 4 and 2 for 9, the 0 is skipped and
    // 5 is returned.
    std::vector<int> codigos;
    {
      TConsulta q(ctx_, TBase::Principal, {"Select Cod_Matri Into Memory DbHistoMatri From HistoMatriculas"});
      if (c.Empresa > 0) {
        q.Linea("Where Empresa = :e");
        q.Param("e").SetAsInteger(c.Empresa);
      }
      for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(Entero(q.Campo("COD_MATRI")));
    }
    for (int v : codigos) {
      // A row without a vehicle code would select every vehicle's rows.
      if (v > 0) borradas += BorrarHistoControles(ctx_, v, c.Tipo, c.Desde, c.Hasta);
    }
  });
  LeerRegistros();
  return n;
}

// Either right is enough, since notes can be created or changed. The refusal message is shown
// here, so the caller just stops on false.
bool TPaginaHistoControles::PuedeNotas() const {
  if (ctx_.estado->fCrear() || ctx_.estado->fModificar()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("Operación no permitida a este usuario"),
                         common::TipoMensaje::Atencion);
  return false;
}

// With no current row an empty path is passed on, so the null pointer is never followed.
QString TPaginaHistoControles::DocumentoEscaneado(bool anverso) const {
  const THistoControl* r = RegistroActual();
  return kit::DocumentoEscaneado(r == nullptr ? QString() : (anverso ? r->Anverso : r->Reverso));
}

}  // namespace controles
