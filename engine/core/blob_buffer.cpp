// TBlobBuffer: sizing the value in memory and moving it between the buffer
// and its block chain in the table's blob file.
//
// The chain format (block header, TotalSize in the first block, Next/Prev
// links, the stamp in every block) is TBlobFile's; see blob_file_format.cpp.
#include "engine/core/blob_buffer.h"

#include <cstring>
#include <span>

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"

namespace engine {

void TBlobBuffer::SetSize(std::int32_t new_size) {
  if (new_size == size) return;
  changed = true;
  if (new_size < 1) {
    std::vector<std::uint8_t>().swap(data);
    size = 0;
    return;
  }
  // resize keeps the bytes below the new size and zero-fills any growth.
  data.resize(static_cast<std::size_t>(new_size), 0);
  size = new_size;
}

namespace {

// Whether the stored record `slot` still names the chain at `first_block`
// with `stamp` in field `field_no`: then a chain that carries another
// stamp was not rewritten by anyone, it is damaged.
bool RecordStillNames(TDataCursor& cursor, std::uint32_t slot, std::uint16_t field_no, std::int32_t first_block,
                      std::uint32_t stamp) {
  if (slot == 0 || field_no == 0) return false;
  TDataFile& data = cursor.Table()->DataFile();
  if (slot > static_cast<std::uint32_t>(data.GetRecordSlotCount())) return false;
  const TEngineFieldDesc field = cursor.GetTableFieldDef(field_no);
  TRecordPin pin;
  if (!data.GetRecord(&cursor, static_cast<std::int32_t>(slot), false, false, true, pin)) return false;
  const std::span<const std::uint8_t> bytes = pin->GetBuffer();
  if (static_cast<std::size_t>(field.Offset) + 9 > bytes.size()) return false;
  const std::int32_t stored_block = GetBlobReference(field, bytes.data());
  const std::uint32_t stored_stamp = GetBlobStamp(field, bytes.data());
  return GetRecordStatus(bytes) == kRecordActive && stored_block == first_block && stored_stamp == stamp;
}

}  // namespace

void TBlobBuffer::Read() {
  TDataCursor& cursor = Cursor();
  TBlobFile& file = cursor.Table()->BlobFile();
  std::vector<std::uint8_t> value;
  std::int32_t length = 0;
  try {
    length = file.ReadValue(cursor, first_block, stamp, value);
  } catch (const EEngineError& e) {
    // Another stamp in the chain means "rewritten by another user" only
    // while the stored record names another chain or stamp by now.
    if (e.ErrorCode() == ENGINE_KEYORRECDELETED && RecordStillNames(cursor, record_slot, field_no, first_block, stamp))
      cursor.Table()->Fail(ENGINE_MEMOCORRUPT);
    throw;
  }
  data = std::move(value);
  data.resize(static_cast<std::size_t>(length));
  size = length;
  stored_size = length;
  changed = false;
}

void TBlobBuffer::Write() {
  TDataCursor& cursor = Cursor();
  TBlobFile& file = cursor.Table()->BlobFile();
  file.WriteValue(cursor, first_block, stamp, data.data(), size);
  stored_size = size;
  changed = false;
}

void TBlobBuffer::FreeStored() {
  if (first_block != 0) {
    TDataCursor& cursor = Cursor();
    cursor.Table()->BlobFile().FreeRecordBlob(cursor, first_block, true, 0, stamp);
  }
  first_block = 0;
  stored_size = 0;
  changed = false;
}

}  // namespace engine
