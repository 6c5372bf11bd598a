/*
 * Holds the fixed table of main-window pages and the rules that tie a module code to the program
 * state. PaginaDeModulo searches that table by code, while SeleccionarModulo writes the code into
 * TEstadoPrograma together with the screen codes that go with it. PanelMatriculasVisible reads
 * ModuloActual back from the same state, so it follows whatever SeleccionarModulo last stored
 * there. The other two predicates depend on their arguments alone.
 */
#include "app/shell/modulos_principal.h"

#include "app/shell/estado_programa.h"

namespace app::shell {

const std::vector<TPaginaModulo>& PaginasModulos() {
  static const std::vector<TPaginaModulo> paginas = {
      {modulo::kVehiculos, "TsVehiculos", "Vehículos", "AccionVehiculos", "BtnVehiculos", false},
      {modulo::kMantenimiento, "TsMantto", "Mantenimiento", "AccionMantto", "BtnMantto", false},
      {modulo::kAverias, "TsAverias", "Averías", "AccionAverias", "BtnAverias", false},
      {modulo::kRuedas, "TsRuedas", "Neumáticos", "AccionRuedas", "BtnRuedas", false},
      {modulo::kCombustible, "TsCombustible", "Combustible", "AccionCombustible", "BtnCombustible", false},
      {modulo::kRutas, "TsRutas", "Rutas", "AccionRutas", "BtnRutas", false},
      {modulo::kRepuestos, "TsRepuestos", "Repuestos", "AccionRepuestos", "BtnRepuestos", false},
      {modulo::kAlmacen, "TsAlmacen", "Almacén", "AccionAlmacenRepu", "BtnAlmacenRepu", false},
      {modulo::kAccidentes, "TsAccidentes", "Accidentes", "AccionAccidentes", "BtnAccidentes", false},
      {modulo::kControles, "TsControles", "Controles", "AccionControles", "BtnControles", false},
      {modulo::kLecturas, "TsLecturas", "Km/Horas", "AccionLecturas", "", false},
      {modulo::kMultas, "TsMultas", "Multas", "AccionMultas", "", false},
      {modulo::kIntervalos, "TsIntervalos", "Intervalos", "AccionIntervalos", "", false},
      {modulo::kEquipos, "TsEquipos", "Equipos", "AccionEquipos1", "BtnEquipos", true},
  };
  return paginas;
}

// The pointer leads into the static table, so it stays valid for the rest of the run and the
// caller must not delete it; an unknown code gives null.
const TPaginaModulo* PaginaDeModulo(std::uint8_t codigo) {
  for (const TPaginaModulo& p : PaginasModulos())
    if (p.Codigo == codigo) return &p;
  return nullptr;
}

const std::vector<std::uint8_t>& PaginasEquipos() {
  static const std::vector<std::uint8_t> paginas = {25, 52, 57, 58, 60, 63};
  return paginas;
}

void SeleccionarModulo(TEstadoPrograma& estado, std::uint8_t codigo, std::uint8_t pagina_equipos) {
  estado.ModuloActual = codigo;
  switch (codigo) {
    case modulo::kAverias:
    case modulo::kRuedas:
      estado.PantallaActual = 0;
      break;
    case modulo::kVehiculos:
      estado.PantallaActual = modulo::kVehiculos;
      break;
    case modulo::kEquipos:
      estado.PantallaActual = modulo::kEquipos;
      estado.PantallaEquiActual = pagina_equipos;
      // Returns here because the reset after the switch would overwrite the inner page just
      // stored.
      return;
    // The remaining modules leave PantallaActual as it was: going from vehicles to fuel gives
    // ModuloActual 20, PantallaActual still 19 and PantallaEquiActual 0.
    default:
      break;
  }
  estado.PantallaEquiActual = 0;
}

bool PanelMatriculasVisible(const TEstadoPrograma& estado) { return estado.ModuloActual != modulo::kVehiculos; }

bool PaginaSigueVehiculo(std::uint8_t codigo) {
  switch (codigo) {
    case modulo::kMantenimiento: case modulo::kAverias: case modulo::kRuedas: case modulo::kCombustible:
    case modulo::kRutas: case modulo::kAccidentes: case modulo::kMultas: case modulo::kLecturas:
    case modulo::kControles: case modulo::kIntervalos:
      return true;
    default:
      return false;
  }
}

bool PaginaVisible(const TPaginaModulo& pagina, bool almacen_repu) {
  // Only the parts page depends on the flag; the warehouse page stays visible either way.
  if (pagina.Codigo == modulo::kRepuestos) return !almacen_repu;
  return true;
}

}  // namespace app::shell
