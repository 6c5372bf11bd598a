/*
 * Builds the machine's refuelling window by handing the shared fuel::TFormRepostaje the edit
 * session and one constant set of control names, captions and layout values.
 */
#include "app/equipfuel/forms/form_ed_combus_equi.h"

namespace equipfuel {
namespace {

const fuel::TNombresRepostaje kNombresEquipo{
    "TFormEdCombusEqui", "PcEdCombusEqui", 480,       "PnlDatos1",      "EditFecha1",      false,
    "EditHorasAnt1",     "EditHorasAct1",  "DBText1", "Horas Trabajo:", "RgCombusPropio1", "1",
    "Repostado por..."};

}  // namespace

TFormEdCombusEqui::TFormEdCombusEqui(TEdicionCombusEqui& edicion, QWidget* owner)
    : fuel::TFormRepostaje(edicion, kNombresEquipo, owner) {}

}  // namespace equipfuel
