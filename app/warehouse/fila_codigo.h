// Reading one stored row, as the warehouse and purchasing editors do: the
// record they open to edit or delete (by its CODIGO), the article a barcode
// names.
#pragma once

#include <QString>
#include <string>

#include "app/calc/calc_datos.h"

namespace warehouse {

// The row of `tabla` (main database) whose CODIGO is `codigo`, read into a
// memory table; a row that is gone raises std::runtime_error
// ("<tabla> <codigo> not found").
class TFilaCodigo {
 public:
  TFilaCodigo(const calc::CalcContext& ctx, const std::string& tabla, int codigo);
  TFilaCodigo(const TFilaCodigo&) = delete;
  TFilaCodigo& operator=(const TFilaCodigo&) = delete;

  engine::TEngineQuery& q() { return consulta_.q(); }
  engine::TField& Campo(std::string_view nombre) const { return consulta_.Campo(nombre); }

 private:
  calc::TConsulta consulta_;
};

// The article (StockRep row) whose barcode is exactly `cod_barras`, read into
// a memory table; none for an empty barcode or one no article has. Built
// with a CODIGO instead, the article of that code (none for 0 or a code no
// article has): the article an editor's picker chose.
class TArticuloStock {
 public:
  TArticuloStock(const calc::CalcContext& ctx, const QString& cod_barras);
  TArticuloStock(const calc::CalcContext& ctx, int codigo);
  TArticuloStock(const TArticuloStock&) = delete;
  TArticuloStock& operator=(const TArticuloStock&) = delete;

  bool Hay() const { return hay_; }
  engine::TEngineQuery& q() { return consulta_.q(); }
  engine::TField& Campo(std::string_view nombre) const { return consulta_.Campo(nombre); }

 private:
  calc::TConsulta consulta_;
  bool hay_ = false;
};

}  // namespace warehouse
