// The filter optimiser: which nodes an index answers (levels, estimates,
// the 90 percent threshold), the order of AND operands, the cost test of the
// set builder, and the sets of constant and text-search conditions.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace {

constexpr std::uint16_t kOptCodigo = 1, kOptMarca = 2, kOptKm = 3, kOptLitros = 4;
// Records 1..100: KM = CODIGO, LITROS = CODIGO mod 7, MARCA 'OPEL' for these
// five and 'SEAT' for the other 95.
const std::set<std::int32_t> kOpel = {3, 12, 15, 40, 77};

// The slots matter to the tests: slot 1 leads with MARCA and slot 2 with KM, and tests name them
// by number in GetIndexDef(1) and SetIndexNumber(2). LITROS leads no index, so it serves as the
// column that an index cannot answer.
TCreateTableParams OptTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kOptCodigo, "CODIGO", dtInteger),
                   MakeFieldDesc(kOptMarca, "MARCA", dtString, 10), MakeFieldDesc(kOptKm, "KM", dtInteger),
                   MakeFieldDesc(kOptLitros, "LITROS", dtInteger)};
  const std::uint16_t primary[] = {kOptCodigo};
  const std::uint16_t marca_litros[] = {kOptMarca, kOptLitros};  // LITROS only second
  const std::uint16_t km[] = {kOptKm};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IMARCALITROS", marca_litros);
  params.indexes[2] = MakeIndexDesc("IKM", km);
  params.secondary_index_count = 2;
  return params;
}

// Holds 100 records whose record number, CODIGO and KM are the same value, so a set of record
// numbers can be compared directly with a condition on r.
class FilterOptimizeTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    Create("OPT", OptTable());
    cursor_ = Open("OPT");
    for (std::int32_t i = 1; i <= 100; ++i) {
      std::vector<std::uint8_t> record = NewRecord(*cursor_);
      PutInt(*cursor_, record, kOptCodigo, i);
      PutString(*cursor_, record, kOptMarca, kOpel.count(i) ? "OPEL" : "SEAT");
      PutInt(*cursor_, record, kOptKm, i);
      PutInt(*cursor_, record, kOptLitros, i % 7);
      // Records and Where rely on the record number being equal to CODIGO, so the set-up stops at
      // the first record that gets another number.
      ASSERT_EQ(AppendRaw(*cursor_, record), i);
    }
  }
  // The cursor goes before the base fixture is taken down, because it was opened on a table which
  // that fixture created.
  void TearDown() override {
    cursor_.reset();
    CursorFixture::TearDown();
  }

  // The filter is added but not activated: the tests look at its tree, level and sets directly and
  // do not read through a filtered view.
  TFilter* Add(const char* text, bool estimate = false) {
    TFilterSpec spec;
    spec.text = text;
    spec.estimate_costs = estimate;
    return cursor_->AddFilter(spec);
  }

  // The CODIGOs (= record numbers) the filter's tree gives over every record.
  std::set<std::int32_t> Records(TFilter& filter) {
    // The bitmap starts with all 100 records set and is combined with opAnd, so what remains is
    // the node's own answer. A bitmap that started empty would stay empty whatever the node gives.
    TRecordsBitmapPtr bitmap = NewRecordsBitmap();
    bitmap->SetRecordCount(100);
    bitmap->SetAll();
    bool restart = false;
    filter.BuildNodeBitmap(*bitmap, *filter.Expression(), restart, opAnd);
    EXPECT_FALSE(restart);
    std::set<std::int32_t> records;
    for (std::int32_t r = 1; r <= 100; ++r) {
      if (bitmap->IsSet(r)) records.insert(r);
    }
    return records;
  }

  // Tests each record number from 1 to 100 in plain C++, independent of the engine. The parameter
  // is a function pointer, so a lambda passed here cannot capture; kOpel is still usable because
  // it is not a local variable.
  static std::set<std::int32_t> Where(bool (*holds)(std::int32_t)) {
    std::set<std::int32_t> records;
    for (std::int32_t r = 1; r <= 100; ++r) {
      if (holds(r)) records.insert(r);
    }
    return records;
  }

  std::unique_ptr<TDataCursor> cursor_;
};

// Level 2 means that an index answers the whole condition and 0 that none does. An OR needs both
// sides answered: for KM > 50 OR LITROS = 3, the KM index alone would miss record 3, which passes
// only through LITROS. An AND with one answered side gets level 1, as the next test shows.
TEST_F(FilterOptimizeTest, LevelsFollowWhatTheFirstKeyFieldsAnswer) {
  struct TLevel {
    const char* text;
    std::uint8_t level;
  };
  const TLevel levels[] = {
      {"KM > 50", 2},
      {"LITROS = 3", 0},  // only the second field of an index
      {"MARCA = 'OPEL'", 2},
      {"NOT (KM > 50)", 2},
      {"KM > 50 AND MARCA = 'OPEL'", 2},
      {"KM > 50 OR MARCA = 'OPEL'", 2},
      {"KM > 50 OR LITROS = 3", 0},
      {"KM + 1 > 50", 0},
      {"MARCA LIKE 'OP%L'", 0},
  };
  // The KM index is made current first, so that the check in the loop shows whether adding a
  // filter leaves the cursor on the index it had, even for conditions on MARCA, which belong to
  // another index.
  cursor_->SetIndexNumber(2);
  for (const TLevel& l : levels) {
    SCOPED_TRACE(l.text);
    TFilter* filter = Add(l.text);
    EXPECT_EQ(filter->OptimizeLevel(), l.level);
    EXPECT_EQ(cursor_->IndexNumber(), 2);  // the current index comes back
    cursor_->DropFilter(filter);
  }
}

// Level 1 marks a partial answer: the KM index narrows the set to records 51 to 100, and LITROS =
// 3 is then tested on those. The operands change places for this, so KM is on the left although
// the text has it on the right. The result is 52, 59, 66, 73, 80, 87 and 94.
TEST_F(FilterOptimizeTest, AndWithOnlyTheRightSideAnsweredPutsItFirst) {
  TFilter* filter = Add("LITROS = 3 AND KM > 50");
  EXPECT_EQ(filter->OptimizeLevel(), 1);
  const TExpToken& root = *filter->Expression();
  // The next lines follow Left->Left, so a different tree shape has to stop the test here.
  ASSERT_EQ(root.Left->Kind, ekBinaryOperator);
  EXPECT_EQ(root.Left->Left->FieldNumber, kOptKm);
  EXPECT_EQ(root.Left->OptimizeLevel, 2);
  EXPECT_EQ(root.Right->OptimizeLevel, 0);
  EXPECT_EQ(Records(*filter), Where([](std::int32_t r) { return r % 7 == 3 && r > 50; }));
}

// SEAT covers 95 of 100 records, above the 90 percent limit, so alone it gets level 0 when the
// last argument of OptimizeFilter is true. Joined by AND with KM > 90, which covers 10 records,
// the same condition is accepted.
TEST_F(FilterOptimizeTest, ThresholdRefusesABroadConditionUnlessItsPartnerIsAnswered) {
  TFilter* filter = Add("MARCA = 'SEAT'", true);
  TExpToken& alone = *filter->Expression();
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(alone, true, true), 0);
  // The refusal is recorded in the node along with the estimate that caused it, so level 0 for a
  // broad condition can be told from level 0 for want of an index.
  EXPECT_EQ(alone.OverThreshold, 1);
  EXPECT_EQ(alone.EstimatedCount, 95);
  // Without the threshold the same node is answered, with its estimate.
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(alone, true, false), 2);
  EXPECT_EQ(alone.OverThreshold, 0);
  // The cost is the number of keys to read times the key size of the index, here 95 keys of the
  // MARCA and LITROS index.
  EXPECT_EQ(alone.EstimatedCost, 95 * static_cast<std::int32_t>(cursor_->GetIndexDef(1).KeySize));

  TFilter* pair = Add("MARCA = 'SEAT' AND KM > 90", true);
  TExpToken& root = *pair->Expression();
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(root, true, true), 2);
  // The AND takes the smaller of its operands' estimates: 10 from KM > 90, not 95 from SEAT.
  EXPECT_EQ(root.EstimatedCount, 10);
  for (const TExpToken* operand : {root.Left, root.Right}) {
    EXPECT_EQ(operand->OptimizeLevel, 2);
    EXPECT_EQ(operand->OverThreshold, 0);
  }
  // No OPEL record lies above 77, so all ten records from 91 to 100 remain.
  EXPECT_EQ(Records(*pair), Where([](std::int32_t r) { return r > 90 && !kOpel.count(r); }));
}

// The text gives KM > 10, KM < 20, OPEL, and the tree ends up as OPEL AND (KM < 20 AND KM > 10).
// The reordering must not change the result: of the OPEL records 3, 12, 15, 40 and 77, only 12 and
// 15 lie between 10 and 20.
TEST_F(FilterOptimizeTest, CheapestAndOperandComesFirst) {
  TFilter* filter = Add("KM > 10 AND KM < 20 AND MARCA = 'OPEL'", true);
  const TExpToken& root = *filter->Expression();
  // Costs: 5 OPEL keys, then 19 keys below 20, then 90 keys above 10.
  ASSERT_EQ(root.Left->Kind, ekBinaryOperator);
  EXPECT_EQ(root.Left->Right->StringValue(), "OPEL");
  // Both KM tests hang below this inner AND, so its operator is checked before its operands are
  // read.
  ASSERT_EQ(root.Right->OpCode, opAnd);
  EXPECT_EQ(root.Right->Left->OpCode, opLess);
  EXPECT_EQ(root.Right->Right->OpCode, opGreater);
  EXPECT_EQ(Records(*filter), (std::set<std::int32_t>{12, 15}));
}

// Both conditions must get level 0 and be evaluated on the records. The <> case shows the opposite
// error to the = case: since no key equals 'opel', the index would keep all 100 records where 95
// are right.
TEST_F(FilterOptimizeTest, CaseInsensitiveTextIsNotAnsweredByACaseSensitiveIndex) {
  // Read through the index, 'opel' would find no key: the keys hold 'OPEL'.
  const std::pair<const char*, std::set<std::int32_t>> cases[] = {
      {"MARCA = 'opel'", kOpel},
      {"MARCA <> 'opel'", Where([](std::int32_t r) { return kOpel.count(r) == 0; })},
  };
  for (const auto& [text, records] : cases) {
    SCOPED_TRACE(text);
    TFilterSpec spec;
    spec.text = text;
    spec.case_insensitive = true;
    TFilter* filter = cursor_->AddFilter(spec);
    EXPECT_EQ(filter->OptimizeLevel(), 0);
    EXPECT_EQ(Records(*filter), records);
    cursor_->DropFilter(filter);
  }
}

// The KM index could give only 96 to 100. The 14 records with LITROS 6, from 6 up to 97, have to
// come from evaluation; 97 passes both sides, so the union has 18 records.
TEST_F(FilterOptimizeTest, OrWithOneUnansweredSideIsEvaluatedWhole) {
  TFilter* filter = Add("KM > 95 OR LITROS = 6");
  EXPECT_EQ(filter->OptimizeLevel(), 0);
  EXPECT_EQ(Records(*filter), Where([](std::int32_t r) { return r > 95 || r % 7 == 6; }));
}

// These conditions read no column, so the result is the same for every record: the full bitmap is
// either left as it is or emptied.
TEST_F(FilterOptimizeTest, ConstantConditionSetsOrClearsEveryRecord) {
  EXPECT_EQ(Records(*Add("1 = 1")).size(), 100u);
  EXPECT_TRUE(Records(*Add("1 = 2")).empty());
}

// UseIndex weighs the cost of reading the keys against reading the candidate records, that is
// candidates times the physical record size. It returns the given level when the index is worth
// using and 0 when it is not.
TEST_F(FilterOptimizeTest, IndexAnswerIsUsedOnlyWhenReadingItIsCheaper) {
  TFilter* filter = Add("KM > 50");
  const std::int32_t record_size = cursor_->GetPhysicalRecordSize();
  struct TUse {
    std::uint8_t level;
    std::int32_t cost;
    std::int32_t candidates;
    std::uint8_t used;
  };
  // Level 0 is refused whatever the cost. A cost of -1 is accepted even with no candidates left. A
  // cost equal to three records is still accepted for 3 candidates, and one byte more is refused.
  const TUse uses[] = {
      {0, -1, 100, 0},          {2, -1, 0, 2}, {1, record_size * 3, 3, 1}, {2, record_size * 3 + 1, 3, 0},
      {2, INT_MAX, INT_MAX, 2},  // a wide product, not a wrapped one
  };
  for (const TUse& u : uses) EXPECT_EQ(filter->UseIndex(u.level, u.cost, u.candidates), u.used);
}

// Trees the filter text cannot write: NULL bounds of ordering tests.
TEST_F(FilterOptimizeTest, NullBoundsOfOrderingTestsAreEvaluated) {
  // Makes a new node on each call, because a node is handed over to the tree it is put in and each
  // tree here needs its own KM column.
  const auto column = [&] {
    TExpTokenPtr node = NewExpToken();
    node->Kind = ekColumn;
    node->ColumnName = "KM";
    node->FieldNumber = kOptKm;
    node->DataType = dtInteger;
    return node;
  };
  // The node gets an integer value first, 0 if none is given, and is marked NULL after that.
  const auto constant = [](std::optional<std::int32_t> value) {
    TExpTokenPtr node = NewExpToken();
    node->Kind = ekConstant;
    node->SetIntegerValue(value.value_or(0));
    if (!value) node->SetNullValue();
    return node;
  };
  // The arguments are the column, the lower bound and the upper bound, numbered from 0. With a
  // NULL lower bound the index gives no answer; once argument 1 is replaced, the same tree reads
  // KM BETWEEN 1 AND 5 and gets level 2.
  TExpTokenPtr between = NewExpToken();
  between->Kind = ekPredicate;
  between->OpCode = opBetween;
  between->AddArgument(column());
  between->AddArgument(constant(std::nullopt));
  between->AddArgument(constant(5));
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(*between, false, false), 0);
  between->ReplaceArgument(1, constant(1));
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(*between, false, false), 2);

  for (const TExpOperator op : {opGreater, opEqual}) {
    TExpTokenPtr comparison = NewExpToken();
    comparison->Kind = ekBinaryOperator;
    comparison->OpCode = op;
    comparison->SetLeft(column());
    comparison->SetRight(constant(std::nullopt));
    // = NULL is the IS NULL range; > NULL follows the evaluator's rule.
    EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).OptimizeFilter(*comparison, false, false),
              op == opEqual ? 2 : 0);
  }
}

// ---- Text search ------------------------------------------------------------------------------

class FilterTextSearchTest : public CursorFixture {
 protected:
  static constexpr std::uint16_t kNotaId = 1, kNota = 2;
  void SetUp() override {
    CursorFixture::SetUp();
    TCreateTableParams params;
    params.fields = {MakeFieldDesc(kNotaId, "ID", dtInteger), MakeFieldDesc(kNota, "NOTA", dtString, 40)};
    const std::uint16_t id[] = {kNotaId};
    const std::uint16_t nota[] = {kNota};
    params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", id, true);
    // The text index has a slot of its own, apart from the numbered secondary indexes, and the
    // tests select it through kTextIndexSlot.
    params.indexes[kTextIndexSlot] = MakeIndexDesc(kTextIndexName, nota);
    // Both stop words occur in the third note, 'casa de la playa', and the searches below use them
    // in lower case.
    params.stop_words = std::vector<std::string>{"DE", "LA"};
    Create("NOTAS", params);
    cursor_ = Open("NOTAS");
    const char* notes[] = {"coche rojo", "coche azul", "casa de la playa", "cochera"};
    for (std::int32_t i = 0; i < 4; ++i) {
      std::vector<std::uint8_t> record = NewRecord(*cursor_);
      cursor_->InitRecord(record.data());
      const std::int32_t id_value = i + 1;
      cursor_->PutField(kNotaId, record.data(), false, false, &id_value);
      std::string text = notes[i];
      // Zeros fill the text up to 41 bytes, one more than the 40 characters of NOTA, so PutField
      // gets a buffer that spans the whole field and not just the length of the note.
      text.resize(41, '\0');
      cursor_->PutField(kNota, record.data(), false, false, text.data());
      cursor_->AppendRecord(record.data());
    }
  }
  void TearDown() override {
    cursor_.reset();
    CursorFixture::TearDown();
  }

  // Gives the level through the reference as well as the set, because the filter is dropped before
  // returning and cannot be asked afterwards. As in the fixture above, a full bitmap combined with
  // opAnd leaves the node's own answer.
  std::set<std::int32_t> Records(const char* text, std::uint8_t& level) {
    TFilterSpec spec;
    spec.text = text;
    TFilter* filter = cursor_->AddFilter(spec);
    level = filter->OptimizeLevel();
    TRecordsBitmapPtr bitmap = NewRecordsBitmap();
    bitmap->SetRecordCount(4);
    bitmap->SetAll();
    bool restart = false;
    filter->BuildNodeBitmap(*bitmap, *filter->Expression(), restart, opAnd);
    cursor_->DropFilter(filter);
    std::set<std::int32_t> records;
    for (std::int32_t r = 1; r <= 4; ++r) {
      if (bitmap->IsSet(r)) records.insert(r);
    }
    return records;
  }

  std::unique_ptr<TDataCursor> cursor_;
};

// The text index lists the records that contain a word, so it answers the forms that ask for a
// match, = TRUE and <> FALSE. The forms that ask for no match get level 0 and are evaluated.
// 'coch*' also finds 'cochera' in record 4, whereas 'coche' is a whole word and does not, so its
// FALSE form gives 3 and 4.
TEST_F(FilterTextSearchTest, OnlyTheTrueFormIsAnsweredFromTheTextIndex) {
  struct TSearch {
    const char* text;
    std::uint8_t level;
    std::set<std::int32_t> records;
  };
  const TSearch searches[] = {
      {"TEXTSEARCH('rojo' IN NOTA) = TRUE", 2, {1}},
      {"TEXTSEARCH('coche rojo' IN NOTA) = TRUE", 2, {1}},
      {"TEXTSEARCH('coch*' IN NOTA) <> FALSE", 2, {1, 2, 4}},
      {"TEXTSEARCH('coche' IN NOTA) = FALSE", 0, {3, 4}},
      {"TEXTSEARCH('rojo' IN NOTA) <> TRUE", 0, {2, 3, 4}},
      // Stop words only: the evaluator passes every record.
      {"TEXTSEARCH('de la' IN NOTA) = TRUE", 2, {1, 2, 3, 4}},
  };
  for (const TSearch& s : searches) {
    SCOPED_TRACE(s.text);
    std::uint8_t level = 0;
    // This call fills level, so the check of the level has to come after it.
    EXPECT_EQ(Records(s.text, level), s.records);
    EXPECT_EQ(level, s.level);
  }
}

// A key has 68 bytes: 3 bytes of prefix (0 to 2), 61 bytes of word (3 to 63) and 4 bytes of record
// id (64 to 67). Padding the word area uses the collation map's values for characters 0 and 255,
// while the other two areas take plain 0 and 0xFF.
TEST_F(FilterTextSearchTest, TextIndexKeysPadPrefixWordAndRecordId) {
  cursor_->SelectIndex(static_cast<std::uint8_t>(kTextIndexSlot));
  ASSERT_EQ(cursor_->KeySize(), 68);
  const TCollationMap& map = cursor_->CollationMap();
  // The range is half open: the byte at 'to' is not included.
  const auto bytes = [](const TKeyBuffer& key, int from, int to) {
    return std::vector<std::uint8_t>(key + from, key + to);
  };
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).KeyByteFieldType(2), dtWord);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).KeyByteFieldType(3), dtString);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).KeyByteFieldType(63), dtString);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).KeyByteFieldType(64), dtInteger);
  TKeyBuffer key{};
  TLocalCursorBackend::Of(*cursor_).LowestKey(key);
  EXPECT_EQ(bytes(key, 0, 3), std::vector<std::uint8_t>(3, 0));
  EXPECT_EQ(bytes(key, 3, 64), std::vector<std::uint8_t>(61, map[0]));
  EXPECT_EQ(bytes(key, 64, 68), std::vector<std::uint8_t>(4, 0));
  TLocalCursorBackend::Of(*cursor_).HighestKey(key);
  EXPECT_EQ(bytes(key, 0, 3), std::vector<std::uint8_t>(3, 0xFF));
  EXPECT_EQ(bytes(key, 3, 64), std::vector<std::uint8_t>(61, map[255]));
  EXPECT_EQ(bytes(key, 64, 68), std::vector<std::uint8_t>(4, 0xFF));
  // Two word characters kept (length 3): the word area after them and the
  // record id are filled.
  TKeyBuffer prefix{1, 0, 2, 'C', 'O', 'X'};
  // Bytes 0 to 4 stay, and filling starts at byte 5, where the 'X' is overwritten. That leaves 59
  // bytes of the word area to fill, 5 to 63.
  TLocalCursorBackend::Of(*cursor_).PadKeyHigh(prefix, 3);
  EXPECT_EQ(bytes(prefix, 0, 5), (std::vector<std::uint8_t>{1, 0, 2, 'C', 'O'}));
  EXPECT_EQ(bytes(prefix, 5, 64), std::vector<std::uint8_t>(59, map[255]));
  EXPECT_EQ(bytes(prefix, 64, 68), std::vector<std::uint8_t>(4, 0xFF));
  TLocalCursorBackend::Of(*cursor_).PadKeyLow(prefix, 64);  // a whole word: only the record id
  // Still the value from the high padding above, which shows that the low padding did not touch
  // the word area.
  EXPECT_EQ(prefix[5], map[255]);
  EXPECT_EQ(bytes(prefix, 64, 68), std::vector<std::uint8_t>(4, 0));
}

// Calls the set builder directly, with search words that replace those in the filter's text. For
// stop words alone it gives an empty set, whereas the complete condition passes every record, as
// OnlyTheTrueFormIsAnsweredFromTheTextIndex shows; the two levels must not be confused.
TEST_F(FilterTextSearchTest, SetOfStopWordsOnlyIsEmpty) {
  TFilterSpec spec;
  spec.text = "TEXTSEARCH('playa' IN NOTA) = TRUE";
  TFilter* filter = cursor_->AddFilter(spec);
  TCursorIndexRestore restore(*cursor_);
  // The text index is made the current one before the direct call to BuildTextSearchBitmap.
  cursor_->SelectIndex(static_cast<std::uint8_t>(kTextIndexSlot));
  TRecordsBitmapPtr bitmap = NewRecordsBitmap();
  bitmap->SetRecordCount(4);
  bitmap->SetAll();
  bool restart = false;
  // The stop word 'de' does not restrict the search, and 'playa' is found only in record 3.
  filter->BuildTextSearchBitmap(*bitmap, kNota, restart, "playa de");
  EXPECT_TRUE(bitmap->IsSet(3));
  EXPECT_EQ(bitmap->CountSet(), 1);
  // The first search left only record 3 set, so the bitmap is filled again to give the second
  // search all four records to clear.
  bitmap->SetAll();
  filter->BuildTextSearchBitmap(*bitmap, kNota, restart, "de la");
  EXPECT_EQ(bitmap->CountSet(), 0);
}

}  // namespace
}  // namespace engine::cursor_testing
