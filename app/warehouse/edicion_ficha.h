// What every one-record editor of the warehouse and the purchasing keeps
// alike (articles, entries, returns, other returns, parts orders, their
// lines and receptions, invoices): how it was opened, the record's CODIGO,
// the dialog's values and the values it opened with, whether the last
// Aceptar was done, and Cancelar's question. Each editor (`TEditor`) adds
// its own rules; one that counts its changes otherwise declares its own
// HayCambios, which Cancelar then asks.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/modo_edicion.h"

namespace warehouse {

template <class TEditor, class TDatos>
class TEdicionFicha {
 public:
  TModoEdicion Modo() const { return modo_; }
  TDatos& Datos() { return datos_; }
  const TDatos& Datos() const { return datos_; }
  // The record's CODIGO: the one edited or deleted, or the one saved.
  int Codigo() const { return codigo_; }

  // Whether the values differ from those the dialog opened with.
  bool HayCambios() const { return !(datos_ == original_); }
  // True when the dialog may close: nothing changed, or the user agreed
  // to drop the changes.
  bool Cancelar() const { return !static_cast<const TEditor&>(*this).HayCambios() || ConfirmarCancelar(); }

  // For tests: runs inside Aceptar's unit of work between two of its
  // steps (each editor that calls it says which).
  std::function<void()> EntrePasos;

 protected:
  TEdicionFicha(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
      : ctx_(ctx), modo_(modo), codigo_(codigo) {}
  ~TEdicionFicha() = default;
  TEdicionFicha(const TEdicionFicha&) = default;
  TEdicionFicha& operator=(const TEdicionFicha&) = default;

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  int codigo_ = 0;
  TDatos datos_, original_;
  bool hecho_ = false;
};

}  // namespace warehouse
