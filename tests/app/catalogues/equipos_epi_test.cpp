// The protective-equipment items and the companies' list settings.
#include <gtest/gtest.h>

#include "app/catalogues/editor_equipos_epi.h"
#include "app/catalogues/orden_lista.h"
#include "platform/ini_file.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

using common::TRespuestasSimuladas;

// The tax applies to the price after the discount: 100 less 10% leaves 90, 21% of 90 is 18.9, and
// the total is 108.9. An unknown unit gives an empty life text.
TEST(ImportesEpi, MoneyAndLifeTexts) {
  const TImportesEpi i = CalcularImportesEpi(100, 10, 21);
  EXPECT_DOUBLE_EQ(i.descuento, 10);
  EXPECT_DOUBLE_EQ(i.base, 90);
  EXPECT_DOUBLE_EQ(i.impuestos, 18.9);
  EXPECT_DOUBLE_EQ(i.total, 108.9);
  EXPECT_EQ(TextoVida(2, "M"), "2 MESES");
  EXPECT_EQ(TextoVida(3, "A"), "3 AÑOS");
  EXPECT_EQ(TextoVida(15, "D"), "15 DÍAS");
  EXPECT_EQ(TextoVida(4, "X"), "");
}

// The three members hold the CODIGO of the rows inserted in SetUp and not the percentages, because
// the editor picks rates and suppliers by code.
class EquiposEpiTest : public CatalogoTest {
 protected:
  void SetUp() override {
    CatalogoTest::SetUp();
    descuento_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    impuesto_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    proveedor_ = Insertar("Proveedores", {{"PROVEEDOR", "EPIS SL"}});
  }
  // The cast is to a reference, so an editor of another type throws and fails the test.
  TEditorEquiposEpi& Epi(TEditorCatalogo& e) { return dynamic_cast<TEditorEquiposEpi&>(e); }
  int descuento_ = 0, impuesto_ = 0, proveedor_ = 0;
};

// Follows one item from the add, with a discount and a supplier, to an edit that removes both, and
// checks the stored amounts each time.
TEST_F(EquiposEpiTest, AcceptStoresTheAmountsTheSupplierAndTheLife) {
  engine::TEngineTable& t = Tabla("EquiposEpi");
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::EquiposEpi), t);
  lista.Anadir([&](TEditorCatalogo& e) {
    TEditorEquiposEpi& epi = Epi(e);
    EXPECT_FALSE(epi.AceptarHabilitado());
    // A life alone enables Accept.
    epi.FijarTexto("VIDA", "2");
    EXPECT_TRUE(epi.AceptarHabilitado());
    EXPECT_TRUE(epi.ContinuarHabilitado());
    epi.FijarTexto("TIEMPO", "M");
    EXPECT_EQ(epi.Texto("SVida"), "2 MESES");
    epi.FijarTexto("EQUIPO", "guantes");
    epi.FijarTexto("PRECIO", "100");
    epi.ElegirDescuento(descuento_);
    epi.ElegirImpuesto(impuesto_);
    epi.ElegirProveedor(proveedor_);
    // The editor shows the total as text with a decimal comma before anything is stored.
    EXPECT_EQ(epi.Texto("TotImporte"), "108,90");
    EXPECT_TRUE(epi.Aceptar());
  });
  const int item = t.FieldByName("CODIGO").AsInteger();
  // DESCUENTO holds the amount taken off, 10 out of a price of 100, and not the code of the rate.
  EXPECT_DOUBLE_EQ(Num("EquiposEpi", item, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("EquiposEpi", item, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("EquiposEpi", item, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("EquiposEpi", item, "TOTAL"), 108.9);
  EXPECT_EQ(Num("EquiposEpi", item, "PROVEEDOR"), proveedor_);
  EXPECT_EQ(Textos("EquiposEpi", "S_PROVEEDOR"), std::vector<std::string>{"EPIS SL"});
  EXPECT_EQ(Textos("EquiposEpi", "S_VIDA"), std::vector<std::string>{"2 MESES"});
  EXPECT_EQ(Textos("EquiposEpi", "EQUIPO"), std::vector<std::string>{"GUANTES"});
  EXPECT_TRUE(estado().RegistroAnadido);

  // Editing: the supplier shows, Delete in its combo box forgets it and
  // the discount.
  lista.Editar([&](TEditorCatalogo& e) {
    TEditorEquiposEpi& epi = Epi(e);
    EXPECT_EQ(epi.Texto("S_PROVEEDOR"), "EPIS SL");
    EXPECT_EQ(epi.Texto("TipoDescuento"), "10,00");
    EXPECT_FALSE(epi.AceptarHabilitado());
    // Removing the supplier counts as a change, so it enables Accept without any typing.
    epi.QuitarProveedor();
    EXPECT_TRUE(epi.AceptarHabilitado());
    EXPECT_TRUE(epi.Aceptar());
  });
  // The missing supplier is stored as 0, while the discount code becomes null.
  EXPECT_EQ(Num("EquiposEpi", item, "PROVEEDOR"), 0);
  EXPECT_TRUE(EsNulo("EquiposEpi", item, "TIPO_DESCUENTO"));
  // Without the discount the base is the full 100, and 21% on top gives 121.
  EXPECT_DOUBLE_EQ(Num("EquiposEpi", item, "TOTAL"), 121);
}

// Each Continue stores a row: two of them and a final Accept give 3 rows, and two with a final
// Cancel still give 2.
TEST_F(EquiposEpiTest, ContinueSavesAndStartsTheNextItem) {
  struct TCaso {
    bool aceptar_al_final;
    int filas;
    bool anadido;
  };
  engine::TEngineTable& t = Tabla("EquiposEpi");
  // Only the first item of each pass has the supplier, so the count of its rows is 1 after the
  // first pass and 2 after the second.
  int con_proveedor = 0;
  for (const TCaso& caso : {TCaso{true, 3, true}, TCaso{false, 2, false}}) {
    SCOPED_TRACE(caso.aceptar_al_final);
    const int antes = Contar("EquiposEpi");
    TListaCatalogo lista(ctx(), Catalogo(TCatalogo::EquiposEpi), t);
    TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
    lista.Anadir([&](TEditorCatalogo& e) {
      TEditorEquiposEpi& epi = Epi(e);
      epi.FijarTexto("EQUIPO", "CASCO");
      epi.ElegirProveedor(proveedor_);
      EXPECT_TRUE(epi.Continuar());
      EXPECT_EQ(epi.Modo(), 1);
      EXPECT_FALSE(epi.AceptarHabilitado());
      EXPECT_EQ(epi.Texto("S_PROVEEDOR"), "");  // the next item starts without a supplier
      epi.FijarTexto("EQUIPO", "BOTAS");
      EXPECT_TRUE(epi.Continuar());
      // Continue stores rows without raising the added flag; only the final Accept raises it.
      EXPECT_FALSE(estado().RegistroAnadido);
      epi.FijarTexto("EQUIPO", "CHALECO");
      if (caso.aceptar_al_final) {
        EXPECT_TRUE(epi.Aceptar());
      } else {
        EXPECT_TRUE(epi.Cancelar());
      }
    });
    EXPECT_EQ(Contar("EquiposEpi"), antes + caso.filas);
    EXPECT_EQ(estado().RegistroAnadido, caso.anadido);
    EXPECT_EQ(Contar("EquiposEpi", "Where Proveedor = " + std::to_string(proveedor_)), ++con_proveedor);
  }
}

// The default tax fills a new item, gives way to a rate chosen by hand, and returns when the name
// field is left during an edit.
TEST_F(EquiposEpiTest, DefaultTaxForNewItemsAndOnLeavingTheName) {
  estado().Config.F_Impuestos = true;
  estado().Config.Impuestos = impuesto_;
  const int otro = Insertar("Impuestos", {{"IMPUESTOS", 4.0}});
  engine::TEngineTable& t = Tabla("EquiposEpi");
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::EquiposEpi), t);
  lista.Anadir([&](TEditorCatalogo& e) {
    EXPECT_EQ(e.Texto("TipoImpuesto"), "21,00");
    e.FijarTexto("EQUIPO", "GAFAS");
    Epi(e).ElegirImpuesto(otro);
    EXPECT_TRUE(e.Aceptar());
  });
  const int item = t.FieldByName("CODIGO").AsInteger();
  EXPECT_EQ(Num("EquiposEpi", item, "TIPO_IMPUESTO"), otro);
  lista.Editar([&](TEditorCatalogo& e) {
    // The item was stored with the 4% rate; leaving the name puts back the configured 21%, which
    // counts as a change.
    Epi(e).SalirNombre();
    EXPECT_EQ(e.Texto("TipoImpuesto"), "21,00");
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Num("EquiposEpi", item, "TIPO_IMPUESTO"), impuesto_);

  // No default row: nothing set.
  estado().Config.Impuestos = 9999;
  lista.Anadir([&](TEditorCatalogo& e) {
    EXPECT_EQ(e.Texto("TipoImpuesto"), "");
    e.Cancelar();
  });
}

// The item takes the row chosen in the tax list only when its rate differs from the one held
// before the list was opened.
TEST_F(EquiposEpiTest, RateEditedInTheTaxListReachesTheItem) {
  const int item = Insertar("EquiposEpi", {{"EQUIPO", "MASCARA"}, {"TIPO_IMPUESTO", impuesto_}});
  engine::TEngineTable& t = Tabla("EquiposEpi");
  ASSERT_TRUE(t.Locate("CODIGO", item));
  const int nuevo = Insertar("Impuestos", {{"IMPUESTOS", 7.0}});
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::EquiposEpi), t);
  lista.Editar([&](TEditorCatalogo& e) {
    estado().TipoAnterior = 21;
    // The code is already a different one here, but 21 equals the previous rate, so the item keeps
    // its tax. The next call passes 7, and the new code is taken.
    Epi(e).TrasListaTasas(true, nuevo, 21);  // unchanged rate: nothing
    EXPECT_EQ(e.Texto("TipoImpuesto"), "21,00");
    Epi(e).TrasListaTasas(true, nuevo, 7);
    EXPECT_EQ(e.Texto("TipoImpuesto"), "7,00");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Num("EquiposEpi", item, "TIPO_IMPUESTO"), nuevo);
}

// The size and the order go through the INI file, so each setting is written, reset in memory and
// read again.
TEST_F(CatalogoTest, CompanyAndItemListsKeepSizeAndOrderPerWorkstation) {
  const QString ini = estado().RutaConfigIni();
  engine::TEngineTable& empresas = Tabla("Empresas");
  // First opening: the minimum size, primary order.
  TTamanoVentana tamano = LeerTamanoEmpresas(ini);
  EXPECT_EQ(tamano.alto, 600);
  EXPECT_EQ(tamano.ancho, 800);
  // An empty name stands for the primary order, which applies while nothing has been saved.
  EXPECT_EQ(AplicarOrdenGuardado(ini, OrdenEmpresas(), empresas), "");
  EXPECT_EQ(empresas.IndexName(), "");

  // The height comes first and the width second.
  GuardarTamanoEmpresas(ini, {700, 1024});
  EXPECT_EQ(ClickTitulo(ini, OrdenEmpresas(), empresas, "POBLACION"), "Orden_Poblacion");
  // "Fax" sorts nothing but writes the current order again.
  EXPECT_EQ(ClickTitulo(ini, OrdenEmpresas(), empresas, "FAX"), "Orden_Poblacion");

  // Dropping the index in memory shows that the order restored below comes from the file.
  empresas.SetIndexName("");
  tamano = LeerTamanoEmpresas(ini);
  EXPECT_EQ(tamano.alto, 700);
  EXPECT_EQ(tamano.ancho, 1024);
  EXPECT_EQ(AplicarOrdenGuardado(ini, OrdenEmpresas(), empresas), "Orden_Poblacion");
  EXPECT_EQ(empresas.IndexName(), "Orden_Poblacion");
  EXPECT_EQ(platform::TIniFile(ini).ReadString("Empresa", "OrdenIndice", ""), "Orden_Poblacion");

  engine::TEngineTable& epi = Tabla("EquiposEpi");
  EXPECT_EQ(ClickTitulo(ini, OrdenEquiposEpi(), epi, "S_PROVEEDOR"), "Orden_Proveedor");
  // Each list writes to its own section, so ordering the items does not replace the order of the
  // companies.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("EquiposEpi", "OrdenIndice", ""), "Orden_Proveedor");
}

}  // namespace
}  // namespace catalogos::testing
