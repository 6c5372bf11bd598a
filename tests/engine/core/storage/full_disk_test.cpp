// Saves on a full disk: a small file system the test mounts (tmpfs with a
// size; skipped, saying why, where the test may not mount one), filled so
// that a save runs out of room at one step after another of its writes.
// Whatever step that is, the save reports its failure (or its success),
// and the table then opens as before the save (or as after it), sound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/order_tables.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace full_disk_test {

using storage_testing::TempDir;

constexpr const char* kTable = "FLOTA";
const std::vector<std::string> kIndexes = {"", "IMAT", "IKM"};
constexpr std::uintmax_t kVolumeBytes = 8u << 20;
// Steps of room from none to a little more than a save takes; fewer under
// the sanitizers, whose runs are slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSteps = 8;
#else
constexpr int kSteps = 24;
#endif

std::vector<std::string> FleetCreate(const std::string& dir) {
  return {"create",  dir,          kTable,  "--field", "CODIGO:autoinc", "--field", "MATRICULA:string:10",
          "--field", "KM:integer", "--field", "NOTAS:memo", "--field", "COSTE:integer", "--primary",
          "CODIGO",  "--index",    "IMAT:MATRICULA:unique", "--index", "IKM:KM"};
}

// The table as an opener sees it: its rows and memos in each index's order.
std::string TableState(const std::string& dir) {
  std::string state;
  for (const std::string& index : kIndexes) {
    std::vector<std::string> args = {"dump", dir, kTable};
    if (!index.empty()) args.insert(args.end(), {"--index", index});
    const EngshRun dump = RunEngsh(args, true);
    state += "== " + index + " (exit " + std::to_string(dump.status) + ")\n" + dump.out;
  }
  return state;
}

std::uintmax_t FolderBytes(const std::string& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// A tmpfs of kVolumeBytes mounted on a folder of its own, unmounted at the
// end.
class TSmallVolume {
 public:
  explicit TSmallVolume(const std::string& at) : at_(at) {
    std::filesystem::create_directory(at_);
    const std::string options = "size=" + std::to_string(kVolumeBytes);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
    }
  }
  ~TSmallVolume() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  TSmallVolume(const TSmallVolume&) = delete;
  TSmallVolume& operator=(const TSmallVolume&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return at_; }

  // Fills the volume but `free_bytes` (in whole pages) with a file of its
  // own.
  void FillBut(std::uintmax_t free_bytes) {
    const std::string filler = at_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<char> chunk(65536, 'x');
    // Whole chunks, then pages, until the volume takes no more.
    for (std::size_t size : {chunk.size(), std::size_t{4096}}) {
      while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
      }
    }
    const off_t full = ::lseek(fd, 0, SEEK_END);
    const off_t keep = std::max<off_t>(0, full - static_cast<off_t>(free_bytes));
    ASSERT_EQ(::ftruncate(fd, keep), 0);
    ::close(fd);
  }
  void Empty() { std::filesystem::remove(at_ + "/filler"); }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

struct TFullDiskSave {
  const char* name;
  std::vector<std::string> args;  // "{dir}" for the table's folder
};

const std::vector<TFullDiskSave> kSaves = {
    // An exclusive load, written when the table closes.
    {"gen", {"gen", "{dir}", kTable, "--n", "2000", "--seed", "4"}},
    // A shared update of many rows, one flush.
    {"update", {"sql", "{dir}", "UPDATE FLOTA SET KM = KM + 1 WHERE KM < 600000"}},
    // A transaction of appends and deletes.
    {"transaction", {"gen", "{dir}", kTable, "--n", "600", "--seed", "5", "--delete-every", "5"}},
};

class FullDiskTest : public ::testing::TestWithParam<TFullDiskSave> {};

TEST_P(FullDiskTest, EverySaveThatRunsOutOfRoomLeavesTheTableAsBefore) {
  const TFullDiskSave& save = GetParam();
  TempDir dir("full_disk");
  ASSERT_TRUE(dir.Ok());
  TSmallVolume volume(dir.Path("volume"));
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why();
  const std::string start = dir.Path("start");
  const std::string work = volume.Path() + "/work";
  std::filesystem::create_directory(start);
  ASSERT_EQ(RunEngsh(FleetCreate(start)).status, 0);
  ASSERT_EQ(RunEngsh({"gen", start, kTable, "--n", "1500", "--seed", "1"}).status, 0);
  const std::string before = TableState(start);
  std::vector<std::string> args;
  for (const std::string& arg : save.args) args.push_back(arg == "{dir}" ? work : arg);

  // The save with room: what it grows the folder by.
  std::filesystem::copy(start, work);
  const EngshRun whole = RunEngsh(args, true);
  ASSERT_EQ(whole.status, 0) << whole.out;
  const std::string after = TableState(work);
  ASSERT_NE(after, before);
  const std::uintmax_t grown = FolderBytes(work) > FolderBytes(start) ? FolderBytes(work) - FolderBytes(start) : 0;

  // Room from none to a little more than the save takes (its journal too),
  // in steps.
  const std::uintmax_t most = grown + (384u << 10);
  int failed = 0;
  int saved = 0;
  for (int step = 0; step <= kSteps; ++step) {
    const std::uintmax_t room = most * static_cast<std::uintmax_t>(step) / kSteps;
    SCOPED_TRACE(std::string(save.name) + " with " + std::to_string(room) + " bytes free");
    std::filesystem::remove_all(work);
    std::filesystem::copy(start, work);
    volume.FillBut(room);
    const EngshRun run = RunEngsh(args, true);
    volume.Empty();
    const std::string state = TableState(work);
    if (run.status == 0) {
      ++saved;
      EXPECT_EQ(state, after) << "reported saved: " << run.out;
    } else {
      ++failed;
      EXPECT_EQ(state, before) << "reported failed: " << run.out << state.substr(0, 1500);
    }
    const EngshRun verify = RunEngsh({"verify", work, kTable}, true);
    EXPECT_EQ(verify.status, 0) << verify.out;
    if (HasFailure()) break;
  }
  std::printf("%s on a full disk: %d saves failed (the table as before), %d whole\n", save.name, failed, saved);
  EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, FullDiskTest, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<TFullDiskSave>& info) { return info.param.name; });

// The unit of work over three tables (order_tables.h) on a full disk, at
// one step after another of its commit: the commit fails, said so, and
// every table is as before; or it is whole in every table.
TEST(FullDiskTransactionTest, ACommitOverThreeTablesThatRunsOutOfRoomLeavesEveryTableAsBefore) {
  using namespace order_tables;
  TempDir dir("full_disk_orders");
  ASSERT_TRUE(dir.Ok());
  TSmallVolume volume(dir.Path("volume"));
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why();
  const std::string start = dir.Path("start");
  const std::string work = volume.Path() + "/work";
  ASSERT_TRUE(MakeTables(start));
  InitializeSupportLibrary();
  struct TFinalize {
    ~TFinalize() { FinalizeSupportLibrary(); }
  } finalize;
  {
    TDataSession session;
    SaveOrder(*session.OpenDirectory("ALMACEN", start + "/"), 1);
  }
  CopyFolder(start, work);
  {
    TDataSession session;
    SaveOrder(*session.OpenDirectory("ALMACEN", work + "/"), 2);
  }
  const std::uintmax_t most = (FolderBytes(work) - FolderBytes(start)) + (256u << 10);
  int failed = 0;
  int saved = 0;
  for (int step = 0; step <= kSteps; ++step) {
    const std::uintmax_t room = most * static_cast<std::uintmax_t>(step) / kSteps;
    SCOPED_TRACE("with " + std::to_string(room) + " bytes free");
    CopyFolder(start, work);
    volume.FillBut(room);
    bool committed = false;
    {
      TDataSession session;
      TDataDirectory* database = session.OpenDirectory("ALMACEN", work + "/");
      try {
        SaveOrder(*database, 2);
        committed = true;
      } catch (const EEngineError&) {
      }
    }
    volume.Empty();
    const TOrders found = ReadOrders(work);
    EXPECT_TRUE(found.whole) << found.why;
    EXPECT_EQ(found.orders, committed ? 2 : 1);
    failed += !committed;
    saved += committed;
    TablesVerify(work);
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("commit over three tables on a full disk: %d failed (every table as before), %d whole\n", failed,
              saved);
  EXPECT_GT(failed, 0);
  EXPECT_GT(saved, 0);
}

// A flush that runs out of room and whose rollback then fails as well
// leaves its journal on disk, whole: neither the table's close nor the
// end of the transaction commits or removes it, and the next opener rolls
// it back. Room is given in steps until a flush fails with its journal
// written.
TEST(FullDiskJournalTest, AJournalThatCouldNotBeAppliedStaysForTheNextOpener) {
  TempDir dir("full_disk_left");
  ASSERT_TRUE(dir.Ok());
  TSmallVolume volume(dir.Path("volume"));
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why();
  const std::string start = dir.Path("start");
  const std::string work = volume.Path() + "/work";
  std::filesystem::create_directory(start);
  ASSERT_EQ(RunEngsh(FleetCreate(start)).status, 0);
  ASSERT_EQ(RunEngsh({"gen", start, kTable, "--n", "1500", "--seed", "1"}).status, 0);
  const std::string before = TableState(start);
  InitializeSupportLibrary();
  struct TFinalize {
    ~TFinalize() { FinalizeSupportLibrary(); }
  } finalize;
  bool left = false;
  for (std::uintmax_t room = 16u << 10; room <= (1u << 20) && !left; room += 16u << 10) {
    std::filesystem::remove_all(work);
    std::filesystem::copy(start, work);
    volume.FillBut(room);
    bool failed = false;
    {
      TDataSession session;
      TDataDirectory* database = session.OpenDirectory("FLOTA", work + "/");
      TDataCursor cursor(*database);
      cursor.SetTableName(kTable);
      cursor.Open();
      database->FindTable(kTable, false)->FailNextFlushRollbackForTesting();
      std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
      try {
        TDatabaseTransaction transaction(*database);
        for (std::int32_t i = 0; i < 3000; ++i) {
          cursor.InitRecord(record.data());
          const std::string matricula = "Z" + std::to_string(100000 + i);
          cursor.PutField(cursor.GetFieldNumber("MATRICULA"), record.data(), false, false, matricula.c_str());
          cursor.PutField(cursor.GetFieldNumber("KM"), record.data(), false, false, &i);
          cursor.AppendRecord(record.data(), false);
        }
        transaction.Commit();
      } catch (const EEngineError&) {
        failed = true;
      }
    }
    volume.Empty();
    const std::string journal = work + "/FLOTA.JNL";
    left = failed && std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0;
  }
  ASSERT_TRUE(left) << "no step left a journal its flush had written";
  EXPECT_EQ(TableState(work), before);
  const EngshRun verify = RunEngsh({"verify", work, kTable}, true);
  EXPECT_EQ(verify.status, 0) << verify.out;
}

}  // namespace full_disk_test
}  // namespace engine::testing
