/*
 * Corrects vehicle data and carries it into the tables that repeat it. Two levels rewrite codes in
 * the vehicle rows themselves. The copying levels load the wanted columns of a source table into a
 * lookup and pass it, with a list of target and source column pairs, to a common routine that
 * fills the dependent table by its key. The last level adds rows instead, one for each breakdown
 * that belongs to a group.
 */
#include "app/migration/niveles_vehiculos.h"

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {

namespace {

// Shared by the current and the history vehicles, which hold the same three columns.
void ModoControl(const TNivelEnCurso& nivel, std::string_view tabla) {
  calc::TTabla vehiculos(nivel.ctx(), calc::TBase::Principal, tabla);
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const bool km = calc::Entero(vehiculos.Campo("KILOMETROS")) > 0;
    const bool horas = calc::Numero(vehiculos.Campo("TOTAL_HORAS")) > 0;
    if (!km && !horas) continue;
    vehiculos->Edit();
    // The nested choice reads: both readings give 2, kilometres alone 0, hours alone 1. A vehicle
    // with 120000 km and 0 hours gets 0; one with 0 km and 350.5 hours gets 1. The case of neither
    // has already been skipped above.
    vehiculos.Campo("CONTROL_MANTTO").SetAsInteger(km && horas ? 2 : km ? 0 : 1);
    vehiculos->Post();
    nivel.Punto();
  }
}

// Columns loaded from Matriculas. Each source column named in the assignment lists that go with
// this lookup has to appear here.
const std::vector<std::string> kCamposVehiculo{"EMPRESA", "S_EMPRESA", "MARCA",     "S_MARCA",
                                               "MODELO",  "S_MODELO",  "TIPO_VEHI", "S_TIPOVEHI"};
// Pairs run target first, source second. The names differ between the tables: S_TIPO_VEHI in the
// controls is filled from S_TIPOVEHI of the vehicle.
const TAsignaciones kMarcaModeloTipo{{"MARCA_VEHI", "MARCA"},   {"S_MARCA_VEHI", "S_MARCA"},
                                     {"MODELO_VEHI", "MODELO"}, {"S_MODELO_VEHI", "S_MODELO"},
                                     {"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPO_VEHI", "S_TIPOVEHI"}};

}  // namespace

void ModoControlMantto(TNivelEnCurso& nivel) {
  ModoControl(nivel, "Matriculas");
  ModoControl(nivel, "HistoMatriculas");
}

void EstadosTallerBaja(TNivelEnCurso& nivel) {
  // One pass gives what the three passes of "4"->"5", "3"->"4", "5"->"3" gave.
  calc::TTabla vehiculos(nivel.ctx(), calc::TBase::Principal, "Matriculas");
  // Each row is decided once from the state read at the start, so a vehicle moved from "3" to "4"
  // is not picked up again and sent back. The exchange is not repeatable: a second run would swap
  // "3" and "4" once more.
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const std::string estado = vehiculos.Campo("ESTADO_VEHI").AsString();
    const char* nuevo = estado == "4" || estado == "5" ? "3" : estado == "3" ? "4" : nullptr;
    // Other states, an empty one included, are left without an edit or a progress point.
    if (nuevo == nullptr) continue;
    vehiculos->Edit();
    vehiculos.Campo("ESTADO_VEHI").SetAsString(nuevo);
    vehiculos->Post();
    nivel.Punto();
  }
}

void VehiculoCaducaControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
  // The company pairs come first and the shared make, model and type pairs are appended, so a
  // change to the shared list reaches both control tables.
  TAsignaciones asignaciones{{"EMPRE_MATRI", "EMPRESA"}, {"S_EMPRE_MATRI", "S_EMPRESA"}};
  asignaciones.insert(asignaciones.end(), kMarcaModeloTipo.begin(), kMarcaModeloTipo.end());
  CopiarPorCodigo(nivel, "CaducaControles", "MATRICULA", vehiculos, asignaciones);
}

void VehiculoDatosControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
  CopiarPorCodigo(nivel, "DatosControles", "MATRICULA", vehiculos, kMarcaModeloTipo);
}

void VehiculoIntervalos(TNivelEnCurso& nivel) {
  // MATRICULA is loaded as data as well, because the intervals' S_MATRICULA is filled from it. The
  // intervals use the same names as the vehicle for type, make and model, so the shared list above
  // does not fit here.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"TIPO_VEHI", "S_TIPOVEHI", "MARCA", "MODELO", "S_MARCA", "S_MODELO", "MATRICULA"});
  CopiarPorCodigo(nivel, "IntervalosMantto", "MATRICULA", vehiculos,
                  {{"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPOVEHI", "S_TIPOVEHI"}, {"MARCA", "MARCA"}, {"MODELO", "MODELO"},
                   {"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"}, {"S_MATRICULA", "MATRICULA"}});
}

namespace {

// The current and the history issues differ just in the two table names, which must be given as a
// matching pair: issues first, equipment second.
void EquipoEnSalidas(const TNivelEnCurso& nivel, std::string_view salidas, std::string_view equipos) {
  const TCopiaPorCodigo copia(nivel.ctx(), equipos, {"COD_EQUIPO", "CODIGO", "MATRI_EQUI"});
  // The names cross over: MATRI_EQUI of the issue receives the equipment's CODIGO, while the
  // equipment's own MATRI_EQUI goes to S_MATRI_EQUI.
  CopiarPorCodigo(nivel, salidas, "EQUIPO", copia,
                  {{"COD_EQUIPO", "COD_EQUIPO"}, {"MATRI_EQUI", "CODIGO"}, {"S_MATRI_EQUI", "MATRI_EQUI"}});
}

}  // namespace

void EquipoSalidas(TNivelEnCurso& nivel) { EquipoEnSalidas(nivel, "SalidaRep", "Equipos1"); }

void EquipoHistoSalidas(TNivelEnCurso& nivel) { EquipoEnSalidas(nivel, "HistoSaleRep", "HistoEquipos"); }

// Rows are appended without looking for existing ones, so running it again would add the same
// breakdowns a second time.
void GruposAveriasRealizados(TNivelEnCurso& nivel) {
  calc::TTabla grupos(nivel.ctx(), calc::TBase::Principal, "GrupoAveriaRealizada");
  // The condition also drops breakdowns whose group is null, since in SQL such a comparison is not
  // true.
  calc::TConsulta consulta(nivel.ctx(), calc::TBase::Principal, {"Select * From Averias", "Where Grupo_Averias >= 1"});
  for (engine::TEngineQuery& averias = consulta.Abrir(); !averias.Eof(); averias.Next()) {
    grupos->Append();
    // The breakdown's own CODIGO becomes COD_AVERIA in the new row, and its entry date FECHAINICIO
    // becomes FECHA; this keeps the link back to the breakdown.
    Asignar(averias, grupos.t(),
            {{"GRUPO_AVERIA", "GRUPO_AVERIAS"}, {"S_GRUPO_AVERIA", "S_GRUPO_AVERIAS"}, {"MATRICULA", "MATRICULA"},
             {"S_MATRICULA", "S_MATRICULA"}, {"FECHA", "FECHAINICIO"}, {"COD_AVERIA", "CODIGO"}});
    // Done between Append and Post, while the new row is still open for writing.
    MarcarPrueba(grupos.t());
    grupos->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
