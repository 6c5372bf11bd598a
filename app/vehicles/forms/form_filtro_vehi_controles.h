// The eight criteria controls the vehicle filter and the deletion dialogs
// share, on their panel PnlDatos: lookup combos (CbEmpresa, CbTipoVehi,
// CbMarca, CbModelo, CbLocalizacion), the state list CbEstadoVehi, the
// masked date edits MeDel and MeAl with their date buttons, and a remove
// button ("Eliminar Filtro") beside each: the kit's criteria rows over
// TControlesCriteriosVehi.
#pragma once

#include <QObject>

#include "app/kit/forms/filas_criterios.h"
#include "app/vehicles/filtro_vehiculos_dialogo.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vehicles::forms {

class TControlesFiltroVehi : public QObject {
  Q_OBJECT

 public:
  // Builds the controls on `panel` (a grid layout is set on it).
  TControlesFiltroVehi(QWidget& panel, TControlesCriteriosVehi& criterios);

  // Shows the criteria as the controller holds them now.
  void Mostrar();

  QComboBox* Combo(TCriterioVehi criterio) const;
  QLineEdit* EditFecha(TCriterioVehi criterio) const;
  QToolButton* BotonQuitar(TCriterioVehi criterio) const;

 private:
  kit::TFilasCriterios* filas_ = nullptr;
};

}  // namespace vehicles::forms
