// Fuel pages: a vehicle (or machine) uses up to three fuels, the fuel of
// order N always recorded in the fuel tables' columns with the suffix N.
// The fuel screens show one page per column group, captioned with the
// fuel's name. A fuel-page set (one per screen family) keeps, for each
// page, the fuel's name, code, own-tank flag, the column it shows
// (OrdenCombus, 0 when the page is not in use) and whether it is shown; the
// pages themselves (visible, caption, active page) are a plain value the
// window binds to its page control.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"

namespace calc {

struct TPestanaCombus {
  QString NombreCombus;
  int OrdenCombus = 0;
  int CodCombus = 0;
  bool CombusPropio = false;
  bool PestanaUsada = false;
  bool IndicadorLinea = false;
};

struct FuelPageSet {
  std::array<TPestanaCombus, 3> paginas;
};

// A page control's three pages: visible, caption, and the active page
// (0..2, -1 none).
struct TPaginas {
  std::array<bool, 3> visible{};
  std::array<QString, 3> titulo;
  int activa = -1;
};

// One fuel assigned to the vehicle or machine.
struct TCombusAsignado {
  int orden = 0;
  int codigo = 0;
  QString nombre;
  bool propio = false;
};

// Pages by order: every row takes the page of its order (1..3); a page no
// row takes is hidden and cleared (not in use, column 0), its name, code
// and own-tank flag kept.
void PestanasPorOrden(const std::vector<TCombusAsignado>& combustibles, FuelPageSet& set, TPaginas& paginas);
// Pages by position (route and equipment histories): the k-th fuel goes on
// page k; `solo_activa` (equipment history) sets the column only of the
// active page.
void PestanasPorPosicion(const std::vector<TCombusAsignado>& combustibles, FuelPageSet& set, TPaginas& paginas,
                         bool solo_activa);

// The fuels of a vehicle, machine or their histories, by ascending order.
std::vector<TCombusAsignado> CombustiblesVehiculo(const CalcContext& ctx, int vehiculo);
std::vector<TCombusAsignado> CombustiblesEquipo(const CalcContext& ctx, int equipo);
std::vector<TCombusAsignado> CombustiblesHistoVehiculo(const CalcContext& ctx, int vehiculo, int combustible);
std::vector<TCombusAsignado> CombustiblesHistoEquipo(const CalcContext& ctx, int equipo);

// The editor's line page for the page active on the list (0..2), or none:
// the first page in use from the active one on.
std::optional<int> PaginaEditor(const FuelPageSet& set, int activa_lista);

// The readings and notes tabs of the vehicle fuel screens (page 0
// "Kilómetros", page 1 hours, pages 2..4 the notes of lines 1..3) for the
// vehicle's counting kind and the active fuel page.
void PestanasControlMantto(int control_mantto, int pagina_combus, std::array<bool, 5>& visible, int& activa);

}  // namespace calc
