// The one-line JSON description of a table.
#include <gtest/gtest.h>

#include "schema/describe.h"

namespace schema {
namespace {

// Anios comes from the real schema, so a change to its version, fields or indexes must be repeated
// in this text. It shows that the primary index is listed among the indexes with an empty name and
// marked by the "primary" option.
TEST(DescribeTable, WholeDefinitionOnOneLine) {
  const TTableDef* anios = FindTable(TDatabaseKind::Main, "Anios");
  ASSERT_NE(anios, nullptr);
  EXPECT_EQ(DescribeTable(*anios),
            "{\"table\": \"Anios\", \"database\": \"main\", \"version\": 4, \"fields\": ["
            "{\"name\": \"ANIO\", \"type\": \"integer\", \"size\": 0, \"required\": false}, "
            "{\"name\": \"CODIGO\", \"type\": \"autoinc\", \"size\": 0, \"required\": false}, "
            "{\"name\": \"fPrueba\", \"type\": \"boolean\", \"size\": 0, \"required\": false}], "
            "\"indexes\": [{\"name\": \"\", \"fields\": [\"ANIO\"], "
            "\"options\": [\"primary\", \"unique\", \"desc\", \"nocase\", \"compression=3\"]}]}");
}

// A table built by hand reaches what Anios does not: a quote and a backslash in a name, a string
// size, a required field and the version of a definition that sets none.
TEST(DescribeTable, EscapesTextAndNamesTheLocalDatabase) {
  TTableDef table;
  table.name = "Lista\"A\\B";
  table.database = TDatabaseKind::Local;
  table.fields = {S("NOTA", 12).Required()};
  table.indexes.push_back(Ix("Orden_Nota", "NOTA"));
  // Compression and case-blindness are turned off so that the options come out as an empty list.
  table.indexes.back().compression = 0;
  table.indexes.back().case_insensitive = false;
  EXPECT_EQ(DescribeTable(table),
            "{\"table\": \"Lista\\\"A\\\\B\", \"database\": \"local\", \"version\": 1, \"fields\": ["
            "{\"name\": \"NOTA\", \"type\": \"string\", \"size\": 12, \"required\": true}], "
            "\"indexes\": [{\"name\": \"Orden_Nota\", \"fields\": [\"NOTA\"], \"options\": []}]}");
}

}  // namespace
}  // namespace schema
