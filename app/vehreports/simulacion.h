// The cost simulation: what one kilometre or one working hour of a vehicle
// costs, from its purchase price and service life (stored with the vehicle,
// in its own unit) and three values the user types (labour cost, fuel price,
// consumption). The simulations live in the workstation's local table
// Simulacion for one run of the program.
//
//   CD  = purchase price / service life      (0 when the life is 0 or less)
//   CMR = CD x 80 / 100
//   CC  = consumption x fuel price
//   CMH = CD + CMR + CC + CMO                 (CMO: the labour cost typed)
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/orden_lista.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

struct TCostesSimulacion {
  double depreciacion = 0;   // CD
  double mantenimiento = 0;  // CMR
  double consumo = 0;        // CC
  double hor_km = 0;         // CMH
};
TCostesSimulacion CalcularCostesSimulacion(double precio_compra, double vida_util, double precio_combus,
                                           double consumo, double mano_obra);

// A vehicle the simulation may use (every state but "3", in the workshop).
struct TVehiculoSimulacion {
  int codigo = 0;
  QString matricula;
  double capacidad = 0, precio_compra = 0, anos_vida = 0, km_ano = 0, horas_ano = 0, vida_util = 0;
};
// The offered vehicles, by plate.
std::vector<TVehiculoSimulacion> VehiculosSimulacion(const calc::CalcContext& ctx);

// The service life as the report prints it: "30,00 Años x 20.000,00 Km/Año
// = 600.000,00 Km." (kilometres a year), "... Hr/Año = ... Horas" (hours a
// year), empty when the vehicle has neither.
QString TextoVidaUtil(double anos_vida, double km_ano, double horas_ano);

enum class TModoSimulacion { Anadir = 1, Editar = 2, Eliminar = 3 };

// The editor of one simulation, on the list's table: add appends a row on
// Accept, edit and delete work on the row `codigo` (CODIGO).
class TEditorSimulacion {
 public:
  TEditorSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones, TModoSimulacion modo,
                    int codigo = 0);

  // Every show: the offered vehicles read again; edit and delete load the
  // simulation with its vehicle.
  void Mostrar();
  TModoSimulacion Modo() const { return modo_; }
  QString Titulo() const;
  bool DatosHabilitados() const { return modo_ != TModoSimulacion::Eliminar; }
  const std::vector<TVehiculoSimulacion>& Vehiculos() const { return vehiculos_; }

  // The plate box's text: a plate of the list chooses its vehicle (true);
  // another text chooses none.
  bool ElegirMatricula(const QString& texto);
  const QString& TextoMatricula() const { return texto_; }
  // The chosen vehicle; null when the box names none offered.
  const TVehiculoSimulacion* Vehiculo() const;
  // The vehicle's six values ("Capacidad" ... "Vida Util", "%.2n"); empty
  // texts while none is chosen.
  std::vector<QString> DatosVehiculo() const;

  // The typed values (null: the box is empty).
  std::optional<double> ManoObra, PrecioCombus, Consumo;
  // Leaving the consumption box: the four costs computed when the three
  // typed values are all above 0, else kept.
  void SalirConsumo();
  const TCostesSimulacion& Costes() const { return costes_; }

  // A plate of the list and the three values typed (delete: always).
  bool PuedeAceptar() const;
  // Saves the row (delete: after the question). False when refused or
  // failed: the message shown, nothing written, the editor stays open.
  bool Aceptar();

 private:
  void Cargar();

  calc::CalcContext ctx_;
  engine::TEngineTable& tabla_;
  TModoSimulacion modo_;
  int codigo_;
  std::vector<TVehiculoSimulacion> vehiculos_;
  QString texto_;
  int elegido_ = -1;  // index into vehiculos_
  TCostesSimulacion costes_;
};

// The list of simulations ("Simulación Costes") over the local table, its
// window size and sort order kept in section "Simulacion" of the
// workstation's settings.
class TListaSimulacion {
 public:
  TListaSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones);

  // Opening: the saved order set on the table.
  void Mostrar();
  catalogos::TTamanoVentana Tamano() const;
  void GuardarTamano(const catalogos::TTamanoVentana& tamano) const;
  // The plate's title sorts by "Orden_Matri"; another title keeps the
  // order. The order's name is saved in every case; the field whose title
  // shows the order ("" none).
  std::string ClickTitulo(const std::string& campo);
  const std::string& Indice() const { return indice_; }

  long long Registros() const;
  QString TextoNumReg() const;
  // The current simulation's CODIGO and vehicle (0 when the list is empty).
  int Actual() const;
  int VehiculoActual() const;
  // Edit and delete on an empty table: the error message (with `titulo`,
  // "Error al editar Simulación." or "Error al eliminar Simulación.") and
  // false.
  bool ComprobarNoVacia(const QString& titulo) const;
  // "Todos los Registros": after the question, every simulation deleted.
  bool EliminarTodos();
  // "Vehículo Seleccionado" (every simulation of the current one's vehicle)
  // or "Todos los Vehículos": the report; none after the warning "No hay
  // datos para listar" when the list is empty.
  std::optional<platform::report::PreparedReport> Imprimir(bool solo_vehiculo);

 private:
  calc::CalcContext ctx_;
  engine::TEngineTable& tabla_;
  std::string indice_;
};

}  // namespace vehreports
