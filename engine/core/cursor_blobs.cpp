// TDataCursor and its local backend: blob values of record buffers.
//
// A Blob field takes 9 bytes of a record buffer: the null byte at the
// field's Offset, then a signed 32-bit reference and the unsigned 32-bit
// write stamp of the value (both little-endian). The reference is 0 for no
// value, the first block of the value's chain in the blob file when it is
// positive, and the negated handle of one of this cursor's blob buffers
// while the value is open. The null byte is 1 exactly when the value is not
// empty.
//
// An open value lives wholly in its TBlobBuffer; reads, writes and cuts
// work on that copy. Nothing reaches the blob file before the record is
// posted: the local record operations then call the local backend's
// AssignBlobStamps, WriteChangedBlobs and UpdateBlobFields (defined at the
// end of this file, local_cursor.h), in that order, under the table's
// write lock. Freeing a buffer before that discards its changes.
//
// Offsets and lengths come from callers: a negative offset is refused with
// 9998, a negative length or a value that would grow beyond 2147483647
// bytes with 10029; ends are computed in 64 bits so that no sum wraps.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"

namespace engine {

namespace {

constexpr std::uint8_t kBlobModeWrite = 2;
constexpr std::int64_t kMaxBlobLength = std::numeric_limits<std::int32_t>::max();

void StoreBlobReference(const TEngineFieldDesc& field, std::uint8_t* record, std::int32_t reference,
                        bool has_value) {
  record[field.Offset] = has_value ? 1 : 0;
  SetBlobReference(field, record, reference);
}

// The record's field names this open buffer.
bool NamesBuffer(const TEngineFieldDesc& field, const std::uint8_t* record, const TBlobBuffer& buffer) {
  return GetBlobReference(field, record) == -buffer.handle;
}

std::uint32_t RecordSlotOf(const std::uint8_t* record) {
  std::uint32_t slot = 0;
  std::memcpy(&slot, record + kRecordLinkOffset, sizeof slot);
  return slot;
}

// Another open of a value already open in `open` (null: the reference
// names no buffer of the cursor).
TEngineErrorCode OpenAgain(TBlobBuffer* open, std::uint8_t mode, bool engine_open, std::int32_t& size) {
  if (open == nullptr) return ENGINE_INVALIDBLOBOFFSET;
  // A writer's open decides who holds the buffer: the engine's own opens
  // are freed after every post, the dataset's only by the dataset.
  if (mode == kBlobModeWrite && open->engine_open != engine_open) {
    open->engine_open = engine_open;
    if (engine_open) open->AddHolder();
  } else {
    open->AddHolder();
  }
  size = open->size;
  return 0;
}

}  // namespace

// ---- Lookups ------------------------------------------------------------------------

TBlobBuffer* TDataCursor::FindBlobBuffer(std::int32_t reference) const {
  if (reference >= 0) return nullptr;
  for (const auto& buffer : blob_buffers_) {
    if (-static_cast<std::int64_t>(buffer->handle) == reference) return buffer.get();
  }
  return nullptr;
}

TEngineFieldDesc TDataCursor::BlobFieldDef(std::uint16_t field, bool by_table) const {
  return by_table ? GetTableFieldDef(field) : GetFieldDef(field);
}

bool TLocalCursorBackend::BlobFieldByNumber(std::uint16_t field_no, bool by_table,
                                            TEngineFieldDesc& definition) const {
  if (by_table) {
    return cursor_.table_ != nullptr && cursor_.table_->DataFile().FindFieldDescByNo(field_no, definition);
  }
  for (const TEngineFieldDesc& candidate : cursor_.field_defs_) {
    if (candidate.FieldNo == field_no) {
      definition = candidate;
      return true;
    }
  }
  return false;
}

TEngineErrorCode TDataCursor::FindOpenBlob(std::string_view /*operation*/, std::uint16_t field,
                                           const std::uint8_t* record, bool by_table, TEngineFieldDesc& definition,
                                           TBlobBuffer*& buffer) const {
  definition = BlobFieldDef(field, by_table);
  if (definition.DataType != dtBlob) return ENGINE_NOTABLOB;
  buffer = FindBlobBuffer(GetBlobReference(definition, record));
  return buffer == nullptr ? ENGINE_INVALIDBLOBHANDLE : 0;
}

std::int32_t TLocalCursorBackend::NewBlobHandle() {
  // At most kMaxCursorBlobs handles are in use, so a free one comes soon.
  std::int32_t& next = cursor_.next_blob_handle_;
  for (;;) {
    next = next >= std::numeric_limits<std::int32_t>::max() || next < 1 ? 1 : next + 1;
    if (cursor_.FindBlobBuffer(-next) == nullptr) return next;
  }
}

bool TDataCursor::IsOpenBlob(const TBlobBuffer* buffer) const {
  return buffer != nullptr && std::any_of(blob_buffers_.begin(), blob_buffers_.end(),
                                          [buffer](const auto& held) { return held.get() == buffer; });
}

// ---- Opening and freeing -------------------------------------------------------------

TEngineErrorCode TDataCursor::OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode,
                                       bool by_table, bool engine_open, std::int32_t& size,
                                       bool server_opened) {
  size = 0;
  return backend_->OpenBlob(field, record, mode, by_table, engine_open, size, server_opened);
}

TEngineErrorCode TDataCursor::OpenBlobAgain(std::int32_t reference, std::uint8_t mode, bool engine_open,
                                            std::int32_t& size) {
  return OpenAgain(FindBlobBuffer(reference), mode, engine_open, size);
}

TEngineErrorCode TLocalCursorBackend::OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode,
                                               bool by_table, bool engine_open, std::int32_t& size,
                                               bool /*server_opened*/) {
  // Synchronises with the table; a read bracket that a caller already holds
  // stays the caller's to end.
  class TReadScope {
   public:
    explicit TReadScope(TDataCursor& cursor) : cursor_(cursor), outer_(cursor.read_locked_) {
      cursor.BeginRead();
    }
    ~TReadScope() {
      if (outer_) return;
      try {
        cursor_.EndRead();
      } catch (...) {
        // Releasing a held read byte cannot fail; the table drops it at close.
      }
    }
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

   private:
    TDataCursor& cursor_;
    bool outer_;
  } read_scope(cursor_);

  const TEngineFieldDesc definition = cursor_.BlobFieldDef(field, by_table);
  if (definition.DataType != dtBlob) return ENGINE_NOTABLOB;
  const std::int32_t reference = GetBlobReference(definition, record);

  if (reference < 0) return cursor_.OpenBlobAgain(reference, mode, engine_open, size);

  if (cursor_.blob_buffers_.size() >= kMaxCursorBlobs) return ENGINE_OPENBLOBLIMIT;
  auto buffer = std::make_unique<TBlobBuffer>(cursor_);
  buffer->field_no = definition.FieldNo;
  buffer->first_block = reference;
  buffer->mode = mode;
  buffer->engine_open = engine_open;
  buffer->stamp = GetBlobStamp(definition, record);
  buffer->record_slot = RecordSlotOf(record);
  buffer->handle = NewBlobHandle();
  if (reference != 0) buffer->Read();
  buffer->AddHolder();
  if (cursor_.IsTextIndexField(definition.FieldNo)) buffer->KeepOldData();
  size = buffer->size;
  StoreBlobReference(definition, record, -buffer->handle, buffer->size != 0);
  cursor_.blob_buffers_.push_back(std::move(buffer));
  return 0;
}

TEngineErrorCode TDataCursor::FreeBlob(std::uint16_t field, std::uint8_t* record, bool by_table,
                                       bool engine_open) {
  TEngineFieldDesc definition{};
  TBlobBuffer* buffer = nullptr;
  if (const TEngineErrorCode result = FindOpenBlob("free blob", field, record, by_table, definition, buffer);
      result != 0) {
    return result;
  }
  buffer->RemoveHolder();
  if (buffer->open_count > 0) return 0;
  if (const TEngineErrorCode result = backend_->BlobFreed(field, record, by_table, engine_open, *buffer);
      result != 0) {
    return result;
  }
  // The last holder: the record names the stored value again, whatever the
  // buffer changed.
  const std::int32_t first_block = buffer->first_block;
  blob_buffers_.erase(std::find_if(blob_buffers_.begin(), blob_buffers_.end(),
                                   [buffer](const auto& held) { return held.get() == buffer; }));
  StoreBlobReference(definition, record, first_block, first_block != 0);
  return 0;
}

void TDataCursor::FreeAllBlobs(bool all, bool server_freed) {
  bool freed = false;
  for (std::size_t i = blob_buffers_.size(); i-- > 0;) {
    if (all || blob_buffers_[i]->engine_open) {
      backend_->BlobDropped(blob_buffers_[i]->handle);
      blob_buffers_.erase(blob_buffers_.begin() + static_cast<std::ptrdiff_t>(i));
      freed = true;
    }
  }
  backend_->BlobsDropped(all, freed, server_freed);
}

// ---- Reading and changing an open value ---------------------------------------------------

TEngineErrorCode TDataCursor::GetBlob(std::uint16_t field, std::uint8_t* record, std::int32_t offset,
                                      void* destination, std::int32_t length, std::int32_t& count,
                                      bool by_table) {
  count = 0;
  TEngineFieldDesc definition{};
  TBlobBuffer* buffer = nullptr;
  if (const TEngineErrorCode result = FindOpenBlob("read blob", field, record, by_table, definition, buffer);
      result != 0) {
    return result;
  }
  if (const TEngineErrorCode result = backend_->CompleteBlob(*buffer, false); result != 0) return result;
  if (offset < 0) return ENGINE_INVALIDBLOBOFFSET;
  if (length < 0) return ENGINE_INVALIDBLOBLEN;
  TEngineErrorCode result = 0;
  if (static_cast<std::int64_t>(offset) + length <= buffer->size) {
    count = length;
  } else {
    // What there is, and the end-of-data result the reading stream stops at.
    count = offset < buffer->size ? buffer->size - offset : 0;
    result = ENGINE_ENDOFBLOB;
  }
  if (count > 0) std::memcpy(destination, buffer->GetData() + offset, static_cast<std::size_t>(count));
  return result;
}

TEngineErrorCode TDataCursor::PutBlob(std::uint16_t field, std::uint8_t* record, std::int32_t offset,
                                      const void* source, std::int32_t length, bool by_table) {
  TEngineFieldDesc definition{};
  TBlobBuffer* buffer = nullptr;
  if (const TEngineErrorCode result = FindOpenBlob("write blob", field, record, by_table, definition, buffer);
      result != 0) {
    return result;
  }
  if (const TEngineErrorCode result = backend_->CompleteBlob(*buffer, true); result != 0) return result;
  if (offset < 0) return ENGINE_INVALIDBLOBOFFSET;
  if (length < 0) return ENGINE_INVALIDBLOBLEN;
  const std::int64_t end = static_cast<std::int64_t>(offset) + length;
  if (end > kMaxBlobLength) return ENGINE_INVALIDBLOBLEN;
  if (end > buffer->size) buffer->SetSize(static_cast<std::int32_t>(end));  // the gap stays zero
  if (length > 0) {
    std::memcpy(buffer->GetData() + offset, source, static_cast<std::size_t>(length));
    buffer->changed = true;
  }
  StoreBlobReference(definition, record, -buffer->handle, buffer->size != 0);
  return 0;
}

TEngineErrorCode TDataCursor::TruncateBlob(std::uint16_t field, std::uint8_t* record, std::int32_t length,
                                           bool by_table) {
  TEngineFieldDesc definition{};
  TBlobBuffer* buffer = nullptr;
  if (const TEngineErrorCode result = FindOpenBlob("truncate blob", field, record, by_table, definition, buffer);
      result != 0) {
    return result;
  }
  if (const TEngineErrorCode result = backend_->CompleteBlob(*buffer, true); result != 0) return result;
  if (length < 0) return ENGINE_INVALIDBLOBLEN;
  buffer->SetSize(length);
  StoreBlobReference(definition, record, -buffer->handle, buffer->size != 0);
  return 0;
}

TEngineErrorCode TDataCursor::GetBlobSize(std::uint16_t field, std::uint8_t* record, std::int32_t& size,
                                          bool by_table) {
  size = 0;
  TEngineFieldDesc definition{};
  TBlobBuffer* buffer = nullptr;
  if (const TEngineErrorCode result = FindOpenBlob("blob size", field, record, by_table, definition, buffer);
      result != 0) {
    return result;
  }
  size = buffer->size;
  return 0;
}

// ---- Support of the record operations (the local backend) -----------------------------------

void TLocalCursorBackend::FreeNewRecordBlobs(std::uint8_t* record) {
  cursor_.ForEachUnplacedBlob(record, [&](std::uint16_t field, const TEngineFieldDesc& definition) {
    if (const TEngineErrorCode result = cursor_.FreeBlob(field, record, false, true); result != 0) {
      cursor_.Fail(result, {.field = GetShortString(definition.Name)});
    }
  });
}

void TLocalCursorBackend::ClearRecordBlobs(std::uint8_t* record) {
  const TDataFile& data = cursor_.DataFile();
  const std::uint16_t count = data.GetFieldCount();
  for (std::uint16_t position = 1; position <= count; ++position) {
    const TEngineFieldDesc definition = data.GetFieldDesc(position);
    if (definition.DataType != dtBlob) continue;
    const std::uint16_t field = cursor_.restructuring_ ? definition.FieldNo : position;
    std::int32_t size = 0;
    TEngineErrorCode result = cursor_.OpenBlob(field, record, kBlobModeWrite, true, true, size, false);
    if (result == 0) result = cursor_.TruncateBlob(field, record, 0, true);
    if (result != 0) cursor_.Fail(result, {.field = GetShortString(definition.Name)});
  }
}

void TLocalCursorBackend::AssignBlobStamps(std::uint8_t* record, bool by_table) {
  TDataFile& data = cursor_.DataFile();
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    buffer->stamp = static_cast<std::uint32_t>(data.NextBlobStamp());
    // Only the field that names this buffer takes the stamp: a field of the
    // record holding another value keeps that value's stamp.
    TEngineFieldDesc definition{};
    if (BlobFieldByNumber(buffer->field_no, by_table, definition) &&
        NamesBuffer(definition, record, *buffer)) {
      SetBlobStamp(definition, record, buffer->stamp);
    }
  }
}

bool TDataCursor::WriteChangedBlobs() { return backend_->WriteChangedBlobs(); }

bool TLocalCursorBackend::WriteChangedBlobs() {
  const TBlobBuffer* first_changed = nullptr;
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    // One post writes the values of one record: changed values of two
    // records mean the buffers lost track of their record.
    if (first_changed == nullptr) {
      first_changed = buffer.get();
    } else if (buffer->record_slot != first_changed->record_slot) {
      cursor_.Fail(ENGINE_MEMOCORRUPT);
    }
  }
  if (first_changed == nullptr) return false;
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    if (buffer->size < 1) {
      buffer->FreeStored();
    } else {
      buffer->Write();
    }
  }
  return true;
}

void TLocalCursorBackend::UpdateBlobFields(std::uint8_t* record, bool by_table) {
  for (const auto& buffer : cursor_.blob_buffers_) {
    TEngineFieldDesc definition{};
    if (!BlobFieldByNumber(buffer->field_no, by_table, definition)) continue;
    if (!NamesBuffer(definition, record, *buffer)) continue;
    StoreBlobReference(definition, record, buffer->first_block, buffer->first_block != 0);
  }
}

std::int64_t TLocalCursorBackend::ChangedBlobBlocksNeeded() const {
  if (cursor_.table_ == nullptr || !cursor_.table_->BlobFileInUse()) return 0;
  const TBlobFile& file = cursor_.table_->BlobFile();
  std::int64_t needed = 0;
  for (const auto& buffer : cursor_.blob_buffers_) {
    if (!buffer->changed) continue;
    const std::int64_t owned = buffer->first_block != 0 ? file.BlocksForLength(buffer->stored_size) : 0;
    needed += std::max<std::int64_t>(0, file.BlocksForLength(buffer->size) - owned);
  }
  return needed;
}

}  // namespace engine
