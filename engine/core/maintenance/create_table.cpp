// Creating a table on a closed cursor: the checks, the existence test, the
// new files through the database, and the starting text-index settings.
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/create_table_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"
#include "engine/files/text/words.h"

namespace engine {
namespace {

// A stop word is stored as a short string.
constexpr std::size_t kMaxStoredWordLength = 255;

// Stores the settings in the text index's chain of data pages: the word
// count, each word's length and characters, then the two 32-byte sets, each
// preceded by its length. Items are placed whole on a page.
void WriteTextIndexSettings(TIndexFile& file, const TTextIndexSettings& settings) {
  TDataPageWriter writer(file, static_cast<std::uint8_t>(kTextIndexSlot), nullptr);
  writer.Begin();
  const auto count = static_cast<std::int32_t>(settings.stop_words.Count());
  writer.WriteItem(&count, sizeof count);
  for (std::size_t i = 0; i < settings.stop_words.Count(); ++i) {
    const std::string& word = settings.stop_words[i];
    const auto length = static_cast<std::int32_t>(word.size());
    writer.WriteItem(&length, sizeof length);
    writer.WriteItem(word.data(), word.size());
  }
  const std::int32_t set_length = static_cast<std::int32_t>(sizeof(TCharSet::bits));
  writer.WriteItem(&set_length, sizeof set_length);
  writer.WriteItem(settings.space_chars.bits.data(), settings.space_chars.bits.size());
  writer.WriteItem(&set_length, sizeof set_length);
  writer.WriteItem(settings.include_chars.bits.data(), settings.include_chars.bits.size());
}

bool HasBlobField(const TCreateTableParams& params) {
  for (const TEngineFieldDesc& field : params.fields) {
    if (field.DataType == dtBlob) return true;
  }
  return false;
}

// The registration CreateTableEntry leaves: given back when this goes, so a
// failure on the way still closes the new files.
class TCreatedTableHold {
 public:
  TCreatedTableHold(TDataDirectory& directory, TDataTable* table) : directory_(directory), table_(table) {}
  ~TCreatedTableHold() {
    if (table_ == nullptr) return;
    try {
      directory_.ReleaseTable(table_, false);
    } catch (...) {
      // The failure that brought us here is the one reported.
    }
  }
  TCreatedTableHold(const TCreatedTableHold&) = delete;
  TCreatedTableHold& operator=(const TCreatedTableHold&) = delete;

  TDataTable& Table() const { return *table_; }
  // Writes and closes the new files; their errors are raised.
  std::int32_t Release() {
    TDataTable* table = table_;
    table_ = nullptr;
    return directory_.ReleaseTable(table, false);
  }

 private:
  TDataDirectory& directory_;
  TDataTable* table_;
};

// The built-in settings sorted by one collation. Every table made without
// its own words starts from them (SQL results make one per statement), so
// each thread sorts the words once per collation and hands out copies.
const TTextIndexSettings& DefaultTextIndexSettings(std::uint16_t language_id, std::uint16_t sort_id) {
  struct TEntry {
    std::uint16_t language_id;
    std::uint16_t sort_id;
    TTextIndexSettings settings;
  };
  thread_local std::vector<TEntry> entries;
  for (const TEntry& entry : entries) {
    if (entry.language_id == language_id && entry.sort_id == sort_id) return entry.settings;
  }
  TTextIndexSettings settings{TLanguageStringList(language_id, sort_id), {}, {}};
  settings.stop_words.SetSorted(true);
  settings.stop_words.SetAcceptDuplicates(false);
  InitTextIndexDefaults(settings.stop_words, settings.space_chars, settings.include_chars);
  entries.push_back(TEntry{language_id, sort_id, std::move(settings)});
  return entries.back().settings;
}

}  // namespace

// The database's definition of the checked parameters (it reads them during
// the call only).
TTableDefinition DefinitionOf(const TCreateTableParams& params) {
  TTableDefinition definition;
  definition.LanguageId = params.language_id;
  definition.SortId = params.sort_id;
  definition.UserMajorVersion = params.user_major_version;
  definition.UserMinorVersion = params.user_minor_version;
  definition.Encrypted = params.encrypted;
  definition.Password = params.password;
  definition.Description = params.description;
  definition.BlobBlockSize = params.blob_block_size;
  definition.Fields = params.fields;
  definition.Indexes =
      std::span<const TEngineIndexDesc>(params.indexes.data(), params.secondary_index_count + 1u);
  definition.TextIndex = &params.indexes[kTextIndexSlot];
  return definition;
}

TTextIndexSettings NewTableTextIndexSettings(const TCreateTableParams& params) {
  TTextIndexSettings settings{TLanguageStringList(params.language_id, params.sort_id), {}, {}};
  settings.stop_words.SetSorted(true);
  settings.stop_words.SetAcceptDuplicates(false);
  if (params.stop_words) {
    settings.stop_words.Reserve(params.stop_words->size());
    for (const std::string& word : *params.stop_words) settings.stop_words.Add(word);
    settings.space_chars = DefaultSpaceChars();
    settings.include_chars = DefaultIncludeChars();
  } else {
    settings = DefaultTextIndexSettings(params.language_id, params.sort_id);
  }
  if (!params.space_chars.Empty()) settings.space_chars = params.space_chars;
  if (!params.include_chars.Empty()) settings.include_chars = params.include_chars;
  return settings;
}

void CreateTable(TDataCursor& cursor, TCreateTableParams& params) {
  cursor.CheckClosed();
  cursor.CheckExclusive();
  cursor.CheckWritable();
  TDataDirectory& directory = cursor.Directory();
  const std::string database = directory.GetDisplayName();
  const TDefinitionContext context{.database = database, .table = cursor.TableName()};
  ValidateTableDefinition(params, 0, context);

  // Settings that cannot be stored are refused before any file is made.
  TTextIndexSettings settings = NewTableTextIndexSettings(params);
  for (std::size_t i = 0; i < settings.stop_words.Count(); ++i) {
    if (settings.stop_words[i].size() > kMaxStoredWordLength) {
      cursor.Fail(ENGINE_INVALIDKEY,
                  {.index = kTextIndexName, .detail = settings.stop_words[i].substr(0, 40)});
    }
  }

  if (directory.TableExists(cursor.TableName(), cursor.InMemory()) && !params.overwrite) {
    cursor.Fail(ENGINE_TABLEEXISTS);
  }
  if (cursor.IsRemote()) return cursor.Session().RemoteLink().CreateTable(cursor, params);

  TDataTable* table = nullptr;
  const std::int32_t entry = directory.CreateTableEntry(cursor.TableName(), cursor.InMemory(),
                                                        cursor.Temporary(), DefinitionOf(params), table);
  if (entry < 0 || table == nullptr)
    cursor.Fail(static_cast<TEngineErrorCode>(entry < 0 ? -entry : ENGINE_OSEACCES));
  TCreatedTableHold hold(directory, table);

  // A table replaced by one without Blob fields leaves no blob file behind:
  // it would be taken for this table's when the table is renamed or deleted.
  if (!HasBlobField(params)) {
    const std::string blob_path =
        directory.DirectoryPath() + ChangeOrAddFileExt(cursor.TableName(), ".DAT", ".BLB");
    if (FileExistsEx(blob_path, cursor.InMemory())) {
      const std::int32_t removed = FileRegistry()->DeleteFile(blob_path, cursor.InMemory());
      if (removed < 0) cursor.Fail(static_cast<TEngineErrorCode>(-removed), {.detail = blob_path});
    }
  }

  WriteTextIndexSettings(hold.Table().IndexFile(), settings);
  const std::int32_t released = hold.Release();
  if (released < 0) cursor.Fail(static_cast<TEngineErrorCode>(-released));
}

}  // namespace engine
