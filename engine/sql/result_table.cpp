// SQL executor: the in-memory tables that hold SELECT results.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/files/file_layer.h"
#include "engine/files/string_warnings.h"
#include "engine/files/support.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"

namespace engine {

namespace sql_detail {

// Field names of a result are unique (letter case ignored), so that every
// column can be read by its name.
// (Its "_" + number trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
void NumberResultFields(std::vector<TEngineFieldDesc>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].FieldNo = static_cast<std::uint16_t>(i + 1);
  auto taken = [&](std::size_t before, const std::string& name) {
    for (std::size_t i = 0; i < before; ++i) {
      if (SameTextNoCase(GetShortString(fields[i].Name), name)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = GetShortString(fields[i].Name);
    if (!taken(i, name)) continue;
    for (int n = 1;; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      const std::string candidate = name.substr(0, sizeof fields[i].Name - 1 - suffix.size()) + suffix;
      if (!taken(i, candidate) && PutShortString(fields[i].Name, candidate)) break;
    }
  }
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace sql_detail

namespace {

constexpr std::array<std::string_view, 3> kResultFileExtensions = {".DAT", ".IDX", ".BLB"};
constexpr std::uint64_t kMaxResultNameAttempts = 1000000;

// A name no other in-memory table of the process holds: "<pid>_<n>", n
// counted for the whole process, its data file reserved in the registry
// (whoever comes second for a name goes on counting). Without ".DAT".
std::string ReserveResultTableName(const TDataDirectory& memory) {
  static const std::string prefix = std::to_string(GetCurrentProcessIdValue()) + "_";
  static std::atomic<std::uint64_t> counter{0};
  TFileList* registry = FileRegistry();
  for (std::uint64_t attempt = 0; registry != nullptr && attempt < kMaxResultNameAttempts; ++attempt) {
    std::string name = prefix + std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    if (registry->ReserveMemoryFile(memory.DirectoryPath() + name + std::string(kResultFileExtensions[0]))) {
      return name;
    }
  }
  SignalEngineError(ENGINE_OSEACCES, {.database = memory.GetDisplayName(), .table = prefix});
}

// Deletes the files of a closed in-memory table that no table object holds
// (a missing file, as the blob file of a table without blobs or a name
// reserved but never created, answers an error that leaves nothing to do).
void DeleteClosedTableFiles(const std::string& folder, const std::string& table_name) noexcept {
  try {
    TFileList* registry = FileRegistry();
    if (registry == nullptr) return;
    const std::string base = folder + table_name;
    for (const std::string_view extension : kResultFileExtensions)
      registry->DeleteFile(base + std::string(extension), true);
  } catch (...) {
    // The files stay in memory until the process ends.
  }
}

// Deletes the in-memory files of a closed result table. A table the
// directory still holds goes through it; otherwise the files are dropped
// from the registry directly (no table object is built to name them).
void DeleteResultTableFiles(TDataDirectory& memory, const std::string& table_name) noexcept {
  try {
    if (memory.FindTable(table_name, true) != nullptr) {
      memory.DeleteTableFiles(table_name, true);
      return;
    }
  } catch (...) {
    return;  // The files stay in memory until the process ends; the result is gone.
  }
  DeleteClosedTableFiles(memory.DirectoryPath(), table_name);
}

}  // namespace

TSqlResultSpare::~TSqlResultSpare() {
  if (!table_name_.empty()) DeleteClosedTableFiles(folder_, table_name_);
}

TSqlResult::TSqlResult(TDataSession& session, std::string display_name, std::vector<TEngineFieldDesc> fields,
                       std::uint16_t language_id, std::uint16_t sort_id,
                       std::unique_ptr<TSqlResultSpare> spare)
    : session_(session),
      display_name_(std::move(display_name)),
      language_id_(language_id),
      sort_id_(sort_id) {
  memory_ = session.OpenDirectory(kMemoryDatabaseName, "");
  try {
    sql_detail::NumberResultFields(fields);
    created_fields_ = fields;
    if (spare != nullptr && TakeSpare(std::move(spare))) return;
    table_name_ = ReserveResultTableName(*memory_);
    TCreateTableParams params;
    params.language_id = language_id;
    params.sort_id = sort_id;
    params.overwrite = true;
    params.fields = std::move(fields);
    {
      TDataCursor create(*memory_);
      create.SetTableName(table_name_);
      create.SetInMemory(true);
      create.SetExclusive(true);
      CreateTable(create, params);
    }
    OpenFillCursor();
  } catch (...) {
    Drop();
    throw;
  }
}

void TSqlResult::OpenFillCursor() {
  cursor_ = std::make_unique<TDataCursor>(*memory_);
  cursor_->SetTableName(table_name_);
  cursor_->SetInMemory(true);
  cursor_->SetExclusive(true);
  cursor_->Open();
  fill_holds_text_settings_ = false;
}

void TSqlResult::EmptyFillTable() {
  if (!fill_holds_text_settings_) {
    // EmptyTable leaves the table's text-index settings with the cursor (to
    // be written back when it closes): the fill cursor holds them from now on.
    EmptyTable(*cursor_);
    fill_holds_text_settings_ = true;
  } else {
    // What EmptyTable does besides giving the cursor the settings it holds
    // already.
    cursor_->Table()->EmptyTable();
    cursor_->Refresh();
  }
  rows_ = 0;
  rows_hold_blobs_ = false;
}

bool TSqlResult::TakeSpare(std::unique_ptr<TSqlResultSpare> spare) noexcept {
  if (spare->folder_ != memory_->DirectoryPath() || spare->language_id_ != language_id_ ||
      spare->sort_id_ != sort_id_ || !sql_detail::SameFieldDescs(spare->fields_, created_fields_)) {
    return false;
  }
  try {
    table_name_ = spare->table_name_;
    OpenFillCursor();
    EmptyFillTable();
  } catch (...) {
    // Whatever became of the spare's table, it is not this result's: a new
    // table is made; the spare's files go with it.
    try {
      if (cursor_) cursor_->Close();
    } catch (...) {
      // Destroying the cursor closes it without raising.
    }
    cursor_.reset();
    table_name_.clear();
    return false;
  }
  spare->table_name_.clear();  // the table is this result's now
  return true;
}

bool TSqlResult::Refill(TDataSession& session, std::string display_name,
                        std::shared_ptr<const std::vector<TEngineFieldDesc>> fields, std::uint16_t language_id,
                        std::uint16_t sort_id) noexcept {
  if (&session != &session_ || memory_ == nullptr || fill_ == nullptr || language_id != language_id_ ||
      sort_id != sort_id_ || fields == nullptr) {
    return false;
  }
  try {
    // Numbering numbered fields changes nothing: those compare as they are.
    if (fields != refilled_from_ && !sql_detail::SameFieldDescs(*fields, created_fields_)) {
      std::vector<TEngineFieldDesc> numbered = *fields;
      sql_detail::NumberResultFields(numbered);
      if (!sql_detail::SameFieldDescs(numbered, created_fields_)) return false;
    }
    refilled_from_ = std::move(fields);
    // The read-only cursor waits for Seal without what the last run's
    // reader put on it; the fill cursor, open all along, empties the table.
    // It took the table's text-index settings at the first emptying and
    // keeps them.
    if (cursor_) {
      ClearReader(*cursor_);
      reader_ = std::move(cursor_);
    }
    cursor_ = std::move(fill_);
    // The first emptying gives the fill cursor the text-index settings; after
    // it the last run's rows stay until BeginRows knows how many come.
    if (!fill_holds_text_settings_) EmptyFillTable();
    display_name_ = std::move(display_name);
    return true;
  } catch (...) {
    return false;  // the caller's destruction deletes the table
  }
}

std::unique_ptr<TSqlResultSpare> TSqlResult::Keep(std::unique_ptr<TSqlResult> result) noexcept {
  if (result == nullptr || result->memory_ == nullptr || result->table_name_.empty()) return nullptr;
  try {
    auto spare = std::unique_ptr<TSqlResultSpare>(new TSqlResultSpare());
    spare->folder_ = result->memory_->DirectoryPath();
    spare->fields_ = result->created_fields_;
    spare->language_id_ = result->language_id_;
    spare->sort_id_ = result->sort_id_;
    result->CloseCursors();
    // Closed, the table is no longer in the directory: only its files are.
    if (result->memory_->FindTable(result->table_name_, true) != nullptr) return nullptr;
    spare->table_name_ = std::move(result->table_name_);
    result->table_name_.clear();
    result->session_.CloseDirectory(result->memory_);
    result->memory_ = nullptr;
    return spare;
  } catch (...) {
    return nullptr;  // the result's destructor deletes the table
  }
}

TSqlResult::~TSqlResult() { Drop(); }

void TSqlResult::CloseCursors() {
  // The read-only cursors first: they opened on the table the fill cursor
  // holds.
  for (std::unique_ptr<TDataCursor>* cursor : {&reader_, &cursor_, &fill_}) {
    if (*cursor) (*cursor)->Close();
    cursor->reset();
  }
}

void TSqlResult::Drop() noexcept {
  if (memory_ == nullptr) return;
  try {
    CloseCursors();
  } catch (...) {
    // Destroying the cursors closes them without raising.
  }
  reader_.reset();
  cursor_.reset();
  fill_.reset();
  if (!table_name_.empty()) DeleteResultTableFiles(*memory_, table_name_);
  session_.CloseDirectory(memory_);
  memory_ = nullptr;
}

const std::vector<TEngineFieldDesc>& TSqlResult::Fields() const { return cursor_->FieldDefs(); }

std::int32_t TSqlResult::RowCount() const { return cursor_->GetRecordCount(); }

void TSqlResult::BeginRows(std::size_t count) {
  overwritten_ = 0;
  if (rows_ == 0) return;
  // The last run's rows are written over in their slots, which keeps them
  // in physical order, when at least as many come and none of them holds a
  // blob (a row written over would leave its blob behind); otherwise the
  // table starts empty.
  if (count < rows_ || rows_hold_blobs_) EmptyFillTable();
}

void TSqlResult::Append(std::vector<std::uint8_t>& record) {
  if (overwritten_ < rows_) {
    ++overwritten_;
    // Nobody else moves the fill cursor: where it still stands on the row
    // (a one-row result's row since the last run), it is not sought again.
    const auto row = static_cast<std::int32_t>(overwritten_);
    const bool on_row = cursor_->IndexNumber() == kPhysicalOrderIndex && cursor_->PhysicalRecNo() == row &&
                        !cursor_->Bof() && !cursor_->Eof();
    if (!on_row && !sql_detail::GoToRecord(*cursor_, row)) {
      SignalEngineError(ENGINE_RECNOTFOUND, {.table = table_name_});
    }
    cursor_->ModifyRecord(record.data(), false, false);
  } else {
    cursor_->AppendRecord(record.data(), false);
    ++rows_;
    overwritten_ = rows_;
  }
  for (const TEngineFieldDesc& field : created_fields_) {
    if (field.DataType != dtBlob || rows_hold_blobs_) continue;
    bool is_null = true;
    cursor_->GetField(field.FieldNo, record.data(), is_null, nullptr);
    if (!is_null) rows_hold_blobs_ = true;
  }
}

void TSqlResult::ClearReader(TDataCursor& reader) {
  reader.FreeAllBlobs(true);
  while (!reader.Filters().empty()) reader.DropFilter(reader.Filters().back().get());
  if (reader.IndexNumber() != kPhysicalOrderIndex) reader.SetIndexNumber(kPhysicalOrderIndex);
  if (reader.RangeActive()) reader.ResetRange();
}

void TSqlResult::Seal() {
  if (reader_ != nullptr) {
    // The last run's read-only cursor takes up the table's new rows, from
    // their start.
    reader_->RefreshToBegin();
    fill_ = std::move(cursor_);
    cursor_ = std::move(reader_);
    return;
  }
  // The read-only cursor opens beside the fill cursor, on the table that one
  // holds open, so the table is not closed and opened again; the fill
  // cursor stays open for a Refill.
  auto reader = std::make_unique<TDataCursor>(*memory_);
  reader->SetTableName(table_name_);
  reader->SetInMemory(true);
  reader->SetExclusive(true);
  reader->SetExclusiveClone(true);
  reader->SetReadOnly(true);
  // Straight in physical order, the result's only order (opening on the
  // primary index and switching would build the record sets twice).
  reader->SetSourceCursor(true);
  reader->Open();
  fill_ = std::move(cursor_);
  cursor_ = std::move(reader);
  if (cursor_->IndexNumber() != kPhysicalOrderIndex) cursor_->SetIndexNumber(kPhysicalOrderIndex);
  cursor_->SetToBegin();
}

}  // namespace engine
