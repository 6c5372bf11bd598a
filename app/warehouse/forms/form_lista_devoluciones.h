// TFormListaDevoluciones: what the two returns lists share (the returns to
// the supplier and the other returns): their buttons and the actions a
// script presses by name, each calling the list's own step; the list, count
// and total are read again after each dialog. The other returns add Añadir
// and Editar in front; the returns name their history button "Histórico"
// (the other returns "Ver Histórico").
#pragma once

#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"

namespace warehouse {

struct TBotonesDevoluciones {
  bool alta;                      // Añadir and Editar
  const char* historico;          // the history button's and action's text
  const char* consejo_historico;  // its tool tip (null: none)
};

class TFormListaDevoluciones : public TFormListaAlmacen {
  Q_OBJECT

 public:
  virtual void Eliminar() = 0;
  virtual void Imprimir() = 0;
  virtual void Filtrar() = 0;
  virtual void EliminarFiltro() = 0;
  virtual void PasarHistorico() = 0;
  virtual void Historico() = 0;

 protected:
  TFormListaDevoluciones(const calc::CalcContext& ctx, TDefinicionLista definicion,
                         const TBotonesDevoluciones& botones, QWidget* owner, TMostrarInforme mostrar);
  virtual void Anadir() {}
  virtual void Editar() {}
  // False, with the error `titulo` / `texto`, when the list has no row.
  bool HayFilaActual(const char* titulo, const char* texto) const;

  TMostrarInforme mostrar_;
};

}  // namespace warehouse
