/*
 * Brings the database up to date level by level. Ejecutar walks the list from Niveles, asks
 * NivelAplicable with the stored level and hands each level that is due to EjecutarNivel, which
 * runs fix and stamp in one unit of work. The level stored in Config tells the next run where to
 * resume.
 */
#include "app/migration/escalera_datos.h"

#include <QString>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/shell/errores_motor.h"
#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "engine/sql/datasets/engine_table.h"

namespace migracion {

int TEscaleraDatos::NivelAlmacenado() const {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select ACTU_TABLAS from Config"});
  engine::TEngineQuery& r = q.Abrir();
  return r.Eof() ? 0 : calc::Entero(r.FieldByName("ACTU_TABLAS"));
}

void TEscaleraDatos::EjecutarNivel(const TNivel& nivel) {
  try {
    calc::TUnidadTrabajo unidad(ctx_);
    if (nivel.arreglo != nullptr) {
      TNivelEnCurso en_curso(ctx_, nivel.numero, punto_);
      nivel.arreglo(en_curso);
    }
    // The stamp is written before Confirmar, so the fix and its number are confirmed together.
    calc::TConsulta sello(ctx_, calc::TBase::Principal, {"Update Config Set ACTU_TABLAS = :nivel"});
    sello.Param("nivel").SetAsInteger(nivel.numero);
    sello.Ejecutar();
    unidad.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(),
                                 QString("Error al actualizar los datos (nivel %1)").arg(nivel.numero));
    throw common::EYaMostrado("Actualización de datos interrumpida en el nivel " + std::to_string(nivel.numero));
  }
  // Reached just after a confirmed unit, since the catch block ends by throwing.
  if (nivel.clase == TClaseNivel::Datos || nivel.clase == TClaseNivel::Pendiente) common::AvanzarProgreso();
}

TResultadoEscalera TEscaleraDatos::Ejecutar(int hasta) {
  TResultadoEscalera resultado;
  resultado.inicial = NivelAlmacenado();
  for (const TNivel& nivel : Niveles()) {
    if (nivel.numero > hasta) break;
    // Read afresh: the stored level is what the last stamp left.
    if (!NivelAplicable(nivel.numero, NivelAlmacenado())) continue;
    // A pending level whose source table is absent falls through to EjecutarNivel, where its null
    // fix leaves just the stamp.
    if (nivel.clase == TClaseNivel::Pendiente && (nivel.fuente == nullptr || ExisteTabla(ctx_, nivel.fuente))) {
      resultado.pendiente = nivel.numero;
      app::shell::AnotarAviso(QString("Actualización de datos detenida antes del nivel %1: esta versión no lo incluye")
                                  .arg(nivel.numero));
      break;
    }
    EjecutarNivel(nivel);
  }
  resultado.final = NivelAlmacenado();
  return resultado;
}

void TEscaleraDatos::operator()(engine::TEngineTable& tbl_config) {
  Ejecutar();
  // The ladder writes ACTU_TABLAS through its own query, so an open component has to read the row
  // again to show it.
  if (tbl_config.Active()) tbl_config.Refresh();
}

}  // namespace migracion
