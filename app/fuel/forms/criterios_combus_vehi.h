// The criteria of a vehicle fuel filter as the list and export dialogs show
// them: two dates and five catalogues (tank, outside pump, payment method,
// fuel, refuelled by), each with its remove button, bound to the filter.
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace fuel {

// The captions of the rows (each dialog words them its own way) and the
// name of the refueller's combo.
struct TTextosCriteriosCombus {
  const char *desde, *hasta, *deposito, *surtidor, *forma_pago, *combustible, *repostado, *combo_repostado;
};

struct TControlesCriteriosCombus {
  QLineEdit* del = nullptr;
  QLineEdit* al = nullptr;
  QComboBox* deposito = nullptr;
};

// The rows go into `campos` (of the panel `datos`); each control writes its
// criterion into `filtro`, which must outlive the panel; a remove button is
// enabled while its criterion is set and clears it.
TControlesCriteriosCombus CrearCriteriosCombusVehi(const calc::CalcContext& ctx, QWidget& datos, QFormLayout& campos,
                                                   TFiltroCombusVehi& filtro,
                                                   const TTextosCriteriosCombus& textos);

}  // namespace fuel
