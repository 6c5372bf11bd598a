#include "app/migration/niveles_vehiculos.h"

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {

namespace {

void ModoControl(const TNivelEnCurso& nivel, std::string_view tabla) {
  calc::TTabla vehiculos(nivel.ctx(), calc::TBase::Principal, tabla);
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const bool km = calc::Entero(vehiculos.Campo("KILOMETROS")) > 0;
    const bool horas = calc::Numero(vehiculos.Campo("TOTAL_HORAS")) > 0;
    if (!km && !horas) continue;
    vehiculos->Edit();
    vehiculos.Campo("CONTROL_MANTTO").SetAsInteger(km && horas ? 2 : km ? 0 : 1);
    vehiculos->Post();
    nivel.Punto();
  }
}

const std::vector<std::string> kCamposVehiculo{"EMPRESA", "S_EMPRESA", "MARCA",     "S_MARCA",
                                               "MODELO",  "S_MODELO",  "TIPO_VEHI", "S_TIPOVEHI"};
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
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const std::string estado = vehiculos.Campo("ESTADO_VEHI").AsString();
    const char* nuevo = estado == "4" || estado == "5" ? "3" : estado == "3" ? "4" : nullptr;
    if (nuevo == nullptr) continue;
    vehiculos->Edit();
    vehiculos.Campo("ESTADO_VEHI").SetAsString(nuevo);
    vehiculos->Post();
    nivel.Punto();
  }
}

void VehiculoCaducaControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
  TAsignaciones asignaciones{{"EMPRE_MATRI", "EMPRESA"}, {"S_EMPRE_MATRI", "S_EMPRESA"}};
  asignaciones.insert(asignaciones.end(), kMarcaModeloTipo.begin(), kMarcaModeloTipo.end());
  CopiarPorCodigo(nivel, "CaducaControles", "MATRICULA", vehiculos, asignaciones);
}

void VehiculoDatosControles(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", kCamposVehiculo);
  CopiarPorCodigo(nivel, "DatosControles", "MATRICULA", vehiculos, kMarcaModeloTipo);
}

}  // namespace migracion
