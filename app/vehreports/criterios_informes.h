// The vehicle report dialog's criteria ("Criterios de filtrado"), as the
// listings, the expense run and the expense reports read them. The dialog
// fills one value; the runs only read it.
#pragma once

#include <QDate>
#include <string>

namespace vehreports {

// Vehicle cost categories, in the order of the dialog's "Vehículo" combo.
enum class TGastoVehi {
  Ninguno = -1,
  Accidentes = 0,
  Averias,
  Combustible,
  Controles,
  Dotacion,
  Mantenimiento,
  Multas,
  Neumaticos,
  Repuestos,
  Rutas
};

// Machine cost categories, in the order of the dialog's "Equipo" combo.
enum class TGastoEqui { Ninguno = -1, Averias = 0, Combustible, Controles, Mantenimiento };

// The parts report's order ("Ordenar"): ListaRepu's index.
enum class TOrdenRepu { Fecha = 0, Matricula, Repuesto, Proveedor };

struct TCriteriosInformes {
  int Tipo = -1;               // report kind 0..11; -1 none chosen
  bool SoloMatriSel = true;    // "Vehículo Selccionado"; false: "Todos los Vehículos"
  int Vehiculo = 0;            // CODIGO of the current vehicle
  std::string Condicion;       // vehicles of "Todos los Vehículos": the vehicle list's filter
  std::string IndiceVehiculos; // the vehicle list's sort order ("Orden_Matri", ...)
  bool ConFoto = false;
  bool ConImpuestos = false;   // "Con Impuestos": false is "No", the default
  QDate FechaDesde;            // null: open
  QDate FechaHasta;            // null: open
  int AniosDesde = 0;          // 0: no bound
  int AniosHasta = 0;
  int CodTipoIngreso = 0;      // itinerary; 0 all
  TGastoVehi TipoGastoVehi = TGastoVehi::Ninguno;
  std::string STipoGastoVehi;  // the combo's text, at most 25 characters
  TGastoEqui TipoGastoEqui = TGastoEqui::Ninguno;
  std::string STipoGastoEqui;  // the machine combo's text
  int CodTipoCombus = 0;       // fuel type; 0 all
  std::string STipoCombus;     // at most 20 characters
  int CodProveedor = 0;        // supplier; 0 none
  TOrdenRepu Orden = TOrdenRepu::Fecha;
};

}  // namespace vehreports
