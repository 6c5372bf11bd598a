// The criteria of a fuel filter as the dialogs show them: two dates and five
// catalogues (tank, outside pump, payment method, fuel, refuelled by), each
// with its remove button. The list, export and return dialogs bind them to
// their own criteria (CrearCriteriosCombusVehi); the page filters of the
// vehicles and of the machines, and their history screens, to the copy
// their dialog edits (CrearFiltroCombus).
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"

#include <initializer_list>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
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

// The criteria of a page filter dialog, in the order its rows show them.
enum class TCriterioCombus { Desde, Hasta, Deposito, Surtidor, FormaPago, Combustible, RepostadoPor };
struct TFilaFiltroCombus {
  TCriterioCombus criterio;
  const char* etiqueta;
};

struct TControlesFiltroCombus {
  QLineEdit* del = nullptr;
  QLineEdit* al = nullptr;
  QComboBox* combos[7] = {};
  QPushButton* quitar[7] = {};
  QComboBox* Combo(TCriterioCombus c) const { return combos[static_cast<int>(c)]; }
  QPushButton* Quitar(TCriterioCombus c) const { return quitar[static_cast<int>(c)]; }
};

// The rows of `filas` go into `campos` (of the panel `datos`): each shows
// the dialog's copy as it came and writes its criterion into the copy; a
// date (with its calendar button) counts only once typed whole; a remove
// button is enabled while its criterion is set and clears it, as the
// Delete key does in the criterion's list or date edit. A saved code
// no longer in its catalogue (an empty list) stays until it is cleared.
TControlesFiltroCombus CrearFiltroCombus(const calc::CalcContext& ctx, QWidget& datos, QFormLayout& campos,
                                         TDialogoFiltroCombus& dialogo,
                                         std::initializer_list<TFilaFiltroCombus> filas);

}  // namespace fuel
