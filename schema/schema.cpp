// The field makers, the assembled table list and the look-ups by name.
#include "schema/schema.h"

#include <cctype>
#include <utility>

#include "schema/table_groups.h"

namespace schema {
namespace {

// Supplies the building blocks of the schema and the one shared table list. Field makers and their
// chained setters return values that the table groups put into their initialisers. BuildAllTables
// runs the groups over a single vector and then stamps the catalogue versions. AllTables does this
// once, on first use, and TablesOf and FindTable scan that list and return pointers into it, so
// callers share the same definitions and own none of them.
TFieldDef Make(std::string name, TFieldType type, std::uint8_t size = 0) {
  TFieldDef field;
  field.name = std::move(name);
  field.type = type;
  field.size = size;
  return field;
}

// The groups must work on the vector they are handed. A group that called AllTables, TablesOf or
// FindTable would re-enter the static initialisation that is still running this function, which is
// undefined behaviour.
std::vector<TTableDef> BuildAllTables() {
  std::vector<TTableDef> tables;
  groups::AddInstallationTables(tables);
  groups::AddCatalogueTables(tables);
  groups::AddPersonnelTables(tables);
  groups::AddVehicleTables(tables);
  groups::AddMaintenanceTables(tables);
  groups::AddBreakdownTables(tables);
  groups::AddControlTables(tables);
  groups::AddRouteTables(tables);
  groups::AddPpeTables(tables);
  groups::AddIncidentTables(tables);
  groups::AddEquipmentTables(tables);
  groups::AddPurchasingTables(tables);
  groups::AddStepOnlyTables(tables);
  groups::AddEquipmentRecordTables(tables);
  groups::AddTyreTables(tables);
  groups::AddFuelTables(tables);
  groups::AddWarehouseTables(tables);
  groups::AddLocalTables(tables);
  groups::AddDerivedTables(tables);
  groups::AddReportTables(tables);
  groups::ApplyDefaultIndexes(tables);
  // A catalogued table is stamped with its target version, so that the
  // structure upgrade finds a fresh database up to date; the group files
  // leave the version to the catalogue to keep one source for it.
  for (TTableDef& table : tables) {
    // A table without a catalogue entry yields nothing here and keeps the version it already has,
    // which is 1 unless its group set another.
    if (const std::optional<int> version = CatalogueVersion(table.database, table.name)) {
      table.version = static_cast<std::uint16_t>(*version);
    }
  }
  return tables;
}

}  // namespace

// Like the other setters, this changes a copy and leaves the original alone, so calls chain, as in
// D("FECHAFIN").Label("Fecha Salida").Mask(mask). A result that is not stored is lost.
TFieldDef TFieldDef::Label(std::string text) const {
  TFieldDef copy = *this;
  copy.label = std::move(text);
  return copy;
}
TFieldDef TFieldDef::Format(std::string text) const {
  TFieldDef copy = *this;
  copy.display_format = std::move(text);
  return copy;
}
TFieldDef TFieldDef::Mask(std::string text) const {
  TFieldDef copy = *this;
  copy.edit_mask = std::move(text);
  return copy;
}
TFieldDef TFieldDef::Align(TAlignment value) const {
  TFieldDef copy = *this;
  copy.alignment = value;
  return copy;
}
TFieldDef TFieldDef::Default(std::string text) const {
  TFieldDef copy = *this;
  copy.default_value = std::move(text);
  return copy;
}
TFieldDef TFieldDef::Required() const {
  TFieldDef copy = *this;
  copy.required = true;
  return copy;
}

// The only maker that passes a size; the others leave it 0. Nothing checks the range, and the
// eight-bit parameter wraps: 300 would arrive as 44.
TFieldDef S(std::string name, std::uint8_t size) { return Make(std::move(name), TFieldType::String, size); }
TFieldDef SI(std::string name) { return Make(std::move(name), TFieldType::SmallInt); }
TFieldDef I(std::string name) { return Make(std::move(name), TFieldType::Integer); }
TFieldDef A(std::string name) { return Make(std::move(name), TFieldType::AutoInc); }
TFieldDef F(std::string name) { return Make(std::move(name), TFieldType::Float); }
TFieldDef Money(std::string name) { return Make(std::move(name), TFieldType::Money); }
TFieldDef B(std::string name) { return Make(std::move(name), TFieldType::Boolean); }
TFieldDef D(std::string name) { return Make(std::move(name), TFieldType::Date); }
TFieldDef T(std::string name) { return Make(std::move(name), TFieldType::Time); }
TFieldDef DT(std::string name) { return Make(std::move(name), TFieldType::DateTime); }
TFieldDef M(std::string name) { return Make(std::move(name), TFieldType::Memo); }
TFieldDef G(std::string name) { return Make(std::move(name), TFieldType::Graphic); }
TFieldDef Bl(std::string name) { return Make(std::move(name), TFieldType::Blob); }
// The structure steps add the flag as Boolean with the default "False".
TFieldDef Prueba() { return B("fPrueba").Default("False"); }
TFieldDef Codigo() { return A("CODIGO"); }

TVirtualFieldDef Calc(std::string name, TFieldType type, std::uint8_t size) {
  TVirtualFieldDef field;
  field.name = std::move(name);
  field.kind = TVirtualFieldDef::TKind::Calculated;
  field.type = type;
  field.size = size;
  return field;
}

// Starts from a calculated field, then switches the kind and fills in the link. The last four
// arguments are all strings, so a swapped pair still compiles; the order is own key, table, its
// key, result.
TVirtualFieldDef Lookup(std::string name, TFieldType type, std::uint8_t size, std::string key_field,
                        std::string lookup_table, std::string lookup_key, std::string result_field) {
  TVirtualFieldDef field = Calc(std::move(name), type, size);
  field.kind = TVirtualFieldDef::TKind::Lookup;
  field.key_field = std::move(key_field);
  field.lookup_table = std::move(lookup_table);
  field.lookup_key = std::move(lookup_key);
  field.result_field = std::move(result_field);
  return field;
}

// "S_GRUPO_AVERIAS;FECHAINICIO" finds the semicolon at 15, takes characters 0 to 14, restarts at
// 16 and takes the rest as the second key.
TIndexDef Ix(std::string name, std::string fields_by_semicolon) {
  TIndexDef index;
  index.name = std::move(name);
  std::size_t start = 0;
  while (start <= fields_by_semicolon.size()) {
    const std::size_t end = fields_by_semicolon.find(';', start);
    const std::size_t stop = end == std::string::npos ? fields_by_semicolon.size() : end;
    // Empty pieces are dropped, so "A;;B" and "A;B;" both give two keys and an empty text gives
    // none. Spaces are not trimmed and would become part of the name.
    if (stop > start) index.fields.push_back(fields_by_semicolon.substr(start, stop - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return index;
}

bool SameName(std::string_view a, std::string_view b) {
  // Equal lengths are also what makes indexing b with a's positions valid below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because toupper is undefined for negative char values, which bytes
    // above 127 can be.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Searches stored fields only; a calculated or lookup name gives null. The pointer is into this
// table's own vector and lasts only as long as that stays unchanged.
const TFieldDef* TTableDef::FindField(std::string_view field) const {
  for (const TFieldDef& candidate : fields) {
    if (SameName(candidate.name, field)) return &candidate;
  }
  return nullptr;
}

const std::vector<TTableDef>& AllTables() {
  static const std::vector<TTableDef> tables = BuildAllTables();
  return tables;
}

std::vector<const TTableDef*> TablesOf(TDatabaseKind database) {
  std::vector<const TTableDef*> result;
  for (const TTableDef& table : AllTables()) {
    if (table.database == database) result.push_back(&table);
  }
  return result;
}

// Both database and name must match. The first match wins, so a later duplicate would never be
// returned.
const TTableDef* FindTable(TDatabaseKind database, std::string_view name) {
  for (const TTableDef& table : AllTables()) {
    if (table.database == database && SameName(table.name, name)) return &table;
  }
  return nullptr;
}

// The sample-data operations leave these alone (their file list also names
// the "Copia de ..." leftovers of older installations, which are no tables
// of a fresh database).
const std::vector<std::string>& ProtectedTables() {
  static const std::vector<std::string> names = {"BdRedConfig", "BdRedPrivilegios", "BdRedUsuarios",
                                                 "Config",      "Meses",            "User"};
  return names;
}

// No database is passed, so a local table with one of these names would also count as protected.
bool IsProtectedTable(std::string_view name) {
  for (const std::string& candidate : ProtectedTables()) {
    if (SameName(candidate, name)) return true;
  }
  return false;
}

}  // namespace schema
