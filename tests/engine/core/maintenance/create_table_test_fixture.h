// Helpers of the table creation and table file tests: the vehicle table
// (CODIGO AutoInc, MATRICULA String 10 as primary key, KM Integer with index
// IKM), cursors on the test database, and the expected sizes of new files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/storage/index_file.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {

inline TCreateTableParams VehicleTable() {
  TCreateTableParams params;
  params.fields = {
      MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc),
      MakeFieldDesc(2, "MATRICULA", dtString, 10),
      MakeFieldDesc(3, "KM", dtInteger),
  };
  const std::uint16_t primary[] = {2};
  const std::uint16_t km[] = {3};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IKM", km);
  params.secondary_index_count = 1;
  return params;
}

// A new data file: its header and one descriptor per field.
inline std::uintmax_t NewDataFileSize(std::size_t field_count) {
  return kDataHeaderSize + kFieldDescSize * field_count;
}

class CreateTableTest : public TableTest {
 protected:
  std::unique_ptr<TDataCursor> NewCursor(const std::string& table, bool exclusive = true) {
    auto cursor = std::make_unique<TDataCursor>(*database_);
    cursor->SetTableName(table);
    cursor->SetExclusive(exclusive);
    return cursor;
  }

  TEngineErrorCode Create(const std::string& table, TCreateTableParams params) {
    auto cursor = NewCursor(table);
    return ErrorCodeOf([&] { CreateTable(*cursor, params); });
  }

  std::uintmax_t Size(const std::string& file) const { return dir_.FileSize(file); }
  bool Exists(const std::string& file) const { return DiskFileExists(dir_.Path(file)); }
};

}  // namespace engine::table_testing
