// Turning schema tables into engine definitions and creating them.
#include "schema/crear_base_datos.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"

namespace schema {
namespace {

// Schema texts are UTF-8 and the engine is given ANSI, so names, labels and defaults pass through
// here on the way in; FieldNumber still compares the UTF-8 forms.
std::string Ansi(std::string_view utf8) { return engine::Utf8ToAnsi(utf8); }

// The field number of `name` in the definition's fields (1-based); the
// engine's own index check refuses an index naming a missing field, so an
// unknown name maps to 0 and is reported there.
std::uint16_t FieldNumber(const TTableDef& table, const std::string& name) {
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (SameName(table.fields[i].name, name)) return static_cast<std::uint16_t>(i + 1);
  }
  return 0;
}

// Field names become numbers in the order the index lists them, not in table order: with table
// fields Codigo, Fecha, Hora, an index on Hora, Codigo gets 3, 1.
engine::TEngineIndexDesc IndexDescOf(const TTableDef& table, const std::string& name,
                                     const std::vector<std::string>& fields, bool unique, bool descending,
                                     bool case_insensitive, std::uint8_t compression) {
  std::vector<std::uint16_t> numbers;
  for (const std::string& field : fields) numbers.push_back(FieldNumber(table, field));
  engine::TEngineIndexDesc index =
      engine::MakeIndexDesc(Ansi(name), numbers, unique, descending, case_insensitive);
  index.Compression = compression;
  return index;
}

// Closes the database again however the creation ends.
class TFolderDatabase {
 public:
  // Opens the folder on the session for the life of this object. The session must outlive it, as
  // the destructor closes the directory through it.
  TFolderDatabase(engine::TDataSession& session, const std::string& folder)
      : session_(session), directory_(session.OpenDirectory("CrearBaseDatos", Ansi(folder))) {}
  ~TFolderDatabase() {
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
      session_.CloseDirectory(directory_);
    } catch (...) {
      // The tables are written; a failing close adds nothing to report.
    }
  }
  // A copy would close the same directory twice.
  TFolderDatabase(const TFolderDatabase&) = delete;
  TFolderDatabase& operator=(const TFolderDatabase&) = delete;
  engine::TDataDirectory& Directory() const { return *directory_; }

 private:
  engine::TDataSession& session_;
  engine::TDataDirectory* directory_;
};

}  // namespace

// Several schema types share one engine type: AutoInc becomes an integer and Money a float.
// EngineSubTypeOf holds the difference, so a field needs both results. With no default label, a
// compiler can warn about an enumerator that has no case.
engine::TEngineDataType EngineTypeOf(TFieldType type) {
  switch (type) {
    case TFieldType::String: return engine::dtString;
    case TFieldType::SmallInt: return engine::dtSmallInt;
    case TFieldType::Integer:
    case TFieldType::AutoInc: return engine::dtInteger;
    case TFieldType::Float:
    case TFieldType::Money: return engine::dtFloat;
    case TFieldType::Boolean: return engine::dtBoolean;
    case TFieldType::Date: return engine::dtDate;
    case TFieldType::Time: return engine::dtTime;
    case TFieldType::DateTime: return engine::dtTimeStamp;
    case TFieldType::Memo:
    case TFieldType::Graphic:
    case TFieldType::Blob: return engine::dtBlob;
  }
  return engine::dtNone;
}

// Types without a subtype, plain Blob among them, fall to stNone, and so would a new one added
// without a case here.
engine::TEngineSubType EngineSubTypeOf(TFieldType type) {
  switch (type) {
    case TFieldType::AutoInc: return engine::stAutoInc;
    case TFieldType::Money: return engine::stMoney;
    case TFieldType::Memo: return engine::stMemo;
    case TFieldType::Graphic: return engine::stGraphic;
    default: return engine::stNone;
  }
}

std::string_view TypeName(TFieldType type) {
  switch (type) {
    case TFieldType::String: return "string";
    case TFieldType::SmallInt: return "smallint";
    case TFieldType::Integer: return "integer";
    case TFieldType::AutoInc: return "autoinc";
    case TFieldType::Float: return "float";
    case TFieldType::Money: return "money";
    case TFieldType::Boolean: return "boolean";
    case TFieldType::Date: return "date";
    case TFieldType::Time: return "time";
    case TFieldType::DateTime: return "timestamp";
    case TFieldType::Memo: return "memo";
    case TFieldType::Graphic: return "graphic";
    case TFieldType::Blob: return "blob";
  }
  return "";
}

// Field numbers run from 1 in schema order, the same count FieldNumber uses for the indexes, so
// the two have to change together. The table's own name is not put in the result; CrearBaseDatos
// sets it on the engine table.
engine::TCreateTableParams CreateParamsOf(const TTableDef& table, std::string_view password) {
  engine::TCreateTableParams params;
  params.language_id = 0;
  params.sort_id = 0;
  params.user_major_version = table.version;
  params.user_minor_version = 0;
  params.encrypted = true;
  // Passed on as it comes, without the Ansi conversion the names get.
  params.password = std::string(password);
  params.blob_block_size = kTableBlobBlockSize;
  const std::string name = Ansi(table.name);
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const TFieldDef& field = table.fields[i];
    // Only a String passes its size on: a String of size 20 in second place gets number 2 and
    // length 20, while other types pass 0.
    engine::TEngineFieldDesc desc =
        engine::MakeFieldDesc(static_cast<std::uint16_t>(i + 1), "", EngineTypeOf(field.type),
                              field.type == TFieldType::String ? field.size : 0, EngineSubTypeOf(field.type));
    engine::SetFieldName(desc, Ansi(field.name), name);
    if (!field.label.empty()) engine::SetFieldDescription(desc, Ansi(field.label), name);
    if (!field.default_value.empty()) engine::SetFieldDefaultValue(desc, Ansi(field.default_value), name);
    desc.Required = field.required ? 1 : 0;
    params.fields.push_back(desc);
  }
  if (!table.primary.fields.empty()) {
    const TIndexDef& primary = table.primary;
    // The primary index has no name and is made unique whatever its TIndexDef says.
    params.indexes[engine::kPrimaryIndexSlot] = IndexDescOf(
        table, "", primary.fields, true, primary.descending, primary.case_insensitive, primary.compression);
  }
  std::size_t slot = 1;
  for (const TIndexDef& index : table.indexes) {
    if (slot > engine::kMaxSecondaryIndexes) break;  // the engine's check below names the excess
    params.indexes[slot++] = IndexDescOf(table, index.name, index.fields, index.unique, index.descending,
                                         index.case_insensitive, index.compression);
  }
  // Counted from the schema and not from slot, so indexes left out by the break are still counted,
  // up to 32. The cap also keeps the byte from wrapping, where 256 indexes would become 0.
  params.secondary_index_count = static_cast<std::uint8_t>(std::min(table.indexes.size(), std::size_t{32}));
  return params;
}

namespace {

// Every definition checked and every name looked for before the first file
// is written: a refused creation leaves the folder as it was.
std::vector<engine::TCreateTableParams> CheckedDefinitions(engine::TDataDirectory& directory,
                                                           const std::vector<const TTableDef*>& tables,
                                                           const TCreateOptions& options) {
  std::vector<engine::TCreateTableParams> definitions;
  for (const TTableDef* table : tables) {
    engine::TCreateTableParams params = CreateParamsOf(*table, options.table_password);
    const std::string name = Ansi(table->name);
    // The check gets a copy, so nothing it may change there reaches the definition that is kept.
    engine::TCreateTableParams checked = params;
    engine::ValidateTableDefinition(checked, 0, {.database = directory.GetDisplayName(), .table = name});
    // With overwrite set, an existing table is no error and is not looked for.
    if (!options.overwrite && directory.TableExists(name, false)) {
      engine::SignalEngineError(engine::ENGINE_TABLEEXISTS, {.database = directory.GetDisplayName(), .table = name});
    }
    params.overwrite = options.overwrite;
    definitions.push_back(std::move(params));
  }
  return definitions;
}

}  // namespace

// Runs the checks of CrearBaseDatos without creating anything; the definitions are dropped, and
// returning without an exception is the good result.
void ComprobarBaseDatos(engine::TDataSession& session, const std::string& folder, TDatabaseKind database,
                        const TCreateOptions& options) {
  TFolderDatabase target(session, folder);
  CheckedDefinitions(target.Directory(), TablesOf(database), options);
}

// Works in two passes, first checking all tables and then creating them. The names returned are
// the schema's UTF-8 ones, in the order of creation.
std::vector<std::string> CrearBaseDatos(engine::TEngineSession& session, const std::string& folder,
                                        TDatabaseKind database, const TCreateOptions& options) {
  const std::vector<const TTableDef*> tables = TablesOf(database);
  std::vector<engine::TCreateTableParams> definitions;
  {
    // The enclosing block closes the directory used for checking before the engine tables below
    // are given the same folder.
    TFolderDatabase target(session.EngineSession(), folder);
    definitions = CheckedDefinitions(target.Directory(), tables, options);
  }

  std::vector<std::string> created;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    engine::TEngineTable table;
    table.SetSessionName(session.SessionName());
    table.SetDatabaseName(Ansi(folder));
    table.SetTableName(Ansi(tables[i]->name));
    // definitions[i] belongs to tables[i], since CheckedDefinitions adds one per table in order.
    // An exception here ends the loop, and the tables already made stay in the folder.
    table.CreateTable(definitions[i]);
    created.push_back(tables[i]->name);
  }
  return created;
}

}  // namespace schema
