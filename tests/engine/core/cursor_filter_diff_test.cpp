// Both ways of answering a filter must give the same records: random
// filters over random small tables (with NULLs), with and without an index
// on each column (ascending, descending, case-insensitive), without a
// language and with a Spanish one, answered once through the indexes and
// once by testing every record; their counts and existence checks
// (CountFiltered, AnyFiltered) agree with both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_filter_diff_test {

// DIFF: ID Integer (primary), A Integer, B String(6), D Float.
constexpr std::uint16_t kId = 1, kA = 2, kB = 3, kD = 4;

// How a column is indexed.
enum class TIndexKind { kNone, kAscending, kDescending, kNoCase };

// The shape of one random table plus how it is read. The defaults describe a table with a primary
// index alone; source_cursor is no part of the table and goes to the reading cursor before it
// opens.
struct TTableConfig {
  std::uint16_t language_id = 0;
  TIndexKind a = TIndexKind::kNone;
  TIndexKind b = TIndexKind::kNone;
  TIndexKind d = TIndexKind::kNone;
  bool source_cursor = false;
};

// Gives the trace text that identifies the table when an expectation fails. A table without a
// language, with A ascending and D descending, reads "language 0, A asc, B -, D desc".
std::string Describe(const TTableConfig& config) {
  auto kind = [](TIndexKind k) {
    switch (k) {
      case TIndexKind::kNone: return "-";
      case TIndexKind::kAscending: return "asc";
      case TIndexKind::kDescending: return "desc";
      case TIndexKind::kNoCase: return "nocase";
    }
    // Reached by a value outside the enumerators, so that the lambda returns something on all
    // paths.
    return "?";
  };
  std::ostringstream text;
  text << "language " << config.language_id << ", A " << kind(config.a) << ", B " << kind(config.b) << ", D "
       << kind(config.d) << (config.source_cursor ? ", source cursor" : "");
  return text.str();
}

// Builds the table description, packing the secondary indexes into consecutive slots. With no
// index on A, a case-insensitive one on B and a descending one on D, IB takes slot 1, ID2 takes
// slot 2 and the count is 2.
TCreateTableParams DiffTable(const TTableConfig& config) {
  TCreateTableParams params;
  params.language_id = config.language_id;
  params.fields = {MakeFieldDesc(kId, "ID", dtInteger), MakeFieldDesc(kA, "A", dtInteger),
                   MakeFieldDesc(kB, "B", dtString, 6), MakeFieldDesc(kD, "D", dtFloat)};
  static const std::uint16_t id[] = {kId};
  static const std::uint16_t a[] = {kA};
  static const std::uint16_t b[] = {kB};
  static const std::uint16_t d[] = {kD};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", id, true);
  // Incremented before use, so the first secondary index lands in slot 1, and the final value is
  // also the number of secondary indexes.
  std::uint8_t slot = 0;
  auto add = [&](const char* name, std::span<const std::uint16_t> fields, TIndexKind kind) {
    if (kind == TIndexKind::kNone) return;
    params.indexes[++slot] = MakeIndexDesc(name, fields, false, kind == TIndexKind::kDescending,
                                           kind == TIndexKind::kNoCase);
  };
  add("IA", a, config.a);
  add("IB", b, config.b);
  add("ID2", d, config.d);
  params.secondary_index_count = slot;
  return params;
}

// Values drawn for the columns; "" is NULL for B.
const std::int32_t kAValues[] = {-2, -1, 0, 1, 2, 3, 4, 5, 6};
// The hex escape ends at "u", which is no hex digit, so that text is two bytes. Fill draws by the
// literal length 12 here, 9 for A and 6 for D, so a longer or shorter list needs its draw changed
// too.
const char* const kBValues[] = {"ab", "Ab", "abc", "a", "b", "B", "\xF1u", "nu", "zz", "AB", "ab*", "o"};
// These values are exact in binary, so an equality with a decimal constant such as 2.25 does not
// hang on rounding.
const double kDValues[] = {-1.0, 0.0, 0.5, 1.0, 1.5, 2.25};

// The filter texts: comparisons (either side), IN, BETWEEN, LIKE, IS NULL,
// prefix matches, NOT, AND, OR.
class TFilterGenerator {
 public:
  explicit TFilterGenerator(std::uint32_t seed) : random_(seed) {}

  // Below depth 1 an atom ends the recursion; above it 45 draws in 100 end it early and the rest
  // split evenly between AND, OR and NOT. Condition(3) therefore nests at most three operators
  // over at most eight atoms. The parentheses keep the intended grouping, since an atom may itself
  // hold a bare AND.
  std::string Condition(int depth) {
    if (depth <= 0 || Chance(45)) return Atom();
    switch (Pick(3)) {
      case 0: return "(" + Condition(depth - 1) + " AND " + Condition(depth - 1) + ")";
      case 1: return "(" + Condition(depth - 1) + " OR " + Condition(depth - 1) + ")";
      default: return "NOT (" + Condition(depth - 1) + ")";
    }
  }

 private:
  bool Chance(int percent) { return Pick(100) < percent; }
  // Gives 0 to n - 1; n must be positive, as it is the divisor.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  // The length comes from the array's type, so a text added to a list is drawn without further
  // change.
  template <class T, std::size_t N>
  const T& Of(const T (&values)[N]) {
    return values[Pick(static_cast<int>(N))];
  }

  // One draw in five gives a fraction, a number beyond 32 bits, an empty text or a whole number
  // written as a decimal. The rest run from -3 to 7, one step past both ends of the stored A
  // values.
  std::string IntConstant() {
    static const char* const kOdd[] = {"2.5", "-0.5", "5000000000", "-5000000000", "''", "3.0"};
    if (Chance(20)) return Of(kOdd);
    return std::to_string(Pick(11) - 3);
  }
  std::string TextConstant() {
    static const char* const kTexts[] = {"'ab'", "'Ab'", "'a*'", "'ab*'", "'AB'", "'b'", "'\xF1u'", "'n*'",
                                         "'zz'", "''",   "'a'",  "'abc'", "'ab**'", "'*b'", "'o'"};
    return Of(kTexts);
  }
  // 1.25 falls between two stored values and 3 lies above them all, so bounds that match no key
  // are tried too.
  std::string FloatConstant() {
    static const char* const kFloats[] = {"0", "0.5", "1", "1.25", "-1", "2.25", "3", "''"};
    return Of(kFloats);
  }
  // Picks the constant by the column's type, so that the text makes a filter instead of a type
  // error.
  std::string Comparison() {
    static const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">="};
    const char* op = Of(kOps);
    std::string column;
    std::string constant;
    switch (Pick(4)) {
      case 0: column = "A", constant = IntConstant(); break;
      case 1: column = "B", constant = TextConstant(); break;
      case 2: column = "UPPER(B)", constant = TextConstant(); break;
      default: column = "D", constant = FloatConstant(); break;
    }
    // The operator is not mirrored when the sides swap: "3 < A" asks for A above 3, a different
    // condition from "A < 3".
    if (Chance(25)) return constant + " " + op + " " + column;
    return column + " " + op + " " + constant;
  }
  std::string Constant(const std::string& column) {
    if (column == "A") return IntConstant();
    if (column == "D") return FloatConstant();
    return TextConstant();
  }
  // Three draws in nine give a plain comparison and the other forms get one each. The column drawn
  // first serves IN, BETWEEN and IS NULL; the remaining cases choose their own.
  std::string Atom() {
    static const char* const kColumns[] = {"A", "B", "D", "UPPER(B)"};
    const std::string column = Of(kColumns);
    switch (Pick(9)) {
      case 0:
      case 1:
      case 2: return Comparison();
      case 3: {
        std::string list = Constant(column);
        // Pick(3) gives 0 to 2 and the loop runs down through 0, so one to three constants follow
        // the first and the list holds two to four, possibly repeated.
        for (int i = Pick(3); i >= 0; --i) list += ", " + Constant(column);
        return column + (Chance(30) ? " NOT IN (" : " IN (") + list + ")";
      }
      // The bounds are drawn separately, so the lower one may exceed the upper one and ask for an
      // empty range.
      case 4:
        return column + (Chance(30) ? " NOT BETWEEN " : " BETWEEN ") + Constant(column) + " AND " +
               Constant(column);
      case 5: return column + (Chance(50) ? " IS NULL" : " IS NOT NULL");
      case 6: {
        static const char* const kPatterns[] = {"'a%'", "'%b'", "'a_'", "'Ab%'", "'%'", "'\xF1%'", "'_'"};
        return std::string(Chance(50) ? "B" : "UPPER(B)") + (Chance(30) ? " NOT LIKE " : " LIKE ") +
               Of(kPatterns);
      }
      case 7: return std::string("B ") + (Chance(70) ? "= " : "<> ") + (Chance(50) ? "'a*'" : "'Ab*'");
      // The AND has no parentheses of its own, so under an OR its grouping rests on operator
      // precedence.
      default: return "A " + std::string(Chance(50) ? ">= " : "< ") + IntConstant() + " AND D > 0.5";
    }
  }

  // Separate from the test's own engine, so the number of draws a text takes does not shift the
  // tables and options that follow.
  std::mt19937 random_;
};

class CursorFilterDiffTest : public CursorFixture {
 protected:
  // Appends records with ID 1 to count, then deletes a tenth of them. A column whose pick(6) gives
  // 0 is not written and stays NULL, about one time in six.
  void Fill(TDataCursor& cursor, std::mt19937& random, int count) {
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    const TEngineFieldDesc& d = FieldOf(cursor, kD);
    for (int i = 1; i <= count; ++i) {
      std::vector<std::uint8_t> record = NewRecord(cursor);
      PutInt(cursor, record, kId, i);
      if (pick(6) != 0) PutInt(cursor, record, kA, kAValues[pick(9)]);
      if (pick(6) != 0) PutString(cursor, record, kB, kBValues[pick(12)]);
      if (pick(6) != 0) {
        const double value = kDValues[pick(6)];
        // The flag byte at the field's offset marks a value as present and the double follows it.
        // The copy goes bytewise because that address need not be aligned for a double.
        record[d.Offset] = 1;
        std::memcpy(record.data() + d.Offset + 1, &value, sizeof value);
      }
      AppendRaw(cursor, record);
    }
    // A few deleted records among them.
    std::vector<std::int32_t> slots(static_cast<std::size_t>(count));
    // The table was empty before the loop above, so its records are numbered 1 to count.
    for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(slots.begin(), slots.end(), random);
    for (int i = 0; i < count / 10; ++i) DeleteRaw(cursor, slots[static_cast<std::size_t>(i)]);
  }

  // The physical record numbers of the view, ascending; empty with
  // `added` false when the text does not make a filter.
  std::vector<std::int32_t> Answer(TDataCursor& cursor, TFilterSpec spec, bool& added) {
    added = false;
    TFilter* filter = nullptr;
    try {
      filter = cursor.AddFilter(spec);
    } catch (const EEngineError& e) {
      // A rejected text is an accepted outcome under this one error code; another code fails the
      // test.
      EXPECT_EQ(e.ErrorCode(), ENGINE_INVALIDFILTER) << spec.text;
      return {};
    }
    added = true;
    cursor.ActivateFilter(filter);
    std::vector<std::int32_t> records;
    cursor.SetToBegin();
    while (cursor.GetNextRecord(nullptr) == 0) records.push_back(cursor.GetPhysicalRecordNumber());
    // The count must agree with the scan while the filter is still active, so this comes before
    // the drop.
    EXPECT_EQ(cursor.GetRecordCount(), static_cast<std::int64_t>(records.size())) << spec.text;
    cursor.DropFilter(filter);
    // The scan follows the cursor's current order; sorting makes the answers comparable as sets,
    // while a record visited twice still shows as a difference.
    std::sort(records.begin(), records.end());
    return records;
  }
};

TEST_F(CursorFilterDiffTest, IndexesAnswerWhatTestingEveryRecordAnswers) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kTables = 6;
  constexpr int kFiltersPerTable = 60;
#else
  constexpr int kTables = 16;
  constexpr int kFiltersPerTable = 200;
#endif
  // A fixed seed, so that a failing run can be repeated with the same build.
  std::mt19937 random(20261212);
  int valid = 0;
  int total = 0;
  int reported = 0;
  for (int t = 0; t < kTables; ++t) {
    TTableConfig config;
    config.language_id = t % 2 == 0 ? 0 : kSpanishLanguageId;
    const auto kind = [&random](bool no_case) {
      // The remainder by 3 leaves out kNoCase because it is the last enumerator; the order of
      // TIndexKind matters here.
      return static_cast<TIndexKind>(random() % (no_case ? 4u : 3u));
    };
    config.a = kind(false);
    config.b = kind(true);
    config.d = kind(false);
    // Holds for t = 3, 7, 11 and so on, which are odd, so source cursors are tried on the Spanish
    // tables.
    config.source_cursor = t % 4 == 3;
    SCOPED_TRACE(Describe(config));
    Create("DIFF", DiffTable(config));
    auto writer = Open("DIFF");
    Fill(*writer, random, 60 + static_cast<int>(random() % 40));
    writer.reset();
    auto cursor = std::make_unique<TDataCursor>(*database_);
    cursor->SetTableName("DIFF");
    cursor->SetSourceCursor(config.source_cursor);
    cursor->Open();
    // The physical order, the primary index and then the secondary ones; a filter must answer
    // alike whichever of them the cursor follows.
    std::vector<std::uint8_t> orders = {kPhysicalOrderIndex, 0};
    for (std::uint8_t i = 1; i <= cursor->GetIndexCount(); ++i) orders.push_back(i);

    TFilterGenerator generator(static_cast<std::uint32_t>(random()));
    for (int f = 0; f < kFiltersPerTable; ++f) {
      const std::string text = generator.Condition(3);
      TFilterSpec spec;
      spec.text = text.c_str();
      spec.case_insensitive = random() % 3 == 0;
      spec.no_partial_compare = random() % 5 == 0;
      spec.estimate_costs = random() % 2 == 0;
      spec.use_threshold = random() % 2 == 0;
      cursor->SetIndexNumber(orders[random() % orders.size()]);
      bool optimized_added = false;
      const std::vector<std::int32_t> through_indexes = Answer(*cursor, spec, optimized_added);
      // Nothing but this option changes between the two answers, so a difference comes from the
      // use of indexes.
      spec.no_index = true;
      bool tested_added = false;
      const std::vector<std::int32_t> tested = Answer(*cursor, spec, tested_added);
      ++total;
      // Whether a text is a valid filter must not depend on the use of indexes.
      EXPECT_EQ(optimized_added, tested_added) << text;
      if (!tested_added) continue;
      ++valid;
      // The count and the existence check without a kept filter: from an
      // index where one answers the text whole, else from the records.
      for (const bool no_index : {false, true}) {
        spec.no_index = no_index;
        EXPECT_EQ(cursor->CountFiltered(spec), static_cast<std::int32_t>(tested.size()))
            << text << (no_index ? " [no index]" : "");
        EXPECT_EQ(cursor->AnyFiltered(spec), !tested.empty()) << text << (no_index ? " [no index]" : "");
      }
      // Counting and the existence check must leave no filter behind on the cursor.
      EXPECT_TRUE(cursor->Filters().empty()) << text;
      // The counter rises on mismatches alone. Messages stop after 20 while counting goes on, so
      // the final expectation prints the full number.
      if (through_indexes != tested && ++reported <= 20) {
        ADD_FAILURE() << "filter " << text << (spec.case_insensitive ? " [nocase]" : "")
                      << (spec.no_partial_compare ? " [nopartial]" : "") << " in order "
                      << static_cast<int>(cursor->IndexNumber()) << ": " << through_indexes.size()
                      << " records through the indexes, " << tested.size() << " by testing every record";
      }
    }
  }
  EXPECT_EQ(reported, 0) << "mismatches in all";
  // The generator makes filters, not type errors.
  EXPECT_GT(valid, total * 8 / 10);
}

}  // namespace cursor_filter_diff_test
}  // namespace engine::cursor_testing
