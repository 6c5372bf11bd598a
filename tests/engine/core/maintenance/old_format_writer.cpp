/*
 * Builds the files of one table as zero-filled byte images in memory and saves each image whole.
 * OldFieldOffsets fixes where each field lies in a record, and both the records and the
 * descriptors take their offsets from it. Records and blob blocks are filled in the same pass,
 * because a record holds the reference and stamp of the chain just written. The data header
 * follows, since it needs the end of the free chain and the last stamp given. Scrambling comes
 * after the plain values of a unit are in place, as later writes into it would mix plain and
 * scrambled bytes.
 */
#include "tests/engine/core/maintenance/old_format_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/scrambler.h"

namespace engine::maintenance_testing {

namespace {

constexpr std::size_t kOldDescSize = 265;
// Room for the 14 leading bytes and 33 descriptors of 76 bytes: 14 + 33 * 76 is 2522.
constexpr std::size_t kOldIndexHeader = 2560;
constexpr std::size_t kOldIndexDesc = 76;
constexpr std::int32_t kOldBlobHeader = 512;

// A byte image that grows on demand and fills every gap with zeros, so a writer only puts the
// values that are not zero. Numbers are copied in the byte order of the machine, without alignment
// needs.
class TBytes {
 public:
  explicit TBytes(std::size_t size = 0) : bytes_(size, 0) {}
  template <class T>
  void Put(std::size_t at, T value) {
    if (at + sizeof value > bytes_.size()) bytes_.resize(at + sizeof value, 0);
    std::memcpy(bytes_.data() + at, &value, sizeof value);
  }
  // Writes a length byte and the characters, with neither terminator nor padding; the bytes behind
  // the text keep what they held.
  void PutText(std::size_t at, const std::string& text) {
    Put<std::uint8_t>(at, static_cast<std::uint8_t>(text.size()));
    if (at + 1 + text.size() > bytes_.size()) bytes_.resize(at + 1 + text.size(), 0);
    std::memcpy(bytes_.data() + at + 1, text.data(), text.size());
  }
  void Append(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
  }
  // The live buffer, not a copy. A later Put, PutText or Append may reallocate it, so take the
  // reference again after any of them.
  std::vector<std::uint8_t>& Get() { return bytes_; }
  void Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Such a field has no space of its own among the fields: its value is the record id in the
// record's leading bytes.
bool IsAutoInc(const TOldField& field) { return field.type == dtInteger && field.sub_type == stAutoInc; }

// The width of the value without its null flag byte. A blob reference is a 4-byte offset, followed
// in version 4 by a 4-byte stamp; the types not listed have the same width as in the current
// format.
std::uint16_t OldWidth(const TOldTable& table, const TOldField& field) {
  switch (field.type) {
    case dtBlob:
      return table.version == 4 ? 8 : 4;
    case dtBcd:
      return 8;
    default:
      return PhysicalSizeFor(field.type, field.size);
  }
}

// The format 5 descriptors of the fields (for key sizes and version 3/4
// descriptors), with the old offsets.
std::vector<TEngineFieldDesc> Descriptors(const TOldTable& table) {
  std::uint16_t record_size = 0;
  const std::vector<std::uint16_t> offsets = OldFieldOffsets(table, record_size);
  std::vector<TEngineFieldDesc> fields;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const TOldField& old = table.fields[i];
    TEngineFieldDesc field{};
    field.FieldNo = static_cast<std::uint16_t>(i + 1);
    PutShortString(field.Name, old.name);
    field.DataType = old.type;
    field.SubType = old.sub_type;
    field.Size = old.size;
    field.Decimals = old.decimals;
    // Works from the field alone, so type and size are set before it. It gives Blob and BCD fields
    // their current width, which IndexKeySize receives; WriteOldTable puts in the old width when
    // it stores version 3 and 4 descriptors.
    AssignPhysicalSize(field);
    field.Offset = offsets[i];
    PutShortString(field.DefaultValue, old.default_text);
    fields.push_back(field);
  }
  return fields;
}

}  // namespace

// Fields follow each other without gaps, each a flag byte and its value. With F as the first
// offset, a Blob and then a BCD field lie at F and F + 5 in version 2 and the record ends at F +
// 14; in version 4 the wider reference moves them to F and F + 9, ending at F + 18.
std::vector<std::uint16_t> OldFieldOffsets(const TOldTable& table, std::uint16_t& record_size) {
  std::vector<std::uint16_t> offsets;
  std::uint16_t offset = kFirstFieldOffset;
  for (const TOldField& field : table.fields) {
    if (IsAutoInc(field)) {
      offsets.push_back(5);
      continue;
    }
    offsets.push_back(offset);
    offset = static_cast<std::uint16_t>(offset + 1 + OldWidth(table, field));
  }
  // The padding goes behind the last field, so it changes the record size but no offset.
  record_size = static_cast<std::uint16_t>(offset + table.record_padding);
  return offsets;
}

void WriteOldTable(const std::string& folder, const TOldTable& table) {
  std::uint16_t record_size = 0;
  const std::vector<std::uint16_t> offsets = OldFieldOffsets(table, record_size);
  const std::vector<TEngineFieldDesc> descriptors = Descriptors(table);
  // A header size of 0 means blocks of 512 bytes here, while the data header further down still
  // stores the 0.
  const std::uint16_t block_size = table.blob_block_size == 0 ? 512 : table.blob_block_size;
  const std::size_t block_data = block_size - kBlobBlockHeaderSize;
  std::uint16_t blob_fields = 0;
  for (const TOldField& field : table.fields) blob_fields += field.type == dtBlob ? 1 : 0;

  // ---- Blob file and records ----
  TBytes blobs(kOldBlobHeader);
  std::int32_t blocks = 0;
  std::uint32_t stamp = TOldTable::kFirstStamp;
  // Turns a block number, counted from 1, into its byte offset. With 128-byte blocks, block 1 is
  // at 512 and block 3 at 512 + 2 * 128 = 768.
  auto block_offset = [&](std::int32_t number) { return kOldBlobHeader + (number - 1) * block_size; };
  std::vector<std::vector<std::uint8_t>> records;
  std::int32_t last_id = 0;
  for (std::size_t r = 0; r < table.records.size(); ++r) {
    const TOldRecord& source = table.records[r];
    std::vector<std::uint8_t> record(record_size, 0);
    record[0] = source.deleted ? 1 : 0;
    // An active record carries its own slot number as link. A deleted one gets 0 for now, and its
    // place in the free chain once all records exist.
    const std::int32_t link = source.deleted ? 0 : static_cast<std::int32_t>(r + 1);
    // Deleted records use up an id too, so ids equal slot numbers and the last id equals the
    // number of records.
    const std::int32_t id = static_cast<std::int32_t>(r + 1);
    last_id = id;
    std::memcpy(record.data() + 1, &link, 4);
    std::memcpy(record.data() + 5, &id, 4);
    for (std::size_t f = 0; f < table.fields.size(); ++f) {
      const TOldField& field = table.fields[f];
      // A record may list fewer values than there are fields; those left out stay null, with flag
      // and value bytes 0.
      if (IsAutoInc(field) || f >= source.values.size()) continue;
      const TOldValue& value = source.values[f];
      if (std::holds_alternative<std::monostate>(value)) continue;
      std::uint8_t* at = record.data() + offsets[f];
      at[0] = 1;
      if (field.type == dtBlob) {
        const std::string& text = std::get<std::string>(value);
        const std::int32_t first = blocks + 1;
        // Rounds up to whole blocks. If a block held 100 bytes of data, a text of 250 would need
        // (250 + 99) / 100 = 3 blocks, using 100, 100 and 50.
        const std::int32_t count = static_cast<std::int32_t>((text.size() + block_data - 1) / block_data);
        for (std::int32_t b = 0; b < count; ++b) {
          const std::int32_t number = ++blocks;
          const std::size_t at_block = static_cast<std::size_t>(block_offset(number));
          const std::size_t used = std::min(block_data, text.size() - b * block_data);
          // The blocks of a chain are consecutive, so both links can be computed before the
          // neighbour is written. 0 marks either end.
          blobs.Put<std::int32_t>(at_block, b == 0 ? 0 : block_offset(number - 1));
          blobs.Put<std::int32_t>(at_block + 4, b + 1 == count ? 0 : block_offset(number + 1));
          blobs.Put<std::uint16_t>(at_block + 8, static_cast<std::uint16_t>(used));
          blobs.Put<std::uint32_t>(at_block + 10, table.version == 4 ? stamp : 0);
          // Only the first block tells the length of the whole text; the others hold 0.
          blobs.Put<std::int32_t>(at_block + 14, b == 0 ? static_cast<std::int32_t>(text.size()) : 0);
          std::vector<std::uint8_t>& bytes = blobs.Get();
          // Grows the file to the full block even when the text ends early, so the next block
          // starts at its computed offset. The buffer is fetched after the Puts above, which may
          // have moved it.
          if (bytes.size() < at_block + block_size) bytes.resize(at_block + block_size, 0);
          std::memcpy(bytes.data() + at_block + kBlobBlockHeaderSize, text.data() + b * block_data, used);
        }
        const std::int32_t reference = block_offset(first);
        std::memcpy(at + 1, &reference, 4);
        // The same stamp as in every block of the chain, which ties the reference to it.
        if (table.version == 4) std::memcpy(at + 5, &stamp, 4);
        ++stamp;
      } else if (field.type == dtBcd) {
        const std::int64_t scaled = std::get<TScaled>(value).value;
        std::memcpy(at + 1, &scaled, 8);
      } else if (field.type == dtString) {
        const std::string& text = std::get<std::string>(value);
        // A text longer than the field is cut; a shorter one leaves zeros behind it.
        std::memcpy(at + 1, text.data(), std::min<std::size_t>(text.size(), field.size));
      } else {
        const std::int32_t number = std::get<std::int32_t>(value);
        // A field narrower than 4 bytes takes the first bytes of the number, the low ones on a
        // little-endian machine: 300 in 2 bytes is 2C 01.
        std::memcpy(at + 1, &number, std::min<std::size_t>(4, OldWidth(table, field)));
      }
    }
    records.push_back(record);
  }
  // The free chain runs through the deleted records, the last one first.
  std::int32_t free_slot = 0;
  // With slots 2 and 5 deleted, slot 2 gets link 0, slot 5 gets link 2, and free_slot ends as 5,
  // the head stored in the data header.
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (records[r][0] != 1) continue;
    std::memcpy(records[r].data() + 1, &free_slot, 4);
    free_slot = static_cast<std::int32_t>(r + 1);
  }
  blobs.Put<std::uint8_t>(8, table.version);
  blobs.Put<std::int32_t>(9, 0);
  // The offset just behind the last block, where the file ends: 512 + 3 * 128 = 896 after three
  // blocks of 128.
  blobs.Put<std::int32_t>(13, block_offset(blocks + 1));

  // ---- Data file ----
  TBytes data(kDataHeaderSize);
  data.Put<std::uint32_t>(4, table.blob_block_size);
  data.Put<std::uint8_t>(8, table.version);
  data.Put<std::int32_t>(9, free_slot);
  data.Put<std::int32_t>(13, static_cast<std::int32_t>(records.size() + 1));
  data.Put<std::int32_t>(17, last_id);
  data.Put<std::uint16_t>(21, record_size);
  data.Put<std::uint16_t>(23, static_cast<std::uint16_t>(table.fields.size()));
  data.Put<std::uint16_t>(25, blob_fields);
  data.Put<std::uint16_t>(103, table.language_id);
  // The last stamp given. Two blob values take 100 and 101, so 101 is stored; without blob values
  // it is 99.
  data.Put<std::int32_t>(112, table.version == 4 ? static_cast<std::int32_t>(stamp - 1) : 0);
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    const TEngineFieldDesc& field = descriptors[i];
    if (table.version <= 2) {
      TBytes desc(kOldDescSize);
      desc.Put<std::uint16_t>(0, field.FieldNo);
      desc.PutText(2, table.fields[i].name);
      desc.Put<std::uint8_t>(84, field.DataType);
      desc.Put<std::uint8_t>(85, field.SubType);
      desc.Put<std::uint8_t>(86, field.Size);
      desc.Put<std::uint8_t>(87, field.Decimals);
      desc.Put<std::uint16_t>(88, field.Offset);
      desc.PutText(194, table.fields[i].default_text);
      data.Append(desc.Get());
    } else {
      TEngineFieldDesc old = field;
      if (old.DataType == dtBlob || old.DataType == dtBcd)
        old.PhysicalSize = static_cast<std::uint8_t>(OldWidth(table, table.fields[i]));
      std::vector<std::uint8_t> bytes(sizeof old);
      std::memcpy(bytes.data(), &old, sizeof old);
      data.Append(bytes);
    }
  }
  const bool encrypted = !table.password.empty();
  if (encrypted) {
    data.Put<std::uint8_t>(86, 1);
    std::string password = table.password;
    // Only the characters are scrambled: PutText adds the length byte afterwards, in plain form.
    // The text starts at 88 and the language id is at 103, so a password has room for 15 bytes.
    ScrambleBlock(password.data(), static_cast<std::uint32_t>(password.size()), kHeaderScrambleKey);
    data.PutText(87, password);
    // The descriptor block, one unit; before version 4 its length was taken
    // modulo 65536.
    std::vector<std::uint8_t>& bytes = data.Get();
    // The image holds only header and descriptors at this point, so records must not be appended
    // earlier. In version 3, 86 descriptors of 768 bytes make 66048, and 66048 % 65536 leaves just
    // the first 512 bytes scrambled.
    const std::size_t length = bytes.size() - kDataHeaderSize;
    ScrambleBlock(bytes.data() + kDataHeaderSize,
                  static_cast<std::uint32_t>(table.version < 4 ? length % 65536 : length),
                  kRecordScrambleKey);
  }
  // Works on a copy, and each record is a scramble unit of its own.
  for (auto record : records) {
    if (encrypted)
      ScrambleBlock(record.data(), static_cast<std::uint32_t>(record.size()), kRecordScrambleKey);
    data.Append(record);
  }
  data.Save(folder + table.name + ".DAT");

  // ---- Index file header ----
  std::vector<TEngineIndexDesc> indexes;
  for (const TOldIndex& source : table.indexes) {
    TEngineIndexDesc index{};
    PutShortString(index.Name, source.name);
    index.FieldCount = static_cast<std::uint8_t>(source.fields.size());
    for (std::size_t i = 0; i < source.fields.size(); ++i) index.FieldNumbers[i] = source.fields[i];
    index.Unique = source.unique ? 1 : 0;
    index.Descending = source.descending ? 1 : 0;
    // Needs the field count and numbers set above, and finds the fields in the descriptors. An
    // index without fields gets key size 0.
    index.KeySize = source.fields.empty() ? 0 : IndexKeySize(index, descriptors, table.name);
    indexes.push_back(index);
  }
  // The primary index comes first in the list and is not counted.
  const std::uint8_t secondary = indexes.empty() ? 0 : static_cast<std::uint8_t>(indexes.size() - 1);
  if (table.version <= 2) {
    TBytes index(kOldIndexHeader);
    index.Put<std::int32_t>(0, 7);
    index.Put<std::uint8_t>(8, table.version);
    index.Put<std::uint8_t>(13, secondary);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      // The primary index is at 14 and the first secondary one at 90.
      const std::size_t at = 14 + i * kOldIndexDesc;
      const TEngineIndexDesc& desc = indexes[i];
      index.PutText(at, GetShortString(desc.Name));
      index.Put<std::uint8_t>(at + 31, static_cast<std::uint8_t>(desc.KeySize));
      index.Put<std::uint8_t>(at + 32, desc.Descending);
      index.Put<std::uint8_t>(at + 34, desc.Unique);
      index.Put<std::uint8_t>(at + 35, desc.FieldCount);
      for (std::size_t f = 0; f < kMaxIndexFields; ++f)
        index.Put<std::uint16_t>(at + 36 + 2 * f, desc.FieldNumbers[f]);
      index.Put<std::int32_t>(at + 68, 3);  // pages of the old file, never carried over
    }
    if (encrypted) ScrambleBlock(index.Get().data(), kOldIndexHeader, kRecordScrambleKey);
    index.Save(folder + table.name + ".IDX");
  } else {
    TIndexFileHeader header{};
    header.ChangeCount = 7;
    header.Version = table.version;
    header.NextPage = 1;
    header.IndexCount = secondary;
    for (std::size_t i = 0; i < indexes.size(); ++i) header.Slots[i] = indexes[i];
    // These two slots belong to the engine and are not in table.indexes, so they are filled in
    // after the table's own indexes.
    PutShortString(header.Slots[kRecordIdIndexSlot].Name, kRecordIdIndexName);
    header.Slots[kRecordIdIndexSlot].KeySize = 5;
    PutShortString(header.Slots[kTextIndexSlot].Name, kTextIndexName);
    header.Slots[kTextIndexSlot].KeySize = 68;
    header.Slots[kTextIndexSlot].Compression = icFull;
    TBytes index(sizeof header);
    std::memcpy(index.Get().data(), &header, sizeof header);
    if (encrypted) ScrambleBlock(index.Get().data(), sizeof header, kRecordScrambleKey);
    index.Save(folder + table.name + ".IDX");
  }
  // A table without Blob fields gets no blob file, though its header image was built.
  if (blob_fields > 0) {
    if (encrypted) {
      // The header as one unit; each block's header and data area apart.
      std::vector<std::uint8_t>& bytes = blobs.Get();
      ScrambleBlock(bytes.data(), kOldBlobHeader, kRecordScrambleKey);
      for (std::int32_t number = 1; number <= blocks; ++number) {
        std::uint8_t* block = bytes.data() + block_offset(number);
        ScrambleBlock(block, kBlobBlockHeaderSize, kRecordScrambleKey);
        ScrambleBlock(block + kBlobBlockHeaderSize, static_cast<std::uint32_t>(block_data),
                      kRecordScrambleKey);
      }
    }
    blobs.Save(folder + table.name + ".BLB");
  }
}

}  // namespace engine::maintenance_testing
