// Writes of a disk file through its writable mapping: bytes the file holds
// already are stored without a write call and another descriptor reads
// them at once; bytes past the end, in a hole, or of a file that cannot be
// mapped writable take the call; a fsync of the descriptor writes the
// stored pages out; every write passes its fault point before its bytes
// change; the read paths never hand out a writable byte; the handler tells
// beforehand which way a write goes (WritesInPlace).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/disk_sync.h"
#include "engine/files/fault_points.h"
#include "engine/files/file_objects.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace perf_store_mapped_test {

constexpr std::int64_t kPage = 4096;

// The write calls the calling thread made so far (its I/O accounting), -1
// when the system does not keep it.
std::int64_t WriteCalls() {
  std::ifstream in("/proc/thread-self/io");
  std::string name;
  std::int64_t value = 0;
  while (in >> name >> value) {
    if (name == "syscw:") return value;
  }
  return -1;
}

// What another process reads: a descriptor of its own.
std::string ReadAside(const std::string& path, std::int64_t offset, std::size_t count) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<no file>";
  std::string bytes(count, '\0');
  const ssize_t got = ::pread(fd, bytes.data(), count, offset);
  ::close(fd);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

std::int64_t SizeAside(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Another writer's change of the file's length (a larger one leaves a hole).
void CutAside(const std::string& path, std::int64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

class StoreMappedTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    if (WriteCalls() < 0) GTEST_SKIP() << "no I/O accounting per thread";
    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const bool stores = FileSystemTakesStores(folder);
    ::close(folder);
    if (!stores) GTEST_SKIP() << "the test folder's file system keeps the write call for every write";
  }

  // Writes `bytes` at `offset` through the open handle; whether it took a
  // write call.
  static bool WriteTookCall(TFileHandler& file, std::int64_t offset, const std::string& bytes) {
    const TFileObjectLock hold = file.LockFile();
    EXPECT_EQ(file.Seek(kSeekFromBeginning, offset), offset);
    const std::int64_t calls = WriteCalls();
    file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return WriteCalls() != calls;
  }
  // A file of `size` bytes of 'a' named `name`, opened through `file`;
  // its path.
  std::string OpenFilled(TFileHandler& file, const std::string& name, std::int64_t size) const {
    WriteDiskFile(name, std::string(static_cast<std::size_t>(size), 'a'));
    file.SetFileName(Path(name));
    file.Open();
    return Path(name);
  }
  static void CutAt(TFileHandler& file, std::int64_t size) {
    const TFileObjectLock hold = file.LockFile();
    ASSERT_EQ(file.Seek(kSeekFromBeginning, size), size);
    file.Write(nullptr, 0);
  }
};

// Each case starts from a file of `size` bytes of 'a', opened, read and
// written twice in each page (the writable side knows the file, and each
// page was written twice before), lets `before` change it, writes `count`
// bytes of 'W' at `offset` and finds them in place at once through another descriptor,
// the bytes around them as they were, and a write call made or not.
TEST_F(StoreMappedTest, BytesTheFileHoldsAreStoredAndTheRestTakesTheCall) {
  struct TCase {
    const char* name;
    std::int64_t size;
    std::function<void(TFileHandler&, const std::string& path)> before;
    std::int64_t offset;
    std::int32_t count;
    bool call;
  };
  const auto nothing = [](TFileHandler&, const std::string&) {};
  const TCase cases[] = {
      {"inside the file", 3 * kPage, nothing, 100, 8, false},
      {"across a page boundary", 3 * kPage, nothing, kPage - 3, 6, false},
      {"ending at the end", 3 * kPage, nothing, 3 * kPage - 5, 5, false},
      {"three pages at once", 3 * kPage, nothing, 0, 3 * kPage, false},
      {"at the end", 3 * kPage, nothing, 3 * kPage, 7, true},
      {"across the end", 3 * kPage, nothing, 3 * kPage - 2, 7, true},
      {"past the end (a hole before it)", 3 * kPage, nothing, 5 * kPage + 1, 7, true},
      {"a file of less than a page", 300, nothing, 10, 4, true},
      {"cut by this handle, past the cut", 3 * kPage, [](TFileHandler& f, const std::string&) { CutAt(f, kPage + 10); },
       2 * kPage, 4, true},
      {"cut by this handle, below the cut", 3 * kPage,
       [](TFileHandler& f, const std::string&) { CutAt(f, kPage + 10); }, kPage, 10, false},
      {"made longer by this handle's cut (a hole)", 2 * kPage,
       [](TFileHandler& f, const std::string&) { CutAt(f, 5 * kPage); }, 3 * kPage, 4, true},
      {"below the hole this handle's cut left", 2 * kPage,
       [](TFileHandler& f, const std::string&) { CutAt(f, 5 * kPage); }, kPage, 4, false},
      {"cut short by another writer, past the cut", 3 * kPage,
       [](TFileHandler& f, const std::string& path) {
         CutAside(path, kPage + 1);
         f.RecheckSize();
       },
       2 * kPage, 4, true},
      {"a hole left by another writer", 2 * kPage,
       [](TFileHandler& f, const std::string& path) {
         CutAside(path, kPage);
         CutAside(path, 6 * kPage);
         f.RecheckSize();
       },
       kPage + 4, 4, true},
      {"below another writer's hole", 2 * kPage,
       [](TFileHandler& f, const std::string& path) {
         CutAside(path, kPage);
         CutAside(path, 6 * kPage);
         f.RecheckSize();
       },
       4, 4, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFileHandler file;
    const std::string path = OpenFilled(file, "w.IDX", c.size);
    char first = 0;
    ASSERT_EQ(file.ReadAt(0, &first, 1), 1);
    for (int round = 0; round < 2; ++round) {
      for (std::int64_t at = 0; at < c.size; at += kPage) EXPECT_TRUE(WriteTookCall(file, at, "a"));
    }
    EXPECT_EQ(WriteTookCall(file, 0, "a"), c.size < kPage);
    c.before(file, path);
    std::string expected = ReadAside(path, 0, 8 * kPage);
    const std::string bytes(static_cast<std::size_t>(c.count), 'W');
    // What the handler tells of the write beforehand is what the write does.
    EXPECT_EQ(file.WritesInPlace(c.offset, c.count), !c.call);
    EXPECT_EQ(WriteTookCall(file, c.offset, bytes), c.call);
    const auto end = static_cast<std::size_t>(c.offset) + bytes.size();
    if (expected.size() < end) expected.resize(end, '\0');
    expected.replace(static_cast<std::size_t>(c.offset), bytes.size(), bytes);
    EXPECT_EQ(SizeAside(path), static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(ReadAside(path, 0, 8 * kPage) == expected);
    // The handle reads what it wrote as well.
    std::string back(bytes.size(), '\0');
    EXPECT_EQ(file.ReadAt(c.offset, back.data(), c.count), c.count);
    EXPECT_EQ(back, bytes);
    file.Close();
    EXPECT_FALSE(file.WritesInPlace(c.offset, c.count));
  }
}

// Bytes a write call put at the end are the file's from then on: once their
// page was written again, the next write over them is a store. A write
// that begins past the end leaves a hole, and the bytes after it keep
// taking the call however often they are written.
TEST_F(StoreMappedTest, BytesWrittenAtTheEndAreStoredIntoNextTime) {
  TFileHandler file;
  const std::string path = OpenFilled(file, "crece.DAT", 2 * kPage);
  EXPECT_TRUE(WriteTookCall(file, 2 * kPage, std::string(100, 'b')));
  EXPECT_TRUE(WriteTookCall(file, 2 * kPage + 10, "bb"));  // the page's second write
  EXPECT_FALSE(WriteTookCall(file, 2 * kPage + 10, "BB"));
  EXPECT_TRUE(WriteTookCall(file, 2 * kPage + 100, std::string(kPage, 'c')));
  EXPECT_TRUE(WriteTookCall(file, 3 * kPage, "cc"));  // page 3's second write
  EXPECT_FALSE(WriteTookCall(file, 3 * kPage, "CC"));
  EXPECT_TRUE(WriteTookCall(file, 5 * kPage, "dd"));
  EXPECT_TRUE(WriteTookCall(file, 5 * kPage, "dD"));
  EXPECT_TRUE(WriteTookCall(file, 5 * kPage, "DD"));
  EXPECT_EQ(ReadAside(path, 2 * kPage + 8, 6), "bbBBbb");
  EXPECT_EQ(ReadAside(path, 3 * kPage - 1, 4), "cCCc");
  EXPECT_EQ(ReadAside(path, 5 * kPage - 1, 4), std::string("\0DD", 3));
  file.Close();
}

// The seconds of the store clock the next test sets (SetStoreClock).
std::int64_t g_seconds = 1000;
std::int64_t TestSeconds() { return g_seconds; }

// A page is stored into only when this process wrote it twice lately: each
// write below, into a file of four pages of 'a', comes `later` seconds
// after the one before and takes the call or not as the case says (a
// page's first two writes are calls, and so is a write that reaches a page
// written less than twice, or whose second last write is older than a
// second), until the file is closed, after which every page starts again
// from its first write.
TEST_F(StoreMappedTest, APageIsStoredIntoWhenThisProcessWroteItTwiceLately) {
  struct TStep {
    std::int64_t later;
    std::int64_t offset;
    std::int32_t count;
    bool call;
  };
  const TStep steps[] = {
      {0, kPage + 10, 4, true},       // page 1, first write
      {0, kPage + 100, 4, true},      // page 1, second write
      {0, kPage + 200, 4, false},     // page 1 written twice: a store
      {0, 2 * kPage - 2, 4, true},    // pages 1 and 2: page 2 not written yet
      {0, 2 * kPage + 50, 8, true},   // page 2 written once
      {1, 2 * kPage - 2, 4, false},   // both written twice, a second ago
      {0, 2 * kPage + 60, 8, false},  // page 2
      {0, 0, 3 * kPage, true},        // pages 0 to 2: page 0 not written yet
      {0, 10, 3 * kPage, true},       // reaches page 3, not written yet
      {0, 20, 3 * kPage, true},       // page 3 written once
      {0, 30, 3 * kPage, false},      // pages 0 to 3, every one written twice
      {2, kPage, 4, true},            // page 1 written two seconds ago
      {0, kPage, 4, true},            // just now, and two seconds ago
      {0, kPage, 4, false},           // twice just now
  };
  g_seconds = 1000;
  SetStoreClock(&TestSeconds);
  TFileHandler file;
  const std::string path = OpenFilled(file, "pagina.IDX", 4 * kPage);
  std::string expected(static_cast<std::size_t>(4 * kPage), 'a');
  char letter = 'A';
  for (const TStep& step : steps) {
    SCOPED_TRACE(std::string(1, letter));
    g_seconds += step.later;
    const std::string bytes(static_cast<std::size_t>(step.count), letter++);
    EXPECT_EQ(file.WritesInPlace(step.offset, step.count), !step.call);
    EXPECT_EQ(WriteTookCall(file, step.offset, bytes), step.call);
    expected.replace(static_cast<std::size_t>(step.offset), bytes.size(), bytes);
  }
  EXPECT_TRUE(ReadAside(path, 0, static_cast<std::size_t>(4 * kPage)) == expected);
  file.Close();
  file.Open();
  EXPECT_TRUE(WriteTookCall(file, kPage + 10, "x"));
  EXPECT_TRUE(WriteTookCall(file, kPage + 11, "y"));
  EXPECT_FALSE(WriteTookCall(file, kPage + 12, "z"));
  file.Close();
  SetStoreClock(nullptr);
}

// A file that grows past what its writable mapping first reached (its
// size then) is stored into there once it holds the bytes: the mapping
// grows with the stores, and every byte lands where it belongs.
TEST_F(StoreMappedTest, StoresPastTheFirstMappingGrowIt) {
  TFileHandler file;
  const std::string path = OpenFilled(file, "largo.DAT", 2 * kPage);
  EXPECT_TRUE(WriteTookCall(file, 10, "ab"));  // the page's first write
  EXPECT_TRUE(WriteTookCall(file, 10, "ab"));  // and its second
  const std::int64_t far = 4 * FileMapLength(2 * kPage);
  for (std::int64_t at = 2 * kPage; at < far + kPage; at += 16 * kPage) {
    EXPECT_TRUE(WriteTookCall(file, at, std::string(16 * kPage, 'g')));
  }
  EXPECT_TRUE(WriteTookCall(file, far, "ggg"));  // the far page's second write
  EXPECT_FALSE(WriteTookCall(file, far, "FAR"));
  EXPECT_FALSE(WriteTookCall(file, 20, "cd"));
  EXPECT_EQ(ReadAside(path, 9, 4), "aaba");
  EXPECT_EQ(ReadAside(path, 19, 4), "acda");
  EXPECT_EQ(ReadAside(path, far - 1, 5), "gFARg");
  file.Close();
}

// A created file let go and taken back (a table's kept journal) may have
// been cut or emptied meanwhile: what the writable side knew of it from
// before is not trusted. Each case fills the file, lets it go, lets
// another process cut it to `cut_to` bytes, takes it back and writes past
// what the file then holds: the write takes the call (a store there would
// fault); the next write, below that, is a store unless the file was
// emptied (a hole lies there then).
TEST_F(StoreMappedTest, AFileLetGoIsLookedAtAgainOnceTakenBack) {
  struct TCase {
    const char* name;
    std::int64_t cut_to;
    bool (*take_back)(TFileHandler&);
    std::int64_t size_taken;  // what the file holds once taken back
  };
  const TCase cases[] = {
      {"used again as it is", kPage + 8, [](TFileHandler& f) { return f.UseKeptFile(); }, kPage + 8},
      {"its hold taken back", kPage + 8, [](TFileHandler& f) { return f.RetakeFile(true); }, kPage + 8},
      {"taken back and emptied", 3 * kPage, [](TFileHandler& f) { return f.RetakeFile(false); }, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("diario.JNL");
    TFileHandler file;
    file.SetFileName(path);
    file.CreateFile();
    EXPECT_TRUE(WriteTookCall(file, 0, std::string(3 * kPage, 'j')));
    EXPECT_TRUE(WriteTookCall(file, 0, std::string(3 * kPage, 'j')));  // each page's second write
    EXPECT_FALSE(WriteTookCall(file, 2 * kPage, "JJ"));
    ASSERT_TRUE(file.ReleaseFile());
    CutAside(path, c.cut_to);
    ASSERT_TRUE(c.take_back(file));
    ASSERT_EQ(SizeAside(path), c.size_taken);
    EXPECT_TRUE(WriteTookCall(file, 2 * kPage, "KK"));
    EXPECT_EQ(WriteTookCall(file, kPage, "LL"), c.size_taken == 0);
    std::string expected(static_cast<std::size_t>(c.size_taken), 'j');
    expected.resize(2 * kPage, '\0');
    expected.replace(kPage, 2, "LL");
    expected += "KK";
    EXPECT_TRUE(ReadAside(path, 0, 4 * kPage) == expected);
    file.Close();
    std::filesystem::remove(path);
  }
}

// A descriptor opened for reading only writes nothing, as before: the
// write fails and the file keeps its bytes.
TEST_F(StoreMappedTest, AFileOpenedForReadingIsNotWritten) {
  const std::string path = Path("lectura.DAT");
  WriteDiskFile("lectura.DAT", std::string(2 * kPage, 'a'));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  TFileHandler file;
  file.SetFileName(path);
  file.Open();
  ASSERT_TRUE(file.ReadOnly());
  char first = 0;
  ASSERT_EQ(file.ReadAt(0, &first, 1), 1);
  {
    const TFileObjectLock hold = file.LockFile();
    file.Seek(kSeekFromBeginning, 10);
    EXPECT_THROW(file.Write("WW", 2), EEngineError);
  }
  EXPECT_EQ(ReadAside(path, 8, 4), "aaaa");
  file.Close();
  ::chmod(path.c_str(), 0644);
}

// The address space the process takes (its mappings), in bytes.
std::int64_t AddressSpace() {
  std::ifstream in("/proc/self/statm");
  std::int64_t pages = 0;
  in >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

// A file the system will not map (no address space left for it) is
// written with the call, its bytes in place: whether neither mapping could
// be made, or the read-only one was and the writable one cannot be.
TEST_F(StoreMappedTest, AFileThatCannotBeMappedIsWrittenWithTheCall) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve address space beyond any limit";
#endif
  for (const bool read_first : {false, true}) {
    SCOPED_TRACE(read_first ? "read-only mapping made first" : "no mapping at all");
    const std::string path = Path("sinmapa.DAT");
    WriteDiskFile("sinmapa.DAT", std::string(3 * kPage, 'a'));
    // The child's result: 0, or the number of the check that failed.
    const int status = RunForked(
        [&] {
          TFileHandler file;
          file.SetFileName(path);
          file.Open();
          char bytes[4] = {};
          if (read_first && file.ReadAt(kPage, bytes, 4) != 4) return 1;
          // Room for no more mappings of a file's size (half the
          // shortest mapping: the heap keeps some room of its own).
          const std::int64_t room = FileMapLength(0) / 2;
          const rlimit limit{static_cast<rlim_t>(AddressSpace() + room), static_cast<rlim_t>(AddressSpace() + room)};
          if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
          if (file.ReadAt(kPage, bytes, 4) != 4 || std::string(bytes, 4) != "aaaa") return 3;
          if (!WriteTookCall(file, kPage + 1, "WXYZ")) return 4;
          if (ReadAside(path, kPage, 6) != "aWXYZa") return 5;
          if (file.ReadAt(kPage + 1, bytes, 4) != 4 || std::string(bytes, 4) != "WXYZ") return 6;
          return 0;
        },
        [] {});
    EXPECT_EQ(status, 0);
  }
}

// cachestat (Linux 6.5): the pages of [offset, offset + length) of the
// file in the system's cache that are dirty; -1 without the call.
std::int64_t DirtyPages(int fd, std::int64_t offset, std::int64_t length) {
  struct TRange {
    std::uint64_t offset;
    std::uint64_t length;
  } range{static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(length)};
  struct TStat {
    std::uint64_t cache, dirty, writeback, evicted, recently_evicted;
  } stat{};
  constexpr long kCachestat = 451;
  if (::syscall(kCachestat, fd, &range, &stat, 0) != 0) return -1;
  return static_cast<std::int64_t>(stat.dirty + stat.writeback);
}

// The forced flush writes what the stores changed: no stored page is left
// dirty in the system's cache once Flush is back.
TEST_F(StoreMappedTest, FlushWritesTheStoredPagesOut) {
  const TDiskSyncKept syncs;  // the sync itself is what is checked
  TFileHandler file;
  const std::string path = OpenFilled(file, "volcado.IDX", 8 * kPage);
  // Each page was written twice before (its first two writes take the call).
  for (int round = 0; round < 2; ++round) {
    for (const std::int64_t page : {1, 4, 6}) EXPECT_TRUE(WriteTookCall(file, page * kPage, "a"));
  }
  const int aside = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(aside, 0);
  ASSERT_EQ(::fsync(aside), 0);
  if (DirtyPages(aside, 0, 8 * kPage) < 0) {
    ::close(aside);
    GTEST_SKIP() << "no cachestat";
  }
  for (const std::int64_t page : {1, 4, 6}) EXPECT_FALSE(WriteTookCall(file, page * kPage + 9, "stored"));
  EXPECT_GE(DirtyPages(aside, 0, 8 * kPage), 1);
  file.Flush();
  EXPECT_EQ(DirtyPages(aside, 0, 8 * kPage), 0);
  EXPECT_EQ(ReadAside(path, 4 * kPage + 8, 8), "astoreda");
  ::close(aside);
  file.Close();
}

// A writer killed at its k-th fault point leaves the file with exactly its
// first k - 1 writes: every store and every call passes its point before
// its bytes change, and what it stored stays in the file once it is dead.
TEST_F(StoreMappedTest, AKilledWriterLeavesEveryWriteBeforeItsPointAndNoneAfter) {
  const std::string path = Path("muerte.IDX");
  // Stores (inside), calls (at and past the end, and into the page the end
  // was written at, written once so far) and a cut, in turn.
  struct TWrite {
    std::int64_t offset;
    std::string bytes;  // empty: cut there
  };
  const std::vector<TWrite> writes = {
      {10, "s1"}, {3 * kPage, std::string(100, 'c')}, {3 * kPage + 10, "c3"}, {kPage - 1, "s4"},
      {3 * kPage + 50, ""}, {0, "s6"}, {4 * kPage, "c7"}, {2 * kPage, "s8"},
  };
  // The file after the first `done` writes.
  const auto expected_after = [&](std::size_t done) {
    std::string bytes(3 * kPage, 'a');
    for (std::size_t i = 0; i < done; ++i) {
      const TWrite& w = writes[i];
      const auto at = static_cast<std::size_t>(w.offset);
      if (w.bytes.empty()) {
        bytes.resize(at, '\0');
        continue;
      }
      if (bytes.size() < at + w.bytes.size()) bytes.resize(at + w.bytes.size(), '\0');
      bytes.replace(at, w.bytes.size(), w.bytes);
    }
    return bytes;
  };
  for (std::size_t k = 1; k <= writes.size() + 1; ++k) {
    SCOPED_TRACE("killed at point " + std::to_string(k));
    WriteDiskFile("muerte.IDX", std::string(3 * kPage, 'a'));
    const int status = RunForked(
        [&] {
          LeaveFileRegistry();
          FinalizeSupportLibrary();
          InitializeSupportLibrary();
          TFileHandler file;
          file.SetFileName(path);
          file.Open();
          char first = 0;
          if (file.ReadAt(0, &first, 1) != 1) return 1;
          // The writes inside the file's first three pages are stores:
          // each page was written twice lately, with the bytes it holds.
          for (int round = 0; round < 2; ++round) {
            const TFileObjectLock hold = file.LockFile();
            file.Seek(kSeekFromBeginning, 0);
            const std::string same(3 * kPage, 'a');
            file.Write(same.data(), static_cast<std::int32_t>(same.size()));
          }
          SetFaultPoint(static_cast<std::int64_t>(k));
          for (const TWrite& w : writes) {
            const TFileObjectLock hold = file.LockFile();
            file.Seek(kSeekFromBeginning, w.offset);
            file.Write(w.bytes.data(), static_cast<std::int32_t>(w.bytes.size()));
          }
          return 0;
        },
        [] {});
    const bool killed = k <= writes.size();
    EXPECT_EQ(status, killed ? -1 : 0);
    const std::string want = expected_after(k - 1);
    const std::string got = ReadAside(path, 0, 8 * kPage);
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
}

// The pointers the read paths hand out lead into the read-only mapping: a
// store through one kills the process instead of changing the file.
TEST_F(StoreMappedTest, ABytePointerOfTheReadPathsCannotChangeTheFile) {
  TFileHandler file;
  const std::string path = OpenFilled(file, "solo.IDX", 2 * kPage);
  char first = 0;
  ASSERT_EQ(file.ReadAt(0, &first, 1), 1);
  // The writable mapping is made too, and stored through (the page's
  // third write).
  EXPECT_TRUE(WriteTookCall(file, 5, "v"));
  EXPECT_TRUE(WriteTookCall(file, 5, "v"));
  EXPECT_FALSE(WriteTookCall(file, 5, "w"));
  const std::uint8_t* mapped = file.FileObject()->MappedBytes(10, 4);
  ASSERT_NE(mapped, nullptr);
  const int status = RunForked(
      [&] {
        *const_cast<volatile std::uint8_t*>(mapped) = 'X';
        return 0;
      },
      [] {});
  // Killed by the fault (or ended by the sanitizer's report of it): never
  // past the store.
  EXPECT_NE(status, 0);
  EXPECT_EQ(ReadAside(path, 4, 8), "awaaaaaa");
  file.Close();
}

}  // namespace perf_store_mapped_test
}  // namespace engine::testing
