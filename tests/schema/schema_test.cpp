// The schema source itself: names, keys, the sample-data flag, the
// catalogues, and the fields the structure history adds and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "schema/schema.h"

namespace schema {
namespace {

// Takes the text by value and folds that copy, so the caller's name stays as it was. The result
// serves as a set key, which makes "Matricula" and "MATRICULA" collide. The cast to unsigned char
// matters because std::toupper is undefined for a negative char.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Walks the two databases separately, with a fresh name set for each, so Main and Local may both
// hold a table of the same name. Field and index names start afresh for each table.
TEST(SchemaTables, NamesAreUniqueAndIndexKeysNameFields) {
  for (TDatabaseKind database : {TDatabaseKind::Main, TDatabaseKind::Local}) {
    std::set<std::string> table_names;
    for (const TTableDef* table : TablesOf(database)) {
      SCOPED_TRACE(table->name);
      // insert().second is false when the folded name was already in the set, so a second spelling
      // that differs only in case fails here too.
      EXPECT_TRUE(table_names.insert(Upper(table->name)).second) << "table defined twice";
      EXPECT_FALSE(table->fields.empty());
      // Shared by the real and the virtual fields below: a virtual field may repeat neither
      // another virtual field nor a stored one.
      std::set<std::string> field_names;
      for (const TFieldDef& field : table->fields) {
        EXPECT_TRUE(field_names.insert(Upper(field.name)).second) << "duplicate field " << field.name;
        // Ties size to type in both directions: a String with size 0 fails, and so does an Integer
        // with size 4. The expected sizes of 0 for other types later in these tests rest on the
        // same rule.
        EXPECT_EQ(field.type == TFieldType::String, field.size > 0) << field.name;
      }
      for (const TVirtualFieldDef& field : table->virtual_fields) {
        EXPECT_TRUE(field_names.insert(Upper(field.name)).second) << "virtual field clashes " << field.name;
        // A lookup needs a key field that the table itself can find. Virtual fields of another
        // kind are held only to the unique name.
        if (field.kind == TVirtualFieldDef::TKind::Lookup) {
          EXPECT_NE(table->FindField(field.key_field), nullptr) << field.name;
        }
      }
      std::set<std::string> index_names;
      for (const TIndexDef& index : table->indexes) {
        EXPECT_TRUE(index_names.insert(Upper(index.name)).second) << "duplicate index " << index.name;
        EXPECT_FALSE(index.fields.empty()) << index.name;
        for (const std::string& key : index.fields) {
          EXPECT_NE(table->FindField(key), nullptr) << index.name << " names missing field " << key;
        }
      }
      // A table without a primary index has an empty list here, so the loop does nothing and the
      // table passes.
      for (const std::string& key : table->primary.fields) EXPECT_NE(table->FindField(key), nullptr) << key;
    }
  }
}

TEST(SchemaTables, EveryUnprotectedMainTableHasTheSampleFlag) {
  for (const TTableDef* table : TablesOf(TDatabaseKind::Main)) {
    if (IsProtectedTable(table->name)) continue;
    const TFieldDef* flag = table->FindField("fPrueba");
    // The null check must be an ASSERT, since the next line dereferences the pointer. It ends the
    // whole test at the first table without the flag.
    ASSERT_NE(flag, nullptr) << table->name;
    EXPECT_EQ(flag->type, TFieldType::Boolean) << table->name;
  }
  // The protected installation tables never carry sample rows.
  for (const char* name : {"BdRedConfig", "BdRedUsuarios", "BdRedPrivilegios", "Config", "User"}) {
    // These names are spelled out instead of being taken from IsProtectedTable, so the check
    // doesn't depend on what that function answers. The table must be found first, because
    // FindField is called through the pointer.
    const TTableDef* table = FindTable(TDatabaseKind::Main, name);
    ASSERT_NE(table, nullptr) << name;
    EXPECT_EQ(table->FindField("fPrueba"), nullptr) << name;
  }
}

TEST(SchemaTables, VehicleTableAsItsRecordAndStepsGiveIt) {
  const TTableDef* table = FindTable(TDatabaseKind::Main, "Matriculas");
  ASSERT_NE(table, nullptr);
  // The same number stands in the administration catalogue's expectations for Matriculas.Dat, so a
  // new structure step for this table means changing both.
  EXPECT_EQ(table->version, 52);
  const TFieldDef* plate = table->FindField("MATRICULA");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->type, TFieldType::String);
  // 20 wide, as the step that widened it left every upgraded table.
  EXPECT_EQ(plate->size, 20);
  EXPECT_EQ(table->ComponentName(), "TblMatriculas");
  // The order of this list counts as well as its content: the loop below compares index i of the
  // table with entry i here, and each key list field by field.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"Orden_Empre", {"S_EMPRESA", "MATRICULA"}},   {"Orden_Matri", {"MATRICULA"}},
      {"Orden_CodUnidad", {"COD_UNIDAD"}},           {"Orden_TipoVehi", {"S_TIPOVEHI", "MATRICULA"}},
      {"Orden_Marca", {"S_MARCA", "MATRICULA"}},     {"Orden_Modelo", {"S_MODELO", "MATRICULA"}},
      {"Orden_Km", {"KILOMETROS", "MATRICULA"}},     {"Orden_Horas", {"TOTAL_HORAS", "MATRICULA"}},
      {"Orden_LocaVehi", {"S_LOCALIZACION", "MATRICULA"}}, {"Orden_Codigo", {"CODIGO"}},
  };
  // Guards the loop, which subscripts table->indexes up to expected.size(). With fewer indexes
  // than expected it would read past the end.
  ASSERT_EQ(table->indexes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table->indexes[i].name, expected[i].first);
    EXPECT_EQ(table->indexes[i].fields, expected[i].second) << expected[i].first;
    EXPECT_TRUE(table->indexes[i].case_insensitive);
    EXPECT_EQ(table->indexes[i].compression, 3);
  }
  EXPECT_TRUE(table->primary.fields.empty());
}

// Fields the structure history adds and never removes: each must be in the
// schema with the type and size of its last step.
TEST(SchemaTables, FieldsTheStepsAddAndKeep) {
  // One expected field. The size is the declared width for String and 0 for the other types, in
  // line with the size rule checked for all tables above.
  struct Case {
    TDatabaseKind database;
    const char* table;
    const char* field;
    TFieldType type;
    int size;
  };
  const Case cases[] = {
      {TDatabaseKind::Main, "BdRedConfig", "NumModifi", TFieldType::Integer, 0},
      {TDatabaseKind::Main, "BdRedConfig", "Fecha_Parametros", TFieldType::Date, 0},
      {TDatabaseKind::Main, "Config", "ACTU_TABLAS", TFieldType::Integer, 0},
      {TDatabaseKind::Main, "Config", "F_CANTIDAD", TFieldType::Boolean, 0},
      {TDatabaseKind::Main, "Config", "TIPO_MANTTO", TFieldType::Integer, 0},
      {TDatabaseKind::Main, "Config", "HORAS_EQUIPOS", TFieldType::Float, 0},
      {TDatabaseKind::Main, "Config", "CARPETA_DOC", TFieldType::String, 250},
      {TDatabaseKind::Main, "Config", "TIPO_IMPUESTOS", TFieldType::Float, 0},
      {TDatabaseKind::Main, "Matriculas", "TIPO_MANTTO", TFieldType::Integer, 0},
      {TDatabaseKind::Main, "Matriculas", "NOM_FOTO_ESTADO_15", TFieldType::String, 60},
      {TDatabaseKind::Main, "Matriculas", "RUTA_FOTO_ESTADO_1", TFieldType::String, 250},
      {TDatabaseKind::Main, "Matriculas", "CARPETA_DOC", TFieldType::String, 250},
      {TDatabaseKind::Main, "Matriculas", "EMISIONES_CO2", TFieldType::Float, 0},
      {TDatabaseKind::Main, "Anios", "CODIGO", TFieldType::AutoInc, 0},
      {TDatabaseKind::Main, "Empresas", "CIF_NIF", TFieldType::String, 20},
      {TDatabaseKind::Main, "Propietarios", "CIF_NIF", TFieldType::String, 20},
      {TDatabaseKind::Main, "Modelos", "S_MARCA", TFieldType::String, 20},
      {TDatabaseKind::Main, "DepoCombus", "CONTADOR_DEPO", TFieldType::Float, 0},
      {TDatabaseKind::Main, "Cargos", "CARGO", TFieldType::String, 40},
      {TDatabaseKind::Main, "Proveedores", "DESCUENTO", TFieldType::Integer, 0},
      {TDatabaseKind::Main, "Proveedores", "TIPO_DESCUENTO", TFieldType::Float, 0},
      {TDatabaseKind::Main, "User", "USUARIO", TFieldType::String, 140},
      {TDatabaseKind::Local, "Clave", "VER_CLAVE", TFieldType::String, 12},
      {TDatabaseKind::Local, "ConfigGrid", "NOM_COL", TFieldType::String, 60},
  };
  for (const Case& c : cases) {
    // The std::string is needed because two const char pointers can't be added. The trace, for
    // example "Config.CARPETA_DOC", names the case in each failure below, so the checks carry no
    // message of their own.
    SCOPED_TRACE(std::string(c.table) + "." + c.field);
    const TTableDef* table = FindTable(c.database, c.table);
    ASSERT_NE(table, nullptr);
    const TFieldDef* field = table->FindField(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, c.type);
    EXPECT_EQ(field->size, c.size);
  }
  // And fields a later step deletes are gone.
  const std::pair<const char*, const char*> removed[] = {
      {"BdRedConfig", "Puerto_Admin"}, {"BdRedConfig", "Puerto_User"}, {"BdRedUsuarios", "fActivo"},
      {"Matriculas", "DNI"},           {"Matriculas", "FOTO"},        {"Modelos", "CODMODELO"},
      {"Marcas", "CODMARCA"},          {"Config", "COD_VISIBLE"},     {"Propietarios", "DNI"},
  };
  for (const auto& [table_name, field] : removed) {
    const TTableDef* table = FindTable(TDatabaseKind::Main, table_name);
    // Without a table there is nothing to ask for the field, so a table that has gone missing is
    // reported as such and not taken as a removed field.
    ASSERT_NE(table, nullptr) << table_name;
    EXPECT_EQ(table->FindField(field), nullptr) << table_name << "." << field;
  }
}

// The programs' default sort index of a table is one of its indexes; a few
// tables by their data-module component, as the opening routines name them.
TEST(SchemaTables, DefaultIndexesExist) {
  // Counts the tables that reach the check. Tables without a default are skipped, so if the
  // defaults were lost the loop would pass without testing anything; the lower bound after it, at
  // least 101 tables, catches that.
  std::size_t with_default = 0;
  for (const TTableDef& table : AllTables()) {
    if (table.default_index.empty()) continue;
    ++with_default;
    bool found = false;
    // Compares through SameName, while the cases further down compare index names exactly. Once
    // found is true, the short circuit keeps it true for the remaining indexes.
    for (const TIndexDef& index : table.indexes) found = found || SameName(index.name, table.default_index);
    EXPECT_TRUE(found) << table.name << " " << table.default_index;
  }
  EXPECT_GT(with_default, 100u);
  // Pairs a component name with the default index expected of its table and the keys of that
  // index, in order.
  struct Case {
    const char* component;
    const char* index;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"TblHistoTarManReali", "Orden_Tarea", {"S_TAREA"}}, {"TblRemolques", "Orden_Matri", {"MATRICULA"}},
      {"TblSalidaRep", "Orden_Fecha", {"FECHA", "ARTICULO"}}, {"TblCombus", "Orden_Fecha1", {"S_MATRICULA", "FECHA1"}},
      {"TblDescuentos", "Orden_Descto", {"DESCUENTO"}},       {"TblCaducaConEqui", "Orden_Fecha", {"CADUCA", "MATRI_EQUI"}},
  };
  for (const Case& c : cases) {
    const TTableDef* table = nullptr;
    // FindTable takes a table name, so a component has to be searched for by comparing
    // ComponentName(). The search keeps to Main. The pointer is used after the loop, which
    // requires AllTables() to refer to storage that lasts.
    for (const TTableDef& candidate : AllTables()) {
      if (candidate.database == TDatabaseKind::Main && candidate.ComponentName() == c.component) table = &candidate;
    }
    ASSERT_NE(table, nullptr) << c.component;
    EXPECT_EQ(table->default_index, c.index) << c.component;
    const TIndexDef* index = nullptr;
    for (const TIndexDef& candidate : table->indexes) {
      // Finds the index by its exact name in order to compare its keys. For TblCombus this must
      // give Orden_Fecha1 with S_MATRICULA before FECHA1.
      if (candidate.name == c.index) index = &candidate;
    }
    ASSERT_NE(index, nullptr) << c.component;
    EXPECT_EQ(index->fields, c.keys) << c.component;
  }
}

// Tables whose list gives "all N fields", the calculated ones included.
TEST(SchemaTables, TablesListedWhole) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"Combustible", 103}, {"Combustibles", 3}, {"CombusVehi", 15},
      {"DepoCombus", 11},   {"FormaPagoCombus", 3}, {"OtrosDepCombus", 3},
  };
  for (const auto& [name, count] : cases) {
    const TTableDef* table = FindTable(TDatabaseKind::Main, name);
    ASSERT_NE(table, nullptr) << name;
    // Stored and virtual fields are added together, so moving a field from one list to the other
    // keeps the total, while adding or dropping one changes it.
    EXPECT_EQ(table->fields.size() + table->virtual_fields.size(), count) << name;
  }
}

// History twins and journals are their source's fields, less and plus what
// their lists say, in the source's order.
TEST(SchemaTables, TwinsFollowTheirSource) {
  // Describes a twin as its source's fields without some names, followed by the extra ones.
  // HistoRutas, for instance, is HojasRuta minus ITINERARIO, with COD_RUTA at the end.
  struct Case {
    TDatabaseKind database;
    const char* twin;
    const char* source;
    std::vector<std::string> without;
    std::vector<std::string> plus;
  };
  const Case cases[] = {
      {TDatabaseKind::Main, "HistoAverias", "Averias", {"ESTADO_AVER"}, {"COD_AVERIA", "MARCA", "MODELO", "TIPO_VEHI"}},
      {TDatabaseKind::Main, "HistoRepuAver", "RepuAverias",
       {"S_GRUPO_REPU", "ACCION", "MODIFICADO", "COD_ARTICULO_OLD", "CANTIDAD_OLD"}, {"OK_AVERIA", "S_GRUPO_AVER"}},
      {TDatabaseKind::Main, "HistoMantto", "Mantenimiento", {}, {"COD_MANTTO", "ANIO", "MES", "EMPRESA"}},
      {TDatabaseKind::Main, "HistoMatriculas", "Matriculas", {}, {"COD_MATRI"}},
      {TDatabaseKind::Main, "HistoRutas", "HojasRuta", {"ITINERARIO"}, {"COD_RUTA"}},
      {TDatabaseKind::Main, "HistoCombusRuta", "CombusRuta", {"ACCION", "MODIFICADO"},
       {"CH_COMBUS1", "CH_COMBUS2", "CH_COMBUS3", "EDIT_COMBUS_RUTA"}},
      {TDatabaseKind::Local, "AuxDotacion", "Dotacion", {}, {"COD_DOTACION"}},
      {TDatabaseKind::Local, "AuxCombusVehi", "CombusVehi", {}, {"COD_ARTICULO_OLD", "CANTIDAD_OLD", "ELIMINADO"}},
      {TDatabaseKind::Local, "AuxRepuAver", "RepuAverias", {}, {"EDIT_AVERIA"}},
      {TDatabaseKind::Local, "AuxDatosEpi", "DatosEpi", {"COD_BARRAS"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twin);
    const TTableDef* twin = FindTable(c.database, c.twin);
    // The source is looked up in Main even when the twin is in Local, as with AuxDotacion and
    // Dotacion.
    const TTableDef* source = FindTable(TDatabaseKind::Main, c.source);
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(source, nullptr);
    std::vector<std::string> expected;
    for (const TFieldDef& field : source->fields) {
      // Keeps the source's order while leaving out the dropped names. The names are compared
      // exactly, so their case in the lists above matters.
      if (std::find(c.without.begin(), c.without.end(), field.name) == c.without.end()) expected.push_back(field.name);
    }
    for (const std::string& name : c.plus) expected.push_back(name);
    std::vector<std::string> actual;
    for (const TFieldDef& field : twin->fields) actual.push_back(field.name);
    // Comparing whole vectors checks order and count along with the names. Adding a field to a
    // source therefore needs the same field in its twin, or an entry in the without list. Types
    // and sizes are not compared.
    EXPECT_EQ(actual, expected);
  }
  // The vehicle history keeps the wider plate of its own list.
  EXPECT_EQ(FindTable(TDatabaseKind::Main, "HistoMatriculas")->FindField("MATRICULA")->size, 20);
}

// Only the tables whose Parts give one have a primary index.
TEST(SchemaTables, PrimaryIndexOnlyWhereGiven) {
  // Maps a table to its primary key fields in order. A table that gains a primary index must be
  // added here, otherwise the empty check below fails for it.
  const std::map<std::string, std::vector<std::string>> primaries = {{"Anios", {"ANIO"}}, {"Facturas", {"CODIGO"}}};
  for (const TTableDef& table : AllTables()) {
    const auto expected = primaries.find(table.name);
    if (expected == primaries.end()) {
      EXPECT_TRUE(table.primary.fields.empty()) << table.name;
    } else {
      EXPECT_EQ(table.primary.fields, expected->second) << table.name;
    }
  }
  // The map holds fields only, so the direction of the Anios index is checked here.
  EXPECT_TRUE(FindTable(TDatabaseKind::Main, "Anios")->primary.descending);
}

TEST(SchemaCatalogues, IndexesRunOrderAndAdministrationShift) {
  // Checks that each entry's index is its own place in the vector and that the run positions are a
  // permutation of 1 to N. N distinct integers with minimum 1 and maximum N leave no gap: 2, 1, 3
  // passes, 1, 3, 3 has only two distinct values, and 1, 2, 4 has the wrong maximum. The catalogue
  // must not be empty, as the set's first and last elements are dereferenced.
  const auto check_order = [](const std::vector<TCatalogueEntry>& catalogue) {
    std::set<int> positions;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      EXPECT_EQ(catalogue[i].index, static_cast<int>(i));
      positions.insert(catalogue[i].run_position);
    }
    EXPECT_EQ(positions.size(), catalogue.size());
    EXPECT_EQ(*positions.begin(), 1);
    EXPECT_EQ(*positions.rbegin(), static_cast<int>(catalogue.size()));
  };
  // The sizes are asserted before anything else because the code below subscripts with fixed
  // numbers. The highest, 182 for Facturas.Dat, needs all 183 administration entries.
  ASSERT_EQ(FleetCatalogue().size(), 181u);
  ASSERT_EQ(AdminCatalogue().size(), 183u);
  ASSERT_EQ(LocalCatalogue().size(), 2u);
  check_order(FleetCatalogue());
  check_order(AdminCatalogue());

  struct Case {
    int index;
    const char* file;
    int target;
  };
  const Case admin[] = {
      {0, "Accidentes.Dat", 35},        {27, "Matriculas.Dat", 52},           {118, "TareasMttoEquiRealizadas.Dat", 5},
      {119, "BdRedConfig.Dat", 7},      {120, "HistoTarMttoEquiReali.Dat", 3}, {123, "GastoTarea.Dat", 5},
      {124, "HistoItinerariosRuta.Dat", 3}, {167, "HistoSaleCombus.Dat", 2},  {168, "BdRedUsuarios.Dat", 3},
      {169, "DevolucionesRep.Dat", 2},  {182, "Facturas.Dat", 6},
  };
  for (const Case& c : admin) {
    // c.index is the entry's place in the vector, not its run position; the two differ, as the
    // checks at the end of this test show.
    const TCatalogueEntry& entry = AdminCatalogue()[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(entry.file, c.file) << c.index;
    EXPECT_EQ(entry.target_version, c.target) << c.index;
  }
  // Every table both catalogues hold has one target.
  for (const TCatalogueEntry& fleet : FleetCatalogue()) {
    // CatalogueVersion returns an optional, and an empty one is unequal to any int, so a fleet
    // table it can't find fails as well as one with another target.
    EXPECT_EQ(CatalogueVersion(TDatabaseKind::Main, fleet.TableName()), fleet.target_version) << fleet.file;
  }
  // The administration run puts BdRedConfig after OtrosGastos (141) and
  // before HistoCombustible (142); the fleet runs Controles (6) 129th.
  const auto& a = AdminCatalogue();
  // Together these two lines fix three neighbours: if entry 141 runs at position p, entry 119 runs
  // at p + 1 and entry 142 at p + 2.
  EXPECT_EQ(a[119].run_position, a[141].run_position + 1);
  EXPECT_EQ(a[142].run_position, a[119].run_position + 1);
  EXPECT_EQ(FleetCatalogue()[6].run_position, 129);
  EXPECT_EQ(CatalogueVersion(TDatabaseKind::Local, "ConfigGrid"), 2);
  // The database is part of the question: ConfigGrid has a version in Local, but the same name
  // asked of Main gives no value.
  EXPECT_EQ(CatalogueVersion(TDatabaseKind::Main, "ConfigGrid"), std::nullopt);
}

// Every table of the three catalogues is in the schema at its target.
TEST(SchemaCatalogues, EveryEntryHasItsTable) {
  // The pairs hold pointers, so the catalogues aren't copied into the list. This relies on the
  // three functions returning references to objects that outlive the loop.
  for (const auto& [database, catalogue] : {std::pair{TDatabaseKind::Main, &AdminCatalogue()},
                                            std::pair{TDatabaseKind::Main, &FleetCatalogue()},
                                            std::pair{TDatabaseKind::Local, &LocalCatalogue()}}) {
    for (const TCatalogueEntry& entry : *catalogue) {
      const TTableDef* table = FindTable(database, entry.TableName());
      ASSERT_NE(table, nullptr) << entry.file;
      EXPECT_EQ(table->version, entry.target_version) << entry.file;
    }
  }
}

// Goes the opposite way from the test above, from the schema to the catalogues. A table with no
// catalogue entry must be at version 1, which value_or supplies, so raising such a table's version
// also requires a catalogue entry.
TEST(SchemaCatalogues, CataloguedTablesCarryTheirTargetOthersOne) {
  for (const TTableDef& table : AllTables()) {
    const std::optional<int> target = CatalogueVersion(table.database, table.name);
    EXPECT_EQ(table.version, target.value_or(1)) << table.name;
  }
}

}  // namespace
}  // namespace schema
