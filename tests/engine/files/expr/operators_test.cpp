/*
 * Runs the expression operators on hand-made constant tokens and compares type, NULL state and
 * stored value with tables of expected results. The tables hold makers, functions that build an
 * operand token when the case runs, beside an expected value whose variant alternative tells Check
 * what to compare. Binary cases go through ApplyBinary, which settles the result's attributes
 * before evaluating; unary and prefix cases prepare the result token in their own loops. Separate
 * tests cover long concatenations, the scale of a Bcd result, and operand pairs the evaluator does
 * not accept.
 */
#include "engine/files/expr/operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/files/expr/type_rules.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"

namespace engine {
namespace operators_test {

using TMaker = std::function<TExpTokenPtr()>;

// The bytes must already have the layout of `type`, as their size is passed on unchanged.
TExpTokenPtr Typed(TEngineDataType type, const void* bytes, std::size_t size) {
  TExpTokenPtr t = NewExpToken();
  t->Kind = ekConstant;
  t->SetValueBytes(type, bytes, size);
  return t;
}
// T decides the stored width, so each wrapper below fixes it through its parameter type.
template <class T>
TMaker Val(TEngineDataType type, T value) {
  // The closure holds its own copy of `value`, so the address taken here is good whenever the
  // maker is called, long after Val has returned.
  return [=] { return Typed(type, &value, sizeof value); };
}
TMaker Int(std::int32_t v) { return Val(dtInteger, v); }
TMaker Small(std::int16_t v) { return Val(dtSmallInt, v); }
TMaker WordV(std::uint16_t v) { return Val(dtWord, v); }
TMaker Large(std::int64_t v) { return Val(dtLargeInt, v); }
TMaker Flt(double v) { return Val(dtFloat, v); }
// Takes the raw stored number rather than a bool, so that cases can hold unusual true values such
// as 2 or 5.
TMaker Bool(std::uint16_t stored) { return Val(dtBoolean, stored); }
TMaker DateV(int y, int m, int d) { return Val(dtDate, EncodeDate(y, m, d)); }
TMaker TimeV(std::int32_t ms) { return Val(dtTime, ms); }
// `ms` counts from midnight: 43200000 is noon.
TMaker Stamp(int y, int m, int d, std::int32_t ms) { return Val(dtTimeStamp, MakeTimeStamp(EncodeDate(y, m, d), ms)); }
// The scale is a property of the token and is not derived from the text, so a case has to pass one
// that suits its digits, as in "2.25" with 2.
TMaker Bcd(const char* text, std::uint8_t scale) {
  return [=] {
    TExpTokenPtr t = Val(dtBcd, TextToBcd(text))();
    t->Scale = scale;
    return t;
  };
}
// A memo is built as a String and then relabelled, so both kinds carry the same bytes and
// terminator and differ only in type and subtype.
TMaker Str(std::string text, TEngineSubType subtype = stNone) {
  return [=] {
    TExpTokenPtr t = NewExpToken();
    t->Kind = ekConstant;
    t->SetStringValue(text);
    if (subtype == stMemo) t->DataType = dtBlob;
    t->SubType = subtype;
    return t;
  };
}
TMaker BytesV(std::vector<std::uint8_t> bytes) {
  return [=] { return Typed(dtBytes, bytes.data(), bytes.size()); };
}
// A NULL column value of the type: stored zeros.
TMaker NullOf(TEngineDataType type, std::int32_t size) {
  // Keeps a type and size, unlike the keyword NULL below, so the type rules treat the operand like
  // any other of its type.
  return [=] {
    TExpTokenPtr t = NewExpToken();
    t->Kind = ekConstant;
    t->DataType = type;
    t->SetDataSize(size);
    t->IsNull = 1;
    return t;
  };
}
// The keyword NULL: no type, zero-filled.
TMaker NullConst() {
  return [] {
    TExpTokenPtr t = NewExpToken();
    t->Kind = ekConstant;
    t->IsNull = 1;
    return t;
  };
}

struct TNull {};
// Counts ten-thousandths: 33500 stands for 3.35. The wrapper keeps amounts apart from the plain
// integers in TExpected.
struct TCur {
  TCurrency value;
};
using TExpected = std::variant<bool, TNull, std::int64_t, double, std::string, TCur>;

// The alternative held by `expected` selects the kind of check, so an integer result needs
// std::int64_t and a Float result a double.
struct TCase {
  const char* name;
  TExpOperator op;
  TMaker left;
  TMaker right;
  TExpected expected;
  TEngineDataType result_type = dtNone;  // checked when set
};

// The attributes come first because the evaluator writes its value into a result whose type, size
// and scale are already decided.
TExpTokenPtr ApplyBinary(TExpOperator op, const TExpToken& l, const TExpToken& r) {
  TExpTokenPtr result = NewExpToken();
  result->Kind = ekBinaryOperator;
  result->OpCode = op;
  SetBinaryResultAttributes(*result, l, r);
  EvaluateBinaryOperator(op, l, r, 0, 0, *result);
  return result;
}

// Picks the accessor by the alternative in `expected`. NULL is handled first and returns early,
// since every other alternative requires IsNull to be 0.
void Check(const TExpToken& result, const TExpected& expected, const std::string& name) {
  SCOPED_TRACE(name);
  if (std::holds_alternative<TNull>(expected)) {
    EXPECT_EQ(result.IsNull, 1);
    // The smaller of data size and capacity limits the loop, so it stays inside the buffer when
    // the declared size is larger.
    for (std::int32_t i = 0; i < std::min(result.DataSize, result.ValueCapacity()); ++i)
      ASSERT_EQ(result.Value[i], 0) << "NULL results are zero-filled";
    return;
  }
  ASSERT_EQ(result.IsNull, 0);
  if (const bool* b = std::get_if<bool>(&expected)) {
    // Reads the raw two bytes, because a Boolean accessor could accept a stored 2 that this check
    // has to reject.
    std::uint16_t stored = 0;
    std::memcpy(&stored, result.ValueData(), 2);
    EXPECT_EQ(stored, *b ? 1 : 0) << "Booleans are stored as 0 or 1";
  } else if (const auto* i = std::get_if<std::int64_t>(&expected)) {
    // Integers are read at their own width. Dates and times take the default branch, as they too
    // are stored as 32-bit integers.
    switch (result.DataType) {
      case dtSmallInt:
        EXPECT_EQ(result.SmallIntValue(), *i);
        break;
      case dtLargeInt:
        EXPECT_EQ(result.LargeIntValue(), *i);
        break;
      default:
        EXPECT_EQ(result.IntegerValue(), *i);
    }
  } else if (const double* d = std::get_if<double>(&expected)) {
    // Allows the few units of rounding error that EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(result.FloatValue(), *d);
  } else if (const auto* s = std::get_if<std::string>(&expected)) {
    // The text ends at its terminator, while DataSize may be larger, so the size is only checked
    // as a lower bound.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.ValueData())), *s);
    EXPECT_GE(result.DataSize, static_cast<std::int32_t>(s->size() + 1));
  } else if (const auto* c = std::get_if<TCur>(&expected)) {
    // Comparing as currency ignores how many decimal places were encoded; the scale has a test of
    // its own below.
    TBcd bcd;
    std::memcpy(&bcd, result.ValueData(), sizeof bcd);
    EXPECT_EQ(BcdToCurrency(bcd), c->value);
  }
}

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxLarge = std::numeric_limits<std::int64_t>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two NULLs are equal, and one NULL differs from any value. The ordering operators give False when
// exactly one side is NULL; when both are, the stored zeros are compared, so >= is True and > is
// False. Date against TimeStamp takes the date as its midnight. AND and OR read the stored number
// only, so a NULL Boolean counts as false and any nonzero number as true.
TEST(OperatorsTest, BinaryOperatorTable) {
  // Arithmetic that does not fit its result type gives NULL: 65536 * 65536 is 2^32, too large for
  // an Integer. Two SmallInts yield an Integer, so 32767 + 1 is 32768, and one LargeInt operand
  // makes the result a LargeInt. Division of integers gives a Float; with a Bcd operand it rounds
  // to four places, 2 / 3 being 0.6667. TimeStamps differ in milliseconds, a day and a second
  // being 86401000, but a TimeStamp less a Date counts days. A Time is not wrapped at midnight.
  const std::vector<TCase> cases = {
      // NULL rules of = and <>.
      {"NULL = NULL", opEqual, NullOf(dtInteger, 4), NullConst(), true},
      {"NULL <> NULL", opNotEqual, NullOf(dtInteger, 4), NullConst(), false},
      {"5 = NULL", opEqual, Int(5), NullConst(), false},
      {"5 <> NULL", opNotEqual, Int(5), NullConst(), true},
      {"NULL col <> 0", opNotEqual, NullOf(dtInteger, 4), Int(0), true},
      {"NULL col = 0 (stored zero is not compared)", opEqual, NullOf(dtInteger, 4), Int(0), false},
      // Ordering comparisons: exactly one NULL is False for every type.
      {"NULL >= NULL (stored zeros)", opGreaterOrEqual, NullOf(dtInteger, 4), NullOf(dtInteger, 4), true},
      {"NULL > NULL", opGreater, NullOf(dtInteger, 4), NullOf(dtInteger, 4), false},
      {"NULL int >= 0", opGreaterOrEqual, NullOf(dtInteger, 4), Int(0), false},
      {"NULL int <= 0", opLessOrEqual, NullOf(dtInteger, 4), Int(0), false},
      {"0 <= NULL int", opLessOrEqual, Int(0), NullOf(dtInteger, 4), false},
      {"5 < NULL constant", opLess, Int(5), NullConst(), false},
      {"NULL string < 'a'", opLess, NullOf(dtString, 41), Str("a"), false},
      {"NULL string >= ''-like NULL", opGreaterOrEqual, NullOf(dtString, 41), NullConst(), true},
      {"'a' > NULL string", opGreater, Str("a"), NullOf(dtString, 41), false},
      {"NULL date <= date", opLessOrEqual, NullOf(dtDate, 4), DateV(2023, 5, 31), false},
      {"NULL bcd < 1", opLess, NullOf(dtBcd, 34), Int(1), false},
      // Texts: collation of language 0 (bytes), case-sensitive, no trimming.
      {"'abc' < 'abd'", opLess, Str("abc"), Str("abd"), true},
      {"'abc' = 'abc'", opEqual, Str("abc"), Str("abc"), true},
      {"'B' > 'a' (bytes)", opGreater, Str("B"), Str("a"), false},
      {"'a ' = 'a'", opEqual, Str("a "), Str("a"), false},
      {"'ab' <= 'abc'", opLessOrEqual, Str("ab"), Str("abc"), true},
      {"memo = string", opEqual, Str("nota", stMemo), Str("nota"), true},
      // Numbers.
      {"word 65535 > smallint -1", opGreater, WordV(65535), Small(-1), true},
      {"largeint 2^40 > 5", opGreater, Large(1LL << 40), Int(5), true},
      {"5 = 5.0", opEqual, Int(5), Flt(5.0), true},
      {"5 < 5.5", opLess, Int(5), Flt(5.5), true},
      {"bcd 2.00 = 2", opEqual, Bcd("2.00", 2), Int(2), true},
      {"bcd 1.25 < 1.3", opLess, Bcd("1.25", 2), Flt(1.3), true},
      {"bcd 1.5 = bcd 1.50", opEqual, Bcd("1.5", 1), Bcd("1.50", 2), true},
      {"largeint max > bcd", opGreater, Large(kMaxLarge), Bcd("1.5", 1), true},
      {"NaN = NaN", opEqual, Flt(kNaN), Flt(kNaN), false},
      {"NaN <> 1", opNotEqual, Flt(kNaN), Flt(1), true},
      {"NaN < 1", opLess, Flt(kNaN), Flt(1), false},
      // Dates and times.
      {"date = its midnight", opEqual, DateV(2023, 5, 31), Stamp(2023, 5, 31, 0), true},
      {"date < noon of the day", opLess, DateV(2023, 5, 31), Stamp(2023, 5, 31, 43200000), true},
      {"noon > the date", opGreater, Stamp(2023, 5, 31, 43200000), DateV(2023, 5, 31), true},
      {"time < time", opLess, TimeV(1000), TimeV(2000), true},
      // Booleans and bytes.
      {"stored 2 = 1", opEqual, Bool(2), Bool(1), true},
      {"true <> false", opNotEqual, Bool(1), Bool(0), true},
      {"bytes =", opEqual, BytesV({1, 2, 3}), BytesV({1, 2, 3}), true},
      {"bytes <>", opNotEqual, BytesV({1, 2, 3}), BytesV({1, 2, 4}), true},
      // AND and OR look at the stored value only.
      {"NULL bool AND true", opAnd, NullOf(dtBoolean, 2), Bool(1), false},
      {"stored 2 AND 1", opAnd, Bool(2), Bool(1), true},
      {"false OR stored 5", opOr, Bool(0), Bool(5), true},
      // Integer arithmetic: widened, never wrapped.
      {"smallint 32767 + 1", opAdd, Small(32767), Small(1), std::int64_t{32768}, dtInteger},
      {"maxint + 1", opAdd, Int(kMaxInt), Int(1), TNull{}},
      {"minint - 1", opSubtract, Int(kMinInt), Int(1), TNull{}},
      {"65536 * 65536", opMultiply, Int(65536), Int(65536), TNull{}},
      {"maxint + 1 as largeint", opAdd, Int(kMaxInt), Large(1), std::int64_t{2147483648LL}, dtLargeInt},
      {"largeint max + 1", opAdd, Large(kMaxLarge), Int(1), TNull{}},
      {"10 / 0", opDivide, Int(10), Int(0), TNull{}},
      {"7 / 2", opDivide, Int(7), Int(2), 3.5, dtFloat},
      {"1.5 / 0.0", opDivide, Flt(1.5), Flt(0.0), TNull{}},
      {"1 + NULL", opAdd, Int(1), NullConst(), TNull{}},
      {"NULL col * 2", opMultiply, NullOf(dtInteger, 4), Int(2), TNull{}},
      {"1.5 + bcd 0.25", opAdd, Flt(1.5), Bcd("0.25", 2), 1.75, dtFloat},
      // Currency arithmetic.
      {"bcd 1.1 + bcd 2.25 keeps both places", opAdd, Bcd("1.1", 1), Bcd("2.25", 2), TCur{33500}, dtBcd},
      {"bcd 1.25 * bcd 2.00", opMultiply, Bcd("1.25", 2), Bcd("2.00", 2), TCur{25000}, dtBcd},
      {"bcd 1.25 * 3", opMultiply, Bcd("1.25", 2), Int(3), TCur{37500}, dtBcd},
      {"bcd 1 / bcd 3", opDivide, Bcd("1.0000", 4), Bcd("3.0000", 4), TCur{3333}, dtBcd},
      {"bcd 2 / bcd 3 rounds", opDivide, Bcd("2.0000", 4), Bcd("3.0000", 4), TCur{6667}, dtBcd},
      {"1 / bcd 0.5", opDivide, Int(1), Bcd("0.5000", 4), TCur{20000}, dtBcd},
      {"bcd 7 / 2", opDivide, Bcd("7.00", 2), Int(2), TCur{35000}, dtBcd},
      {"bcd / 0", opDivide, Bcd("7.00", 2), Int(0), TNull{}},
      {"bcd / bcd 0", opDivide, Bcd("7.00", 2), Bcd("0.00", 2), TNull{}},
      {"bcd - 10", opSubtract, Bcd("2.50", 2), Int(10), TCur{-75000}, dtBcd},
      {"bcd overflow", opMultiply, Bcd("900000000000", 0), Bcd("900000000000", 0), TNull{}},
      {"bcd overflow by integer", opMultiply, Bcd("900000000000000", 0), Int(100), TNull{}},
      // Dates and times.
      {"date - date", opSubtract, DateV(2023, 5, 31), DateV(2023, 1, 1), std::int64_t{150}, dtInteger},
      {"date + 1", opAdd, DateV(2023, 5, 31), Int(1), std::int64_t{EncodeDate(2023, 6, 1)}, dtDate},
      {"1 + date", opAdd, Int(1), DateV(2023, 5, 31), std::int64_t{EncodeDate(2023, 6, 1)}, dtDate},
      {"date - 31", opSubtract, DateV(2023, 5, 31), Int(31), std::int64_t{EncodeDate(2023, 4, 30)}, dtDate},
      {"date + huge largeint", opAdd, DateV(2023, 5, 31), Large(1LL << 40), TNull{}},
      {"time + 90000000", opAdd, TimeV(1000), Int(90000000), std::int64_t{90001000}, dtTime},
      {"time - time", opSubtract, TimeV(5000), TimeV(2000), std::int64_t{3000}, dtInteger},
      {"stamp - stamp", opSubtract, Stamp(2023, 5, 31, 1000), Stamp(2023, 5, 30, 0), 86401000.0, dtFloat},
      {"stamp + 1", opAdd, Stamp(2023, 5, 31, 1000), Int(1), MakeTimeStamp(EncodeDate(2023, 6, 1), 1000), dtTimeStamp},
      {"stamp - date", opSubtract, Stamp(2023, 5, 31, 1000), DateV(2023, 5, 1), std::int64_t{30}, dtInteger},
      {"stamp - time", opSubtract, Stamp(2023, 5, 31, 5000), TimeV(2000), std::int64_t{3000}, dtInteger},
      // Concatenation: no NULL test; a NULL text adds nothing.
      {"'a' || NULL column", opAdd, Str("a"), NullOf(dtString, 41), std::string("a"), dtString},
      {"NULL column || 'b'", opAdd, NullOf(dtString, 41), Str("b"), std::string("b"), dtString},
      {"'ab' || 'cde'", opAdd, Str("ab"), Str("cde"), std::string("abcde"), dtString},
      {"'a' || NULL constant", opAdd, Str("a"), NullConst(), std::string("a"), dtString},
      {"NULL || NULL is NULL", opAdd, NullOf(dtString, 41), NullOf(dtString, 41), TNull{}},
  };
  for (const TCase& c : cases) {
    // The operands are made anew for each case and held until its checks are done, so no case can
    // affect another.
    const TExpTokenPtr l = c.left();
    const TExpTokenPtr r = c.right();
    const TExpTokenPtr result = ApplyBinary(c.op, *l, *r);
    Check(*result, c.expected, c.name);
    // dtNone marks a case that leaves the result type open, so it is not compared.
    if (c.result_type != dtNone) {
      EXPECT_EQ(result->DataType, c.result_type) << c.name;
    }
  }
}

// 200 and 300 characters plus one terminator make 501 bytes. A memo on the left makes the result a
// Blob, otherwise it is a String; neither may cut the text short.
TEST(OperatorsTest, LongConcatenationKeepsItsFullSize) {
  const std::string a(200, 'a');
  const std::string b(300, 'b');
  for (TEngineSubType subtype : {stNone, stMemo}) {
    const TExpTokenPtr l = Str(a, subtype)();
    const TExpTokenPtr r = Str(b)();
    const TExpTokenPtr result = ApplyBinary(opAdd, *l, *r);
    ASSERT_EQ(result->IsNull, 0);
    EXPECT_EQ(result->DataSize, 501);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result->ValueData())), a + b);
    EXPECT_EQ(result->DataType, subtype == stMemo ? dtBlob : dtString);
  }
}

// The result takes the larger scale of the two operands, 2. Reading the digits back as "3.35"
// shows the value itself is encoded with that scale, which the currency comparison in Check would
// not notice.
TEST(OperatorsTest, BcdResultIsEncodedWithTheResultScale) {
  const TExpTokenPtr l = Bcd("1.1", 1)();
  const TExpTokenPtr r = Bcd("2.25", 2)();
  const TExpTokenPtr result = ApplyBinary(opAdd, *l, *r);
  EXPECT_EQ(result->Scale, 2);
  TBcd bcd;
  std::memcpy(&bcd, result->ValueData(), sizeof bcd);
  EXPECT_EQ(BcdToText(bcd), "3.35");
}

// A Boolean cannot be ordered against an Integer, so the evaluator must return without writing.
// The result is set to True beforehand to make any write visible, and ApplyBinary is bypassed
// because it would set the attributes first.
TEST(OperatorsTest, RejectedPairLeavesTheResultAlone) {
  const TExpTokenPtr l = Bool(1)();
  const TExpTokenPtr r = Int(1)();
  TExpTokenPtr result = NewExpToken();
  result->SetBooleanValue(true);
  result->IsNull = 0;
  EvaluateBinaryOperator(opLess, *l, *r, 0, 0, *result);
  EXPECT_TRUE(result->BooleanValue());
  EXPECT_EQ(result->IsNull, 0);
}

// Has no field for the result type, since the loop derives it from the operator and the operand
// with UnaryResultType.
struct TUnaryCase {
  const char* name;
  TExpOperator op;
  TMaker operand;
  TExpected expected;
};

// NOT looks at the stored number, so a NULL Boolean, stored as zero, becomes True. IS NULL looks
// at the NULL state alone, and a stored 0 is not NULL. Negating the lowest value of a type gives
// NULL because its opposite does not fit: 2147483648 is one more than the largest Integer. A
// SmallInt is not widened here, so -(-32768) is NULL as well, unlike the binary 32767 + 1.
TEST(OperatorsTest, UnaryOperatorTable) {
  const std::vector<TUnaryCase> cases = {
      {"NOT true", opNot, Bool(1), false},
      {"NOT stored 2", opNot, Bool(2), false},
      {"NOT NULL boolean column", opNot, NullOf(dtBoolean, 2), true},
      {"IS NULL", opIsNull, NullOf(dtInteger, 4), true},
      {"IS NULL of 0", opIsNull, Int(0), false},
      {"IS NOT NULL", opIsNotNull, Int(0), true},
      {"-NULL", opNegate, NullOf(dtInteger, 4), TNull{}},
      {"-5", opNegate, Int(5), std::int64_t{-5}},
      {"-minint", opNegate, Int(kMinInt), TNull{}},
      {"-smallint -32768", opNegate, Small(-32768), TNull{}},
      {"-smallint 7", opNegate, Small(7), std::int64_t{-7}},
      {"-largeint", opNegate, Large(-(1LL << 40)), std::int64_t{1LL << 40}},
      {"-1.5", opNegate, Flt(1.5), -1.5},
      {"-bcd", opNegate, Bcd("1.25", 2), TCur{-12500}},
      {"-date", opNegate, DateV(2023, 5, 31), std::int64_t{-EncodeDate(2023, 5, 31)}},
      {"+5", opPositive, Int(5), std::int64_t{5}},
      {"+NULL", opPositive, NullOf(dtInteger, 4), TNull{}},
  };
  for (const TUnaryCase& c : cases) {
    const TExpTokenPtr operand = c.operand();
    TExpTokenPtr result = NewExpToken();
    result->Kind = ekUnaryOperator;
    result->OpCode = c.op;
    // Type, scale and size have to be in place before the evaluator runs, just as in ApplyBinary.
    result->DataType = UnaryResultType(c.op, static_cast<TEngineDataType>(operand->DataType));
    result->Scale = operand->Scale;
    // IS NULL and NOT give a two-byte Boolean whatever the operand's size; the other operators
    // keep the size of their operand.
    result->SetDataSize(result->DataType == dtBoolean ? 2 : operand->DataSize);
    EvaluateUnaryOperator(c.op, *operand, *result);
    Check(*result, c.expected, c.name);
  }
}

// `length` is the number of leading characters to compare, and 0 asks for the whole text.
struct TPrefixCase {
  const char* name;
  TExpOperator op;
  std::int32_t length;
  bool case_insensitive;
  TMaker left;
  TMaker right;
  bool expected;
};

// With length 2, "JOHN" matches "jo" when case is ignored, but with length 0 the two differ. A
// value shorter than the prefix, such as "J", does not match. A NULL gives False for = and True
// for <>, and operands that are not texts are compared as by the plain operator.
TEST(OperatorsTest, PrefixComparisonTable) {
  const std::vector<TPrefixCase> cases = {
      {"'John' starts with 'Jo'", opEqual, 2, false, Str("John"), Str("Jo"), true},
      {"'john' does not start with 'Jo'", opEqual, 2, false, Str("john"), Str("Jo"), false},
      {"ignoring case", opEqual, 2, true, Str("JOHN"), Str("jo"), true},
      {"whole text ignoring case", opEqual, 0, true, Str("JO"), Str("jo"), true},
      {"whole text differs", opEqual, 0, true, Str("JOHN"), Str("jo"), false},
      {"<> prefix", opNotEqual, 2, false, Str("Mary"), Str("Jo"), true},
      {"shorter value", opEqual, 2, false, Str("J"), Str("Jo"), false},
      {"NULL = prefix", opEqual, 2, false, NullOf(dtString, 41), Str("Jo"), false},
      {"NULL <> prefix", opNotEqual, 2, false, NullOf(dtString, 41), Str("Jo"), true},
      {"memo prefix", opEqual, 3, false, Str("abcdef", stMemo), Str("abc"), true},
      {"numbers fall back to =", opEqual, 2, false, Int(5), Int(5), true},
  };
  for (const TPrefixCase& c : cases) {
    const TExpTokenPtr l = c.left();
    const TExpTokenPtr r = c.right();
    TExpTokenPtr result = NewExpToken();
    // No attribute helper is used here; the outcome is always a Boolean, so its type and two-byte
    // size are set by hand.
    result->DataType = dtBoolean;
    result->SetDataSize(2);
    // The result comes before the operands, and the right operand before the left. With the two
    // swapped, the prefix would be tested as if it were the value.
    EvaluatePrefixComparison(c.op, c.length, c.case_insensitive, 0, 0, *result, *r, *l);
    Check(*result, c.expected, c.name);
  }
}

}  // namespace operators_test
}  // namespace engine
