/*
 * Fills columns of dependent tables with data held by the vehicle, company and person tables, one
 * function for each migration step. A function names the source columns it wants in a
 * TCopiaPorCodigo or TCopiaPorTexto, then either hands that to CopiarPorCodigo with the key column
 * or walks the table itself. In each assignment pair the destination comes first and the source
 * second, and the source has to be among the columns the copy was built with.
 * MatriculaDatosControles also deletes rows.
 */
#include "app/migration/niveles_127_141.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {
namespace {

const TAsignaciones kPersonaEpi{{"EMPRESA", "EMPRESA"},
                                {"S_EMPRESA", "S_EMPRESA"},
                                {"NIF", "NIF"},
                                {"PASAPORTE", "PASAPORTE"},
                                {"PER_RESIDENCIA", "PER_RESIDENCIA"},
                                {"CARGO", "CARGO"},
                                {"S_CARGO", "S_CARGO"},
                                {"ESTADO_PERSONA", "ESTADO_PERSONA"}};

// Serves both the issued equipment and its history, so the two tables take the same person
// columns. PERSONAL is the key column there. A column added to kPersonaEpi has to be added to this
// list too.
void PersonaEn(const TNivelEnCurso& nivel, std::string_view tabla) {
  const TCopiaPorCodigo personas(nivel.ctx(), "Conductores",
                                 {"EMPRESA", "S_EMPRESA", "NIF", "PASAPORTE", "PER_RESIDENCIA", "CARGO", "S_CARGO",
                                  "ESTADO_PERSONA"});
  CopiarPorCodigo(nivel, tabla, "PERSONAL", personas, kPersonaEpi);
}

}  // namespace

void EstadoVehiculoQMantto(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"ESTADO_VEHI"});
  CopiarPorCodigo(nivel, "QMantto", "COD_MATRI", vehiculos, {{"ESTADO_VEHI", "ESTADO_VEHI"}});
}

void EstadoVehiculoCaducaControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"ESTADO_VEHI"});
  CopiarPorCodigo(nivel, "CaducaControles", "MATRICULA", vehiculos, {{"ESTADO_VEHI", "ESTADO_VEHI"}});
}

void EmpresaAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo por_codigo(nivel.ctx(), "Empresas", {"EMPRESA"});
  CopiarPorCodigo(nivel, "Averias", "EMPRESA", por_codigo, {{"S_EMPRESA", "EMPRESA"}});
  // The history is matched by company text. In Empresas the EMPRESA column holds the name, while
  // in HistoAverias EMPRESA takes the code and S_EMPRESA the name.
  const TCopiaPorTexto por_nombre(nivel.ctx(), "Empresas", "EMPRESA", {"CODIGO", "EMPRESA"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "HistoAverias");
  for (t->First(); !t->Eof(); t->Next()) {
    if (por_nombre.Buscar(t.Campo("S_EMPRESA")) == nullptr) continue;
    t->Edit();
    por_nombre.Asignar(t.Campo("S_EMPRESA"), t.t(), {{"EMPRESA", "CODIGO"}, {"S_EMPRESA", "EMPRESA"}});
    t->Post();
    nivel.Punto();
  }
}

void VehiculoAccidentes(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"ESTADO_VEHI", "MATRICULA"});
  CopiarPorCodigo(nivel, "Accidentes", "MATRICULA", vehiculos,
                  {{"ESTADO_VEHI", "ESTADO_VEHI"}, {"S_MATRICULA", "MATRICULA"}});
}

void UnidadVehiculoEquipos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"COD_UNIDAD"});
  CopiarPorCodigo(nivel, "Equipos1", "MATRI_VEHI", vehiculos, {{"COD_UNIDAD_VEHI", "COD_UNIDAD"}});
}

void MatriculaDatosControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "DatosControles");
  t->First();
  // Next stays inside the branch that keeps the row. With rows 1, 2 and 3 and row 2 deleted, the
  // cursor already stands on 3, and a Next in a loop header would pass over it.
  while (!t->Eof()) {
    const engine::TValue vehiculo = t.Campo("MATRICULA").Value();
    if (vehiculos.Tiene(vehiculo)) {
      t->Edit();
      vehiculos.Asignar(vehiculo, t.t(), {{"S_MATRICULA", "MATRICULA"}});
      t->Post();
      t->Next();
    } else {
      // The walk goes on with the row that follows the deleted one.
      t->Delete();
    }
    nivel.Punto();
  }
}

void PersonaEpiEmitidos(TNivelEnCurso& nivel) { PersonaEn(nivel, "DatosEpi"); }
void PersonaHistoEpi(TNivelEnCurso& nivel) { PersonaEn(nivel, "HistoDatosEpi"); }

}  // namespace migracion
