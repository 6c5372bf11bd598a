// The windows the main window opens through its actions, as interfaces that
// later modules fill: module pages, catalogue lists, notice screens, the
// vehicle editor, and the grid-layout step run for every open grid at
// close. Until a module is built the main window shows a placeholder.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform::grid {
class TDBGrid;
}

namespace app::shell {

// The fifteen notice actions, in the order of the notices popup.
enum class TAccionAviso : std::uint8_t {
  ManttoPdte, ControlPendiente, FaltaCombus, FaltaMonedaCombus, CaducaEpi, StockMinRepu, ManttoPdteEqui,
  CaducaControlesEqui, CaducaPerConducir, CaducaTarConductor, CaducaDesTar, CaducaPuntosCon, CaducaCap,
  CaducaContrato, CaducaAdr
};

// The catalogue (auxiliary-table) actions.
enum class TCatalogo : std::uint8_t {
  Cargos, Descuentos, Impuestos, GruposRepu, Proveedores, Talleres, Empresas, EquiposEpi, Combustibles,
  TipoVehi, Marcas, Modelos, LocaVehi, Propietarios, EmpreServ, TareasMantto, OtrasTareasMantto,
  GrupoAverias, Servicios,
  FormasPagoCombus, DepositosCombus, SurtidoresCombus, TiposControl,
  MedidasNeu, LocaNeu,
  MarcasEqui, ModelosEqui, TiposEqui, LocaEqui, TareasManttoEqui, OtrasTareasManttoEqui,
  ClientesRuta, ItinerariosRuta, ServicioRuta, TipoGastoRuta,
  TiposControlEqui
};

// The main window's filter actions; the page on screen is refreshed after
// each.
enum class TAccionFiltro : std::uint8_t {
  FiltroMatri, FiltroHistoMatri, EliminarFiltroHistoMatri, FiltroHistoEquipos, EliminarFiltroHistoEquipos,
  EliminarFiltroMatri
};

// A list grid the main window saves the layout of at close.
struct TGridAbierto {
  QString Nombre;  // the ParamGrid name
  platform::grid::TDBGrid* Grid = nullptr;
  // A grid that is no TDBGrid (a plain table widget) stores its own widths
  // and visibility through this, in place of IDisenoGrids::CerrarGrid.
  std::function<void()> Guardar = nullptr;
};

// A module's page window, created once in its tab sheet.
class IPaginaModulo {
 public:
  virtual ~IPaginaModulo() = default;
  // Creates the module's window in `hoja` the first time, shows it again
  // later.
  virtual void Mostrar(QWidget* hoja) = 0;
  // Its grids, for the layout step at close.
  virtual std::vector<TGridAbierto> Grids() const = 0;
};

class IVentanasModulos {
 public:
  virtual ~IVentanasModulos() = default;
  // The page of module `modulo` (a ModuloActual code: 19 vehicles, 15
  // maintenance ...), or null when the module is not built yet.
  virtual IPaginaModulo* Pagina(std::uint8_t modulo) = 0;
  // Shows the catalogue list modally; true when it exists.
  virtual bool AbrirCatalogo(TCatalogo catalogo) = 0;
  // Shows a notice screen modally; true when it exists.
  virtual bool MostrarAviso(TAccionAviso aviso) = 0;
  // The personnel list, modal.
  virtual bool AbrirPersonal() = 0;
  // The vehicle editor: 1 add, 2 edit, 3 delete.
  virtual bool EditarVehiculo(int modo) = 0;
  // The filter dialogs of the vehicle and history lists (and the removal of
  // a history filter); true when it exists.
  virtual bool Filtrar(TAccionFiltro) { return false; }
  // Whether that filter action can run now (a history filter's removal only
  // while the filter is set).
  virtual bool FiltroHabilitado(TAccionFiltro) { return true; }
  // A module's main-window action by name; true when a module has it.
  virtual bool EjecutarAccion(const char*) { return false; }
};

// The close step of the grid-layout protocol (list services).
class IDisenoGrids {
 public:
  virtual ~IDisenoGrids() = default;
  // The saved layout laid on a grid the shell itself shows.
  virtual void AbrirGrid(const TGridAbierto&) {}
  virtual void CerrarGrid(const TGridAbierto& grid) = 0;
};

}  // namespace app::shell
