// Filter conditions answered from key ranges: the records a range gives
// must be exactly the records the condition holds for, whatever the
// direction of the index, its first field or the table's language; and the
// key bounds, stepping and padding those ranges are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/text/collation.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace {

// Fills a small table with known rows, answers conditions through its KM and NOMBRE indexes, and
// compares the result with a predicate run over the same rows in memory. The map from record slot
// to CODIGO, filled as records are appended, turns a bitmap of records back into rows that can be
// compared. The parameterised tests repeat this for tables with and without a language and for
// three index directions. Others call the cursor's backend directly to check match counts, key
// stepping and padding; they select an index first, because those calls work on the selected one.
constexpr std::uint16_t kFlotaCodigo = 1, kFlotaNombre = 2, kFlotaKm = 3;

// How the KM and NOMBRE indexes run.
enum class TOrder { kAscending, kFieldDescending, kDescending };

// The in-memory copy of a record. An empty optional means the field is not written, which leaves
// it NULL in the table.
struct Row {
  std::int32_t codigo;
  std::optional<std::string> nombre;
  std::optional<std::int32_t> km;
};

// Duplicates, NULLs, both ends of the integer range, letter case and an
// accent ("Jos\xE9" is José in Windows-1252).
const std::vector<Row> kRows = {
    {1, "Jo", 1000},
    {2, "Jose", 1001},
    {3, "JOSE", 999},
    {4, "Joaquin", std::nullopt},
    {5, "Ana", -5},
    {6, std::nullopt, 1000},
    {7, "jo", 0},
    {8, "Jp", INT_MAX},
    {9, "Zoe", INT_MIN},
    {10, "Jo", 2000},
    {11, "Jos\xE9", std::nullopt},
    {12, "Jn", 500},
};

// Describes the table with IKM in slot 1 and INOMBRE in slot 2; tests select them by these
// numbers, so the slots must not be swapped.
TCreateTableParams FlotaTable(std::uint16_t language_id, TOrder order) {
  TCreateTableParams params;
  params.language_id = language_id;
  params.fields = {MakeFieldDesc(kFlotaCodigo, "CODIGO", dtInteger),
                   MakeFieldDesc(kFlotaNombre, "NOMBRE", dtString, 12),
                   MakeFieldDesc(kFlotaKm, "KM", dtInteger)};
  const std::uint16_t primary[] = {kFlotaCodigo};
  const std::uint16_t km[] = {kFlotaKm};
  const std::uint16_t nombre[] = {kFlotaNombre};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IKM", km, false, order == TOrder::kDescending);
  params.indexes[2] = MakeIndexDesc("INOMBRE", nombre, false, order == TOrder::kDescending);
  // Sets the direction on the key's field instead of on the whole index. Both ways make the values
  // run downwards, and the ranges must come out right for either.
  if (order == TOrder::kFieldDescending) {
    params.indexes[1].FieldDescending[0] = 1;
    params.indexes[2].FieldDescending[0] = 1;
  }
  params.secondary_index_count = 2;
  return params;
}

class FilterKeysTest : public CursorFixture {
 protected:
  // Creates the table afresh and appends the rows. A test may call it again for another order once
  // the earlier cursor is gone, hence the cleared map.
  std::unique_ptr<TDataCursor> OpenFlota(std::uint16_t language_id, TOrder order) {
    Create("FLOTA", FlotaTable(language_id, order));
    auto cursor = Open("FLOTA");
    slots_.clear();
    for (const Row& row : kRows) {
      std::vector<std::uint8_t> record = NewRecord(*cursor);
      PutInt(*cursor, record, kFlotaCodigo, row.codigo);
      if (row.nombre) PutString(*cursor, record, kFlotaNombre, *row.nombre);
      if (row.km) PutInt(*cursor, record, kFlotaKm, *row.km);
      // The slot AppendRaw returns is the record's bit number in the bitmaps, so the map is what
      // links a bit to its row.
      slots_[AppendRaw(*cursor, record)] = row.codigo;
    }
    return cursor;
  }

  // A bitmap of every record of the table.
  TRecordsBitmapPtr AllRecords(TDataCursor& cursor) {
    TRecordsBitmapPtr bitmap = NewRecordsBitmap();
    bitmap->SetRecordCount(cursor.GetPhysicalRecordCount());
    bitmap->ClearAll();
    // Sets the bits of the appended records alone; a bit without a record stays clear.
    for (const auto& [slot, codigo] : slots_) bitmap->SetBit(slot);
    return bitmap;
  }

  // CODIGO of the records set in `bitmap` among the table's records (the
  // cursor's final intersection with the active records).
  std::set<std::int32_t> Codigos(const TRecordsBitmap& bitmap) {
    std::set<std::int32_t> codigos;
    for (const auto& [slot, codigo] : slots_) {
      // The bitmap may cover fewer records than the map holds, so the bound is tested before the
      // bit is read.
      if (slot <= bitmap.RecordCount() && bitmap.IsSet(slot)) codigos.insert(codigo);
    }
    return codigos;
  }

  // The set the filter's tree builds over every record, and the root level.
  std::set<std::int32_t> FilterSet(TDataCursor& cursor, const char* text, std::uint8_t& level,
                                   bool use_threshold = false) {
    TFilterSpec spec;
    spec.text = text;
    spec.use_threshold = use_threshold;
    TFilter* filter = cursor.AddFilter(spec);
    level = filter->OptimizeLevel();
    // As the record-set rebuild does: inside the read bracket.
    TRecordsBitmapPtr bitmap = AllRecords(cursor);
    bool restart = false;
    {
      TCursorReadBracket bracket(cursor);
      // The bitmap starts with all the table's records set, so combining by AND leaves those that
      // the condition holds for.
      filter->BuildNodeBitmap(*bitmap, *filter->Expression(), restart, opAnd);
    }
    // The test changes nothing while the set is built, so no restart may be asked for.
    EXPECT_FALSE(restart);
    cursor.DropFilter(filter);
    return Codigos(*bitmap);
  }

  // Gives the CODIGO values of the rows the predicate holds for, the in-memory side of the
  // comparisons.
  static std::set<std::int32_t> Expected(const std::function<bool(const Row&)>& holds) {
    std::set<std::int32_t> codigos;
    for (const Row& row : kRows) {
      if (holds(row)) codigos.insert(row.codigo);
    }
    return codigos;
  }

  std::map<std::int32_t, std::int32_t> slots_;  // slot -> CODIGO
};

// ---- Ranges equal the condition -------------------------------------------------------------

struct TCase {
  // The filter text given to the cursor; the predicate beside it must state the same condition,
  // NULL handling included.
  const char* text;
  // The condition by the evaluator's rules; `cmp` compares texts by the
  // table's collation (length 0: whole texts).
  std::function<bool(const Row&,
                     const std::function<int(const std::string&, const std::string&, std::size_t)>&)>
      holds;
  bool answered_with_language = true;  // also through an index of a table with a language
};

using TCmp = std::function<int(const std::string&, const std::string&, std::size_t)>;

// A NULL fails the test whatever it asks, so a negated call holds for NULLs: row 4 has no KM and
// is expected under KM <> 1000.
bool KmIs(const Row& r, const std::function<bool(std::int32_t)>& test) { return r.km && test(*r.km); }
// Hands the test the sign of the name compared with the constant, below zero when the name sorts
// first. A NULL name gives false, as in KmIs.
bool NameIs(const Row& r, const TCmp& cmp, const char* constant, const std::function<bool(int)>& test,
            std::size_t length = 0) {
  return r.nombre && test(cmp(*r.nombre, constant, length));
}

// The conditions with their expected meaning, built once and shared by all table kinds. KM = 1000
// expects rows 1 and 6, and KM > 1000 expects rows 2, 8 and 10.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"KM > 1000", [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v > 1000; }); }},
      {"KM < 1000", [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v < 1000; }); }},
      {"KM >= 1000", [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v >= 1000; }); }},
      {"KM <= 1000", [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v <= 1000; }); }},
      {"KM = 1000", [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v == 1000; }); }},
      // <> through an index includes the NULLs, as evaluation does.
      {"KM <> 1000", [](const Row& r, const TCmp&) { return !KmIs(r, [](int v) { return v == 1000; }); }},
      {"KM IS NULL", [](const Row& r, const TCmp&) { return !r.km; }},
      {"KM IS NOT NULL", [](const Row& r, const TCmp&) { return r.km.has_value(); }},
      {"KM > 2147483647", [](const Row&, const TCmp&) { return false; }},
      {"KM < -2147483647",
       [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v == INT_MIN; }); }},
      {"KM BETWEEN 0 AND 1000",
       [](const Row& r, const TCmp&) { return KmIs(r, [](int v) { return v >= 0 && v <= 1000; }); }},
      {"KM NOT BETWEEN 0 AND 1000",
       [](const Row& r, const TCmp&) { return !KmIs(r, [](int v) { return v >= 0 && v <= 1000; }); }},
      {"KM IN (0, 2000, 7)",
       [](const Row& r, const TCmp&) {
         // No row has KM 7, so that list entry must add nothing: rows 7 and 10 are the whole
         // answer.
         return KmIs(r, [](int v) { return v == 0 || v == 2000 || v == 7; });
       }},
      {"KM NOT IN (0, 2000)",
       [](const Row& r, const TCmp&) { return !KmIs(r, [](int v) { return v == 0 || v == 2000; }); }},
      {"NOMBRE = 'Jo'",
       [](const Row& r, const TCmp& c) { return NameIs(r, c, "Jo", [](int x) { return x == 0; }); }},
      {"NOMBRE > 'Jo'",
       [](const Row& r, const TCmp& c) { return NameIs(r, c, "Jo", [](int x) { return x > 0; }); }},
      {"NOMBRE < 'Jose'",
       [](const Row& r, const TCmp& c) { return NameIs(r, c, "Jose", [](int x) { return x < 0; }); }},
      {"NOMBRE >= 'Jose'",
       [](const Row& r, const TCmp& c) { return NameIs(r, c, "Jose", [](int x) { return x >= 0; }); }},
      {"NOMBRE <= 'Jo'",
       [](const Row& r, const TCmp& c) { return NameIs(r, c, "Jo", [](int x) { return x <= 0; }); }},
      {"NOMBRE <> 'Jo'",
       [](const Row& r, const TCmp& c) { return !NameIs(r, c, "Jo", [](int x) { return x == 0; }); }},
      {"NOMBRE BETWEEN 'Jo' AND 'Jp'",
       [](const Row& r, const TCmp& c) {
         // Both ends belong to the range, so "Jp" in row 8 is expected while "Jn" in row 12 lies
         // below it.
         return NameIs(r, c, "Jo", [](int x) { return x >= 0; }) &&
                NameIs(r, c, "Jp", [](int x) { return x <= 0; });
       }},
      // A prefix: every key whose flag and first two characters are those of 'Jo'.
      {"NOMBRE = 'Jo*'",
       [](const Row& r, const TCmp& c) {
         // Length 2 limits the comparison to "Jo", so "Joaquin" in row 4 compares as equal.
         return NameIs(
             r, c, "Jo", [](int x) { return x == 0; }, 2);
       },
       false},
      {"NOMBRE <> 'Jo*'",
       [](const Row& r, const TCmp& c) {
         // The negation also takes in row 6, whose name is NULL.
         return !NameIs(
             r, c, "Jo", [](int x) { return x == 0; }, 2);
       },
       false},
      {"NOMBRE IS NULL", [](const Row& r, const TCmp&) { return !r.nombre; }},
  };
  return cases;
}

// One parameter of the suite: a table language together with an index direction.
struct TTableKind {
  std::uint16_t language_id;
  TOrder order;
};

class FilterRangesTest : public FilterKeysTest, public ::testing::WithParamInterface<TTableKind> {};

// Runs the cases with and without the threshold option, which must not change the answer. The set
// has to be right even where no index answers the condition.
TEST_P(FilterRangesTest, IndexRangeGivesExactlyTheMatchingRecords) {
  const TTableKind kind = GetParam();
  auto cursor = OpenFlota(kind.language_id, kind.order);
  // Compares under the table's own language, so the expected rows follow the order its index keys
  // are sorted in.
  const TCmp cmp = [&](const std::string& a, const std::string& b, std::size_t length) {
    return CompareTextLocale(kind.language_id, 0, a, false, length, b);
  };
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.text);
    for (const bool threshold : {false, true}) {
      std::uint8_t level = 0;
      EXPECT_EQ(FilterSet(*cursor, c.text, level, threshold),
                Expected([&](const Row& r) { return c.holds(r, cmp); }));
      const bool answered = kind.language_id == 0 || c.answered_with_language;
      // Level 2 stands for a condition answered through the index and 0 for one that is not. On a
      // table with a language the two prefix conditions expect 0.
      EXPECT_EQ(level, answered ? 2 : 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FilterRangesTest,
                         ::testing::Values(TTableKind{0, TOrder::kAscending},
                                           TTableKind{0, TOrder::kFieldDescending},
                                           TTableKind{0, TOrder::kDescending},
                                           TTableKind{kSpanishLanguageId, TOrder::kAscending},
                                           TTableKind{kSpanishLanguageId, TOrder::kFieldDescending},
                                           TTableKind{kSpanishLanguageId, TOrder::kDescending}));

// ---- Ranges built directly -------------------------------------------------------------------

TEST_F(FilterKeysTest, EqualNullConstantGivesTheNullRecordsAndCountsMatchScans) {
  // Works on the index directly with a NULL constant built by hand, then checks the estimates
  // against known counts.
  for (const TOrder order : {TOrder::kAscending, TOrder::kFieldDescending, TOrder::kDescending}) {
    SCOPED_TRACE(static_cast<int>(order));
    auto cursor = OpenFlota(0, order);
    TFilterSpec spec;
    spec.text = "KM IS NULL";
    TFilter* filter = cursor->AddFilter(spec);
    // The filter is added for its parsed column token. The reference points into the filter's
    // tree, so the filter must stay until the last use below.
    const TExpToken& column = *filter->Expression()->Left;
    TExpTokenPtr null_constant = NewExpToken();
    null_constant->Kind = ekConstant;
    null_constant->DataType = dtInteger;
    null_constant->IsNull = 1;
    // The calls below work on the selected index, so without IKM they would read the wrong keys;
    // the assertion stops the test in that case.
    ASSERT_TRUE(cursor->SelectIndexForField(kFlotaKm, false, false));
    bool restart = false;
    TRecordsBitmapPtr bitmap = AllRecords(*cursor);
    filter->BuildComparisonBitmap(*bitmap, opEqual, restart, 0, null_constant.get(), column);
    // Rows 4 and 11 are the two without a KM.
    EXPECT_EQ(Codigos(*bitmap), (std::set<std::int32_t>{4, 11}));
    // The same bitmap goes in again holding just the two NULL records. Ten are expected back, so
    // the call has to replace the old contents and not intersect with them.
    filter->BuildComparisonBitmap(*bitmap, opNotEqual, restart, 0, null_constant.get(), column);
    EXPECT_EQ(Codigos(*bitmap).size(), kRows.size() - 2);

    // The count of a range is the number of entries its scan collects.
    for (const TExpOperator op : {opIsNull, opIsNotNull}) {
      EXPECT_EQ(TLocalCursorBackend::Of(*cursor).EstimateMatches(op, column, 0, nullptr),
                op == opIsNull ? 2 : 10);
    }
    TExpTokenPtr thousand = NewExpToken();
    thousand->Kind = ekConstant;
    thousand->SetIntegerValue(1000);
    // Counted from the rows: 1000 occurs twice, three values lie above it and five below. The
    // inclusive counts add the two equal ones, 3 + 2 = 5 and 5 + 2 = 7, and the two NULLs appear
    // in none of them.
    const std::pair<TExpOperator, int> counts[] = {
        {opEqual, 2}, {opGreater, 3}, {opLess, 5}, {opGreaterOrEqual, 5}, {opLessOrEqual, 7}};
    for (const auto& [op, count] : counts)
      EXPECT_EQ(TLocalCursorBackend::Of(*cursor).EstimateMatches(op, column, 0, thousand.get()), count);
    cursor->DropFilter(filter);
  }
}

// Trees of several levels: counts from the subtree counts, scans across
// leaves, complements, all against the values themselves.
TEST_P(FilterRangesTest, ManyPagesCountAndScanAlike) {
  const TTableKind kind = GetParam();
  TCreateTableParams params = FlotaTable(kind.language_id, kind.order);
  params.indexes[2].NoKeyCounts = 1;  // NOMBRE is counted along its leaves
  Create("FLOTA", params);
  auto cursor = Open("FLOTA");
  constexpr std::int32_t kCount = 2500;
  // Indexed by CODIGO, which starts at 1, so element 0 stays unused. An entry left empty stands
  // for a NULL KM.
  std::vector<std::optional<std::int32_t>> kms(kCount + 1);
  {
    // One write lock covers all the appends and is released at the end of the block, before
    // filters read the table.
    TTableWriteLockHold hold(*cursor->Table());
    for (std::int32_t i = 1; i <= kCount; ++i) {
      std::vector<std::uint8_t> record = NewRecord(*cursor);
      PutInt(*cursor, record, kFlotaCodigo, i);
      // Names repeat after 97 records, so a key has some 25 duplicates.
      PutString(*cursor, record, kFlotaNombre, std::string("N") + std::to_string(i % 97));
      if (i % 13 != 0) {
        // Spreads the values over -300 to 300. For i = 1, 7919 % 601 is 106, which gives -194. The
        // largest product, 2500 * 7919, still fits in 32 bits.
        kms[i] = (i * 7919) % 601 - 300;
        PutInt(*cursor, record, kFlotaKm, *kms[i]);
      }
      slots_[AppendRaw(*cursor, record)] = i;
    }
  }
  const std::pair<const char*, std::function<bool(std::int32_t)>> conditions[] = {
      {"KM > 100", [](std::int32_t v) { return v > 100; }},
      {"KM <= -250", [](std::int32_t v) { return v <= -250; }},
      {"KM = 7", [](std::int32_t v) { return v == 7; }},
      {"KM >= -290", [](std::int32_t v) { return v >= -290; }},
      {"KM BETWEEN -5 AND 280", [](std::int32_t v) { return v >= -5 && v <= 280; }},
  };
  for (const auto& [text, holds] : conditions) {
    SCOPED_TRACE(text);
    // Taken from the values written, not from the index, so a fault in the tree cannot hide in the
    // expected set.
    std::set<std::int32_t> expected;
    for (std::int32_t i = 1; i <= kCount; ++i) {
      if (kms[i] && holds(*kms[i])) expected.insert(i);
    }
    for (const bool threshold : {false, true}) {
      std::uint8_t level = 0;
      EXPECT_EQ(FilterSet(*cursor, text, level, threshold), expected);
    }
    TFilterSpec spec;
    spec.text = text;
    TFilter* filter = cursor->AddFilter(spec);
    const TExpToken& root = *filter->Expression();
    ASSERT_TRUE(cursor->SelectIndexForField(kFlotaKm, false, false));
    // The estimate takes one operator and one constant; a root of another kind has no such pair,
    // and its set has already been checked above.
    if (root.Kind == ekBinaryOperator) {
      EXPECT_EQ(TLocalCursorBackend::Of(*cursor).EstimateMatches(static_cast<TExpOperator>(root.OpCode),
                                                                 *root.Left, 0, root.Right),
                static_cast<std::int32_t>(expected.size()));
    }
    cursor->DropFilter(filter);
  }
  TFilterSpec spec;
  spec.text = "NOMBRE >= 'N50'";
  TFilter* filter = cursor->AddFilter(spec);
  ASSERT_TRUE(cursor->SelectIndexForField(kFlotaNombre, false, false));
  std::int32_t expected = 0;
  for (std::int32_t i = 1; i <= kCount; ++i) {
    // Adds 1 for a name at or after "N50". These are texts, so "N6" counts although 6 is less than
    // 50, and "N5" does not.
    expected += CompareTextLocale(kind.language_id, 0, std::string("N") + std::to_string(i % 97), false, 0, "N50") >= 0;
  }
  const TExpToken& root = *filter->Expression();
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor).EstimateMatches(opGreaterOrEqual, *root.Left, 0, root.Right),
            expected);
  cursor->DropFilter(filter);
}

// ---- The cursor's range and active-record sets ---------------------------------------------

TEST_P(FilterRangesTest, RangeAndActiveSetsHoldTheRangesLiveRecords) {
  const TTableKind kind = GetParam();
  auto cursor = OpenFlota(kind.language_id, kind.order);
  // Without deleted records every record is active.
  TFilterSpec spec;
  // True for all twelve rows. The filter stays active to the end of the test, so the ranges below
  // are read together with it.
  spec.text = "CODIGO > 0";
  cursor->ActivateFilter(cursor->AddFilter(spec));
  EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(kRows.size()));
  // Record 2 (KM 1001) deleted: it leaves the active set.
  const auto deleted =
      std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return s.second == 2; });
  // Deleted after the filter was activated, so the sets already in use have to follow the change.
  DeleteRaw(*cursor, deleted->first);
  cursor->SetIndexName("IKM");
  // A small range, and one holding most of the table (read through its
  // complement on a table without a language).
  const std::pair<std::int32_t, std::int32_t> ranges[] = {{0, 1000}, {-10, INT_MAX}};
  // Without the deleted row 2, the first range holds rows 1, 3, 6, 7 and 12. The second adds rows
  // 5, 8 and 10, which makes eight.
  for (const auto& [low, high] : ranges) {
    SCOPED_TRACE(low);
    std::vector<std::uint8_t> first = NewRecord(*cursor);
    std::vector<std::uint8_t> last = NewRecord(*cursor);
    // The range runs in the index's order: a descending KM starts high.
    const bool backwards = kind.order != TOrder::kAscending;
    PutInt(*cursor, first, kFlotaKm, backwards ? high : low);
    PutInt(*cursor, last, kFlotaKm, backwards ? low : high);
    // Both bounds use one key field, so KM is the only column set in the two records.
    cursor->SetRange(false, first.data(), 1, last.data(), 1);
    cursor->SetToBegin();
    const std::vector<std::int32_t> seen = Scan(*cursor, true, kFlotaCodigo);
    // Plain variables for the lambdas to capture; before C++20 a structured binding could not be
    // captured.
    const auto lo = low;
    const auto hi = high;
    EXPECT_EQ(std::set<std::int32_t>(seen.begin(), seen.end()), Expected([&](const Row& r) {
                return r.codigo != 2 && KmIs(r, [&](int v) { return v >= lo && v <= hi; });
              }));
    // The count has to agree with the scan while both the range and the filter apply.
    EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(seen.size()));
    // Removes the bounds so that the next pair starts from the whole index.
    cursor->ResetRange();
  }
}

// ---- Stepping and padding --------------------------------------------------------------------

TEST_F(FilterKeysTest, ByteKeysStepWithCarryAndStopAtTheEnds) {
  auto cursor = OpenFlota(0, TOrder::kAscending);
  cursor->SelectIndex(1);  // IKM: flag, 4 value bytes, record id
  struct TStep {
    std::vector<std::uint8_t> key;
    bool up;
    std::vector<std::uint8_t> stepped;
  };
  // The last byte steps first and carries to the left: 0,0,0,FF goes up to 0,0,1,0, and the carry
  // may run into the flag byte. A key of all FF going up, or all 0 going down, stays as it is
  // instead of wrapping round.
  const TStep steps[] = {
      {{1, 0, 0, 0, 0xFF}, true, {1, 0, 0, 1, 0}},
      {{1, 0xFF, 0xFF, 0xFF, 0xFF}, true, {2, 0, 0, 0, 0}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {{1, 0, 0, 1, 0}, false, {1, 0, 0, 0, 0xFF}},
      {{1, 0, 0, 0, 0}, false, {0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {{0, 0, 0, 0, 0}, false, {0, 0, 0, 0, 0}},
  };
  for (const TStep& s : steps) {
    TKeyBuffer key{};
    std::copy(s.key.begin(), s.key.end(), key);
    key[5] = 0x77;  // past the stepped length: untouched
    if (s.up) {
      TLocalCursorBackend::Of(*cursor).IncrementKey(key, 5);
    } else {
      TLocalCursorBackend::Of(*cursor).DecrementKey(key, 5);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(key, key + 5), s.stepped);
    EXPECT_EQ(key[5], 0x77);
  }
  TKeyBuffer key{};
  key[0] = 1;
  // Fills from byte 5 to the end of the nine-byte key, here the four record id bytes, so the key
  // sorts after all entries with the same value.
  TLocalCursorBackend::Of(*cursor).PadKeyHigh(key, 5);
  EXPECT_EQ(std::vector<std::uint8_t>(key, key + 9),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Starting at byte 1 keeps the flag and clears both the value and the record id.
  TLocalCursorBackend::Of(*cursor).PadKeyLow(key, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(key, key + 9), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
  // In a key compared as bytes the flag becomes FF as well, unlike the collated key in the next
  // test.
  TLocalCursorBackend::Of(*cursor).HighestKey(key);
  EXPECT_EQ(std::vector<std::uint8_t>(key, key + 9), std::vector<std::uint8_t>(9, 0xFF));
}

TEST_F(FilterKeysTest, CollatedTextKeysStepByTheCollationsCharacters) {
  auto cursor = OpenFlota(kSpanishLanguageId, TOrder::kAscending);
  cursor->SelectIndex(2);  // INOMBRE: flag, 13-byte text area, record id
  const TCollationMap& map = cursor->CollationMap();
  // Gives the sign of the collation order of two characters; several different bytes may compare
  // as equal.
  const auto collate = [&](std::uint8_t a, std::uint8_t b) {
    return CompareCharLocale(kSpanishLanguageId, cursor->SortId(), a, b);
  };
  // Byte 0 is the flag and belongs to no field, bytes 1 to 13 are the text, and the record id
  // starts at byte 14.
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor).KeyByteFieldType(0), dtNone);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor).KeyByteFieldType(1), dtString);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor).KeyByteFieldType(14), dtInteger);
  // The next and prior characters are the nearest ones that collate apart.
  const std::uint8_t next = TLocalCursorBackend::Of(*cursor).NextChar('o');
  const std::uint8_t prior = TLocalCursorBackend::Of(*cursor).PriorChar('o');
  EXPECT_GT(collate(next, 'o'), 0);
  EXPECT_LT(collate(prior, 'o'), 0);
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor).IsHighestChar(map[255]));
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor).IsLowestChar(map[0]));
  // Looks a character up and compares the characters, not the positions, so the check does not
  // need position 17 itself to come back.
  EXPECT_EQ(map[TLocalCursorBackend::Of(*cursor).CharOrderIndex(map[17])], map[17]);

  TKeyBuffer key{1, 'J', 'o'};
  TLocalCursorBackend::Of(*cursor).IncrementKey(key, 3);
  EXPECT_EQ(key[2], next);
  TLocalCursorBackend::Of(*cursor).DecrementKey(key, 3);
  // Stepping back from the next character may land on another one that collates like 'o', so the
  // order is compared and not the byte.
  EXPECT_EQ(collate(key[2], 'o'), 0);
  // Carry: the highest character wraps to the lowest, the one before steps.
  TKeyBuffer carry{1, 'J', map[255]};
  TLocalCursorBackend::Of(*cursor).IncrementKey(carry, 3);
  EXPECT_EQ(carry[1], TLocalCursorBackend::Of(*cursor).NextChar('J'));
  EXPECT_EQ(carry[2], map[0]);
  // The mirror case: going down, the lowest character wraps to the highest and the borrow moves
  // 'J' to its prior character.
  TKeyBuffer borrow{1, 'J', map[0]};
  TLocalCursorBackend::Of(*cursor).DecrementKey(borrow, 3);
  EXPECT_EQ(borrow[1], TLocalCursorBackend::Of(*cursor).PriorChar('J'));
  EXPECT_EQ(borrow[2], map[255]);

  // Padding writes the collation's ends into text areas, bytes elsewhere.
  TKeyBuffer padded{1, 'J'};
  TLocalCursorBackend::Of(*cursor).PadKeyHigh(padded, 2);
  // Bytes 2 to 13 are the rest of the text area and take the collation's highest character, which
  // need not be FF. Bytes 14 to 17 are the record id and take plain FF.
  EXPECT_TRUE(std::all_of(padded + 2, padded + 14, [&](std::uint8_t b) { return b == map[255]; }));
  EXPECT_TRUE(std::all_of(padded + 14, padded + 18, [](std::uint8_t b) { return b == 0xFF; }));
  // Rewrites the whole key, flag included, so what the earlier padding left does not matter.
  TLocalCursorBackend::Of(*cursor).LowestKey(padded);
  EXPECT_EQ(padded[0], 0);
  EXPECT_TRUE(std::all_of(padded + 1, padded + 14, [&](std::uint8_t b) { return b == map[0]; }));
  EXPECT_TRUE(std::all_of(padded + 14, padded + 18, [](std::uint8_t b) { return b == 0; }));
  TLocalCursorBackend::Of(*cursor).HighestKey(padded);
  // The highest flag is 1 here, the value of a present field, and not the FF that a key compared
  // as bytes gets.
  EXPECT_EQ(padded[0], 1);
}

}  // namespace
}  // namespace engine::cursor_testing
