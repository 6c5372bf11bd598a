// The history screens of accidents ("Historico de Accidentes", page code
// 83) and fines ("Histórico de Multas", page code 87), without their
// windows: the archived vehicles on the left, the history records of the
// current one on the right within the screen's criteria (driver, workshop
// for accidents, dates), and the three deletions ("Registro Seleccionado",
// "Registros de Matrícula Seleccionada", "Todos los Registros"), each
// record deleted with its lines (documents) in one transaction. The
// vehicles are listed in the order a click on their titles chose, kept as
// HistoMatri / IndiceMatri (shared by the history screens).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/incidents/historico_incidencias.h"
#include "app/incidents/historico_incidencias_dialogos.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/orden_columnas.h"
#include "app/shell/estado_programa.h"

namespace engine {
class TDataSet;
}

namespace incidencias {

// An archived vehicle: code, plate, unit code, vehicle type, company.
using TVehiculoHisto = kit::TVehiculoHisto;

struct TFilaHisto {
  int Codigo = 0;  // the history row's CODIGO
  int Clave = 0;   // COD_ACCIDENTE / COD_MULTA: the record's former code
  QDate Fecha;
  QString Conductor, Texto;  // the workshop of an accident, the file number of a fine
  double Total = 0;
  QString DocVin;  // fines
};

class TPaginaHistoIncidencias {
 public:
  TPaginaHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto);
  virtual ~TPaginaHistoIncidencias() = default;

  // Shows the page: its code, the archived vehicles, the first one's rows.
  virtual void Mostrar();
  void ElegirVehiculo(int codMatri);
  // A click on a title of the vehicles (its field: MATRICULA, COD_UNIDAD,
  // S_TIPOVEHI, S_EMPRESA): the vehicles in that order, the order saved;
  // another column keeps the order. The current vehicle stays.
  void ClicTituloMatri(const QString& columna);
  const QString& IndiceMatri() const { return orden_matri_.Indice(); }
  // The vehicle-history filter changed (the main window's filter actions):
  // the vehicles listed again, the current one kept while listed.
  void RefrescarVehiculos();
  const app::shell::TFiltroVehiculos& FiltroVehiculos() const { return filtro_vehiculos_; }
  // "Buscar" / "Repetir Busqueda" of the vehicles' menu: `buscar` searches
  // the listed archived vehicles (a data set of HistoMatriculas, on the
  // current vehicle); the vehicle it stops on becomes current with its
  // records. True when found.
  bool Buscar(const std::function<bool(engine::TDataSet&)>& buscar);
  // The current archived vehicle with every history row it has ("Eliminar"
  // of the vehicles' menu): the right and the warning first.
  bool EliminarMatricula();
  void AplicarFiltro(const TCriteriosHisto& c);
  void QuitarFiltro() { AplicarFiltro({}); }

  const std::vector<TVehiculoHisto>& Vehiculos() const { return vehiculos_; }
  const std::vector<TFilaHisto>& Filas() const { return filas_; }
  int Vehiculo() const { return vehiculo_; }
  const TCriteriosHisto& Criterios() const { return criterios_; }
  bool Filtrado() const;

  // The deletions: the delete right, the emptiness and the question first;
  // false when nothing was deleted. `filtrar` (the screen's filter dialog)
  // answers false when cancelled: then nothing is deleted.
  bool EliminarUno(int codigo);
  bool EliminarVehiculo();
  bool EliminarTodos(const std::function<bool(TCriteriosHisto&)>& filtrar);
  int Borrados() const { return borrados_; }
  // The screen's buttons this page enables, each with its state: the row
  // actions with rows listed, "Todos los Registros" (and the fines' print)
  // with archived vehicles, "Eliminar Filtro" with a criterion set.
  std::vector<std::pair<const char*, bool>> Acciones() const;

 protected:
  // The current vehicle's rows within the criteria, again.
  virtual void Refrescar();
  // The criteria were set (the filter, or the deletion of all records).
  virtual void CriteriosCambiados() {}
  bool PuedeBorrar() const;
  bool Vacia() const;
  int Borrar(const std::string& condicion);
  std::string Condicion(int codMatri) const;

  calc::CalcContext ctx_;
  TConjuntoIncidencias conjunto_;
  std::vector<TVehiculoHisto> vehiculos_;
  std::vector<TFilaHisto> filas_;
  int vehiculo_ = 0;
  TCriteriosHisto criterios_;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  kit::TOrdenColumnas orden_matri_;
  int borrados_ = 0;
};

}  // namespace incidencias
