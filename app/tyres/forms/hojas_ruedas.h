// The sheets the tyre page and the tyre history page build alike:
// - the positions: the 24 boxes six to a column, shown and never changed
//   there (jobs change in the editor); on the history page each box has
//   its state beside it and "S = Sustituida" under them;
// - the amounts: materials and labour side by side, each group's caption
//   over its amounts (a caption beside a right-aligned label named after
//   the page state's label), the job's amount on the right.
#pragma once

#include <array>

#include "app/tyres/posiciones_ruedas.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace ruedas {

// `estados`: the history page's state boxes, none on the tyre page.
QWidget* CrearHojaPosiciones(std::array<QCheckBox*, kPosiciones>& casillas,
                             std::array<QLineEdit*, kPosiciones>* estados = nullptr);

// `pagina`: the tyre page's sheet (figures at least 80 wide, held at the
// top); the history page's otherwise.
QWidget* CrearHojaImportesRueda(bool pagina);

}  // namespace ruedas
