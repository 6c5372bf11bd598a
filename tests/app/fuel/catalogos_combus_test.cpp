// The fuel catalogues (payment methods, outside pumps, own tanks) on the
// catalogue framework: rights, the tank counter's Accept rule, the rename
// of a tank everywhere its name is copied, the empty-table texts.
#include <gmock/gmock.h>

#include <memory>

#include "app/calc/calc_datos.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/lista_catalogo.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using catalogos::Catalogo;
using catalogos::TCatalogo;
using catalogos::TEditorCatalogo;
using catalogos::TListaCatalogo;
using ::testing::ElementsAre;

// Tables opened through Tabla belong to tablas_, so the references the tests hand to
// TListaCatalogo stay good until TearDown.
class CatalogosCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    // The log path is static state of tExcepcion, so it is pointed into this test's own folder
    // here and emptied again in TearDown; otherwise the next test in the process would inherit it.
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    // The tables were opened on ctx(), which comes from the base fixture, so they are destroyed
    // before the base tears down.
    tablas_.clear();
    CombusTest::TearDown();
  }
  // Each call opens a new table and keeps it. The vector holds pointers, so an earlier reference
  // survives when the vector grows, as when one test opens three tables.
  engine::TEngineTable& Tabla(const std::string& nombre) {
    tablas_.push_back(std::make_unique<calc::TTabla>(ctx(), calc::TBase::Principal, nombre));
    return tablas_.back()->t();
  }

 private:
  std::vector<std::unique_ptr<calc::TTabla>> tablas_;
};

// The name DEP NORTE is first copied into every table that carries it, then the tank is renamed
// through the editor and each copy is read back.
TEST_F(CatalogosCombusTest, ContadorYRenombradoDeDeposito) {
  common::TRespuestasSimuladas respuestas;
  const int norte = Deposito("DEP NORTE", 0, 0, 1500);
  const int v = Vehiculo("1111-AAA", 1000, {{1, true, norte}});
  // Vehiculo stores only the tank's number in the fuel line, so the copied name is added here. Key
  // 1 is the line just inserted, the first row of CombusVehi.
  Cambiar("CombusVehi", 1, {{"S_DEPO_PREF", "DEP NORTE"}});
  Insertar("EntraCombus", {{"COD_DEPOSITO", norte}, {"DEPOSITO", "DEP NORTE"}});
  Salida(norte, "DEP NORTE", 10, 1);
  const int c = Insertar("Combustible", {{"MATRICULA", v},
                                         {"S_DEPOSITO1", "DEP NORTE"},
                                         {"S_DEPOSITO2", "DEP NORTE"},
                                         {"S_DEPOSITO3", "DEP NORTE"}});
  // This history row is the counter-example: it names the same tank but has to keep the old name.
  Insertar("HistoSaleCombus", {{"COD_DEPOSITO", norte}, {"DEPOSITO", "DEP NORTE"}});

  engine::TEngineTable& t = Tabla("DepoCombus");
  // The editor opens on the table's current row, so the tank must be located before Editar.
  ASSERT_TRUE(t.Locate("CODIGO", norte));
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::DepositosCombus), t);
  lista.Editar([&](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Editar Depósito de Combustible");
    // The stored 1500 is remembered in its formatted form, with a point for thousands and a comma
    // for decimals.
    EXPECT_EQ(e.Recordado("CONTADOR_DEPO"), "1.500,00");
    EXPECT_FALSE(e.AceptarHabilitado());
    ASSERT_TRUE(e.FijarTexto("CONTADOR_DEPO", "1600"));
    EXPECT_TRUE(e.AceptarHabilitado());
    // Typing 1500 gives back the stored value although the remembered text is "1.500,00". Accept
    // goes off again, so the comparison is by value and not by text.
    ASSERT_TRUE(e.FijarTexto("CONTADOR_DEPO", "1500"));
    EXPECT_FALSE(e.AceptarHabilitado());
    // Typed in lower case and expected in capitals in every table below.
    ASSERT_TRUE(e.FijarTexto("DEPOSITO", "dep sur"));
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  const std::string donde = " Where Codigo = " + std::to_string(c);
  EXPECT_THAT(Textos("DepoCombus", "DEPOSITO"), ElementsAre("DEP SUR"));
  EXPECT_THAT(Textos("EntraCombus", "DEPOSITO"), ElementsAre("DEP SUR"));
  EXPECT_THAT(Textos("SaleCombus", "DEPOSITO"), ElementsAre("DEP SUR"));
  // A refuelling record has one name column per fuel line, and the rename has to reach all three.
  for (const char* campo : {"S_DEPOSITO1", "S_DEPOSITO2", "S_DEPOSITO3"}) {
    EXPECT_THAT(Textos("Combustible", campo, donde), ElementsAre("DEP SUR")) << campo;
  }
  EXPECT_THAT(Textos("CombusVehi", "S_DEPO_PREF"), ElementsAre("DEP SUR"));
  EXPECT_THAT(Textos("HistoSaleCombus", "DEPOSITO"), ElementsAre("DEP NORTE"));
}

TEST_F(CatalogosCombusTest, ListasVaciasYDerechos) {
  common::TRespuestasSimuladas respuestas;
  {
    TListaCatalogo lista(ctx(), Catalogo(TCatalogo::DepositosCombus), Tabla("DepoCombus"));
    int abiertos = 0;
    // With no row to edit the callback must not run at all; the counter proves that the editor
    // never opened.
    lista.Editar([&](TEditorCatalogo&) { ++abiertos; });
    EXPECT_EQ(abiertos, 0);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al editar Depósitos de Combustible.");
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Depósitos de Combustible está vacía.");
  }
  // Without create and delete rights: pumps are still added and deleted,
  // payment methods are not.
  estado().Derechos.fCrear = false;
  estado().Derechos.fEliminar = false;
  TListaCatalogo surtidores(ctx(), Catalogo(TCatalogo::SurtidoresCombus), Tabla("OtrosDepCombus"));
  surtidores.Anadir([&](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Añadir Depósito de Combustible");
    ASSERT_TRUE(e.FijarTexto("DEPOSITO", "repsol"));
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_THAT(Textos("OtrosDepCombus", "DEPOSITO"), ElementsAre("REPSOL"));
  // Both counts are taken just before the refused attempt, so the checks below measure only what
  // that attempt adds: one message and no row.
  const std::size_t antes = respuestas.Mostrados().size();
  const int formas_antes = Contar("FormaPagoCombus");
  TListaCatalogo formas(ctx(), Catalogo(TCatalogo::FormasPagoCombus), Tabla("FormaPagoCombus"));
  int abiertos = 0;
  formas.Anadir([&](TEditorCatalogo&) { ++abiertos; });
  EXPECT_EQ(abiertos, 0);
  EXPECT_EQ(respuestas.Mostrados().size(), antes + 1);
  EXPECT_EQ(Contar("FormaPagoCombus"), formas_antes);
}

}  // namespace
}  // namespace fuel::testing
