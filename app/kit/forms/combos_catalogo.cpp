/*
 * Fills a combo from a catalogue table and selects an item by the code kept as its data.
 */
#include "app/kit/forms/combos_catalogo.h"

#include <QComboBox>
#include <string>

#include "app/calc/calc_datos.h"

namespace kit {

void LlenarComboCatalogo(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo) {
  combo.clear();
  // The blank item must stay first, because ElegirEnCombo falls back to index 0.
  combo.addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Codigo, ") + campo + " Into Memory DbCombo from " + tabla,
                     std::string("Order By ") + campo});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    combo.addItem(calc::Texto(r.FieldByName(campo)), calc::Entero(r.FieldByName("CODIGO")));
  }
}

void ElegirEnCombo(QComboBox& combo, int codigo) {
  // findData gives -1 for a code that is not in the list.
  const int i = combo.findData(codigo);
  combo.setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace kit
