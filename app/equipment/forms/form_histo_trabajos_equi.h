// TFormHistoTrabajosEqui, "Histórico Trabajos de Equipos": the archived
// machines and their archived works (histo_trabajos_equipo.h), opened from
// the works page's "Ver Histórico" under page code 80. The works follow
// the window's date filter ("Filtro", "EliminarFiltro", which also shows
// every archived machine until the next opening); "Eliminar registro
// seleccionado" drops down the three deletions; "Imprimir" opens the
// hours report's dialog over the archive; "Buscar" searches the works,
// the machines' pop-up menu the machines. A title click sorts (the works
// by date; the machines by registration, code, type or carrier), the
// window's size, its panels and both grids' column layouts are kept.
#pragma once

#include <memory>
#include <optional>

#include "app/equipment/disposicion_histo_trabajos.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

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
  void OcultarColumnasEquipos();
  void Cerrar() { accept(); }

  // The filter dialog of "Filtro" and of the deletions: the filter accepted
  // (saved), nullopt when cancelled.
  std::optional<TFiltroHistoTrabajos> ElegirFiltro();

  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoTrabajosEqui = nullptr;
  const TFiltroHistoTrabajos& FiltroTrabajos() const { return filtro_; }
  const TDisposicionHistoTrabajos& Disposicion() const { return disp_; }

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Pintar();
  void PintarTrabajos();
  void GuardarTamano();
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
  TDisposicionHistoTrabajos disp_;
  bool mostrada_ = false;  // sizes are stored once the saved ones are applied
  QSplitter *division_ = nullptr, *derecha_ = nullptr, *memos_ = nullptr;
  kit::TColumnasAlmacen *columnas_equipos_ = nullptr, *columnas_trabajos_ = nullptr;
};

}  // namespace equipos
