// The line dialogs of the maintenance record editor's lists: labour
// (TFormEdHorasRepMantto, "Editar Horas Reparación Mantenimiento") and
// external work (TFormEdTrabExtMantto, "Editar Reparación Externa"), the
// kit's dialogs over the record's line tables; the parts lines use the
// shared material-line editor instead.
#pragma once

#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/maintenance/editor_mantenimiento.h"

namespace mantto {

class TFormEdHorasRepMantto : public kit::TFormEdHorasRep {
  Q_OBJECT

 public:
  TFormEdHorasRepMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea,
                        QWidget* owner = nullptr);
};

class TFormEdTrabExtMantto : public kit::TFormEdTrabExt {
  Q_OBJECT

 public:
  TFormEdTrabExtMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea,
                       QWidget* owner = nullptr);
};

}  // namespace mantto
