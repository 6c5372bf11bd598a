// The checks of a new table's definition: codes, their order, the context
// they name, and what they fill into the descriptors.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/storage/key_parts.h"

namespace engine {
namespace {

// Feeds one valid table definition, altered in one or two places at a time, to
// ValidateTableDefinition and compares the outcome. Baseline builds the valid definition, a change
// function alters it, and Check turns the result into plain values: code 0 for acceptance,
// otherwise the code and the names the error carries. Cases that break two rules at once pin which
// check comes first. Validation also writes into the definition it is given, so the later tests
// read sizes, offsets and trimmed names from the same params after Check. This context is passed
// with the calls and must come back in the errors.
constexpr TDefinitionContext kContext{.database = "/data/", .table = "Matriculas"};

// CODIGO AutoInc, MATRICULA String 10 (primary), KM Integer (index IKM),
// NOTAS Memo, PRECIO BCD 2.
TCreateTableParams Baseline() {
  // The tests address these by position: fields[2] is KM with number 3, and fields added later
  // start at number 6. A change to this list shifts the offsets, key sizes and names expected
  // below.
  TCreateTableParams params;
  params.fields = {
      MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc),
      MakeFieldDesc(2, "MATRICULA", dtString, 10),
      MakeFieldDesc(3, "KM", dtInteger),
      MakeFieldDesc(4, "NOTAS", dtBlob, 0, stMemo),
      MakeFieldDesc(5, "PRECIO", dtBcd, 0, stNone, 2),
  };
  const std::uint16_t primary[] = {2};
  const std::uint16_t km[] = {3};
  // The primary index lies in slot 0 and the secondaries follow from slot 1. secondary_index_count
  // leaves the primary out, so it is 1 although two indexes are filled in.
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IKM", km);
  params.secondary_index_count = 1;
  return params;
}

// Code 0 with empty names stands for an accepted definition. The order of the members matters:
// Check fills them by position and four of the five are strings, so a swap would still compile.
struct TFailure {
  TEngineErrorCode code = 0;
  std::string field;
  std::string index;
  std::string table;
  std::string database;
};

// Takes params by reference because validation fills them in; a test that needs an untouched
// definition again has to rebuild it. Just EEngineError is turned into a value, and another
// exception passes through and fails the test.
TFailure Check(TCreateTableParams& params, std::int32_t auto_inc = 0) {
  try {
    ValidateTableDefinition(params, auto_inc, kContext);
  } catch (const EEngineError& e) {
    return {e.ErrorCode(), e.ErrorField(), e.ErrorIndex(), e.ErrorTable(), e.ErrorDatabase()};
  }
  return {};
}

// A name is stored with its length in the first byte, so it has to be converted before it is
// compared.
std::string Name(const TEngineFieldDesc& field) { return GetShortString(field.Name); }

// Appends String fields that continue the numbering. After Baseline, the sizes {200, 200} become
// S6 and S7 with the numbers 6 and 7.
void AddStringFields(TCreateTableParams& params, std::initializer_list<std::uint8_t> sizes) {
  for (std::uint8_t size : sizes) {
    const auto no = static_cast<std::uint16_t>(params.fields.size() + 1);
    params.fields.push_back(MakeFieldDesc(no, std::string("S") + std::to_string(no), dtString, size));
  }
}

// One change to the baseline and its expected outcome. An empty string for field or index is a
// real expectation, namely that the error carries an empty name there; it does not mean the same
// as nullptr.
struct TCase {
  const char* what;
  std::function<void(TCreateTableParams&)> change;
  TEngineErrorCode code;
  const char* field;  // expected field context (nullptr: not checked)
  const char* index;  // expected index context (nullptr: not checked)
};

class CreateTableChecksTest : public ::testing::TestWithParam<TCase> {};

// Each case starts from a fresh baseline, so one case cannot influence another.
TEST_P(CreateTableChecksTest, RefusesWithTheCodeOfTheFirstFailingCheck) {
  const TCase& c = GetParam();
  TCreateTableParams params = Baseline();
  c.change(params);
  const TFailure failure = Check(params);
  EXPECT_EQ(failure.code, c.code) << c.what;
  // Acceptance leaves TFailure empty, so table and database can be compared for refusals alone.
  if (c.code != 0) {
    EXPECT_EQ(failure.table, "Matriculas") << c.what;
    EXPECT_EQ(failure.database, "/data/") << c.what;
  }
  // The guard is needed because comparing a std::string with a null const char* is undefined.
  if (c.field != nullptr) {
    EXPECT_EQ(failure.field, c.field) << c.what;
  }
  if (c.index != nullptr) {
    EXPECT_EQ(failure.index, c.index) << c.what;
  }
}

void SetName(TEngineFieldDesc& field, std::string_view name) { PutShortString(field.Name, name); }
// Replaces the whole list of key fields. A zero ends the list, so {} means no fields, and {2, 0,
// 3} has a hole because a number follows the end. The caller must keep the list within
// FieldNumbers.
void SetIndexFields(TEngineIndexDesc& index, std::initializer_list<std::uint16_t> numbers) {
  // Without clearing, a shorter list would leave numbers of the previous one behind it.
  std::memset(index.FieldNumbers, 0, sizeof index.FieldNumbers);
  std::size_t i = 0;
  for (std::uint16_t n : numbers) index.FieldNumbers[i++] = n;
}
// Fills the slots 1 to count with I1, I2 and so on, all on KM, and replaces the baseline's IKM in
// slot 1. The names differ so that the duplicate check has nothing to report.
void AddIndexes(TCreateTableParams& p, std::size_t count) {
  for (std::size_t i = 1; i <= count; ++i) {
    const std::uint16_t km[] = {3};
    p.indexes[i] = MakeIndexDesc(std::string("I") + std::to_string(i), km);
  }
  // The count is stored in one byte, so it must stay below 256.
  p.secondary_index_count = static_cast<std::uint8_t>(count);
}

// Where a case breaks two rules, the expected code belongs to the check that runs earlier.
// Reordering the checks therefore shows up here even if each of them still works.
const TCase kCases[] = {
    {"baseline", [](TCreateTableParams&) {}, 0, nullptr, nullptr},
    // Table values, in their order.
    {"blank password",
     [](TCreateTableParams& p) {
       p.encrypted = true;
       // Three blanks are trimmed to nothing, which does not count as a password.
       p.password = "   ";
     },
     ENGINE_INVALIDPASSWORD, nullptr, nullptr},
    {"password of 16",
     [](TCreateTableParams& p) {
       p.encrypted = true;
       // One character more than the fifteen accepted in PasswordIsKeptWithoutItsBlanks.
       p.password = "1234567890123456";
     },
     ENGINE_INVALIDPASSWORD, nullptr, nullptr},
    {"password before language",
     [](TCreateTableParams& p) {
       p.encrypted = true;
       p.password = "";
       // Refused on its own with ENGINE_CANNOTLOADLDDRV, but the password is looked at earlier.
       p.language_id = 0x7FFF;
     },
     ENGINE_INVALIDPASSWORD, nullptr, nullptr},
    {"language not installed", [](TCreateTableParams& p) { p.language_id = 0x7FFF; }, ENGINE_CANNOTLOADLDDRV,
     nullptr, nullptr},
    {"language before field count",
     [](TCreateTableParams& p) {
       p.language_id = 0x7FFF;
       // Adds 1020 copies of KM, all with its name and number. The duplicates do not disturb the
       // case, since the table values are checked before the single fields.
       p.fields.resize(1025, p.fields[2]);
     },
     ENGINE_CANNOTLOADLDDRV, nullptr, nullptr},
    {"1025 fields", [](TCreateTableParams& p) { p.fields.resize(1025, p.fields[2]); }, ENGINE_FLDLIMIT,
     nullptr, nullptr},
    {"field count before index count",
     [](TCreateTableParams& p) {
       p.fields.resize(1025, p.fields[2]);
       // Raises the announced number without filling the slots, which is enough because the count
       // check does not look into them.
       p.secondary_index_count = 33;
     },
     ENGINE_FLDLIMIT, nullptr, nullptr},
    {"33 indexes announced", [](TCreateTableParams& p) { p.secondary_index_count = 33; }, ENGINE_INDEXLIMIT,
     nullptr, nullptr},
    {"index count before blob block size",
     [](TCreateTableParams& p) {
       p.secondary_index_count = 33;
       // Too small as well, since 64 is accepted and 63 is not, but the index count is refused
       // first.
       p.blob_block_size = 10;
     },
     ENGINE_INDEXLIMIT, nullptr, nullptr},
    {"blob block size 63", [](TCreateTableParams& p) { p.blob_block_size = 63; }, ENGINE_BLOBLIMIT, nullptr,
     nullptr},
    {"blob block size 64", [](TCreateTableParams& p) { p.blob_block_size = 64; }, 0, nullptr, nullptr},
    {"blob block size before fields",
     [](TCreateTableParams& p) {
       p.blob_block_size = 63;
       SetName(p.fields[0], "");
     },
     ENGINE_BLOBLIMIT, nullptr, nullptr},
    // 32 announced indexes pass the count check; the index checks allow 30,
    // and they run after the fields.
    {"31 indexes", [](TCreateTableParams& p) { AddIndexes(p, 31); }, ENGINE_INDEXLIMIT, nullptr, nullptr},
    {"fields before the index limit",
     [](TCreateTableParams& p) {
       AddIndexes(p, 31);
       SetName(p.fields[2], "9KM");
     },
     ENGINE_INVALIDFIELDNAME, "9KM", nullptr},
    {"30 indexes", [](TCreateTableParams& p) { AddIndexes(p, 30); }, 0, nullptr, nullptr},
    // Fields.
    {"blank name", [](TCreateTableParams& p) { SetName(p.fields[1], "   "); }, ENGINE_INVALIDFIELDNAME, "",
     nullptr},
    {"name starting with a digit", [](TCreateTableParams& p) { SetName(p.fields[1], "1A"); },
     ENGINE_INVALIDFIELDNAME, "1A", nullptr},
    {"name starting with a blank-trimmed digit", [](TCreateTableParams& p) { SetName(p.fields[1], "  2B "); },
     ENGINE_INVALIDFIELDNAME, "2B", nullptr},
    {"name starting with _", [](TCreateTableParams& p) { SetName(p.fields[1], "_A"); }, 0, nullptr, nullptr},
    {"name starting above 127", [](TCreateTableParams& p) { SetName(p.fields[1], "\xD1ORMA"); }, 0, nullptr,
     nullptr},
    {"names differing in case", [](TCreateTableParams& p) { SetName(p.fields[2], "matricula"); },
     ENGINE_INVALIDFIELDNAME, "MATRICULA", nullptr},
    {"duplicate field number", [](TCreateTableParams& p) { p.fields[4].FieldNo = 3; }, ENGINE_INVALIDFLDTYPE,
     "KM", nullptr},
    {"type 0", [](TCreateTableParams& p) { p.fields[2].DataType = dtNone; }, ENGINE_INVALIDFLDTYPE, "KM",
     nullptr},
    {"unknown type code",
     [](TCreateTableParams& p) { p.fields[2].DataType = static_cast<TEngineDataType>(17); },
     ENGINE_INVALIDFLDTYPE, "KM", nullptr},
    {"string of size 0", [](TCreateTableParams& p) { p.fields[1].Size = 0; }, ENGINE_INVALIDFLDTYPE,
     "MATRICULA", nullptr},
    {"string of size 251", [](TCreateTableParams& p) { p.fields[1].Size = 251; }, ENGINE_INVALIDFLDTYPE,
     "MATRICULA", nullptr},
    {"bytes of size 0", [](TCreateTableParams& p) { p.fields[2] = MakeFieldDesc(3, "KM", dtBytes, 0); },
     ENGINE_INVALIDFLDTYPE, "KM", nullptr},
    {"varbytes of size 250",
     [](TCreateTableParams& p) { p.fields[2] = MakeFieldDesc(3, "KM", dtVarBytes, 250); }, 0, nullptr,
     nullptr},
    {"integer of size 10", [](TCreateTableParams& p) { p.fields[2].Size = 10; }, 0, nullptr, nullptr},
    {"bad minimum", [](TCreateTableParams& p) { PutShortString(p.fields[2].MinValue, "abc"); },
     ENGINE_INVALIDVCHKSTRUCT, "KM", nullptr},
    {"bad default", [](TCreateTableParams& p) { PutShortString(p.fields[2].DefaultValue, "1.5.5"); },
     ENGINE_INVALIDVCHKSTRUCT, "KM", nullptr},
    {"good limits",
     [](TCreateTableParams& p) {
       // The limits are text that must read as a value of the field's type: for an Integer 0 and
       // 999999 pass, while abc and 1.5.5 above do not.
       PutShortString(p.fields[2].MinValue, "0");
       PutShortString(p.fields[2].MaxValue, "999999");
     },
     0, nullptr, nullptr},
    {"computed column", [](TCreateTableParams& p) { p.fields[2].Computed = 1; }, ENGINE_INVALIDFLDTYPE, "KM",
     nullptr},
    {"BCD with 33 places", [](TCreateTableParams& p) { p.fields[4].Decimals = 33; }, ENGINE_INVALIDFLDTYPE,
     "PRECIO", nullptr},
    {"name checked before the type",
     [](TCreateTableParams& p) {
       SetName(p.fields[2], "");
       // dtNone alone gives ENGINE_INVALIDFLDTYPE; the blank name of the same field is found
       // earlier.
       p.fields[2].DataType = dtNone;
     },
     ENGINE_INVALIDFIELDNAME, "", nullptr},
    {"fields in order",
     [](TCreateTableParams& p) {
       // Field 2 fails by its size and field 3 by its name. Names are checked before types within
       // one field, yet field 2 is reported, so the checks run field by field and not rule by
       // rule.
       p.fields[1].Size = 0;
       SetName(p.fields[2], "9");
     },
     ENGINE_INVALIDFLDTYPE, "MATRICULA", nullptr},
    // Indexes.
    {"index on a blob", [](TCreateTableParams& p) { SetIndexFields(p.indexes[1], {4}); },
     ENGINE_SEARCHCOLREQD, "NOTAS", "IKM"},
    {"hole in the key fields",
     [](TCreateTableParams& p) {
       // The 0 ends the list and 3 stands behind it. There is no field name to report, so the
       // error carries the number as text, "0" here and "9" for the missing field below.
       SetIndexFields(p.indexes[1], {2, 0, 3});
     },
     ENGINE_INVALIDIDXDESC, "0", "IKM"},
    {"missing key field", [](TCreateTableParams& p) { SetIndexFields(p.indexes[1], {9}); },
     ENGINE_INVALIDIDXDESC, "9", "IKM"},
    {"secondary without fields", [](TCreateTableParams& p) { SetIndexFields(p.indexes[1], {}); },
     ENGINE_INVALIDKEY, "", "IKM"},
    {"primary on a blob", [](TCreateTableParams& p) { SetIndexFields(p.indexes[0], {4}); },
     ENGINE_SEARCHCOLREQD, "NOTAS", "Primary"},
    {"primary with a hole",
     [](TCreateTableParams& p) {
       SetIndexFields(p.indexes[0], {2, 0, 3});
     },
     ENGINE_INVALIDIDXDESC, "0", "Primary"},
    {"primary missing field, empty not allowed",
     [](TCreateTableParams& p) {
       SetIndexFields(p.indexes[0], {9});
       // With an empty primary allowed, the missing field would end the list instead of being
       // refused.
       p.allow_empty_primary = false;
     },
     ENGINE_INVALIDIDXDESC, "9", "Primary"},
    {"empty primary not allowed",
     [](TCreateTableParams& p) {
       SetIndexFields(p.indexes[0], {});
       // The flag concerns the primary index; a secondary without fields is refused even when it
       // keeps its default.
       p.allow_empty_primary = false;
     },
     ENGINE_INVALIDKEY, "", "Primary"},
    {"index name starting with a digit",
     [](TCreateTableParams& p) { PutShortString(p.indexes[1].Name, "1KM"); }, ENGINE_INVALIDINDEXNAME, "",
     "1KM"},
    {"blank index name", [](TCreateTableParams& p) { PutShortString(p.indexes[1].Name, "  "); },
     ENGINE_INVALIDINDEXNAME, "", ""},
    {"index names differing in case",
     [](TCreateTableParams& p) {
       AddIndexes(p, 2);
       // Trimmed and compared without regard to case, this equals I1 in slot 1.
       PutShortString(p.indexes[2].Name, " i1");
     },
     ENGINE_INDEXEXISTS, "", "I1"},
    {"unknown compression", [](TCreateTableParams& p) { p.indexes[1].Compression = 4; },
     ENGINE_INVALIDIDXDESC, "", "IKM"},
    {"unique key of 526",
     [](TCreateTableParams& p) {
       // A String takes its size plus 2 bytes in a key: 202 + 202 + 122 = 526. The index is made
       // unique, so no record id is added to that sum.
       AddStringFields(p, {200, 200, 120});
       SetIndexFields(p.indexes[1], {6, 7, 8});
       p.indexes[1].Unique = 1;
     },
     ENGINE_INVALIDKEY, "", "IKM"},
    {"text index on an integer",
     [](TCreateTableParams& p) {
       // MATRICULA is a String and passes, so the error names KM.
       SetIndexFields(p.indexes[kTextIndexSlot], {2, 3});
     },
     ENGINE_SEARCHCOLREQD, "KM", "Sys Text"},
    {"text index with a hole",
     [](TCreateTableParams& p) {
       // The first place is empty, but the 2 behind it makes this a hole and not an absent text
       // index, which the baseline shows to be allowed.
       SetIndexFields(p.indexes[kTextIndexSlot], {0, 2});
     },
     ENGINE_INVALIDIDXDESC, "0", "Sys Text"},
    {"text index on a missing field",
     [](TCreateTableParams& p) { SetIndexFields(p.indexes[kTextIndexSlot], {7}); }, ENGINE_INVALIDIDXDESC,
     "7", "Sys Text"},
    {"text index on a string and a memo",
     [](TCreateTableParams& p) {
       // The text index takes the memo that an ordinary index refuses.
       SetIndexFields(p.indexes[kTextIndexSlot], {2, 4});
     },
     0, nullptr, nullptr},
    {"text index on a graphic blob",
     [](TCreateTableParams& p) {
       // The field stays a blob; the change of subtype alone turns acceptance into refusal.
       p.fields[3].SubType = stGraphic;
       SetIndexFields(p.indexes[kTextIndexSlot], {4});
     },
     ENGINE_SEARCHCOLREQD, "NOTAS", "Sys Text"},
    {"primary checked before the secondaries",
     [](TCreateTableParams& p) {
       SetIndexFields(p.indexes[0], {4});
       // Slot 1 is broken too, by a missing field, but the primary in slot 0 is reported.
       SetIndexFields(p.indexes[1], {9});
     },
     ENGINE_SEARCHCOLREQD, "NOTAS", "Primary"},
};

// Without a name function gtest numbers the tests by position, so an inserted case renumbers those
// after it. The what text in the messages is the steadier way to find a case.
INSTANTIATE_TEST_SUITE_P(Cases, CreateTableChecksTest, ::testing::ValuesIn(kCases));

// -1 is still accepted and -2 is refused, with the same code as too many fields.
TEST(CreateTableChecks, AutoIncValueBelowMinusOneIsRefused) {
  TCreateTableParams params = Baseline();
  EXPECT_EQ(Check(params, -2).code, ENGINE_FLDLIMIT);
  // Rebuilt because the refused call may already have filled in part of the definition.
  params = Baseline();
  EXPECT_EQ(Check(params, -1).code, 0);
}

// The upper edge of the field limit. Names and numbers must not repeat here, since each field has
// to pass its own checks as well.
TEST(CreateTableChecks, ThousandTwentyFourFieldsPass) {
  TCreateTableParams params = Baseline();
  while (params.fields.size() < 1024) {
    const auto no = static_cast<std::uint16_t>(params.fields.size() + 1);
    params.fields.push_back(MakeFieldDesc(no, std::string("F") + std::to_string(no), dtSmallInt));
  }
  EXPECT_EQ(Check(params).code, 0);
  // The last field is a SmallInt of 2 bytes plus 1 extra, so it starts 3 before the end of the
  // record. The unary plus makes an int of the member before EXPECT_EQ takes a reference, and lets
  // one-byte values print as numbers.
  EXPECT_EQ(+params.fields.back().Offset, RecordSizeOf(params.fields) - 3);
}

TEST(CreateTableChecks, FillsNamesSizesAndRecordLayout) {
  TCreateTableParams params = Baseline();
  // Blanks on both sides: the trimmed name must be written back to the descriptor, not just used
  // for the checks.
  SetName(params.fields[1], "  MATRICULA ");
  // A length byte beyond the area (31 characters claimed) reads as the 30
  // the area holds.
  std::memset(params.fields[2].Name + 1, 'K', kMaxNameLength);
  params.fields[2].Name[0] = static_cast<char>(kMaxNameLength + 1);
  params.fields[2].Size = 10;     // ignored for an Integer
  params.fields[2].Decimals = 3;  // only BCD keeps places
  ASSERT_EQ(Check(params).code, 0);

  EXPECT_EQ(Name(params.fields[1]), "MATRICULA");
  EXPECT_EQ(Name(params.fields[2]), std::string(kMaxNameLength, 'K'));
  EXPECT_EQ(+params.fields[2].Size, 0);
  EXPECT_EQ(+params.fields[2].Decimals, 0);
  EXPECT_EQ(+params.fields[4].Decimals, 2);
  EXPECT_EQ(+params.fields[4].PhysicalDecimals, 2);
  // AutoInc shares the record id; the others follow each other from 9.
  const std::uint16_t physical[] = {4, 11, 4, 8, 34};
  // Worked through, the offsets are 9, then 9 + 11 + 1 = 21, 21 + 4 + 1 = 26 and 26 + 8 + 1 = 35.
  std::uint16_t offset = kFirstFieldOffset;
  for (std::size_t i = 0; i < params.fields.size(); ++i) {
    EXPECT_EQ(+params.fields[i].PhysicalSize, physical[i]) << i;
    // The AutoInc field takes no room of its own, so it must not move the running offset.
    if (i == 0) {
      EXPECT_EQ(+params.fields[i].Offset, kRecordIdOffset);
      continue;
    }
    EXPECT_EQ(+params.fields[i].Offset, offset) << i;
    offset = static_cast<std::uint16_t>(offset + physical[i] + 1);
  }
}

TEST(CreateTableChecks, PasswordIsKeptWithoutItsBlanks) {
  TCreateTableParams params = Baseline();
  params.encrypted = true;
  // 19 characters with the blanks and 15 without, so the length has to be measured after trimming.
  params.password = "  123456789012345  ";
  ASSERT_EQ(Check(params).code, 0);
  EXPECT_EQ(params.password, "123456789012345");
}

TEST(CreateTableChecks, KeySizesOfIndexes) {
  TCreateTableParams params = Baseline();
  AddStringFields(params, {200, 200});
  // S6 and S7, the two Strings just added behind the five baseline fields.
  const std::uint16_t two[] = {6, 7};
  params.indexes[1] = MakeIndexDesc("UNICO", two, true);
  params.indexes[2] = MakeIndexDesc("DOBLE", two, false);
  params.secondary_index_count = 2;
  params.indexes[2].RootPage = 17;  // page references start at 0
  params.indexes[2].DataRootPage = 3;
  params.indexes[2].Temporary = 1;  // a new table's indexes are stored ones
  ASSERT_EQ(Check(params).code, 0);

  // Two parts of 200 + 1 + 1 bytes. The same fields in the non-unique index need 4 more for the
  // record id, which gives 408.
  EXPECT_EQ(+params.indexes[1].KeySize, 404);
  EXPECT_EQ(+params.indexes[2].KeySize, 408);
  EXPECT_EQ(+params.indexes[2].FieldCount, 2);
  EXPECT_EQ(+params.indexes[2].RootPage, 0);
  EXPECT_EQ(+params.indexes[2].DataRootPage, 0);
  EXPECT_EQ(+params.indexes[2].Temporary, 0);
  // The primary index is unique and nameless; MATRICULA is 11 + 1.
  EXPECT_EQ(+params.indexes[0].KeySize, 12);
  EXPECT_EQ(+params.indexes[0].Unique, 1);
  EXPECT_EQ(GetShortString(params.indexes[0].Name), "");
  // A BCD key part is 8 + 1 bytes, plus the record id of a non-unique index.
  const std::uint16_t bcd[] = {5};
  params.indexes[3] = MakeIndexDesc("PORPRECIO", bcd);
  // The params go through validation a second time, so its own output must be acceptable input.
  params.secondary_index_count = 3;
  ASSERT_EQ(Check(params).code, 0);
  EXPECT_EQ(+params.indexes[3].KeySize, 9 + 4);
  // The text index's keys are always 68 bytes.
  EXPECT_EQ(+params.indexes[kTextIndexSlot].KeySize, kTextKeySize);
  EXPECT_EQ(GetShortString(params.indexes[kTextIndexSlot].Name), kTextIndexName);
}

TEST(CreateTableChecks, PrimaryListEndsAtAMissingFieldWhenEmptyIsAllowed) {
  TCreateTableParams params = Baseline();
  // Field 9 does not exist and ends the list, so KM behind it is dropped although it does exist.
  SetIndexFields(params.indexes[0], {2, 9, 3});
  ASSERT_EQ(Check(params).code, 0);
  EXPECT_EQ(+params.indexes[0].FieldCount, 1);
  EXPECT_EQ(+params.indexes[0].FieldNumbers[1], 0);  // nothing after the end
  EXPECT_EQ(+params.indexes[0].FieldNumbers[2], 0);
  EXPECT_EQ(+params.indexes[0].KeySize, 12);

  // Here the missing field comes first, which leaves a primary index without fields and with key
  // size 0.
  SetIndexFields(params.indexes[0], {9});
  ASSERT_EQ(Check(params).code, 0);
  EXPECT_EQ(+params.indexes[0].FieldCount, 0);
  EXPECT_EQ(+params.indexes[0].KeySize, 0);
}

// Calls the field checks alone, with options under which computed columns pass and the caller's
// offsets stay as they are.
TEST(CreateTableChecks, CursorFieldListsAllowComputedColumnsAndKeepOffsets) {
  std::vector<TEngineFieldDesc> fields = {MakeFieldDesc(1, "A", dtInteger), MakeFieldDesc(2, "B", dtFloat)};
  fields[0].Offset = 9;
  fields[1].Computed = 1;
  // Not where a layout would put B, which would be 9 + 4 + 1 = 14, so an assigned offset would be
  // noticed.
  fields[1].Offset = 77;
  ValidateFieldDefs(fields, {.allow_computed = true, .assign_offsets = false}, kContext);
  EXPECT_EQ(fields[1].Offset, 77);
  // Sizes are filled in even for a computed column whose offset is left alone.
  EXPECT_EQ(fields[1].PhysicalSize, 8);
  fields[1].Computed = 1;
  // The default options refuse the computed column, as the checks of a new table do.
  EXPECT_THROW(ValidateFieldDefs(fields, {}, kContext), EEngineError);
}

}  // namespace
}  // namespace engine
