// The protective-equipment report dialog's Aceptar ("Seleccionado",
// "Todos", "Acta de entrega"): its checks and staging, and what the window
// prints afterwards.
//
// The receipt needs a chosen person ("Debe seleccionar un Personal") and
// lines of that person ("No hay datos para confeccionar el acta de
// entrega"). A list takes the person order for "Seleccionado", the default
// order of the criteria when none is chosen (the history prints nothing
// without one), and needs staged rows ("No hay datos para listar").
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/ppe/informe_epi.h"

namespace ppe {

struct TImpresionEpi {
  enum class TQue { Nada, Acta, Lista };
  TQue Que = TQue::Nada;
  TOrdenListaEpi Orden = TOrdenListaEpi::Ninguno;  // the list's layout
};

// Stages what the dialog asked for (AuxEpi for the receipt, ListaDatosEpi
// for a list) after its checks, their messages shown. On Acta the window
// prints the receipt and then empties it (VaciarActaEntregaEpi); a refused
// receipt is emptied here.
TImpresionEpi PrepararImpresionEpi(const calc::CalcContext& ctx, const QString& ini, TTipoListadoEpi tipo,
                                   TOrdenListaEpi orden, int actual, const TCriteriosListaEpi& c, bool historico);

}  // namespace ppe
