// The schema source of both databases: every table of the main database
// (served as "DbGarvento", opened by the programs as "Maestro") and of a
// workstation's local database ("MaestroLocal", folder DatosLocales), as
// plain data.
//
// A table is its file name, its database, the data module and component
// that hold it in the programs, its structure version (the user major
// version of the table header), its stored fields in record order, the
// calculated and lookup fields the data module adds on top of them, and its
// secondary indexes. The fresh database (crear_base_datos.h) and the
// programs' data modules are both built from these definitions.
//
// Texts here are UTF-8; the engine works in Windows-1252, and the creation
// converts names and labels on the way in.
//
// Conventions kept by every table definition (each exception is commented
// where it is made):
// - records are keyed by the AutoInc field CODIGO; no primary index unless a
//   table's history names one (Anios, on ANIO);
// - secondary indexes are case-insensitive with full key compression (3);
// - every main table but the protected ones (ProtectedTables()) carries the
//   Boolean sample-data flag fPrueba;
// - a catalogued table is created at its catalogue target version, every
//   other table at version 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace schema {

enum class TDatabaseKind : std::uint8_t { Main, Local };

// The field types the tables use; each maps onto one engine type and
// subtype (see EngineFieldDesc in crear_base_datos.cpp).
enum class TFieldType : std::uint8_t {
  String,    // Size characters, 1..250
  SmallInt,
  Integer,
  AutoInc,   // Integer, the record id
  Float,
  Money,     // Float shown as an amount
  Boolean,
  Date,
  Time,
  DateTime,
  Memo,      // text blob
  Graphic,   // picture blob
  Blob,
};

enum class TAlignment : std::uint8_t { Default, Left, Right, Center };

struct TFieldDef {
  std::string name;  // as the programs spell it; names compare case-blind
  TFieldType type = TFieldType::String;
  std::uint8_t size = 0;  // String only
  bool required = false;
  std::string default_value;  // SQL constant text ("False", "0"), empty for none
  std::string label;          // display label, empty: the name
  std::string display_format;
  std::string edit_mask;
  TAlignment alignment = TAlignment::Default;

  // Presentation setters for the initialisers of the table groups.
  TFieldDef Label(std::string text) const;
  TFieldDef Format(std::string text) const;
  TFieldDef Mask(std::string text) const;
  TFieldDef Align(TAlignment value) const;
  TFieldDef Default(std::string text) const;
  TFieldDef Required() const;
};

// Field makers: S(name, size), I(name), A(name) ...
TFieldDef S(std::string name, std::uint8_t size);
TFieldDef SI(std::string name);  // SmallInt
TFieldDef I(std::string name);
TFieldDef A(std::string name);
TFieldDef F(std::string name);
TFieldDef Money(std::string name);
TFieldDef B(std::string name);
TFieldDef D(std::string name);
TFieldDef T(std::string name);
TFieldDef DT(std::string name);
TFieldDef M(std::string name);
TFieldDef G(std::string name);
TFieldDef Bl(std::string name);  // untyped blob
// The sample-data flag every non-protected main table ends with.
TFieldDef Prueba();
// The record key of nearly every table.
TFieldDef Codigo();

// A field the data module computes (calculated) or looks up in another
// table (lookup); neither is stored in the table file.
struct TVirtualFieldDef {
  enum class TKind : std::uint8_t { Calculated, Lookup };
  std::string name;
  TKind kind = TKind::Calculated;
  TFieldType type = TFieldType::String;
  std::uint8_t size = 0;
  // Lookup only: the value of `result_field` of the `lookup_table` row whose
  // `lookup_key` equals this row's `key_field`.
  std::string key_field;
  std::string lookup_table;
  std::string lookup_key;
  std::string result_field;
};

TVirtualFieldDef Calc(std::string name, TFieldType type, std::uint8_t size = 0);
TVirtualFieldDef Lookup(std::string name, TFieldType type, std::uint8_t size, std::string key_field,
                        std::string lookup_table, std::string lookup_key, std::string result_field);

struct TIndexDef {
  std::string name;
  std::vector<std::string> fields;  // key fields in order
  bool case_insensitive = true;
  bool descending = false;
  bool unique = false;
  std::uint8_t compression = 3;  // full
};

// An index "Name" over "F1;F2;..." with the default options.
TIndexDef Ix(std::string name, std::string fields_by_semicolon);

struct TTableDef {
  std::string name;  // table (file) name without extension
  TDatabaseKind database = TDatabaseKind::Main;
  std::string data_module;  // TFormDatos, TFormDatos1, TFormDatosLocal
  std::string component;    // empty: "Tbl" + name
  std::string data_source;  // empty when the module has none for it
  std::uint16_t version = 1;
  std::vector<TFieldDef> fields;
  std::vector<TVirtualFieldDef> virtual_fields;
  // The primary index (no name); no fields: the table has none.
  TIndexDef primary;
  std::vector<TIndexDef> indexes;
  // The index the programs sort the table by when they open it; empty
  // when they leave it in its primary order.
  std::string default_index;

  std::string ComponentName() const { return component.empty() ? "Tbl" + name : component; }
  const TFieldDef* FindField(std::string_view field) const;
};

// ---- The tables -------------------------------------------------------------

// Every table of both databases, main first, each group in its source order.
const std::vector<TTableDef>& AllTables();
std::vector<const TTableDef*> TablesOf(TDatabaseKind database);
// Case-blind; null when the database has no table of that name.
const TTableDef* FindTable(TDatabaseKind database, std::string_view name);

// The protected main tables: never carry sample data, so they have no
// fPrueba and the sample-data removal never touches them.
const std::vector<std::string>& ProtectedTables();
bool IsProtectedTable(std::string_view name);

// Case-blind name comparison (the engine's names are ASCII here).
bool SameName(std::string_view a, std::string_view b);

// ---- The structure catalogues ---------------------------------------------------

struct TCatalogueEntry {
  int index;
  std::string file;  // as the upgrade passes it ("Matriculas.Dat")
  int target_version;
  int run_position;  // 1-based place in the run order
  std::string TableName() const;  // file without ".Dat"
};

// The fleet program's catalogue: 181 entries, index 0..180.
const std::vector<TCatalogueEntry>& FleetCatalogue();
// The administration program's: 183 entries, the fleet's plus BdRedConfig
// (119) and BdRedUsuarios (168), later entries shifted.
const std::vector<TCatalogueEntry>& AdminCatalogue();
// The local database's: Clave and ConfigGrid.
const std::vector<TCatalogueEntry>& LocalCatalogue();

// The target version of a table in its database's catalogue (the
// administration one for the main database, which holds the fleet's), or
// nothing for a table no catalogue lists.
std::optional<int> CatalogueVersion(TDatabaseKind database, std::string_view table);

}  // namespace schema
