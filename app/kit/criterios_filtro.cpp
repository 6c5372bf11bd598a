/*
 * Runs one catalogue query and turns its rows into a list's items, the first column as the code
 * and the second as the text.
 */
#include "app/kit/criterios_filtro.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace kit {

std::vector<TOpcionCriterio> OpcionesCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo,
                                              const char* campoDe, int valor) {
  std::vector<TOpcionCriterio> opciones;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, " + std::string(campo) + " From " + tabla});
  // The Where line and its parameter hang on the same pointer test, so :Valor is never set without
  // being declared.
  if (campoDe != nullptr) q.Linea("Where " + std::string(campoDe) + " = :Valor");
  q.Linea("Order By " + std::string(campo));
  if (campoDe != nullptr) q.Param("Valor").SetAsInteger(valor);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    opciones.push_back({calc::Entero(r.Fields(0)), calc::Texto(r.Fields(1))});
  return opciones;
}

}  // namespace kit
