// The stock screen's list controller: the family on screen, the saved
// filter and order, the search over every article and the deletion of a
// family with its articles; and the tyre-size catalogue the article editor
// opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/catalogues/lista_catalogo.h"
#include "app/warehouse/vista_stock.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/ini_file.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing::vista_stock_test {
namespace {

class VistaStockTest : public AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    estado().Config.Familia_Repu = true;
    filtros_ = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
    bujias_ = Insertar("GruposRepu", {{"GRUPO", "BUJIAS"}});
  }

  int EnFamilia(const std::string& nombre, int familia, const std::string& referencia, double cantidad = 1.0) {
    return Articulo(nombre, cantidad, 1.0, {{"GRUPO", familia}, {"REFERENCIA", referencia}});
  }

  // The listed articles' CODIGO, in order.
  static std::vector<int> Codigos(TVistaStock& vista) {
    engine::TDataSet& q = vista.Abrir();
    std::vector<int> codigos;
    for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("CODIGO").AsInteger());
    return codigos;
  }

  static std::vector<int> Ordenados(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  int filtros_ = 0, bujias_ = 0;
};

TEST_F(VistaStockTest, FamilyOnScreenIsTheSavedOneOrTheFirstAndSurvivesRemovingTheFilter) {
  const int f1 = EnFamilia("FILTRO ACEITE", filtros_, "FA-1");
  const int f2 = EnFamilia("FILTRO AIRE", filtros_, "FA-2", 0.0);
  const int b1 = EnFamilia("BUJIA", bujias_, "BU-1");
  TVistaStock vista(ctx());
  // Nothing saved: the first family by name.
  vista.Mostrar();
  EXPECT_EQ(vista.Familia(), bujias_);
  EXPECT_EQ(Codigos(vista), std::vector{b1});
  EXPECT_FALSE(vista.Filtro().Hay());

  // A saved family and "with stock": both apply.
  TFiltroStock guardado;
  guardado.familia = filtros_;
  guardado.existencias = "SI";
  GuardarFiltroStock(estado().RutaConfigIni(), guardado);
  vista.Mostrar();
  EXPECT_EQ(vista.Familia(), filtros_);
  EXPECT_EQ(Codigos(vista), std::vector{f1});
  // Moving to another family keeps the rest of the filter, unsaved.
  vista.ElegirFamilia(bujias_);
  EXPECT_EQ(Codigos(vista), std::vector{b1});
  EXPECT_EQ(LeerFiltroStock(estado().RutaConfigIni()), guardado);
  vista.ElegirFamilia(filtros_);
  // Removing the filter saves it cleared and keeps the family on screen.
  vista.EliminarFiltro();
  EXPECT_FALSE(LeerFiltroStock(estado().RutaConfigIni()).Hay());
  EXPECT_EQ(vista.Familia(), filtros_);
  EXPECT_EQ(Ordenados(Codigos(vista)), Ordenados({f1, f2}));

  // A saved family that is gone: the first one.
  guardado.familia = 999;
  guardado.existencias.clear();
  GuardarFiltroStock(estado().RutaConfigIni(), guardado);
  vista.Mostrar();
  EXPECT_EQ(vista.Familia(), bujias_);

  // Without families in use every show starts unfiltered: the saved filter
  // is cleared and every article listed.
  estado().Config.Familia_Repu = false;
  guardado.existencias = "NO";
  GuardarFiltroStock(estado().RutaConfigIni(), guardado);
  vista.Mostrar();
  EXPECT_FALSE(LeerFiltroStock(estado().RutaConfigIni()).Hay());
  EXPECT_EQ(vista.Familia(), 0);
  EXPECT_EQ(Ordenados(Codigos(vista)), Ordenados({f1, f2, b1}));
}

TEST_F(VistaStockTest, FilterDialogFamilyBecomesTheFamilyOnScreen) {
  EnFamilia("FILTRO", filtros_, "FA-1");
  const int b1 = EnFamilia("BUJIA", bujias_, "BU-1");
  const int b2 = EnFamilia("BUJIA LARGA", bujias_, "BU-2", 0.0);
  TVistaStock vista(ctx());
  vista.Mostrar();
  vista.ElegirFamilia(filtros_);
  TFiltroStock f;
  f.familia = bujias_;
  f.existencias = "NO";
  vista.FijarFiltro(f);
  EXPECT_EQ(vista.Familia(), bujias_);
  EXPECT_EQ(Codigos(vista), std::vector{b2});
  // A filter without a family keeps the family on screen.
  f.familia = 0;
  f.existencias = "SI";
  vista.FijarFiltro(f);
  EXPECT_EQ(vista.Familia(), bujias_);
  EXPECT_EQ(Codigos(vista), std::vector{b1});
}

TEST_F(VistaStockTest, TitleOrderIsSavedAndColumnsWithoutOneKeepIt) {
  const int b = EnFamilia("BBB", filtros_, "R-3");
  const int c = EnFamilia("CCC", filtros_, "R-1");
  const int a = EnFamilia("AAA", filtros_, "R-2");
  TVistaStock vista(ctx());
  vista.Mostrar();
  vista.ElegirFamilia(filtros_);
  EXPECT_EQ(vista.Orden().Indice(), "");
  struct TCaso {
    const char* campo;
    const char* indice;
    std::vector<int> orden;
  };
  const TCaso casos[] = {
      {"REFERENCIA", "Orden_Referencia", {c, a, b}},
      {"FILA", "Orden_Referencia", {c, a, b}},  // no order of its own
      {"ARTICULO", "Orden_Articulo", {a, b, c}},
      {"CANTIDAD", "Orden_Articulo", {a, b, c}},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.campo);
    vista.OrdenarPor(caso.campo);
    EXPECT_EQ(vista.Orden().Indice(), caso.indice);
    EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("StockRepu", "IndiceStock", {}), caso.indice);
    EXPECT_EQ(Codigos(vista), caso.orden);
  }
  // The next show reads it back; a name no column has is dropped.
  TVistaStock otra(ctx());
  otra.Mostrar();
  EXPECT_EQ(otra.Orden().Indice(), "Orden_Articulo");
  platform::TIniFile(estado().RutaConfigIni()).WriteString("StockRepu", "IndiceStock", "Orden_Nada");
  otra.Mostrar();
  EXPECT_EQ(otra.Orden().Indice(), "");
  // The family grid's title saves its by-name order, leaving the list's.
  otra.OrdenarFamilias();
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("StockRepu", "IndiceFamilia", {}), "Orden_Grupo");
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("StockRepu", "IndiceStock", {}), "Orden_Nada");
}

TEST_F(VistaStockTest, SearchWithoutFiltersShowsTheArticlesFamilyAlone) {
  EnFamilia("FILTRO", filtros_, "FA-1");
  const int bujia = EnFamilia("BUJIA", bujias_, "BU-ÑX-7", 0.0);
  TFiltroStock guardado;
  guardado.familia = filtros_;
  guardado.existencias = "SI";  // the article has none: outside the filter
  GuardarFiltroStock(estado().RutaConfigIni(), guardado);
  TVistaStock vista(ctx());
  vista.Mostrar();
  const std::vector<int> antes = Codigos(vista);
  ASSERT_EQ(std::count(antes.begin(), antes.end(), bujia), 0);
  common::TRespuestasSimuladas respuestas;
  // A piece of the reference in lower case, accented letter included.
  EXPECT_EQ(vista.BuscarSinFiltros("ñx"), bujia);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_EQ(vista.Familia(), bujias_);
  EXPECT_EQ(vista.Filtro(), FiltroArticulos(bujias_));
  EXPECT_EQ(Codigos(vista), std::vector{bujia});
  // The saved filter is not touched.
  EXPECT_EQ(LeerFiltroStock(estado().RutaConfigIni()), guardado);
  // An empty text and an unknown one find nothing and change nothing.
  for (const char* texto : {"", "ZZ"}) {
    EXPECT_EQ(vista.BuscarSinFiltros(texto), 0) << texto;
    EXPECT_EQ(respuestas.Mostrados().back().texto, "La Referencia no existe");
    EXPECT_EQ(vista.Familia(), bujias_);
  }
}

TEST_F(VistaStockTest, DeletingAFamilyTakesItsArticlesAndTheirLinksInOneUnit) {
  const int f1 = EnFamilia("FILTRO ACEITE", filtros_, "FA-1");
  const int f2 = EnFamilia("FILTRO AIRE", filtros_, "FA-2");
  const int b1 = EnFamilia("BUJIA", bujias_, "BU-1");
  const int v = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  for (int a : {f1, f2, b1}) Insertar("RepuMatri", {{"MATRICULA", v}, {"COD_ARTICULO", a}});
  TVistaStock vista(ctx());
  vista.Mostrar();
  vista.ElegirFamilia(filtros_);
  common::TRespuestasSimuladas respuestas;

  // Without the right, and answering No: nothing goes.
  estado().Derechos.fEliminar = false;
  EXPECT_FALSE(vista.EliminarFamilia());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Operación no permitida"));
  estado().Derechos.fEliminar = true;
  respuestas.EnCola({1});
  EXPECT_FALSE(vista.EliminarFamilia());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea eliminar la familia: FILTROS");

  // An article another workstation holds: the retry question, No, and the
  // whole deletion rolled back.
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "StockRep");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", f2));
    bloqueo->Edit();
    respuestas.EnCola({0, 1});
    EXPECT_FALSE(vista.EliminarFamilia());
    EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("El registro que está intentando editar"));
    bloqueo->Cancel();
  }
  EXPECT_EQ(Contar("StockRep"), 3);
  EXPECT_EQ(Contar("RepuMatri"), 3);
  EXPECT_EQ(Contar("GruposRepu"), 2);

  respuestas.EnCola({0});
  EXPECT_TRUE(vista.EliminarFamilia());
  EXPECT_EQ(Contar("GruposRepu", " Where Codigo = " + std::to_string(filtros_)), 0);
  EXPECT_EQ(Contar("StockRep"), 1);
  EXPECT_EQ(Contar("RepuMatri", " Where Cod_Articulo = " + std::to_string(b1)), 1);
  EXPECT_EQ(Contar("RepuMatri"), 1);
  EXPECT_EQ(vista.Familia(), bujias_);

  // The last family gone, none is left to delete.
  respuestas.EnCola({0});
  EXPECT_TRUE(vista.EliminarFamilia());
  EXPECT_EQ(vista.Familia(), 0);
  EXPECT_FALSE(vista.EliminarFamilia());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Familias de Repuestos está vacía.");
}

TEST_F(VistaStockTest, NotesShowTheStoredFiguresAndTheRatesNotTheirCodes) {
  // The catalogue codes (1) are not the rates.
  const int a = Articulo("FILTRO", 10.0, 4.0, {{"STOCK_MINIMO", 3.0}, {"OBSERVACIONES", "CAJA AZUL"}});
  const TNotasArticulo n = NotasArticulo(ctx(), a);
  EXPECT_EQ(n.tipo_descuento, M("10"));
  EXPECT_EQ(n.tipo_impuesto, M("21"));
  EXPECT_EQ(n.importe, M("40"));
  EXPECT_EQ(n.descuento, M("4"));
  EXPECT_EQ(n.base_imponible, M("36"));
  EXPECT_EQ(n.impuestos, M("7.56"));
  EXPECT_EQ(n.total, M("43.56"));
  EXPECT_EQ(n.stock_minimo, M("3"));
  EXPECT_EQ(n.observaciones, "CAJA AZUL");
  const int sin = Insertar("StockRep", {{"ARTICULO", "SIN TASAS"}, {"CANTIDAD", 1.0}});
  EXPECT_FALSE(NotasArticulo(ctx(), sin).tipo_impuesto.has_value());
  EXPECT_FALSE(NotasArticulo(ctx(), sin).stock_minimo.has_value());
  EXPECT_FALSE(NotasArticulo(ctx(), 0).cantidad.has_value());
}

// The tyre sizes as a catalogue: typed in capitals, a rename carried into
// the articles, No to the delete question closes without deleting, and as
// a picker only adding.
TEST_F(VistaStockTest, TyreSizeCatalogueRenamesIntoArticlesAndClosesOnNo) {
  using catalogos::TEditorCatalogo;
  const catalogos::TDefinicionCatalogo& d = catalogos::Catalogo(catalogos::TCatalogo::MedidasNeu);
  calc::TTabla tabla(ctx(), calc::TBase::Principal, "Neumaticos");
  catalogos::TListaCatalogo lista(ctx(), d, tabla.t());
  lista.Anadir([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Añadir Medida de neumático");
    ASSERT_TRUE(e.FijarTexto("MEDIDA", "205/55 r16"));
    EXPECT_TRUE(e.Aceptar());
  });
  ASSERT_EQ(Textos("Neumaticos", "MEDIDA"), std::vector<std::string>{"205/55 R16"});
  const int a = Articulo("RUEDA", 4.0, 50.0, {{"MEDIDA_NEU", "205/55 R16"}});
  lista.Editar([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Editar Medida de neumático");
    ASSERT_TRUE(e.FijarTexto("MEDIDA", "205/60 R16"));
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Textos("StockRep", "MEDIDA_NEU", " Where Codigo = " + std::to_string(a)),
            std::vector<std::string>{"205/60 R16"});
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 1; });
  bool cerrado = false;
  lista.Eliminar([&](TEditorCatalogo& e) { cerrado = e.Aceptar(); });
  EXPECT_TRUE(cerrado);
  EXPECT_EQ(Contar("Neumaticos"), 1);
  estado().ModoTablaAuxiliar = true;
  const catalogos::TAccionesLista acciones = lista.Acciones();
  EXPECT_TRUE(acciones.anadir);
  EXPECT_FALSE(acciones.editar);
  EXPECT_FALSE(acciones.eliminar);
  estado().ModoTablaAuxiliar = false;
}

}  // namespace
}  // namespace warehouse::testing::vista_stock_test
