/*
 * Works on a table's files as whole byte vectors: read the file, change a few bytes in memory,
 * write all of it back. ReadDataLayout decodes the header of the data file, and the edits aimed at
 * one field use its slot and field positions to find their bytes. DropIndexKey instead goes
 * through an exclusive cursor, so the engine itself updates the index. The byte edits take no lock
 * and tell no open cursor of the change, so the table has to be closed around them.
 */
#include "tests/engine/core/maintenance/table_damage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"

namespace engine::maintenance_testing {

namespace {

std::string PathOf(const std::string& folder, const std::string& table, const std::string& extension) {
  return folder + table + extension;
}

// Copies with memcpy because header positions such as 13 and 21 are not aligned for their types. A
// read that would pass the end gives zero, so an absent or short file decodes as zeros.
template <class T>
T ValueAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  T value{};
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Returns void because a fatal assertion needs it. A position past the end fails the test and
// leaves the bytes unchanged, but the assertion leaves only this function, not its caller.
template <class T>
void PutValueAt(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
  ASSERT_LE(at + sizeof value, bytes.size());
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

std::vector<std::uint8_t> ReadTableFile(const std::string& folder, const std::string& table,
                                        const std::string& extension) {
  std::ifstream in(PathOf(folder, table, extension), std::ios::binary);
  // A file that cannot be opened yields an empty vector, as the iterator is at its end from the
  // start.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteTableFile(const std::string& folder, const std::string& table, const std::string& extension,
                    const std::vector<std::uint8_t>& bytes) {
  // Truncating matters when the new bytes are fewer than the old: no tail of the former file
  // remains.
  std::ofstream out(PathOf(folder, table, extension), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TDataLayout ReadDataLayout(const std::string& folder, const std::string& table) {
  const std::vector<std::uint8_t> bytes = ReadTableFile(folder, table, ".DAT");
  TDataLayout layout;
  const std::uint32_t block_size = ValueAt<std::uint32_t>(bytes, 4);
  // A stored block size of zero stands for the default size.
  layout.blob_block_size = block_size == 0 ? kDefaultBlobBlockSize : static_cast<std::uint16_t>(block_size);
  // The header holds one more than the number of slots: a stored 26 means 25 slots.
  layout.slot_count = ValueAt<std::int32_t>(bytes, 13) - 1;
  layout.record_size = ValueAt<std::uint16_t>(bytes, 21);
  const std::uint16_t field_count = ValueAt<std::uint16_t>(bytes, 23);
  for (std::uint16_t i = 0; i < field_count; ++i) {
    // The descriptors follow the header back to back and are copied raw, so the struct's memory
    // layout must match the one on disk.
    layout.fields.push_back(ValueAt<TEngineFieldDesc>(bytes, kDataHeaderSize + i * sizeof(TEngineFieldDesc)));
  }
  layout.first_slot_at = kDataHeaderSize + field_count * sizeof(TEngineFieldDesc);
  return layout;
}

std::vector<std::vector<std::uint8_t>> SnapshotTable(const std::string& folder, const std::string& table) {
  return {ReadTableFile(folder, table, ".DAT"), ReadTableFile(folder, table, ".IDX"),
          ReadTableFile(folder, table, ".BLB")};
}

void DropIndexKey(TDataDirectory& database, const std::string& table, const std::string& index_name,
                  std::int32_t record_no) {
  TDataCursor cursor(database);
  cursor.SetTableName(table);
  cursor.SetExclusive(true);
  cursor.Open();
  cursor.SetIndexName(index_name);
  std::vector<std::uint8_t> record;
  {
    TRecordPin pin;
    ASSERT_TRUE(cursor.Table()->DataFile().GetRecord(&cursor, record_no, false, false, true, pin));
    // The record is copied out so that the pin can end with this block, before the key is removed
    // and the cursor closed.
    record.assign(pin->GetBuffer().begin(), pin->GetBuffer().end());
  }
  TKeyBuffer key{};
  cursor.BuildKey(record.data(), key);
  // A key that is not in the index fails the test here, so a caller never goes on with an
  // undamaged index.
  ASSERT_TRUE(TLocalCursorBackend::Of(cursor).RemoveKey(key));
  cursor.Close();
}

void CopyFieldValue(const std::string& folder, const std::string& table, std::uint16_t field_no,
                    std::int32_t from, std::int32_t to) {
  const TDataLayout layout = ReadDataLayout(folder, table);
  std::vector<std::uint8_t> bytes = ReadTableFile(folder, table, ".DAT");
  const TEngineFieldDesc& field = layout.Field(field_no);
  // The extra byte is the null marker that stands at the field's offset ahead of the value, so
  // copying a null makes the target null too.
  const std::size_t length = field.PhysicalSize + 1u;
  ASSERT_LE(layout.SlotAt(to) + field.Offset + length, bytes.size());
  std::memcpy(bytes.data() + layout.SlotAt(to) + field.Offset,
              bytes.data() + layout.SlotAt(from) + field.Offset, length);
  WriteTableFile(folder, table, ".DAT", bytes);
}

void BreakBlobChain(const std::string& folder, const std::string& table, std::uint16_t field_no,
                    std::int32_t record_no) {
  const TDataLayout layout = ReadDataLayout(folder, table);
  const std::vector<std::uint8_t> data = ReadTableFile(folder, table, ".DAT");
  const std::int32_t first =
      ValueAt<std::int32_t>(data, layout.SlotAt(record_no) + layout.Field(field_no).Offset + 1);
  // Block numbers start at 1; zero would mean the field names no block whose link could be broken.
  ASSERT_GT(first, 0);
  std::vector<std::uint8_t> blobs = ReadTableFile(folder, table, ".BLB");
  const std::int32_t block_count = ValueAt<std::int32_t>(blobs, 13) - 1;
  // Block 1 starts right after the header, so block 3 lies two block sizes further on.
  const std::size_t block_at = kBlobHeaderSize + static_cast<std::size_t>(first - 1) * layout.blob_block_size;
  // The Next link is at byte 4 of the block. With 10 blocks in the file it becomes 15.
  PutValueAt<std::int32_t>(blobs, block_at + 4, block_count + 5);
  WriteTableFile(folder, table, ".BLB", blobs);
}

void SetBlobReference(const std::string& folder, const std::string& table, std::uint16_t field_no,
                      std::int32_t record_no, std::int32_t reference) {
  const TDataLayout layout = ReadDataLayout(folder, table);
  std::vector<std::uint8_t> data = ReadTableFile(folder, table, ".DAT");
  // The added 1 steps over the null marker. The reference is stored unchecked, so a test can pass
  // one that no block matches.
  PutValueAt<std::int32_t>(data, layout.SlotAt(record_no) + layout.Field(field_no).Offset + 1, reference);
  WriteTableFile(folder, table, ".DAT", data);
}

void SetLastAutoInc(const std::string& folder, const std::string& table, std::int32_t value) {
  std::vector<std::uint8_t> data = ReadTableFile(folder, table, ".DAT");
  // Only the counter in the header changes; values already stored in records stay, and may then be
  // higher than it.
  PutValueAt<std::int32_t>(data, 17, value);
  WriteTableFile(folder, table, ".DAT", data);
}

}  // namespace engine::maintenance_testing
