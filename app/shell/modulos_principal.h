// The module pages of the main window and the page codes its module
// actions set.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace app::shell {

struct TEstadoPrograma;

// Module codes (ModuloActual) of the main window's pages.
namespace modulo {
inline constexpr std::uint8_t kMantenimiento = 15;
inline constexpr std::uint8_t kAverias = 16;
inline constexpr std::uint8_t kRuedas = 18;
inline constexpr std::uint8_t kVehiculos = 19;
inline constexpr std::uint8_t kCombustible = 20;
inline constexpr std::uint8_t kRutas = 23;
inline constexpr std::uint8_t kEquipos = 25;
inline constexpr std::uint8_t kAccidentes = 28;
inline constexpr std::uint8_t kMultas = 47;
inline constexpr std::uint8_t kLecturas = 48;
inline constexpr std::uint8_t kControles = 61;
inline constexpr std::uint8_t kRepuestos = 8;
inline constexpr std::uint8_t kAlmacen = 69;
inline constexpr std::uint8_t kIntervalos = 72;
}  // namespace modulo

struct TPaginaModulo {
  std::uint8_t Codigo;
  const char* Pagina;   // the tab sheet's name in PcPrincipal
  const char* Titulo;   // tab caption
  const char* Accion;   // the module action's name
  const char* Boton;    // its tool button, empty when none
  bool LadoEquipos;     // an equipment-side page
};

// In page order: vehicles, maintenance, breakdowns, tyres, fuel, routes,
// parts, warehouse, accidents, controls, readings, fines, intervals,
// equipment.
const std::vector<TPaginaModulo>& PaginasModulos();
const TPaginaModulo* PaginaDeModulo(std::uint8_t codigo);

// The equipment page's inner pages (PcEquiposEqui), by their page codes.
const std::vector<std::uint8_t>& PaginasEquipos();  // 25, 52, 57, 58, 60 (hidden), 63

// The page codes a module action sets before showing its page: ModuloActual
// := the module; PantallaActual := 0 for the breakdowns and tyres modules,
// 19 for the vehicles module, 25 for the equipment module; the vehicle-side
// modules set PantallaEquiActual := 0, the equipment module the shown inner
// page (`pagina_equipos`).
void SeleccionarModulo(TEstadoPrograma& estado, std::uint8_t codigo, std::uint8_t pagina_equipos = 25);

// The vehicle panel is shown on every page but the vehicles page.
bool PanelMatriculasVisible(const TEstadoPrograma& estado);
// The pages that show the records of the vehicle picked in the panel, and
// show them again when another one is picked there (not the vehicles page,
// the parts, warehouse and equipment pages).
bool PaginaSigueVehiculo(std::uint8_t modulo);

// The parts page is offered while the warehouse is not in use; the others
// always.
bool PaginaVisible(const TPaginaModulo& pagina, bool almacen_repu);

}  // namespace app::shell
