// An amount shown in an edit: the Spanish form, read back to the same value.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/lists/forms/controles_edicion.h"

namespace app::lists {
namespace {

// Checks the conversion between a TCurrency and the Spanish text of an edit, in both directions.
// The integer is the amount times 10,000, so 184000 gives "18,40"; two decimals are the minimum,
// and further ones appear when they are not zero, as in 12345678, "1.234,5678".
TEST(TextoMonedaEdicion, SpanishFormReadBackToTheSameValue) {
  struct TCaso {
    engine::TCurrency valor;
    const char* texto;
  };
  const TCaso casos[] = {{184000, "18,40"},       {40000, "4,00"},           {0, "0,00"},
                         {12345678, "1.234,5678"}, {-2155000000, "-215.500,00"}, {1000000000, "100.000,00"},
                         {15, "0,0015"}};
  for (const TCaso& c : casos) {
    EXPECT_EQ(TextoMonedaEdicion(c.valor).toStdString(), c.texto) << c.valor;
    QLineEdit edit;
    PrepararEditMoneda(edit);
    PonerMonedaEnEdit(edit, c.valor);
    if (c.valor >= 0) {  // the edit takes no sign
      EXPECT_EQ(MonedaDeEdit(edit), std::optional<engine::TCurrency>(c.valor)) << c.texto;
    }
  }
  EXPECT_EQ(TextoMonedaEdicion(std::nullopt), "");
}

TEST(TextoMonedaEdicion, AValueBeingTypedIsLeftAsTyped) {
  QLineEdit edit;
  PrepararEditMoneda(edit);
  edit.setText("18,4");
  // "18,4" already reads back as 184000, so the text stays unformatted; 190000 is another value
  // and replaces it.
  PonerMonedaEnEdit(edit, engine::TCurrency{184000});
  EXPECT_EQ(edit.text(), "18,4");
  PonerMonedaEnEdit(edit, engine::TCurrency{190000});
  EXPECT_EQ(edit.text(), "19,00");
}

}  // namespace
}  // namespace app::lists
