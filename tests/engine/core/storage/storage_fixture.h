// Shared helpers of the table-file tests: a private temporary folder, a fake
// open table (TTableContext) and a fake cursor (TFileCursor) whose answers the
// test sets and whose calls it can inspect, and a fixture that starts the
// support library around each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/engine/test_support.h"
#include "engine/base/errors.h"
#include "engine/core/storage/storage_settings.h"
#include "engine/core/storage/table_context.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine::storage_testing {

// A folder made with mkdtemp, removed with everything in it at destruction.
class TempDir {
 public:
  explicit TempDir(const char* prefix = "storage") {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) != nullptr) path_ = buf.data();
  }
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::uintmax_t FileSize(const std::string& name) const {
    std::error_code ec;
    auto size = std::filesystem::file_size(Path(name), ec);
    return ec ? 0 : size;
  }

 private:
  std::string path_;
};

// The open table as the files see it. Every answer is a public member the
// test may change; SetWritten only counts.
class FakeTableContext : public TTableContext {
 public:
  std::string table_name = "TESTTABLE";
  std::string database_name = "TESTDB";
  TStorageSettings settings;
  bool transaction_lock_held = false;
  bool has_own_primary_index = false;
  bool encrypted = false;
  std::uint16_t language_id = 0;
  std::uint16_t sort_id = 0;
  int written_count = 0;
  bool written = false;  // the table's Written flag (SetWritten sets it)

  const std::string& TableName() const override { return table_name; }
  const std::string& DatabaseName() const override { return database_name; }
  const TStorageSettings& Settings() const override { return settings; }
  bool TransactionLockHeld() const override { return transaction_lock_held; }
  void SetWritten() override {
    ++written_count;
    written = true;
  }
  bool IsWritten() const override { return written; }
  bool HasOwnPrimaryIndex() const override { return has_own_primary_index; }
  bool IsEncrypted() const override { return encrypted; }
  std::uint16_t LanguageId() const override { return language_id; }
  std::uint16_t SortId() const override { return sort_id; }
};

// The cursor as the files see it. BeginReadLocked answers `table_changed`
// (once, when `changed_once` is set); ReadAheadCount answers `read_ahead`
// cut to the maximum asked (a negative value: the maximum itself); repair log
// lines are collected.
class FakeFileCursor : public TFileCursor {
 public:
  bool table_changed = false;
  bool changed_once = false;
  int read_ahead = -1;
  int begin_read_locked_calls = 0;
  std::vector<std::string> log;

  bool BeginReadLocked() override {
    ++begin_read_locked_calls;
    bool changed = table_changed;
    if (changed_once) table_changed = false;
    return changed;
  }
  int ReadAheadCount(int max, bool /*forward*/) override {
    if (read_ahead < 0) return max;
    return read_ahead < max ? read_ahead : max;
  }
  void DoRepairLog(const std::string& line) override { log.push_back(line); }
};

using engine::testing::ErrorCodeOf;

// A started support library (the file registry) and a private folder.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
  }
  void TearDown() override { FinalizeSupportLibrary(); }

  std::string Path(const std::string& name) const { return dir_.Path(name); }

  TempDir dir_;
  FakeTableContext table_;
  FakeFileCursor cursor_;
};

// Writes `bytes` at `position` of an open file, or cuts it there, under the
// file object's lock as the table files do.
inline void WriteFileAt(TFileHandler& file, std::int64_t position, const std::string& bytes) {
  TFileObjectLock hold = file.LockFile();
  file.Seek(kSeekFromBeginning, position);
  file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}
inline void CutFileAt(TFileHandler& file, std::int64_t position) {
  TFileObjectLock hold = file.LockFile();
  file.Seek(kSeekFromBeginning, position);
  file.Write(nullptr, 0);
}

}  // namespace engine::storage_testing
