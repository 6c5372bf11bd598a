// Creating, deleting, renaming and emptying whole tables, and the checks of a
// new table's field and index definitions.
//
// The definition checks edit the caller's descriptors in place: names are
// trimmed, sizes, physical sizes, offsets and key sizes filled in. They stop
// at the first problem; descriptors already edited stay edited.
//
// The table operations work on a cursor that names a table (database, table
// name, in-memory flag): CreateTable, DeleteTable, RenameTable,
// BackupTableFiles and GetDataHeader want it closed, EmptyTable open and
// exclusive. Every error names the database and the table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/text/words.h"

namespace engine {

class TDataCursor;

// ---- Limits of a definition ----------------------------------------------------

inline constexpr std::size_t kMaxPasswordLength = 15;
inline constexpr std::uint16_t kMinBlobBlockSize = 64;
// The secondary index count a definition may announce; the index checks
// allow only kMaxSecondaryIndexes (30) of them.
inline constexpr std::size_t kMaxAnnouncedIndexes = 32;
inline constexpr std::uint8_t kMaxBcdDecimals = 32;
inline constexpr std::string_view kPrimaryIndexErrorName = "Primary";

// The database and table that errors name.
struct TDefinitionContext {
  std::string_view database = {};
  std::string_view table = {};
};

// ---- A new table's definition ------------------------------------------------------

// What creating a table takes. The descriptors are edited in place by the
// checks and stay the caller's.

struct TCreateTableParams {
  std::uint16_t language_id = 0;  // 0: byte order
  std::uint16_t sort_id = 0;
  std::uint16_t user_major_version = 0;
  std::uint16_t user_minor_version = 0;
  bool encrypted = false;
  std::string password;  // used when encrypted
  std::string description;
  std::uint16_t blob_block_size = kDefaultBlobBlockSize;
  // The fields in record order; FieldNo is normally the position.
  std::vector<TEngineFieldDesc> fields;
  // Slot 0 the primary index, 1..secondary_index_count the secondary
  // indexes, kTextIndexSlot the text index (its fields only); slot 31 is
  // not used.
  std::uint8_t secondary_index_count = 0;
  std::array<TEngineIndexDesc, kIndexSlotCount> indexes{};
  // A primary index without fields (or whose list names a missing field)
  // makes a table without a primary index.
  bool allow_empty_primary = true;
  // Text-index settings: no list means the 22 built-in stop words; an empty
  // set means the default space or include characters.
  std::optional<std::vector<std::string>> stop_words;
  TCharSet space_chars;
  TCharSet include_chars;
  // Replace an existing table of that name.
  bool overwrite = false;
};

// A blank field descriptor of the given kind (the caller sets FieldNo).
TEngineFieldDesc MakeFieldDesc(std::uint16_t field_no, std::string_view name, TEngineDataType type,
                               std::uint8_t size = 0, TEngineSubType sub_type = stNone,
                               std::uint8_t decimals = 0);
// An index descriptor over the given field numbers (at most 16).
TEngineIndexDesc MakeIndexDesc(std::string_view name, std::span<const std::uint16_t> field_numbers,
                               bool unique = false, bool descending = false, bool case_insensitive = false);

// ---- Definition checks -----------------------------------------------------------

struct TFieldCheckOptions {
  // Computed columns are refused in tables; a cursor's own field list (SQL
  // results) allows them.
  bool allow_computed = false;
  // Lay the record out (offsets of the stored fields); a cursor's own field
  // list keeps the offsets it has.
  bool assign_offsets = true;
};

// The whole check, in this order: password (10015), language (15878), field
// count and auto-increment value (9492), announced index count (9487), blob
// block size (9498), then the fields and the indexes. `auto_inc_value` is 0
// for a new table, the table's last value when restructuring.
void ValidateTableDefinition(TCreateTableParams& definition, std::int32_t auto_inc_value,
                             const TDefinitionContext& context, bool allow_computed = false);

// Each field in turn: name (10038), field number (10000), type and size
// (10000), minimum, maximum and default texts (10006), computed (10000);
// then physical sizes and, when asked, offsets are filled in.
void ValidateFieldDefs(std::span<TEngineFieldDesc> fields, const TFieldCheckOptions& options,
                       const TDefinitionContext& context);

// The primary index, the secondary indexes 1..secondary_index_count and the
// text index: count (9487), names (10022, 10027), key fields (10023,
// 12292), key size (10026). Key sizes, field counts and page references
// are filled in. `fields` must have passed ValidateFieldDefs.
void ValidateIndexDefs(std::span<const TEngineFieldDesc> fields, std::uint8_t secondary_index_count,
                       std::span<TEngineIndexDesc, kIndexSlotCount> indexes, bool allow_empty_primary,
                       const TDefinitionContext& context);

// ---- The operations on a cursor ------------------------------------------------------

// Creates the table the closed cursor names and leaves the cursor closed.
// Needs an exclusive, writable cursor (10253, 11013). The checks above,
// then 13060 when the table exists and overwrite is not asked, 11013 when a
// table of that name is in use (here or in another process); the files are
// written with the text-index settings (defaults or the given ones; a stop
// word longer than 255 characters is refused with 10026 before anything is
// written). The session need not hold an encrypted table's password.
void CreateTable(TDataCursor& cursor, TCreateTableParams& params);

// Deletes the closed cursor's table (all its files). 11010 when it does not
// exist, 11013 while a cursor of its database or another process uses it.
void DeleteTable(TDataCursor& cursor);

// Gives the closed cursor's table files the new name. 13060 when any file of
// that name exists (nothing is renamed then); 11013 while the table is used.
// When one file cannot be renamed, those already renamed get their old name
// back before the error is raised.
// Refuses (11013, naming it) a table name given from outside that holds a
// folder, a drive or "..": renames, like the server, keep a table inside its
// database's folder. The engine's own moves between folders do not come
// through it.
void CheckPlainTableName(std::string_view name, std::string_view database);
void RenameTable(TDataCursor& cursor, std::string_view new_name);

// Renames the closed cursor's table files to the backup names (".DBK",
// ".IBK", ".BBK"), replacing older backups. Local tables only.
void BackupTableFiles(TDataCursor& cursor);

// Removes every record, index entry and blob of the table of an open,
// exclusive, writable cursor (10253 when not exclusive or not open, 11013
// when read-only); the structure and the text-index settings stay.
void EmptyTable(TDataCursor& cursor);

// The text-index settings a new table starts with: the built-in defaults,
// then what the parameters give (a stop-word list replaces the words, a
// non-empty set replaces its set). The list is sorted by the table's
// collation, without duplicates.
struct TTextIndexSettings {
  TLanguageStringList stop_words;
  TCharSet space_chars;
  TCharSet include_chars;
};
TTextIndexSettings NewTableTextIndexSettings(const TCreateTableParams& params);

}  // namespace engine
