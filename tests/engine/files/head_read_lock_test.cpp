// Head reads of a disk file and the file object's lock: the change counters
// at the head of the table files are read at every table lock, by every
// session of a server at once, so a head the mapping holds is read without
// waiting for the object's lock (another thread may hold it for a range
// lock or a write); a head the mapping does not hold (the file was cut) is
// read under the lock, once the holder lets go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace head_read_lock_test {

class HeadReadLockTest : public FileLayerTest {
 protected:
  // Another writer: a descriptor of its own, as another process has.
  void WriteAside(const std::string& name, std::int64_t offset, const std::string& bytes) {
    const int fd = ::open(Path(name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
};

// The first `count` head bytes as read on another thread (as many as came).
std::future<std::string> HeadOnAnotherThread(TFileHandler& h, std::int32_t count) {
  return std::async(std::launch::async, [&h, count] {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    const std::int32_t got = h.ReadHead(bytes.data(), count);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
  });
}

TEST_F(HeadReadLockTest, MappedHeadIsReadWhileAnotherThreadHoldsTheObjectsLock) {
  WriteDiskFile("contador.DAT", std::string(2 * 4096, 'a'));
  TFileHandler file;
  file.SetFileName(Path("contador.DAT"));
  file.Open();
  char first[4] = {};
  ASSERT_EQ(file.ReadHead(first, 4), 4);  // maps the file
  // The future outlives the lock: a read that waits for it ends once the
  // lock goes, whatever the test found.
  std::future<std::string> head;
  bool read_while_held = false;
  {
    const TFileObjectLock held = file.LockFile();
    ASSERT_TRUE(held.OwnsLock());
    // What another writer put there shows, the lock still held here.
    WriteAside("contador.DAT", 0, "WXYZ");
    head = HeadOnAnotherThread(file, 4);
    read_while_held = head.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  }
  EXPECT_TRUE(read_while_held) << "the head read waited for the object's lock";
  EXPECT_EQ(head.get(), "WXYZ");

  // Cut by this handle to two bytes: the mapping no longer covers the
  // head, which is then read under the lock, after the holder let go.
  ASSERT_EQ(file.Seek(kSeekFromBeginning, 2), 2);
  file.Write(nullptr, 0);
  {
    const TFileObjectLock held = file.LockFile();
    head = HeadOnAnotherThread(file, 4);
  }
  ASSERT_EQ(head.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(head.get(), "WX");
  file.Close();
}

}  // namespace head_read_lock_test
}  // namespace engine::testing
