// Read-ahead of disk files: the system reads no more than a read asks for,
// and a run of reads that follow one another (a scan's blocks) has the bytes
// ahead of it brought into the cache. Residency is looked at with mincore on
// a file dropped from the cache first; a file system that cannot drop it
// (the bytes stay resident) skips the test.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/file_objects.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

constexpr std::int64_t kFileBytes = 8 * 1024 * 1024;
constexpr std::int32_t kBlock = 8192;  // longer than a page: a read call

class FileReadAheadTest : public FileLayerTest {
 protected:
  // A file of kFileBytes written to disk and dropped from the cache; false
  // when it stays resident.
  bool WriteColdFile(const std::string& name) {
    const int fd = ::open(Path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> bytes(static_cast<std::size_t>(kFileBytes), 'x');
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                         ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return written && ResidentPages(name, 0, kFileBytes) == 0;
  }

  // The pages of [offset, offset + length) in the cache.
  int ResidentPages(const std::string& name, std::int64_t offset, std::int64_t length) const {
    const int fd = ::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    void* map = ::mmap(nullptr, static_cast<std::size_t>(kFileBytes), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return -1;
    const long page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> in_core(static_cast<std::size_t>(length / page));
    int resident = -1;
    if (::mincore(static_cast<char*>(map) + offset, static_cast<std::size_t>(length), in_core.data()) == 0) {
      resident = 0;
      for (const unsigned char bit : in_core) resident += bit & 1;
    }
    ::munmap(map, static_cast<std::size_t>(kFileBytes));
    return resident;
  }

  // Waits up to two seconds for the pages of a range to arrive.
  bool BecomesResident(const std::string& name, std::int64_t offset, std::int64_t length) const {
    const long pages = length / ::sysconf(_SC_PAGESIZE);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ResidentPages(name, offset, length) < pages) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(FileReadAheadTest, ARunOfReadsHasTheBytesAheadBroughtInALoneReadOnlyItsOwn) {
  if (!WriteColdFile("run.DAT") || !WriteColdFile("lone.DAT")) GTEST_SKIP() << "files stay in the cache here";
  std::vector<char> block(kBlock);

  struct TReadCase {
    const char* name;
    std::vector<std::int64_t> offsets;  // the reads, in order
    bool ahead_expected;                // the megabyte past the last read arrives
  };
  const TReadCase cases[] = {
      {"lone.DAT", {0}, false},
      {"run.DAT", {0, kBlock, 2 * kBlock}, true},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFileHandler h;
    h.SetFileName(Path(c.name));
    h.Open();
    for (const std::int64_t offset : c.offsets) ASSERT_EQ(h.ReadAt(offset, block.data(), kBlock), kBlock);
    const std::int64_t end = c.offsets.back() + kBlock;
    constexpr std::int64_t kAhead = 1024 * 1024;
    if (c.ahead_expected) {
      EXPECT_TRUE(BecomesResident(c.name, end, kAhead)) << ResidentPages(c.name, end, kAhead) << " pages";
    } else {
      // Give a read-ahead the system might start the time to show.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_EQ(ResidentPages(c.name, end, kAhead), 0);
    }
    h.Close();
  }
}

}  // namespace
}  // namespace engine::testing
