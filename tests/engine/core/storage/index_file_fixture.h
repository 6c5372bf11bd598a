// Helpers of the index file tests: a fake table that knows its fields, index
// descriptors built from field lists, and raw access to the header bytes of
// a file on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/scrambler.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {

// The fake table with field descriptors (numbers 1..n) and the Written flag.
class IndexTableContext : public FakeTableContext {
 public:
  std::vector<TEngineFieldDesc> fields;

  const TEngineFieldDesc* FindFieldByNo(std::uint16_t field_no) const override {
    if (field_no == 0 || field_no > fields.size()) return nullptr;
    return &fields[field_no - 1];
  }
  bool IsWritten() const override { return written_count > 0; }

  std::uint16_t AddField(const char* name, TEngineDataType type, std::uint8_t size = 0,
                         TEngineSubType sub_type = stNone) {
    TEngineFieldDesc field{};
    field.FieldNo = static_cast<std::uint16_t>(fields.size() + 1);
    PutShortString(field.Name, name);
    field.DataType = type;
    field.SubType = sub_type;
    field.Size = size;
    AssignPhysicalSize(field);
    fields.push_back(field);
    return field.FieldNo;
  }
};

// The key bytes of an index over these fields (+ 4 for the record id of a
// non-unique index).
inline std::uint16_t KeySizeOf(const IndexTableContext& table, std::initializer_list<std::uint16_t> field_nos,
                               bool unique) {
  std::uint32_t total = 0;
  for (std::uint16_t n : field_nos) total += KeyFieldSize(table.fields[n - 1]) + 1u;
  return static_cast<std::uint16_t>(total + (unique ? 0 : 4));
}

inline TEngineIndexDesc MakeIndex(const IndexTableContext& table, const std::string& name,
                                  std::initializer_list<std::uint16_t> field_nos, bool unique = false,
                                  std::uint8_t compression = icNone) {
  TEngineIndexDesc desc{};
  PutShortStringCut(desc.Name, name);
  std::size_t i = 0;
  for (std::uint16_t n : field_nos) desc.FieldNumbers[i++] = n;
  desc.FieldCount = static_cast<std::uint8_t>(field_nos.size());
  desc.Unique = unique ? 1 : 0;
  desc.Compression = compression;
  desc.KeySize = KeySizeOf(table, field_nos, unique);
  return desc;
}

// A table of three fields (Integer, String(20), Blob memo) and index files
// made in the test's folder.
class IndexFileTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    id_ = table_.AddField("ID", dtInteger);
    name_ = table_.AddField("NOMBRE", dtString, 20);
    memo_ = table_.AddField("NOTAS", dtBlob, 0, stMemo);
    table_.settings.PrivateDir = dir_.Path();
  }

  // A new index file with a primary index on ID and a header on disk.
  std::unique_ptr<TIndexFile> NewFile(const std::string& name = "T.IDX", bool with_primary = true) {
    auto file = std::make_unique<TIndexFile>(table_);
    file->SetFileName(Path(name));
    file->CreateFile();
    if (with_primary) file->SetPrimaryIndex(MakeIndex(table_, "", {id_}, true));
    file->WriteHeader(true);
    return file;
  }

  std::unique_ptr<TIndexFile> OpenFile(const std::string& name = "T.IDX") {
    auto file = std::make_unique<TIndexFile>(table_);
    file->SetFileName(Path(name));
    file->Open();
    return file;
  }

  // The header as it lies on disk (unscrambled for an encrypted table).
  TIndexFileHeader DiskHeader(const std::string& name = "T.IDX") const {
    std::string bytes = dir_.ReadFile(name);
    TIndexFileHeader header{};
    if (bytes.size() < sizeof header) {
      ADD_FAILURE() << "file shorter than a header";
      return header;
    }
    if (table_.encrypted) UnscrambleBlock(bytes.data(), sizeof header, kRecordScrambleKey);
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
  }

  // Rewrites the header on disk after `change` (plain tables only).
  template <class F>
  void PatchHeader(F change, const std::string& name = "T.IDX") {
    std::string bytes = dir_.ReadFile(name);
    TIndexFileHeader header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    change(header);
    std::memcpy(bytes.data(), &header, sizeof header);
    dir_.WriteFile(name, bytes);
  }

  void PatchBytes(std::size_t offset, const std::string& patch, const std::string& name = "T.IDX") {
    std::string bytes = dir_.ReadFile(name);
    ASSERT_LE(offset + patch.size(), bytes.size());
    bytes.replace(offset, patch.size(), patch);
    dir_.WriteFile(name, bytes);
  }

  IndexTableContext table_;
  std::uint16_t id_ = 0;
  std::uint16_t name_ = 0;
  std::uint16_t memo_ = 0;
};

// Writes a 4-byte little-endian number into a patch text.
inline std::string Le32(std::uint32_t value) {
  std::string text(4, '\0');
  std::memcpy(text.data(), &value, 4);
  return text;
}

}  // namespace engine::storage_testing
