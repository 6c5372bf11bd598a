/*
 * Builds a select over the given returns table, whose `condicion` must bring its own leading
 * space, and lets CopiarALista run it and copy the rows.
 */
#include "app/warehouse/informe_devoluciones.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/lista_informe.h"

namespace warehouse {

int LlenarListaDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                            app::lists::TProgreso& progreso) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbDevoRep", std::string("from ") + tabla + condicion});
  return CopiarALista(ctx, q, "ListaHistoDevoRep", progreso);
}

}  // namespace warehouse
