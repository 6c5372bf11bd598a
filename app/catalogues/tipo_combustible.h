// The fuel-type editor: the catalogue editor whose deletion also removes
// what refers to the fuel type: its fuel deliveries (EntraCombus), its fuel
// issues (SaleCombus) and one tank of that fuel (DepoCombus), then the type
// itself, all in one transaction: a row another workstation holds makes
// the whole deletion fail and nothing is deleted. Route sheets carry no
// fuel type and are not touched.
#pragma once

#include "app/catalogues/editor_catalogo.h"

namespace catalogos {

// Deletes the data of fuel type `codigo` and, when `tabla` stands on it,
// the type's row, in one transaction of the main database.
void BorrarTipoCombustible(const calc::CalcContext& ctx, int codigo, engine::TEngineTable& tabla);

class TEditorTipoCombustible : public TEditorCatalogo {
 public:
  TEditorTipoCombustible(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

 protected:
  void BorrarRegistro() override;
  QString PreguntaEliminar() const override;
};

}  // namespace catalogos
