// The rollback journal on three plain files: what it saves, what a recovery
// puts back, which journals a recovery leaves alone (a live writer's, a
// torn one, another table's).
#include "engine/core/storage/rollback_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/storage/index_file.h"
#include "engine/core/storage/rollback_journal_internal.h"
#include "engine/files/fault_points.h"
#include "engine/files/file_layer.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::storage_testing {
namespace {

// Distinct bytes for every position of each file.
std::string Pattern(std::size_t size, int salt) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + salt) % 251);
  return bytes;
}

const std::array<const char*, 3> kNames = {"T.DAT", "T.IDX", "T.BLB"};
const std::array<std::size_t, 3> kSizes = {4096, 8192, 2048};

class RollbackJournalTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Reset();
  }

  // The three files as they were at the start, open, and no journal.
  void Reset() {
    Die();
    std::filesystem::remove(Path("T.JNL"));
    for (std::size_t i = 0; i < 3; ++i) {
      original_[i] = Pattern(kSizes[i], static_cast<int>(i) * 31);
      dir_.WriteFile(kNames[i], original_[i]);
      files_[i].SetFileName(Path(kNames[i]));
      files_[i].Open();
    }
  }
  void TearDown() override {
    journal_.Detach();
    for (TFileHandler& file : files_) file.Close();
    StorageTest::TearDown();
  }

  void Write(std::size_t file, std::int64_t position, const std::string& bytes) {
    storage_testing::WriteFileAt(files_[file], position, bytes);
  }
  void Cut(std::size_t file, std::int64_t position) { storage_testing::CutFileAt(files_[file], position); }

  // A flush that changes every file: overlapping overwrites, an append, a
  // cut; the last change overwrites data bytes 2000..2099. `staged`: as a
  // table's flush (WriteBuffers) runs it.
  void Flush(bool staged = false) {
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    if (staged) journal_.BeginStaging();
    Write(0, 10, std::string(100, 'A'));
    Write(0, 60, std::string(100, 'B'));     // 50 bytes new to the journal
    Write(0, 4096, std::string(500, 'C'));   // appended: only the length
    Write(1, 8000, std::string(1000, 'D'));  // 192 bytes inside the old file
    Cut(2, 1024);
    Write(0, 2000, std::string(100, 'E'));
  }

  // A flush committed unstaged: the changes it made on disk (flushes
  // included), with the files it left in `files`; then Reset.
  std::int64_t UnstagedFlush(bool sync, std::array<std::string, 3>& files) {
    SetFaultPoint(0);
    Flush();
    journal_.Commit(sync);
    const std::int64_t points = FaultPointsPassed();
    for (std::size_t i = 0; i < 3; ++i) files[i] = dir_.ReadFile(kNames[i]);
    Reset();
    return points;
  }

  // Fresh files, and a journal staging a flush as a table's (WriteBuffers).
  void BeginStagedFlush(bool forced) {
    Reset();
    table_.settings.ForceBufferFlush = forced;
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    journal_.BeginStaging();
  }

  // The running journal undone: the writer dies and a recovery rolls it
  // back, or the writer rolls it back itself.
  void Undo(bool die) {
    if (die) {
      Die();
      EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
    } else {
      journal_.Rollback();
    }
  }

  // The writer dies: its journal stays on disk, its handles go.
  void Die() {
    journal_.Detach();
    for (TFileHandler& file : files_) file.Close();
  }

  TJournalRecovery Recover(std::string_view table = "T") {
    return RecoverRollbackJournal(Path("T.JNL"), table, {Path("T.DAT"), Path("T.IDX"), Path("T.BLB")}, false,
                                  false, 1);
  }

  std::array<std::string, 3> original_;
  std::array<TFileHandler, 3> files_;
  TRollbackJournal journal_{table_};
};

TEST_F(RollbackJournalTest, SavesOnlyTheOverwrittenBytesAndRecoveryPutsBackFilesAndLengths) {
  Flush();
  EXPECT_TRUE(journal_.Running());
  EXPECT_EQ(journal_.SavedBytes(), 100 + 50 + 192 + 1024 + 100);
  const std::string changed = dir_.ReadFile("T.DAT");
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
  // The journal is spent: a second recovery finds nothing to do.
  EXPECT_EQ(dir_.FileSize("T.JNL"), 0u);
  EXPECT_EQ(Recover(), TJournalRecovery::kNone);
  EXPECT_NE(changed, original_[0]);
}

TEST_F(RollbackJournalTest, ACommittedFlushKeepsItsChangesAndLeavesAnEndedJournal) {
  Flush();
  const std::uintmax_t journal_size = dir_.FileSize("T.JNL");
  SetFaultPoint(0);
  journal_.Commit(true);
  // One write ends it (and one flush): the file keeps its length, uncut.
  EXPECT_EQ(FaultPointsPassed(), 1 + 1 + 3);  // the void magic, its flush, the three table files' flushes
  EXPECT_EQ(dir_.FileSize("T.JNL"), journal_size);
  EXPECT_FALSE(journal_.Running());
  const std::string written = dir_.ReadFile("T.DAT");
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kNone);
  EXPECT_EQ(dir_.ReadFile("T.DAT"), written);
  EXPECT_EQ(written.size(), 4096u + 500u);
  EXPECT_EQ(dir_.FileSize("T.BLB"), 1024u);
}

// The flush after a commit writes its journal over the ended one, which
// still holds the earlier flush's images (more of them than its own): a
// writer dying anywhere in that flush, even with its header torn or with
// only its header written, leaves the files as the commit left them. None
// of the earlier images is taken (they belong to another nonce).
TEST_F(RollbackJournalTest, AWriterDyingInTheFlushAfterACommitComesBackToThatCommit) {
  Flush();
  journal_.Commit(false);
  const std::string ended = dir_.ReadFile("T.JNL");
  std::array<std::string, 3> committed;
  for (std::size_t i = 0; i < 3; ++i) committed[i] = dir_.ReadFile(kNames[i]);
  // The next flush: one small overwrite inside what the first one changed.
  const std::size_t overwrite = 30;
  Write(0, 40, std::string(overwrite, 'N'));
  ASSERT_TRUE(journal_.Running());
  const std::string file = dir_.ReadFile("T.JNL");
  Die();
  journal_detail::TJournalHeader header;
  {
    TFileHandler copy;
    dir_.WriteFile("NEXT.JNL", file);
    copy.SetFileName(Path("NEXT.JNL"));
    copy.Open();
    ASSERT_TRUE(journal_detail::ReadJournalHeader(copy, header));
  }
  const auto header_size = static_cast<std::size_t>(header.size);
  // Its header and one image went over the ended journal, whose later
  // images lie behind them, whole.
  const std::string next = file.substr(0, header_size + journal_detail::kImageHeaderSize + overwrite);
  ASSERT_EQ(file.size(), ended.size());
  ASSERT_EQ(file.substr(next.size()), ended.substr(next.size()));
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(dir_.ReadFile(kNames[i]), committed[i]) << kNames[i];

  struct Case {
    const char* name;
    std::size_t written;  // bytes of the next journal that reached the file
    TJournalRecovery expected;
  };
  const Case cases[] = {
      {"killed right after the commit", 0, TJournalRecovery::kNone},
      {"header torn after its magic", journal_detail::kMagic.size(), TJournalRecovery::kNone},
      {"header torn before its checksum", header_size - 4, TJournalRecovery::kNone},
      {"whole header, no image of its own", header_size, TJournalRecovery::kRolledBack},
      {"whole header and a torn image", next.size() - 1, TJournalRecovery::kRolledBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < 3; ++i) dir_.WriteFile(kNames[i], committed[i]);
    dir_.WriteFile("T.JNL", next.substr(0, c.written) + ended.substr(c.written));
    EXPECT_EQ(Recover(), c.expected);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), committed[i]) << kNames[i];
  }
}

TEST_F(RollbackJournalTest, ARollbackInTheWriterPutsEverythingBack) {
  Flush();
  journal_.Rollback();
  EXPECT_FALSE(journal_.Running());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
}

TEST_F(RollbackJournalTest, DamagedOrForeignJournalsAreTakenOnlyAsFarAsTheyAreWhole) {
  struct Case {
    const char* name;
    // Damages the journal file's bytes.
    void (*damage)(std::string& journal);
    std::string_view table;
    TJournalRecovery expected;
    bool last_change_undone;  // data bytes 2000..2099 back as they were
  };
  const Case cases[] = {
      {"torn header", [](std::string& j) { j.resize(30); }, "T", TJournalRecovery::kNone, false},
      {"torn last image", [](std::string& j) { j.resize(j.size() - 5); }, "T", TJournalRecovery::kRolledBack,
       false},
      {"flipped byte in the last image", [](std::string& j) { j[j.size() - 1] ^= 0x40; }, "T",
       TJournalRecovery::kRolledBack, false},
      {"whole", [](std::string&) {}, "T", TJournalRecovery::kRolledBack, true},
      {"another table's", [](std::string&) {}, "OTRA", TJournalRecovery::kForeign, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Flush();
    Die();
    std::string journal = dir_.ReadFile("T.JNL");
    c.damage(journal);
    dir_.WriteFile("T.JNL", journal);
    EXPECT_EQ(Recover(c.table), c.expected);
    const std::string data = dir_.ReadFile("T.DAT");
    const bool rolled_back = c.expected == TJournalRecovery::kRolledBack;
    // The earlier images come back whenever the journal was taken.
    EXPECT_EQ(data.substr(0, 200) == original_[0].substr(0, 200), rolled_back);
    EXPECT_EQ(data.size(), rolled_back ? 4096u : 4096u + 500u);
    EXPECT_EQ(data.substr(2000, 100) == original_[0].substr(2000, 100), c.last_change_undone);
    // A journal left alone keeps its bytes for whoever can use it.
    if (c.expected == TJournalRecovery::kForeign) {
      EXPECT_EQ(dir_.ReadFile("T.JNL"), journal);
    }
  }
}

// Under forced flush the journal reaches the disk once per flush: the
// table writes wait until every image is saved, then follow in order.
TEST_F(RollbackJournalTest, AForcedFlushSyncsItsJournalOnceBeforeAnyTableByteChanges) {
  table_.settings.ForceBufferFlush = true;
  std::array<std::string, 3> unstaged;
  const std::int64_t unstaged_points = UnstagedFlush(true, unstaged);
  SetFaultPoint(0);
  Flush(true);
  EXPECT_EQ(journal_.SavedBytes(), 100 + 50 + 192 + 1024 + 100);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
  journal_.WriteStaged();
  EXPECT_EQ(dir_.ReadFile("T.DAT"), unstaged[0]);
  journal_.Commit(true);
  // Five journal flushes (one per write that saved an image) became one.
  EXPECT_EQ(FaultPointsPassed() + 4, unstaged_points);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), unstaged[i]) << kNames[i];

  // A writer that dies after the staged writes leaves a journal that
  // undoes them all; one that dies before them changed nothing.
  Reset();
  Flush(true);
  journal_.WriteStaged();
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
  Reset();
  Flush(true);
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
}

// Without forced flush a staged flush sends every image in one journal
// write, ahead of the first table write inside the files' old lengths: those
// bytes stay as they were until WriteStaged (only what the flush appends goes
// out before, behind the journal's header), and a writer that dies at any
// point leaves the files as before the flush (or a journal that makes them
// so).
TEST_F(RollbackJournalTest, AnUnforcedStagedFlushWritesItsImagesOnceBeforeAnyTableByte) {
  std::array<std::string, 3> unstaged;
  const std::int64_t unstaged_points = UnstagedFlush(false, unstaged);
  SetFaultPoint(0);
  Flush(true);
  EXPECT_EQ(journal_.SavedBytes(), 100 + 50 + 192 + 1024 + 100);
  // Inside the old lengths nothing changed so far; the appended data bytes
  // and the part of the index write past the old length are out.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dir_.ReadFile(kNames[i]).substr(0, kSizes[i]), original_[i]) << kNames[i];
  }
  EXPECT_EQ(dir_.ReadFile(kNames[0]), original_[0] + std::string(500, 'C'));
  EXPECT_EQ(dir_.ReadFile(kNames[1]), original_[1] + std::string(808, 'D'));
  journal_.WriteStaged();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), unstaged[i]) << kNames[i];
  journal_.Commit(false);
  // Five journal writes (one per write that saved an image, the first with
  // the header) became two: the header with the images before the first
  // append, the rest before WriteStaged's writes. The index write crossing
  // its file's old length became two writes.
  EXPECT_EQ(FaultPointsPassed() + 2, unstaged_points);

  struct Case {
    const char* name;
    bool append;        // the flush also writes across the index file's old length
    bool write_staged;  // the writer dies after WriteStaged, else before it
    TJournalRecovery expected;
  };
  const Case cases[] = {
      {"dies before its table writes", false, false, TJournalRecovery::kNone},
      {"dies after its appended bytes, before its other table writes", true, false, TJournalRecovery::kRolledBack},
      {"dies after its table writes", true, true, TJournalRecovery::kRolledBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    journal_.BeginStaging();
    Write(0, 10, std::string(100, 'A'));
    Write(1, 7000, std::string(1000, 'D'));
    Cut(2, 1024);
    if (c.append) Write(1, 8000, std::string(1000, 'F'));
    if (c.write_staged) journal_.WriteStaged();
    Die();
    EXPECT_EQ(Recover(), c.expected);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
  }

  // A failed flush rolled back in the writer: the images that waited reach
  // the journal first, and the files come back whole.
  Reset();
  journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
  journal_.BeginStaging();
  Write(0, 10, std::string(100, 'A'));
  Cut(2, 1024);
  journal_.DropStaged();
  journal_.Rollback();
  EXPECT_FALSE(journal_.Running());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
}

// What an unforced staged write puts past its file's old length goes out at
// once, from the caller's buffer, unless a write still waiting reaches it (a
// waiting cut reaches every later byte): the flush leaves exactly what its
// writes in their order make, whatever the callers do with their buffers
// after each call, and a writer that dies (or rolls back) before
// WriteStaged leaves the file as it was.
TEST_F(RollbackJournalTest, AnUnforcedStagedFlushAppendsAtOnceButNeverAheadOfAWaitingWrite) {
  struct TOp {
    std::int64_t position;
    std::string bytes;  // empty: a cut there
  };
  struct Case {
    const char* name;
    std::vector<TOp> ops;           // on the data file (old length 4096)
    std::string out_before_staged;  // what the file holds past 4096 before WriteStaged
  };
  const Case cases[] = {
      {"an append goes at once, an overwrite waits", {{10, std::string(10, 'A')}, {4096, std::string(100, 'C')}},
       std::string(100, 'C')},
      {"a write across the old length: only its appended part", {{4000, std::string(200, 'P')}},
       std::string(104, 'P')},
      {"a waiting cut holds back a later append", {{1000, ""}, {4200, std::string(100, 'Z')}}, ""},
      {"writes past the old length behind a cut keep their order",
       {{4000, ""}, {3990, std::string(200, 'R')}, {4100, std::string(50, 'S')}},
       ""},
  };
  for (const bool die : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (die ? ", writer dies" : ", rolled back"));
      for (const bool commit : {true, false}) {
        BeginStagedFlush(false);
        std::string expected = original_[0];
        for (const TOp& op : c.ops) {
          std::string buffer = op.bytes;
          const auto at = static_cast<std::size_t>(op.position);
          if (buffer.empty()) {
            Cut(0, op.position);
            expected.resize(at);
            continue;
          }
          Write(0, op.position, buffer);
          // The caller's buffer is its own again.
          std::fill(buffer.begin(), buffer.end(), '#');
          if (expected.size() < at + op.bytes.size()) expected.resize(at + op.bytes.size());
          expected.replace(at, op.bytes.size(), op.bytes);
        }
        EXPECT_EQ(dir_.ReadFile(kNames[0]), original_[0] + c.out_before_staged);
        if (commit) {
          journal_.WriteStaged();
          journal_.Commit(false);
          EXPECT_EQ(dir_.ReadFile(kNames[0]), expected);
          continue;
        }
        if (die) {
          // With nothing of the flush in the file, no journal is there to take.
          Die();
          EXPECT_EQ(Recover(), c.out_before_staged.empty() ? TJournalRecovery::kNone : TJournalRecovery::kRolledBack);
        } else {
          journal_.Rollback();
        }
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), original_[i]) << kNames[i];
      }
    }
  }
}

// A flush larger than the staging limit goes out in parts, each part's
// images ahead of its writes; a writer dying after the first part leaves a
// journal that undoes it.
TEST_F(RollbackJournalTest, ALargeUnforcedStagedFlushGoesOutInParts) {
  const std::size_t big = std::size_t{5} << 20;
  const std::string grown = Pattern(big, 77);
  dir_.WriteFile("T.DAT", grown);
  original_[0] = grown;
  files_[0].Close();
  files_[0].Open();
  journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
  journal_.BeginStaging();
  const std::string first(big - 4096, 'X');
  Write(0, 0, first);
  // The first write alone passed the limit: it is on disk, its images first.
  EXPECT_EQ(dir_.ReadFile("T.DAT").substr(0, 100), first.substr(0, 100));
  Write(0, big - 4096, std::string(4096, 'Y'));
  EXPECT_EQ(dir_.ReadFile("T.DAT").substr(big - 4096, 10), original_[0].substr(big - 4096, 10));
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  EXPECT_EQ(dir_.ReadFile("T.DAT"), original_[0]);
}

// A table writing a new index file beside it: the journal covers the data
// and blob files only, records no length for the index file and never
// touches the table's own one, while the journal's commits wait while
// held.
TEST_F(RollbackJournalTest, AnExcludedFileStaysOutOfTheJournalAndAHeldJournalOutlivesCommits) {
  journal_.ExcludeFile(kJournalIndexFile, true);
  journal_.Hold();
  Flush();
  EXPECT_EQ(journal_.SavedBytes(), 100 + 50 + 1024 + 100);
  journal_.Commit(true);
  EXPECT_TRUE(journal_.Running());
  const std::string index = dir_.ReadFile("T.IDX");
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  EXPECT_EQ(dir_.ReadFile("T.DAT"), original_[0]);
  EXPECT_EQ(dir_.ReadFile("T.BLB"), original_[2]);
  EXPECT_EQ(dir_.ReadFile("T.IDX"), index);
  EXPECT_EQ(index.size(), 9000u);

  journal_.Release();
  journal_.ExcludeFile(kJournalIndexFile, false);
  Reset();
  Flush();
  journal_.Commit(true);
  EXPECT_FALSE(journal_.Running());
}

// Between flushes the journal keeps the lengths its commit left: a flush
// that follows one of its own, with no change elsewhere, asks the system
// for none. Files changed elsewhere meanwhile (their change counter moved:
// ForgetFileLengths) or opened anew are looked at again; a recovery of the
// next flush then puts back exactly the files as that flush found them.
TEST_F(RollbackJournalTest, AFlushAfterACommitTakesTheLengthsTheFilesHaveThen) {
  struct Case {
    const char* name;
    std::size_t grown;  // bytes appended to the .DAT by another writer
    bool forget;        // the table saw that writer's counter move
    bool reopen;        // the table's handle of the .DAT opened anew
  };
  const Case cases[] = {
      {"only this journal wrote", 0, false, false},
      {"grown elsewhere, counter moved", 3000, true, false},
      {"grown elsewhere, file opened anew", 3000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Flush();
    journal_.Commit(false);
    if (c.reopen) files_[0].Close();
    if (c.grown > 0) {
      dir_.WriteFile("T.DAT", dir_.ReadFile("T.DAT") + Pattern(c.grown, 77));
    }
    if (c.reopen) files_[0].Open();
    if (c.forget) journal_.ForgetFileLengths();
    std::array<std::string, 3> found;
    for (std::size_t i = 0; i < 3; ++i) found[i] = dir_.ReadFile(kNames[i]);
    ASSERT_EQ(found[0].size(), 4096u + 500u + c.grown);
    // Overwrites inside and past the lengths the files have, and cuts.
    Write(0, 4500, std::string(3500, 'F'));
    Cut(0, 7000);
    Write(1, 8500, std::string(600, 'G'));
    Cut(2, 100);
    Die();
    EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string now = dir_.ReadFile(kNames[i]);
      EXPECT_TRUE(now == found[i]) << kNames[i] << ": " << now.size() << " bytes, " << found[i].size() << " before";
    }
  }
}

// Under its write lock a table looks once at the name of the journal its
// last commit ended (and reads its header): while that is still the same
// file and holds no journal, no one left a journal to recover, and the
// next flush takes the file back without looking again. Anything else
// sends it the long way, which makes the journal anew where the name leads
// elsewhere.
TEST_F(RollbackJournalTest, OnlyTheKeptIdleJournalSkipsTheLookBeforeTheNextFlush) {
  struct Case {
    const char* name;
    // `whole`: the bytes of a running journal of the table.
    void (*meanwhile)(const TempDir& dir, const std::string& whole);
    bool kept;
  };
  const Case cases[] = {
      {"untouched", [](const TempDir&, const std::string&) {}, true},
      {"emptied", [](const TempDir& dir, const std::string&) { dir.WriteFile("T.JNL", ""); }, true},
      {"a torn header left in it",
       [](const TempDir& dir, const std::string&) { dir.WriteFile("T.JNL", "GVJRNL"); }, true},
      {"a dead writer's whole journal left in it",
       [](const TempDir& dir, const std::string& whole) { dir.WriteFile("T.JNL", whole); }, false},
      {"name removed",
       [](const TempDir& dir, const std::string&) { std::filesystem::remove(dir.Path("T.JNL")); }, false},
      {"name given to a new file",
       [](const TempDir& dir, const std::string&) {
         std::filesystem::rename(dir.Path("T.JNL"), dir.Path("OLD.JNL"));
         dir.WriteFile("T.JNL", "");
       },
       false},
  };
  // Read with a call (the transaction lock), or from the file's mapping
  // (the index write range held).
  for (const bool range_held : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (range_held ? ", from the mapping" : ", read"));
      Reset();
      Flush();
      EXPECT_FALSE(journal_.KeptFileIdle(range_held)) << "a running journal";
      const std::string whole = dir_.ReadFile("T.JNL");
      journal_.Commit(false);
      // A look before (the mapping made then) must not hide what the file
      // holds at the next.
      EXPECT_TRUE(journal_.KeptFileIdle(range_held)) << "as the commit left it";
      c.meanwhile(dir_, whole);
      EXPECT_EQ(journal_.KeptFileIdle(range_held), c.kept);
      std::array<std::string, 3> found;
      for (std::size_t i = 0; i < 3; ++i) found[i] = dir_.ReadFile(kNames[i]);
      Write(0, 0, std::string(300, 'H'));
      Cut(2, 10);
      EXPECT_TRUE(journal_.Running());
      // The images went to the file the name leads to: a recovery finds them.
      EXPECT_GT(dir_.FileSize("T.JNL"), 300u);
      Die();
      EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
      for (std::size_t i = 0; i < 3; ++i) {
        const std::string now = dir_.ReadFile(kNames[i]);
        EXPECT_TRUE(now == found[i]) << kNames[i] << ": " << now.size() << " bytes, " << found[i].size() << " before";
      }
      std::filesystem::remove(dir_.Path("OLD.JNL"));
    }
  }
}

// `bytes` with every byte of the ranges `changed` flipped.
std::string Flipped(std::string bytes, const std::vector<std::pair<std::size_t, std::size_t>>& changed) {
  for (const auto& [begin, end] : changed) {
    for (std::size_t i = begin; i < end; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  }
  return bytes;
}

// A staged write saves only the runs of bytes it changes (runs fewer than
// a record header apart as one region), and the journal still puts back
// the whole page.
TEST_F(RollbackJournalTest, AStagedWriteSavesOnlyTheBytesItChanges) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> changed;  // in the index file's second page
    std::int64_t saved;
    bool forced;
  };
  const Case cases[] = {
      {"one count", {{4100, 4104}}, 4, false},
      {"two counts 10 bytes apart", {{4100, 4104}, {4114, 4118}}, 18, false},
      {"two counts far apart", {{4100, 4104}, {8000, 8004}}, 8, false},
      {"the page's first and last bytes", {{4096, 4097}, {8191, 8192}}, 2, true},
      {"nothing changed", {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeginStagedFlush(c.forced);
    const std::string index = Flipped(original_[1], c.changed);
    Write(1, 4096, index.substr(4096));
    EXPECT_EQ(journal_.SavedBytes(), c.saved);
    journal_.WriteStaged();
    EXPECT_EQ(dir_.ReadFile("T.IDX"), index);
    Die();
    Recover();
    EXPECT_EQ(dir_.ReadFile("T.IDX"), original_[1]);
  }
}

// A table's journal is told the bytes its flushes change only to tell other
// processes (here the data file's first four, a counter). A flush without
// forced flush whose other changes lie in one write within one page then
// goes out without the journal file, that write last: a writer dying after
// it leaves the flush made, as any commit would. Every other flush keeps
// its journal, and a writer dying after its writes is rolled back.
TEST_F(RollbackJournalTest, AFlushOfOnePageBesidesItsCountersGoesOutWithoutTheJournal) {
  using TRanges = std::vector<std::pair<std::size_t, std::size_t>>;
  struct TWrite {
    std::size_t file;
    std::size_t from;
    std::size_t to;
    TRanges changed;  // positions in the file
  };
  struct Case {
    const char* name;
    std::vector<TWrite> writes;
    bool forced;
    bool cut;  // the blob file is cut too
    bool unjournaled;
  };
  const TWrite counter{0, 0, 127, {{0, 4}}};
  const TWrite record{0, 2000, 2100, {{2010, 2020}}};
  const Case cases[] = {
      {"a record and the counter", {record, counter}, false, false, true},
      {"the counter alone", {counter}, false, false, true},
      {"a record alone", {record}, false, false, true},
      {"two records of one page in one write", {{0, 1000, 3000, {{1010, 1020}, {2990, 2995}}}, counter}, false,
       false, true},
      {"one write across two pages", {{1, 4000, 4200, {{4000, 4010}, {4100, 4110}}}}, false, false, false},
      {"two writes of one page", {{0, 100, 200, {{110, 120}}}, {0, 300, 400, {{310, 320}}}}, false, false, false},
      {"two files", {record, {1, 100, 200, {{110, 120}}}}, false, false, false},
      {"a header byte beside the counter", {record, {0, 0, 127, {{0, 4}, {8, 9}}}}, false, false, false},
      {"the record's bytes written twice", {record, record}, false, false, false},
      {"a cut", {record, counter}, false, true, false},
      {"forced flush", {record, counter}, true, false, false},
  };
  for (const Case& c : cases) {
    // The writer dies after its writes, or rolls the flush back itself (a
    // sync at the commit failed): only the dying one leaves an unjournaled
    // flush made.
    for (const bool die : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (die ? ", writer dies" : ", rolled back"));
      BeginStagedFlush(c.forced);
      journal_.SetSignalBytes(kJournalDataFile, {{0, 4}});
      std::array<std::string, 3> after = original_;
      for (const TWrite& write : c.writes) {
        after[write.file] = Flipped(after[write.file], write.changed);
        Write(write.file, static_cast<std::int64_t>(write.from),
              after[write.file].substr(write.from, write.to - write.from));
      }
      if (c.cut) {
        Cut(2, 1024);
        after[2].resize(1024);
      }
      journal_.WriteStaged();
      EXPECT_EQ(journal_.LastFlushUnjournaled(), c.unjournaled);
      for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dir_.ReadFile(kNames[i]), after[i]) << kNames[i];
      const bool made = die && c.unjournaled;
      if (die) {
        Die();
        EXPECT_EQ(Recover(), made ? TJournalRecovery::kNone : TJournalRecovery::kRolledBack);
      } else {
        journal_.Rollback();
      }
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dir_.ReadFile(kNames[i]), made ? after[i] : original_[i]) << kNames[i];
      }
    }
  }

  // A commit asked to sync still puts the written file on disk, and has no
  // journal header to void: the flush's changes are its two writes and the
  // data file's flush.
  BeginStagedFlush(false);
  journal_.SetSignalBytes(kJournalDataFile, {{0, 4}});
  const std::string data = Flipped(original_[0], {{0, 4}, {2010, 2020}});
  Write(0, 2000, data.substr(2000, 100));
  Write(0, 0, data.substr(0, 127));
  SetFaultPoint(0);
  journal_.WriteStaged();
  journal_.Commit(true);
  EXPECT_TRUE(journal_.LastFlushUnjournaled());
  EXPECT_EQ(FaultPointsPassed(), 3);
  EXPECT_EQ(dir_.ReadFile("T.DAT"), data);

  // The counter goes first: a writer killed at each change of the flush
  // leaves the record as before until the flush is made.
  struct TKill {
    std::int64_t at;  // the change the writer dies at (1: the first)
    TRanges changed;  // what the data file then has changed
  };
  const TKill kills[] = {{1, {}}, {2, {{0, 4}}}, {3, {{0, 4}, {2010, 2020}}}};
  for (const TKill& kill : kills) {
    SCOPED_TRACE(kill.at);
    Reset();
    const int status = testing::RunForked(
        [&] {
          BeginStagedFlush(false);
          journal_.SetSignalBytes(kJournalDataFile, {{0, 4}});
          const std::string data = Flipped(original_[0], {{0, 4}, {2010, 2020}});
          Write(0, 2000, data.substr(2000, 100));
          Write(0, 0, data.substr(0, 127));
          SetFaultPoint(kill.at);
          journal_.WriteStaged();
          return 0;
        },
        [] {});
    EXPECT_EQ(status, kill.at < 3 ? -1 : 0);
    EXPECT_EQ(dir_.ReadFile("T.DAT"), Flipped(original_[0], kill.changed));
    EXPECT_EQ(Recover(), TJournalRecovery::kNone);
    EXPECT_EQ(dir_.ReadFile("T.DAT"), Flipped(original_[0], kill.changed));
  }
}

// A byte the first write of a flush leaves as it was is not saved then;
// when a later write of the same flush (or of a later part of a large one)
// changes it, it is saved with its content from before the flush.
TEST_F(RollbackJournalTest, AByteLeftByAnEarlierWriteIsSavedWhenALaterOneChangesIt) {
  struct Case {
    const char* name;
    bool forced;
    bool die;  // else a rollback in the writer
  };
  const Case cases[] = {
      {"unforced, rolled back", false, false},
      {"unforced, writer dies", false, true},
      {"forced, rolled back", true, false},
      {"forced, writer dies", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeginStagedFlush(c.forced);
    Write(1, 4096, Flipped(original_[1], {{4100, 4104}}).substr(4096));
    // Bytes 5000.. changed now, 4100.. put back as they were.
    Write(1, 4096, Flipped(original_[1], {{5000, 5004}}).substr(4096));
    EXPECT_EQ(journal_.SavedBytes(), 8);
    journal_.WriteStaged();
    EXPECT_EQ(dir_.ReadFile("T.IDX"), Flipped(original_[1], {{5000, 5004}}));
    Undo(c.die);
    EXPECT_EQ(dir_.ReadFile("T.IDX"), original_[1]);
  }

  // A large flush: its first part (the page's first change and a large
  // write that passes the staging limit) is on disk before the page's
  // second change is saved.
  const std::size_t big = std::size_t{5} << 20;
  for (const bool die : {false, true}) {
    SCOPED_TRACE(die ? "large, writer dies" : "large, rolled back");
    Reset();
    table_.settings.ForceBufferFlush = false;
    original_[0] = Pattern(big, 77);
    dir_.WriteFile("T.DAT", original_[0]);
    files_[0].Close();
    files_[0].Open();
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    journal_.BeginStaging();
    Write(0, 0, Flipped(original_[0], {{100, 104}}).substr(0, 4096));
    Write(0, 8192, Flipped(original_[0], {{9000, 9010}, {big - 100, big - 90}}).substr(8192));
    EXPECT_EQ(dir_.ReadFile("T.DAT"), Flipped(original_[0], {{100, 104}, {9000, 9010}, {big - 100, big - 90}}));
    Write(0, 0, Flipped(original_[0], {{100, 104}, {200, 204}}).substr(0, 4096));
    EXPECT_EQ(journal_.SavedBytes(), 4 + 10 + 10 + 4);
    journal_.WriteStaged();
    Undo(die);
    EXPECT_TRUE(dir_.ReadFile("T.DAT") == original_[0]);
  }
}

// Random writes and cuts over several flushes, staged (forced or not) and
// unstaged, some held together as one change: a commit keeps exactly what
// was written, and a rollback in the writer or a recovery after its death
// puts back exactly the files the journal found.
TEST_F(RollbackJournalTest, RandomFlushesComeBackExactlyAsTheJournalFoundTheFiles) {
  std::mt19937 generator(20261214);
  auto below = [&generator](std::size_t n) { return static_cast<std::size_t>(generator() % n); };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Reset();
    std::array<std::string, 3> now = original_;
    std::array<std::string, 3> found = original_;  // when the running journal began
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    const bool held = below(3) == 0;
    if (held) journal_.Hold();
    const std::size_t flushes = 1 + below(4);
    for (std::size_t flush = 0; flush < flushes; ++flush) {
      table_.settings.ForceBufferFlush = below(4) == 0;
      const bool staged = below(4) != 0;
      if (staged) journal_.BeginStaging();
      const std::size_t writes = 1 + below(8);
      for (std::size_t w = 0; w < writes; ++w) {
        const std::size_t file = below(3);
        std::string& bytes = now[file];
        const std::size_t position = below(bytes.size() + 1);
        if (below(8) == 0) {
          Cut(file, static_cast<std::int64_t>(position));
          bytes.resize(position);
          continue;
        }
        // Mostly what the file holds with a few runs changed, sometimes
        // past its end.
        std::string written = bytes.substr(position, 1 + below(3000));
        written.resize(written.size() + (below(4) == 0 ? below(600) : 0), 'Z');
        const std::size_t runs = below(5);
        for (std::size_t r = 0; r < runs; ++r) {
          const std::size_t at = below(written.size());
          const std::size_t length = std::min(written.size() - at, 1 + below(40));
          for (std::size_t i = at; i < at + length; ++i) written[i] = static_cast<char>(generator());
        }
        Write(file, static_cast<std::int64_t>(position), written);
        if (bytes.size() < position + written.size()) bytes.resize(position + written.size());
        bytes.replace(position, written.size(), written);
      }
      if (staged) journal_.WriteStaged();
      if (flush + 1 < flushes) {
        journal_.Commit(false);
        if (!held) found = now;
      }
    }
    if (held) journal_.Release();
    const std::size_t end = below(3);
    if (end == 0) {
      journal_.Commit(false);
      found = now;
    } else if (end == 1) {
      journal_.Rollback();
    } else {
      Die();
      Recover();
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string on_disk = dir_.ReadFile(kNames[i]);
      EXPECT_TRUE(on_disk == found[i]) << kNames[i] << " (end " << end << "): " << on_disk.size() << " bytes, "
                                       << found[i].size() << " wanted";
    }
  }
  table_.settings.ForceBufferFlush = false;
}


// Where the table closes, the file its last commit ended goes: emptied
// first, so that nothing of it stays should the removal have to wait for a
// reader. A journal that is not spent stays as it is for its recovery.
TEST_F(RollbackJournalTest, TheClosingTableRemovesOnlyASpentJournalFile) {
  struct Case {
    const char* name;
    bool hot;     // a dead writer's whole journal put in the file after the commit
    bool reader;  // someone holds the file (a recovery looking at it)
    bool spent;
  };
  const Case cases[] = {
      {"ended by the last commit", false, false, true},
      {"ended, a reader in the way", false, true, true},
      {"a dead writer's journal", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Flush();
    const std::string whole = dir_.ReadFile("T.JNL");
    journal_.Commit(false);
    if (c.hot) dir_.WriteFile("T.JNL", whole);
    const int reader = c.reader ? ::open(Path("T.JNL").c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.reader) {
      ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
    }
    EXPECT_EQ(journal_.FileSpent(), c.spent);
    journal_.DeleteFile();
    if (reader >= 0) ::close(reader);
    const bool exists = std::filesystem::exists(Path("T.JNL"));
    EXPECT_EQ(exists, !c.spent || c.reader);
    if (exists) {
      EXPECT_EQ(dir_.ReadFile("T.JNL"), c.spent ? std::string() : whole);
    }
  }
}

TEST_F(RollbackJournalTest, ALiveWritersJournalIsLeftAloneByAnotherProcess) {
  Flush();
  // The other process starts its file layer afresh: the journal is held by
  // this process's open file, not by a handle of its own.
  const int status = testing::RunForked(
      [&] {
        FinalizeSupportLibrary();
        InitializeSupportLibrary();
        return static_cast<int>(Recover());
      },
      [] {});
  EXPECT_EQ(status, static_cast<int>(TJournalRecovery::kBusy));
  EXPECT_NE(dir_.ReadFile("T.DAT"), original_[0]);
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  EXPECT_EQ(dir_.ReadFile("T.DAT"), original_[0]);
}


// A flush after the first one writes the kept, ended journal file without
// taking its exclusive hold back: the index file's write range, which every
// table writer holds while its journal runs, is what keeps another
// process's recovery out, and the recovery takes it before it reads a byte.
TEST_F(RollbackJournalTest, ALaterFlushIsGuardedByTheIndexWriteRangeNotTheJournalsHold) {
  Flush();
  journal_.Commit(false);
  std::array<std::string, 3> committed;
  for (std::size_t i = 0; i < 3; ++i) committed[i] = dir_.ReadFile(kNames[i]);
  ASSERT_TRUE(files_[1].SetRangeLock(true, kIndexWriteLockOffset, kIndexWriteLockLength));
  Write(0, 40, std::string(30, 'N'));
  ASSERT_TRUE(journal_.Running());
  const std::string changed = dir_.ReadFile("T.DAT");
  ASSERT_NE(changed, committed[0]);
  const int status = testing::RunForked(
      [&] {
        FinalizeSupportLibrary();
        InitializeSupportLibrary();
        // The journal file itself is free to take...
        const int fd = ::open(Path("T.JNL").c_str(), O_RDONLY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        if (!free) return 90;
        // ...but not the range: the running journal is left alone.
        return static_cast<int>(Recover());
      },
      [] {});
  EXPECT_EQ(status, static_cast<int>(TJournalRecovery::kBusy));
  EXPECT_TRUE(dir_.ReadFile("T.DAT") == changed);
  // The writer dies (its handles and their range go): the flush is undone.
  Die();
  EXPECT_EQ(Recover(), TJournalRecovery::kRolledBack);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(dir_.ReadFile(kNames[i]) == committed[i]) << kNames[i];
}

// A recovery that meets a running journal waits for the index write range;
// once the writer has committed and let go, it judges the journal as it is
// then (ended) and leaves the committed flush alone, instead of putting
// back the images of a header it read before the commit.
TEST_F(RollbackJournalTest, ARecoveryWaitingForTheRangeLeavesTheWritersCommitAlone) {
  Flush();
  journal_.Commit(false);
  ASSERT_TRUE(files_[1].SetRangeLock(true, kIndexWriteLockOffset, kIndexWriteLockLength));
  Write(0, 40, std::string(30, 'N'));
  Write(1, 100, std::string(50, 'M'));
  ASSERT_TRUE(journal_.Running());
  std::array<std::string, 3> committed;
  const int status = testing::RunForked(
      [&] {
        FinalizeSupportLibrary();
        InitializeSupportLibrary();
        // Up to 6 s for the range (3 ms a try).
        return static_cast<int>(RecoverRollbackJournal(
            Path("T.JNL"), "T", {Path("T.DAT"), Path("T.IDX"), Path("T.BLB")}, false, false, 2000));
      },
      [&] {
        // The child is waiting for the range by now (a slower one finds the
        // journal ended all the same).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        journal_.Commit(false);
        for (std::size_t i = 0; i < 3; ++i) committed[i] = dir_.ReadFile(kNames[i]);
        ASSERT_TRUE(files_[1].SetRangeLock(false, kIndexWriteLockOffset, kIndexWriteLockLength));
      });
  EXPECT_EQ(status, static_cast<int>(TJournalRecovery::kNone));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(dir_.ReadFile(kNames[i]) == committed[i]) << kNames[i];
  EXPECT_TRUE(committed[0] != original_[0]);
}

// The journaled writes of a flush go out after every image is saved: the
// bytes a write leaves as the file holds them are not written (a write
// that changes nothing is not made), and writes of one file close together
// in their order become one write whose bytes between come from the file.
// Where the file takes its writes in place (stores through its mapping)
// only writes that touch are joined. The files end exactly as the writes
// made one by one would leave them, and a writer killed at any change of
// the flush leaves a journal that puts them back.
TEST_F(RollbackJournalTest, NearWritesOfAFlushGoOutJoinedAndStayRecoverable) {
  constexpr std::int64_t kGap = TRollbackJournal::kMostJoinedGap;
  struct TOp {
    std::size_t file;
    std::int64_t position;
    std::size_t count;
    char fill;  // '\0': the bytes the file held before the flush
  };
  struct Case {
    const char* name;
    std::vector<TOp> ops;
    std::int64_t table_writes;     // by write calls
    std::int64_t in_place_writes;  // by stores in place
    bool forced = false;           // the forced flush joins only writes that touch
  };
  const Case cases[] = {
      {"two changes a page apart: one write (in place: two)", {{1, 100, 8, 'a'}, {1, 4200, 8, 'b'}}, 1, 2},
      {"changes the most bytes apart: one write (in place: two)", {{1, 100, 8, 'a'}, {1, 108 + kGap, 8, 'b'}}, 1, 2},
      {"three changes close together: one write (in place: three)", {{1, 10, 4, 'a'}, {1, 3000, 4, 'b'}, {1, 6000, 4, 'c'}}, 1, 3},
      {"changes a byte farther apart: two writes", {{1, 100, 8, 'a'}, {1, 109 + kGap, 8, 'b'}}, 2, 2},
      {"a write over the bytes of the one before: both, in order", {{1, 100, 8, 'a'}, {1, 104, 8, 'c'}}, 2, 2},
      {"another file's write between: apart", {{1, 100, 8, 'a'}, {0, 50, 8, 'd'}, {1, 200, 8, 'b'}}, 3, 3},
      {"a write that changes nothing: none", {{1, 100, 64, '\0'}}, 0, 0},
      {"an unchanged write between two changes: one write (in place: two)",
       {{1, 100, 8, 'a'}, {1, 1000, 64, '\0'}, {1, 2000, 8, 'b'}},
       1,
       2},
      {"a write putting back what an earlier one changed: made", {{1, 100, 8, 'a'}, {1, 100, 8, '\0'}}, 2, 2},
      {"two changes that touch: one write", {{1, 100, 8, 'a'}, {1, 108, 8, 'b'}}, 1, 1},
      {"forced: two changes a page apart: two writes", {{1, 100, 8, 'a'}, {1, 4200, 8, 'b'}}, 2, 2, true},
      {"forced: two changes that touch: one write", {{1, 100, 8, 'a'}, {1, 108, 8, 'b'}}, 1, 1, true},
  };
  // An index file long enough for the gaps; a flush staged as a table's.
  const auto begin = [&](bool forced) {
    Reset();
    original_[1] = Pattern(static_cast<std::size_t>(4 * kGap), 31);
    dir_.WriteFile(kNames[1], original_[1]);
    files_[1].Close();
    files_[1].Open();
    table_.settings.ForceBufferFlush = forced;
    journal_.Attach(Path("T.JNL"), {&files_[0], &files_[1], &files_[2]});
    journal_.BeginStaging();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the writes made one by one leave.
    const auto stage = [&] {
      std::array<std::string, 3> now = original_;
      for (const TOp& op : c.ops) {
        const auto at = static_cast<std::size_t>(op.position);
        const std::string bytes =
            op.fill == '\0' ? original_[op.file].substr(at, op.count) : std::string(op.count, op.fill);
        Write(op.file, op.position, bytes);
        now[op.file].replace(at, op.count, bytes);
      }
      return now;
    };
    begin(c.forced);
    // The test folder's file system decides (the engine's own rule).
    const std::int64_t table_writes =
        files_[1].WritesInPlace(0, static_cast<std::int64_t>(original_[1].size())) ? c.in_place_writes
                                                                                   : c.table_writes;
    const std::array<std::string, 3> model = stage();
    SetFaultPoint(0);
    journal_.WriteStaged();
    journal_.Commit(false);
    // The journal's one write of its header and images (forced: its sync,
    // the images written as staged), and its end.
    EXPECT_EQ(FaultPointsPassed(), table_writes + 2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(dir_.ReadFile(kNames[i]) == model[i]) << kNames[i];

    for (std::int64_t kill_at = 1; kill_at <= table_writes + 2; ++kill_at) {
      SCOPED_TRACE(kill_at);
      const int status = testing::RunForked(
          [&] {
            begin(c.forced);
            stage();
            SetFaultPoint(kill_at);
            journal_.WriteStaged();
            journal_.Commit(false);
            return 0;
          },
          [] {});
      EXPECT_EQ(status, -1);
      // Killed before the journal's end: the recovery puts back every byte.
      Die();
      Recover();
      for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(dir_.ReadFile(kNames[i]) == original_[i]) << kNames[i];
    }
  }
}

}  // namespace
}  // namespace engine::storage_testing
