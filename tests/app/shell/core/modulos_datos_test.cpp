// The data modules: one component per table of the schema, by component
// name, with data sources, calculated and lookup fields.
#include <gtest/gtest.h>

#include "app/shell/abrir_tablas.h"
#include "app/shell/modulos_datos.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

using testing::ShellTest;

// Checks the schema and the modules in both directions: the loop finds a component for each table,
// and the counts afterwards show that no module holds a component beyond those.
TEST(ModulosDatosTest, EveryTableHasItsComponentInItsModule) {
  TBasesDatos bases;
  std::size_t principales = 0, locales = 0;
  for (const schema::TTableDef& def : schema::AllTables()) {
    if (def.database == schema::TDatabaseKind::Local) {
      ++locales;
      EXPECT_NE(bases.FormDatosLocal.BuscarTabla(def.ComponentName()), nullptr) << def.name;
    } else {
      ++principales;
      // Only "TFormDatos1" selects the second module; a main table with another data_module value
      // is looked for in FormDatos.
      const TModuloDatos& modulo = def.data_module == "TFormDatos1" ? bases.FormDatos1 : bases.FormDatos;
      EXPECT_NE(modulo.BuscarTabla(def.ComponentName()), nullptr) << def.name;
    }
  }
  // The two main modules share the main tables, so their sizes are added before comparing.
  EXPECT_EQ(bases.FormDatos.Componentes().size() + bases.FormDatos1.Componentes().size(), principales);
  EXPECT_EQ(bases.FormDatosLocal.Componentes().size(), locales);
  // Irregular names and the table behind them.
  const std::pair<const char*, const char*> irregulares[] = {
      {"TblCombus", "Combustible"}, {"TblStockRepu", "StockRep"}, {"TblMantto", "Mantenimiento"},
      {"TblH_Ruta", "HojasRuta"},   {"TblDepCombus", "DepoCombus"}};
  for (const auto& [componente, tabla] : irregulares)
    EXPECT_EQ(bases.Tabla(componente).TableName(), tabla) << componente;
  // Written in lower case on purpose: component names are found whatever their case.
  EXPECT_EQ(bases.Tabla("tblmatriculas").SessionName(), "SesionBd");
  EXPECT_EQ(bases.TablaLocal("TblConfigGrid").DatabaseName(), "MaestroLocal");
  // Tabla throws on an unknown name, while BuscarTabla, used in the loop above, answers with a
  // pointer to test against nullptr.
  EXPECT_THROW(bases.Tabla("TblNoExiste"), std::out_of_range);
}

TEST(ModulosDatosTest, DataSourcesEditOnlyTheParameters) {
  TBasesDatos bases;
  int fuentes = 0;
  for (TModuloDatos* m : {&bases.FormDatos, &bases.FormDatos1, &bases.FormDatosLocal})
    for (const TComponenteTabla& c : m->Componentes()) {
      // A component may have no data source; those are skipped and not counted.
      if (!c.Fuente) continue;
      ++fuentes;
      EXPECT_EQ(c.Fuente->AutoEdit, c.NombreFuente == "DsConfig") << c.NombreFuente;
      EXPECT_EQ(c.Fuente->DataSet(), c.Tabla.get());
    }
  // Keeps the loop from passing without having checked anything, should the sources disappear.
  EXPECT_GT(fuentes, 10);
  ASSERT_NE(bases.FormDatos.BuscarFuente("DsConfig"), nullptr);
}

class ModulosDatosBaseTest : public ShellTest {};

// The same stock row is read twice, first with TblImpuestos closed and then open, so the only
// thing that changes between the readings is the state of the catalogue.
TEST_F(ModulosDatosBaseTest, LookupRatesReadTheCatalogueAndZeroWhileItIsClosed) {
  TBasesDatos& bases = programa_->Bases;
  engine::TEngineTable& repuestos = bases.Tabla("TblRepuMantto");
  ASSERT_NE(repuestos.FindField("TipoImpuesto"), nullptr);
  ASSERT_EQ(repuestos.FindField("TipoImpuesto")->FieldKind(), engine::TFieldKind::fkLookup);
  ASSERT_NE(repuestos.FindField("I_Importe"), nullptr);
  EXPECT_EQ(repuestos.FindField("I_Importe")->FieldKind(), engine::TFieldKind::fkCalculated);

  // A stock article with the installation's default tax.
  engine::TEngineTable& stock = bases.Tabla("TblStockRepu");
  engine::TEngineTable& impuestos = bases.Tabla("TblImpuestos");
  impuestos.Open();
  ASSERT_FALSE(impuestos.IsEmpty());
  // Code and rate are copied into plain variables while the catalogue is open, since it is closed
  // again before the stock row is made.
  const int codigo = impuestos.FieldByName("CODIGO").AsInteger();
  const double tipo = impuestos.FieldByName("IMPUESTOS").AsFloat();
  impuestos.Close();
  stock.Open();
  stock.Append();
  stock.FieldByName("ARTICULO").SetAsString("FILTRO");
  // TIPO_IMPUESTO is the stored code; TipoImpuesto, without the underscore, is the lookup field
  // that turns it into a rate.
  stock.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo);
  stock.Post();
  // Catalogue closed: the lookup reads NULL, as 0.
  EXPECT_TRUE(stock.FieldByName("TipoImpuesto").IsNull());
  EXPECT_EQ(stock.FieldByName("TipoImpuesto").AsFloat(), 0.0);
  impuestos.Open();
  // The row was read while the catalogue was closed, so it is read again to get the lookup value.
  // Locate then makes sure the row checked is FILTRO, wherever the refresh left the cursor.
  stock.Refresh();
  ASSERT_TRUE(stock.Locate("ARTICULO", engine::TValue(std::string("FILTRO"))));
  EXPECT_DOUBLE_EQ(stock.FieldByName("TipoImpuesto").AsFloat(), tipo);
  // With a rate of 0 the comparison above would also hold for a lookup that found nothing.
  EXPECT_GT(tipo, 0.0);
}

}  // namespace
}  // namespace app::shell
