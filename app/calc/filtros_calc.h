// The conditions the saved list filters give the calculations' selects of
// vehicles and equipment (" Where Empresa = 1 and Estado_Vehi = '0' ..."),
// empty when no criterion is set. Only numbers and dates written by the
// program go into the text.
#pragma once

#include <string>

#include "app/shell/estado_programa.h"

namespace calc {

// Column names of the vehicle criteria in the table the condition is for.
struct TColumnasVehiculo {
  const char* empresa = "Empresa";
  const char* estado = "Estado_Vehi";
  const char* tipo = "Tipo_Vehi";
  const char* marca = "Marca";
  const char* modelo = "Modelo";
  const char* localizacion = "Localizacion";  // null: not used
  const char* fecha_matricula = "Fecha_Matricula";
  const char* fecha_alta = "Fecha_Alta";
};

// `codigo` above 0: that vehicle only ("Codigo = n" first).
std::string CondicionVehiculos(const app::shell::TFiltroVehiculos& filtro, int codigo = 0,
                               const TColumnasVehiculo& columnas = {});
std::string CondicionEquipos(const app::shell::TFiltroEquipos& filtro, int codigo = 0, bool completo = true);
// The whole filter with its registration dates (Fecha_Alta from FechaDel
// to FechaAl, each when set): the machines a run over the filter walks.
std::string CondicionEquiposAlta(const app::shell::TFiltroEquipos& filtro);
// The machine-state criterion every selection fed by the saved equipment
// filter shares: 0..2 that state, 3 "En Servicio y Taller" (states "0" or
// "1"), anything else none (""). `columna` names the state field.
std::string CondicionEstadoEquipo(int estado, const std::string& columna = "Estado_Equi");

}  // namespace calc
