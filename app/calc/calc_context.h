// What every shared calculation works with: the main and the local database
// (by session and database component name), the program parameters it
// reads, the saved list filters, the user's delete right and the clock.
//
// The shell builds one from its program state (parameters loaded from
// Config, the filters read from the workstation's settings); tests build one
// over temp-folder databases with a fixed clock. A second context on another
// session over the same main folder stands for a second workstation.
#pragma once

#include <QDate>
#include <functional>
#include <string>

namespace calc {

// The saved vehicle-list filter: 0 or an empty date leaves a criterion out;
// state -1 none, 0..4 one state, 5 the states 0 to 3 (all but written off).
struct TFiltroVehiculos {
  int empresa = 0;
  int estado = -1;
  int tipo = 0;
  int marca = 0;
  int modelo = 0;
  int localizacion = 0;
  QDate fecha_matricula;
  QDate fecha_alta;
};

// The saved equipment-list filter: 0 leaves a criterion out; state -1 none.
struct TFiltroEquipos {
  int empresa = 0;
  int estado = -1;
  int tipo = 0;
  int marca = 0;
  int modelo = 0;
  int localizacion = 0;
};

// The program parameters (table Config) the calculations read.
struct TParametrosCalculo {
  bool almacen_repu = false;         // Almacen_Repu: the parts warehouse is in use
  bool f_cantidad = true;            // F_Cantidad: tanks counted in litres (else money)
  double dep_combus = 0;             // Dep_Combus: tank minimum in litres
  double moneda_stock_combus = 0;    // Moneda_Stock_Combus: tank minimum in money
  int km_antelacion = 0;             // next-maintenance margins
  int dias_antelacion = 0;
  int horas_antelacion = 0;
  double horas_equipos = 0;          // equipment margins
  int dias_mantto_equi = 0;
  int dias_seg = 0;                  // expiry margins in days
  int dias_equipos = 0;
  int dias_epi = 0;
  int dias_per_con = 0;
  int dias_tar_con = 0;
  int dias_des_tar = 0;
  int dias_puntos_con = 0;
  int dias_cap = 0;
  int dias_adr = 0;
  int dias_contrato_per = 0;
};

struct CalcContext {
  std::string sesion = "SesionBd";
  std::string base = "Maestro";
  std::string sesion_local = "SesionBdLocal";
  std::string base_local = "MaestroLocal";

  TParametrosCalculo parametros;
  TFiltroVehiculos filtro_vehiculos;
  TFiltroEquipos filtro_equipos;

  std::string usuario;
  bool puede_eliminar = false;

  // Today; the system date when not set.
  std::function<QDate()> reloj;
  QDate Hoy() const { return reloj ? reloj() : QDate::currentDate(); }
};

}  // namespace calc
