/*
 * Copies the current row of an open query into a plain struct, finding each column by name; it
 * neither opens nor moves the query, so the caller keeps the loop.
 */
#include "app/equipment/lectura_equipo_archivado.h"

#include "app/calc/calc_datos.h"

namespace equipos {

TEquipoArchivado LeerEquipoArchivado(engine::TEngineQuery& r) {
  TEquipoArchivado e;
  e.Fila = calc::Entero(r.FieldByName("CODIGO"));
  e.Equipo = calc::Entero(r.FieldByName("COD_EQUI"));
  e.Matricula = calc::Texto(r.FieldByName("MATRI_EQUI"));
  e.CodEquipo = calc::Texto(r.FieldByName("COD_EQUIPO"));
  e.Tipo = calc::Texto(r.FieldByName("S_TIPO_EQUI"));
  e.MatriVehi = calc::Texto(r.FieldByName("S_MATRI_VEHI"));
  e.Horas = calc::Numero(r.FieldByName("HORAS_TRABAJO"));
  return e;
}

}  // namespace equipos
