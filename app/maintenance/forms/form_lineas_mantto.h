// The line lists on the pages of the maintenance record editor
// (TFormHorasRepMantto "Horas Trabajo", TFormRepuMantto "Materiales",
// TFormTrabExtMantto "Trabajos Externos"): the kit's list windows, whose
// add, edit and delete open the line dialog of the kind (the kit's labour
// and external-work dialogs as TFormEdHorasRepMantto and
// TFormEdTrabExtMantto, the shared material-line editor); the labour list
// also filters the persons offered as operators.
#pragma once

#include <functional>
#include <memory>

#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/lineas_mantto.h"

namespace mantto {

using kit::TNavegadorLineas;

class TFormLineasMantto : public kit::TFormLineas {
  Q_OBJECT

 public:
  TFormLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                    QString rutaIni, std::function<void()> trasDialogo, QWidget* owner = nullptr);
  // The maintenance page's read-only detail grid of the current record.
  TFormLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo, QString rutaIni,
                    QWidget* owner = nullptr);

  TListaLineasMantto& Lista() { return static_cast<TListaLineasMantto&>(kit::TFormLineas::Lista()); }

  // The labour list's "Filtro" and "Eliminar Filtro" (the persons offered
  // as operators).
  void Filtro();
  void EliminarFiltro();
};

// A list with its dialog, for the editor window's pages.
TFormLineasMantto* CrearListaMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                                    QString rutaIni, std::function<void()> trasDialogo, QWidget* owner);

}  // namespace mantto
