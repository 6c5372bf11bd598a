#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/file_objects.h"
#include "engine/files/file_registry_hold.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

class MemoryFileTest : public FileLayerTest {
 protected:
  // A handle on a new in-memory file holding `bytes`.
  void Make(TFileHandler& h, const std::string& name, const std::string& bytes = {}) {
    h.SetInMemory(true);
    h.SetFileName(name);
    h.CreateFile();
    if (!bytes.empty()) h.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  static std::int32_t Capacity(const TFileHandler& h) {
    return static_cast<const TMemoryFile&>(*h.FileObject()).Capacity();
  }
  static std::string Contents(TFileHandler& h) {
    std::string out(static_cast<std::size_t>(h.GetSize()), '\0');
    h.Seek(kSeekFromBeginning, 0);
    h.Read(out.data(), static_cast<std::int32_t>(out.size()));
    return out;
  }
};

TEST_F(MemoryFileTest, OpenOfUnknownNameRaisesNotFound) {
  TFileHandler h;
  h.SetInMemory(true);
  h.SetFileName("Nunca.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), ENGINE_OSENOENT);
  EXPECT_FALSE(h.IsOpen());
}

TEST_F(MemoryFileTest, ShortReadsStopAtTheEndAndRaiseUnlessAccepted) {
  TFileHandler h;
  Make(h, "Corto", std::string(150, 'x'));
  char buf[100];
  h.Seek(kSeekFromBeginning, 90);
  EXPECT_EQ(h.Read(buf, 100, true), 60);
  EXPECT_EQ(h.Seek(kSeekFromCurrent, 0), 150);
  h.Seek(kSeekFromBeginning, 90);
  EXPECT_EQ(ErrorCodeOf([&] { h.Read(buf, 100); }), ENGINE_READERR);
  EXPECT_EQ(ErrorCodeOf([&] { h.Read(buf, -1, true); }), ENGINE_READERR);
  // Beyond the end and before the start nothing comes back.
  h.Seek(kSeekFromBeginning, 151);
  EXPECT_EQ(h.Read(buf, 10, true), 0);
  h.Seek(kSeekFromBeginning, -5);
  EXPECT_EQ(h.Read(buf, 10, true), 0);
}

TEST_F(MemoryFileTest, GrowthFollowsWholePagesWithZeroFill) {
  TFileHandler h;
  Make(h, "Crece");
  h.Seek(kSeekFromBeginning, 5000);
  h.Write("z", 1);
  EXPECT_EQ(h.GetSize(), 5001);
  EXPECT_EQ(Capacity(h), 8192);
  const std::string all = Contents(h);
  EXPECT_EQ(all.substr(0, 5000), std::string(5000, '\0'));
  EXPECT_EQ(all[5000], 'z');
}

TEST_F(MemoryFileTest, ZeroByteWritesTruncateAndExtend) {
  TFileHandler h;
  Make(h, "Trunca", std::string(150, 'a'));
  h.Seek(kSeekFromBeginning, 10);
  EXPECT_EQ(h.Write(nullptr, 0), 0);
  EXPECT_EQ(h.GetSize(), 10);
  EXPECT_EQ(Capacity(h), 4096);  // keeps its capacity
  // Extending again shows zeros, never the bytes cut off before.
  h.Seek(kSeekFromBeginning, 100);
  h.Write(nullptr, 0);
  EXPECT_EQ(Contents(h), std::string(10, 'a') + std::string(90, '\0'));
  h.Seek(kSeekFromBeginning, 20);
  h.Write("b", 1);
  EXPECT_EQ(Contents(h).substr(0, 21), std::string(10, 'a') + std::string(10, '\0') + "b");
  // Cutting 3 bytes from the end, as on a disk file.
  h.Seek(kSeekFromEnd, -3);
  h.Write(nullptr, 0);
  EXPECT_EQ(h.GetSize(), 97);
  // Size 0 releases the buffer.
  h.Seek(kSeekFromBeginning, 0);
  h.Write(nullptr, 0);
  EXPECT_EQ(h.GetSize(), 0);
  EXPECT_EQ(Capacity(h), 0);
}

TEST_F(MemoryFileTest, BadWritesRaiseWithoutChangingTheFile) {
  TFileHandler h;
  Make(h, "Malo", "abc");
  h.Seek(kSeekFromBeginning, -1);
  EXPECT_EQ(ErrorCodeOf([&] { h.Write("x", 1); }), ENGINE_WRITEERR);
  h.Seek(kSeekFromBeginning, std::int64_t{1} << 32);  // beyond what memory files hold
  EXPECT_EQ(ErrorCodeOf([&] { h.Write("x", 1); }), ENGINE_WRITEERR);
  EXPECT_EQ(ErrorCodeOf([&] { h.Write("x", -1); }), ENGINE_WRITEERR);
  EXPECT_EQ(h.GetSize(), 3);
  EXPECT_EQ(Contents(h), "abc");
}

TEST_F(MemoryFileTest, GetSizeKeepsThePosition) {
  TFileHandler h;
  Make(h, "Pos", std::string(50, 'p'));
  h.Seek(kSeekFromBeginning, 7);
  EXPECT_EQ(h.GetSize(), 50);
  EXPECT_EQ(h.Seek(kSeekFromCurrent, 0), 7);
  EXPECT_EQ(h.Seek(9, 100), 7);  // unknown origin: stays
}

TEST_F(MemoryFileTest, ByteRangeLocksConflictWithinTheProcess) {
  TFileHandler a;
  Make(a, "Cerrojos");
  a.Close();
  a.Open();
  TFileHandler b;
  b.SetInMemory(true);
  b.SetFileName("cerrojos");
  b.Open();
  EXPECT_TRUE(a.SetRangeLock(true, 10, 10));
  EXPECT_TRUE(a.SetRangeLock(true, 20, 10));
  EXPECT_FALSE(a.SetRangeLock(true, 15, 10));
  EXPECT_FALSE(b.SetRangeLock(true, 10, 10));
  EXPECT_FALSE(a.SetRangeLock(true, 29, 1));
  EXPECT_FALSE(a.SetRangeLock(false, 10, 5));
  EXPECT_TRUE(a.SetRangeLock(false, 10, 10));
  EXPECT_TRUE(b.SetRangeLock(true, 10, 10));
  // Ranges that do not make sense are refused.
  EXPECT_FALSE(a.SetRangeLock(true, -1, 5));
  EXPECT_FALSE(a.SetRangeLock(true, 100, 0));
  EXPECT_FALSE(a.SetRangeLock(true, INT64_MAX, 2));
  // Top of the 32-bit range, where tables keep their locks.
  EXPECT_TRUE(a.SetRangeLock(true, 0xFFFFFFF0LL, 1));
  // A closing handle lets go of its ranges; the other handle's stay.
  b.Close();
  EXPECT_TRUE(a.SetRangeLock(true, 10, 10));
  EXPECT_FALSE(a.SetRangeLock(true, 25, 1));
}

TEST_F(MemoryFileTest, ExclusiveAndSharedOpens) {
  TFileHandler creator;
  Make(creator, "Compartido", "datos");
  creator.Close();

  TFileHandler a, b, c;
  for (TFileHandler* h : {&a, &b, &c}) {
    h->SetInMemory(true);
    h->SetFileName("Compartido");
  }
  a.Open();
  b.Open();
  EXPECT_EQ(a.HandleId(), 2);  // the creator's handle was 1
  EXPECT_EQ(b.HandleId(), 3);
  c.SetExclusive(true);
  EXPECT_EQ(ErrorCodeOf([&] { c.Open(); }), ENGINE_OSEACCES);
  a.Close();
  b.Close();
  c.Open();
  EXPECT_EQ(c.HandleId(), 4);  // ids never repeat within the object's life
  EXPECT_EQ(ErrorCodeOf([&] { a.Open(); }), ENGINE_OSEACCES);
  c.Close();
  a.Open();
  EXPECT_EQ(Contents(a), "datos");  // kept across closes
}

TEST_F(MemoryFileTest, CreateRenameAndDeleteNeedEveryHandleClosed) {
  TFileHandler h;
  Make(h, "Vivo", "abc");
  TFileHandler other;
  other.SetInMemory(true);
  other.SetFileName("VIVO");
  EXPECT_EQ(ErrorCodeOf([&] { other.CreateFile(); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { other.Rename("Nuevo"); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { other.Delete(); }), ENGINE_OSEACCES);
  h.Close();
  // Re-creating empties the file.
  other.CreateFile();
  EXPECT_EQ(other.GetSize(), 0);
  other.Close();

  TFileHandler taken;
  Make(taken, "Ocupado");
  taken.Close();
  EXPECT_EQ(ErrorCodeOf([&] { other.Rename("  ocupado "); }), ENGINE_TABLEEXISTS);
  other.Rename("Nuevo");
  EXPECT_EQ(other.FileName(), "Nuevo");
  EXPECT_FALSE(FileExistsEx("Vivo", true));
  EXPECT_TRUE(FileExistsEx("nuevo", true));
  other.Delete();
  EXPECT_FALSE(FileExistsEx("Nuevo", true));
  EXPECT_EQ(ErrorCodeOf([&] { other.Delete(); }), ENGINE_OSENOENT);
  EXPECT_EQ(ErrorCodeOf([&] { other.Rename("X"); }), ENGINE_OSENOENT);
}

// Deleting a file drops the registry's reference while the registry still
// holds the file's own lock: the hold must keep the object (and the lock
// inside it) alive until that lock is let go, or the unlock touches freed
// memory (a crash seen once while a query dropped its in-memory result).
TEST_F(MemoryFileTest, TheRegistryHoldKeepsTheLockedObjectAliveUntilItLetsGo) {
  TEngineLock registry;
  std::weak_ptr<TAbstractFile> watched;
  {
    TRegistryHold hold(registry);
    auto owner = std::make_shared<TMemoryFile>("Borrado");
    watched = owner;
    std::shared_ptr<TAbstractFile> taken = hold.Take([&]() -> std::shared_ptr<TAbstractFile> { return owner; });
    ASSERT_EQ(taken, owner);
    // As DeleteFile does: every other reference goes while the hold is held.
    owner.reset();
    taken.reset();
    EXPECT_FALSE(watched.expired());
    // A second thread cannot have the object's lock while the hold has it.
    bool other_got_it = true;
    std::thread([&] {
      std::unique_lock<TEngineLock> lock(watched.lock()->Lock(), std::try_to_lock);
      other_got_it = lock.owns_lock();
    }).join();
    EXPECT_FALSE(other_got_it);
  }
  EXPECT_TRUE(watched.expired());
  // Nothing found: no object lock is taken and the registry lock is held.
  TRegistryHold empty(registry);
  EXPECT_EQ(empty.Take([]() -> std::shared_ptr<TAbstractFile> { return nullptr; }), nullptr);
}

TEST_F(MemoryFileTest, NamesMatchTrimmedIgnoringCaseAndNeverAcrossKinds) {
  TFileHandler h;
  Make(h,
       "Matr\xCD"
       "culas.DAT");
  h.Close();
  EXPECT_TRUE(
      FileExistsEx("  matr\xED"
                   "culas.dat ",
                   true));
  EXPECT_FALSE(
      FileExistsEx("Matr\xCD"
                   "culas.DAT",
                   false));
}

TEST_F(MemoryFileTest, ListingMatchesTheMaskAndDropsFolders) {
  for (const char* name : {"tmp/Uno.DAT", "tmp/Dos.DAT", "tmp/Tres.IDX"}) {
    TFileHandler h;
    Make(h, name);
  }
  std::vector<std::string> list;
  ListFiles(list, "*.dat", true, false);
  EXPECT_EQ(list, (std::vector<std::string>{"Uno", "Dos"}));
  ListFiles(list, "*", true, true);
  EXPECT_EQ(list, (std::vector<std::string>{"Uno.DAT", "Dos.DAT", "Tres.IDX"}));
  ListFiles(list, "tmp/T*", true, true);
  EXPECT_EQ(list, (std::vector<std::string>{"Tres.IDX"}));
}

TEST_F(MemoryFileTest, SettingsCannotChangeWhileOpen) {
  TFileHandler h;
  Make(h, "Fijo");
  EXPECT_EQ(ErrorCodeOf([&] { h.SetFileName("Otro"); }), ENGINE_TABLEOPEN);
  EXPECT_EQ(ErrorCodeOf([&] { h.SetInMemory(false); }), ENGINE_TABLEOPEN);
  EXPECT_EQ(h.FileName(), "Fijo");
}

TEST_F(MemoryFileTest, StoppingTheLibraryDropsMemoryFilesAndStrandedHandlesFailCleanly) {
  TFileHandler h;
  Make(h, "Efimero", "abc");
  FinalizeSupportLibrary();
  char buf[3];
  h.Seek(kSeekFromBeginning, 0);
  EXPECT_EQ(ErrorCodeOf([&] { h.Read(buf, 3); }), ENGINE_READERR);
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), 0);  // already open: nothing to do
  h.Close();
  EXPECT_EQ(ErrorCodeOf([&] { h.Open(); }), ENGINE_NOTINITIALIZED);
  InitializeSupportLibrary();
  EXPECT_FALSE(FileExistsEx("Efimero", true));
}

}  // namespace
}  // namespace engine::testing
