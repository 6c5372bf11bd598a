// The stock screen offscreen: its family panel (add and rename through the
// families' catalogue editor, moving there filters the list, deleting a
// family with its articles) and its search actions (in the view, repeated,
// and without filters through "Buscar en Stock de Repuestos"); a long list
// reads only the rows it shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/calc/calc_datos.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/form_buscar_stock_todos.h"
#include "app/warehouse/forms/form_stock_repu.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/app/warehouse/forms/filas_leidas.h"

namespace warehouse::testing::pantalla_stock_test {
namespace {

// The family editor is the catalogues' window, reached through the
// registry.
class PantallaStockTest : public AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    catalogos::forms::RegistrarCatalogos(app::shell::Registro());
  }
};

// The families' editor answered with a name typed and Aceptar.
common::TModalesSimulados::Responder NombreFamilia(const QString& nombre) {
  return [nombre](common::tFormBase& ventana) {
    auto& ed = dynamic_cast<catalogos::forms::TFormEdCatalogo&>(ventana);
    QLineEdit* edit = ed.Edit("GRUPO");
    edit->setText(nombre);
    emit edit->textEdited(nombre);
    ed.BtnAceptar()->click();
    return ed.result();
  };
}

QString Familia(const TFormStockRepu& w) {
  QTableWidget* g = w.GridFamilias();
  return g->currentRow() < 0 ? QString() : g->item(g->currentRow(), 0)->text();
}

TEST_F(PantallaStockTest, FamilyPanelAddsRenamesFiltersAndDeletes) {
  estado().Config.Familia_Repu = true;
  TFormStockRepu w(ctx());
  w.Refrescar();
  EXPECT_EQ(w.NumFamilias()->text(), "0");
  {
    // An article needs a family first.
    common::TRespuestasSimuladas respuestas;
    w.Accion("AccionAnadeArticulo")->trigger();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "Debe añadir una Familia");
  }
  for (const char* nombre : {"filtros", "bujias"}) {
    common::TModalesSimulados modales(NombreFamilia(nombre));
    w.Accion("AccionAnadeGrupo")->trigger();
  }
  EXPECT_EQ(w.NumFamilias()->text(), "2");
  EXPECT_EQ(w.GridFamilias()->item(0, 0)->text(), "BUJIAS");  // by name, in capitals
  EXPECT_EQ(Familia(w), "BUJIAS");                           // the one added last
  const int bujias = w.Vista().Familia();
  const int filtros = w.GridFamilias()->item(1, 0)->data(Qt::UserRole).toInt();
  Articulo("FILTRO ACEITE", 5.0, 4.0, {{"GRUPO", filtros}, {"S_GRUPO", "FILTROS"}, {"REFERENCIA", "CO-1"},
                                       {"STOCK_MINIMO", 3.0}});
  Articulo("FILTRO AIRE", 5.0, 4.0, {{"GRUPO", filtros}, {"S_GRUPO", "FILTROS"}, {"REFERENCIA", "XCO-2"}});
  Articulo("BUJIA", 5.0, 4.0, {{"GRUPO", bujias}, {"S_GRUPO", "BUJIAS"}, {"REFERENCIA", "BU-1"}});

  // Moving to a family lists its articles, with the current one's figures.
  w.Refrescar();
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  w.GridFamilias()->setCurrentCell(1, 0);
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  w.Grid()->setCurrentCell(0, 0);
  EXPECT_EQ(w.findChild<QLabel*>("DbTotal")->text(), "21,78");
  EXPECT_EQ(w.findChild<QLabel*>("DbStockMinimo")->text(), "3,00");
  EXPECT_EQ(w.findChild<QLabel*>("DbTipoImpuesto")->text(), "21,00");
  {
    // A picture whose file is gone.
    Cambiar("StockRep", w.CodigoActual(), {{"IMAGEN1", carpeta_ + "/no_existe.jpg"}});
    w.Grid()->setCurrentCell(1, 0);
    w.Grid()->setCurrentCell(0, 0);
    common::TRespuestasSimuladas respuestas;
    w.Accion("AccionAmpliarImagen1")->trigger();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
  }

  // Renaming the family through its editor carries the name to its articles.
  {
    common::TModalesSimulados modales(NombreFamilia("filtros aceite"));
    w.Accion("AccionEditarGrupo")->trigger();
  }
  EXPECT_EQ(Familia(w), "FILTROS ACEITE");
  EXPECT_EQ(Textos("StockRep", "S_GRUPO", " Where Grupo = " + std::to_string(filtros)),
            (std::vector<std::string>{"FILTROS ACEITE", "FILTROS ACEITE"}));

  // Deleting it (after the question) takes its articles; the list then
  // shows the family left.
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  w.Accion("AccionEliminaGrupo")->trigger();
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea eliminar la familia: FILTROS ACEITE");
  EXPECT_EQ(w.NumFamilias()->text(), "1");
  EXPECT_EQ(Familia(w), "BUJIAS");
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(Contar("StockRep"), 1);
}

TEST_F(PantallaStockTest, SearchesInTheViewRepeatAndWithoutFilters) {
  estado().Config.Familia_Repu = true;
  const int filtros = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int bujias = Insertar("GruposRepu", {{"GRUPO", "BUJIAS"}});
  const int a = Articulo("CORREA ALTERNADOR", 1.0, 1.0, {{"GRUPO", filtros}});
  Articulo("FILTRO", 1.0, 1.0, {{"GRUPO", filtros}});
  const int c = Articulo("CORREA DISTRIBUCION", 1.0, 1.0, {{"GRUPO", filtros}});
  const int b = Articulo("BUJIA", 1.0, 1.0, {{"GRUPO", bujias}, {"REFERENCIA", "NGK-77"}});
  TFiltroStock f;
  f.familia = filtros;
  GuardarFiltroStock(estado().RutaConfigIni(), f);
  TFormStockRepu w(ctx());
  w.Refrescar();
  QAction* repetir = w.Accion("AccionRepiteBuscarRepuesto");
  EXPECT_FALSE(repetir->isEnabled());
  EXPECT_FALSE(w.findChild<QPushButton*>("BtnRepetirBuscar")->isEnabled());
  w.Grid()->setCurrentCell(2, 0);
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      ventana.findChild<QLineEdit*>("EditTexto")->setText("correa");
      return static_cast<int>(QDialog::Accepted);
    });
    w.Accion("AccionBuscaRepuesto")->trigger();
  }
  // A new search starts at the first row; the repeat continues after the
  // current one.
  EXPECT_EQ(w.CodigoActual(), a);
  EXPECT_TRUE(repetir->isEnabled());
  repetir->trigger();
  EXPECT_EQ(w.CodigoActual(), c);

  // Without filters: a reference nobody has keeps the dialog open; the
  // bujia's reference shows its family alone, with it current.
  std::vector<int> resultados;
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = dynamic_cast<TFormBuscarStockTodos&>(ventana);
    EXPECT_EQ(d.windowTitle(), "Buscar en Stock de Repuestos");
    for (const char* texto : {"zz", "ngk"}) {
      d.EditReferencia()->setText(texto);
      d.BtnAceptar()->click();
      resultados.push_back(d.result());
    }
    return d.result();
  });
  w.Accion("AccionBucarTodos")->trigger();
  EXPECT_EQ(resultados, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, "La Referencia no existe");
  EXPECT_EQ(Familia(w), "BUJIAS");
  EXPECT_EQ(w.CodigoActual(), b);
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_TRUE(w.findChild<QPushButton*>("BtnEliminarFiltro")->isEnabled());
}

// A list longer than the screen: its count and every row are there, but
// only the rows painted (or asked for) are read, each written as the whole
// list wrote it; the rows further down are read when scrolled to, in the
// order the title chose and within the filter.
TEST_F(PantallaStockTest, ALongListReadsOnlyTheRowsItShows) {
  // Families in use, none made: every article is listed and the saved
  // filter applies.
  estado().Config.Familia_Repu = true;
  constexpr int kArticulos = 240;
  const double revisado = calc::DiaMotor(QDate(2026, 3, 9));
  std::vector<int> codigos;
  for (int i = 0; i < kArticulos; ++i) {
    const std::string n = std::to_string(1000 + i);
    codigos.push_back(Articulo("ART " + n, i % 3 == 0 ? 0.0 : 2.5, 1.0,
                               {{"REFERENCIA", "R-" + n}, {"REVISADO", i % 2 == 0}, {"FECHA_REV", revisado},
                                {"ESTANTERIA", "E" + std::to_string(i % 7)}}));
  }
  TFormStockRepu w(ctx());
  w.resize(900, 600);
  w.show();
  w.Refrescar();
  QTableWidget* g = w.Grid();
  g->viewport()->repaint();
  const auto leidas = [g] { return almacen_testing::FilasLeidas(*g); };
  EXPECT_EQ(w.NumRegistros()->text(), QString::number(kArticulos));
  ASSERT_EQ(g->rowCount(), kArticulos);
  EXPECT_GT(leidas(), 0);
  EXPECT_LT(leidas(), 60);
  EXPECT_EQ(g->item(kArticulos - 1, 0), nullptr);
  EXPECT_EQ(w.CodigoActual(), codigos.front());

  // The last row, reached: read, current, with its figures below.
  g->setCurrentCell(kArticulos - 1, 0);
  g->viewport()->repaint();
  EXPECT_EQ(w.CodigoActual(), codigos.back());
  ASSERT_NE(g->item(kArticulos - 1, 2), nullptr);
  const int ultima = kArticulos - 1;  // not revised, with stock
  EXPECT_EQ(g->item(ultima, 0)->text(), "");
  EXPECT_EQ(g->item(ultima, 1)->text(), "09/03/2026");
  EXPECT_EQ(g->item(ultima, 2)->text(), "R-1239");
  EXPECT_EQ(g->item(ultima, 3)->text(), "ART 1239");
  EXPECT_EQ(g->item(ultima, 4)->text(), "2,50");
  EXPECT_EQ(g->item(ultima, 11)->text(), "E1");
  EXPECT_EQ(w.findChild<QLabel*>("DbCantidad")->text(), "2,50");
  EXPECT_LT(leidas(), 120);

  // By reference, revised and with stock only: the count and the rows
  // follow the order and the filter.
  w.OrdenarPor(2);
  TFiltroStock f;
  f.existencias = "SI";
  f.revisado = "SI";
  GuardarFiltroStock(estado().RutaConfigIni(), f);
  w.Refrescar();
  g->viewport()->repaint();
  int esperadas = 0;
  for (int i = 0; i < kArticulos; ++i) esperadas += (i % 3 != 0 && i % 2 == 0) ? 1 : 0;
  EXPECT_EQ(w.NumRegistros()->text(), QString::number(esperadas));
  ASSERT_EQ(g->rowCount(), esperadas);
  ASSERT_NE(g->item(0, 0), nullptr);
  EXPECT_EQ(g->item(0, 0)->text(), "SI");
  EXPECT_EQ(g->item(0, 2)->text(), "R-1002");
  // The article current before is outside the new view: the list starts at
  // its first row without reading the rest to look for it.
  EXPECT_EQ(g->currentRow(), 0);
  EXPECT_LT(leidas(), 60);
  g->setCurrentCell(esperadas - 1, 0);
  EXPECT_EQ(g->item(esperadas - 1, 2)->text(), "R-1238");
}

}  // namespace
}  // namespace warehouse::testing::pantalla_stock_test
