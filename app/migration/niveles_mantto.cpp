/*
 * Cleans up maintenance data with one delete statement and one row-by-row pass over the history
 * parts lines.
 */
#include "app/migration/niveles_mantto.h"

#include "app/calc/calc_datos.h"

namespace migracion {

void ManttoSinVehiculo(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Delete From Mantenimiento Where MATRICULA Is Null"});
  q.Ejecutar();
  // One tick for the whole statement, however many rows it deletes.
  nivel.Punto();
}

void ArticuloHistoRepuMantto(TNivelEnCurso& nivel) {
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "HistoRepuMantto");
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    const engine::TField& articulo = lineas.Campo("S_ARTICULO");
    const engine::TField& repuestos = lineas.Campo("REPUESTOS");
    // Points at the field to copy: an empty S_ARTICULO with REPUESTOS "Filtro" gives "Filtro", and
    // two empty texts leave ARTI_REPU untouched.
    const engine::TField* nombre = !articulo.AsString().empty() ? &articulo
                                   : !repuestos.AsString().empty() ? &repuestos
                                                                   : nullptr;
    if (nombre == nullptr) continue;
    lineas->Edit();
    lineas.Campo("ARTI_REPU").Assign(*nombre);
    lineas->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
