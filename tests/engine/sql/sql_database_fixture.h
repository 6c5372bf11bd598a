// A test with a session and the database "FLOTA" over a fresh temporary
// folder, for tests that build their tables and run statements on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::sql_testing {

class TSqlDatabaseTest : public ::testing::Test {
 protected:
  explicit TSqlDatabaseTest(const char* folder) : dir_(folder) {}

  // Derived SetUps call this first and stop on HasFatalFailure().
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }

  storage_testing::TempDir dir_;
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
};

// The first field of every record as an integer (0 for NULL), walking the
// cursor from its start.
inline std::vector<std::int32_t> FirstFieldIntegers(TDataCursor& cursor) {
  std::vector<std::int32_t> values;
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    std::int32_t value = 0;
    bool is_null = true;
    cursor.GetField(1, record.data(), is_null, &value);
    values.push_back(value);
  }
  return values;
}

}  // namespace engine::sql_testing
