// Helpers of the cursor tests: small tables written straight through the
// data and index files, a session with a database in a private folder, and
// raw access to the index file's pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::cursor_testing {

// The first field of the test tables (VEHICULOS, NOTAS): CODIGO.
inline constexpr std::uint16_t kCodigo = 1;

using storage_testing::ErrorCodeOf;
using storage_testing::FakeTableContext;
using storage_testing::TempDir;

// The table the files see while the helper writes them: it knows its fields.
class TableWriterContext : public FakeTableContext {
 public:
  std::vector<TEngineFieldDesc> fields;
  const TEngineFieldDesc* FindFieldByNo(std::uint16_t field_no) const override {
    for (const TEngineFieldDesc& field : fields) {
      if (field.FieldNo == field_no) return &field;
    }
    return nullptr;
  }
};

inline TEngineFieldDesc Field(std::uint16_t no, const char* name, TEngineDataType type, std::uint8_t size = 0,
                              TEngineSubType sub_type = stNone) {
  TEngineFieldDesc field{};
  field.FieldNo = no;
  SetFieldName(field, name);
  field.DataType = type;
  field.SubType = sub_type;
  field.Size = size;
  return field;
}

struct TestTable {
  std::string name = "VEHICULOS";
  // ID AutoInc, MATRICULA String(12), KM Integer, FECHA Date, ACTIVO Boolean.
  std::vector<TEngineFieldDesc> fields = {
      Field(1, "ID", dtInteger, 0, stAutoInc), Field(2, "MATRICULA", dtString, 12), Field(3, "KM", dtInteger),
      Field(4, "FECHA", dtDate),               Field(5, "ACTIVO", dtBoolean),
  };
  // Field numbers of the primary index; none: no primary index.
  std::vector<std::uint16_t> primary = {1};
  bool primary_descending = false;
  std::uint16_t language_id = 0;
  std::uint16_t sort_id = 0;
  bool encrypted = false;
  std::string password;
  std::string description = "Flota";
  std::uint16_t user_major = 4;
  std::uint16_t user_minor = 2;
  std::uint16_t blob_block_size = 1024;
  int records = 3;
};

// The key size of a unique index over these fields.
inline std::uint16_t UniqueKeySize(const std::vector<TEngineFieldDesc>& fields,
                                   const std::vector<std::uint16_t>& field_nos) {
  std::uint32_t size = 0;
  for (std::uint16_t no : field_nos) size += KeyFieldSize(fields[no - 1]) + 1u;
  return static_cast<std::uint16_t>(size);
}

// Writes the table's data file (header, descriptors, `records` empty
// records) and index file (primary index, text index slot) into `folder`.
inline void WriteTestTable(const std::string& folder, TestTable layout) {
  TableWriterContext context;
  context.encrypted = layout.encrypted;
  context.language_id = layout.language_id;
  context.sort_id = layout.sort_id;
  context.table_name = layout.name;
  LayOutRecord(layout.fields);
  context.fields = layout.fields;
  {
    TDataFile data(context);
    data.SetFileName(folder + layout.name + ".DAT");
    data.InitHeader(layout.fields, layout.language_id, layout.sort_id, layout.user_major, layout.user_minor,
                    layout.blob_block_size, layout.encrypted, layout.password, layout.description);
    data.WriteHeader(true);
    data.WriteDescriptors();
    for (int i = 0; i < layout.records; ++i) {
      TRecordPin pin;
      ASSERT_TRUE(data.GetRecord(nullptr, data.GetNextSlot(), false, false, true, pin));
      pin->Clear(true);
      pin->MarkModified();
    }
    data.WriteRecords();
    data.WriteHeader(true);
    data.Close();
  }
  TIndexFile index(context);
  index.SetFileName(folder + layout.name + ".IDX");
  index.CreateFile();
  TEngineIndexDesc primary{};
  primary.FieldCount = static_cast<std::uint8_t>(layout.primary.size());
  for (std::size_t i = 0; i < layout.primary.size(); ++i) primary.FieldNumbers[i] = layout.primary[i];
  primary.KeySize = UniqueKeySize(layout.fields, layout.primary);
  primary.Unique = 1;
  primary.Descending = layout.primary_descending ? 1 : 0;
  index.SetPrimaryIndex(primary);
  index.SetRecordCount(0);
  index.WriteHeader(true);
  index.Close();
}

// A started support library, a local session and one database over a
// private folder.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    session_->SetFileLockAttempts(50);
    session_->SetLockRetryCount(1);
    session_->SetLockWaitTime(1);
    folder_ = dir_.Path() + "/";
    database_ = session_->OpenDirectory("FLOTA", folder_);
    ASSERT_NE(database_, nullptr);
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }

  void Write(const TestTable& layout = {}) { WriteTestTable(folder_, layout); }

  std::unique_ptr<TDataCursor> NewCursor(const std::string& table = "VEHICULOS") {
    auto cursor = std::make_unique<TDataCursor>(*database_);
    cursor->SetTableName(table);
    return cursor;
  }
  std::unique_ptr<TDataCursor> OpenCursor(const std::string& table = "VEHICULOS", bool exclusive = false) {
    auto cursor = NewCursor(table);
    cursor->SetExclusive(exclusive);
    cursor->Open();
    return cursor;
  }

  std::string IndexFilePath(const std::string& table = "VEHICULOS") const { return folder_ + table + ".IDX"; }

  TempDir dir_{"cursor"};
  std::unique_ptr<TDataSession> session_;
  std::string folder_;
  TDataDirectory* database_ = nullptr;
};

// The 4083 data bytes of page `page_no` of an index file on disk (an
// unencrypted table).
inline std::vector<std::uint8_t> RawIndexPageData(const std::string& file_bytes, std::uint32_t page_no) {
  const std::size_t at = static_cast<std::size_t>(page_no) * kIndexPageSize + kIndexPageHeaderSize;
  if (file_bytes.size() < at + kIndexPageEntryArea) return {};
  return std::vector<std::uint8_t>(file_bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   file_bytes.begin() + static_cast<std::ptrdiff_t>(at + kIndexPageEntryArea));
}

// The index file header of a file on disk (an unencrypted table).
inline TIndexFileHeader RawIndexHeader(const std::string& file_bytes) {
  TIndexFileHeader header{};
  if (file_bytes.size() >= sizeof header) std::memcpy(&header, file_bytes.data(), sizeof header);
  return header;
}

inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace engine::cursor_testing
