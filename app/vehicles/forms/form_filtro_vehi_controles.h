// The eight criteria controls the vehicle filter and the deletion dialogs
// share, on their panel PnlDatos: lookup combos (CbEmpresa, CbTipoVehi,
// CbMarca, CbModelo, CbLocalizacion), the state list CbEstadoVehi, the
// masked date edits MeDel and MeAl with their date buttons, and a remove
// button ("Eliminar Filtro") beside each. The controls only show what
// TControlesCriteriosVehi holds and pass the user's choices to it; the
// Delete key in a control clears its criterion.
#pragma once

#include <QObject>
#include <array>

#include "app/vehicles/filtro_vehiculos_dialogo.h"

class QComboBox;
class QGridLayout;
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

  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void LlenarCombo(TCriterioVehi criterio);

  TControlesCriteriosVehi& criterios_;
  std::array<QWidget*, kCriteriosVehi> controles_{};
  std::array<QToolButton*, kCriteriosVehi> quitar_{};
  bool mostrando_ = false;
};

}  // namespace vehicles::forms
