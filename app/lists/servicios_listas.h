// The list services of the running program: the page states of the windows
// that exist, the page codes with their secondary windows, the vehicle
// scroll dispatch, the picture flags, and the page refreshes that filter a
// page's tables to the current vehicle or equipment and the page's
// criteria, then write its caption line, counts, totals and actions.
//
// Each refresh acts only under its own page code and writes only into the
// page's state registered under that code (a page whose window does not
// exist is skipped). The page windows keep their criteria and pass them.
// The shell wires this object in as its IServiciosListas: the scroll of
// Matriculas dispatches to the vehicle-side page on screen, the scroll of
// Equipos1 refreshes the equipment page.
#pragma once

#include <QDate>
#include <functional>
#include <map>

#include "app/calc/calc_context.h"
#include "app/calc/pestanas_combus.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/codigos_pantalla.h"
#include "app/lists/conexion.h"
#include "app/lists/estado_pagina.h"
#include "app/lists/sumas.h"
#include "app/lists/totales_lineas.h"
#include "app/shell/servicios.h"

namespace engine {
class TEngineTable;
}

namespace app::shell {
class TBasesDatos;
struct TEstadoPrograma;
}  // namespace app::shell

namespace app::lists {

// A page's usual criteria: keys above 0 and valid dates take part.
struct TCriteriosPagina {
  int Taller = 0;
  int Conductor = 0;
  int Grupo = 0;    // breakdown group
  int Tipo = 0;     // control type
  int Servicio = 0; // route service
  int Estado = -1;  // -1: no state criterion
  QDate Desde, Hasta;
  // The second date range: the hours of the readings pages, the expiry of
  // the protective equipment.
  QDate Desde2, Hasta2;
  int Empresa = 0;      // control company
  int Herramienta = 0;  // tool-allotment history
  int Persona = 0;      // protective equipment: the person
  int Equipo = 0;       // protective equipment: the item
  // Fuel criteria of the fuel pages and histories; the fuel history's
  // second tank and the tank line it tests.
  TCriteriosCombus Combus;
  int Deposito2 = 0, LineaDeposito = 0;
  // The company-filter text of the vehicle list ("" when none).
  QString TextoEmpresa;
  bool Filtrado() const {
    return Taller > 0 || Conductor > 0 || Grupo > 0 || Tipo > 0 || Estado >= 0 || Desde.isValid() || Hasta.isValid();
  }
};

class TServiciosListas : public shell::IServiciosListas {
 public:
  TServiciosListas(shell::TEstadoPrograma& estado, shell::TBasesDatos& bases);
  // Takes back the scroll handlers it installed.
  ~TServiciosListas() override;
  TServiciosListas(const TServiciosListas&) = delete;
  TServiciosListas& operator=(const TServiciosListas&) = delete;

  TPageRegistry Paginas;
  TPageCodes Codigos;
  TDespachoVehiculo Despacho;
  TImagenesPresentes Imagenes{};
  // The pictures folder (the program's "Imagenes").
  QString RutaImagenes;

  // ---- Vehicle side
  // Accidents (28): filtered to the current vehicle and the criteria, the
  // current accident's pictures, vehicle line, count, the newest record
  // current (unless an edit just ended), total; actions whatever the code.
  void RefrescarAccidentes(const TCriteriosPagina& c);
  // Breakdowns (16): the current vehicle's breakdowns by state, dates,
  // workshop and group, vehicle line, count, the newest current (unless an
  // edit just ended), "Total Averías: ".
  void RefrescarAverias(const TCriteriosPagina& c);
  // Vehicle controls (61): the current vehicle's controls by type and
  // renewal dates, count, "Importe Total: ", actions; the renewal allowed
  // only within the controls' notice days (Dias_Seg) of the expiry, and
  // never without controls.
  void RefrescarControles(const TCriteriosPagina& c);
  // Route sheets (23): by driver, service and departure dates, vehicle
  // line, the newest current, "Total Ruta: ", actions.
  void RefrescarRutas(const TCriteriosPagina& c);
  // Maintenance intervals (72): the current vehicle's intervals, count,
  // actions.
  void RefrescarIntervalosMantto();
  // Parts stock (22): StockRep by the stock criteria, its count.
  struct TCriteriosStock {
    int Grupo = 0, Codigo = 0, Proveedor = 0;
    QDate Desde, Hasta;
    QString ConStock, Revisado;  // "SI" / "NO"
  };
  void RefrescarStockRepu(const TCriteriosStock& c);
  // The current article: on the stock page its two pictures and actions;
  // otherwise on the article window (PaginaArticulos, while it is open).
  void MostrarDatosStockRepu();
  TPageState* PaginaArticulos = nullptr;
  // Fines (47): vehicle line, fines of the current vehicle, count, total.
  void RefrescarMultas(const TCriteriosPagina& c);
  // Fine history (87): the history's fines of the history vehicle
  // `vehiculoHistorico` (0: all), its counts and total into the fine
  // history page.
  void RefrescarHistoMultas(int vehiculoHistorico, const TCriteriosPagina& c);
  // Maintenance (15, 59): filtered, vehicle line, count, newest current,
  // "Total Mantto.: "; the move to history disabled while the vehicle list
  // shows retired vehicles.
  void RefrescarMantto(const TCriteriosPagina& c);

  // The scroll of the history vehicles (HistoMatriculas): the history page
  // on screen refreshes for the history vehicle V (its COD_MATRI). Pages
  // register their refresh under their code; the fine history (87) is
  // registered here.
  void RegistrarHistoria(std::uint8_t codigo, std::function<void(int vehiculo)> refresco);
  void RefrescarHistoMatriculas();

  // Maintenance history (81), on each move of HistoMantto: its five line
  // tables filtered to the current maintenance, the line totals of that
  // maintenance for the history vehicle, the vehicle's total and the
  // window's actions.
  void HistoManttoAfterScroll(const TCriteriosPagina& c);

  // Vehicles (19): the current vehicle's drivers, tools, fuels and parts,
  // its photograph, the company-filter text, the vehicle-list actions.
  void RefrescarMatriculas(const TCriteriosPagina& c);
  // Vehicle fuel (20) for the fuel column `columna` (0..3): the fuel pages,
  // the filter, the consumption figures, the readings tabs, the tank
  // counter, counts and actions.
  void RefrescarCombustible(const TCriteriosPagina& c, int columna, long long vehiculos, bool remolque);
  // The vehicle scroll under 20: the window's vehicle, the fuel pages, the
  // refresh for the active page's column.
  void MostrarCombustibleVehiculo();
  // Readings (48) by the vehicle's counting kind: kilometre or hour mode.
  void RefrescarKmHoras(const TCriteriosPagina& c);
  // Protective equipment (44) and its expiry list (100).
  void RefrescarEpi(const TCriteriosPagina& c);
  // Tyres (18) and the current tyre record's display.
  void RefrescarRuedas(const TCriteriosPagina& c);
  void MostrarDatosRuedas(const TCriteriosPagina& c);
  // The pending-maintenance list's move (under 59): the row's vehicle
  // becomes current (its maintenance page follows) and its pending tasks
  // are listed.
  void FiltrarManttoPdteVehiculo();
  // The control-expiry list's move: the row's vehicle becomes current, its
  // controls are listed on the vehicle controls window with the expiring
  // control's type current.
  void RefrescarCaducaControles();
  // Equipment controls (60) of `equipo`.
  void RefrescarControlesEqui(int equipo, const TCriteriosPagina& c);
  // The fuel pages of the vehicle fuel screen.
  calc::FuelPageSet PestanasCombusVehi;
  // The main window's page (its vehicle count panel), while it exists.
  TPageState* PaginaPrincipal = nullptr;
  // Stores a grid's current layout under its name (the window's grid).
  std::function<void(const QString& rejilla)> GuardarRejilla;
  // The shared calculations' view of this program's databases and state.
  calc::CalcContext Contexto() const;

  // ---- Record displays: the current record's lines and totals
  void MostrarDatosMantto();
  void MostrarDatosAveria();
  void MostrarDatosAccidente();
  void MostrarDatosAveriasEqui();
  // Route sheet (23) and route history (50) displays and their fuel grids.
  void MostrarDatosRuta();
  void RefrescarCombusRuta(int ruta, const QDate& desde, const QDate& hasta);
  void MostrarDatosHistoRuta();
  void RefrescarHistoCombusRuta(int ruta, const QDate& desde, const QDate& hasta);
  calc::FuelPageSet PestanasCombusRuta, PestanasHistoRutas, PestanasHistoCombus;

  // ---- Histories (under the history vehicle V)
  void MostrarDatosHistoMantto(int vehiculoHistorico, const TCriteriosPagina& c);
  void MostrarDatosHistoAverias(int vehiculoHistorico, const TCriteriosPagina& c);
  void RefrescarHistoRuedas(int vehiculoHistorico, const TCriteriosPagina& c);
  void RefrescarHistoCombus(int vehiculoHistorico, const TCriteriosPagina& c);
  void RefrescarHistoRutas(int vehiculoHistorico, const TCriteriosPagina& c);
  void RefrescarHistoControles(int vehiculoHistorico, const TCriteriosPagina& c);
  void MostrarDatosHistoAccidentes(int vehiculoHistorico, const TCriteriosPagina& c);
  void RefrescarHistoDotacion(int vehiculoHistorico, const TCriteriosPagina& c);
  void MostrarHistoKmHoras(int vehiculoHistorico, const TCriteriosPagina& c);
  // The accident history's move: documents, total, the page's lines.
  void MostrarHistoAccidenteActual(const TCriteriosPagina& c);
  double TotalHistoAccidentes(int vehiculoHistorico, const TCriteriosPagina& c) const;
  // The tool-allotment history's total label (the window's own text).
  std::function<QString(int vehiculo, const TCriteriosPagina& c)> TextoImporteTotalDotacion;

  // ---- Purchase orders: the order's lines, counts and total on each move
  void MostrarTotalPedido();
  void MostrarTotalPedidoHisto();

  // ---- Equipment side: the page shown by PantallaEquiActual
  // Register (25): the equipment's fuels and intervals, its actions and
  // count. Maintenance (52): the current equipment's maintenance and the line
  // totals of its current record; without equipment nothing is listed and
  // every total is emptied. Works (63): adding only with equipment.
  void MostrarDatosEquipo(const TCriteriosPagina& c);
  // The pending equipment maintenance (49): its tasks for the equipment of
  // the current pending row, and the maintenance of that equipment.
  void RefrescarManttoPdteEqui();
  // The current equipment maintenance's lines and totals (52).
  void MostrarDatosManttoEqui();
  // Equipment histories (5, 71, 79, 80, 90) under the archived equipment.
  void MostrarDatosHistoEquipo();
  void MostrarDatosHistoManttoEqui(int mantenimiento, int taller, const QDate& desde, const QDate& hasta);
  void MostrarDatosHistoManttoEquiActual();
  void MostrarDatosHistoAverEqui();
  calc::FuelPageSet PestanasCombusEqui, PestanasHistoCombusEqui;

  // ---- shell::IServiciosListas
  void InstalarManejadores(shell::TBasesDatos& bases, shell::TEstadoPrograma& estado) override;
  void RefrescarPagina(shell::TEstadoPrograma& estado) override;
  void ConfiguracionCambiada(const shell::TConfig& antes, const shell::TConfig& ahora) override;

  // The criteria the registered pages last refreshed with (RefrescarPagina
  // reuses them).
  TCriteriosPagina& CriteriosDe(std::uint8_t codigo) { return criterios_[codigo]; }

 private:
  engine::TEngineTable& Tabla(const char* nombre) const;
  long long Filas(const char* tabla) const;
  void Acciones(TPageState* pagina, const TConteosRegistro& conteos) const;
  void ManttoEquipo(TPageState* pagina, const TCriteriosPagina& c);
  // Filters the record's child tables and writes its three line totals.
  void MostrarLineas(TPageState* pagina, const struct TLineasRegistro& lineas, int registro, int clave,
                     const QDate& desde, const QDate& hasta);
  void ModoKilometros(TPageState* pagina, const TCriteriosPagina& c, int vehiculo, bool historia);
  void ModoHoras(TPageState* pagina, const TCriteriosPagina& c, int vehiculo, bool historia);
  void RegistrarHistorias();
  // prefix + the controls' total of the page's criteria + " ".
  QString TextoTotalControl(const QString& prefijo, int clave, const TCriteriosPagina& c, const QString& tabla,
                            int empresa) const;
  QString TextoTotalManttoEqui(int equipo, const TCriteriosPagina& c) const;
  void LineasManttoEqui_(TPageState* pagina, const TCriteriosPagina& c);
  void CombustibleEquipo(TPageState* pagina, const TCriteriosPagina& c);
  void HistoCombusEquipo(TPageState* pagina, int equipo, const TCriteriosPagina& c);
  int VehiculoHistorico() const;
  void LineasHistoMantto_(TPageState* pagina, int vehiculo, const TCriteriosPagina& c);
  void MostrarPedido(const char* pedidos, const char* lineas, const char* codigoPedido, std::uint8_t pagina);
  void CombusRuta(bool historia, int ruta, int vehiculo, int columna, const QDate& desde, const QDate& hasta);

  shell::TEstadoPrograma& estado_;
  shell::TBasesDatos& bases_;
  TConexion principal_;
  TSumas sumas_;
  TTotalesLineas totales_;
  std::map<std::uint8_t, TCriteriosPagina> criterios_;
  std::map<std::uint8_t, std::function<void(int)>> historias_;
  std::vector<engine::TEngineTable*> instalados_;
};

}  // namespace app::lists
