#include "app/calc/filtros_calc.h"

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace calc {

namespace {
void Anadir(std::string& condicion, const std::string& criterio) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}
void Numero(std::string& condicion, const char* columna, int valor) {
  if (columna != nullptr && valor > 0) Anadir(condicion, std::string(columna) + " = " + std::to_string(valor));
}
void Estado(std::string& condicion, const char* columna, int estado, bool con_cinco) {
  const std::string c = columna;
  if (estado >= 0 && (estado <= 4 || !con_cinco)) {
    Anadir(condicion, c + " = '" + std::to_string(estado) + "'");
  } else if (con_cinco && estado == 5) {
    Anadir(condicion, "(" + c + " = '0' or " + c + " = '1' or " + c + " = '2' or " + c + " = '3')");
  }
}
void Fecha(std::string& condicion, const char* columna, const QDate& fecha) {
  if (columna != nullptr && fecha.isValid() && DiaMotor(fecha) > 0) {
    Anadir(condicion, std::string(columna) + " >= '" + common::FechaSql(fecha).toStdString() + "'");
  }
}
}  // namespace

std::string CondicionVehiculos(const app::shell::TFiltroVehiculos& filtro, int codigo,
                               const TColumnasVehiculo& columnas) {
  std::string condicion;
  Numero(condicion, "Codigo", codigo);
  Numero(condicion, columnas.empresa, filtro.Empresa);
  Estado(condicion, columnas.estado, filtro.Estado, true);
  Numero(condicion, columnas.tipo, filtro.Tipo);
  Numero(condicion, columnas.marca, filtro.Marca);
  Numero(condicion, columnas.modelo, filtro.Modelo);
  Numero(condicion, columnas.localizacion, filtro.Localizacion);
  Fecha(condicion, columnas.fecha_matricula, filtro.FechaMatriculaDesde);
  Fecha(condicion, columnas.fecha_alta, filtro.FechaAltaDesde);
  return condicion;
}

std::string CondicionEquipos(const app::shell::TFiltroEquipos& filtro, int codigo, bool completo) {
  std::string condicion;
  Numero(condicion, "Codigo", codigo);
  Numero(condicion, "Empresa", filtro.Empresa);
  Estado(condicion, "Estado_Equi", filtro.Estado, false);
  if (!completo) return condicion;
  Numero(condicion, "Tipo_Equi", filtro.Tipo);
  Numero(condicion, "Marca_Equi", filtro.Marca);
  Numero(condicion, "Modelo_Equi", filtro.Modelo);
  Numero(condicion, "Localizacion", filtro.Localizacion);
  return condicion;
}

}  // namespace calc
