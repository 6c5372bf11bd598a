/*
 * Exercises whole-file copies through TFileHandler: SaveToFile writes an open handle's contents to
 * a named target, and LoadFromFile replaces an open handle's contents from a named source. The
 * tests run on disk files under the fixture's directory and on in-memory files, and compare the
 * bytes afterwards. Refusals are checked by engine error code, together with what is left of the
 * files. The last two tests force system-level read and write failures in the middle of the layer
 * and expect no target to remain.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  // i * 7 alone repeats every 256 bytes; the i / 251 term shifts each repetition, so a block
  // copied twice or to the wrong place shows up. Byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF
  // = 1.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

class FileCopyTest : public FileLayerTest {
 protected:
  void OpenDisk(TFileHandler& h, const std::string& name) {
    h.SetFileName(Path(name));
    h.Open();
  }
  // The name is used as given, without Path, since no disk file stands behind it. The handle stays
  // open, so the memory file counts as in use until the caller closes it.
  void MakeMemory(TFileHandler& h, const std::string& name, const std::string& bytes) {
    h.SetInMemory(true);
    h.SetFileName(name);
    h.CreateFile();
    h.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  static std::string ReadAll(TFileHandler& h) {
    std::string out(static_cast<std::size_t>(h.GetSize()), '\0');
    // The position may be at the end after a write, so it is rewound before reading; the handle's
    // position is moved for the caller too.
    h.Seek(kSeekFromBeginning, 0);
    h.Read(out.data(), static_cast<std::int32_t>(out.size()));
    return out;
  }
};

TEST_F(FileCopyTest, SaveCopiesEveryByteAndReportsProgressBySteps) {
  const std::string data = Pattern(200000);
  WriteDiskFile("origen.DAT", data);
  TFileHandler h;
  OpenDisk(h, "origen.DAT");
  std::vector<std::int32_t> reported;
  h.SaveToFile(
      Path("copia.DAT"), false, [&](std::int32_t p) { reported.push_back(p); }, 10);
  // The values fit blocks of 65536 bytes: 65536 * 100 / 200000 gives 32, then 65 and 98. The last
  // 3392 bytes add only 2 points, less than the step of 10, so 100 is not reported.
  EXPECT_EQ(reported, (std::vector<std::int32_t>{32, 65, 98}));
  EXPECT_EQ(ReadDiskFile("copia.DAT"), data);
  // The target is closed afterwards: it can be opened exclusively.
  TFileHandler target;
  target.SetExclusive(true);
  OpenDisk(target, "copia.DAT");
}

TEST_F(FileCopyTest, SaveReplacesAnIdleTargetAndRefusesOneInUse) {
  WriteDiskFile("origen.DAT", "nuevo");
  WriteDiskFile("COPIA.DAT", "valioso y largo");
  TFileHandler h;
  OpenDisk(h, "origen.DAT");
  h.SaveToFile(Path("copia.dat"));
  EXPECT_EQ(ReadDiskFile("COPIA.DAT"), "nuevo");  // truncated, not overlaid
  // Never onto itself or onto a file this process has open.
  EXPECT_EQ(ErrorCodeOf([&] { h.SaveToFile(Path("ORIGEN.dat")); }), ENGINE_OSEACCES);
  EXPECT_EQ(ReadDiskFile("origen.DAT"), "nuevo");

  TFileHandler m, other;
  MakeMemory(m, "memo", "uno");
  MakeMemory(other, "Ocupada", "dos y tres");
  EXPECT_EQ(ErrorCodeOf([&] { m.SaveToFile("OCUPADA"); }), ENGINE_OSEACCES);
  EXPECT_EQ(ReadAll(other), "dos y tres");
  // The memory file outlives its last handle, so the next save replaces an existing but idle file.
  other.Close();
  m.SaveToFile("OCUPADA");
  TFileHandler reopened;
  reopened.SetInMemory(true);
  reopened.SetFileName("ocupada");
  reopened.Open();
  EXPECT_EQ(ReadAll(reopened), "uno");
}

TEST_F(FileCopyTest, LoadTruncatesTheHandlesFileToTheCopiedLength) {
  WriteDiskFile("corto.DAT", "abc");
  WriteDiskFile("largo.DAT", "0123456789");
  TFileHandler h;
  h.SetExclusive(true);
  OpenDisk(h, "largo.DAT");
  h.LoadFromFile(Path("corto.DAT"));
  EXPECT_EQ(h.GetSize(), 3);
  h.Close();
  EXPECT_EQ(ReadDiskFile("largo.DAT"), "abc");
}

TEST_F(FileCopyTest, MemoryFilesSaveAndLoadWithinTheirKind) {
  TFileHandler src, dst;
  const std::string data = Pattern(70000);
  MakeMemory(src, "Fuente.DAT", data);
  src.SaveToFile("Copia.DAT");
  // The target is of the source handle's kind: saving from memory creates no disk file of that
  // name.
  EXPECT_FALSE(FileExistsEx("Copia.DAT", false));
  dst.SetInMemory(true);
  dst.SetFileName("Copia.DAT");
  dst.Open();
  EXPECT_EQ(ReadAll(dst), data);
  dst.Close();

  // Loading replaces the whole contents, also of a longer file.
  TFileHandler shortfile, longfile;
  MakeMemory(shortfile, "Corto", "abc");
  shortfile.Close();
  MakeMemory(longfile, "Largo", "0123456789");
  longfile.LoadFromFile("corto");
  EXPECT_EQ(ReadAll(longfile), "abc");
}

TEST_F(FileCopyTest, LoadNeedsAFreeExistingSource) {
  WriteDiskFile("dest.DAT", "xxxxxx");
  WriteDiskFile("fuente.DAT", "abc");
  TFileHandler dest, busy;
  OpenDisk(dest, "dest.DAT");
  try {
    dest.LoadFromFile(Path("falta.DAT"));
    FAIL();
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_OSENOENT);
    EXPECT_EQ(e.ErrorTable(), Path("falta.DAT"));  // names the missing file
  }
  // An ordinary shared open is enough to make the source busy; dest stays open and usable after
  // both refusals.
  OpenDisk(busy, "fuente.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { dest.LoadFromFile(Path("fuente.DAT")); }), ENGINE_OSEACCES);
  busy.Close();
  dest.LoadFromFile(Path("FUENTE.dat"));
  dest.Close();
  EXPECT_EQ(ReadDiskFile("dest.DAT"), "abc");
}

TEST_F(FileCopyTest, CompressedCopiesAndClosedHandlesAreRefused) {
  WriteDiskFile("origen.DAT", "abc");
  TFileHandler h;
  OpenDisk(h, "origen.DAT");
  try {
    h.SaveToFile(Path("z.DAT"), true);
    FAIL();
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_COMPRESS);
    EXPECT_FALSE(e.ErrorDetail().empty());
  }
  EXPECT_EQ(ErrorCodeOf([&] { h.LoadFromFile(Path("origen.DAT"), true); }), ENGINE_UNCOMPRESS);
  EXPECT_FALSE(OnDisk("z.DAT"));
  h.Close();
  // On a closed handle the error names the handle's role in the copy: reading for a save, writing
  // for a load.
  EXPECT_EQ(ErrorCodeOf([&] { h.SaveToFile(Path("z.DAT")); }), ENGINE_READERR);
  EXPECT_EQ(ErrorCodeOf([&] { h.LoadFromFile(Path("origen.DAT")); }), ENGINE_WRITEERR);
  EXPECT_FALSE(OnDisk("z.DAT"));
}

// The descriptor this process holds on `path`, or -1.
int DescriptorOf(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    // The link text must equal the path exactly, so a path through a symbolic link or in another
    // case would not be found. Entries whose link cannot be read are skipped.
    if (!ec && target == path) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

TEST_F(FileCopyTest, ReadFailureFailsTheCopyAndLeavesNoTarget) {
  WriteDiskFile("origen.DAT", Pattern(100000));
  TFileHandler h;
  OpenDisk(h, "origen.DAT");
  const int fd = DescriptorOf(Path("origen.DAT"));
  ASSERT_GE(fd, 0);
  // Put a directory behind the source's descriptor: every read now fails.
  const int dir = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  // dup2 swaps what the number refers to, so the handler goes on using fd unaware, and read calls
  // on a directory fail.
  ASSERT_EQ(::dup2(dir, fd), fd);
  ::close(dir);
  EXPECT_EQ(ErrorCodeOf([&] { h.SaveToFile(Path("copia.DAT")); }), ENGINE_READERR);
  EXPECT_FALSE(OnDisk("copia.DAT"));
}

TEST_F(FileCopyTest, WriteFailureFailsTheCopyAndLeavesNoTarget) {
  WriteDiskFile("origen.DAT", Pattern(200000));
  // The size limit applies to a whole process, so a child takes it and reports back through its
  // exit status.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file-size limit makes the target's writes fail past 100000 bytes.
    ::alarm(20);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      100000, 100000
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    TFileHandler h;
    OpenDisk(h, "origen.DAT");
    code = ErrorCodeOf([&] { h.SaveToFile(Path("copia.DAT")); }) == ENGINE_WRITEERR ? 0 : 1;
    if (OnDisk("copia.DAT")) code |= 2;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child stuck in the copy is killed by its 20-second alarm and fails here, as it did not exit
  // by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no write error, 2: partial target left";
}

}  // namespace
}  // namespace engine::testing
