// A table whose data file another process cut while this one had it open
// (as a recovery puts back the lengths of before): once the change counter
// shows the change, the records past the new end are a read error, never a
// read through the file's mapping of bytes the file no longer holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace perf_read_cut_test {

class CutTableTest : public TableTest {};

TEST_F(CutTableTest, RecordsCutByAnotherProcessAreAReadErrorAfterTheChangeShows) {
  CreateTable(*database_, "REPOSTAJES", false);
  TDataTable* table = OpenShared(*database_, "REPOSTAJES");
  ASSERT_NE(table, nullptr);
  constexpr int kRecords = 400;
  AppendUnderWriteLock(*table, kRecords);
  TDataFile& data = table->DataFile();
  // The last record read alone from the file: through its mapping, which
  // then covers the whole file.
  data.DiscardRecords();
  {
    TTableReadLockHold read(*table);
    TRecordPin last;
    ASSERT_TRUE(data.GetRecord(nullptr, kRecords, false, false, true, last));
  }
  data.DiscardRecords();

  // The other process: the last 300 slots cut off and the counter moved.
  const std::string path = FilePath("REPOSTAJES.DAT");
  const auto full = static_cast<std::int64_t>(std::filesystem::file_size(path));
  const std::int64_t cut = full - 300 * static_cast<std::int64_t>(data.GetRecordSize());
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, cut), 0);
  const std::int32_t counter = data.GetChangeCount() + 1;
  ASSERT_EQ(::pwrite(fd, &counter, sizeof counter, 0), static_cast<ssize_t>(sizeof counter));
  ::close(fd);

  TTableReadLockHold read(*table);
  EXPECT_TRUE(read.Changed());
  TRecordPin pin;
  EXPECT_TRUE(data.GetRecord(nullptr, 100, false, false, true, pin));
  pin.Release();
  for (const std::int32_t slot : {101, 250, kRecords}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(ErrorCodeOf([&] { data.GetRecord(nullptr, slot, false, false, true, pin); }), ENGINE_READERR);
  }
}

}  // namespace perf_read_cut_test
}  // namespace engine::table_testing
