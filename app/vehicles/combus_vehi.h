// The fuels of a vehicle (CombusVehi): at most three, numbered 1 to 3 (the
// fuel order, the position the fuel takes in a refuelling record and in
// the vehicle's preferred-tank fields).
//
// Inside the vehicle editor a line is added or changed at once, with its
// ACCION letter, and journalled through the vehicle's editing session: an
// addition after it is written, a change (the line as it was) right before
// it is written, so an editor left with Cancel leaves no journal row
// behind. Orders are unique per vehicle: the order proposed for a new line
// is the lowest free one (4 when none is free, which Accept refuses).
//
// Deleting a fuel is final at once and takes its dependent rows along
// (route fuel lines, refuelling records, issues from own tanks), all in one
// transaction; its journal copies go too, so no Cancel brings it back.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/warehouse/modo_edicion.h"

namespace vehicles {

struct TFilaCombusVehi {
  int codigo = 0;
  int vehiculo = 0;
  QString matricula, cod_unidad;
  int orden = 0;
  int cod_combus = 0;
  QString combustible;
  bool propio = false;
  bool usa = false;  // COMBUS_REMOLQUE
  TDepositoPreferente deposito;
  QString TextoPropio() const { return propio ? QStringLiteral("SI") : QStringLiteral("NO"); }
};

// The fuel lines of a vehicle in fuel order; of every vehicle (by plate)
// when the code is 0. The list's title clicks choose "Orden_Combus" (by
// fuel name) or "Orden_Matri" (by plate).
std::vector<TFilaCombusVehi> FilasCombusVehi(const calc::CalcContext& ctx, int vehiculo,
                                             const std::string& indice = {});

// The lowest order 1 to 3 no line of the vehicle holds; 4 when all are.
int OrdenPropuesto(const calc::CalcContext& ctx, int vehiculo);

// The own-fuel flags of the vehicle (COMBUS_PROPIO, 2, 3) from its stored
// lines; all false when it has none.
std::array<bool, 3> CombusPropioVehiculo(const calc::CalcContext& ctx, int vehiculo);

// The fuel-line editor ("Editar Combustible"), modes Anadir and Editar.
class TEdicionCombusVehi {
 public:
  TEdicionCombusVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                     warehouse::TModoEdicion modo, int linea = 0);

  // Working values. In edit mode the fuel and the order are fixed.
  struct TDatos {
    int orden = 0;
    int cod_combus = 0;
    QString combustible;
    bool propio = false;
    bool usa = true;  // a trailer uses this fuel
    TDepositoPreferente deposito;
    bool operator==(const TDatos&) const = default;
  };
  const TDatos& Datos() const { return datos_; }
  warehouse::TModoEdicion Modo() const { return modo_; }
  QString Titulo() const;
  bool Remolque() const { return vehiculo_.remolque; }
  // "REMOLQUE" for a trailer, else the vehicle's type.
  QString TextoTipoVehiculo() const;

  void FijarOrden(int orden) { datos_.orden = orden; }
  // Takes a fuel type of the catalogue; refuses (warning "Atención") one
  // the vehicle already has. 0 forgets the fuel.
  bool ElegirCombustible(int codigo);
  // "NO" forgets the preferred tank.
  void FijarPropio(bool propio);
  void FijarUsa(bool usa) { datos_.usa = usa; }
  // Takes a tank of DepoCombus (0 forgets it).
  void ElegirDeposito(int codigo);

  bool PuedeAceptar() const;
  // The refusal ("Error"), empty when the line may be saved.
  QString Comprobar() const;
  // Checks (showing the refusal), writes and journals the line and sets
  // the vehicle's preferred tank for the order; false when refused.
  // Database failures raise calc::EErrorAceptar.
  bool Aceptar();
  int Linea() const { return linea_; }

 private:
  calc::CalcContext ctx_;
  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
  warehouse::TModoEdicion modo_;
  int linea_;
  TDatos datos_, original_;
};

enum class TAlcanceBorradoCombus { VehiculoSeleccionado, TodosLosVehiculos };

// Deletes the fuel line `linea` with its dependent rows, after the
// confirmation (caption "Atención"); false when the user declined or the
// line is gone. "Todos los Vehículos" removes the fuel from every vehicle,
// each vehicle's rows by its own order of that fuel.
bool EliminarCombusVehi(const calc::CalcContext& ctx, int linea, TAlcanceBorradoCombus alcance);

}  // namespace vehicles
