// The supplier editor: the catalogue editor that carries the supplier's
// discount through an edit. The discount controls are hidden; the
// discount found at show (its code and rate) is written back on Accept,
// and a supplier whose discount row is gone, or a new supplier, gets
// neither (both fields null).
#pragma once

#include "app/catalogues/editor_catalogo.h"

namespace catalogos {

class TEditorProveedores : public TEditorCatalogo {
 public:
  TEditorProveedores(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

 protected:
  void TrasMostrar() override;
  void PrepararPost() override;

 private:
  int descuento_ = 0;
  double tasa_ = 0;
};

}  // namespace catalogos
