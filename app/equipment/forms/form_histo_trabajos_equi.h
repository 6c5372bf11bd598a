// TFormHistoTrabajosEqui, "Histórico Trabajos de Equipos": the archived
// machines and their archived works (histo_trabajos_equipo.h), opened from
// the works page's "Ver Histórico" under page code 80. The works follow
// the window's date filter ("Filtro", "EliminarFiltro", which also shows
// every archived machine until the next opening); "Eliminar registro
// seleccionado" drops down the three deletions; "Imprimir" opens the
// hours report's dialog over the archive; "Buscar" searches the works,
// the machines' pop-up menu the machines.
#pragma once

#include <memory>
#include <optional>

#include "app/equipment/histo_trabajos_equipo.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}

namespace equipos {

class TFormHistoTrabajosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoTrabajosEqui() override;

  void Eliminar();  // the drop-down of the three deletions
  void EliminarUno();
  void EliminarEquiSele();
  void EliminarTodos();
  void EliminarEquipo();
  void Imprimir();
  void Filtro();
  void EliminarFiltro();
  void Buscar();
  void BuscarSiguiente();
  // The archived machines' search ("Histórico de Equipos").
  void BuscarEquipo(bool repetir);
  void Cerrar() { accept(); }

  // The filter dialog of "Filtro" and of the deletions: the filter accepted
  // (saved), nullopt when cancelled.
  std::optional<TFiltroHistoTrabajos> ElegirFiltro();

  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoTrabajosEqui = nullptr;
  const TFiltroHistoTrabajos& FiltroTrabajos() const { return filtro_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarTrabajos();
  void Buscar(bool repetir);
  int Equipo() const;
  int Trabajo() const;

  const calc::CalcContext& ctx_;
  QString ini_;
  TFiltroHistoTrabajos filtro_;
  bool todos_equipos_ = false;  // after "EliminarFiltro"
  std::vector<TEquipoArchivado> equipos_;
  std::vector<TFilaTrabajo> trabajos_;
  QLabel *num_equipos_ = nullptr, *num_trabajos_ = nullptr;
  QPlainTextEdit *trabajo_ = nullptr, *notas_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool pintando_ = false;
  bool busca_equipo_ = false;  // "Buscar Siguiente" of the machines once searched
};

}  // namespace equipos
