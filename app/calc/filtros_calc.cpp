/*
 * Turns the saved vehicle and equipment filters into WHERE text. The Condicion functions start
 * from an empty string and pass it through small helpers, which append a criterion when its value
 * is set and leave the text alone otherwise. Anadir writes the joining word, so it does not matter
 * which criterion comes first.
 */
#include "app/calc/filtros_calc.h"

#include <utility>

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace calc {

namespace {
void Anadir(std::string& condicion, const std::string& criterio) {
  // Empty text means this is the first criterion: Empresa 2 and Marca 7 give " Where Empresa = 2
  // and Marca = 7".
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}
void AnadirNumero(std::string& condicion, const char* columna, int valor) {
  if (columna != nullptr && valor > 0) Anadir(condicion, std::string(columna) + " = " + std::to_string(valor));
}
void AnadirEstado(std::string& condicion, const char* columna, int estado, bool con_cinco) {
  const std::string c = columna;
  // With con_cinco, 0 to 4 select that one state and a value above 5 adds nothing; without it, a
  // value from 0 up is compared as it is.
  if (estado >= 0 && (estado <= 4 || !con_cinco)) {
    Anadir(condicion, c + " = '" + std::to_string(estado) + "'");
  } else if (con_cinco && estado == 5) {
    // The parentheses are needed because "and" binds tighter than "or": without them the
    // neighbouring criteria would apply to one state alone.
    Anadir(condicion, "(" + c + " = '0' or " + c + " = '1' or " + c + " = '2' or " + c + " = '3')");
  }
}
void AnadirFecha(std::string& condicion, const char* columna, const QDate& fecha) {
  if (columna != nullptr && fecha.isValid() && DiaMotor(fecha) > 0) {
    Anadir(condicion, std::string(columna) + " >= '" + common::FechaSql(fecha).toStdString() + "'");
  }
}
}  // namespace

std::string CondicionVehiculos(const app::shell::TFiltroVehiculos& filtro, int codigo,
                               const TColumnasVehiculo& columnas) {
  std::string condicion;
  AnadirNumero(condicion, "Codigo", codigo);
  AnadirNumero(condicion, columnas.empresa, filtro.Empresa);
  AnadirEstado(condicion, columnas.estado, filtro.Estado, true);
  AnadirNumero(condicion, columnas.tipo, filtro.Tipo);
  AnadirNumero(condicion, columnas.marca, filtro.Marca);
  AnadirNumero(condicion, columnas.modelo, filtro.Modelo);
  AnadirNumero(condicion, columnas.localizacion, filtro.Localizacion);
  AnadirFecha(condicion, columnas.fecha_matricula, filtro.FechaMatriculaDesde);
  AnadirFecha(condicion, columnas.fecha_alta, filtro.FechaAltaDesde);
  return condicion;
}

std::string CondicionEquipos(const app::shell::TFiltroEquipos& filtro, int codigo, bool completo) {
  std::string condicion;
  AnadirNumero(condicion, "Codigo", codigo);
  AnadirNumero(condicion, "Empresa", filtro.Empresa);
  if (const std::string estado = CondicionEstadoEquipo(filtro.Estado); !estado.empty()) Anadir(condicion, estado);
  if (!completo) return condicion;
  AnadirNumero(condicion, "Tipo_Equi", filtro.Tipo);
  AnadirNumero(condicion, "Marca_Equi", filtro.Marca);
  AnadirNumero(condicion, "Modelo_Equi", filtro.Modelo);
  AnadirNumero(condicion, "Localizacion", filtro.Localizacion);
  return condicion;
}

std::string CondicionEquiposAlta(const app::shell::TFiltroEquipos& filtro) {
  std::string condicion = CondicionEquipos(filtro);
  // Both bounds are inclusive. Each operator carries the opening quote; the closing one is added
  // after the date.
  for (const auto& [op, fecha] : {std::pair{">= '", filtro.FechaDel}, std::pair{"<= '", filtro.FechaAl}}) {
    if (fecha.isValid()) Anadir(condicion, "Fecha_Alta " + (op + common::FechaSql(fecha).toStdString()) + "'");
  }
  return condicion;
}

std::string CondicionEstadoEquipo(int estado, const std::string& columna) {
  // The bare criterion is returned, without "Where" or "and", so a caller can join it to its own
  // text.
  if (estado >= 0 && estado <= 2) return columna + " = '" + std::to_string(estado) + "'";
  if (estado == 3) return "(" + columna + " = '0' or " + columna + " = '1')";
  return {};
}

}  // namespace calc
