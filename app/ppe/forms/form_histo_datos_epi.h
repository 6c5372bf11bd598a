// TFormHistoDatosEpi, "Histórico Equipos de Protección Individual": the
// history screen (page code 92) bound to its controller: the archived
// persons on the left, the chosen one's history lines on the right with
// the current line's notes and amounts; the equipment filter, deleting a
// history line and the history report.
#pragma once

#include "app/ppe/forms/panel_personas_epi.h"
#include "app/ppe/historico_epi.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace ppe {

class TRejillaEpi;
class TTamanoEpi;

class TFormHistoDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);

  THistoEpi& Historico() { return histo_; }
  QTableWidget* GridConductores() const { return personas_.lista; }
  QTableWidget* GridHistoEpi() const { return lineas_; }

  void Eliminar();
  void Imprimir();
  void Filtro();
  void EliminarFiltro();
  void FiltroPersonal();
  void EliminarFiltroPersonal();
  void Cerrar();

 protected:
  void FormShow() override;

 private:
  void PintarPersonas();
  void Pintar();

  calc::CalcContext ctx_;
  QString ini_;
  THistoEpi histo_;
  TPanelPersonasEpi personas_;
  QTableWidget* lineas_ = nullptr;
  QLabel* num_lineas_ = nullptr;
  TDetalleLineaEpi detalle_;
  bool pintando_ = false;
  TRejillaEpi* rejilla_ = nullptr;  // child of the grid
  TTamanoEpi* tamano_ = nullptr;    // child of the window
};

}  // namespace ppe
