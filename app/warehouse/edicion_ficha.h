// What every one-record editor of the warehouse and the purchasing keeps
// alike (articles, entries, returns, other returns, parts orders, their
// lines and receptions, invoices): how it was opened, the record's CODIGO,
// the dialog's values and the values it opened with, and whether the last
// Aceptar was done. Each editor adds its own rules.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/modo_edicion.h"

namespace warehouse {

template <class TDatos>
class TEdicionFicha {
 public:
  TModoEdicion Modo() const { return modo_; }
  TDatos& Datos() { return datos_; }
  const TDatos& Datos() const { return datos_; }
  // The record's CODIGO: the one edited or deleted, or the one saved.
  int Codigo() const { return codigo_; }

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
