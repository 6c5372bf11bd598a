// TFormCaducaControles, "Controles Caducados": the expiry notices of the
// controls, renewed through the control editor on the notice's vehicle
// and type; opened by the main window's notice.
#pragma once

#include "app/controls/caduca_controles.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace controles {

class TFormCaducaControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCaducaControles(const calc::CalcContext& ctx, QWidget* owner = nullptr);
  TListaCaducaControles& Lista() { return lista_; }
  QTableWidget* Grid() const { return grid_; }
  void Renovar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  void Pintar();

  calc::CalcContext ctx_;
  TListaCaducaControles lista_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace controles
