/*
 * Matches a request from a screen against an ordered table of rows and answers with a page, the
 * grid name to load it with and the group to enable. The table is written in short form with small
 * helper functions, and Desplegar expands it once, on first use, into plain rows.
 * SeleccionarPagina filters by module, lets Cumple test the row's condition and takes the first
 * row that holds, so the order within a module is part of the logic. PeticionesDeLaTabla walks the
 * same rows the other way, from each row to a request that meets its condition.
 */
#include "app/gridconfig/seleccion_pagina.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace app::gridconfig {

namespace {

using namespace Qt::StringLiterals;

// What a row asks of the request once the module has matched. Each kind reads just some of the
// row's fields, and Cumple and PeticionesDeLaTabla both have to know a new kind: one tests it, the
// other builds a request for it.
enum class TCondicion {
  Bandera,                   // the request flag
  Siempre,                   // any request under the module
  PagCombus,                 // the vehicle fuel tab = valor
  PagHistoCombus,            // the vehicle fuel history tab = valor
  EquiYBandera,              // PantallaEquiActual = equi and the flag
  EquiDistintoYBandera,      // PantallaEquiActual <> equi and the flag
  EquiYCombusEqui,           // PantallaEquiActual = equi and the equipment fuel tab = valor
  EquiYPagHistoCombusEqui,   // PantallaEquiActual = equi and the equipment fuel history tab = valor
};

// One rule of the table. Fields that the row's condition does not read are left at zero or empty
// and have no effect on the match.
struct TFila {
  std::uint8_t modulo;
  TCondicion condicion;
  QString bandera;
  // The tab number to compare with. Its base depends on the condition: the vehicle fuel tabs and
  // both histories count from 0, the equipment fuel tabs from 1.
  int valor;
  int equi;
  QString hoja;
  QString rejilla;
  int grupo;            // the orders page: the one group enabled
  bool serie = false;   // stands for three rows, one per fuel line (see Serie)
};

// A row chosen by the screen's flag, which is "fConfig" and the grid's name.
TFila F(std::uint8_t modulo, const char16_t* hoja, const char16_t* rejilla, int grupo = -1) {
  // The same text serves as grid name and as the end of the flag: "GridVehi" gives the flag
  // "fConfigGridVehi".
  const QString r = QString::fromUtf16(rejilla);
  return {modulo, TCondicion::Bandera, u"fConfig"_s + r, 0, 0, QString::fromUtf16(hoja), r, grupo};
}
// A row whose flag names the screen instead of the grid.
TFila FB(std::uint8_t modulo, const char16_t* bandera, const char16_t* hoja, const char16_t* rejilla) {
  // Needed where several screens share a grid name. GridEqui is asked for under modules 52, 57, 60
  // and 63, each with its own flag.
  return {modulo, TCondicion::Bandera, QString::fromUtf16(bandera), 0, 0, QString::fromUtf16(hoja),
          QString::fromUtf16(rejilla), -1};
}
// Builds the rows that do not depend on the flag alone. The tab value comes before the equipment
// page and both are plain int, so swapping them compiles without complaint and yields a row that
// matches the wrong request.
TFila Cond(std::uint8_t modulo, TCondicion c, int valor, int equi, const char16_t* bandera, const char16_t* hoja,
           const char16_t* rejilla) {
  return {modulo, c, QString::fromUtf16(bandera), valor, equi, QString::fromUtf16(hoja), QString::fromUtf16(rejilla),
          -1};
}
// The three fuel-line tabs of a screen: the row's flag, sheet and grid take
// the numbers 1 to 3 at their end and its tab value counts up from its own.
TFila Serie(TFila fila) {
  // Only marks the row; Desplegar does the numbering.
  fila.serie = true;
  return fila;
}

// Replaces each marked row by three consecutive ones and copies the others unchanged, so the order
// of the table is kept. The equipment fuel row starts at tab value 1 and becomes TsCombusEqui1 to
// 3 for the values 1 to 3; the equipment history row starts at 0 and becomes TsHistoCombusE1 to 3
// for the values 0 to 2.
std::vector<TFila> Desplegar(std::initializer_list<TFila> fuente) {
  std::vector<TFila> filas;
  for (const TFila& fila : fuente) {
    if (!fila.serie) {
      filas.push_back(fila);
      continue;
    }
    for (int n = 1; n <= 3; ++n) {
      TFila f = fila;
      const QString numero = QString::number(n);
      // A row without a flag stays without one. Otherwise "1" would become its flag and
      // PeticionesDeLaTabla would put it in the request.
      if (!f.bandera.isEmpty()) f.bandera += numero;
      f.valor += n - 1;
      f.hoja += numero;
      f.rejilla += numero;
      // The copy is a finished row and must not look like one that still has to be expanded.
      f.serie = false;
      filas.push_back(f);
    }
  }
  return filas;
}

const std::vector<TFila>& Tabla() {
  using C = TCondicion;
  // Within a module, rows that test the flag must come before rows that ignore it. Under module 77
  // the tab is 0 by default, so if the fuel history series came first, a request with
  // "fConfigGridHistoMatri" would match TsHistoCombusV1 and never reach its own page. Module 58
  // follows the same order with its equipment list rows.
  static const std::vector<TFila> filas = Desplegar({
      F(19, u"TsMatriculas", u"GridVehi"),
      F(19, u"TsRepuMatri", u"GridRepuMatri"),
      F(15, u"TsManttoVehi", u"GridManttoVehi"),
      F(15, u"TsHorasManttoVehi", u"GridHorasManttoVehi"),
      F(15, u"TsHistoManttoVehi", u"GridHistoMantto"),
      F(15, u"TsManttoPdteVehi", u"GridManttoPendiente"),
      F(15, u"TsHistoMatri", u"GridHistoMatri"),
      F(15, u"TsArtiRep", u"GridArtiRep"),
      F(15, u"TsRepuManttoVehi", u"GridRepuManttoVehi"),
      F(16, u"TsAveriasVehi", u"GridAverias"),
      F(16, u"TsHorasAverVehi", u"GridHorasRepAverVehi"),
      F(16, u"TsRepuAverVehi", u"GridRepuAverVehi"),
      F(16, u"TsRepExtAverVehi", u"GridRepExtAverVehi"),
      F(16, u"TsHistoAverVehi", u"GridHistoAverias"),
      F(16, u"TsHistoMatri", u"GridHistoMatri"),
      F(16, u"TsArtiRep", u"GridArtiRep"),
      F(0, u"TsMatriVehi", u"GridMatri"),
      F(0, u"TsEmpresas", u"GridEmpresas"),
      F(0, u"TsEmpreServ", u"GridEmpreServ"),
      F(0, u"TsPropietarios", u"GridPropietarios"),
      F(0, u"TsPersonal", u"GridPersonal"),
      F(18, u"TsRuedas", u"GridNeu"),
      F(18, u"TsHorasRepRuedas", u"GridHorasRepRuedas"),
      F(18, u"TsRepuRuedasVehi", u"GridRepuRuedas"),
      F(18, u"TsHistoNeu", u"GridHistoRuedas"),
      F(18, u"TsHistoMatri", u"GridHistoMatri"),
      F(18, u"TsArtiRep", u"GridArtiRep"),
      Cond(20, C::PagCombus, 0, 0, u"", u"TsCombusVehi", u"GridCombus"),
      Cond(20, C::PagCombus, 1, 0, u"", u"TsCombusVehi2", u"GridCombus2"),
      Cond(20, C::PagCombus, 2, 0, u"", u"TsCombusVehi3", u"GridCombus3"),
      F(77, u"TsHistoMatri", u"GridHistoMatri"),
      Serie(Cond(77, C::PagHistoCombus, 0, 0, u"", u"TsHistoCombusV", u"GridHistoCombus")),
      F(23, u"TsRutas", u"GridRutas"),
      F(23, u"TsItinerarioRuta", u"GridItinerariosRuta"),
      F(23, u"TsGastoRuta", u"GridGastosRuta"),
      Serie(F(23, u"TsCombusRuta", u"GridCombusRuta")),
      F(23, u"TsHistoRutas", u"GridHistoRutas"),
      F(23, u"TsHistoMatri", u"GridHistoMatri"),
      F(69, u"TsStockRepu", u"GridStockRep"),
      F(69, u"TsEntradaRep", u"GridEntradaRep"),
      F(69, u"TsHistoEntraRep", u"GridHistoEntradaRep"),
      F(69, u"TsArtiRep", u"GridArtiRep"),
      F(69, u"TsSaleRep", u"GridSalidaRep"),
      F(69, u"TsHistoSaleRep", u"GridHistoSalidaRep"),
      F(26, u"TsPedidos", u"GridPedidos", 0),
      F(26, u"TsPedidos", u"GridMatPed", 1),
      Cond(45, C::Siempre, 0, 0, u"", u"TsHistoSaleCombus", u"GridHistoSaleCombus"),
      Cond(76, C::Siempre, 0, 0, u"", u"TsSaleCombus", u"GridSaleCombus"),
      F(25, u"TsEquipos", u"GridEquipos"),
      FB(52, u"fConfigGridEquiMantto", u"TsEquiMantto", u"GridEqui"),
      F(52, u"TsManttoEqui", u"GridManttoEqui"),
      F(52, u"TsHorManttoEqui", u"GridHorManttoEqui"),
      F(52, u"TsMatManttoEqui", u"GridMatManttoEqui"),
      Cond(52, C::EquiYBandera, 0, 5, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      Cond(52, C::EquiYBandera, 0, 5, u"fConfigGridHistoManttoEqui", u"TsHistoMttoEqui", u"GridHistoManttoEqui"),
      Cond(52, C::EquiDistintoYBandera, 0, 5, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      FB(57, u"fConfigGridEquiAverias", u"TsEquiMantto", u"GridEqui"),
      F(57, u"TsAveriasEqui", u"GridAveriasEqui"),
      F(57, u"TsHorAverEqui", u"GridHorAverEqui"),
      F(57, u"TsRepuAverEqui", u"GridRepuAverEqui"),
      F(57, u"TsRepExtAverEqui", u"GridTrabExtEqui"),
      Cond(57, C::EquiYBandera, 0, 71, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      F(57, u"TsHistoAverEqui", u"GridHistoAveriasEqui"),
      F(57, u"TsArtiRep", u"GridArtiRep"),
      Cond(58, C::EquiYBandera, 0, 58, u"fConfigGridEquiCombus", u"TsEquiMantto", u"GridEqui"),
      Serie(Cond(58, C::EquiYCombusEqui, 1, 58, u"", u"TsCombusEqui", u"GridCombusEqui")),
      Cond(58, C::EquiYBandera, 0, 79, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      Serie(Cond(58, C::EquiYPagHistoCombusEqui, 0, 79, u"", u"TsHistoCombusE", u"GridHistoCombusEqui")),
      FB(60, u"fConfigGridEquiControles", u"TsEquiMantto", u"GridEqui"),
      F(60, u"TsControlEqui", u"GridControlesEqui"),
      Cond(60, C::EquiYBandera, 0, 90, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      FB(63, u"fConfigGridEquiTrabajos", u"TsEquiMantto", u"GridEqui"),
      Cond(63, C::EquiYBandera, 0, 80, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      F(61, u"TsHistoMatri", u"GridHistoMatri"),
      F(72, u"TsIntervMtto", u"GridIntervalosMtto"),
      F(28, u"TsAccidentes", u"GridAccidentesVehi"),
      F(28, u"TsArtiRep", u"GridArtiRep"),
      F(28, u"TsHorasAcciVehi", u"GridHorasRepAcciVehi"),
      F(28, u"TsRepuAcciVehi", u"GridRepuAcciVehi"),
      F(28, u"TsRepExtAcciVehi", u"GridRepExtAcciVehi"),
      F(28, u"TsHistoAcciVehi", u"GridHistoAcciVehi"),
      F(28, u"TsHistoMatri", u"GridHistoMatri"),
      F(8, u"TsStockMinRep", u"GridStockMinRep"),
      F(47, u"TsHistoMatri", u"GridHistoMatri"),
      F(48, u"TsHistoMatri", u"GridHistoMatri"),
  });
  return filas;
}

// Tests the row's condition only; the caller has already compared the module.
bool Cumple(const TFila& f, const TPeticionGrid& p) {
  // Exact, case-sensitive comparison. It is worked out for every row, but the conditions that go
  // by tab alone, and Siempre, disregard it.
  const bool bandera = p.Bandera == f.bandera;
  switch (f.condicion) {
    case TCondicion::Bandera: return bandera;
    case TCondicion::Siempre: return true;
    case TCondicion::PagCombus: return p.PagCombus == f.valor;
    case TCondicion::PagHistoCombus: return p.PagHistoCombus == f.valor;
    case TCondicion::EquiYBandera: return p.PantallaEquiActual == f.equi && bandera;
    // The parts catalogue under module 52: the flag counts on any equipment page except 5.
    case TCondicion::EquiDistintoYBandera: return p.PantallaEquiActual != f.equi && bandera;
    case TCondicion::EquiYCombusEqui: return p.PantallaEquiActual == f.equi && p.CombusEqui == f.valor;
    case TCondicion::EquiYPagHistoCombusEqui: return p.PantallaEquiActual == f.equi && p.PagHistoCombusEqui == f.valor;
  }
  // Reached only if the condition holds a value outside the enumeration, in which case the row
  // does not match.
  return false;
}

}  // namespace

// Example: module 19 with the flag "fConfigGridRepuMatri" passes over the first row, whose flag
// differs, and stops at the second, giving the page TsRepuMatri, the grid GridRepuMatri and group
// -1.
std::optional<TSeleccion> SeleccionarPagina(const TPeticionGrid& peticion) {
  for (const TFila& f : Tabla()) {
    if (f.modulo != peticion.ModuloActual || !Cumple(f, peticion)) continue;
    const TPaginaGrid* pagina = BuscarPagina(f.hoja);
    // A row whose sheet has no page is passed over and the search goes on, so a selection returned
    // from here has a page that is not null.
    if (pagina == nullptr) continue;
    // The grid name comes from the row and not from the page, because one page can serve several
    // grids: TsEquiMantto names GridEqui but is also loaded with GridHistoEqui.
    return TSeleccion{pagina, f.rejilla, f.grupo};
  }
  return std::nullopt;
}

// The inverse of Cumple: fills in what the row's condition reads and leaves the other tab fields
// at their defaults. The requests come in table order, after the series have been expanded.
std::vector<TPeticionGrid> PeticionesDeLaTabla() {
  std::vector<TPeticionGrid> peticiones;
  for (const TFila& f : Tabla()) {
    TPeticionGrid p;
    p.ModuloActual = f.modulo;
    p.Bandera = f.bandera;
    // The narrowing loses nothing with the values in the table, the largest of which is 90.
    p.PantallaEquiActual = static_cast<std::uint8_t>(f.equi);
    p.Rejilla = f.rejilla;
    switch (f.condicion) {
      case TCondicion::PagCombus: p.PagCombus = f.valor; break;
      case TCondicion::PagHistoCombus: p.PagHistoCombus = f.valor; break;
      case TCondicion::EquiYCombusEqui: p.CombusEqui = f.valor; break;
      case TCondicion::EquiYPagHistoCombusEqui: p.PagHistoCombusEqui = f.valor; break;
      // This condition wants an equipment page other than the row's own, which was copied in above
      // and would make it fail. 52 works because the row excludes page 5.
      case TCondicion::EquiDistintoYBandera: p.PantallaEquiActual = 52; break;
      // The remaining conditions read nothing beyond the flag and the equipment page, both already
      // set.
      default: break;
    }
    peticiones.push_back(p);
  }
  return peticiones;
}

}  // namespace app::gridconfig
