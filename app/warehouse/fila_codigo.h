// Reading one stored row by its CODIGO, as the warehouse and purchasing
// editors do when they open a record to edit or delete it.
#pragma once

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

}  // namespace warehouse
