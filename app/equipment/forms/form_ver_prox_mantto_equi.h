// TFormVerProxManttoEqui, "Ver Próximo Mantenimiento": the next-maintenance
// rows of the machine the maintenance page stands on (task, due hours, due
// date), the rows due in red, and the deletion of the current row; over
// the next-maintenance view of the machines' record kind.
#pragma once

#include "app/maintenance/prox_mantto_vista.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace equipos {

class TFormVerProxManttoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormVerProxManttoEqui(const calc::CalcContext& ctx, int equipo, QString ini, QWidget* owner = nullptr);
  ~TFormVerProxManttoEqui() override;

  mantto::TVerProxMantto& Vista() { return vista_; }
  QTableWidget* Grid() const { return grid_; }
  void Eliminar();
  // "Imprimir": the rows shown, in the report "Próximo Mantenimiento de
  // Equipos".
  void Imprimir();
  void Cerrar() { accept(); }

 protected:
  void FormShow() override;

 private:
  void Pintar();

  calc::CalcContext ctx_;
  int equipo_;
  mantto::TVerProxMantto vista_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace equipos
