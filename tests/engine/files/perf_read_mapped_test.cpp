// Reads of a disk file through its mapping: what another descriptor writes
// shows at once, bytes past the end (the file grown by another writer, cut
// by this handle or by another writer once told) never come from the
// mapping, and the read's count says where the file ends. A mapped head is
// read without the file object's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace perf_read_mapped_test {

class MappedReadTest : public FileLayerTest {
 protected:
  // Another writer: a descriptor of its own, as another process has.
  void WriteAside(const std::string& name, std::int64_t offset, const std::string& bytes) {
    const int fd = ::open(Path(name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  void CutAside(const std::string& name, std::int64_t size) {
    const int fd = ::open(Path(name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
};

// The bytes a read of `count` gave (as many as came; empty on -1).
template <typename TRead>
std::string BytesRead(std::int32_t count, TRead read) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  const std::int32_t got = read(bytes.data());
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

// The bytes ReadAt gave.
std::string At(TFileHandler& h, std::int64_t offset, std::int32_t count) {
  return BytesRead(count, [&](char* into) { return h.ReadAt(offset, into, count, true); });
}

TEST_F(MappedReadTest, AnotherWritersBytesShowAtOnceAndTheFileMayGrow) {
  WriteDiskFile("paginas.IDX", std::string(3 * 4096, 'a'));
  TFileHandler file;
  file.SetFileName(Path("paginas.IDX"));
  file.Open();
  // Across a page boundary, before and after another writer's change.
  EXPECT_EQ(At(file, 8190, 4), "aaaa");
  WriteAside("paginas.IDX", 8190, "WXYZ");
  EXPECT_EQ(At(file, 8190, 4), "WXYZ");
  EXPECT_EQ(At(file, 8188, 8), "aaWXYZaa");
  // Grown by the other writer: the new bytes come whole, and a read that
  // runs past the new end gives what there is.
  WriteAside("paginas.IDX", 3 * 4096, std::string(4096, 'b'));
  EXPECT_EQ(At(file, 3 * 4096 - 2, 4), "aabb");
  EXPECT_EQ(At(file, 4 * 4096 - 2, 4), "bb");
  EXPECT_EQ(At(file, 4 * 4096, 4), "");
  // The head reads from the same mapping.
  WriteAside("paginas.IDX", 0, "HEAD");
  char head[4] = {};
  EXPECT_EQ(file.ReadHead(head, 4), 4);
  EXPECT_EQ(std::string(head, 4), "HEAD");
  EXPECT_EQ(At(file, 0, 4), "HEAD");
  // A read longer than a page takes the read call: the same bytes.
  const std::string whole = At(file, 0, 3 * 4096 + 2);
  ASSERT_EQ(whole.size(), 3u * 4096 + 2);
  EXPECT_EQ(whole.substr(0, 6), "HEADaa");
  EXPECT_EQ(whole.substr(8188, 8), "aaWXYZaa");
  EXPECT_EQ(whole.substr(3 * 4096 - 2, 4), "aabb");
}

TEST_F(MappedReadTest, BytesCutOffAreNeverReadThroughTheMapping) {
  // Each case reads the last bytes first (so the mapping covers the file), then
  // cuts it to `size`, by this handle or by another writer (this one told
  // through RecheckSize, as the open table does when a change counter
  // moved), then reads at `offset`: a fault instead of the short count
  // would end the test program.
  struct TCase {
    bool by_this_handle;
    std::int64_t size;
    std::int64_t offset;
    std::string expected;
  };
  const TCase cases[] = {
      {true, 5000, 8190, ""},        // a whole page past the new end
      {true, 5000, 4998, "aa"},      // the read runs past it
      {true, 0, 0, ""},              // cut to nothing
      {false, 4096, 8190, ""},       // another writer
      {false, 4096, 4094, "aa"},
      {false, 100, 4000, ""},        // within the first page, past the end
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.by_this_handle ? "this handle" : "another writer") << " cuts to "
                                      << c.size << ", read at " << c.offset);
    WriteDiskFile("cortes.DAT", std::string(3 * 4096, 'a'));
    TFileHandler file;
    file.SetFileName(Path("cortes.DAT"));
    file.Open();
    ASSERT_EQ(At(file, 3 * 4096 - 4, 4), "aaaa");
    if (c.by_this_handle) {
      ASSERT_EQ(file.Seek(kSeekFromBeginning, c.size), c.size);
      file.Write(nullptr, 0);
    } else {
      CutAside("cortes.DAT", c.size);
      file.RecheckSize();
    }
    EXPECT_EQ(At(file, c.offset, 4), c.expected);
    EXPECT_EQ(file.GetSize(), c.size);
    // Grown again by another writer: read once more in full.
    WriteAside("cortes.DAT", c.size, std::string(3 * 4096 - static_cast<std::size_t>(c.size), 'c'));
    EXPECT_EQ(At(file, c.size, 4), "cccc");
    file.Close();
  }
}

// The first `count` head bytes as read on another thread.
std::future<std::string> HeadOnAnotherThread(TFileHandler& h, std::int32_t count) {
  return std::async(std::launch::async, [&h, count] {
    return BytesRead(count, [&](char* into) { return h.ReadHead(into, count); });
  });
}

// The change counters at the head of the table files are read at every
// table lock, by every session of a server at once: a head the mapping
// holds is read without waiting for the object's lock (another thread may
// hold it for a range lock or a write); a head the mapping does not hold
// (the file was cut) is read under the lock, once the holder lets go.
TEST_F(MappedReadTest, MappedHeadIsReadWhileAnotherThreadHoldsTheObjectsLock) {
  WriteDiskFile("contador.DAT", std::string(2 * 4096, 'a'));
  TFileHandler file;
  file.SetFileName(Path("contador.DAT"));
  file.Open();
  ASSERT_EQ(HeadOnAnotherThread(file, 4).get(), "aaaa");  // maps the file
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

}  // namespace perf_read_mapped_test
}  // namespace engine::testing
