// The file layer's head reads and run unlocks: ReadHead sees what another
// descriptor wrote at the start of the file without a new open and leaves
// the position alone (disk and in-memory files alike); UnlockRangeRun lets
// go of a run of held ranges with one call, and of nothing when the held
// ranges do not cover the run exactly, as the operating system sees it too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace perf_lock_file_test {

class HeadAndRunTest : public FileLayerTest {
 protected:
  void Bind(TFileHandler& h, const std::string& name) {
    h.SetFileName(Path(name));
    h.Open();
  }
  // Writes through a descriptor of its own, as another process would.
  void WriteAside(const std::string& name, std::int64_t offset, const std::string& bytes) {
    const int fd = ::open(Path(name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  // Whether the operating system reports a lock held on any of the bytes,
  // asked through another open file description.
  bool HeldForOthers(const std::string& name, std::int64_t offset, std::int64_t length) {
    const int fd = ::open(Path(name).c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &fl), 0);
    ::close(fd);
    return fl.l_type != F_UNLCK;
  }
};

std::string Head(TFileHandler& h, std::int32_t count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  const std::int32_t got = h.ReadHead(bytes.data(), count);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

TEST_F(HeadAndRunTest, HeadReadSeesAnotherWritersBytesAndKeepsThePosition) {
  WriteDiskFile("cabecera.DAT", std::string(5000, 'a'));
  TFileHandler file;
  Bind(file, "cabecera.DAT");
  ASSERT_EQ(file.Seek(kSeekFromBeginning, 4321), 4321);
  EXPECT_EQ(Head(file, 4), "aaaa");
  WriteAside("cabecera.DAT", 0, "WXYZ");
  EXPECT_EQ(Head(file, 4), "WXYZ");
  EXPECT_EQ(Head(file, kFileHeadBytes), "WXYZ" + std::string(kFileHeadBytes - 4, 'a'));
  EXPECT_EQ(file.Seek(kSeekFromCurrent, 0), 4321);
  char byte = 0;
  file.Read(&byte, 1);
  EXPECT_EQ(byte, 'a');

  // Cut by this handle to two bytes, then grown by the other writer.
  ASSERT_EQ(file.Seek(kSeekFromBeginning, 2), 2);
  file.Write(nullptr, 0);
  EXPECT_EQ(Head(file, 4), "WX");
  WriteAside("cabecera.DAT", 2, "12");
  EXPECT_EQ(Head(file, 4), "WX12");

  std::vector<char> too_many(kFileHeadBytes + 1);
  EXPECT_EQ(file.ReadHead(too_many.data(), kFileHeadBytes + 1), -1);
  file.Close();
  EXPECT_EQ(file.ReadHead(too_many.data(), 4), -1);
}

TEST_F(HeadAndRunTest, HeadReadOfAnInMemoryFileKeepsThePositionAndStopsAtItsEnd) {
  TFileHandler file;
  file.SetInMemory(true);
  file.SetFileName("memoria.DAT");
  file.CreateFile();
  file.Write("abcdef", 6);
  EXPECT_EQ(Head(file, 4), "abcd");
  EXPECT_EQ(Head(file, 10), "abcdef");
  EXPECT_EQ(file.Seek(kSeekFromCurrent, 0), 6);
}

TEST_F(HeadAndRunTest, ARunOfHeldBytesGoesAtOnceAndOnlyWhenItIsCoveredExactly) {
  WriteDiskFile("registros.DAT", "x");
  TFileHandler holder, other;
  Bind(holder, "registros.DAT");
  Bind(other, "registros.DAT");
  for (std::int64_t byte = 100; byte < 105; ++byte) ASSERT_TRUE(holder.SetRangeLock(true, byte, 1));
  ASSERT_TRUE(other.SetRangeLock(true, 105, 1));

  struct Refused {
    std::int64_t offset, length;
    const char* why;
  };
  const Refused refused[] = {
      {100, 6, "reaches a byte another handle holds"},
      {99, 6, "starts on a byte nobody holds"},
      {100, 7, "reaches past every held byte"},
      {101, 0, "is empty"},
  };
  for (const Refused& r : refused) {
    EXPECT_FALSE(holder.UnlockRangeRun(r.offset, r.length)) << r.why;
    EXPECT_TRUE(HeldForOthers("registros.DAT", 100, 1)) << r.why;
    EXPECT_FALSE(other.SetRangeLock(true, 100, 1)) << r.why;
  }

  // Part of the run: the rest stays held, for this process and for others.
  ASSERT_TRUE(holder.UnlockRangeRun(100, 3));
  EXPECT_FALSE(HeldForOthers("registros.DAT", 100, 3));
  EXPECT_TRUE(HeldForOthers("registros.DAT", 103, 1));
  EXPECT_TRUE(other.SetRangeLock(true, 100, 3));
  EXPECT_FALSE(other.SetRangeLock(true, 103, 1));
  EXPECT_FALSE(holder.SetRangeLock(false, 101, 1));

  // A gap inside the run refuses it.
  ASSERT_TRUE(holder.SetRangeLock(false, 103, 1));
  ASSERT_TRUE(holder.SetRangeLock(true, 202, 1));
  EXPECT_FALSE(holder.UnlockRangeRun(202, 3));
  EXPECT_TRUE(holder.UnlockRangeRun(104, 1));
  EXPECT_TRUE(holder.UnlockRangeRun(202, 1));
  EXPECT_FALSE(HeldForOthers("registros.DAT", 103, 2));
  EXPECT_FALSE(HeldForOthers("registros.DAT", 202, 1));
}

}  // namespace perf_lock_file_test
}  // namespace engine::testing
