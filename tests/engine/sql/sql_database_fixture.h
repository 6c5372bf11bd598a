// A test with a session and the database "FLOTA" over a fresh temporary
// folder, for tests that build their tables and run statements on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace engine::sql_testing
