// TFormVerProxMantto, "Próximo Mantenimiento": the next-due rows of one
// vehicle with what remains, the rows within the notice margins in red,
// and their deletion; bound to the view controller.
#pragma once

#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/prox_mantto_vista.h"
#include "common/form_base.h"

class QTableWidget;
class QLabel;

namespace mantto {

class TFormVerProxMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormVerProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni, QWidget* owner = nullptr,
                     TMostrarInforme mostrar = {});

  TVerProxMantto& Vista() { return vista_; }
  QTableWidget* Grid() const { return grid_; }
  void EliminarSeleccionados();
  void EliminarTodos();
  // "Imprimir": the report of this vehicle, without equipment, in the view's order.
  void Imprimir();
  void Cerrar() { accept(); }

 protected:
  void FormShow() override;

 private:
  void Pintar();

  calc::CalcContext ctx_;
  int vehiculo_;
  TMostrarInforme mostrar_;
  TVerProxMantto vista_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace mantto
