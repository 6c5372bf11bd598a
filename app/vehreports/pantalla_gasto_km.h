// The cost screen's rules ("Gasto Kilómetros/Hora: <plate>"): the nine
// rows of the vehicle that is current in the vehicle list, the limit date
// "Hasta" kept in section "GastoKm" (key FechaAl, "dd/mm/yyyy" or empty)
// of the workstation's settings, the moves through the vehicle list (its
// filter and order as the vehicles page has them) and the two prints.
//
// The restored date computes once when the screen shows; afterwards every
// complete date the user enters computes at once (also the first), a
// partial one only clears the limit for the next computation.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/progreso.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehreports/gasto_km.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

class TPantallaGastoKm {
 public:
  TPantallaGastoKm(const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina,
                   kit::IProgreso* progreso = nullptr);

  // Showing: the saved date read (a text that is no date reads as none)
  // and the current vehicle computed.
  void Mostrar();

  QString Titulo() const;  // "Gasto Kilómetros/Hora: " + the plate
  const QDate& FechaAl() const { return fecha_al_; }
  bool EliminarAlHabilitado() const { return fecha_al_.isValid(); }

  // The date edit's text: a partial text clears the limit (nothing
  // computed); a complete date is saved and computed; a complete text that
  // is no date is refused with its message, the limit as it was.
  enum class TCambioFecha { Incompleta, Calculada, Incorrecta };
  TCambioFecha CambiarFecha(const QString& texto);
  // Delete in the edit or "Eliminar Al": no limit, saved, computed.
  void EliminarFecha();

  // The navigator over the vehicle list.
  enum class TMovimiento { Primero, Anterior, Siguiente, Ultimo };
  bool PuedeMover(TMovimiento m) const;
  void Mover(TMovimiento m);
  int Vehiculo() const { return actual_; }
  // The vehicle list's codes, in its order (as the page shows it).
  const std::vector<int>& ListaVehiculos() const { return lista_; }

  // GastoKm, for the grid.
  engine::TEngineTable& Tabla() { return gasto_km_.t(); }
  long long Registros() const;
  QString TextoGastoKm() const;    // "%.3n" of the sum of GASTO_KM
  QString TextoGastoHora() const;  // likewise GASTO_HORA

  // "Vehículo Seleccionado": the rows as they stand. "Todos los
  // Vehículos": every vehicle of the vehicle filter's state (5: "0" to "3",
  // none: all), by plate, then the current vehicle computed again (also
  // after an error). None after "No hay datos para listar" when there is
  // nothing to print. "Todos los Vehículos" reads each source once for
  // the whole selection; stopped by the user, it prints nothing and
  // leaves none of its rows.
  std::optional<platform::report::PreparedReport> ImprimirVehiculo();
  std::optional<platform::report::PreparedReport> ImprimirTodos();

  // Computes the current vehicle again.
  void Recalcular(kit::TTituloProgreso titulo = kit::TTituloProgreso::Actualizando);

 private:
  void GuardarFechaAl() const;
  void VaciarGastoKm();
  void LeerVehiculoActual();
  std::optional<platform::report::PreparedReport> Informe();

  calc::CalcContext ctx_;
  kit::IProgreso* progreso_;
  calc::TTabla gasto_km_;
  std::vector<int> lista_;  // the vehicle list's codes, in its order
  int actual_;
  std::optional<TVehiculoGastoKm> vehiculo_;
  QDate fecha_al_;
  TTotalesGastoKm totales_;
};

}  // namespace vehreports
