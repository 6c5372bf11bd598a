/*
 * Keeps a supplier's discount through an edit: TrasMostrar looks up its code and rate, and
 * PrepararPost writes both back, so Mostrar must run before Aceptar.
 */
#include "app/catalogues/editor_proveedores.h"

#include "app/calc/calc_datos.h"

namespace catalogos {

TEditorProveedores::TEditorProveedores(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : TEditorCatalogo(ctx, Catalogo(TCatalogo::Proveedores), tabla) {}

void TEditorProveedores::TrasMostrar() {
  // Cleared first, because each early return below has to mean "no discount".
  descuento_ = 0;
  tasa_ = 0;
  if (modo_ != 2 && modo_ != 3) return;
  const engine::TField& codigo = tabla_.FieldByName("DESCUENTO");
  if (codigo.IsNull() || codigo.AsInteger() <= 0) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Descuento From Descuentos Where Codigo = :Codigo"});
  q.Param("Codigo").SetAsInteger(codigo.AsInteger());
  engine::TEngineQuery& r = q.Abrir();
  if (r.Eof()) return;
  descuento_ = calc::Entero(r.FieldByName("CODIGO"));
  tasa_ = calc::Numero(r.FieldByName("DESCUENTO"));
}

void TEditorProveedores::PrepararPost() {
  // Both must be positive: code 3 with rate 0 is saved as two nulls. Here DESCUENTO holds the code
  // and TIPO_DESCUENTO the rate.
  if (descuento_ > 0 && tasa_ > 0) {
    tabla_.FieldByName("DESCUENTO").SetAsInteger(descuento_);
    tabla_.FieldByName("TIPO_DESCUENTO").SetAsFloat(tasa_);
  } else {
    tabla_.FieldByName("DESCUENTO").Clear();
    tabla_.FieldByName("TIPO_DESCUENTO").Clear();
  }
  TEditorCatalogo::PrepararPost();
}

}  // namespace catalogos
