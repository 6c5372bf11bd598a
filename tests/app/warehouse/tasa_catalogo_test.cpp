// The rate an editor takes from the discount or tax catalogue it opened:
// only in edit mode, only a row the user moved to, only when a rate was
// changed there during this opening.
#include <gtest/gtest.h>

#include "app/warehouse/tasa_catalogo.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using TasaCatalogoTest = AlmacenTest;

TEST_F(TasaCatalogoTest, TheRowLeftOnBecomesTheEditorsRateOnlyWhenItsRateChangedInEditMode) {
  // The tax row the user moved to now stands at 5 %; the discount row at 15 %.
  const int impuesto5 = Insertar("Impuestos", {{"IMPUESTOS", 5.0}});
  const int descuento15 = Insertar("Descuentos", {{"DESCUENTO", 15.0}});
  struct TCaso {
    const char* nombre;
    TModoEdicion modo;
    bool impuestos;
    int elegido;  // -1: the new tax row, -2: the new discount row
    double tipo_anterior;
    bool cambia;
  };
  const TCaso casos[] = {
      {"tax edited 4 -> 5", TModoEdicion::Editar, true, -1, 4.0, true},
      {"discount edited 10 -> 15", TModoEdicion::Editar, false, -2, 10.0, true},
      {"edit cancelled (same rate)", TModoEdicion::Editar, true, -1, 5.0, false},
      {"only moved, nothing edited", TModoEdicion::Editar, true, -1, kSinTipoAnterior, false},
      {"left where it opened", TModoEdicion::Editar, true, 0, 4.0, false},
      {"add mode", TModoEdicion::Anadir, true, -1, 4.0, false},
      {"delete mode", TModoEdicion::Eliminar, false, -2, 10.0, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const int elegido = c.elegido == -1 ? impuesto5 : c.elegido == -2 ? descuento15 : 0;
    const int antes = c.impuestos ? impuesto21_ : descuento10_;
    int tipo = antes;
    EXPECT_EQ(TasaDeCatalogo(ctx(), c.modo, c.impuestos, {elegido, c.tipo_anterior}, tipo), c.cambia);
    EXPECT_EQ(tipo, c.cambia ? elegido : antes);
  }
}

}  // namespace
}  // namespace warehouse::testing
