// SQL executor: the in-memory tables that hold SELECT results.
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/session.h"
#include "engine/files/string_warnings.h"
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

TSqlResult::TSqlResult(TDataSession& session, std::string display_name, std::vector<TEngineFieldDesc> fields,
                       std::uint16_t language_id, std::uint16_t sort_id)
    : session_(session), display_name_(std::move(display_name)) {
  memory_ = session.OpenDirectory(kMemoryDatabaseName, "");
  try {
    table_name_ = memory_->GetTempTableName(true);
    if (table_name_.size() > 4) table_name_.resize(table_name_.size() - 4);  // ".DAT"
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
  if (!table_name_.empty()) memory_->DeleteTableFiles(table_name_, true);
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
