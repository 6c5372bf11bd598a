// A filter prepared once and answered from the record bytes
// (TRecordPredicate) must answer every record as the evaluator does: random
// filters over a table with a column of every stored type (NULLs, a deleted
// record, odd values), comparisons with constants of matching and other
// types on either side, NULL constants, BETWEEN, IN, LIKE, IS NULL, NOT, AND,
// OR, and parts only the evaluator answers (functions, arithmetic, a memo).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/files/expr/convert.h"
#include "engine/files/expr/record_predicate.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::perf_filter_predicate_test {

using cursor_testing::FieldOf;
using cursor_testing::NewRecord;

// The numbers run without gaps from kId = 1 to kNotas = 13 and follow the order of the fields in
// AllTypesTable. FieldOf looks a column up by this number, so a new column needs its value here
// and its MakeFieldDesc line there.
enum : std::uint16_t {
  kId = 1,
  kNombre,
  kActivo,
  kCorto,
  kKm,
  kPrecio,
  kImporte,
  kFecha,
  kHora,
  kMomento,
  kPeso,
  kGrande,
  kNotas
};

// Gives each stored type one column, so a filter on a column exercises one kind of comparison.
// Fill writes neither ID, which is auto-incremented, nor the memo NOTAS.
TCreateTableParams AllTypesTable() {
  TCreateTableParams params;
  params.fields = {
      MakeFieldDesc(kId, "ID", dtInteger, 0, stAutoInc),
      MakeFieldDesc(kNombre, "NOMBRE", dtString, 6),
      MakeFieldDesc(kActivo, "ACTIVO", dtBoolean),
      MakeFieldDesc(kCorto, "CORTO", dtSmallInt),
      MakeFieldDesc(kKm, "KM", dtInteger),
      MakeFieldDesc(kPrecio, "PRECIO", dtFloat),
      MakeFieldDesc(kImporte, "IMPORTE", dtBcd, 0, stNone, 2),
      MakeFieldDesc(kFecha, "FECHA", dtDate),
      MakeFieldDesc(kHora, "HORA", dtTime),
      MakeFieldDesc(kMomento, "MOMENTO", dtTimeStamp),
      MakeFieldDesc(kPeso, "PESO", dtWord),
      MakeFieldDesc(kGrande, "GRANDE", dtLargeInt),
      MakeFieldDesc(kNotas, "NOTAS", dtBlob, 0, stMemo),
  };
  const std::uint16_t primary[] = {kId};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

// Each column's name and the constants the filters compare it with: its
// own kind, other numbers, texts, NULL.
struct TColumnCase {
  const char* name;
  // Each constant is SQL text pasted into the filter as it stands, so strings bring their own
  // quotes and dates their own CAST.
  std::vector<const char*> constants;
};

// The list is built once and lives until the program ends, which lets Atom hold references into
// it. Some constants lie outside the column's type on purpose: 40000 for the 16-bit CORTO,
// 5000000000 for the 32-bit KM, -1 for the unsigned PESO. NOTAS has no entry and is reached only
// through the fixed conditions in Atom.
const std::vector<TColumnCase>& Columns() {
  static const std::vector<TColumnCase> columns = {
      {"ID", {"0", "3", "7", "2.5", "NULL"}},
      {"NOMBRE", {"'ab'", "'Ab'", "'b'", "''", "'\xF1u'", "'abcdef'", "NULL"}},
      {"ACTIVO", {"TRUE", "FALSE", "NULL"}},
      {"CORTO", {"-1", "0", "2", "40000", "1.5", "NULL"}},
      {"KM", {"-5", "0", "100", "5000000000", "99.5", "NULL"}},
      {"PRECIO", {"0", "0.5", "-1", "2.25", "3", "NULL"}},
      {"IMPORTE", {"0", "1.25", "-3", "12", "12.005", "NULL"}},
      {"FECHA", {"CAST('2024-01-01' AS DATE)", "'2024-03-01'", "NULL"}},
      {"HORA", {"CAST('10:00:00' AS TIME)", "'08:30:00'", "NULL"}},
      {"MOMENTO", {"CAST('2024-01-01 10:00:00' AS TIMESTAMP)", "CAST('2024-01-01' AS DATE)", "NULL"}},
      {"PESO", {"0", "7", "65535", "-1", "NULL"}},
      {"GRANDE", {"0", "-9000000000", "9000000000", "1.5", "NULL"}},
  };
  return columns;
}

// Builds random filter text from a seed of its own. Nothing here checks that a column and a
// constant go together; the test lets AddFilter reject the pairs that don't.
class TFilterGenerator {
 public:
  explicit TFilterGenerator(std::uint32_t seed) : random_(seed) {}

  // Each level either stops at an atom (40 in 100) or combines smaller conditions, and depth 0
  // must stop, so the recursion ends. Depth 3 gives at most 2 * 2 * 2 = 8 atoms. AND and OR bring
  // their own parentheses and NOT wraps its operand, so the text parses into the shape drawn here
  // whatever the precedence rules.
  std::string Condition(int depth) {
    if (depth <= 0 || Pick(100) < 40) return Atom();
    switch (Pick(3)) {
      case 0:
        return "(" + Condition(depth - 1) + " AND " + Condition(depth - 1) + ")";
      case 1:
        return "(" + Condition(depth - 1) + " OR " + Condition(depth - 1) + ")";
      default:
        return "NOT (" + Condition(depth - 1) + ")";
    }
  }

 private:
  // Gives 0 to n - 1. The value n must be above zero, because it is the divisor.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  template <class T>
  const T& Of(const std::vector<T>& values) {
    // Returns a reference into the vector, which must not be empty and must outlive the use of the
    // result.
    return values[static_cast<std::size_t>(Pick(static_cast<int>(values.size())))];
  }

  // Draws one condition without AND, OR or an outer NOT. Cases 0 to 3 and the default are plain
  // comparisons, so about half of the atoms are of that form.
  std::string Atom() {
    const TColumnCase& column = Of(Columns());
    const std::string name = column.name;
    auto constant = [&] { return std::string(Of(column.constants)); };
    static const std::vector<const char*> kOps = {"=", "<>", "<", ">", "<=", ">="};
    switch (Pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        // One time in four the constant stands on the left. The operator is not mirrored for that,
        // since both readings get the same text and only have to agree with each other.
        const std::string op = Of(kOps);
        return Pick(4) == 0 ? constant() + " " + op + " " + name : name + " " + op + " " + constant();
      }
      case 4:
        // The bounds are drawn independently, so they can be equal, in reverse order or NULL.
        return name + (Pick(3) == 0 ? " NOT BETWEEN " : " BETWEEN ") + constant() + " AND " + constant();
      case 5: {
        std::string list = constant();
        // The loop runs once even when Pick gives 0, so the list holds two to four constants,
        // possibly with repeats or NULL.
        for (int i = Pick(3); i >= 0; --i) list += ", " + constant();
        return name + (Pick(3) == 0 ? " NOT IN (" : " IN (") + list + ")";
      }
      case 6:
        return name + (Pick(2) == 0 ? " IS NULL" : " IS NOT NULL");
      case 7: {
        static const std::vector<const char*> kPatterns = {"'a%'", "'%b'", "'a_'", "'Ab%'", "'%'", "'_'"};
        // The pattern always goes with NOMBRE, whatever column was drawn above, because it is the
        // one string column.
        return std::string("NOMBRE") + (Pick(3) == 0 ? " NOT LIKE " : " LIKE ") + Of(kPatterns);
      }
      case 8: {
        // Parts only the evaluator answers, and prefix matches.
        static const std::vector<const char*> kGeneral = {"UPPER(NOMBRE) = 'AB'",
                                                          "KM + 1 > 3",
                                                          "PRECIO * 2 >= IMPORTE",
                                                          "NOTAS LIKE '%x%'",
                                                          "NOTAS IS NULL",
                                                          "KM > CORTO",
                                                          "ACTIVO",
                                                          "EXTRACT(YEAR FROM FECHA) = 2024",
                                                          "NOMBRE = 'a*'",
                                                          "NOMBRE <> 'Ab*'"};
        return Of(kGeneral);
      }
      default:
        return name + " " + Of(kOps) + " " + constant();
    }
  }

  std::mt19937 random_;
};

class PerfFilterPredicateTest : public cursor_testing::CursorFixture {
 protected:
  // A stored field is a byte that marks it as present, followed by the value. The copy takes
  // sizeof value bytes, so T must have exactly the stored size of the column; a wider type would
  // overwrite the next field. memcpy is used because Offset + 1 need not be aligned for T.
  template <class T>
  static void Put(std::vector<std::uint8_t>& record, const TEngineFieldDesc& field, const T& value) {
    record[field.Offset] = 1;
    std::memcpy(record.data() + field.Offset + 1, &value, sizeof value);
  }

  // Random values, each column NULL now and then; a few records deleted.
  void Fill(TDataCursor& cursor, std::mt19937& random, int count) {
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    // Two days before 2024, so that the 80 dates drawn below run from 2023-12-30 to 2024-03-18 and
    // fall on both sides of the constants 2024-01-01 and 2024-03-01.
    const TEngineDate first_day = EncodeDate(2023, 12, 30);
    for (int i = 0; i < count; ++i) {
      std::vector<std::uint8_t> record = NewRecord(cursor);
      const auto field = [&](std::uint16_t number) -> const TEngineFieldDesc& {
        return FieldOf(cursor, number);
      };
      // True five times in six. When it is false the column is not written at all and stays as
      // NewRecord left it.
      const auto present = [&] { return pick(6) != 0; };
      if (present()) {
        static const char* const kNames[] = {"ab", "Ab", "abc", "a", "b", "B", "\xF1u", "", "abcdef"};
        const char* text = kNames[pick(9)];
        record[field(kNombre).Offset] = 1;
        // Copies the text without its terminator. NOMBRE is six bytes wide and the longest name,
        // abcdef, fills it; a longer one would run into the next field.
        std::memcpy(record.data() + field(kNombre).Offset + 1, text, std::strlen(text));
      }
      if (present()) Put<std::uint16_t>(record, field(kActivo), static_cast<std::uint16_t>(pick(2)));
      if (present()) Put<std::int16_t>(record, field(kCorto), static_cast<std::int16_t>(pick(5) - 2));
      // A third of the values are -5, one of the constants for KM, so that equality is met often;
      // the rest are 0 to 199.
      if (present()) Put<std::int32_t>(record, field(kKm), pick(3) == 0 ? -5 : pick(200));
      // Quarters from -1 to 1.75. They are exact in binary, so comparisons for equality with 0,
      // 0.5 and -1 can succeed.
      if (present()) Put<double>(record, field(kPrecio), (pick(12) - 4) * 0.25);
      // The amount is in currency units of 1/10,000: 50 units are 0.005, and the range is -5 to
      // 9.995.
      if (present()) Put<TBcd>(record, field(kImporte), CurrencyToBcd(2, (pick(3000) - 1000) * 50));
      if (present()) Put<std::int32_t>(record, field(kFecha), first_day + pick(80));
      // Times are milliseconds since midnight, and 1800000 is half an hour. The values run from
      // 00:00 to 11:30 and can equal both 08:30 and 10:00.
      if (present()) Put<std::int32_t>(record, field(kHora), pick(24) * 1800000);
      // A timestamp is kept as a double of milliseconds: days times 86400000 plus the time of day.
      // Half-hour steps over four days from 2023-12-30 can hit 2024-01-01 exactly, both at
      // midnight and at 10:00.
      if (present())
        Put<double>(record, field(kMomento), (first_day + pick(4)) * 86400000.0 + pick(48) * 1800000.0);
      // 65535 would turn into -1 if the word were read as signed, and -1 is one of the constants
      // for PESO.
      if (present())
        Put<std::uint16_t>(record, field(kPeso), static_cast<std::uint16_t>(pick(3) == 0 ? 65535 : pick(10)));
      // The values are 0, 5000000000 and 10000000000 with either sign. Apart from 0 none fits in
      // 32 bits, and the constants 9000000000 and -9000000000 lie between them.
      if (present())
        Put<std::int64_t>(record, field(kGrande), (static_cast<std::int64_t>(pick(5)) - 2) * 5000000000LL);
      cursor_testing::AppendRaw(cursor, record);
    }
    // Deletes a single record, numbered from 1 to count, so count must be at least 1.
    cursor_testing::DeleteRaw(cursor, 1 + pick(count));
  }
};

TEST_F(PerfFilterPredicateTest, AnswersEveryRecordAsTheEvaluatorDoes) {
#if defined(__SANITIZE_ADDRESS__)
  // Fewer filters under the address sanitizer, which slows each one down. The limits at the end of
  // the test scale with the number of filters, so they hold for both settings.
  constexpr int kFilters = 300;
#else
  constexpr int kFilters = 1500;
#endif
  // The fixed seed makes a failure repeatable. Fill, the generator's seed and the case flag all
  // draw from this one sequence, so one more draw in Fill changes every filter after it.
  std::mt19937 random(20261214);
  Create("TIPOS", AllTypesTable());
  {
    auto writer = Open("TIPOS");
    Fill(*writer, random, 60);
  }
  auto cursor = Open("TIPOS");
  cursor->SetIndexNumber(kPhysicalOrderIndex);
  // Every record's bytes, the deleted one included.
  std::vector<std::vector<std::uint8_t>> records;
  {
    TDataFile& data = cursor->Table()->DataFile();
    for (std::int32_t slot = 1; slot <= data.GetRecordSlotCount(); ++slot) {
      // The pin lives for one turn of the loop, so the bytes are copied out while it still holds
      // the record.
      TRecordPin pin;
      ASSERT_TRUE(data.GetRecord(nullptr, slot, false, false, true, pin));
      const std::span<const std::uint8_t> bytes = pin->GetBuffer();
      records.emplace_back(bytes.begin(), bytes.end());
    }
  }

  TFilterGenerator generator(static_cast<std::uint32_t>(random()));
  int valid = 0;
  int mismatches = 0;
  std::size_t byte_steps = 0;
  std::size_t evaluator_steps = 0;
  std::map<bool, int> answers;
  for (int f = 0; f < kFilters; ++f) {
    const std::string text = generator.Condition(3);
    TFilterSpec spec;
    spec.text = text.c_str();
    spec.case_insensitive = random() % 3 == 0;
    spec.no_index = true;
    TFilter* filter = nullptr;
    try {
      // Adding the filter is enough to get its expression tree. It is never activated here, and
      // the loop below hands the records over itself.
      filter = cursor->AddFilter(spec);
    } catch (const EEngineError& e) {
      // Random pairs of column and constant may be refused as an invalid filter, and that is
      // skipped. Any other engine error fails the test.
      EXPECT_EQ(e.ErrorCode(), ENGINE_INVALIDFILTER) << text;
      continue;
    }
    ++valid;
    const TExpToken& tree = *filter->Expression();
    // Prepared once per filter and then asked about every record, while the evaluator walks the
    // tree again for each one. Both get the same tree, language and sort order, so a difference
    // can only come from how they answer.
    TRecordPredicate predicate(tree, *cursor, cursor->LanguageId(), cursor->SortId());
    byte_steps += predicate.ByteSteps();
    evaluator_steps += predicate.EvaluatorSteps();
    for (std::size_t r = 0; r < records.size(); ++r) {
      const std::uint8_t* record = records[r].data();
      const TExpTokenPtr result =
          EvaluateExpression(tree, record, cursor.get(), cursor->LanguageId(), cursor->SortId());
      const bool expected = NormalizeBooleanWord(result->WordValue()) != 0;
      const bool got = predicate.Holds(record);
      ++answers[expected];
      // Every mismatch is counted but only the first 20 are printed, so one broken rule doesn't
      // flood the output and the final check still shows the total.
      if (got != expected && ++mismatches <= 20) {
        ADD_FAILURE() << "filter " << text << (spec.case_insensitive ? " [nocase]" : "") << " record "
                      << r + 1 << ": evaluator " << expected << ", predicate " << got;
      }
    }
    // The tree is a reference into the filter, so the filter is dropped only after the last record
    // has been tested.
    cursor->DropFilter(filter);
  }
  EXPECT_EQ(mismatches, 0);
  // The generator makes filters, not type errors; both answers are common,
  // and most nodes are answered from the bytes.
  EXPECT_GT(valid, kFilters * 7 / 10);
  // With 60 records per filter, each answer has to make up more than 10 of the 60. A predicate
  // that gave one fixed answer could not pass unnoticed.
  EXPECT_GT(answers[true], valid * 10);
  EXPECT_GT(answers[false], valid * 10);
  EXPECT_GT(byte_steps, evaluator_steps * 2);
}

// Number columns compared as whole numbers (integers, currency) keep the
// evaluator's answers at the edges: BCDs beyond the currency range, with
// more than four places, malformed or negative zero, and integers at the
// ends of their types against BCD constants.
TEST_F(PerfFilterPredicateTest, AnswersNumberEdgesAsTheEvaluatorDoes) {
  Create("TIPOS", AllTypesTable());
  // Builds a BCD from raw parts, so that values CurrencyToBcd would not produce can be stored.
  // Each byte holds two digits, the high one first; bit 0x80 of sign_places is the sign and the
  // low bits count the decimal places. {0xAB, 0x12} reads as A, B, 1, 2, and the first two are not
  // decimal digits.
  const auto bcd = [](std::uint8_t precision, std::uint8_t sign_places, std::vector<std::uint8_t> digits) {
    TBcd value;
    value.Precision = precision;
    value.SignSpecialPlaces = sign_places;
    std::copy(digits.begin(), digits.end(), value.Fraction);
    return value;
  };
  TBcd beyond = bcd(32, 2, {});
  // Sixteen bytes of 0x99 are 32 nines, 30 of them before the decimal point. A 64-bit currency
  // ends at 922337203685477.5807, with 15 integer digits.
  std::fill(std::begin(beyond.Fraction), std::begin(beyond.Fraction) + 16, std::uint8_t{0x99});
  const TBcd importes[] = {
      beyond,
      bcd(32, 0x80 | 2, {}),                            // -0.00
      bcd(4, 0, {0xAB, 0x12}),                          // malformed
      bcd(10, 6, {0x00, 0x01, 0x00, 0x00, 0x50}),       // 1.000050: rounds to 1.0001
      bcd(0, 0, {}),                                    // zero
      CurrencyToBcd(2, 1234500),                        // 123.45
      CurrencyToBcd(2, -30000),                         // -3
      // Read in one step when the first sixteen digits are zero:
      CurrencyToBcd(0, 9223372036854770000),            // the largest with no places
      bcd(32, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x22, 0x33, 0x72, 0x03, 0x68, 0x54, 0x78}),  // one more: beyond
      bcd(32, 0x80 | 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x23}),           // -0.0123
      bcd(32, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0x00}),                  // malformed
  };
  // The two ends can't be scaled by 10,000 to currency within 64 bits, so comparing them with a
  // decimal constant needs more than a plain multiplication.
  const std::int64_t grandes[] = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                  0, -1, 12};
  const std::int16_t cortos[] = {-32768, 32767, 0};
  const std::uint16_t pesos[] = {65535, 0, 1};
  {
    auto writer = Open("TIPOS");
    // The other columns cycle at lengths 5, 3 and 3 while the NULLs cycle at 4, so a value skipped
    // in one record turns up in another. GRANDE is NULL at i = 3, where -1 was due, and -1 is
    // stored at i = 8 instead. Adding or removing an importe shifts these pairings.
    for (std::size_t i = 0; i < std::size(importes); ++i) {
      std::vector<std::uint8_t> record = NewRecord(*writer);
      // Put takes its type from the array element here, so the element types of the arrays above
      // must match the stored sizes of their columns.
      Put(record, FieldOf(*writer, kImporte), importes[i]);
      // Every few records one column left NULL.
      if (i % 4 != 3) Put(record, FieldOf(*writer, kGrande), grandes[i % std::size(grandes)]);
      if (i % 4 != 2) Put(record, FieldOf(*writer, kCorto), cortos[i % std::size(cortos)]);
      if (i % 4 != 1) Put(record, FieldOf(*writer, kPeso), pesos[i % std::size(pesos)]);
      cursor_testing::AppendRaw(*writer, record);
    }
  }
  auto cursor = Open("TIPOS");
  std::vector<std::vector<std::uint8_t>> records;
  {
    TDataFile& data = cursor->Table()->DataFile();
    for (std::int32_t slot = 1; slot <= data.GetRecordSlotCount(); ++slot) {
      TRecordPin pin;
      ASSERT_TRUE(data.GetRecord(nullptr, slot, false, false, true, pin));
      records.emplace_back(pin->GetBuffer().begin(), pin->GetBuffer().end());
    }
  }
  // Each of these must be accepted by AddFilter, which is not guarded here as it is in the random
  // test, and must be answerable from the bytes alone.
  const char* const filters[] = {
      "IMPORTE = 1",       "IMPORTE > 0",         "IMPORTE < 0",        "IMPORTE = 0",
      "0 <> IMPORTE",      "IMPORTE >= 123.45",   "IMPORTE BETWEEN -3 AND 1",
      "IMPORTE NOT BETWEEN 0 AND 200",              "IMPORTE IN (0, 123.45, -3)",
      "IMPORTE NOT IN (1, 12)",                     "IMPORTE > 99999999999", "IMPORTE = 12",
      "IMPORTE >= 922337203685477",                 "IMPORTE < -0.01",     "IMPORTE > -1",
      "GRANDE >= 0",       "GRANDE < 12.5",       "GRANDE = 12",        "GRANDE <> 12",
      "GRANDE BETWEEN -1 AND 0",                    "GRANDE IN (-1, 12)", "GRANDE > 922337203685477",
      "CORTO < 0",         "CORTO >= -32768",     "CORTO = 32767.00",   "CORTO NOT IN (0)",
      "PESO > 100",        "PESO = 65535",        "PESO BETWEEN 0 AND 1", "PESO <> 1",
  };
  for (const char* text : filters) {
    SCOPED_TRACE(text);
    TFilterSpec spec;
    spec.text = text;
    spec.no_index = true;
    TFilter* filter = cursor->AddFilter(spec);
    const TExpToken& tree = *filter->Expression();
    TRecordPredicate predicate(tree, *cursor, cursor->LanguageId(), cursor->SortId());
    // Without this check a filter passed on to the evaluator would agree with itself and the
    // comparison below would prove nothing.
    EXPECT_EQ(predicate.EvaluatorSteps(), 0u);
    for (std::size_t r = 0; r < records.size(); ++r) {
      const TExpTokenPtr result =
          EvaluateExpression(tree, records[r].data(), cursor.get(), cursor->LanguageId(), cursor->SortId());
      EXPECT_EQ(predicate.Holds(records[r].data()), NormalizeBooleanWord(result->WordValue()) != 0)
          << "record " << r + 1;
    }
    cursor->DropFilter(filter);
  }
}

// The parts of a filter the record bytes answer, per column type and form;
// what only the evaluator answers stays with it.
TEST_F(PerfFilterPredicateTest, AnswersColumnTestsFromTheBytes) {
  // The table stays empty: the steps are counted as soon as a predicate is built, before it sees a
  // record.
  Create("TIPOS", AllTypesTable());
  auto cursor = Open("TIPOS");
  const struct {
    const char* filter;
    // Counts the tests and the AND, OR and NOT nodes that join them. BETWEEN, LIKE and the AND
    // between them make 3; IN, NOT, IS NULL and OR make 4.
    std::size_t byte_steps;
    // One part left to the evaluator doesn't take the rest with it: in PRECIO < 2 AND
    // UPPER(NOMBRE) = 'AB' the first test and the AND still count as byte steps, giving 2 and 1.
    std::size_t evaluator_steps;
  } cases[] = {
      {"IMPORTE >= 500", 1, 0},
      {"500 <= IMPORTE", 1, 0},
      {"KM BETWEEN 1 AND 5 AND NOMBRE LIKE 'a%'", 3, 0},
      {"NOT (PESO IN (1, 2, 3)) OR FECHA IS NULL", 4, 0},
      {"ID = 3", 1, 0},
      {"NOMBRE = 'ab*'", 1, 0},
      {"GRANDE <> 7 AND MOMENTO > CAST('2024-01-01' AS DATE)", 3, 0},
      {"PRECIO < 2 AND UPPER(NOMBRE) = 'AB'", 2, 1},
      {"NOTAS IS NULL", 0, 1},
      {"KM > CORTO", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    TFilterSpec spec;
    spec.text = c.filter;
    spec.no_index = true;
    TFilter* filter = cursor->AddFilter(spec);
    TRecordPredicate predicate(*filter->Expression(), *cursor, cursor->LanguageId(), cursor->SortId());
    EXPECT_EQ(predicate.ByteSteps(), c.byte_steps);
    EXPECT_EQ(predicate.EvaluatorSteps(), c.evaluator_steps);
    cursor->DropFilter(filter);
  }
}

}  // namespace engine::perf_filter_predicate_test
