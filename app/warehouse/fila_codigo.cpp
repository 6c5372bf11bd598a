/*
 * Opens one row by code or barcode in the constructor. TFilaCodigo raises when the row is missing,
 * while TArticuloStock records the outcome in hay_.
 */
#include "app/warehouse/fila_codigo.h"

#include <stdexcept>

namespace warehouse {

// tabla becomes part of the SQL and of the memory table's name, so it must be a plain table name;
// codigo travels as a parameter.
TFilaCodigo::TFilaCodigo(const calc::CalcContext& ctx, const std::string& tabla, int codigo)
    : consulta_(ctx, calc::TBase::Principal, {"Select * Into Memory Fila" + tabla + " from " + tabla, "Where Codigo = :c"}) {
  consulta_.Param("c").SetAsInteger(codigo);
  consulta_.Abrir();
  if (consulta_.q().IsEmpty()) throw std::runtime_error(tabla + " " + std::to_string(codigo) + " not found");
}

TArticuloStock::TArticuloStock(const calc::CalcContext& ctx, const QString& cod_barras)
    : consulta_(ctx, calc::TBase::Principal,
                {"Select * Into Memory BdTabla From StockRep", "Where Cod_Barras = :b"}) {
  // The query stays unopened here, so callers must check Hay() before reading fields.
  if (cod_barras.isEmpty()) return;
  consulta_.Param("b").SetAsString(calc::Ansi(cod_barras));
  consulta_.Abrir();
  hay_ = !consulta_.q().IsEmpty();
}

TArticuloStock::TArticuloStock(const calc::CalcContext& ctx, int codigo)
    : consulta_(ctx, calc::TBase::Principal,
                {"Select * Into Memory BdArticulo from StockRep", "Where Codigo = :c"}) {
  if (codigo <= 0) return;
  consulta_.Param("c").SetAsInteger(codigo);
  consulta_.Abrir();
  hay_ = !consulta_.q().IsEmpty();
}

}  // namespace warehouse
