// Service companies: the rename reaches the control records, a deletion
// changes no other table, the sort order a title click chooses comes back
// the next time, and the editor's Escape and delete question.
#include <gtest/gtest.h>

#include "app/vehicles/empresas_servicio.h"
#include "tests/app/vehicles/catalogos_fixture.h"

namespace vehicles::testing {
namespace {

// Runs the service company list over two companies, one of which is named in a current and a
// historic control record. The tests open editors through the list's Editar and Eliminar, which
// hand the editor to a lambda standing in for the user, and then read the tables back. Scripted
// answers take the place of the message boxes, and the sort order is followed through the
// configuration file rather than the table object.
class EmpreServTest : public TCatalogoTest {
 protected:
  void SetUp() override {
    TCatalogoTest::SetUp();
    itv_ = Insertar("EmpreServ", {{"EMPRESA", "ITV BURGOS"}, {"POBLACION", "BURGOS"}, {"PROVINCIA", "BURGOS"}});
    seguros_ = Insertar("EmpreServ", {{"EMPRESA", "ASEGURADORA"}, {"POBLACION", "AVILA"}, {"PROVINCIA", "ZAMORA"}});
    control_ = Insertar("DatosControles", {{"EMPRE_SERV", itv_}, {"S_EMPRE_SERV", "ITV BURGOS"}});
    Insertar("HistoControles", {{"EMPRE_SERV", itv_}, {"S_EMPRE_SERV", "ITV BURGOS"}});
  }
  int itv_ = 0, seguros_ = 0, control_ = 0;
};

TEST_F(EmpreServTest, RenameReachesTheControlsAndDeletionLeavesThem) {
  engine::TEngineTable& t = Tabla("EmpreServ");
  // Editar and Eliminar act on the row the table stands on, so the cursor is placed before the
  // list is used.
  ASSERT_TRUE(t.Locate("CODIGO", itv_));
  TListaEmpreServ lista(ctx(), t);
  lista.Editar([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Editar Empresa");
    e.FijarTexto("E_MAIL", "Itv@Burgos.es");  // kept as typed
    // Names are stored in capitals, unlike the e-mail address above.
    e.FijarTexto("EMPRESA", "itv burgos norte");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Textos("EmpreServ", "E_MAIL", "Where Codigo = " + std::to_string(itv_)),
            std::vector<std::string>{"Itv@Burgos.es"});
  EXPECT_EQ(Textos("DatosControles", "S_EMPRE_SERV"), std::vector<std::string>{"ITV BURGOS NORTE"});
  EXPECT_EQ(Textos("HistoControles", "S_EMPRE_SERV"), std::vector<std::string>{"ITV BURGOS NORTE"});

  // Answers yes to whatever is asked from here on, the delete question included.
  TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
  lista.Eliminar([](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
  EXPECT_EQ(Contar("EmpreServ"), 1);
  EXPECT_EQ(Textos("DatosControles", "S_EMPRE_SERV"), std::vector<std::string>{"ITV BURGOS NORTE"});
  // The control keeps the code as well as the name of the deleted company, so EMPRE_SERV may point
  // to a row that no longer exists.
  EXPECT_EQ(Num("DatosControles", control_, "EMPRE_SERV"), itv_);
}

TEST_F(EmpreServTest, EscapeAlwaysAsksAndNoKeepsTheEditorOpen) {
  engine::TEngineTable& t = Tabla("EmpreServ");
  t.First();
  catalogos::TListaCatalogo lista(ctx(), CatalogoEmpreServ(), t);
  TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return kNo; });
  lista.Editar([](TEditorCatalogo& e) {
    // Nothing has changed yet, so neither the button nor Enter accepts.
    EXPECT_FALSE(e.AceptarHabilitado());
    EXPECT_FALSE(IntroAcepta(e));
    EXPECT_FALSE(e.Escape());  // asked although nothing changed; No stays
    e.FijarTexto("NOTAS", "línea 1");
    // A change makes Enter acceptable, but IntroAcepta only reports this: the last count of the
    // test finds no row with the typed notes.
    EXPECT_TRUE(IntroAcepta(e));
  });
  // One dialog in all, the one from Escape; the Enter checks asked nothing.
  ASSERT_EQ(no.Mostrados().size(), 1u);
  EXPECT_EQ(no.Mostrados()[0].titulo, catalogos::kTituloCerrar);
  EXPECT_EQ(no.Mostrados()[0].texto, catalogos::kPreguntaCerrar);
  lista.Eliminar([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Eliminar Empresa");
    // Answering No leaves this delete editor open, and both companies remain.
    EXPECT_FALSE(e.Aceptar());
  });
  EXPECT_EQ(Contar("EmpreServ"), 2);
  EXPECT_EQ(Contar("EmpreServ", "Where Notas = 'línea 1'"), 0);
}

TEST_F(EmpreServTest, TheSortOrderOfATitleClickComesBackAndTheSizeHasItsMinimum) {
  const QString ini = estado().RutaConfigIni();
  engine::TEngineTable& t = Tabla("EmpreServ");
  // No keys: primary order (by CODIGO) and 800 x 600.
  EXPECT_EQ(catalogos::AplicarOrdenGuardado(ini, OrdenEmpreServ(), t), "");
  t.First();
  // ITV BURGOS was inserted first and so has the lower code.
  EXPECT_EQ(t.FieldByName("CODIGO").AsInteger(), itv_);
  const TTamanoLista tamano = LeerTamanoLista(ini, ClavesTamanoEmpreServ());
  EXPECT_EQ(tamano.ancho, 800);
  EXPECT_EQ(tamano.alto, 600);

  EXPECT_EQ(catalogos::ClickTitulo(ini, OrdenEmpreServ(), t, "POBLACION"), "Orden_Poblacion");
  // A click on a column without an order of its own leaves the previous choice in force.
  EXPECT_EQ(catalogos::ClickTitulo(ini, OrdenEmpreServ(), t, "TELEFONO1"), "Orden_Poblacion");
  engine::TEngineTable& otra = Tabla("EmpreServ");
  // The table is asked for again, and the order has to come from the key that the click wrote to
  // the file.
  EXPECT_EQ(catalogos::AplicarOrdenGuardado(ini, OrdenEmpreServ(), otra), "Orden_Poblacion");
  otra.First();
  EXPECT_EQ(otra.FieldByName("CODIGO").AsInteger(), seguros_);  // AVILA before BURGOS
}

}  // namespace
}  // namespace vehicles::testing
