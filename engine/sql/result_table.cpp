// SQL executor: the in-memory tables that hold SELECT results.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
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

// Deletes the in-memory files of a closed result table. A table the
// directory still holds goes through it; otherwise the files are dropped
// from the registry directly (no table object is built to name them).
void DeleteResultTableFiles(TDataDirectory& memory, const std::string& table_name) noexcept {
  try {
    if (memory.FindTable(table_name, true) != nullptr) {
      memory.DeleteTableFiles(table_name, true);
      return;
    }
    TFileList* registry = FileRegistry();
    if (registry == nullptr) return;
    const std::string base = memory.DirectoryPath() + table_name;
    for (const std::string_view extension : kResultFileExtensions) {
      // A missing file (no blob file, a name reserved but never created)
      // answers an error that leaves nothing to do.
      registry->DeleteFile(base + std::string(extension), true);
    }
  } catch (...) {
    // The files stay in memory until the process ends; the result is gone.
  }
}

}  // namespace

TSqlResult::TSqlResult(TDataSession& session, std::string display_name, std::vector<TEngineFieldDesc> fields,
                       std::uint16_t language_id, std::uint16_t sort_id)
    : session_(session), display_name_(std::move(display_name)) {
  memory_ = session.OpenDirectory(kMemoryDatabaseName, "");
  try {
    table_name_ = ReserveResultTableName(*memory_);
    TCreateTableParams params;
    params.language_id = language_id;
    params.sort_id = sort_id;
    params.overwrite = true;
    sql_detail::NumberResultFields(fields);
    params.fields = std::move(fields);
    {
      TDataCursor create(*memory_);
      create.SetTableName(table_name_);
      create.SetInMemory(true);
      create.SetExclusive(true);
      CreateTable(create, params);
    }
    cursor_ = std::make_unique<TDataCursor>(*memory_);
    cursor_->SetTableName(table_name_);
    cursor_->SetInMemory(true);
    cursor_->SetExclusive(true);
    cursor_->Open();
  } catch (...) {
    Drop();
    throw;
  }
}

TSqlResult::~TSqlResult() { Drop(); }

void TSqlResult::Drop() noexcept {
  if (memory_ == nullptr) return;
  try {
    if (cursor_) cursor_->Close();
  } catch (...) {
    // Destroying the cursor closes it without raising.
  }
  cursor_.reset();
  if (!table_name_.empty()) DeleteResultTableFiles(*memory_, table_name_);
  session_.CloseDirectory(memory_);
  memory_ = nullptr;
}

const std::vector<TEngineFieldDesc>& TSqlResult::Fields() const { return cursor_->FieldDefs(); }

std::int32_t TSqlResult::RowCount() const { return cursor_->GetRecordCount(); }

void TSqlResult::Append(std::vector<std::uint8_t>& record) { cursor_->AppendRecord(record.data(), false); }

void TSqlResult::Seal() {
  // The read-only cursor opens beside the fill cursor, on the table that one
  // holds open, so the table is not closed and opened again.
  auto reader = std::make_unique<TDataCursor>(*memory_);
  reader->SetTableName(table_name_);
  reader->SetInMemory(true);
  reader->SetExclusive(true);
  reader->SetExclusiveClone(true);
  reader->SetReadOnly(true);
  reader->Open();
  cursor_->Close();
  cursor_ = std::move(reader);
  if (cursor_->IndexNumber() != kPhysicalOrderIndex) cursor_->SetIndexNumber(kPhysicalOrderIndex);
  cursor_->SetToBegin();
}

}  // namespace engine
