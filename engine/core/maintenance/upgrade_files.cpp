// The index and blob steps of a table upgrade, and the file helper of the
// upgrade (upgrade_internal.h describes the older layouts). The new index
// file holds only its header: the repair that ends every upgrade rebuilds
// each index from the records.
#include <algorithm>
#include <cstring>

#include "engine/core/maintenance/progress_steps.h"
#include "engine/core/maintenance/upgrade_internal.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/scrambler.h"
#include "engine/files/support.h"

namespace engine::upgrade_detail {

namespace {

std::uint16_t Percent(std::int64_t done, std::int64_t total) {
  return total <= 0 ? 100 : static_cast<std::uint16_t>(done * 100 / total);
}

// The 76-byte index descriptor of versions 0 to 2 as a format 5 one.
TEngineIndexDesc ConvertOldIndexDesc(const TDataCursor& cursor, const std::vector<std::uint8_t>& old,
                                     std::size_t at) {
  TEngineIndexDesc desc{};
  std::memcpy(desc.Name, old.data() + at, sizeof desc.Name);
  // A length byte beyond the area is damage, never read past the area.
  if (static_cast<std::uint8_t>(desc.Name[0]) > kMaxNameLength) cursor.Fail(ENGINE_HEADERCORRUPT);
  desc.KeySize = old[at + 31];
  desc.Descending = old[at + 32] != 0 ? 1 : 0;
  std::fill(std::begin(desc.FieldDescending), std::end(desc.FieldDescending), desc.Descending);
  desc.CaseInsensitive = old[at + 33];
  desc.Unique = old[at + 34];
  desc.FieldCount = old[at + 35];
  if (desc.FieldCount > kMaxIndexFields) cursor.Fail(ENGINE_HEADERCORRUPT);
  for (std::size_t i = 0; i < kMaxIndexFields; ++i)
    desc.FieldNumbers[i] = Get<std::uint16_t>(old, at + 36 + 2 * i);
  desc.RootPage = Get<std::int32_t>(old, at + 68);
  desc.FreePage = Get<std::int32_t>(old, at + 72);
  desc.Compression = icNone;
  desc.DataRootPage = 0;
  return desc;
}

// No page of the old file is carried over: page numbers of the old file
// would point past the new one (the repair rebuilds every index, and the
// text-index settings start again from the defaults).
void ForgetOldPages(TIndexFileHeader& header) {
  header.NextPage = 1;
  header.RecordCount = 0;
  for (TEngineIndexDesc& slot : header.Slots) {
    slot.RootPage = 0;
    slot.FreePage = 0;
    slot.DataRootPage = 0;
  }
}

}  // namespace

std::int32_t BlobOffsetToBlock(std::int32_t offset, std::uint16_t block_size) {
  if (offset <= 0) return offset;
  // A block size of 0 (an old header that gives none) means 512.
  const std::int32_t size = block_size == 0 ? kDefaultBlobBlockSize : block_size;
  if (offset < kBlobHeaderSize) return 0;
  return (offset - kBlobHeaderSize) / size + 1;
}

// ---- Files ------------------------------------------------------------------------------

TUpgradeFile::TUpgradeFile(const TDataCursor& /*cursor*/, std::string name, bool in_memory) {
  SetFileName(name);
  SetInMemory(in_memory);
  SetExclusive(true);
}

TUpgradeFile::~TUpgradeFile() { Close(); }

void TUpgradeFile::OpenExisting() { Open(); }

void TUpgradeFile::CreateNew() { CreateFile(); }

std::vector<std::uint8_t> TUpgradeFile::ReadAt(std::int64_t at, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  TFileObjectLock hold = LockFile();
  if (Seek(kSeekFromBeginning, at) != at) RaiseFileError(ENGINE_READERR);
  if (size > 0) Read(bytes.data(), static_cast<std::int32_t>(size));
  return bytes;
}

void TUpgradeFile::WriteAt(std::int64_t at, const std::vector<std::uint8_t>& bytes) {
  TFileObjectLock hold = LockFile();
  if (Seek(kSeekFromBeginning, at) != at) RaiseFileError(ENGINE_WRITEERR);
  if (!bytes.empty()) Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// ---- Index file -------------------------------------------------------------------------

std::string UpgradeIndexFile(const TUpgradeTable& table, std::vector<std::string>& created) {
  TUpgradeFile old_file(*table.cursor, table.folder + table.name + ".IDX", table.in_memory);
  old_file.OpenExisting();
  std::vector<std::uint8_t> header(kIndexHeaderSize, 0);
  if (table.version >= 3) {
    header = old_file.ReadAt(0, kIndexHeaderSize);
    if (table.encrypted) UnscrambleBlock(header.data(), kIndexHeaderSize, kRecordScrambleKey);
    header[8] = kCurrentVersion;
    TIndexFileHeader fresh{};
    std::memcpy(&fresh, header.data(), kIndexHeaderSize);
    ForgetOldPages(fresh);
    std::memcpy(header.data(), &fresh, kIndexHeaderSize);
    table.Log("Index header of " + table.name + " upgraded to latest table version 3.00");
  } else {
    std::vector<std::uint8_t> old = old_file.ReadAt(0, kOldIndexHeaderSize);
    if (table.encrypted) UnscrambleBlock(old.data(), kOldIndexHeaderSize, kRecordScrambleKey);
    TIndexFileHeader fresh{};
    fresh.ChangeCount = Get<std::int32_t>(old, 0);
    fresh.Version = kCurrentVersion;
    fresh.NextPage = 1;
    fresh.IndexCount = old[13];
    fresh.RecordCount = 0;
    // The old header holds at most 33 descriptors; the format 5 header
    // keeps 30 secondary indexes.
    if (fresh.IndexCount > kMaxSecondaryIndexes) table.cursor->Fail(ENGINE_HEADERCORRUPT);
    const std::string step = "Upgrading index definitions for " + table.name;
    for (std::size_t i = 0; i <= fresh.IndexCount; ++i) {
      fresh.Slots[i] = ConvertOldIndexDesc(*table.cursor, old, 14 + i * kOldIndexDescSize);
      if (i > 0) table.Progress(step, Percent(static_cast<std::int64_t>(i), fresh.IndexCount + 1));
    }
    table.Progress(step, 100);
    ForgetOldPages(fresh);
    // A primary index without fields: the table has none of its own.
    fresh.NoPrimaryIndex = fresh.Slots[kPrimaryIndexSlot].FieldCount == 0 ? 1 : 0;
    // The two internal indexes every format 5 header names.
    PutShortString(fresh.Slots[kRecordIdIndexSlot].Name, kRecordIdIndexName);
    fresh.Slots[kRecordIdIndexSlot].KeySize = 5;
    PutShortString(fresh.Slots[kTextIndexSlot].Name, kTextIndexName);
    fresh.Slots[kTextIndexSlot].KeySize = 68;
    fresh.Slots[kTextIndexSlot].Compression = icFull;
    std::memcpy(header.data(), &fresh, kIndexHeaderSize);
    table.Log("Index definitions of " + table.name + " upgraded to latest table version 3.00");
  }
  old_file.Close();
  if (table.encrypted) ScrambleBlock(header.data(), kIndexHeaderSize, kRecordScrambleKey);
  const std::string new_name = MakeUniqueFileName(table.private_folder, ".IDX", table.in_memory);
  created.push_back(new_name);
  TUpgradeFile new_file(*table.cursor, new_name, table.in_memory);
  new_file.CreateNew();
  new_file.WriteAt(0, header);
  return new_name;
}

// ---- Blob file --------------------------------------------------------------------------

std::string UpgradeBlobFile(const TUpgradeTable& table, std::vector<std::string>& created) {
  TUpgradeFile old_file(*table.cursor, table.folder + table.name + ".BLB", table.in_memory);
  old_file.OpenExisting();
  const std::uint16_t size = table.blob_block_size;
  std::vector<std::uint8_t> header = old_file.ReadAt(0, kBlobHeaderSize);
  if (table.encrypted) UnscrambleBlock(header.data(), kBlobHeaderSize, kRecordScrambleKey);
  header[8] = kCurrentVersion;
  Put(header, 9, BlobOffsetToBlock(Get<std::int32_t>(header, 9), size));
  Put(header, 13, BlobOffsetToBlock(Get<std::int32_t>(header, 13), size));
  const std::int32_t block_count = std::max<std::int32_t>(Get<std::int32_t>(header, 13) - 1, 0);
  table.Log("BLOB header of " + table.name + " upgraded to latest table version 3.00");
  if (table.encrypted) ScrambleBlock(header.data(), kBlobHeaderSize, kRecordScrambleKey);

  const std::string new_name = MakeUniqueFileName(table.private_folder, ".BLB", table.in_memory);
  created.push_back(new_name);
  TUpgradeFile new_file(*table.cursor, new_name, table.in_memory);
  new_file.CreateNew();
  new_file.WriteAt(0, header);
  // A block is its 18-byte header and its data area, scrambled apart.
  const std::string step = "Upgrading BLOB blocks for " + table.name;
  const std::uint32_t data_size = size > kBlobBlockHeaderSize ? size - kBlobBlockHeaderSize : 0;
  if (size < kBlobBlockHeaderSize + 1) table.cursor->Fail(ENGINE_HEADERCORRUPT);
  TProgressSteps progress(1, [&table, &step](std::uint16_t percent) { table.Progress(step, percent); }, false);
  for (std::int32_t block = 1; block <= block_count; ++block) {
    const std::int64_t at = kBlobHeaderSize + static_cast<std::int64_t>(block - 1) * size;
    std::vector<std::uint8_t> bytes = old_file.ReadAt(at, size);
    if (table.encrypted) {
      UnscrambleBlock(bytes.data(), kBlobBlockHeaderSize, kRecordScrambleKey);
      UnscrambleBlock(bytes.data() + kBlobBlockHeaderSize, data_size, kRecordScrambleKey);
    }
    for (std::size_t link : {0u, 4u})
      Put(bytes, link, BlobOffsetToBlock(Get<std::int32_t>(bytes, link), size));
    if (table.encrypted) {
      ScrambleBlock(bytes.data(), kBlobBlockHeaderSize, kRecordScrambleKey);
      ScrambleBlock(bytes.data() + kBlobBlockHeaderSize, data_size, kRecordScrambleKey);
    }
    new_file.WriteAt(at, bytes);
    progress.After(block, block_count);
  }
  progress.Finish();
  table.Log(std::to_string(block_count) + " BLOB blocks of " + table.name +
            " upgraded to latest table version 3.00");
  return new_name;
}

}  // namespace engine::upgrade_detail
