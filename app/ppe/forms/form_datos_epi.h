// TFormDatosEpi, "Asignación Equipos de Protección Individual (EPI)": the
// protective-equipment window (page code 44) bound to its controller: the
// personnel on the left, the chosen person's lines on the right with the
// current line's notes and amounts, the total; add, edit and delete
// through the issue editor (the delivery receipt after an addition), the
// filter, the move to history, the history and the reports.
#pragma once

#include <functional>
#include <memory>

#include "app/ppe/forms/panel_personas_epi.h"
#include "app/ppe/pagina_epi.h"
#include "common/form_base.h"

namespace common {
class TFormBuscarTexto;
}

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace ppe {

class TRejillaEpi;
class TTamanoEpi;

class TFormDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormDatosEpi() override;

  TPaginaEpi& Pagina() { return pagina_; }
  QTableWidget* GridConductores() const { return personas_; }
  QTableWidget* GridEquiposEpi() const { return lineas_; }
  // The person current in the personnel grid.
  void ElegirPersona(int codigo);

  void Anadir();
  void Editar();
  void Eliminar();
  void Renovar();
  void Historico();
  void PasarHistorico();
  void Filtro();
  void EliminarFiltro();
  void Imprimir();
  void Cerrar();
  // The personnel list's pop-up menu: the personnel screen on the current
  // person (adding, editing and deleting there), the text search, and the
  // personnel filter shared with that screen.
  void Personal();
  void BuscarPersona(bool repetir);
  void FiltroPersonal();
  void EliminarFiltroPersonal();

  // Checks the main window's notices after a change.
  std::function<void()> RefrescarAvisos;
  // The person the window opens on (the personnel list's current one).
  std::function<int()> PersonaInicial;
  // The personnel screen on a person, modal; true when a person was saved.
  std::function<bool(int persona)> AbrirPersonal;
  // The personnel filter dialog over the shared criteria; true when accepted.
  std::function<bool()> AbrirFiltroPersonal;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void PintarPersonas();
  void Pintar();
  void PintarLinea();
  int FilaActual() const;
  void PersonalCambiado();

  calc::CalcContext ctx_;
  QString ini_;
  TPaginaEpi pagina_;
  TPanelPersonasEpi panel_personas_;
  QTableWidget* personas_ = nullptr;  // the panel's list
  QTableWidget* lineas_ = nullptr;
  QLabel* num_lineas_ = nullptr;
  QLabel* info_ = nullptr;
  TDetalleLineaEpi detalle_;
  bool pintando_ = false;
  TRejillaEpi* rejilla_ = nullptr;  // child of the lines' grid
  TTamanoEpi* tamano_ = nullptr;    // child of the window
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace ppe
