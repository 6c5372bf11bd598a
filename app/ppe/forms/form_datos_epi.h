// TFormDatosEpi, "Asignación Equipos de Protección Individual (EPI)": the
// protective-equipment window (page code 44) bound to its controller: the
// personnel on the left, the chosen person's lines on the right with the
// current line's notes and amounts, the total; add, edit and delete
// through the issue editor (the delivery receipt after an addition), the
// filter, the move to history, the history and the reports.
#pragma once

#include <functional>

#include "app/ppe/pagina_epi.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace ppe {

class TFormDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);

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

  // Checks the main window's notices after a change.
  std::function<void()> RefrescarAvisos;
  // The person the window opens on (the personnel list's current one).
  std::function<int()> PersonaInicial;

 protected:
  void FormShow() override;

 private:
  void PintarPersonas();
  void Pintar();
  void PintarLinea();
  int FilaActual() const;

  calc::CalcContext ctx_;
  QString ini_;
  TPaginaEpi pagina_;
  QTableWidget* personas_ = nullptr;
  QTableWidget* lineas_ = nullptr;
  QLabel* num_personas_ = nullptr;
  QLabel* num_lineas_ = nullptr;
  QLabel* importes_ = nullptr;
  QLabel* info_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  bool pintando_ = false;
};

}  // namespace ppe
