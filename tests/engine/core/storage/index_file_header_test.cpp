// The index file's header: a new file, the header values and their setters,
// the descriptor slots, and the encrypted layout of the header.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

// Tests the header of an index file from three sides: the getters of an open handle, the raw bytes
// on disk, and a second handle that opens the same file. Setters and index definitions change only
// the header in memory and mark it changed. WriteHeader carries it to disk, so a test writes the
// header before it looks there through DiskHeader or OpenFile. Nearly all tests start from
// NewFile, which has already forced one write and leaves a clean header. Slot 0 holds the primary
// index, slots 1 to 30 the secondary ones, and slots 31 and 32 the internal ones.
TEST_F(IndexFileTest, NewFileIsOneHeaderPageNamingTheInternalIndexes) {
  auto file = NewFile("T.IDX", false);
  file->Close();
  ASSERT_EQ(dir_.FileSize("T.IDX"), 4096u);
  const std::string bytes = dir_.ReadFile("T.IDX");
  EXPECT_EQ(bytes[8], 5);                         // Version
  EXPECT_EQ(bytes.substr(9, 4), Le32(1));         // NextPage
  EXPECT_EQ(bytes[13], 0);                        // IndexCount
  EXPECT_EQ(bytes.substr(0, 4), Le32(1));         // ChangeCount after one write
  // The descriptors start at byte 14 and take 120 bytes each. Slot 31 therefore starts at 3734 and
  // slot 32 at 3854, and the 33 slots end at 3974, where the record count follows.
  const std::size_t slot31 = 14 + 120 * 31;
  const std::size_t slot32 = 14 + 120 * 32;
  // A name is stored as a length byte and then its characters: 0x0b is 11, the length of "Sys
  // Deleted", which makes 12 bytes to compare.
  EXPECT_EQ(bytes.substr(slot31, 12), std::string("\x0bSys Deleted", 12));
  // The explicit length of 2 is needed because the second byte is zero; without it the expected
  // string would end after the first byte.
  EXPECT_EQ(bytes.substr(slot31 + 31, 2), std::string("\x05\x00", 2));  // KeySize 5
  EXPECT_EQ(bytes[slot31 + 36], 0);                                     // Compression NONE
  EXPECT_EQ(bytes.substr(slot32, 9), std::string("\x08Sys Text", 9));
  EXPECT_EQ(bytes.substr(slot32 + 31, 2), std::string("\x44\x00", 2));  // KeySize 68
  EXPECT_EQ(bytes[slot32 + 36], 3);                                     // Compression FULL
  EXPECT_EQ(bytes.substr(3974, 4), Le32(0));                            // RecordCount
  EXPECT_EQ(bytes[3979], 1);  // written with the header-changed flag of the new file
  // Everything past the slots' names and sizes is zero.
  for (std::size_t i = 3980; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(IndexFileTest, DataPageExistsOnlyOnceSomethingWritesOne) {
  auto file = NewFile();
  EXPECT_EQ(file->GetPageCount(), 0);
  file->WritePages(false);
  EXPECT_EQ(dir_.FileSize("T.IDX"), 4096u);
  {
    // The block ends the writer before the page is looked at and written, so nothing is still held
    // by the stream when WritePages runs.
    TDataPageWriter writer(*file, kTextIndexSlot, &cursor_);
    ASSERT_TRUE(writer.Begin());
    const std::int32_t words = 0;
    ASSERT_TRUE(writer.WriteItem(&words, sizeof words));
  }
  EXPECT_EQ(file->GetDataRootPage(kTextIndexSlot), 1);
  EXPECT_TRUE(file->WritePages(false));
  file->WriteHeader(false);
  file->Close();
  EXPECT_EQ(dir_.FileSize("T.IDX"), 8192u);
  // Page n lies at n * 4096 because the header fills the first block; page 1 is everything from
  // byte 4096 on.
  const std::string page = dir_.ReadFile("T.IDX").substr(4096);
  EXPECT_EQ(page[0], 4);                                         // data page
  EXPECT_EQ(page.substr(1, 2), std::string("\x01\x00", 2));      // holds data
  // The unary plus yields a plain value. EXPECT_EQ takes its arguments by reference, and this
  // field lies unaligned in the header (3854 + 96 = 3950), so it should not be bound directly.
  EXPECT_EQ(+DiskHeader().Slots[kTextIndexSlot].DataRootPage, 1);
}

TEST_F(IndexFileTest, ReopenedHeaderKeepsEveryValue) {
  {
    auto file = NewFile();
    file->SetRecordCount(7);
    file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
    file->SetRootPage(1, 0);
    file->WriteHeader(false);
  }
  auto file = OpenFile();
  EXPECT_EQ(file->GetRecordCount(), 7);
  // The count covers secondary indexes only. The primary index on ID sits in slot 0 and is not
  // included, so "PorNombre" is number 1 and also slot 1.
  EXPECT_EQ(file->GetIndexCount(), 1);
  EXPECT_EQ(GetShortString(file->GetIndexDesc(1).Name), "PorNombre");
  EXPECT_EQ(file->GetIndexDesc(0).Unique, 1);
  EXPECT_FALSE(file->HeaderChanged());
  EXPECT_NO_THROW(file->ValidateHeader());
}

// Both functions start from what the getter returns at the time of the call. All rows run on one
// file, so a row must not rely on fixed values that an earlier row may have changed.
struct SetterCase {
  const char* name;
  std::function<void(TIndexFile&)> same;     // sets the value it already has
  std::function<void(TIndexFile&)> changed;  // sets another value
};

TEST_F(IndexFileTest, SettersMarkTheHeaderOnlyWhenAValueChanges) {
  const SetterCase cases[] = {
      {"RecordCount", [](TIndexFile& f) { f.SetRecordCount(f.GetRecordCount()); },
       [](TIndexFile& f) { f.SetRecordCount(f.GetRecordCount() + 3); }},
      {"IndexCount", [](TIndexFile& f) { f.SetIndexCount(f.GetIndexCount()); },
       [](TIndexFile& f) { f.SetIndexCount(static_cast<std::uint8_t>(f.GetIndexCount() + 1)); }},
      {"RootPage", [](TIndexFile& f) { f.SetRootPage(0, f.GetRootPage(0)); },
       [](TIndexFile& f) { f.SetRootPage(0, f.GetRootPage(0) + 1); }},
      {"FreePage", [](TIndexFile& f) { f.SetFreePage(2, f.GetIndexDesc(2).FreePage); },
       [](TIndexFile& f) { f.SetFreePage(2, f.GetIndexDesc(2).FreePage + 1); }},
      {"DataRootPage", [](TIndexFile& f) { f.SetDataRootPage(32, f.GetDataRootPage(32)); },
       [](TIndexFile& f) { f.SetDataRootPage(32, f.GetDataRootPage(32) + 1); }},
      {"NextPage", [](TIndexFile& f) { f.SetNextPage(0, f.GetNextPage(0)); },
       [](TIndexFile& f) { f.SetNextPage(0, f.GetNextPage(0) + 1); }},
      {"NoPrimaryIndex", [](TIndexFile& f) { f.SetNoPrimaryIndex(f.GetNoPrimaryIndex()); },
       [](TIndexFile& f) { f.SetNoPrimaryIndex(!f.GetNoPrimaryIndex()); }},
  };
  auto file = NewFile();
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The forced write clears the mark left by the previous row. Without it the check after `same`
    // would fail from the second row on.
    file->WriteHeader(true);
    ASSERT_FALSE(file->HeaderChanged());
    c.same(*file);
    EXPECT_FALSE(file->HeaderChanged());
    c.changed(*file);
    EXPECT_TRUE(file->HeaderChanged());
  }
}

TEST_F(IndexFileTest, RecordCountStepsAlwaysMarkTheHeader) {
  auto file = NewFile();
  file->WriteHeader(true);
  file->IncRecordCount();
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_EQ(file->GetRecordCount(), 1);
  // An unforced write is enough because the increment has set the mark. It clears the mark again,
  // so the check below can only be met by DecRecordCount itself.
  file->WriteHeader(false);
  file->DecRecordCount();
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_EQ(file->GetRecordCount(), 0);
}

TEST_F(IndexFileTest, WriteHeaderWritesOnlyWhenChangedOrForced) {
  auto file = NewFile();
  const std::int32_t count = file->GetChangeCount();
  // NewFile has just written the header, so there is nothing to write: the call returns false and
  // leaves the change counter alone.
  EXPECT_FALSE(file->WriteHeader(false));
  EXPECT_EQ(file->GetChangeCount(), count);
  EXPECT_TRUE(file->WriteHeader(true));
  EXPECT_EQ(file->GetChangeCount(), count + 1);
  EXPECT_EQ(+DiskHeader().ChangeCount, count + 1);
  // The byte on disk is the mark as it stood when the write began. A forced write of a clean
  // header stores 0, while the first write of a new file stores 1.
  EXPECT_EQ(DiskHeader().HeaderChanged, 0);  // forced without a change
  file->BumpChangeCount();
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_GT(table_.written_count, 0);
}

TEST_F(IndexFileTest, FreePageFallsBackToTheSlotsNextPage) {
  auto file = NewFile();
  // With no free chain in the slot, the answer is the page that would be appended next, which is
  // page 1 in a file without pages.
  EXPECT_EQ(file->GetFreePage(0), 1);
  file->SetNextPage(0, 9);
  EXPECT_EQ(file->GetFreePage(0), 9);
  file->SetFreePage(0, 4);
  EXPECT_EQ(file->GetFreePage(0), 4);
  // The page count is NextPage - 1, here 9 - 1 = 8. The head of the free chain has no part in it.
  EXPECT_EQ(file->GetPageCount(), 8);
}

// Byte ranges of a descriptor and whether SetNoPrimaryIndex clears them.
struct SlotRange {
  std::size_t offset;
  std::size_t length;
  bool cleared;
};

TEST_F(IndexFileTest, SettingNoPrimaryIndexClearsSlotZeroButItsChains) {
  {
    auto file = NewFile("T.IDX", false);
  }
  // Every byte of slot 0 set, so that each cleared byte shows.
  PatchHeader([](TIndexFileHeader& h) { std::memset(&h.Slots[0], 0x5A, sizeof h.Slots[0]); });
  // Opening accepts the patched slot as it is, since checking the header is the separate
  // ValidateHeader call, which this test does not make.
  auto file = OpenFile();
  file->SetNoPrimaryIndex(true);
  EXPECT_TRUE(file->GetNoPrimaryIndex());
  EXPECT_TRUE(file->HeaderChanged());
  const TEngineIndexDesc slot = file->GetIndexDesc(0);
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&slot);
  // The ranges follow one another without gaps. The name is cleared by its length byte alone, so
  // its 30 characters stay in place and still count as an empty name.
  const SlotRange ranges[] = {
      {0, 1, true},     // name length
      {1, 30, false},   // name characters
      {31, 2, true},    // KeySize
      {33, 1, true},    // Descending
      {34, 1, true},    // CaseInsensitive
      {35, 1, true},    // Unique
      {36, 1, true},    // Compression
      {37, 1, true},    // FieldCount
      {38, 16, true},   // FieldDescending
      {54, 32, true},   // FieldNumbers
      {86, 4, true},    // RootPage
      {90, 4, false},   // FreePage
      {94, 1, true},    // reserved
      {95, 1, false},   // DropFlag
      {96, 4, false},   // DataRootPage
      {100, 1, true},   // NoKeyCounts
      {101, 1, true},   // Temporary
      {102, 18, true},  // reserved
  };
  std::size_t covered = 0;
  for (const SlotRange& r : ranges) {
    covered += r.length;
    for (std::size_t i = r.offset; i < r.offset + r.length; ++i) {
      EXPECT_EQ(raw[i], r.cleared ? 0 : 0x5A) << "byte " << i;
    }
  }
  // The lengths must add up to the 120 bytes of a descriptor. If a field is added or resized, this
  // fails until the table above covers it.
  EXPECT_EQ(covered, sizeof(TEngineIndexDesc));
}

TEST_F(IndexFileTest, PrimaryIndexTakesSlotZeroUniqueWithoutAName) {
  auto file = NewFile("T.IDX", false);
  TEngineIndexDesc desc = MakeIndex(table_, "Ignored", {id_, name_}, false, icDupByte);
  desc.Descending = 1;
  file->SetPrimaryIndex(desc);
  const TEngineIndexDesc slot = file->GetIndexDesc(0);
  EXPECT_EQ(GetShortString(slot.Name), "");
  EXPECT_EQ(slot.Unique, 1);
  // The key size is taken over, not worked out again. MakeIndex built a non-unique descriptor, so
  // the size still includes 4 bytes for the record id although the slot is now unique.
  EXPECT_EQ(+slot.KeySize, +desc.KeySize);
  EXPECT_EQ(slot.Descending, 1);
  EXPECT_EQ(slot.Compression, icDupByte);
  EXPECT_EQ(slot.FieldCount, 2);
  EXPECT_FALSE(file->GetNoPrimaryIndex());
  // A second definition is refused while slot 0 holds a primary index, even when it is the same
  // descriptor.
  EXPECT_EQ(ErrorCodeOf([&] { file->SetPrimaryIndex(desc); }), ENGINE_PRIMARYKEYREDEFINE);
}

TEST_F(IndexFileTest, PrimaryIndexWithoutFieldsMeansNoPrimaryIndex) {
  auto file = NewFile("T.IDX", false);
  TEngineIndexDesc desc{};
  // A zeroed descriptor has a FieldCount of 0, and that makes the call set the flag instead of
  // raising an error.
  file->SetPrimaryIndex(desc);
  EXPECT_TRUE(file->GetNoPrimaryIndex());
}

struct AddIndexErrorCase {
  const char* name;
  // Builds the descriptor when the row runs, from the table and the numbers of ID, NOMBRE and
  // NOTAS in that order.
  std::function<TEngineIndexDesc(const IndexTableContext&, std::uint16_t, std::uint16_t, std::uint16_t)> desc;
  TEngineErrorCode code;
};

TEST_F(IndexFileTest, AddIndexRefusesBadDefinitionsAndChangesNothing) {
  const AddIndexErrorCase cases[] = {
      {"empty name", [](auto& t, auto, auto n, auto) { return MakeIndex(t, "", {n}); }, ENGINE_INDEXNAMEREQUIRED},
      {"digit first", [](auto& t, auto, auto n, auto) { return MakeIndex(t, "1Nombre", {n}); },
       ENGINE_INVALIDINDEXNAME},
      {"blank first", [](auto& t, auto, auto n, auto) { return MakeIndex(t, "  ", {n}); }, ENGINE_INVALIDINDEXNAME},
      {"same name other case", [](auto& t, auto, auto n, auto) { return MakeIndex(t, " pornombre ", {n}); },
       ENGINE_INDEXEXISTS},
      {"blob key field", [](auto& t, auto, auto, auto m) { return MakeIndex(t, "PorNotas", {m}); },
       ENGINE_SEARCHCOLREQD},
      {"seventeen fields",
       [](auto& t, auto i, auto, auto) {
         // Only the count is raised to 17. FieldNumbers has room for 16 numbers (32 bytes of 2
         // each), so passing 17 fields to MakeIndex would write past its end.
         TEngineIndexDesc d = MakeIndex(t, "Muchos", {i});
         d.FieldCount = 17;
         return d;
       },
       ENGINE_INDEXLIMIT},
  };
  auto file = NewFile();
  // The row "same name other case" needs this index. Its name " pornombre " has to collide despite
  // the different case and the blanks around it.
  file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
  for (const AddIndexErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TIndexFileHeader before = file->Header();
    EXPECT_EQ(ErrorCodeOf([&] { file->AddIndex(c.desc(table_, id_, name_, memo_)); }), c.code);
    // Comparing the whole header shows that a definition is refused before any part of it is
    // stored, including the count and the changed mark.
    EXPECT_EQ(std::memcmp(&before, &file->Header(), sizeof before), 0);
  }
}

TEST_F(IndexFileTest, ThirtyFirstSecondaryIndexIsRefused) {
  auto file = NewFile();
  // Thirty indexes fill slots 1 to 30. The next slot belongs to "Sys Deleted", so there is no room
  // for a thirty-first.
  for (int i = 0; i < 30; ++i) file->AddIndex(MakeIndex(table_, "Idx" + std::to_string(i), {name_}));
  EXPECT_EQ(file->GetIndexCount(), 30);
  EXPECT_EQ(ErrorCodeOf([&] { file->AddIndex(MakeIndex(table_, "Otro", {name_})); }), ENGINE_INDEXLIMIT);
  EXPECT_TRUE(file->FindIndexByName("idx29"));
  EXPECT_FALSE(file->FindIndexByName("Otro"));
  EXPECT_EQ(file->FindIndexSlot("IDX0"), 1);
}

TEST_F(IndexFileTest, RemovedIndexIsParkedAndItsFreeChainInherited) {
  auto file = NewFile();
  for (int i = 1; i <= 30; ++i) file->AddIndex(MakeIndex(table_, "Idx" + std::to_string(i), {name_}));
  file->SetFreePage(5, 0);  // slot 5 ("Idx5") gets a free chain of its own
  file->SetNextPage(0, 20);
  // NextPage was raised to 20 first, so 17 is the number of a page the file already counts.
  file->SetFreePage(5, 17);
  file->RemoveIndex(5, true);
  EXPECT_EQ(file->GetIndexCount(), 29);
  for (std::size_t s = 5; s <= 29; ++s) {
    // Slots 6 to 30 have each moved down by one: slot 5 now holds "Idx6" and slot 29 holds
    // "Idx30". The removed descriptor goes to slot 30, just past the new count, where a search by
    // name does not find it.
    EXPECT_EQ(GetShortString(file->GetIndexDesc(s).Name), "Idx" + std::to_string(s + 1));
  }
  EXPECT_EQ(GetShortString(file->GetIndexDesc(30).Name), "Idx5");
  EXPECT_FALSE(file->FindIndexByName("Idx5"));
  file->AddIndex(MakeIndex(table_, "Nuevo", {id_}));
  EXPECT_EQ(file->GetIndexCount(), 30);
  EXPECT_EQ(GetShortString(file->GetIndexDesc(30).Name), "Nuevo");
  // The new index overwrites the parked descriptor but keeps its free page, so the pages of the
  // removed index can be used again.
  EXPECT_EQ(+file->GetIndexDesc(30).FreePage, 17);
}

TEST_F(IndexFileTest, SetIndexDescKeepsTheSlotsChainsAndCutsTheRest) {
  auto file = NewFile();
  file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
  file->SetNextPage(0, 10);
  file->SetFreePage(1, 3);
  file->SetDataRootPage(1, 4);
  file->SetRootPage(1, 5);
  TEngineIndexDesc desc = MakeIndex(table_, "Cambiado", {id_}, true);
  desc.Reserved94 = 7;
  desc.Reserved102[3] = 9;
  desc.RootPage = 8;
  file->SetIndexDesc(1, desc);
  const TEngineIndexDesc slot = file->GetIndexDesc(1);
  EXPECT_EQ(GetShortString(slot.Name), "Cambiado");
  EXPECT_EQ(slot.Unique, 1);
  // Neither the old root 5 nor the 8 in the descriptor survives. A changed definition starts
  // without a tree, while the free chain and the data pages stay with the slot.
  EXPECT_EQ(+slot.RootPage, 0);
  EXPECT_EQ(+slot.FreePage, 3);
  EXPECT_EQ(+slot.DataRootPage, 4);
  EXPECT_EQ(slot.Reserved94, 0);
  EXPECT_EQ(slot.Reserved102[3], 0);

  TEngineIndexDesc rename = MakeIndex(table_, "Otro", {name_, id_});
  file->SetIndexNameAndFields(1, rename);
  EXPECT_EQ(GetShortString(file->GetIndexDesc(1).Name), "Otro");
  EXPECT_EQ(file->GetIndexFields(1)[1], id_);
  // The size remains that of the unique key on ID, although the new field list with two fields and
  // a record id would need a longer key.
  EXPECT_EQ(+file->GetIndexDesc(1).KeySize, +desc.KeySize);  // not copied
}

TEST_F(IndexFileTest, RemovingThePrimaryIndexSetsTheFlag) {
  auto file = NewFile();
  file->WriteHeader(true);
  file->RemoveIndex(0, true);
  EXPECT_TRUE(file->GetNoPrimaryIndex());
  EXPECT_EQ(+file->GetIndexDesc(0).KeySize, 0);
  EXPECT_TRUE(file->HeaderChanged());
}

TEST_F(IndexFileTest, TemporaryIndexNeverReachesTheFile) {
  auto file = NewFile();
  file->AddIndex(MakeIndex(table_, "Fijo", {name_}));
  TEngineIndexDesc temp = MakeIndex(table_, "Temporal", {id_});
  temp.Temporary = 1;
  file->AddIndex(temp);
  EXPECT_TRUE(file->HasTempFile());
  EXPECT_EQ(file->GetIndexCount(), 2);
  file->WriteHeader(true);
  const TIndexFileHeader disk = DiskHeader();
  // The write leaves the temporary index out of both the count and the slots, so the file holds 1
  // where memory holds 2.
  EXPECT_EQ(disk.IndexCount, 1);
  EXPECT_EQ(GetShortString(disk.Slots[1].Name), "Fijo");
  EXPECT_EQ(+disk.Slots[2].KeySize, 0);
  EXPECT_EQ(GetShortString(disk.Slots[2].Name), "");
  // In memory the index stays.
  EXPECT_EQ(file->GetIndexCount(), 2);
  file->Close();
  EXPECT_FALSE(file->HasTempFile());
  // Closing gives up the temporary index together with its page file, and the count falls back to
  // the one index that is on disk.
  EXPECT_EQ(file->GetIndexCount(), 1);
}

TEST_F(IndexFileTest, ReloadedHeaderKeepsThisProcesssTemporaryIndex) {
  NewFile()->Close();
  auto file = OpenFile();
  TEngineIndexDesc temp = MakeIndex(table_, "Temporal", {id_});
  temp.Temporary = 1;
  file->AddIndex(temp);
  // Adding a temporary index changes memory only. The file is as this handle read it, so there is
  // nothing to reload.
  EXPECT_FALSE(file->ReloadHeaderIfChanged());
  {
    // Another handle writes the header (without the temporary index).
    auto other = OpenFile();
    other->SetRecordCount(9);
    other->WriteHeader(false);
  }
  EXPECT_TRUE(file->ReloadHeaderIfChanged());
  EXPECT_EQ(file->GetRecordCount(), 9);
  // The header on disk counts no secondary index. The 1 comes from the temporary index, which is
  // put back into slot 1 after the reload.
  EXPECT_EQ(file->GetIndexCount(), 1);
  EXPECT_EQ(GetShortString(file->GetIndexDesc(1).Name), "Temporal");
  EXPECT_TRUE(file->IsTemporarySlot(1));
  EXPECT_FALSE(file->ReloadHeaderIfChanged());
}

TEST_F(IndexFileTest, EncryptedHeaderIsScrambledWhole) {
  // The flag must be set before NewFile, because the first header write already depends on it.
  table_.encrypted = true;
  {
    auto file = NewFile();
    file->SetRecordCount(12345);
    file->WriteHeader(false);
  }
  const std::string raw = dir_.ReadFile("T.IDX");
  ASSERT_EQ(raw.size(), 4096u);
  // Not the plain header...
  EXPECT_NE(raw[8], 5);
  std::string plain = raw;
  UnscrambleBlock(plain.data(), 4096, kRecordScrambleKey);
  // ...but the whole block unscrambled is.
  EXPECT_EQ(plain[8], 5);
  EXPECT_EQ(plain.substr(3974, 4), Le32(12345));
  EXPECT_EQ(plain.substr(14 + 120 * 31, 12), std::string("\x0bSys Deleted", 12));
  auto file = OpenFile();
  EXPECT_EQ(file->GetRecordCount(), 12345);
  EXPECT_NO_THROW(file->ValidateHeader());
  // Read without the flag the header is refused.
  file->Close();
  table_.encrypted = false;
  // Opening happens inside the call as well, so an error from either step is caught and counts as
  // a refusal.
  EXPECT_NE(ErrorCodeOf([&] { OpenFile()->ValidateHeader(); }), 0);
}

TEST_F(IndexFileTest, TruncateEmptiesEveryChainButKeepsTheCounter) {
  auto file = NewFile();
  file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
  TPagePin page(*file, file->AllocatePage(1, &cursor_));
  page->SetPageType(ptRootLeaf);
  file->SetRootPage(1, page->PageNo());
  page.Release();
  file->WritePages(false);
  file->SetRecordCount(4);
  file->WriteHeader(false);
  const std::int32_t count = file->GetChangeCount();
  // The order matters: the pin is released and the page written before the buffers are dropped, so
  // no page is in use or waiting to be written when the file is cut.
  file->DropPages(false);
  file->Truncate();
  EXPECT_EQ(dir_.FileSize("T.IDX"), 4096u);
  // Truncating neither resets nor raises the counter. The emptied header exists only in memory so
  // far, which is why it is marked changed below.
  EXPECT_EQ(file->GetChangeCount(), count);
  EXPECT_EQ(file->GetRecordCount(), 0);
  EXPECT_EQ(file->GetPageCount(), 0);
  EXPECT_EQ(file->GetRootPage(1), 0u);
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_EQ(file->GetIndexCount(), 1);  // the definitions stay
}

}  // namespace
}  // namespace engine::storage_testing
