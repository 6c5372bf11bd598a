/*
 * Brings a table to the wanted index and filter with the least work: open it, adjust it or refresh
 * it.
 */
#include "app/warehouse/vista_tabla.h"

namespace warehouse {

engine::TEngineTable& AbrirVistaTabla(engine::TEngineTable& t, const std::string& indice, const std::string& filtro) {
  if (!t.Active()) {
    t.SetIndexName(indice);
    t.SetFilter(filtro);
    t.SetFiltered(!filtro.empty());
    t.Open();
    return t;
  }
  const bool otro_indice = t.IndexName() != indice;
  // Filtered is compared too, so an empty filter text with filtering still on counts as different.
  const bool otro_filtro = t.Filter() != filtro || t.Filtered() != !filtro.empty();
  if (otro_indice) t.SetIndexName(indice);
  if (otro_filtro) {
    t.SetFilter(filtro);
    t.SetFiltered(!filtro.empty());
  }
  if (otro_indice || otro_filtro) return t;
  t.Refresh();
  if (t.Filtered()) t.ReapplyFilter();
  return t;
}

}  // namespace warehouse
