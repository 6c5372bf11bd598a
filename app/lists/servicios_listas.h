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

#include "app/lists/acciones_registro.h"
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
  bool Filtrado() const {
    return Taller > 0 || Conductor > 0 || Grupo > 0 || Tipo > 0 || Estado >= 0 || Desde.isValid() || Hasta.isValid();
  }
};

class TServiciosListas : public shell::IServiciosListas {
 public:
  TServiciosListas(shell::TEstadoPrograma& estado, shell::TBasesDatos& bases);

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

  // ---- Equipment side: the page shown by PantallaEquiActual
  // Register (25): the equipment's fuels and intervals, its actions and
  // count. Maintenance (52): the current equipment's maintenance and the line
  // totals of its current record; without equipment nothing is listed and
  // every total is emptied. Works (63): adding only with equipment.
  void MostrarDatosEquipo(const TCriteriosPagina& c);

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

  shell::TEstadoPrograma& estado_;
  shell::TBasesDatos& bases_;
  TConexion principal_;
  TSumas sumas_;
  TTotalesLineas totales_;
  std::map<std::uint8_t, TCriteriosPagina> criterios_;
  std::map<std::uint8_t, std::function<void(int)>> historias_;
};

}  // namespace app::lists
