// Data file: the header check of the first open, verify and repair, and
// damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <functional>

#include "engine/core/storage/data_file.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {
namespace {

// Damages the one-table file of SampleDataFileTest through its raw bytes and watches how TDataFile
// takes it. The order matters: write records, let that handle go, change the bytes, then open
// again, so that the new handle meets the damage. The sample record is 80 bytes: 9 of record
// header, 22 for NAME, 35 for PRICE, 9 for NOTES and 5 for QTY, with ID kept inside the record
// header. The literal offsets below rest on a 127-byte file header followed by five 768-byte
// descriptors.
class DataFileVerifyTest : public SampleDataFileTest {
 public:
  DataFileVerifyTest() : SampleDataFileTest("AVERIAS.DAT") {}
  void AddRecords(int count) {
    // The handle is local and ends with this call, so a test can rewrite the file afterwards and
    // have the next open read the new bytes. On a fresh table, three records leave the next slot
    // at 4.
    auto file = OpenFile();
    AppendRecords(*file, count);
  }
  // Changes descriptor `slot` on disk.
  void PatchField(std::size_t slot, const std::function<void(TEngineFieldDesc&)>& change) {
    std::string raw = ReadBytes(path_);
    TEngineFieldDesc desc{};
    // Slots count from 1, so slot 5 starts at 127 + 4 * 768 = 3199. Just this descriptor changes:
    // the record size in the header and the offsets in the other descriptors keep their old
    // values, which is why one patched size can bring several problem lines.
    std::memcpy(&desc, raw.data() + DescriptorOffset(slot), sizeof desc);
    change(desc);
    std::memcpy(raw.data() + DescriptorOffset(slot), &desc, sizeof desc);
    WriteBytes(path_, raw);
  }

};

// The two forms of the lines, and what the repair leaves.
struct VerifyCase {
  const char* what;
  // Runs on the restored, undamaged file while the test holds no TDataFile on it. It receives the
  // fixture so that a row can call AddRecords or PatchField first.
  std::function<void(DataFileVerifyTest&)> damage;
  // The exact log of a verify-only pass, in order. Empty means the header is valid, and then
  // ValidateHeader must raise nothing either.
  std::vector<std::string> verify_lines;
  // The exact log of the repair. VerifyAndRepairLines picks its branch by the last line, so a row
  // whose repair must stop has to build this list with Stopped.
  std::vector<std::string> repair_lines;
  // May be nullptr when the second verify is check enough; the rows whose repair stops never get
  // as far as this call.
  std::function<void(const TDataFile&)> after_repair;
  bool repairable;  // a second verify passes after the repair
};

// A repair line is the verify line with this ending. The two lists still differ in the duplicate
// row, where the first fix makes the second problem disappear.
std::string Fixed(const std::string& line) { return line + ", error fixed"; }

constexpr const char* kStopLine = "Record layout in table header is damaged, repair stopped before changing the table";

// A damaged record layout: the repair logs each problem as one it cannot
// fix, says it stopped, and changes nothing (8961).
std::vector<std::string> Stopped(const std::vector<std::string>& verify_lines) {
  // The stop line follows the complete list, so the repair must go through the whole header before
  // it gives up. Five verify lines, as for a String of 251, become six repair lines.
  std::vector<std::string> lines;
  for (const std::string& line : verify_lines) lines.push_back(line + ", error cannot be fixed");
  lines.push_back(kStopLine);
  return lines;
}

// The rows fall into two groups. Names, constants, decimals, field numbers and counts can be put
// right without moving a stored value, so they expect Fixed lines. A wrong type, String length,
// offset or record size puts in doubt where the values lie, so it expects Stopped. A Size on an
// Integer belongs to the first group, because the width of an Integer comes from its type.
std::vector<VerifyCase> VerifyCases() {
  using T = DataFileVerifyTest;
  // Slot and change are captured by value because the returned function is stored in a VerifyCase
  // and runs after VerifyCases has returned.
  auto field = [](std::size_t slot, std::function<void(TEngineFieldDesc&)> change) {
    return [slot, change](T& t) { t.PatchField(slot, change); };
  };
  // Reads through GetShortString, which limits a damaged length byte to the area. The rows copy
  // this lambda with [=], since they too outlive the function.
  auto name_of = [](const TDataFile& f, std::uint16_t slot) { return GetShortString(f.GetFieldDesc(slot).Name); };
  const std::string thirty(30, 'Q');
  return {
      {"blank name", field(5, [](auto& d) { PutShortString(d.Name, "   "); }),
       {"Invalid field name (blank) for field # 5 in table header"},
       {Fixed("Invalid field name (blank) for field # 5 in table header")},
       [=](const TDataFile& f) { EXPECT_EQ(name_of(f, 5), "Repaired_Fld5"); }, true},
      {"first character", field(5, [](auto& d) { PutShortString(d.Name, "9QTY"); }),
       {"Invalid field name (first character) for field 9QTY in table header"},
       {Fixed("Invalid field name (first character) for field 9QTY in table header")},
       [=](const TDataFile& f) { EXPECT_EQ(name_of(f, 5), "_9QTY"); }, true},
      {"too long", field(5, [=](auto& d) {
         PutShortString(d.Name, thirty);
         // The length byte now claims 40 characters where the area holds 30. The reader stops at
         // 30, so the message shows thirty letters, and the repair keeps those thirty as the name.
         d.Name[0] = 40;
       }),
       {"Invalid field name (too long) for field " + thirty + " in table header"},
       {Fixed("Invalid field name (too long) for field " + thirty + " in table header")},
       [=](const TDataFile& f) { EXPECT_EQ(name_of(f, 5), thirty); }, true},
      {"duplicate", field(5, [](auto& d) { PutShortString(d.Name, "name "); }),
       {"Invalid field name (duplicate) for field NAME in table header",
        "Invalid field name (duplicate) for field name  in table header"},
       {Fixed("Invalid field name (duplicate) for field NAME in table header")},
       [=](const TDataFile& f) {
         // The comparison ignores case and trailing blanks, so "name " clashes with "NAME". Verify
         // reports both fields. The repair renames field 2 first, and when it comes to field 5 no
         // clash is left, hence a single repair line and an unchanged "name ".
         EXPECT_EQ(name_of(f, 2), "_2NAME");  // a valid name, unlike "2NAME"
         EXPECT_EQ(name_of(f, 5), "name ");
       },
       true},
      {"unknown type", field(5, [](auto& d) { d.DataType = dtNone; }),
       {"Invalid field data type (Unknown) for field QTY in table header",
        "Invalid physical record length in table header"},
       Stopped({"Invalid field data type (Unknown) for field QTY in table header",
                "Invalid physical record length in table header"}),
       nullptr, false},
      {"string too long", field(2, [](auto& d) { d.Size = 251; }),
       {"Invalid field length for field NAME in table header (251)",
        "Invalid field offset for field PRICE in table header", "Invalid field offset for field NOTES in table header",
        "Invalid field offset for field QTY in table header", "Invalid physical record length in table header"},
       Stopped({"Invalid field length for field NAME in table header (251)",
                "Invalid field offset for field PRICE in table header",
                "Invalid field offset for field NOTES in table header",
                "Invalid field offset for field QTY in table header",
                "Invalid physical record length in table header"}),
       nullptr, false},
      {"string without size", field(2, [](auto& d) { d.Size = 0; }),
       {"Invalid field length for field NAME in table header (0)",
        "Invalid field offset for field PRICE in table header", "Invalid field offset for field NOTES in table header",
        "Invalid field offset for field QTY in table header", "Invalid physical record length in table header"},
       Stopped({"Invalid field length for field NAME in table header (0)",
                "Invalid field offset for field PRICE in table header",
                "Invalid field offset for field NOTES in table header",
                "Invalid field offset for field QTY in table header",
                "Invalid physical record length in table header"}),
       nullptr, false},
      {"size on a fixed type", field(5, [](auto& d) { d.Size = 4; }),
       {"Invalid field length for field QTY in table header"},
       {Fixed("Invalid field length for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(f.GetFieldDesc(5).Size, 0); }, true},
      {"default", field(5, [](auto& d) { PutShortString(d.DefaultValue, "doce"); }),
       {"Invalid default value for field QTY in table header"},
       {Fixed("Invalid default value for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(GetShortString(f.GetFieldDesc(5).DefaultValue), ""); }, true},
      {"minimum", field(5, [](auto& d) { PutShortString(d.MinValue, "1x"); }),
       {"Invalid minimum value for field QTY in table header"},
       {Fixed("Invalid minimum value for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(GetShortString(f.GetFieldDesc(5).MinValue), ""); }, true},
      {"maximum", field(5, [](auto& d) { PutShortString(d.MaxValue, "mucho"); }),
       {"Invalid maximum value for field QTY in table header"},
       {Fixed("Invalid maximum value for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(GetShortString(f.GetFieldDesc(5).MaxValue), ""); }, true},
      {"valid constants pass", field(5, [](auto& d) {
         // Both texts are valid Integer constants, so neither pass logs a line and the repair must
         // leave them as they are.
         PutShortString(d.MinValue, "-5");
         PutShortString(d.MaxValue, "500");
       }),
       {}, {}, [](const TDataFile& f) { EXPECT_EQ(GetShortString(f.GetFieldDesc(5).MaxValue), "500"); }, true},
      {"decimals", field(5, [](auto& d) { d.Decimals = 2; }),
       {"Invalid field decimals for field QTY in table header"},
       {Fixed("Invalid field decimals for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(f.GetFieldDesc(5).Decimals, 0); }, true},
      {"offset", field(5, [](auto& d) { ++d.Offset; }),
       {"Invalid field offset for field QTY in table header"},
       Stopped({"Invalid field offset for field QTY in table header"}), nullptr, false},
      {"auto-increment offset", field(1, [](auto& d) { d.Offset = 9; }),
       {"Invalid field offset for field ID in table header"},
       Stopped({"Invalid field offset for field ID in table header"}), nullptr, false},
      {"field number", field(5, [](auto& d) { d.FieldNo = 9; }),
       {"Invalid field number for field QTY in table header"},
       {Fixed("Invalid field number for field QTY in table header")},
       [](const TDataFile& f) { EXPECT_EQ(int{f.GetFieldDesc(5).FieldNo}, 5); }, true},
      {"record size", [](T& t) { PatchAt<std::uint16_t>(t.path_, 21, 81); },
       {"Invalid physical record length in table header"},
       Stopped({"Invalid physical record length in table header"}), nullptr, false},
      {"partial slot", [](T& t) {
         // Three slots take 240 bytes and the appended text makes 243, which leaves a remainder of
         // 3 against 80. The repair drops those bytes and the three slots stay.
         t.AddRecords(3);
         WriteBytes(t.path_, ReadBytes(t.path_) + "xyz");
       },
       {"Physical records not aligned on even record size boundaries"},
       {Fixed("Physical records not aligned on even record size boundaries")},
       [](const TDataFile& f) { EXPECT_EQ(f.GetRecordSlotCount(), 3); }, true},
      {"record count", [](T& t) {
         // The header keeps the next slot at offset 13. Three stored records make it 4, so 9
         // disagrees with the file length, and the repair goes by the slots really there: 3 + 1 =
         // 4.
         t.AddRecords(3);
         PatchAt<std::int32_t>(t.path_, 13, 9);
       },
       {"Physical record count not correct"}, {Fixed("Physical record count not correct")},
       [](const TDataFile& f) { EXPECT_EQ(f.GetNextSlot(), 4); }, true},
      {"free slot beyond", [](T& t) {
         // The first free slot is kept at offset 9. Slots 1 to 3 exist, so 4 is the smallest value
         // that points beyond them.
         t.AddRecords(3);
         PatchAt<std::int32_t>(t.path_, 9, 4);
       },
       {"Invalid next free record pointer"}, {Fixed("Invalid next free record pointer")}, nullptr, true},
      {"free slot negative", [](T& t) { PatchAt<std::int32_t>(t.path_, 9, -1); },
       {"Invalid next free record pointer"}, {Fixed("Invalid next free record pointer")}, nullptr, true},
      {"blob count", [](T& t) { PatchAt<std::uint16_t>(t.path_, 25, 0); },
       {"Invalid BLOB field count in table header"}, {Fixed("Invalid BLOB field count in table header")},
       [](const TDataFile& f) { EXPECT_EQ(f.GetBlobFieldCount(), 1); }, true},
  };
}

TEST_F(DataFileVerifyTest, VerifyAndRepairLines) {
  // Taken once before any damage. Each row starts from these bytes, so the order of the rows has
  // no effect on their results.
  const std::string pristine = ReadBytes(path_);
  for (const VerifyCase& c : VerifyCases()) {
    SCOPED_TRACE(c.what);
    WriteBytes(path_, pristine);
    c.damage(*this);
    auto file = OpenFile();
    const bool clean = c.verify_lines.empty();
    // ValidateHeader gives a single code and no lines, while VerifyHeader lists the problems. Both
    // must agree on whether the header is valid.
    EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), clean ? 0 : ENGINE_HEADERCORRUPT);

    // The cursor's log grows over calls and rows, so it is emptied before each pass whose lines
    // are compared.
    cursor_.log.clear();
    EXPECT_EQ(file->VerifyHeader(&cursor_, true), clean);
    EXPECT_EQ(cursor_.log, c.verify_lines);
    EXPECT_FALSE(file->HeaderChanged());  // verify-only changes nothing
    EXPECT_FALSE(file->DescriptorsChanged());

    cursor_.log.clear();
    // The test for an empty list has to come first, because back() on an empty vector is undefined
    // and the row with valid constants has no lines. The comparison is by text, not by pointer.
    if (!c.repair_lines.empty() && c.repair_lines.back() == kStopLine) {
      // Kept to show that a stopped repair leaves the file alone. Such a repair raises
      // ENGINE_HEADERCORRUPT instead of returning false, and must not mark the header or the
      // descriptors as changed, or a later write could carry half a repair to disk.
      const std::string damaged = ReadBytes(path_);
      EXPECT_EQ(ErrorCodeOf([&] { file->VerifyHeader(&cursor_, false); }), ENGINE_HEADERCORRUPT);
      EXPECT_EQ(cursor_.log, c.repair_lines);
      EXPECT_FALSE(file->HeaderChanged());
      EXPECT_FALSE(file->DescriptorsChanged());
      EXPECT_EQ(ReadBytes(path_), damaged);
      continue;
    }
    // The result says whether the header was valid when the call began, so a repair that fixed
    // everything still returns false.
    EXPECT_EQ(file->VerifyHeader(&cursor_, false), clean);
    EXPECT_EQ(cursor_.log, c.repair_lines);
    // Both marks are expected in the valid row too: a repair that runs to its end marks header and
    // descriptors for writing even if it found no problem.
    EXPECT_TRUE(file->HeaderChanged());
    EXPECT_TRUE(file->DescriptorsChanged());
    // No row deletes a record, so the repaired pointer is 0, also where 4 or -1 had been patched
    // in.
    EXPECT_EQ(file->GetFreeSlot(), 0);
    EXPECT_EQ(file->GetVersion(), 5);
    if (c.after_repair) c.after_repair(*file);

    // Written back, the repaired header reads the same and checks clean.
    file->WriteHeader(false);
    file->WriteDescriptors();
    // The new file is opened before the assignment destroys the old object, so the two writes
    // above must already be visible to a second handle.
    file = OpenFile();
    cursor_.log.clear();
    EXPECT_EQ(file->VerifyHeader(&cursor_, true), c.repairable) << ::testing::PrintToString(cursor_.log);
    if (c.repairable) {
      EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), 0);
    }
  }
}

TEST_F(DataFileVerifyTest, OneByteBeyondTheSlotsIsTruncatedByTheRepair) {
  AddRecords(4);
  // With four records this is 127 + 3840 + 320 = 4287 bytes. The added "!" leaves one byte over
  // after the fourth slot.
  const std::uint64_t whole = 127 + 768 * 5 + 4 * size_;
  ASSERT_EQ(dir_.FileSize("AVERIAS.DAT"), whole);
  WriteBytes(path_, ReadBytes(path_) + "!");
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  EXPECT_FALSE(file->VerifyHeader(&cursor_, false));
  EXPECT_EQ(cursor_.log,
            std::vector<std::string>{"Physical records not aligned on even record size boundaries, error fixed"});
  EXPECT_EQ(file->GetSize(), static_cast<std::int64_t>(whole));
  // No write call comes between the repair and this check: VerifyHeader shortens the file on disk
  // itself, whereas the repaired header and descriptors wait for the caller to write them.
  EXPECT_EQ(dir_.FileSize("AVERIAS.DAT"), whole);
  EXPECT_NO_THROW(file->ValidateHeader());
  TRecordPin pin;
  // Reads the last slot, the one next to the cut. Its QTY equals its slot number, so a repair that
  // cut too much would show here.
  ASSERT_TRUE(file->GetRecord(&cursor_, 4, true, false, true, pin));
  EXPECT_EQ(QtyOf(*file, *pin), 4);
}

TEST_F(DataFileVerifyTest, RepairFlushesWhenAsked) {
  AddRecords(2);
  WriteBytes(path_, ReadBytes(path_) + "!");
  // Set before the open, so the repair runs with the setting on. The size must come back to 127 +
  // 3840 + 160 = 4127 bytes.
  table_.settings.ForceBufferFlush = true;
  auto file = OpenFile();
  EXPECT_FALSE(file->VerifyHeader(nullptr, false));  // no cursor: no log, same repair
  EXPECT_EQ(dir_.FileSize("AVERIAS.DAT"), 127u + 768 * 5 + 2 * size_);
}

TEST_F(DataFileVerifyTest, VersionAndLocale) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint16_t value;
    // The version is one byte at offset 8, right before the free slot at offset 9, so a two-byte
    // patch would reach into that pointer.
    bool one_byte;
    TEngineErrorCode open_code;
    // Compared just when the open succeeds; in the version rows it has no effect.
    TEngineErrorCode validate_code;
  };
  // A new table has version 5, and both 4 and 6 are refused by Open with the same code. The
  // language is not judged by Open: a language that is not installed shows up in ValidateHeader.
  const Case cases[] = {
      {"version 4", 8, 4, true, ENGINE_OLDVERSION, 0},
      {"version 6", 8, 6, true, ENGINE_OLDVERSION, 0},
      {"language not installed", 103, 0x0412, false, 0, ENGINE_CANNOTLOADLDDRV},
      {"installed language", 103, 0x0409, false, 0, 0},
  };
  const std::string pristine = ReadBytes(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path_, pristine);
    if (c.one_byte) PatchAt<std::uint8_t>(path_, c.offset, static_cast<std::uint8_t>(c.value));
    else PatchAt<std::uint16_t>(path_, c.offset, c.value);
    TDataFile file(table_);
    file.SetFileName(path_);
    EXPECT_EQ(ErrorCodeOf([&] { file.Open(); }), c.open_code);
    EXPECT_EQ(file.IsOpen(), c.open_code == 0);  // a failed open closes the file
    if (file.IsOpen()) {
      EXPECT_EQ(ErrorCodeOf([&] { file.ValidateHeader(); }), c.validate_code);
    }
  }
}

// Separates what Open refuses from what ValidateHeader finds. Open fails when the header or its
// descriptors cannot be read whole, or when the field count is 1025. Values that can be read but
// do not fit together let the file open and raise ENGINE_HEADERCORRUPT in the check.
TEST_F(DataFileVerifyTest, DamagedHeaderBytesReportTheirCode) {
  AddRecords(3);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    TEngineErrorCode open_code;
    TEngineErrorCode validate_code;
  };
  // Returns a function that overwrites four bytes of the in-memory copy. Offset and value are
  // captured by value because the function is run later, from the table of cases.
  auto put32 = [](std::size_t at, std::int32_t v) {
    return [at, v](std::string& raw) { std::memcpy(raw.data() + at, &v, 4); };
  };
  auto put16 = [](std::size_t at, std::uint16_t v) {
    return [at, v](std::string& raw) { std::memcpy(raw.data() + at, &v, 2); };
  };
  // With three records the file has 4207 bytes. Nine fields would need 127 + 9 * 768 = 7039, so
  // Open cannot read them. Three fields can be read, but they describe a record of 66 bytes
  // against the stored 80. The last row flips byte 77 of slot 3, inside the QTY value, which the
  // header check does not look at.
  const Case cases[] = {
      {"empty file", [](std::string& raw) { raw.clear(); }, ENGINE_HEADERCORRUPT, 0},
      {"short header", [](std::string& raw) { raw.resize(100); }, ENGINE_HEADERCORRUPT, 0},
      {"cut descriptors", [](std::string& raw) { raw.resize(127 + 768 * 2); }, ENGINE_HEADERCORRUPT, 0},
      {"too many fields", put16(23, 1025), ENGINE_HEADERCORRUPT, 0},
      {"fewer fields", put16(23, 3), 0, ENGINE_HEADERCORRUPT},
      {"more fields than stored", put16(23, 9), ENGINE_HEADERCORRUPT, 0},
      {"next slot", put32(13, 77), 0, ENGINE_HEADERCORRUPT},
      {"next slot negative", put32(13, -2), 0, ENGINE_HEADERCORRUPT},
      {"free slot", put32(9, 5), 0, ENGINE_HEADERCORRUPT},
      {"record size", put16(21, 65535), 0, ENGINE_HEADERCORRUPT},
      {"descriptor type", [](std::string& raw) { raw[DescriptorOffset(3) + 84] = 0; }, 0, ENGINE_HEADERCORRUPT},
      {"descriptor size", [](std::string& raw) { raw[DescriptorOffset(2) + 86] = char(255); }, 0,
       ENGINE_HEADERCORRUPT},
      {"slot bytes are not header", [](std::string& raw) { raw[raw.size() - 3] ^= 0x7F; }, 0, 0},
  };
  const std::string pristine = ReadBytes(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string raw = pristine;
    c.damage(raw);
    WriteBytes(path_, raw);
    TDataFile file(table_);
    file.SetFileName(path_);
    EXPECT_EQ(ErrorCodeOf([&] { file.Open(); }), c.open_code);
    if (file.IsOpen()) {
      EXPECT_EQ(ErrorCodeOf([&] { file.ValidateHeader(); }), c.validate_code);
    }
  }
}

// Every header byte, and a sample of descriptor bytes, flipped in turn: open,
// check, verify, repair and read must end in an engine error or succeed,
// never crash or read outside a buffer.
TEST_F(DataFileVerifyTest, FlippedBytesNeverCrash) {
  AddRecords(6);
  const std::string pristine = ReadBytes(path_);
  // A closed list, with 0 for success. Any other engine code fails the test, so a new error raised
  // on these paths has to be added here.
  const std::vector<TEngineErrorCode> allowed{0,
                                              ENGINE_HEADERCORRUPT,
                                              ENGINE_FILECORRUPT,
                                              ENGINE_READERR,
                                              ENGINE_OLDVERSION,
                                              ENGINE_CANNOTLOADLDDRV,
                                              ENGINE_TABLEFULL,
                                              ENGINE_FLDLIMIT};
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < 127; ++i) offsets.push_back(i);
  // The step of 31 does not divide 768, so the descriptors are hit at different places: the first
  // at 0, 31 and so on up to 744, the second from 7 on. This gives 124 offsets in place of 3840.
  for (std::size_t i = 127; i < 127 + 768 * 5; i += 31) offsets.push_back(i);
  for (std::size_t offset : offsets) {
    // 0xFF inverts the whole byte. 0x80 turns just the top bit, which makes a small count large or
    // a signed number negative while the other bits stay.
    for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
      if (offset >= 127 && mask == 0x80) continue;  // descriptor bytes: one flip each
      SCOPED_TRACE(offset);
      std::string raw = pristine;
      raw[offset] = static_cast<char>(raw[offset] ^ mask);
      WriteBytes(path_, raw);
      TDataFile file(table_);
      file.SetFileName(path_);
      // Judges the error code alone. Whether a verify returns true or a record is found is
      // ignored, because a flipped byte may or may not do damage.
      auto step = [&](const std::function<void()>& action) {
        const TEngineErrorCode code = ErrorCodeOf(action);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), code), allowed.end()) << code;
      };
      step([&] { file.Open(); });
      if (!file.IsOpen()) continue;
      step([&] { file.ValidateHeader(); });
      step([&] { file.VerifyHeader(&cursor_, true); });
      step([&] {
        // The cap of 8 lies above the six records written and keeps the loop short, however many
        // slots a damaged file seems to have. Odd and even slots differ in the last flag, so both
        // forms of the call are tried.
        for (std::int32_t slot = 1; slot <= std::min(file.GetRecordSlotCount(), 8); ++slot) {
          TRecordPin pin;
          file.GetRecord(&cursor_, slot, true, false, slot % 2 == 0, pin);
        }
      });
      step([&] { file.VerifyHeader(&cursor_, false); });
      // The pins above are local to the loop body, so none is held here. Dropping the records
      // makes the second pass start without those read before the repair.
      file.DiscardRecords();
      step([&] {
        for (std::int32_t slot = 1; slot <= std::min(file.GetRecordSlotCount(), 8); ++slot) {
          TRecordPin pin;
          file.GetRecord(&cursor_, slot, true, true, true, pin);
        }
      });
      file.Close();
    }
  }
}

}  // namespace
}  // namespace engine::storage_testing
