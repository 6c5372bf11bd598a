// The readings reports: "Actualización de Kilómetros" (the kilometre
// readings with the trailer rows made with them) and "Horas de Trabajo",
// of the selected vehicle ("Selccionado") or of every vehicle of the
// vehicle filter ("Todos") with kilometres (hours), within a date range,
// staged in ListaKilometros / ListaHorasTrab and printed by company and
// vehicle with their distance (hours) totals. Their history twins
// ("Histórico de Actualización de Kilómetros", "Histórico de Horas de
// Trabajo") read the archived vehicles (HistoMatriculas, the history
// vehicle filter) and the history readings and trailer rows.
#pragma once

#include <QDate>
#include <QString>
#include <map>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "platform/report/prepared_report.h"

namespace controles {

struct TCriteriosListaLecturas {
  int VehiSele = -1;  // 0 "Selccionado", 1 "Todos "
  int Listado = -1;   // 0 "Kilómetros", 1 "Horas"
  QDate Desde, Hasta;
};

// What a readings report dialog keeps from one opening to the next while
// the program runs: each kind's date range ([0] kilometres, [1] hours).
// The live and the history dialogs keep theirs apart.
struct TMemoriaListaLecturas {
  QDate Desde[2], Hasta[2];
};

// The readings report dialog's rules: the kit's criteria (the vehicle
// choice, the date boxes) plus the kind of list over the kept ranges. The
// date boxes show and change the chosen kind's range, so a range kept from
// an earlier opening is always seen before it applies; dates typed before
// any kind is chosen become the range of the kind then chosen. A printed
// report clears its kind's range and the boxes.
class TReglasListaLecturas : public kit::TCriteriosDialogoHisto {
 public:
  // `memoria` null: the dialog keeps its own (one opening only).
  TReglasListaLecturas(const calc::CalcContext& ctx, TMemoriaListaLecturas* memoria);

  // Opening: nothing chosen, empty boxes; the kept ranges stay.
  void Mostrar() override;
  void ElegirListado(int listado);
  int Listado() const { return listado_; }
  // The date boxes changed: the chosen kind keeps their range.
  void Recordar();
  TCriteriosListaLecturas CriteriosLista() const;
  void InformeImpreso();

 private:
  TMemoriaListaLecturas propia_;
  TMemoriaListaLecturas& memoria_;
  int listado_ = -1;
};

// Stages the kind's table; the rows staged. Without a kind: "Debe
// seleccionar Kilómetros u Horas"; nothing staged: "No hay datos para
// imprimir".
// historico: `vehiculo` is the archived vehicle (HistoMatriculas.COD_MATRI)
// and `filtro` the vehicle-history filter.
int LlenarListaLecturas(const calc::CalcContext& ctx, const TCriteriosListaLecturas& c, int vehiculo,
                        const app::shell::TFiltroVehiculos& filtro, bool historico = false);

// Totals of the staged kilometre rows by vehicle plate: the vehicle's
// distance and its trailers'.
struct TRecorridos {
  double Vehiculo = 0, Remolque = 0;
};
std::map<QString, TRecorridos> RecorridosListaKm(const calc::CalcContext& ctx, bool historico = false);

platform::report::PreparedReport InformeLecturas(const calc::CalcContext& ctx, bool horas, bool historico = false);

}  // namespace controles
