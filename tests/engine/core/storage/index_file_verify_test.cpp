// The index file header's checks: the first-open check refuses each kind of
// damage, verification logs it, and repair logs, mends and leaves a header
// that verifies clean (except the page pointers, which the index rebuild
// mends).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

using Lines = std::vector<std::string>;

// Fixture for tests that damage a stored header, reopen the file and compare the lines the check
// logs. SetUp leaves T.IDX with a named index in slot 1 and a text index over the memo field, so
// slots of different kinds can be damaged through PatchHeader. PatchHeader has to run before
// OpenFile, because the tests examine the header that the opened object read.
class IndexVerifyTest : public IndexFileTest {
 protected:
  void SetUp() override {
    IndexFileTest::SetUp();
    // These wide fields belong to no index at first. They exist so that one test row can build a
    // key too large to keep.
    a_ = table_.AddField("A", dtString, 250);
    b_ = table_.AddField("B", dtString, 250);
    c_ = table_.AddField("C", dtString, 250);
    auto file = NewFile();
    file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
    // The descriptor is read, changed and stored back, so the text slot keeps its name and key
    // size and gains only its field list.
    TEngineIndexDesc text = file->GetIndexDesc(kTextIndexSlot);
    text.FieldNumbers[0] = memo_;
    text.FieldCount = 1;
    file->SetIndexDesc(kTextIndexSlot, text);
    file->WriteHeader(true);
  }

  // Each call uses a fresh cursor, so the returned lines come from this pass alone. The pass or
  // fail result goes out through the optional pointer.
  Lines Verify(TIndexFile& file, bool verify_only, bool* passed = nullptr) {
    FakeFileCursor cursor;
    const bool result = file.VerifyHeader(cursor, verify_only);
    if (passed != nullptr) *passed = result;
    return cursor.log;
  }

  std::uint16_t a_ = 0, b_ = 0, c_ = 0;
};

// This is the baseline for the other tests: since the header from SetUp logs nothing, a line seen
// elsewhere comes from the damage done there.
TEST_F(IndexVerifyTest, SoundHeaderPassesEveryCheckWithoutALine) {
  auto file = OpenFile();
  EXPECT_NO_THROW(file->ValidateHeader());
  bool passed = false;
  EXPECT_TRUE(Verify(*file, true, &passed).empty());
  EXPECT_TRUE(passed);
  // The copy is taken before the repair pass. Only the slots are compared afterwards, as the pass
  // marks the header changed even when it finds nothing to mend.
  const TIndexFileHeader before = file->Header();
  EXPECT_TRUE(Verify(*file, false, &passed).empty());
  EXPECT_TRUE(passed);
  EXPECT_TRUE(file->HeaderChanged());  // a repair pass always rewrites
  EXPECT_EQ(std::memcmp(before.Slots, file->Header().Slots, sizeof before.Slots), 0);
}

// One row of the damage table: how to spoil a good header, and the exact lines, in order, that a
// verify pass and then a repair pass must log. An empty list also means that the pass must report
// success.
struct DamageCase {
  const char* name;
  // The wide fields' numbers come in as arguments because the table assigns them at run time, in
  // SetUp.
  std::function<void(TIndexFileHeader&, std::uint16_t a, std::uint16_t b, std::uint16_t c)> damage;
  Lines verify;
  Lines repair;
  bool mended;  // the repair leaves a header that verifies clean
  // Optional check of the repaired header, run before the second verification; a row without one
  // leaves it null.
  std::function<void(const TIndexFile&)> after = nullptr;
};

// Each row takes one file through refusal, a verify pass, a repair pass and, where the repair is
// complete, a second verify. The order matters, since the repair pass must still meet the damage
// that the verify pass reported.
TEST_F(IndexVerifyTest, EachDamageIsRefusedLoggedAndMended) {
  const std::string fixed = ", error fixed";
  const DamageCase cases[] = {
      {"name starting with a digit",
       [](TIndexFileHeader& h, auto, auto, auto) { PutShortString(h.Slots[1].Name, "1Nombre"); },
       {"Invalid index name for index 1Nombre"},
       {"Invalid index name for index 1Nombre" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_EQ(GetShortString(f.GetIndexDesc(1).Name), "_1Nombre"); }},
      {"two names equal but for case",
       [](TIndexFileHeader& h, auto, auto, auto) {
         // Copying slot 1 leaves the name as the only fault. The names differ in case and in a
         // trailing space and still clash. Verifying reports both, as each duplicates the other;
         // repairing renames the first to _PorNombre, which ends the clash before the second is
         // reached, so one line is logged.
         h.Slots[2] = h.Slots[1];
         PutShortString(h.Slots[2].Name, "PORNOMBRE ");
         h.IndexCount = 2;
       },
       {"Duplicate index name for index PorNombre", "Duplicate index name for index PORNOMBRE "},
       {"Duplicate index name for index PorNombre" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_EQ(GetShortString(f.GetIndexDesc(1).Name), "_PorNombre"); }},
      {"hole before a key field",
       [](TIndexFileHeader& h, auto, auto, auto) {
         // The only field moves from position 0 to 1, leaving a zero in front. FieldCount stays 1,
         // which still matches the one real field, so no count line is expected.
         h.Slots[1].FieldNumbers[1] = h.Slots[1].FieldNumbers[0];
         h.Slots[1].FieldNumbers[0] = 0;
       },
       {"Invalid field number 0 in index PorNombre"},
       {"Invalid field number 0 in index PorNombre, error fixed and field removed from index"},
       true,
       [](const TIndexFile& f) { EXPECT_NE(f.GetIndexFields(1)[0], 0); }},
      {"key field that does not exist",
       [](TIndexFileHeader& h, auto, auto, auto) {
         // FieldCount agrees with the two listed numbers, yet a second line is expected because
         // only existing fields count: field 99 drops out, one remains, and the repair sets the
         // count to 1.
         h.Slots[1].FieldNumbers[1] = 99;
         h.Slots[1].FieldCount = 2;
       },
       {"Invalid field number 99 in index PorNombre", "Invalid key field count of 2 for index PorNombre"},
       {"Invalid field number 99 in index PorNombre, error fixed and field removed from index",
        "Invalid key field count of 2 for index PorNombre" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_EQ(f.GetIndexDesc(1).FieldCount, 1); }},
      {"key of 600 bytes over three wide fields",
       [](TIndexFileHeader& h, auto a, auto b, auto c) {
         // Each wide field adds 252 bytes to the key, and 3 * 252 gives the 756 in the message.
         // The stored 600 matches neither that sum nor an allowed size.
         h.Slots[1].FieldNumbers[0] = a;
         h.Slots[1].FieldNumbers[1] = b;
         h.Slots[1].FieldNumbers[2] = c;
         h.Slots[1].FieldCount = 3;
         h.Slots[1].KeySize = 600;
       },
       // Verifying sets no drop flag, so the stored key size is reported too.
       {"Invalid key size of 756 for index PorNombre", "Invalid key size of 600 for index PorNombre"},
       {"Invalid key size of 756 for index PorNombre, error fixed and index removed"},
       true,
       [](const TIndexFile& f) {
         // The index count falls from 1 to 0, but slot 1 can still be read and keeps its name.
         EXPECT_EQ(f.GetIndexCount(), 0);
         EXPECT_EQ(GetShortString(f.GetIndexDesc(1).Name), "PorNombre");  // parked
       }},
      {"primary flag set over a primary key",
       [](TIndexFileHeader& h, auto, auto, auto) { h.NoPrimaryIndex = 1; },
       {"Invalid internal primary index flag in header"},
       {"Invalid internal primary index flag in header" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_FALSE(f.GetNoPrimaryIndex()); }},
      {"primary index without key fields",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[0] = TEngineIndexDesc{}; },
       {"Invalid internal primary index flag in header"},
       {"Invalid internal primary index flag in header" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_TRUE(f.GetNoPrimaryIndex()); }},
      {"key size that does not fit its fields",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[1].KeySize = 20; },
       {"Invalid key size of 20 for index PorNombre"},
       {"Invalid key size of 20 for index PorNombre" + fixed},
       true,
       [](const TIndexFile& f) { EXPECT_EQ(+f.GetIndexDesc(1).KeySize, 26); }},
      {"key field count",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[1].FieldCount = 3; },
       {"Invalid key field count of 3 for index PorNombre"},
       {"Invalid key field count of 3 for index PorNombre" + fixed},
       true},
      {"root page past the file",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[1].RootPage = 5; },
       {"Invalid root page pointer for index PorNombre"},
       {"Invalid root page pointer for index PorNombre" + fixed},
       false},
      {"negative free page",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[0].FreePage = -3; },
       {"Invalid free page pointer for index "},
       {"Invalid free page pointer for index " + fixed},
       false},
      {"data root page of the text index",
       [](TIndexFileHeader& h, auto, auto, auto) { h.Slots[kTextIndexSlot].DataRootPage = 1; },
       {"Invalid data root page pointer for index Sys Text"},
       {"Invalid data root page pointer for index Sys Text" + fixed},
       false},
      {"text index field that does not exist",
       [](TIndexFileHeader& h, auto, auto, auto) {
         // The valid memo field stays in position 0, so one field remains once 77 is removed, and
         // the stored count of 2 is reported as well.
         h.Slots[kTextIndexSlot].FieldNumbers[1] = 77;
         h.Slots[kTextIndexSlot].FieldCount = 2;
       },
       {"Invalid field number 77 in index Sys Text", "Invalid key field count of 2 for index Sys Text"},
       {"Invalid field number 77 in index Sys Text, error fixed and field removed from index",
        "Invalid key field count of 2 for index Sys Text" + fixed},
       true},
      {"internal indexes lost their shape",
       [](TIndexFileHeader& h, auto, auto, auto) {
         // ValidateHeader refuses these changes, but both passes stay silent and report success.
         // Only the checks below show that the repair restored the sizes and the name.
         h.Slots[kRecordIdIndexSlot].KeySize = 9;
         PutShortString(h.Slots[kTextIndexSlot].Name, "Otro");
         h.Slots[kTextIndexSlot].KeySize = 70;
       },
       {},
       {},
       true,
       [](const TIndexFile& f) {
         EXPECT_EQ(+f.GetIndexDesc(kRecordIdIndexSlot).KeySize, 5);
         EXPECT_EQ(+f.GetIndexDesc(kTextIndexSlot).KeySize, 68);
         EXPECT_EQ(GetShortString(f.GetIndexDesc(kTextIndexSlot).Name), "Sys Text");
       }},
  };
  // Each row starts again from these bytes, so neither damage nor repairs carry over to the next.
  const std::string pristine = dir_.ReadFile("T.IDX");
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.WriteFile("T.IDX", pristine);
    PatchHeader([&](TIndexFileHeader& h) { c.damage(h, a_, b_, c_); });
    auto file = OpenFile();
    EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);

    // The whole header is copied, not just its slots, because a verify pass may not alter any byte
    // of it.
    const TIndexFileHeader before = file->Header();
    bool passed = true;
    EXPECT_EQ(Verify(*file, true, &passed), c.verify);
    EXPECT_EQ(passed, c.verify.empty());
    EXPECT_EQ(std::memcmp(&before, &file->Header(), sizeof before), 0) << "verification changed the header";

    EXPECT_EQ(Verify(*file, false, &passed), c.repair);
    EXPECT_EQ(passed, c.repair.empty());
    EXPECT_TRUE(file->HeaderChanged());
    if (c.after) c.after(*file);
    // Rows with a bad page pointer skip this part, as their repair does not promise a header that
    // verifies clean.
    if (c.mended) {
      EXPECT_TRUE(Verify(*file, true, &passed).empty());
      EXPECT_TRUE(passed);
      EXPECT_NO_THROW(file->ValidateHeader());
    }
    // Closed before the next row overwrites T.IDX.
    file->Close();
  }
}

// A name in slot 0 is refused on opening but never logged. The verify pass must leave the name in
// place, and only the repair pass blanks it.
TEST_F(IndexVerifyTest, SlotZeroWithANameIsMendedWithoutALine) {
  PatchHeader([](TIndexFileHeader& h) { PutShortString(h.Slots[0].Name, "Primario"); });
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  bool passed = false;
  EXPECT_TRUE(Verify(*file, true, &passed).empty());
  EXPECT_EQ(GetShortString(file->GetIndexDesc(0).Name), "Primario");
  EXPECT_TRUE(Verify(*file, false, &passed).empty());
  EXPECT_EQ(GetShortString(file->GetIndexDesc(0).Name), "");
  EXPECT_NO_THROW(file->ValidateHeader());
}

TEST_F(IndexVerifyTest, MissingPrimaryFieldEndsTheListSilentlyWithoutAPrimaryIndex) {
  PatchHeader([](TIndexFileHeader& h) {
    // The flag has to be set: with it clear, an empty slot 0 draws the primary index flag line, as
    // in the table above. With it set, the unknown field 55 draws no line, unlike field 99 in slot
    // 1.
    h.NoPrimaryIndex = 1;
    h.Slots[0] = TEngineIndexDesc{};
    h.Slots[0].FieldNumbers[0] = 55;  // a field that does not exist
  });
  auto file = OpenFile();
  bool passed = false;
  EXPECT_TRUE(Verify(*file, true, &passed).empty());
  EXPECT_TRUE(passed);
}

TEST_F(IndexVerifyTest, RepairedHeaderReachesTheFile) {
  PatchHeader([](TIndexFileHeader& h) { h.Slots[1].KeySize = 20; });
  {
    auto file = OpenFile();
    // The repair changes the header held in memory, so WriteHeader must follow for the second
    // object to read the mended key size.
    Verify(*file, false);
    EXPECT_TRUE(file->WriteHeader(false));
  }
  auto file = OpenFile();
  EXPECT_NO_THROW(file->ValidateHeader());
  EXPECT_EQ(+file->GetIndexDesc(1).KeySize, 26);
}

// The temporary index lands in slot 2, behind PorNombre. The main file is so short that the table
// above has even page 1 refused as a data root, so this root passes only if it is measured against
// the temporary index's own pages.
TEST_F(IndexVerifyTest, TemporaryIndexPagesAreCheckedAgainstTheirOwnFile) {
  auto file = OpenFile();
  TEngineIndexDesc temp = MakeIndex(table_, "Temporal", {id_});
  temp.Temporary = 1;
  file->AddIndex(temp);
  TPagePin page(*file, file->AllocatePage(2, &cursor_));
  file->SetRootPage(2, page->PageNo());
  // The pin is needed only until the page number has been stored as the root.
  page.Release();
  bool passed = false;
  EXPECT_TRUE(Verify(*file, true, &passed).empty());
  EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace engine::storage_testing
