// TFormFiltroEliminaMatri, "Criterios de filtrado": deleting vehicles by
// criteria, 524 x 412, over TEliminarVehiculosDialogo. Accept runs the
// deletion (it asks first) and the dialog stays open for another run;
// Cancel closes it.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/vehicles/eliminar_vehiculos.h"
#include "common/form_base.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace engine {
class TEngineTable;
}

namespace vehicles::forms {

class TControlesFiltroVehi;

class TFormFiltroEliminaMatri : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroEliminaMatri(const calc::CalcContext& ctx, engine::TEngineTable& matriculas,
                          std::function<int()> vehiculoActual, QWidget* owner = nullptr);
  ~TFormFiltroEliminaMatri() override;

  TEliminarVehiculosDialogo& Dialogo() { return dialogo_; }
  TControlesFiltroVehi& Controles() { return *controles_; }
  QButtonGroup* RgVehiSele = nullptr;
  QButtonGroup* RgConSinEqui = nullptr;
  QPushButton* BtnAceptar = nullptr;
  QPushButton* BtnCancelar = nullptr;

 protected:
  void FormShow() override;

 private:
  void Mostrar();

  TEliminarVehiculosDialogo dialogo_;
  TControlesFiltroVehi* controles_ = nullptr;
};

}  // namespace vehicles::forms
