#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/file_objects.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

class DiskFileTest : public FileLayerTest {
 protected:
  void Bind(TFileHandler& h, const std::string& name, bool exclusive = false) {
    h.SetFileName(Path(name));
    h.SetExclusive(exclusive);
  }
  static std::string ReadAll(TFileHandler& h) {
    std::string out(static_cast<std::size_t>(h.GetSize()), '\0');
    auto hold = h.LockFile();
    h.Seek(kSeekFromBeginning, 0);
    h.Read(out.data(), static_cast<std::int32_t>(out.size()));
    return out;
  }
};

TEST_F(DiskFileTest, MissingFileRaisesNotFound) {
  TFileHandler h;
  Bind(h, "nada.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), ENGINE_OSENOENT);
  EXPECT_FALSE(h.Exists());
}

TEST_F(DiskFileTest, CreateWriteReopenAndShareOneObject) {
  TFileHandler h;
  Bind(h, "datos.DAT");
  h.CreateFile();
  EXPECT_EQ(h.Write("hola mundo", 10), 10);
  EXPECT_EQ(h.GetSize(), 10);
  h.Close();
  EXPECT_EQ(ReadDiskFile("datos.DAT"), "hola mundo");

  TFileHandler a, b, x;
  Bind(a, "datos.DAT");
  Bind(b, "DATOS.dat");
  Bind(x, "datos.DAT", true);
  a.Open();
  b.Open();
  EXPECT_EQ(a.HandleId(), 1);  // a disk object starts afresh at each first open
  EXPECT_EQ(b.HandleId(), 2);
  EXPECT_EQ(a.FileObject(), b.FileObject());
  EXPECT_FALSE(a.ReadOnly());
  EXPECT_EQ(ErrorCodeOf([&] { x.Open(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ReadAll(b), "hola mundo");
  // Handles share one position: what one seeks, the other reads from.
  {
    auto hold = a.LockFile();
    a.Seek(kSeekFromBeginning, 5);
    char buf[5];
    b.Read(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "mundo");
  }
  h.SetFileName(Path("datos.DAT"));
  EXPECT_EQ(ErrorCodeOf([&] { h.CreateFile(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { h.Delete(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { h.Rename(Path("otro.DAT")); }), ENGINE_OSEACCES);
  a.Close();
  b.Close();
  x.Open();
  x.Close();
  h.Rename(Path("otro.DAT"));
  EXPECT_FALSE(OnDisk("datos.DAT"));
  EXPECT_EQ(ReadDiskFile("otro.DAT"), "hola mundo");
  h.Delete();
  EXPECT_FALSE(OnDisk("otro.DAT"));
  EXPECT_EQ(ErrorCodeOf([&] { h.Delete(); }), ENGINE_OSENOENT);
}

TEST_F(DiskFileTest, ZeroByteWriteTruncatesAtThePosition) {
  TFileHandler h;
  Bind(h, "corte.DAT");
  h.CreateFile();
  h.Write("0123456789", 10);
  h.Seek(kSeekFromEnd, -3);
  h.Write(nullptr, 0);
  EXPECT_EQ(h.GetSize(), 7);
  h.Seek(kSeekFromBeginning, 2);
  EXPECT_EQ(h.GetSize(), 7);
  EXPECT_EQ(h.Seek(kSeekFromCurrent, 0), 2);  // GetSize keeps the position
  EXPECT_EQ(h.Seek(kSeekFromBeginning, -10), -1);
  EXPECT_EQ(h.Seek(7, 0), 2);  // unknown origin: stays
  char buf[10];
  h.Seek(kSeekFromBeginning, 5);
  EXPECT_EQ(h.Read(buf, 10, true), 2);
  EXPECT_EQ(ErrorCodeOf([&] { h.Read(buf, 10); }), ENGINE_READERR);
}

// The rollback journal compares a write's bytes with the file's in its
// mapping: the mapping shows what the file holds, this process's writes
// included, and nothing past the mapped end (a cut lowers it).
TEST_F(DiskFileTest, MappedBytesAreTheFilesBytesUpToItsMappedEnd) {
  TFileHandler h;
  Bind(h, "mapa.DAT");
  h.CreateFile();
  std::string bytes(8192, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  h.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  char first[16];
  h.ReadAt(0, first, sizeof first);  // maps the file
  const auto mapped = [&h](std::int64_t offset, std::int32_t count) {
    const std::uint8_t* at = h.FileObject()->MappedBytes(offset, count);
    return at == nullptr ? std::string("(none)") : std::string(reinterpret_cast<const char*>(at), count);
  };
  EXPECT_EQ(mapped(100, 4000), bytes.substr(100, 4000));
  h.Seek(kSeekFromBeginning, 200);
  h.Write("nuevo", 5);
  EXPECT_EQ(mapped(198, 9), bytes.substr(198, 2) + "nuevo" + bytes.substr(205, 2));
  EXPECT_EQ(mapped(8190, 2), bytes.substr(8190, 2));
  EXPECT_EQ(mapped(8190, 3), "(none)");
  EXPECT_EQ(mapped(-1, 2), "(none)");
  h.Seek(kSeekFromBeginning, 4096);
  h.Write(nullptr, 0);
  EXPECT_EQ(mapped(4000, 200), "(none)");
  EXPECT_EQ(mapped(4000, 96), bytes.substr(4000, 96));
}

// A mapping is as long as its file needs and grows with the file: the
// bytes a grown file holds are read through it, and a pointer MappedBytes
// handed out before the growth stays good (a reader may hold one while
// another thread's read grows the mapping), showing the file's bytes.
TEST_F(DiskFileTest, AGrownMappingKeepsThePointersHandedOutBefore) {
  TFileHandler h;
  Bind(h, "crece.DAT");
  h.CreateFile();
  const std::string head(8192, 'h');
  h.Write(head.data(), static_cast<std::int32_t>(head.size()));
  char first[16];
  h.ReadAt(0, first, sizeof first);  // maps the file
  const std::uint8_t* before = h.FileObject()->MappedBytes(100, 8);
  ASSERT_NE(before, nullptr);
  const std::int64_t far = 4 * FileMapLength(static_cast<std::int64_t>(head.size()));
  std::string tail(static_cast<std::size_t>(far + 4096 - 8192), 't');
  tail.replace(tail.size() - 4096, 5, "lejos");
  h.Write(tail.data(), static_cast<std::int32_t>(tail.size()));
  char read[5];
  ASSERT_EQ(h.ReadAt(far, read, 5), 5);  // past the first mapping: it grows
  EXPECT_EQ(std::string(read, 5), "lejos");
  const std::uint8_t* after = h.FileObject()->MappedBytes(far, 5);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after), 5), "lejos");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(before), 8), "hhhhhhhh");
  h.Seek(kSeekFromBeginning, 102);
  h.Write("NUEVO", 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(before), 8), "hhNUEVOh");
  h.Close();
}

// An open table skips the look at a file's size when the change counter at
// its head is the one this process wrote there last: the file object knows
// the head as written through it, and forgets it once the head may be
// anyone's (written in part, cut into, the file closed), while a head
// written elsewhere reads differently.
TEST_F(DiskFileTest, TheHeadWrittenHereIsKnownUntilItMayBeAnyonesElse) {
  TFileHandler h;
  Bind(h, "cabeza.DAT");
  h.CreateFile();
  const auto write_at = [&h](std::int64_t offset, const std::string& bytes) {
    const TFileObjectLock hold = h.LockFile();
    h.Seek(kSeekFromBeginning, offset);
    h.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  };
  const auto written_here = [&h] { return h.HeadWrittenHere(); };
  const auto write_aside = [this](std::int64_t offset, const std::string& bytes) {
    const int fd = ::open(Path("cabeza.DAT").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  };
  EXPECT_FALSE(written_here());  // nothing written yet

  write_at(0, std::string(8192, 'a'));
  EXPECT_TRUE(written_here());
  write_at(100, "past the head");
  EXPECT_TRUE(written_here());

  // Another process's writer moves the counter; a recovery puts back the
  // head of before, which is this process's again.
  write_aside(0, "BBBB");
  EXPECT_FALSE(written_here());
  write_aside(0, "aaaa");
  EXPECT_TRUE(written_here());

  write_at(2, "cc");  // part of the head
  EXPECT_FALSE(written_here());
  write_at(0, "dddd");
  EXPECT_TRUE(written_here());
  {
    const TFileObjectLock hold = h.LockFile();
    h.Seek(kSeekFromBeginning, 3);
    h.Write(nullptr, 0);  // cut inside the head
  }
  write_aside(0, "ddd");
  EXPECT_FALSE(written_here());  // too short to hold a head
  write_at(0, std::string(16, 'e'));
  EXPECT_TRUE(written_here());
  h.Close();
  h.Open();
  EXPECT_FALSE(written_here());
}

// A writer's size: looked at once, then moved by this process's own writes
// and cuts without a look while the heads are this process's; looked at
// again when they may not be, after RecheckSize, and after another handle
// opened the file (its table may have read a head written elsewhere).
TEST_F(DiskFileTest, AWritersSizeFollowsItsOwnWritesUntilItMayBeAnyonesElse) {
  WriteDiskFile("tamano.DAT", "");
  TFileHandler h;
  Bind(h, "tamano.DAT");
  h.Open();
  const auto write_at = [&h](std::int64_t offset, std::int32_t count) {
    const std::string bytes(static_cast<std::size_t>(count), 'w');
    const TFileObjectLock hold = h.LockFile();
    h.Seek(kSeekFromBeginning, offset);
    h.Write(bytes.data(), count);
  };
  // Another process makes the file longer.
  const auto grow_aside = [this](std::int64_t size) {
    const int fd = ::open(Path("tamano.DAT").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  };
  write_at(0, 1000);
  EXPECT_EQ(h.WriterSize(true), 1000);  // not known yet: looked at
  write_at(900, 600);
  write_at(10, 10);
  EXPECT_EQ(h.WriterSize(true), 1500);
  grow_aside(4000);
  EXPECT_EQ(h.WriterSize(true), 1500);   // this process's writes alone
  EXPECT_EQ(h.WriterSize(false), 4000);  // heads not its own: looked at
  {
    const TFileObjectLock hold = h.LockFile();
    h.Seek(kSeekFromBeginning, 3000);
    h.Write(nullptr, 0);
  }
  EXPECT_EQ(h.WriterSize(true), 3000);
  grow_aside(5000);
  h.RecheckSize();
  EXPECT_EQ(h.WriterSize(true), 5000);
  grow_aside(6000);
  TFileHandler second;
  Bind(second, "tamano.DAT");
  second.Open();
  EXPECT_EQ(h.WriterSize(true), 6000);
}

TEST_F(DiskFileTest, ReadOnlyAttributeComesFromTheModeBits) {
  WriteDiskFile("solo.DAT", "fijo");
  ::chmod(Path("solo.DAT").c_str(), 0444);
  TFileHandler h;
  Bind(h, "solo.DAT");
  h.Open();
  EXPECT_TRUE(h.ReadOnly());
  EXPECT_TRUE(h.ReadOnlyAttribute());
  EXPECT_EQ(ErrorCodeOf([&] { h.Write("x", 1); }), ENGINE_WRITEERR);
  EXPECT_EQ(ReadAll(h), "fijo");
  // A read-only descriptor still takes byte-range locks (read locks).
  EXPECT_TRUE(h.SetRangeLock(true, 0xFFFFFF00LL, 1));
  h.Close();
  EXPECT_EQ(ReadDiskFile("solo.DAT"), "fijo");
  // Neither re-created nor deleted.
  EXPECT_EQ(ErrorCodeOf([&] { h.CreateFile(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { h.Delete(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ReadDiskFile("solo.DAT"), "fijo");
}

TEST_F(DiskFileTest, FileRefusingWriteAccessOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const char* foreign = "/etc/hostname";
  struct stat st;
  if (::stat(foreign, &st) != 0 || st.st_uid == ::geteuid() || (st.st_mode & S_IWUSR) == 0)
    GTEST_SKIP() << "no file owned by another user with write bits";
  TFileHandler h;
  h.SetFileName(foreign);
  h.Open();
  EXPECT_TRUE(h.ReadOnly());
  EXPECT_FALSE(h.ReadOnlyAttribute());
}

TEST_F(DiskFileTest, DirectoriesAreNotFiles) {
  std::filesystem::create_directory(Path("carpeta"));
  TFileHandler h;
  Bind(h, "carpeta");
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), ENGINE_OSENOENT);  // no such file
  EXPECT_EQ(DiskFileAge(Path("carpeta")), -1);
  EXPECT_EQ(GetDiskFileAttributes(Path("carpeta")) & kAttrDirectory, kAttrDirectory);
}

TEST_F(DiskFileTest, TemporaryOpenVanishesAtLastCloseButTemporaryCreateStays) {
  TFileHandler created;
  Bind(created, "temp.TMP");
  created.SetTemporary(true);
  created.CreateFile();
  created.Close();
  EXPECT_TRUE(OnDisk("temp.TMP"));

  TFileHandler a, b;
  Bind(a, "temp.TMP");
  Bind(b, "temp.TMP");
  a.SetTemporary(true);
  a.Open();
  b.Open();
  a.Close();
  EXPECT_TRUE(OnDisk("temp.TMP"));
  b.Close();
  EXPECT_FALSE(OnDisk("temp.TMP"));
}

TEST_F(DiskFileTest, ExistingNamesResolveIgnoringCase) {
  std::filesystem::create_directory(Path("DatosLocales"));
  WriteDiskFile("DatosLocales/MATRICULAS.DAT", "v1");
  const std::string asked = Path("datoslocales/Matriculas.dat");
  EXPECT_TRUE(FileExistsEx(asked, false));
  TFileHandler h;
  h.SetFileName(asked);
  h.Open();
  EXPECT_EQ(ReadAll(h), "v1");
  h.Close();
  // Re-creating by another case reuses the existing file, never a twin.
  h.CreateFile();
  h.Write("v2", 2);
  h.Close();
  std::vector<std::string> names;
  ListFiles(names, Path("DatosLocales/*"), false, true);
  EXPECT_EQ(names, std::vector<std::string>{"MATRICULAS.DAT"});
  EXPECT_EQ(ReadDiskFile("DatosLocales/MATRICULAS.DAT"), "v2");
  // A change of case only is a rename of the same file.
  h.Rename(Path("DatosLocales/Matriculas.dat"));
  ListFiles(names, Path("DatosLocales/*"), false, true);
  EXPECT_EQ(names, std::vector<std::string>{"Matriculas.dat"});
  TFileHandler other;
  other.SetFileName(Path("DATOSLOCALES/matriculas.DAT"));
  other.Delete();
  EXPECT_FALSE(FileExistsEx(asked, false));
}

TEST_F(DiskFileTest, EngineNamesAreStoredAsSystemText) {
  TFileHandler h;
  h.SetFileName(
      Path("Matr\xCD"
           "culas.DAT"));
  h.CreateFile();
  h.Close();
  EXPECT_TRUE(
      std::filesystem::exists(Path("Matr\xC3\x8D"
                                   "culas.DAT")));
  EXPECT_TRUE(FileExistsEx(Path("MATR\xCD"
                                "CULAS.dat"),
                           false));
  EXPECT_TRUE(FileExistsEx(Path("matr\xED"
                                "culas.dat"),
                           false));
  std::vector<std::string> names;
  ListFiles(names, Path("*.dat"), false, false);
  EXPECT_EQ(names, std::vector<std::string>{"Matr\xCD"
                                            "culas"});
}

TEST_F(DiskFileTest, RenameNeverReplacesAnExistingFile) {
  WriteDiskFile("a.DAT", "A");
  WriteDiskFile("B.DAT", "B");
  TFileHandler h;
  Bind(h, "a.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { h.Rename(Path("B.DAT")); }), ENGINE_TABLEEXISTS);
  EXPECT_EQ(ErrorCodeOf([&] { h.Rename(Path("b.dat")); }), ENGINE_TABLEEXISTS);
  EXPECT_EQ(ReadDiskFile("a.DAT"), "A");
  EXPECT_EQ(ReadDiskFile("B.DAT"), "B");
  EXPECT_EQ(h.FileName(), Path("a.DAT"));
  TFileHandler missing;
  Bind(missing, "no.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { missing.Rename(Path("si.DAT")); }), ENGINE_OSENOENT);
}

TEST_F(DiskFileTest, ByteRangeLocksConflictBetweenHandlesOfTheProcess) {
  WriteDiskFile("rangos.DAT", "x");
  TFileHandler a, b;
  Bind(a, "rangos.DAT");
  Bind(b, "rangos.DAT");
  a.Open();
  b.Open();
  const std::int64_t top = 0xFFFFFFFELL;
  EXPECT_TRUE(a.SetRangeLock(true, top, 1));
  EXPECT_FALSE(a.SetRangeLock(true, top, 1));  // not even through the same handle
  EXPECT_FALSE(b.SetRangeLock(true, top, 1));
  EXPECT_TRUE(b.SetRangeLock(true, top - 10, 10));
  EXPECT_FALSE(a.SetRangeLock(false, top, 2));
  EXPECT_TRUE(a.SetRangeLock(false, top, 1));
  EXPECT_TRUE(b.SetRangeLock(true, top, 1));
  EXPECT_FALSE(a.SetRangeLock(true, -1, 1));
  EXPECT_FALSE(a.SetRangeLock(true, 0, 0));
  b.Close();  // b's ranges go with it
  EXPECT_TRUE(a.SetRangeLock(true, top - 10, 11));
}

TEST_F(DiskFileTest, ARangeLockConflictsOnlyWithTheRangesItOverlaps) {
  WriteDiskFile("vecinos.DAT", "x");
  TFileHandler a, b;
  Bind(a, "vecinos.DAT");
  Bind(b, "vecinos.DAT");
  a.Open();
  b.Open();
  ASSERT_TRUE(a.SetRangeLock(true, 100, 10));  // 100..109
  ASSERT_TRUE(a.SetRangeLock(true, 200, 10));  // 200..209
  struct TCase {
    std::int64_t offset;
    std::int64_t length;
    bool free;
  };
  const TCase cases[] = {
      {90, 10, true},    {90, 11, false},  {109, 1, false}, {110, 90, true},  {110, 91, false},
      {205, 1, false},   {150, 100, false}, {0, 1000, false}, {210, 5, true},  {0, 100, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    EXPECT_EQ(b.SetRangeLock(true, c.offset, c.length), c.free);
    if (c.free) {
      EXPECT_TRUE(b.SetRangeLock(false, c.offset, c.length));
    }
  }
}

TEST_F(DiskFileTest, ManyHeldRecordBytesAreReleasedInAnyOrder) {
  WriteDiskFile("muchos.DAT", "x");
  TFileHandler h;
  Bind(h, "muchos.DAT");
  h.Open();
  const std::int64_t top = 0xFFFFFFFELL;
  constexpr int kCount = 20000;
  for (int i = 1; i <= kCount; ++i) ASSERT_TRUE(h.SetRangeLock(true, top - i, 1));
  for (int i = 2; i <= kCount; i += 2) ASSERT_TRUE(h.SetRangeLock(false, top - i, 1));
  EXPECT_FALSE(h.SetRangeLock(true, top - kCount, kCount));  // the odd ones are still held
  for (int i = 1; i <= kCount; i += 2) ASSERT_TRUE(h.SetRangeLock(false, top - i, 1));
  EXPECT_TRUE(h.SetRangeLock(true, top - kCount, kCount));
}

TEST_F(DiskFileTest, ARetriedLockWakesWhenAnotherHandleOfTheProcessReleases) {
  WriteDiskFile("espera.DAT", "x");
  TFileHandler holder, waiter;
  Bind(holder, "espera.DAT");
  Bind(waiter, "espera.DAT");
  holder.Open();
  waiter.Open();
  const std::int64_t byte = 0xFFFFFFFFLL;
  ASSERT_TRUE(holder.SetRangeLock(true, byte, 1));
  // Never released: every attempt fails.
  EXPECT_FALSE(waiter.RetryRangeLock(3, 1, [&] { return waiter.SetRangeLock(true, byte, 1); }));
  // Released meanwhile: the waiter does not sit out its 20-second pause.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder.SetRangeLock(false, byte, 1);
  });
  const auto start = std::chrono::steady_clock::now();
  int attempts = 0;
  const bool locked = waiter.RetryRangeLock(2, 20000, [&] {
    ++attempts;
    return waiter.SetRangeLock(true, byte, 1);
  });
  const auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_TRUE(locked);
  EXPECT_EQ(attempts, 2);
  EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(DiskFileTest, HoldingAFileLockDoesNotStopTheRegistryForOtherThreads) {
  // A writer holds its file's lock and creates another file (a write
  // guard starting its journal) while another thread opens and closes a
  // handle of the writer's file: the registry must not wait for the
  // writer's lock while holding its own.
  WriteDiskFile("datos.DAT", "x");
  TFileHandler writer;
  Bind(writer, "datos.DAT");
  writer.Open();
  std::promise<void> opened;
  std::future<void> done;
  {
    const TFileObjectLock hold = writer.LockFile();
    done = std::async(std::launch::async, [&] {
      TFileHandler other;
      Bind(other, "datos.DAT");
      opened.set_value();
      other.Open();
      other.Close();
    });
    opened.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the other thread now waits for the file
    auto journal = std::async(std::launch::async, [&] {
      TFileHandler created;
      Bind(created, "datos.JNL");
      created.CreateFile();
      created.Close();
    });
    // The writer's thread is blocked here only by the registry; a wait that
    // does not end means the two locks were taken in opposite orders.
    if (journal.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      std::fprintf(stderr, "the registry waited for a file lock while holding its own\n");
      std::abort();
    }
    journal.get();
  }
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  done.get();
  EXPECT_TRUE(std::filesystem::exists(Path("datos.JNL")));
}

TEST_F(DiskFileTest, StoppingTheRegistryClosesEveryDescriptor) {
  WriteDiskFile("abierto.DAT", "abc");
  TFileHandler h;
  Bind(h, "abierto.DAT", true);
  h.Open();
  const int probe = ::open(Path("abierto.DAT").c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);  // held by our open
  FinalizeSupportLibrary();
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);  // the descriptor was closed
  ::close(probe);
  char buf[3];
  EXPECT_EQ(ErrorCodeOf([&] { h.Read(buf, 3); }), ENGINE_READERR);
  h.Close();
  InitializeSupportLibrary();
}

TEST_F(DiskFileTest, ListingSkipsFoldersAndHiddenFiles) {
  WriteDiskFile("Uno.DAT", "");
  WriteDiskFile("dos.dat", "");
  WriteDiskFile("tres.IDX", "");
  WriteDiskFile(".oculto.DAT", "");
  std::filesystem::create_directory(Path("cuatro.DAT"));
  std::vector<std::string> names;
  ListFiles(names, Path("*.DAT"), false, true);
  EXPECT_EQ(names, (std::vector<std::string>{"Uno.DAT", "dos.dat"}));
  ListFiles(names, Path("*.*"), false, false);
  EXPECT_EQ(names, (std::vector<std::string>{"Uno", "dos", "tres"}));
  ListFiles(names, Path("??s.*"), false, true);
  EXPECT_EQ(names, (std::vector<std::string>{"dos.dat"}));
}

TEST_F(DiskFileTest, AgeAndAttributes) {
  WriteDiskFile("edad.DAT", "x");
  const std::int32_t age = DiskFileAge(Path("edad.DAT"));
  ASSERT_NE(age, -1);
  const int year = 1980 + ((static_cast<std::uint32_t>(age) >> 25) & 0x7F);
  EXPECT_GE(year, 2020);
  EXPECT_EQ(DiskFileAge(Path("falta.DAT")), -1);
  EXPECT_EQ(GetDiskFileAttributes(Path("falta.DAT")), -1);
  EXPECT_EQ(GetDiskFileAttributes(Path("edad.DAT")) & kAttrReadOnly, 0);
  ::chmod(Path("edad.DAT").c_str(), 0400);
  EXPECT_EQ(GetDiskFileAttributes(Path("edad.DAT")) & kAttrReadOnly, kAttrReadOnly);
}

TEST(FileLayerErrors, OperatingSystemErrorsMapToEngineCodes) {
  struct Case {
    int os_error;
    std::int32_t code;
  };
  const Case cases[] = {
      {ENOENT, ENGINE_OSENOENT},    {ENOTDIR, ENGINE_OSENOENT},     {EMFILE, ENGINE_OSEMFILE},
      {EACCES, ENGINE_OSEACCES},    {EWOULDBLOCK, ENGINE_OSEACCES}, {EBADF, ENGINE_OSEBADF},
      {ENOMEM, ENGINE_OSENOMEM},    {ENODEV, ENGINE_OSENODEV},      {EXDEV, ENGINE_OSENOTSAM},
      {EEXIST, ENGINE_TABLEEXISTS}, {EIO, ENGINE_OSUNKNOWN}};
  for (const Case& c : cases) EXPECT_EQ(OSErrorToEngineError(c.os_error), c.code) << c.os_error;
}

TEST(FileLayerErrors, HandlesNeedTheStartedLibrary) {
  ASSERT_FALSE(SupportLibraryStarted());
  TFileHandler h;
  h.SetFileName("/tmp/x");
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), ENGINE_NOTINITIALIZED);
  EXPECT_EQ(ErrorCodeOf([&] { FileExistsEx("x", true); }), ENGINE_NOTINITIALIZED);
}

TEST_F(DiskFileTest, HandleErrorsCarryTheSystemErrorAndTheName) {
  TFileHandler h;
  h.SetFileName(Path("sub/none/x.DAT"));
  try {
    h.CreateFile();
    FAIL();
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_OSENOENT);
    EXPECT_EQ(e.OSErrorCode(), ENOENT);
    EXPECT_EQ(e.ErrorTable(), Path("sub/none/x.DAT"));
  }
}

}  // namespace
}  // namespace engine::testing
