// TBlobBuffer: sizing the value in memory and moving it between the buffer
// and its block chain in the table's blob file.
//
// The chain format (block header, TotalSize in the first block, Next/Prev
// links, the stamp in every block) is TBlobFile's; see blob_file_format.cpp.
#include "engine/core/blob_buffer.h"

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"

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

void TBlobBuffer::Read() {
  TDataCursor& cursor = Cursor();
  TBlobFile& file = cursor.Table()->BlobFile();
  std::vector<std::uint8_t> value;
  const std::int32_t length = file.ReadValue(cursor, first_block, stamp, value);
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
