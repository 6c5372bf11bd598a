// The chooser's pages as data and the page selection table.
#include <gtest/gtest.h>

#include <QSet>

#include "app/gridconfig/paginas_grid.h"
#include "app/gridconfig/seleccion_pagina.h"

namespace app::gridconfig {
namespace {

// The page list is checked for size, for repeated names and for the length of its grid names, and
// then a sample of pages is checked for box counts. The name is looked up before it is inserted,
// so a repeated page is reported by name.
TEST(PaginasGrid, EveryPageOnceWithItsBoxCountAndNoUnrequestedPage) {
  const auto& paginas = PaginasGrid();
  EXPECT_EQ(paginas.size(), 69u) << "71 pages less the two no list asks for";
  QSet<QString> hojas;
  for (const TPaginaGrid& p : paginas) {
    EXPECT_FALSE(hojas.contains(p.Hoja)) << p.Hoja.toStdString();
    hojas.insert(p.Hoja);
    // Twenty characters is the longest grid name accepted here; a new page with a longer one fails
    // with that name in the message.
    for (const TGrupoCasillas& g : p.Grupos) EXPECT_LE(g.Rejilla.size(), 20) << g.Rejilla.toStdString();
  }
  // A page left out of the list is answered with a null pointer, so callers have to test the
  // result before using it.
  EXPECT_EQ(BuscarPagina("TsHerramientas"), nullptr);
  EXPECT_EQ(BuscarPagina("TsIntervalosEqui"), nullptr);
  // The counts are per page and not per group: TsPedidos has two groups and is expected to total
  // 13.
  const std::pair<const char*, int> cuentas[] = {
      {"TsMatriculas", 9},       {"TsAveriasVehi", 14},  {"TsCombusVehi", 18},    {"TsPedidos", 13},
      {"TsHistoManttoVehi", 6},  {"TsHistoAverEqui", 5}, {"TsRepExtAverEqui", 20}, {"TsPersonal", 15},
      {"TsSaleRep", 12},         {"TsHistoSaleRep", 12}, {"TsEmpresas", 12},       {"TsCombusRuta2", 13},
      {"TsRepExtAcciVehi", 20},  {"TsEquiMantto", 5},    {"TsControlEqui", 5},     {"TsHistoCombusE3", 13},
  };
  for (const auto& [hoja, cuenta] : cuentas) {
    const TPaginaGrid* p = BuscarPagina(hoja);
    ASSERT_NE(p, nullptr) << hoja;
    EXPECT_EQ(p->TotalCasillas(), cuenta) << hoja;
  }
}

// The key is what ConfigGrid stores as the column name, while the caption is what the user reads.
// Rewording a caption is harmless, but changing a key cuts the box off from its saved row.
TEST(PaginasGrid, BoxesWhoseCaptionIsNotTheirColumnKey) {
  struct Caso {
    const char* hoja;
    const char* titulo;
    const char* clave;
  };
  // Similar pages do not share spellings: "Tipo descuento" stands for "% Dcto." on one page and "%
  // Descto." on another, and "Própio" differs from its key by an accent. In the last two cases
  // caption and key are equal, which pins the exact text.
  const Caso casos[] = {
      {"TsHorasManttoVehi", "Tipo descuento", "% Dcto."},
      {"TsHorAverEqui", "Tipo descuento", "% Descto."},
      {"TsAveriasVehi", "Estado", "E"},
      {"TsAveriasVehi", "Entrada", "Fecha Entrada"},
      {"TsAveriasVehi", "Salida", "Fecha Salida"},
      {"TsHistoManttoVehi", "Importe", "Importe Total"},
      {"TsSaleCombus", "Tipo de Vehículo", "Tipo"},
      {"TsHistoSaleCombus", "Tipo de Vehículo", "Tipo"},
      {"TsHistoNeu", "Km. Sustitución", "Kilómetros"},
      {"TsEmpresas", "CIF/NIF", "C.I.F / N.I.F"},
      {"TsCombusEqui1", "Combus. Própio", "Combus. Propio"},
      {"TsSaleRep", "Matrícula Vehi.", "Matrícula Vehi."},
      {"TsHistoSaleRep", "Matrícula Equi.", "Matrícula Equi."},
  };
  for (const Caso& c : casos) {
    const TPaginaGrid* p = BuscarPagina(c.hoja);
    ASSERT_NE(p, nullptr) << c.hoja;
    // Without this flag a misspelt caption would match no box, and the case would pass without
    // comparing anything.
    bool encontrada = false;
    // The search does not stop at the first match, so if a caption appears twice on a page both
    // boxes must carry the expected key.
    for (const TGrupoCasillas& g : p->Grupos)
      for (const TCasilla& b : g.Casillas)
        if (b.Titulo == QString::fromUtf8(c.titulo)) {
          encontrada = true;
          EXPECT_EQ(b.Clave, QString::fromUtf8(c.clave)) << c.hoja << " " << c.titulo;
        }
    EXPECT_TRUE(encontrada) << c.hoja << " " << c.titulo;
  }
  // The boxes that served no column are gone.
  for (const TCasilla& b : BuscarPagina("TsHistoManttoVehi")->Grupos[0].Casillas) {
    EXPECT_NE(b.Clave, "Empresa");
    EXPECT_NE(b.Clave, QString::fromUtf8("Matrícula"));
  }
}

// The tab fields keep the defaults of TPeticionGrid; cases that depend on a tab set them on the
// returned request.
TPeticionGrid Peticion(int modulo, const char* bandera = "", int equi = 0) {
  TPeticionGrid p;
  p.ModuloActual = static_cast<std::uint8_t>(modulo);
  p.Bandera = QString::fromUtf8(bandera);
  p.PantallaEquiActual = static_cast<std::uint8_t>(equi);
  return p;
}

// Each case feeds one request to SeleccionarPagina and checks the page, the grid name and the
// group it returns. Module, flag, equipment screen and tab all take part, so a change made for one
// list can redirect another.
TEST(SeleccionPagina, TheSelectionTable) {
  // When hoja is null no selection is expected, and rejilla and grupo are not read. A grupo of -1
  // means that the request does not single out a group; the orders page uses 0 and 1.
  struct Caso {
    const char* nombre;
    TPeticionGrid peticion;
    const char* hoja;  // nullptr: none
    const char* rejilla;
    int grupo;
  };
  TPeticionGrid combus2 = Peticion(20);
  // This tab number counts from zero: 1 leads to GridCombus2.
  combus2.PagCombus = 1;
  TPeticionGrid histo3 = Peticion(77);
  histo3.PagHistoCombus = 2;
  // The copy keeps the third tab, so the case shows that the flag wins over the tab: it gives
  // TsHistoMatri and not TsHistoCombusV3.
  TPeticionGrid histoMatri77 = histo3;
  histoMatri77.Bandera = "fConfigGridHistoMatri";
  TPeticionGrid equiCombus2 = Peticion(58, "", 58);
  // Here the count starts at one, unlike the other tab fields used in this test: 2 gives the
  // second tab, whereas PagHistoCombusEqui below needs 1 for its second tab.
  equiCombus2.CombusEqui = 2;
  // CombusEqui is left as constructed, and then no page may be chosen, not even the first tab's.
  TPeticionGrid equiSinPestana = Peticion(58, "", 58);
  TPeticionGrid equiHisto = Peticion(58, "", 79);
  equiHisto.PagHistoCombusEqui = 1;
  // Several cases differ in a single field. Module 52 with fConfigGridArtiRep gives nothing on
  // screen 5 but TsArtiRep on screen 52, and fConfigGridPersonal gives its page from module 0 but
  // not from 16. The page alone does not fix the grid either: TsEquiMantto serves both GridEqui
  // and GridHistoEqui.
  const Caso casos[] = {
      {"vehicle list", Peticion(19, "fConfigGridVehi"), "TsMatriculas", "GridVehi", -1},
      {"fuel, second tab", combus2, "TsCombusVehi2", "GridCombus2", -1},
      {"fuel history, third tab", histo3, "TsHistoCombusV3", "GridHistoCombus3", -1},
      {"fuel history's vehicle list, any tab", histoMatri77, "TsHistoMatri", "GridHistoMatri", -1},
      {"equipment breakdown history list", Peticion(57, "fConfigGridHistoAveriasEqui", 71), "TsHistoAverEqui",
       "GridHistoAveriasEqui", -1},
      {"equipment breakdown history's equipment", Peticion(57, "fConfigGridHistoEqui", 71), "TsEquiMantto",
       "GridHistoEqui", -1},
      {"equipment controls history's equipment", Peticion(60, "fConfigGridHistoEqui", 90), "TsEquiMantto",
       "GridHistoEqui", -1},
      {"equipment maintenance equipment list", Peticion(52, "fConfigGridEquiMantto", 52), "TsEquiMantto", "GridEqui", -1},
      {"article picker under maintenance history", Peticion(52, "fConfigGridArtiRep", 5), nullptr, nullptr, -1},
      {"article picker under equipment maintenance", Peticion(52, "fConfigGridArtiRep", 52), "TsArtiRep", "GridArtiRep", -1},
      {"equipment fuel, second tab", equiCombus2, "TsCombusEqui2", "GridCombusEqui2", -1},
      {"equipment fuel, no tab known", equiSinPestana, nullptr, nullptr, -1},
      {"equipment fuel history, second tab", equiHisto, "TsHistoCombusE2", "GridHistoCombusEqui2", -1},
      {"orders", Peticion(26, "fConfigGridPedidos"), "TsPedidos", "GridPedidos", 0},
      {"order lines", Peticion(26, "fConfigGridMatPed"), "TsPedidos", "GridMatPed", 1},
      {"fuel issues", Peticion(76), "TsSaleCombus", "GridSaleCombus", -1},
      {"fuel issue history", Peticion(45), "TsHistoSaleCombus", "GridHistoSaleCombus", -1},
      {"personnel from the main window", Peticion(0, "fConfigGridPersonal"), "TsPersonal", "GridPersonal", -1},
      {"personnel as a picker under breakdowns", Peticion(16, "fConfigGridPersonal"), nullptr, nullptr, -1},
      {"maintenance external work", Peticion(15, "fConfigGridRepExtMttoVehi"), nullptr, nullptr, -1},
      {"tools: no screen asks", Peticion(0, "fConfigGridHerramientas"), nullptr, nullptr, -1},
      {"unknown module", Peticion(99, "fConfigGridVehi"), nullptr, nullptr, -1},
      {"minimum stock", Peticion(8, "fConfigGridStockMinRep"), "TsStockMinRep", "GridStockMinRep", -1},
  };
  for (const Caso& c : casos) {
    const std::optional<TSeleccion> s = SeleccionarPagina(c.peticion);
    if (c.hoja == nullptr) {
      EXPECT_FALSE(s.has_value()) << c.nombre;
      // A case without a page ends here, since the comparisons below would use its null texts.
      continue;
    }
    // The lines below dereference the optional, so an empty one has to end the test here.
    ASSERT_TRUE(s.has_value()) << c.nombre;
    EXPECT_EQ(s->Pagina->Hoja, c.hoja) << c.nombre;
    EXPECT_EQ(s->Rejilla, c.rejilla) << c.nombre;
    EXPECT_EQ(s->Grupo, c.grupo) << c.nombre;
  }
}

}  // namespace
}  // namespace app::gridconfig
