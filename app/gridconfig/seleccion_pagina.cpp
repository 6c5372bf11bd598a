#include "app/gridconfig/seleccion_pagina.h"

#include <vector>

namespace app::gridconfig {

namespace {

using namespace Qt::StringLiterals;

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

struct TFila {
  std::uint8_t modulo;
  TCondicion condicion;
  const char16_t* bandera;
  int valor;
  int equi;
  const char16_t* hoja;
  const char16_t* rejilla;
  int grupo;  // the orders page: the one group enabled
};

TFila F(std::uint8_t modulo, const char16_t* bandera, const char16_t* hoja, const char16_t* rejilla, int grupo = -1) {
  return {modulo, TCondicion::Bandera, bandera, 0, 0, hoja, rejilla, grupo};
}
TFila Cond(std::uint8_t modulo, TCondicion c, int valor, int equi, const char16_t* bandera, const char16_t* hoja,
           const char16_t* rejilla) {
  return {modulo, c, bandera, valor, equi, hoja, rejilla, -1};
}

const std::vector<TFila>& Tabla() {
  using C = TCondicion;
  static const std::vector<TFila> filas = {
      F(19, u"fConfigGridVehi", u"TsMatriculas", u"GridVehi"),
      F(19, u"fConfigGridRepuMatri", u"TsRepuMatri", u"GridRepuMatri"),
      F(15, u"fConfigGridManttoVehi", u"TsManttoVehi", u"GridManttoVehi"),
      F(15, u"fConfigGridHorasManttoVehi", u"TsHorasManttoVehi", u"GridHorasManttoVehi"),
      F(15, u"fConfigGridHistoMantto", u"TsHistoManttoVehi", u"GridHistoMantto"),
      F(15, u"fConfigGridManttoPendiente", u"TsManttoPdteVehi", u"GridManttoPendiente"),
      F(15, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(15, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      F(15, u"fConfigGridRepuManttoVehi", u"TsRepuManttoVehi", u"GridRepuManttoVehi"),
      F(16, u"fConfigGridAverias", u"TsAveriasVehi", u"GridAverias"),
      F(16, u"fConfigGridHorasRepAverVehi", u"TsHorasAverVehi", u"GridHorasRepAverVehi"),
      F(16, u"fConfigGridRepuAverVehi", u"TsRepuAverVehi", u"GridRepuAverVehi"),
      F(16, u"fConfigGridRepExtAverVehi", u"TsRepExtAverVehi", u"GridRepExtAverVehi"),
      F(16, u"fConfigGridHistoAverias", u"TsHistoAverVehi", u"GridHistoAverias"),
      F(16, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(16, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      F(0, u"fConfigGridMatri", u"TsMatriVehi", u"GridMatri"),
      F(0, u"fConfigGridEmpresas", u"TsEmpresas", u"GridEmpresas"),
      F(0, u"fConfigGridEmpreServ", u"TsEmpreServ", u"GridEmpreServ"),
      F(0, u"fConfigGridPropietarios", u"TsPropietarios", u"GridPropietarios"),
      F(0, u"fConfigGridPersonal", u"TsPersonal", u"GridPersonal"),
      F(18, u"fConfigGridNeu", u"TsRuedas", u"GridNeu"),
      F(18, u"fConfigGridHorasRepRuedas", u"TsHorasRepRuedas", u"GridHorasRepRuedas"),
      F(18, u"fConfigGridRepuRuedas", u"TsRepuRuedasVehi", u"GridRepuRuedas"),
      F(18, u"fConfigGridHistoRuedas", u"TsHistoNeu", u"GridHistoRuedas"),
      F(18, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(18, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      Cond(20, C::PagCombus, 0, 0, u"", u"TsCombusVehi", u"GridCombus"),
      Cond(20, C::PagCombus, 1, 0, u"", u"TsCombusVehi2", u"GridCombus2"),
      Cond(20, C::PagCombus, 2, 0, u"", u"TsCombusVehi3", u"GridCombus3"),
      F(77, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      Cond(77, C::PagHistoCombus, 0, 0, u"", u"TsHistoCombusV1", u"GridHistoCombus1"),
      Cond(77, C::PagHistoCombus, 1, 0, u"", u"TsHistoCombusV2", u"GridHistoCombus2"),
      Cond(77, C::PagHistoCombus, 2, 0, u"", u"TsHistoCombusV3", u"GridHistoCombus3"),
      F(23, u"fConfigGridRutas", u"TsRutas", u"GridRutas"),
      F(23, u"fConfigGridItinerariosRuta", u"TsItinerarioRuta", u"GridItinerariosRuta"),
      F(23, u"fConfigGridGastosRuta", u"TsGastoRuta", u"GridGastosRuta"),
      F(23, u"fConfigGridCombusRuta1", u"TsCombusRuta1", u"GridCombusRuta1"),
      F(23, u"fConfigGridCombusRuta2", u"TsCombusRuta2", u"GridCombusRuta2"),
      F(23, u"fConfigGridCombusRuta3", u"TsCombusRuta3", u"GridCombusRuta3"),
      F(23, u"fConfigGridHistoRutas", u"TsHistoRutas", u"GridHistoRutas"),
      F(23, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(69, u"fConfigGridStockRep", u"TsStockRepu", u"GridStockRep"),
      F(69, u"fConfigGridEntradaRep", u"TsEntradaRep", u"GridEntradaRep"),
      F(69, u"fConfigGridHistoEntradaRep", u"TsHistoEntraRep", u"GridHistoEntradaRep"),
      F(69, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      F(69, u"fConfigGridSalidaRep", u"TsSaleRep", u"GridSalidaRep"),
      F(69, u"fConfigGridHistoSalidaRep", u"TsHistoSaleRep", u"GridHistoSalidaRep"),
      F(26, u"fConfigGridPedidos", u"TsPedidos", u"GridPedidos", 0),
      F(26, u"fConfigGridMatPed", u"TsPedidos", u"GridMatPed", 1),
      Cond(45, C::Siempre, 0, 0, u"", u"TsHistoSaleCombus", u"GridHistoSaleCombus"),
      Cond(76, C::Siempre, 0, 0, u"", u"TsSaleCombus", u"GridSaleCombus"),
      F(25, u"fConfigGridEquipos", u"TsEquipos", u"GridEquipos"),
      F(52, u"fConfigGridEquiMantto", u"TsEquiMantto", u"GridEqui"),
      F(52, u"fConfigGridManttoEqui", u"TsManttoEqui", u"GridManttoEqui"),
      F(52, u"fConfigGridHorManttoEqui", u"TsHorManttoEqui", u"GridHorManttoEqui"),
      F(52, u"fConfigGridMatManttoEqui", u"TsMatManttoEqui", u"GridMatManttoEqui"),
      Cond(52, C::EquiYBandera, 0, 5, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      Cond(52, C::EquiYBandera, 0, 5, u"fConfigGridHistoManttoEqui", u"TsHistoMttoEqui", u"GridHistoManttoEqui"),
      Cond(52, C::EquiDistintoYBandera, 0, 5, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      F(57, u"fConfigGridEquiAverias", u"TsEquiMantto", u"GridEqui"),
      F(57, u"fConfigGridAveriasEqui", u"TsAveriasEqui", u"GridAveriasEqui"),
      F(57, u"fConfigGridHorAverEqui", u"TsHorAverEqui", u"GridHorAverEqui"),
      F(57, u"fConfigGridRepuAverEqui", u"TsRepuAverEqui", u"GridRepuAverEqui"),
      F(57, u"fConfigGridTrabExtEqui", u"TsRepExtAverEqui", u"GridTrabExtEqui"),
      Cond(57, C::EquiYBandera, 0, 71, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      F(57, u"fConfigGridHistoAveriasEqui", u"TsHistoAverEqui", u"GridHistoAveriasEqui"),
      F(57, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      Cond(58, C::EquiYBandera, 0, 58, u"fConfigGridEquiCombus", u"TsEquiMantto", u"GridEqui"),
      Cond(58, C::EquiYCombusEqui, 1, 58, u"", u"TsCombusEqui1", u"GridCombusEqui1"),
      Cond(58, C::EquiYCombusEqui, 2, 58, u"", u"TsCombusEqui2", u"GridCombusEqui2"),
      Cond(58, C::EquiYCombusEqui, 3, 58, u"", u"TsCombusEqui3", u"GridCombusEqui3"),
      Cond(58, C::EquiYBandera, 0, 79, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      Cond(58, C::EquiYPagHistoCombusEqui, 0, 79, u"", u"TsHistoCombusE1", u"GridHistoCombusEqui1"),
      Cond(58, C::EquiYPagHistoCombusEqui, 1, 79, u"", u"TsHistoCombusE2", u"GridHistoCombusEqui2"),
      Cond(58, C::EquiYPagHistoCombusEqui, 2, 79, u"", u"TsHistoCombusE3", u"GridHistoCombusEqui3"),
      F(60, u"fConfigGridEquiControles", u"TsEquiMantto", u"GridEqui"),
      F(60, u"fConfigGridControlesEqui", u"TsControlEqui", u"GridControlesEqui"),
      Cond(60, C::EquiYBandera, 0, 90, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      F(63, u"fConfigGridEquiTrabajos", u"TsEquiMantto", u"GridEqui"),
      Cond(63, C::EquiYBandera, 0, 80, u"fConfigGridHistoEqui", u"TsEquiMantto", u"GridHistoEqui"),
      F(61, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(72, u"fConfigGridIntervalosMtto", u"TsIntervMtto", u"GridIntervalosMtto"),
      F(28, u"fConfigGridAccidentesVehi", u"TsAccidentes", u"GridAccidentesVehi"),
      F(28, u"fConfigGridArtiRep", u"TsArtiRep", u"GridArtiRep"),
      F(28, u"fConfigGridHorasRepAcciVehi", u"TsHorasAcciVehi", u"GridHorasRepAcciVehi"),
      F(28, u"fConfigGridRepuAcciVehi", u"TsRepuAcciVehi", u"GridRepuAcciVehi"),
      F(28, u"fConfigGridRepExtAcciVehi", u"TsRepExtAcciVehi", u"GridRepExtAcciVehi"),
      F(28, u"fConfigGridHistoAcciVehi", u"TsHistoAcciVehi", u"GridHistoAcciVehi"),
      F(28, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(8, u"fConfigGridStockMinRep", u"TsStockMinRep", u"GridStockMinRep"),
      F(47, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
      F(48, u"fConfigGridHistoMatri", u"TsHistoMatri", u"GridHistoMatri"),
  };
  return filas;
}

bool Cumple(const TFila& f, const TPeticionGrid& p) {
  const bool bandera = p.Bandera == QStringView(f.bandera);
  switch (f.condicion) {
    case TCondicion::Bandera: return bandera;
    case TCondicion::Siempre: return true;
    case TCondicion::PagCombus: return p.PagCombus == f.valor;
    case TCondicion::PagHistoCombus: return p.PagHistoCombus == f.valor;
    case TCondicion::EquiYBandera: return p.PantallaEquiActual == f.equi && bandera;
    case TCondicion::EquiDistintoYBandera: return p.PantallaEquiActual != f.equi && bandera;
    case TCondicion::EquiYCombusEqui: return p.PantallaEquiActual == f.equi && p.CombusEqui == f.valor;
    case TCondicion::EquiYPagHistoCombusEqui: return p.PantallaEquiActual == f.equi && p.PagHistoCombusEqui == f.valor;
  }
  return false;
}

}  // namespace

std::optional<TSeleccion> SeleccionarPagina(const TPeticionGrid& peticion) {
  for (const TFila& f : Tabla()) {
    if (f.modulo != peticion.ModuloActual || !Cumple(f, peticion)) continue;
    const TPaginaGrid* pagina = BuscarPagina(QString::fromUtf16(f.hoja));
    if (pagina == nullptr) continue;
    return TSeleccion{pagina, QString::fromUtf16(f.rejilla), f.grupo};
  }
  return std::nullopt;
}

std::vector<TPeticionGrid> PeticionesDeLaTabla() {
  std::vector<TPeticionGrid> peticiones;
  for (const TFila& f : Tabla()) {
    TPeticionGrid p;
    p.ModuloActual = f.modulo;
    p.Bandera = QString::fromUtf16(f.bandera);
    p.PantallaEquiActual = static_cast<std::uint8_t>(f.equi);
    p.Rejilla = QString::fromUtf16(f.rejilla);
    switch (f.condicion) {
      case TCondicion::PagCombus: p.PagCombus = f.valor; break;
      case TCondicion::PagHistoCombus: p.PagHistoCombus = f.valor; break;
      case TCondicion::EquiYCombusEqui: p.CombusEqui = f.valor; break;
      case TCondicion::EquiYPagHistoCombusEqui: p.PagHistoCombusEqui = f.valor; break;
      case TCondicion::EquiDistintoYBandera: p.PantallaEquiActual = 52; break;
      default: break;
    }
    peticiones.push_back(p);
  }
  return peticiones;
}

}  // namespace app::gridconfig
