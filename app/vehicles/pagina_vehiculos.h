// The vehicles page (TFormMatriculas, "Matriculas", page code 19): the
// vehicle list under the program's vehicle filter, with the detail tabs of
// the current vehicle. VehiclesPage holds the page's rules and writes what
// the window shows into the page state registered under 19:
//   PnlNumReg                 the vehicles listed
//   LblEstado                 the filter's state caption
//   LblControlMantto          "Kilómetros", "Horas", "Kilómetros y Horas"
//   hint of GridVehi          "DOBLE CLICK para Editar Registro" and the filter
//   PcVisualizar              the detail tab shown (0..7)
//   actions                   by the vehicles listed and the current row;
//                             AccionEliminarFiltroEmpre while a criterion is set
// The windows it opens (vehicle editor, filter and deletion dialogs, find
// dialog, column chooser) come through hooks, so the rules run without a
// window. Actions that add, change or delete check the user's right when
// they run and otherwise show the missing-right message.
//
// Config.ini, section "Matriculas": PnlBdAux (height of the detail area),
// OrdenIndice (the index a title click chose), PaginaInfo (the tab shown).
// Each show reads the vehicle filter from "FiltroMatri" with the page's own
// rule: a missing number reads "0" (so no saved state lists the vehicles in
// service), a blank date keeps the date criterion the program had.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/busqueda_lista.h"
#include "app/kit/columnas_pagina.h"
#include "app/kit/orden_columnas.h"
#include "app/vehicles/filtro_vehiculos.h"

namespace engine {
class TEngineTable;
}

namespace app::lists {
class TPageState;
struct TCriteriosPagina;
}  // namespace app::lists

namespace vehicles {

inline constexpr std::uint8_t kPaginaVehiculos = 19;

// The detail tabs, in order.
inline constexpr int kPestanasVehiculo = 8;
const QStringList& PestanasVehiculo();
enum TPestanaVehiculo { kVehiculo = 0, kDatosTecnicos, kCombustibles, kConductores, kDotacion, kPropietario,
                        kRepuestos, kNotas };

// Section "Matriculas" of Config.ini.
struct TAjustesPaginaVehiculos {
  int AlturaDetalle = 0;  // PnlBdAux
  QString OrdenIndice;
  int PaginaInfo = 0;
};
TAjustesPaginaVehiculos LeerAjustesPaginaVehiculos(const QString& configIni);

// The vehicle filter as the page reads it each time it is shown.
CriteriosFiltroVehi LeerCriteriosPagina(const QString& configIni, const CriteriosFiltroVehi& anteriores);

// The expiry updates of every show: a vehicle in service whose leaving
// date has come becomes "4" (Baja Definitiva); a fixed-term person in
// service whose leaving date has come becomes "2". The tables written.
calc::TTablasEscritas ActualizarCaducidades(const calc::CalcContext& ctx);

// CONTROL_MANTTO 0 "Kilómetros", 1 "Horas", 2 "Kilómetros y Horas", else "".
QString TextoControlMantto(int control);

// The index a click on a column title of GridVehi sets ("" for none).
std::string IndiceDeColumna(const std::string& campo);
// The orders the titles of GridVehi give.
std::span<const kit::TOrdenColumna> OrdenesVehiculos();
// The column chooser's request of GridVehi (its own page under 19).
const kit::TPeticionColumnas& PeticionColumnasVehi();

class VehiclesPage {
 public:
  struct TEnlaces {
    // The list services' refresh of the page (detail tables, picture).
    std::function<void(const app::lists::TCriteriosPagina&)> RefrescarMatriculas;
    // The vehicle editor (1 add, 2 edit): whether it was accepted, with the
    // kilometres before and after.
    struct TEdicion {
      bool aceptado = false;
      int km_anteriores = 0, km_actuales = 0;
    };
    std::function<TEdicion(int modo)> EditarVehiculo;
    // The filter and deletion dialogs, modal; the filter's result: accepted.
    std::function<bool()> Filtrar;
    std::function<void()> Eliminar;
    // The find dialog on Matriculas (0 new search, 1 find next) with the
    // caption word: found.
    kit::TBusquedaLista::TDialogo Buscar;
    // The column chooser of GridVehi: accepted.
    std::function<bool()> ElegirColumnas;
    // The main window's notices.
    std::function<void()> RefrescarAvisos;
    // The maintenance notices of a vehicle whose kilometres changed.
    std::function<void(int vehiculo)> RecalcularAvisosVehiculo;
    // The saved column layouts of the four detail grids, laid out again
    // after an accepted add or edit (the editor's tab lists share them).
    std::function<void()> AplicarColumnasDetalle;
  };

  VehiclesPage(const calc::CalcContext& ctx, app::lists::TPageState& pagina, engine::TEngineTable& matriculas,
               TEnlaces enlaces = {});

  // Declares the page's actions in its state (done by the constructor).
  static const QStringList& Acciones();

  // Showing the page (first time and every later one).
  void FormShow();
  // After the current vehicle changed (the table's scroll) or a refresh.
  // Without `detalles` only the page's own texts and actions: the vehicle's
  // details are left to the vehicle scroll dispatch.
  void Refrescar(bool detalles = true);
  void MuestraNumRegistros();
  bool HayFiltro() const;
  QString TextoControlMantto() const;
  const CriteriosFiltroVehi& Criterios() const { return criterios_; }

  // ---- Actions
  void AccionAnadirMatri();
  void AccionEditarMatri();
  void AccionEliminarMatri();
  void AccionBuscarMatri();
  void AccionBuscarSiguienteMatri();
  void AccionFiltroEmpresa();
  void AccionEliminarFiltroEmpre();
  // After the filter dialog was accepted (here or from the main window).
  void TrasFiltrar();
  void AccionDocEscaneadoA();
  void AccionDocAsociados();
  void AccionOcultarColumnas();

  // ---- Window events
  void ClickTitulo(const std::string& campo);
  std::string Orden() const { return orden_.Indice().toStdString(); }
  // Of GridVehi's columns (their fields in column order) the one whose
  // title shows regular (-1: every title bold).
  int TituloNormal(const QStringList& campos) const { return orden_.TituloNormal(campos); }
  void CambiarPestana(int pestana);
  void MoverSeparador(int altura);

 private:
  bool ConDerecho(bool derecho) const;
  void AccionesRegistro(bool filtrado);
  void HintRejilla();
  QString Texto(const char* campo) const;
  QString Ini() const;

  const calc::CalcContext& ctx_;
  app::lists::TPageState& pagina_;
  engine::TEngineTable& matriculas_;
  TEnlaces enlaces_;
  CriteriosFiltroVehi criterios_;
  kit::TOrdenColumnas orden_;
  kit::TBusquedaLista busqueda_{QStringLiteral("Matriculas")};
};

}  // namespace vehicles
