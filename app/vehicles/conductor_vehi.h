// The drivers assigned to a vehicle (ConductorVehi) and its main driver
// (the vehicle's CONDUCTOR / S_CONDUCTOR working values).
//
// A line is added, changed or deleted at once, with its ACCION letter, and
// journalled through the vehicle's editing session (a change: the line as
// it was, right before it is written; so an editor left with Cancel leaves
// no journal row). The main driver follows the lines: the first driver of
// a vehicle without one becomes it; changing the main driver's line to
// another person makes that person the main driver; deleting the main
// driver's line makes the earliest remaining line's person the main driver
// (none left: no main driver).
#pragma once

#include <QString>
#include <vector>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/warehouse/modo_edicion.h"

namespace vehicles {

struct TFilaConductorVehi {
  int codigo = 0;
  int cod_conductor = 0;
  QString conductor, telefono, movil;
};

// The vehicle's driver lines, earliest first.
std::vector<TFilaConductorVehi> FilasConductorVehi(const calc::CalcContext& ctx, int vehiculo);

// The driver-line editor ("Editar Conductor"), modes Anadir and Editar.
class TEdicionConductorVehi {
 public:
  TEdicionConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                        warehouse::TModoEdicion modo, int linea = 0);

  QString Titulo() const;
  // Takes the person of Conductores with that code (0: none).
  void ElegirConductor(int codigo);
  int Conductor() const { return persona_.cod_conductor; }
  const QString& NombreConductor() const { return persona_.conductor; }

  bool PuedeAceptar() const;
  // Refuses ("Atención", "El conductor ya existe") a person the vehicle
  // already has; writes and journals the line and keeps the main driver.
  // Database failures raise calc::EErrorAceptar.
  bool Aceptar();
  int Linea() const { return linea_; }

 private:
  calc::CalcContext ctx_;
  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
  warehouse::TModoEdicion modo_;
  int linea_;
  TFilaConductorVehi persona_;
  int original_ = 0;
};

// The list's delete: asks "Desea eliminar el conductor seleccionado?"
// ("Atención"); on Sí journals ("E") and deletes the line and sets the main
// driver from what is left. False when declined or the line is gone.
bool EliminarConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                           int linea);

}  // namespace vehicles
