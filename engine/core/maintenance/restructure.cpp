// Restructuring a table: the entry, the shared steps of every way, and the
// cheapest way (rewriting only the stored definitions).
//
// RestructureTable checks the cursor's state and the new definition before
// anything changes, opens the table exclusively, resolves the last
// auto-increment value and the text-index settings, picks the way
// (restructure_compare.cpp) and runs it:
//   - definitions only: field descriptors, index names and the header values
//     are rewritten in place (here);
//   - indexes: the changed indexes are rebuilt in place from the records,
//     with the old index file kept as a copy to go back to
//     (restructure_indexes.cpp);
//   - records: every record is copied into a new table built with the new
//     definition, which then replaces the old files (restructure_copy.cpp).
// The cursor is closed at the end in every case.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {
namespace {

// Closes the cursor on every way out; a failure on the way out of an error
// does not hide that error.
class TCursorCloser {
 public:
  explicit TCursorCloser(TDataCursor& cursor) : cursor_(cursor) {}
  ~TCursorCloser() {
    try {
      cursor_.Close(std::uncaught_exceptions() > 0);
    } catch (...) {
      // Close released what it could (the cursor is closed either way); the
      // run's own result or error is what the caller hears.
    }
  }
  // Closes now, raising what the close raises.
  void Close() { cursor_.Close(); }
  TCursorCloser(const TCursorCloser&) = delete;
  TCursorCloser& operator=(const TCursorCloser&) = delete;

 private:
  TDataCursor& cursor_;
};

TCreateTableParams ParamsOf(const TDataCursor::TRestructureDefinition& definition) {
  TCreateTableParams params;
  params.language_id = definition.language_id;
  params.sort_id = definition.sort_id;
  params.user_major_version = definition.user_major_version;
  params.user_minor_version = definition.user_minor_version;
  params.encrypted = definition.encrypted;
  params.password = definition.password;
  params.description = definition.description;
  params.blob_block_size = definition.blob_block_size;
  params.fields = definition.fields;
  params.secondary_index_count = definition.secondary_index_count;
  params.indexes = definition.indexes;
  params.allow_empty_primary = definition.allow_empty_primary;
  return params;
}

}  // namespace

// ---- Support of the long operations ----------------------------------------------------

bool TLossQuestion::Ask(TDataLossCause cause, std::string_view context) {
  if (!stop_asking_) {
    bool go_on = true;
    bool stop_asking = false;
    cursor_.DoDataLost(cause, context, go_on, stop_asking);
    go_on_ = go_on;
    stop_asking_ = stop_asking;
  }
  if (go_on_) ++accepted_;
  return go_on_;
}

TWorkDatabase::TWorkDatabase(TDataCursor& table_cursor)
    : session_(table_cursor.Session()), in_memory_(table_cursor.InMemory()), table_(table_cursor.TableName()) {
  if (!in_memory_) {
    directory_ = &table_cursor.Directory();
    return;
  }
  directory_ = session_.OpenDirectory("Memory", "");
  if (directory_ == nullptr) SignalEngineError(ENGINE_OSENOENT, {.detail = "no work database"});
  owned_ = true;
}

TWorkDatabase::~TWorkDatabase() {
  if (!owned_) return;
  try {
    session_.CloseDirectory(directory_);
  } catch (...) {
    // Its cursors are closed already; a directory that cannot close now
    // goes with the session.
  }
}

std::string TWorkDatabase::NewTableName() {
  return in_memory_ ? directory_->GetTempTableName(true) : WorkTableName(table_);
}

TWorkCursor::TWorkCursor(TDataDirectory& directory) : cursor_(std::make_unique<TDataCursor>(directory)) {}

TWorkCursor::~TWorkCursor() {
  try {
    cursor_->Close(true);
  } catch (...) {
    // A discarding close released what it could; the work table's files
    // are the run's to remove.
  }
  cursor_->SetRestructuring(false);
}

TSessionPasswordHold::TSessionPasswordHold(TDataSession& session, const std::string& password)
    : session_(session) {
  if (password.empty() || session.HasPassword(password)) return;
  session.AddPassword(password);
  password_ = password;
}

TSessionPasswordHold::~TSessionPasswordHold() {
  if (password_.empty()) return;
  try {
    session_.RemovePassword(password_);
  } catch (...) {
    // The password stays known to the session until it ends; the run's
    // result stands.
  }
}

// ---- The entry ----------------------------------------------------------------------------

TDataCursor::TRestructureResult TDataCursor::RestructureTable(TRestructureDefinition& definition) {
  CheckClosed();
  CheckExclusive();
  CheckWritable();
  TCreateTableParams params = ParamsOf(definition);
  const std::string database = directory_->GetDisplayName();
  ValidateTableDefinition(params, definition.last_auto_inc, {.database = database, .table = table_name_});
  // The checks edit the descriptors (names trimmed, sizes and offsets).
  definition.fields = params.fields;
  definition.indexes = params.indexes;
  if (IsRemote()) {
    // The server would carry the change out: counting stays local.
    if (definition.count_losses_only) Fail(ENGINE_REMOTEINVREQUEST);
    return Session().RemoteLink().RestructureTable(*this, definition);
  }
  TRestructureRun run(*this, definition);
  return run.Execute();
}

TDataCursor::TRestructureDefinition TDataCursor::GetTableDefinition() {
  CheckClosed();
  TRestructureDefinition definition;
  Open();
  TCursorCloser closer(*this);
  const TDataFile& data = DataFile();
  const TIndexFile& index = IndexFile();
  CopyOpenTableDefinition(data, index, definition);
  closer.Close();
  return definition;
}

void TLocalCursorBackend::SaveIndexCopy() {
  cursor_.CheckExclusive();
  cursor_.CheckWritable();
  if (!cursor_.active_) cursor_.Fail(ENGINE_OSEBADF);
  cursor_.OpenTable().BackupIndexFile();
}

void TLocalCursorBackend::RestoreIndexCopy(bool keep_current, bool delete_copy) {
  cursor_.CheckExclusive();
  if (!cursor_.active_) cursor_.Fail(ENGINE_OSEBADF);
  cursor_.OpenTable().RestoreIndexFile(keep_current, delete_copy);
}

// ---- The run ------------------------------------------------------------------------------

const TEngineFieldDesc* TRestructureRun::NewFieldByNumber(std::uint16_t field_no) const {
  for (const TEngineFieldDesc& field : definition_.fields) {
    if (field.FieldNo == field_no) return &field;
  }
  return nullptr;
}

bool TRestructureRun::OldFieldByNumber(std::uint16_t field_no, TEngineFieldDesc& field) const {
  for (const TEngineFieldDesc& old : old_fields_) {
    if (old.FieldNo == field_no) {
      field = old;
      return true;
    }
  }
  return false;
}

TDataCursor::TRestructureResult TRestructureRun::Execute() {
  TDataCursor& cursor = cursor_;
  cursor.Open();
  TCursorCloser closer(cursor);
  const TDataFile& data = cursor.DataFile();
  for (std::uint16_t slot = 1; slot <= data.GetFieldCount(); ++slot) old_fields_.push_back(data.GetFieldDesc(slot));
  // The counter never goes below an id the table has handed out: later
  // records would collide with the kept ones.
  const std::int32_t current = cursor.GetLastAutoIncValue();
  last_auto_inc_ = definition_.last_auto_inc < 0 ? current : std::max(definition_.last_auto_inc, current);

  cursor.LoadTextIndexParams();
  if (definition_.keep_stop_words) {
    const TLanguageStringList& words = cursor.GetStopWords();
    for (std::size_t i = 0; i < words.Count(); ++i) new_stop_words_.push_back(words[i]);
  } else {
    new_stop_words_ = definition_.stop_words;
  }
  new_space_chars_ = definition_.space_chars.Empty() ? cursor.GetSpaceChars() : definition_.space_chars;
  new_include_chars_ = definition_.include_chars.Empty() ? cursor.GetIncludeChars() : definition_.include_chars;

  TDataCursor::TRestructureResult result;
  result.way = DecideWay();
  if (definition_.count_losses_only && result.way == TDataCursor::TRestructureWay::kDefinitions) {
    // New definitions alone lose nothing.
    result.stopped = true;
    closer.Close();
    return result;
  }
  switch (result.way) {
    case TDataCursor::TRestructureWay::kDefinitions:
      RewriteDefinitions();
      break;
    case TDataCursor::TRestructureWay::kIndexes:
      result = RebuildIndexes();
      break;
    case TDataCursor::TRestructureWay::kRecords:
      result = CopyRecords();
      break;
  }
  closer.Close();
  return result;
}

void TRestructureRun::RewriteDefinitions() {
  TDataCursor& cursor = cursor_;
  TDataTable& table = cursor.OpenTable();
  TDataFile& data = table.DataFile();
  TIndexFile& index = table.IndexFile();
  for (std::size_t i = 0; i < definition_.fields.size(); ++i)
    data.UpdateFieldDesc(static_cast<std::uint16_t>(i + 1), definition_.fields[i]);
  // Only names change here: the trees and their page references stay (the
  // key field numbers are the same, or the indexes were rebuilt already).
  for (std::size_t slot = 1; slot <= definition_.secondary_index_count; ++slot)
    index.SetIndexNameAndFields(slot, definition_.indexes[slot]);
  data.SetTableInfo(definition_.password, definition_.description, last_auto_inc_, definition_.user_major_version,
                    definition_.user_minor_version);
  data.WriteDescriptors();
  table.WriteBuffers(false, true, true, false, false);
  cursor.SaveChangeCounters();
}

}  // namespace engine
