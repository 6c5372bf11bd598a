// A table's rollback journal keeps its file's handle between flushes, without
// the file's hold: whatever happens to the journal file meanwhile (another
// writer of this process or of another one runs a flush through it, another
// process removes it or puts a new file under its name), the next flush
// journals into the file the name leads to, so that a writer dying in it is
// rolled back to its last commit.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/core/storage/rollback_journal.h"
#include "engine/files/file_layer.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::perf_write_journal_test {
namespace {

using storage_testing::StorageTest;

const std::array<const char*, 3> kNames = {"T.DAT", "T.IDX", "T.BLB"};

// Distinct bytes for every position of each file.
std::string Pattern(std::size_t size, int salt) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + salt) % 251);
  return bytes;
}

// One writer: its handles on the three files and its journal.
struct TWriter {
  explicit TWriter(TTableContext& table) : journal(table) {}
  ~TWriter() { Die(); }

  void Open(const std::function<std::string(const std::string&)>& path) {
    for (std::size_t i = 0; i < 3; ++i) {
      files[i].SetFileName(path(kNames[i]));
      files[i].Open();
    }
    journal.Attach(path("T.JNL"), {&files[0], &files[1], &files[2]});
  }
  void Write(std::size_t file, std::int64_t position, const std::string& bytes) {
    storage_testing::WriteFileAt(files[file], position, bytes);
  }
  void Cut(std::size_t file, std::int64_t position) { storage_testing::CutFileAt(files[file], position); }
  // A flush committed: one change of the data file.
  void CommittedFlush(std::int64_t position, char fill) {
    Write(0, position, std::string(64, fill));
    journal.Commit(false);
  }
  // The writer dies: a running journal stays on disk, the handles go.
  void Die() {
    journal.Detach();
    for (TFileHandler& file : files) file.Close();
  }

  std::array<TFileHandler, 3> files;
  TRollbackJournal journal;
};

class KeptJournalTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    for (std::size_t i = 0; i < 3; ++i) dir_.WriteFile(kNames[i], Pattern(4096 * (i + 1), static_cast<int>(i)));
  }
  std::function<std::string(const std::string&)> Namer() const {
    return [this](const std::string& name) { return Path(name); };
  }
  std::array<std::string, 3> Files() const {
    return {dir_.ReadFile(kNames[0]), dir_.ReadFile(kNames[1]), dir_.ReadFile(kNames[2])};
  }
  TJournalRecovery Recover() {
    return RecoverRollbackJournal(Path("T.JNL"), "T", {Path("T.DAT"), Path("T.IDX"), Path("T.BLB")}, false, false,
                                  1);
  }
};

TEST_F(KeptJournalTest, TheNextFlushJournalsIntoTheFileTheNameLeadsTo) {
  enum class TBetween { kNothing, kWriterOfThisProcess, kWriterOfAnotherProcess, kRemoved, kReplaced };
  const struct {
    const char* name;
    TBetween between;
  } cases[] = {
      {"nothing", TBetween::kNothing},
      {"a writer of this process", TBetween::kWriterOfThisProcess},
      {"a writer of another process", TBetween::kWriterOfAnotherProcess},
      {"removed by another process", TBetween::kRemoved},
      {"a new file under the name", TBetween::kReplaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWriter writer(table_);
    writer.Open(Namer());
    writer.CommittedFlush(10, 'A');
    ASSERT_TRUE(writer.files[0].IsOpen());
    // Ended, not cut: the next flush writes over it.
    EXPECT_GT(dir_.FileSize("T.JNL"), 0u);
    EXPECT_TRUE(writer.journal.FileSpent());
    switch (c.between) {
      case TBetween::kNothing:
        break;
      case TBetween::kWriterOfThisProcess: {
        // The kept handle does not stand in its way (a create waiting for it
        // would give up with 11013).
        TWriter other(table_);
        other.Open(Namer());
        EXPECT_NO_THROW(other.CommittedFlush(200, 'B'));
        break;
      }
      case TBetween::kWriterOfAnotherProcess: {
        const int status = testing::RunForked(
            [&] {
              FinalizeSupportLibrary();
              InitializeSupportLibrary();
              TWriter other(table_);
              other.Open(Namer());
              other.CommittedFlush(300, 'C');
              return 0;
            },
            [] {});
        EXPECT_EQ(status, 0);
        break;
      }
      case TBetween::kRemoved:
      case TBetween::kReplaced:
        // A removal takes the file's hold first: it is free between flushes.
        ASSERT_TRUE(DeleteDiskFile(Path("T.JNL")));
        if (c.between == TBetween::kReplaced) dir_.WriteFile("T.JNL", std::string(700, 'x'));
        break;
    }
    const std::array<std::string, 3> committed = Files();
    writer.Write(0, 20, std::string(500, 'D'));
    writer.Write(1, 4000, std::string(300, 'E'));
    writer.Cut(2, 100);
    ASSERT_TRUE(writer.journal.Running());
    writer.Die();
    EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
    EXPECT_EQ(Files(), committed);
  }
}

TEST_F(KeptJournalTest, AReleasedFileIsTakenBackOnlyWhenNoOneElseHoldsIt) {
  TFileHandler kept;
  kept.SetFileName(Path("F"));
  kept.CreateFile();
  EXPECT_FALSE(kept.RetakeFile());  // held: nothing to take back
  {
    TFileObjectLock hold = kept.LockFile();
    kept.Write("abc", 3);
  }
  ASSERT_TRUE(kept.ReleaseFile());
  EXPECT_FALSE(kept.ReleaseFile());
  // A create of the name in this process takes the file over, emptied.
  TFileHandler other;
  other.SetFileName(Path("F"));
  other.CreateFile();
  EXPECT_EQ(dir_.FileSize("F"), 0u);
  EXPECT_FALSE(kept.RetakeFile());
  ASSERT_TRUE(other.ReleaseFile());
  other.Close();
  {
    TFileObjectLock hold = kept.LockFile();
    kept.Seek(kSeekFromBeginning, 0);
    kept.Write("defg", 4);
  }
  EXPECT_TRUE(kept.RetakeFile());
  EXPECT_EQ(dir_.FileSize("F"), 0u);
  // Held again: another process cannot remove it.
  const int status = testing::RunForked(
      [&] {
        FinalizeSupportLibrary();
        InitializeSupportLibrary();
        return DeleteDiskFile(Path("F")) ? 1 : 0;
      },
      [] {});
  EXPECT_EQ(status, 0);
  kept.Close();
  EXPECT_TRUE(DeleteDiskFile(Path("F")));
}

}  // namespace
}  // namespace engine::perf_write_journal_test
