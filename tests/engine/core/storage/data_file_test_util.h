// Helpers of the data file tests: a small table layout, creating it on disk,
// appending records and patching raw file bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {

// ID (AutoInc), NAME String(20), PRICE BCD(2), NOTES Memo, QTY Integer.
inline std::vector<TEngineFieldDesc> SampleFields() {
  auto make = [](std::uint16_t no, const char* name, TEngineDataType type, std::uint8_t size = 0,
                 TEngineSubType sub = stNone, std::uint8_t decimals = 0) {
    TEngineFieldDesc f{};
    f.FieldNo = no;
    SetFieldName(f, name);
    f.DataType = type;
    f.SubType = sub;
    f.Size = size;
    f.Decimals = decimals;
    return f;
  };
  std::vector<TEngineFieldDesc> fields{
      make(1, "ID", dtInteger, 0, stAutoInc),   make(2, "NAME", dtString, 20),
      make(3, "PRICE", dtBcd, 0, stNone, 2),    make(4, "NOTES", dtBlob, 0, stMemo),
      make(5, "QTY", dtInteger),
  };
  LayOutRecord(fields);
  return fields;
}

inline constexpr std::uint16_t kQtySlot = 5;

struct TableOptions {
  bool encrypted = false;
  std::string password;
  std::string description = "Vehiculos";
  std::uint16_t blob_block_size = 1024;
  std::uint16_t language_id = 0;
};

// Creates the table file with its header and descriptors written.
inline void CreateTable(TTableContext& table, const std::string& path, const std::vector<TEngineFieldDesc>& fields,
                        const TableOptions& options = {}) {
  TDataFile file(table);
  file.SetFileName(path);
  file.InitHeader(fields, options.language_id, 0, 2, 7, options.blob_block_size, options.encrypted,
                  options.password, options.description);
  file.WriteHeader(true);
  file.WriteDescriptors();
  file.Close();
}

inline std::int32_t QtyOf(const TDataFile& file, const TRecord& record) {
  std::int32_t value = 0;
  const TEngineFieldDesc f = file.GetFieldDesc(kQtySlot);
  std::memcpy(&value, record.GetBuffer().data() + f.Offset + 1, 4);
  return value;
}

inline void SetQty(const TDataFile& file, TRecord& record, std::int32_t value) {
  const TEngineFieldDesc f = file.GetFieldDesc(kQtySlot);
  auto bytes = record.EditBuffer();
  bytes[f.Offset] = 1;
  std::memcpy(bytes.data() + f.Offset + 1, &value, 4);
}

// Appends `count` records whose QTY is their slot number and writes them
// and the header.
inline void AppendRecords(TDataFile& file, int count) {
  for (int i = 0; i < count; ++i) {
    TRecordPin pin;
    ASSERT_TRUE(file.GetRecord(nullptr, file.GetNextSlot(), false, false, true, pin));
    pin->Clear(true);
    SetQty(file, *pin, pin->RecordNo());
  }
  file.WriteRecords();
  file.WriteHeader(false);
}

// Raw file helpers.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
template <class T>
T RawAt(const std::string& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
template <class T>
void PatchAt(const std::string& path, std::size_t offset, T value) {
  std::string bytes = ReadBytes(path);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  WriteBytes(path, bytes);
}

inline std::size_t DescriptorOffset(std::size_t slot) { return kDataHeaderSize + (slot - 1) * kFieldDescSize; }

// A sample table in a data file of its own, created for each test.
class SampleDataFileTest : public StorageTest {
 public:
  explicit SampleDataFileTest(std::string file_name) : file_name_(std::move(file_name)) {}
  void SetUp() override {
    StorageTest::SetUp();
    fields_ = SampleFields();
    path_ = Path(file_name_);
    CreateTable(table_, path_, fields_);
    size_ = RecordSizeOf(fields_);
  }
  std::unique_ptr<TDataFile> OpenFile() {
    auto file = std::make_unique<TDataFile>(table_);
    file->SetFileName(path_);
    file->Open();
    return file;
  }
  // A table of `count` records (QTY = slot), reopened with a buffer of
  // `limit` records.
  std::unique_ptr<TDataFile> TableOf(int count, std::uint32_t limit) {
    {
      auto file = OpenFile();
      AppendRecords(*file, count);
    }
    table_.settings.MaxDataBufferSize = limit * size_;
    return OpenFile();
  }

  std::string file_name_;
  std::vector<TEngineFieldDesc> fields_;
  std::string path_;
  std::uint32_t size_ = 0;
};

}  // namespace engine::storage_testing
