/*
 * Runs what the accident and fine histories have in common: choosing an archived vehicle, listing
 * its rows under the criteria, and deleting one row, a vehicle's rows or those of all vehicles.
 * conjunto_ picks the tables, columns and messages. A change of vehicle order, selection or
 * criteria ends in the virtual Refrescar, so a derived page can list in its own way. Row deletions
 * pass a rights check, an empty check and a question before Borrar, and then list again.
 */
#include "app/incidents/pagina_histo_incidencias.h"

#include "app/calc/historico.h"
#include "app/kit/buscar_vehiculo_histo.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/historico_en_uso.h"
#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace incidencias {

using calc::TBase;
using calc::TConsulta;

namespace {

bool Accidentes(TConjuntoIncidencias c) { return c == TConjuntoIncidencias::Accidentes; }

bool PreguntarHistoIncid(const QString& texto) {
  return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

// The vehicle order uses the same ini key for both sets, so an order chosen in one history also
// holds in the other.
TPaginaHistoIncidencias::TPaginaHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto)
    : ctx_(ctx),
      conjunto_(conjunto),
      orden_matri_(QStringLiteral("HistoMatri"), QStringLiteral("IndiceMatri"), kit::OrdenesHistoMatri()) {}

void TPaginaHistoIncidencias::Mostrar() {
  ctx_.estado->PantallaActual = Accidentes(conjunto_) ? 83 : 87;
  orden_matri_.Leer(ctx_.estado->RutaConfigIni());
  RefrescarVehiculos();
}

void TPaginaHistoIncidencias::ClicTituloMatri(const QString& columna) {
  if (columna.isEmpty() || kit::OrdenDeColumna(kit::OrdenesHistoMatri(), columna) == nullptr) return;
  orden_matri_.Elegir(columna, ctx_.estado->RutaConfigIni());
  RefrescarVehiculos();
}

void TPaginaHistoIncidencias::RefrescarVehiculos() {
  // The archived vehicles the main window's vehicle-history filter lets through.
  filtro_vehiculos_ = kit::LeerFiltroHistoVehiculos(ctx_.estado->RutaConfigIni());
  vehiculos_.clear();
  for (const kit::TVehiculoHisto& v : kit::VehiculosHistorico(ctx_, filtro_vehiculos_, orden_matri_.Indice())) {
    // In vehiculo_ 0 stands for no vehicle, so entries without a positive code are left out.
    if (v.CodMatri > 0) vehiculos_.push_back(v);
  }
  // The selection stays if its vehicle is still listed, otherwise it moves to the first: with 5,
  // 9, 12 listed, a previous 9 stays and a previous 7 becomes 5.
  const int antes = vehiculo_;
  vehiculo_ = vehiculos_.empty() ? 0 : vehiculos_.front().CodMatri;
  for (const TVehiculoHisto& v : vehiculos_) {
    if (v.CodMatri == antes) vehiculo_ = antes;
  }
  Refrescar();
}

// Searches with the filter last read by RefrescarVehiculos and the list's order, so it matches the
// list on screen. Finding nothing leaves the selection as it was.
bool TPaginaHistoIncidencias::Buscar(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (vehiculos_.empty()) return false;
  const int hallado = kit::BuscarVehiculoHistorico(ctx_, filtro_vehiculos_, vehiculo_, buscar, orden_matri_.Indice());
  if (hallado <= 0) return false;
  ElegirVehiculo(hallado);
  return true;
}

bool TPaginaHistoIncidencias::EliminarMatricula() {
  const auto preguntar = [](const QString& texto) {
    return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                   common::TipoMensaje::Confirmacion);
  };
  const auto avisar = [](const QString& titulo, const QString& texto) {
    common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
  };
  if (calc::BorrarMatriculaHisto(ctx_, vehiculo_, preguntar, avisar) != calc::TResultadoBorrado::Borrado) return false;
  vehiculo_ = 0;
  RefrescarVehiculos();
  return true;
}

void TPaginaHistoIncidencias::ElegirVehiculo(int codMatri) {
  vehiculo_ = codMatri;
  Refrescar();
}

// criterios_ has to be replaced first: CriteriosCambiados saves from it and Refrescar queries with
// it.
void TPaginaHistoIncidencias::AplicarFiltro(const TCriteriosHisto& c) {
  criterios_ = c;
  CriteriosCambiados();
  Refrescar();
}

bool TPaginaHistoIncidencias::Filtrado() const {
  return criterios_.Taller > 0 || criterios_.Otro(kConductor) > 0 || criterios_.Desde.isValid() ||
         criterios_.Hasta.isValid();
}

// Refrescar appends this directly to the table name, so the text must bring its own leading space
// and Where. Listing and deleting by vehicle share it, which keeps the rows deleted the same as
// the rows selected for the list.
std::string TPaginaHistoIncidencias::Condicion(int codMatri) const {
  return Accidentes(conjunto_) ? CondicionAccidentes(codMatri, criterios_) : CondicionMultas(codMatri, criterios_);
}

void TPaginaHistoIncidencias::Refrescar() {
  filas_.clear();
  // A vehicle without its code would list every vehicle's rows.
  if (vehiculo_ <= 0) return;
  const bool acci = Accidentes(conjunto_);
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbHistoIncid from ") + (acci ? "HistoAccidentes" : "HistoMultas") +
                   Condicion(vehiculo_),
               "Order By Fecha, Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaHisto f;
    f.Codigo = calc::Entero(q.Campo("CODIGO"));
    f.Clave = calc::Entero(q.Campo(acci ? "COD_ACCIDENTE" : "COD_MULTA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Conductor = calc::Texto(q.Campo("S_CONDUCTOR"));
    f.Texto = calc::Texto(q.Campo(acci ? "S_TALLER" : "EXPEDIENTE"));
    f.Total = calc::Numero(q.Campo(acci ? "TOTAL" : "IMPORTE"));
    if (!acci) f.DocVin = calc::Texto(q.Campo("DOC_VIN"));
    filas_.push_back(f);
  }
}

bool TPaginaHistoIncidencias::PuedeBorrar() const {
  if (ctx_.estado->fEliminar()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                         common::TipoMensaje::Atencion);
  return false;
}

// Tests nothing itself: it reports the empty history and always returns false, so callers can end
// with its result.
bool TPaginaHistoIncidencias::Vacia() const {
  const bool acci = Accidentes(conjunto_);
  common::MostrarMensaje(acci ? QStringLiteral("Error al eliminar Histórico de Accidentes.")
                              : QStringLiteral("Error al eliminar Histórico de Multas."),
                         acci ? QStringLiteral("La base de datos de Histórico de Accidentes está vacía.")
                              : QStringLiteral("La base de datos de Histórico de Multas está vacía."),
                         common::TipoMensaje::Error);
  return false;
}

// The count stays 0 unless the deletion inside EjecutarHistorico gets as far as returning one, so
// callers read 0 as nothing deleted. borrados_ keeps a running sum across calls.
int TPaginaHistoIncidencias::Borrar(const std::string& condicion) {
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  int n = 0;
  kit::EjecutarHistorico(
      [&] {
        n = Accidentes(conjunto_) ? BorrarHistoAccidentes(ctx_, condicion)
                                  : BorrarHistoMultas(ctx_, condicion);
      },
      QStringLiteral("Error al ELIMINAR registro."));
  borrados_ += n;
  return n;
}

// A codigo of 0 or less is answered like an empty list. The deletion goes by Codigo alone, without
// vehicle or criteria.
bool TPaginaHistoIncidencias::EliminarUno(int codigo) {
  if (!PuedeBorrar()) return false;
  if (filas_.empty() || codigo <= 0) return Vacia();
  if (!PreguntarHistoIncid(QStringLiteral("Desea eliminar el registro seleccionado?"))) return false;
  const bool hecho = Borrar(" Where Codigo = " + std::to_string(codigo)) > 0;
  Refrescar();
  return hecho;
}

// A non-empty filas_ also means that vehiculo_ is positive, since Refrescar lists nothing
// otherwise; this keeps Condicion from being used without a vehicle and reaching every vehicle's
// rows.
bool TPaginaHistoIncidencias::EliminarVehiculo() {
  if (!PuedeBorrar()) return false;
  if (filas_.empty()) return Vacia();
  if (!PreguntarHistoIncid(QStringLiteral("¿Desea eliminar todos los registros asociados a la Matrícula seleccionada?"))) {
    return false;
  }
  const bool hecho = Borrar(Condicion(vehiculo_)) > 0;
  Refrescar();
  return hecho;
}

bool TPaginaHistoIncidencias::EliminarTodos(const std::function<bool(TCriteriosHisto&)>& filtrar) {
  if (!PuedeBorrar()) return false;
  {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Select Codigo Into Memory DbHistoTodosIncid From ") +
                 (Accidentes(conjunto_) ? "HistoAccidentes" : "HistoMultas")});
    q.Abrir();
    if (q.q().IsEmpty()) return Vacia();
  }
  if (!PreguntarHistoIncid(QStringLiteral("¿Desea eliminar todos los registros?"))) return false;
  // The callback edits a copy, so a cancel leaves the criteria untouched. Accepted criteria become
  // the page's own: they govern both the deletion and the list afterwards.
  TCriteriosHisto c = criterios_;
  if (!filtrar || !filtrar(c)) return false;
  criterios_ = c;
  CriteriosCambiados();
  // The codes are collected first, so this query is gone before deleting starts. They come
  // straight from HistoMatriculas, including vehicles the list's filter hides.
  std::vector<int> vehiculos;
  {
    TConsulta q(ctx_, TBase::Principal, {"Select Cod_Matri Into Memory DbHistoMatriTodos From HistoMatriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("COD_MATRI")));
  }
  kit::TAvisoEnUso aviso;
  int n = 0;
  // One deletion per vehicle, summed: counts of 3, 0 and 2 give 5 and a true result.
  for (int v : vehiculos) {
    if (v > 0) n += Borrar(Condicion(v));
  }
  Refrescar();
  return n > 0;
}

// The row actions follow filas_, while deleting everything and printing follow the vehicle list,
// so these stay enabled when the current vehicle has no rows. Printing is offered for fines only.
std::vector<std::pair<const char*, bool>> TPaginaHistoIncidencias::Acciones() const {
  const bool hay = !filas_.empty();
  const bool vehiculos = !vehiculos_.empty();
  std::vector<std::pair<const char*, bool>> acciones = {{"AccionEliminarUno", hay},
                                                        {"AccionEliminarMatriSele", hay},
                                                        {"AccionDocVinc", hay},
                                                        {"AccionVisualizarDatos", hay},
                                                        {"AccionEliminarTodos", vehiculos},
                                                        {"AccionEliminarFiltroHisto", Filtrado()}};
  if (!Accidentes(conjunto_)) acciones.emplace_back("AccionImprimir", vehiculos);
  return acciones;
}

}  // namespace incidencias
