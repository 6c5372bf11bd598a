// TDataCursor and its local backend: adding, removing and redefining the
// indexes of an open table, and rebuilding the record-id index from the data
// file.
//
// A new index is defined in the index file first and then built from every
// active record slot. A unique index over records that share a value is not
// kept: its pages and its definition are removed again and the add fails
// with a key violation naming it; no record is touched.
#include <exception>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session_text.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

namespace {

// The write bracket of an index change: EndWrite on every way out.
class TWriteBracket {
 public:
  explicit TWriteBracket(TDataCursor& cursor) : cursor_(cursor) { cursor_.BeginWrite(); }
  ~TWriteBracket() {
    try {
      cursor_.EndWrite();
    } catch (...) {
      // The table releases its write lock when it closes in any case.
    }
  }
  TWriteBracket(const TWriteBracket&) = delete;
  TWriteBracket& operator=(const TWriteBracket&) = delete;

 private:
  TDataCursor& cursor_;
};

}  // namespace

// ---- Pages of an index ---------------------------------------------------------------------

void TLocalCursorBackend::FreeIndexPages(std::uint8_t slot, std::uint32_t page_no, int depth) {
  if (depth > kMaxTreeDepth || page_no == 0)
    cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  TIndexFile& file = cursor_.IndexFile();
  TPage* raw = nullptr;
  while ((raw = file.GetPage(slot, page_no, &cursor_)) == nullptr) {
  }
  TPagePin page(file, raw);
  if (page->Free() || page->IndexNo() != slot)
    cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  if (page->IsInner()) {
    for (int entry = 1; entry <= page->EntryCount(); ++entry) FreeIndexPages(slot, page->GetPointer(entry), depth + 1);
  }
  page->SetPrevPage(0);
  page->SetNextPage(0);
  file.FreePage(page.get());
}

// ---- Building a new index -------------------------------------------------------------------

void TLocalCursorBackend::FillNewIndex(std::uint8_t slot) {
  const std::uint8_t noted = cursor_.index_.number;
  cursor_.SelectIndex(slot);
  try {
    TDataFile& data = cursor_.DataFile();
    const std::int32_t slots = data.GetRecordSlotCount();
    const std::uint16_t step = cursor_.GetProgressPercentStep();
    std::int64_t reported = -1;
    TKeyBuffer key;
    for (std::int32_t record_no = 1; record_no <= slots; ++record_no) {
      TRecordPin pin;
      while (!data.GetRecord(&cursor_, record_no, true, false, true, pin)) {
      }
      const std::span<const std::uint8_t> bytes = pin->GetBuffer();
      if (bytes.size() >= kFirstFieldOffset && GetRecordStatus(bytes) == kRecordActive) {
        cursor_.BuildKey(bytes.data(), key);
        pin.Release();
        if (IsDuplicateKey(key)) RaiseKeyViolation();
        InsertKey(key, record_no);
      }
      const std::int64_t percent = static_cast<std::int64_t>(record_no) * 100 / slots;
      if (reported < 0 || percent - reported >= step) {
        cursor_.DoIndexProgress(static_cast<std::uint16_t>(percent));
        reported = percent;
      }
    }
    if (reported != 100) cursor_.DoIndexProgress(100);
  } catch (...) {
    cursor_.SelectIndex(noted);
    throw;
  }
  cursor_.SelectIndex(noted);
}

void TDataCursor::AddIndex(TEngineIndexDesc definition, std::uint8_t option) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (definition.Temporary == 0) {
    CheckExclusive();
    CheckWritable();
  }
  const std::string name = GetShortString(definition.Name);
  std::uint8_t field_count = 0;
  while (field_count < kMaxIndexFields && definition.FieldNumbers[field_count] != 0) ++field_count;
  if (field_count == 0) Fail(ENGINE_INVALIDKEY, {.index = name});
  definition.FieldCount = field_count;
  std::vector<TEngineFieldDesc> fields(GetFieldCount());
  for (std::uint16_t slot = 1; slot <= fields.size(); ++slot) fields[slot - 1] = DataFile().GetFieldDesc(slot);
  // KeyFieldSize + 1 per field (+ 4 when not unique); 10026 above 522.
  definition.KeySize = IndexKeySize(definition, fields, table_name_);
  backend_->AddIndex(definition, option);
}

void TLocalCursorBackend::AddIndex(const TEngineIndexDesc& definition, std::uint8_t /*option*/) {
  TWriteBracket bracket(cursor_);
  TIndexFile& file = cursor_.IndexFile();
  file.AddIndex(definition);
  const std::uint8_t slot = file.GetIndexCount();
  if (cursor_.DataFile().GetRecordSlotCount() > 0) {
    try {
      FillNewIndex(slot);
    } catch (...) {
      // The half-built index goes: its pages, then its definition.
      const std::exception_ptr failure = std::current_exception();
      try {
        cursor_.DropIndexByNumber(slot, true);
        cursor_.FinishWrite(false, false, false, true, false);
      } catch (...) {
        // The build's failure is the one to report.
      }
      std::rethrow_exception(failure);
    }
  }
  cursor_.FinishWrite(false, false, false, true, false);
  cursor_.SetToBegin();
}

// ---- Removing and redefining ------------------------------------------------------------------

void TDataCursor::DeleteIndex(std::string_view name, bool remove) {
  if (!active_) Fail(ENGINE_OSEBADF);
  CheckExclusive();
  CheckWritable();
  int slot = -1;
  const TIndexFile& file = IndexFile();
  for (std::size_t s = 0; s <= file.GetIndexCount() && s < kRecordIdIndexSlot && slot < 0; ++s) {
    const std::string stored = GetShortString(file.GetIndexDesc(s).Name);
    if (session_text::SameTextNoCase(session_text::Trim(stored), session_text::Trim(name))) slot = static_cast<int>(s);
  }
  if (slot < 0) Fail(ENGINE_INVALIDINDEXNAME, {.index = name});
  backend_->DeleteIndex(name, slot, remove);
}

void TLocalCursorBackend::DeleteIndex(std::string_view /*name*/, int slot, bool remove) {
  {
    TWriteBracket bracket(cursor_);
    cursor_.DropIndexByNumber(static_cast<std::uint8_t>(slot), remove);
    cursor_.FinishWrite(false, false, false, true, false);
  }
  cursor_.ClearRange();
  cursor_.SelectIndex(0);
  cursor_.UpdateFiltersActive();
  cursor_.RefreshRecordSets();
  cursor_.SetToBegin();
}

void TDataCursor::DropIndexByNumber(std::uint8_t number, bool remove) {
  if (number >= kRecordIdIndexSlot) Fail(ENGINE_INVALIDINDEXNAME, {.index = std::to_string(number)});
  TIndexFile& file = IndexFile();
  const std::uint32_t root = file.GetRootPage(number);
  if (root != 0) {
    Local().FreeIndexPages(number, root, 1);
    file.SetRootPage(number, 0);
  }
  file.RemoveIndex(number, remove);
}

void TDataCursor::SetIndexDefinition(std::uint8_t number, const TEngineIndexDesc& definition) {
  IndexFile().SetIndexDesc(number, definition);
  if (number == index_.number) LoadIndexInfo(number);
}

void TDataCursor::SetIndexNameAndFields(std::uint8_t number, const TEngineIndexDesc& definition) {
  IndexFile().SetIndexNameAndFields(number, definition);
  if (number == index_.number) LoadIndexInfo(number);
}

}  // namespace engine
