// The vehicle fuel page ("Combustible", page code 20): the refuellings of
// the vehicle current in the main window, one tab per fuel line the
// vehicle uses, each listing the refuellings of that line with its 21
// columns, filtered by the page's criteria and sorted by the line's saved
// order; below, the consumption figures of the listed rows and the counter
// of the current refuelling's tank.
//
// The page writes what it shows into its TPageState (count, vehicle line,
// consumption labels, grid hint, actions) and keeps its criteria and its
// three sort orders in the section "CombusVehi" of the workstation's
// Config.ini. The window asks it before opening the refuelling editor and
// tells it the editor's outcome.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/pagina_documento.h"
#include "app/calc/pestanas_combus.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "app/lists/estado_pagina.h"

namespace calc {
class TConsulta;
}
namespace engine {
class TDataSet;
}

namespace fuel {

inline constexpr std::uint8_t kPaginaCombustible = 20;
// The fuel history screen's page code while it is open ('M').
inline constexpr std::uint8_t kPaginaHistoCombustible = 77;
inline constexpr int kColumnasCombus = 21;

// The fields of the grid's columns for fuel line n (1..3), in grid order.
std::array<std::string, kColumnasCombus> CamposColumnasCombus(int linea);
// The grid's column titles ("Combustible", "Fecha" ... "Repostado por...").
const std::array<const char*, kColumnasCombus>& TitulosColumnasCombus();
// "GridCombus", "GridCombus2", "GridCombus3".
QString NombreGridCombus(int linea);

// One listed refuelling: its code, route, the line's tank and notes, and
// the texts of the 21 columns.
struct TFilaCombus {
  int codigo = 0;
  int cod_ruta = 0;
  int deposito = 0;
  QString notas;
  std::array<QString, kColumnasCombus> textos;
};

class TPaginaCombustible {
 public:
  // historico: the fuel history screen's twin (HistoCombustible of an
  // archived vehicle, HistoMatriculas.COD_MATRI; its fuels from
  // HistoCombusUsaVehi; its criteria in the section "HistoCombusVehi";
  // the table's order).
  TPaginaCombustible(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini,
                     bool historico = false);
  bool Historico() const { return historico_; }

  // Show: the criteria and sort orders from Config.ini, the vehicle's fuel
  // tabs (the first in use active), its refuellings. The live page is page
  // 20; the history page 77 until Cerrar gives back the page it replaced.
  void Mostrar(int vehiculo);
  void Cerrar();
  // The refuellings of the active tab again (the current one kept when
  // still listed, else the last).
  void Refrescar();
  // Tab change (0..2): a hidden tab changes nothing.
  void CambiarPestana(int pagina);
  // The current refuelling (its tank counter follows).
  void Seleccionar(int codigo);

  int Vehiculo() const { return vehiculo_; }
  const calc::TPaginas& Pestanas() const { return pestanas_; }
  // The active tab 0..2 (-1 when the vehicle has no fuel).
  int Activa() const { return pestanas_.activa; }
  // The fuel line of the active tab (1..3, 0 none).
  int Linea() const { return pestanas_.activa >= 0 ? pestanas_.activa + 1 : 0; }
  // element n-1 is n when the vehicle has a fuel in line n, else 0.
  std::array<int, 3> LineasCombus() const;
  const std::vector<TFilaCombus>& Filas() const { return filas_; }
  int Actual() const { return actual_; }
  // The saved sort index of line n (1..3), empty for the table's order.
  const QString& Orden(int linea) const;
  const TFiltroCombusVehi& Filtro() const { return filtro_; }
  // The Config.ini section of the criteria.
  const char* SeccionFiltro() const { return Seccion(); }
  bool HayFiltro() const { return historico_ ? HayFiltroHistoCombus(filtro_) : HayFiltroCombus(filtro_); }
  // The tank counter of the current refuelling's line ("Contador
  // Depósito"), none when the line drew on no own tank.
  std::optional<double> ContadorDeposito() const { return contador_; }

  // A column title clicked (the column 0..20 of the active grid): the date,
  // tank and payment columns choose the line's index; the name is saved
  // either way.
  void OrdenarPorColumna(int columna);
  // "Buscar Matrícula" / "Buscar Siguiente": `buscar` searches the listed
  // refuellings of the active tab (a data set in the list's order, on the
  // current one); the one it stops on becomes current. True when found;
  // false with nothing listed.
  bool Buscar(const std::function<bool(engine::TDataSet&)>& buscar);
  // The filter dialog's Aceptar (the dialog saved it): the rows again.
  void FiltroAceptado(const TFiltroCombusVehi& filtro);
  // "Eliminar Filtro": every criterion to none, saved; the rows again.
  void EliminarFiltro();

  // The page's checks before the editor: rights, fuels, empty list, route
  // rows (messages shown; false refuses). In the history, PuedeEliminar is
  // the check of "Registro Seleccionado": the right and a listed row.
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  // After the editor closed with Aceptar: the vehicle's counters and next
  // maintenance after an add or edit of `codigo`, the rows again, the
  // saved refuelling current after an add or edit.
  void TrasEditor(int modo, int codigo);

 private:
  void Pintar();
  // The active tab's rows as listed (criteria, order) into `q`.
  void AbrirFilas(calc::TConsulta& q, int linea) const;
  const char* Tabla() const { return historico_ ? "HistoCombustible" : "Combustible"; }
  const char* Seccion() const { return historico_ ? kSeccionHistoCombusVehi : kSeccionCombusVehi; }

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  bool historico_ = false;
  int vehiculo_ = 0;
  calc::TPaginas pestanas_;
  std::array<QString, 3> ordenes_;
  TFiltroCombusVehi filtro_;
  std::vector<TFilaCombus> filas_;
  int actual_ = 0;
  std::optional<double> contador_;
  kit::TPantallaHistorico pantalla_;
};

}  // namespace fuel
