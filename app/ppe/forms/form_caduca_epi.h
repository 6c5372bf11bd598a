// TFormCaducaEpi, "EPI Caducados": the expired protective equipment (page
// code 100) bound to its controller: the personnel on the left, the
// chosen person's notice rows on the right; renewal through the issue
// editor (with the receipt), deleting a notice row, the filter.
#pragma once

#include "app/ppe/caduca_epi.h"
#include "app/ppe/forms/panel_personas_epi.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace ppe {

class TRejillaEpi;
class TTamanoEpi;

class TFormCaducaEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCaducaEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);

  TCaducaEpi& Lista() { return lista_; }
  QTableWidget* GridConductores() const { return personas_.lista; }
  QTableWidget* GridCaducaEpi() const { return avisos_; }

  void Renovar();
  void Eliminar();
  void Filtro();
  void EliminarFiltro();
  void Imprimir();
  void Cerrar();

 protected:
  void FormShow() override;

 private:
  void PintarPersonas();
  void Pintar();

  calc::CalcContext ctx_;
  QString ini_;
  TCaducaEpi lista_;
  TPanelPersonasEpi personas_;
  QTableWidget* avisos_ = nullptr;
  QLabel* num_avisos_ = nullptr;
  bool pintando_ = false;
  TRejillaEpi* rejilla_ = nullptr;  // child of the grid
  TTamanoEpi* tamano_ = nullptr;    // child of the window
};

}  // namespace ppe
