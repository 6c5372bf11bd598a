/*
 * Checks the expression type rules: which operand pairs and casts are accepted, and what type,
 * subtype, size and scale the result gets. The acceptance tests cross tables of expected names
 * with a shared list of sample operands, using each operand's printed name as the lookup key. The
 * result and size tests run explicit cases instead, and the later ones build small expression
 * tokens, call the rule on them and read the attributes written back. The tests share only
 * constants, so they can run in any order.
 */
#include "engine/files/expr/type_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// A type as an operand: the data type and, for blobs, the subtype.
struct Operand {
  TEngineDataType type;
  // The default lets an operand be written with its data type alone, as in kString; only Memo,
  // Graphic and Money need a second value.
  TEngineSubType subtype = stNone;
};

const Operand kNull{dtNone};
const Operand kString{dtString};
const Operand kMemo{dtBlob, stMemo};
const Operand kGraphic{dtBlob, stGraphic};
const Operand kBoolean{dtBoolean};
const Operand kSmallInt{dtSmallInt};
const Operand kInteger{dtInteger};
const Operand kWord{dtWord};
const Operand kLargeInt{dtLargeInt};
const Operand kFloat{dtFloat};
// Money and Float share dtFloat and differ only in subtype. A rule that receives just the data
// type cannot tell them apart, so its table has to list both names or neither. The same holds for
// kMemo and kGraphic under dtBlob.
const Operand kMoney{dtFloat, stMoney};
const Operand kBcd{dtBcd};
const Operand kDate{dtDate};
const Operand kTime{dtTime};
const Operand kTimeStamp{dtTimeStamp};
const Operand kBytes{dtBytes};
const Operand kVarBytes{dtVarBytes};

// Supplies the right operands of the compatibility table, the operands of the unary test and the
// sources of the cast table. A type added here is tested in all three at once, and needs its own
// case in Name to be matched by the expected sets.
const std::vector<Operand> kAllOperands = {kNull,     kString, kMemo, kGraphic, kBoolean, kSmallInt,
                                           kInteger,  kWord,   kLargeInt, kFloat, kMoney, kBcd,
                                           kDate,     kTime,   kTimeStamp, kBytes, kVarBytes};

// The returned text is the key that joins an operand to the expected sets, so the spelling must
// match theirs exactly. A name that differs by one letter is simply not found, which turns the
// expectation into a refusal.
std::string Name(const Operand& o) {
  switch (o.type) {
    case dtNone: return "NULL";
    case dtString: return "String";
    // Every blob subtype other than stMemo reads as "Blob", which is how kGraphic appears in
    // failure messages.
    case dtBlob: return o.subtype == stMemo ? "Memo" : "Blob";
    case dtBoolean: return "Boolean";
    case dtSmallInt: return "SmallInt";
    case dtInteger: return "Integer";
    case dtWord: return "Word";
    case dtLargeInt: return "LargeInt";
    case dtFloat: return o.subtype == stMoney ? "Money" : "Float";
    case dtBcd: return "BCD";
    case dtDate: return "Date";
    case dtTime: return "Time";
    case dtTimeStamp: return "TimeStamp";
    case dtBytes: return "Bytes";
    case dtVarBytes: return "VarBytes";
    default: return "?";
  }
}

// One row of the compatibility table: for a left operand and a group of
// operators, the right operands accepted (by name).
struct CompatRow {
  Operand left;
  std::vector<TExpOperator> ops;
  // An empty set means that every right operand must be refused. The cast table further down uses
  // an empty set in the opposite sense.
  std::set<std::string> accepted;
};

const std::vector<TExpOperator> kEq = {opEqual, opNotEqual};
const std::vector<TExpOperator> kOrd = {opLess, opGreater, opLessOrEqual, opGreaterOrEqual};
// Addition and subtraction are separate groups because their accepted sets differ: Integer + Date
// is allowed, Integer - Date is not. Operators may share a group only if one accepted set fits
// them all.
const std::vector<TExpOperator> kAdd = {opAdd};
const std::vector<TExpOperator> kSub = {opSubtract};
const std::vector<TExpOperator> kMulDiv = {opMultiply, opDivide};
const std::vector<TExpOperator> kLogic = {opAnd, opOr};

// NULL is listed because a number on the left accepts a NULL on the right.
const std::set<std::string> kNumbers = {"NULL", "SmallInt", "Integer", "Word", "LargeInt", "Float", "Money", "BCD"};
// The whole-number types, used for shifting a date or time by a count. Float, Money and BCD are
// left out, so Date + Float is expected to be refused.
const std::set<std::string> kIntegers = {"NULL", "SmallInt", "Integer", "Word", "LargeInt"};

// Takes the base set by value, so the shared constants stay unchanged. Names already present are
// ignored by the insert.
std::set<std::string> Plus(std::set<std::string> base, std::initializer_list<std::string> more) {
  base.insert(more.begin(), more.end());
  return base;
}

// Fills a list of rows first, then checks each row's operators against all sample operands. Only
// combinations that have a row are checked, so a new left operand needs rows of its own.
TEST(TypeRulesTest, BinaryCompatibilityTable) {
  const std::set<std::string> text = {"NULL", "String", "Memo"};
  std::vector<CompatRow> rows;
  for (const Operand& left : {kString, kMemo}) {
    rows.push_back({left, kEq, text});
    rows.push_back({left, kOrd, text});
    rows.push_back({left, kAdd, text});
    rows.push_back({left, kSub, {}});
    rows.push_back({left, kMulDiv, {}});
    rows.push_back({left, kLogic, {}});
  }
  // A graphic blob accepts nothing but NULL, not even another graphic blob, while a Memo above
  // behaves as text.
  for (const auto& ops : {kEq, kOrd, kAdd}) rows.push_back({kGraphic, ops, {"NULL"}});
  rows.push_back({kGraphic, kSub, {}});
  rows.push_back({kBoolean, kEq, {"NULL", "Boolean"}});
  rows.push_back({kBoolean, kOrd, {}});
  rows.push_back({kBoolean, kAdd, {}});
  rows.push_back({kBoolean, kLogic, {"NULL", "Boolean"}});
  for (const Operand& left : {kSmallInt, kInteger, kWord, kLargeInt}) {
    rows.push_back({left, kEq, kNumbers});
    rows.push_back({left, kOrd, kNumbers});
    // A whole number may stand to the left of a date or time when adding, but not when
    // subtracting, so the next row goes back to the plain number set.
    rows.push_back({left, kAdd, Plus(kNumbers, {"Date", "Time", "TimeStamp"})});
    rows.push_back({left, kSub, kNumbers});
    rows.push_back({left, kMulDiv, kNumbers});
    rows.push_back({left, kLogic, {}});
  }
  // These take numbers only, even for addition: Integer + Date passes, but Float + Date does not.
  for (const Operand& left : {kFloat, kMoney, kBcd}) {
    for (const auto& ops : {kEq, kOrd, kAdd, kSub, kMulDiv}) rows.push_back({left, ops, kNumbers});
  }
  rows.push_back({kDate, kEq, {"NULL", "Date", "TimeStamp"}});
  rows.push_back({kDate, kOrd, {"NULL", "Date", "TimeStamp"}});
  rows.push_back({kDate, kAdd, kIntegers});
  // Acceptance depends on the side: Date - TimeStamp is refused here, while TimeStamp - Date is
  // accepted in the TimeStamp rows below.
  rows.push_back({kDate, kSub, Plus(kIntegers, {"Date"})});
  rows.push_back({kDate, kMulDiv, {}});
  rows.push_back({kTime, kEq, {"NULL", "Time"}});
  rows.push_back({kTime, kOrd, {"NULL", "Time"}});
  rows.push_back({kTime, kAdd, kIntegers});
  rows.push_back({kTime, kSub, Plus(kIntegers, {"Time"})});
  rows.push_back({kTime, kMulDiv, {}});
  rows.push_back({kTimeStamp, kEq, {"NULL", "Date", "TimeStamp"}});
  rows.push_back({kTimeStamp, kOrd, {"NULL", "Date", "TimeStamp"}});
  rows.push_back({kTimeStamp, kAdd, kIntegers});
  rows.push_back({kTimeStamp, kSub, Plus(kIntegers, {"Date", "Time", "TimeStamp"})});
  rows.push_back({kTimeStamp, kMulDiv, {}});
  // Bytes can be tested for equality but not ordered, and VarBytes on the right does not count as
  // a match.
  rows.push_back({kBytes, kEq, {"NULL", "Bytes"}});
  rows.push_back({kBytes, kOrd, {}});
  rows.push_back({kBytes, kAdd, {}});
  // NULL is accepted on the right but never on the left, so Integer + NULL passes and NULL +
  // Integer does not, nor does NULL = NULL.
  for (const Operand& left : {kNull, kVarBytes}) {
    for (const auto& ops : {kEq, kOrd, kAdd, kSub, kMulDiv, kLogic}) rows.push_back({left, ops, {}});
  }

  // Each row expands to its operators times the 17 sample operands. For String with kEq that is 2
  // x 17 = 34 checks, of which 3 per operator expect true: NULL, String and Memo.
  for (const CompatRow& row : rows) {
    for (TExpOperator op : row.ops) {
      for (const Operand& right : kAllOperands) {
        const bool expected = row.accepted.count(Name(right)) != 0;
        // The arguments mirror each other around the middle: left type, left subtype, right
        // subtype, right type. BinaryResultSubType uses the same order.
        EXPECT_EQ(BinaryOperandTypesCompatible(op, row.left.type, row.left.subtype, right.subtype, right.type),
                  expected)
            << Name(row.left) << " op" << int(op) << " " << Name(right);
      }
    }
  }
  // Operators that are not binary accept nothing.
  for (TExpOperator op : {opNot, opNegate, opLike, opSum, opNone}) {
    // Integer on both sides satisfies the comparison and arithmetic operators, so a refusal here
    // can only come from the operator.
    EXPECT_FALSE(BinaryOperandTypesCompatible(op, dtInteger, stNone, stNone, dtInteger)) << int(op);
  }
}

struct ResultCase {
  TExpOperator op;
  Operand left;
  Operand right;
  TEngineDataType type;
  TEngineSubType subtype;
};

TEST(TypeRulesTest, BinaryResultTypesAndSubtypes) {
  // Comparisons and logic give Boolean. Text stays String until a Memo takes part. SmallInt and
  // Word widen to Integer, and LargeInt wins over Integer. Dividing two whole numbers gives Float;
  // BCD wins over whole numbers but yields to Float. A date or time shifted by a count keeps its
  // type, and a difference is an Integer, except that two TimeStamps give a Float.
  const std::vector<ResultCase> cases = {
      {opEqual, kString, kMemo, dtBoolean, stNone},
      {opLess, kDate, kTimeStamp, dtBoolean, stNone},
      {opAnd, kBoolean, kBoolean, dtBoolean, stNone},
      {opAdd, kString, kString, dtString, stNone},
      {opAdd, kString, kMemo, dtBlob, stMemo},
      {opAdd, kMemo, kString, dtBlob, stMemo},
      {opAdd, kMemo, kMemo, dtBlob, stMemo},
      {opAdd, kString, kNull, dtString, stNone},
      {opAdd, kInteger, kNull, dtInteger, stNone},
      {opMultiply, kSmallInt, kSmallInt, dtInteger, stNone},
      {opAdd, kWord, kSmallInt, dtInteger, stNone},
      {opMultiply, kInteger, kLargeInt, dtLargeInt, stNone},
      {opSubtract, kLargeInt, kWord, dtLargeInt, stNone},
      {opDivide, kInteger, kInteger, dtFloat, stNone},
      {opDivide, kLargeInt, kInteger, dtFloat, stNone},
      {opDivide, kInteger, kBcd, dtBcd, stNone},
      {opDivide, kBcd, kFloat, dtFloat, stNone},
      {opAdd, kBcd, kLargeInt, dtBcd, stNone},
      {opMultiply, kFloat, kSmallInt, dtFloat, stNone},
      {opAdd, kDate, kInteger, dtDate, stNone},
      {opAdd, kSmallInt, kDate, dtDate, stNone},
      {opAdd, kTime, kInteger, dtTime, stNone},
      {opAdd, kInteger, kTime, dtTime, stNone},
      {opAdd, kTimeStamp, kWord, dtTimeStamp, stNone},
      {opAdd, kLargeInt, kTimeStamp, dtTimeStamp, stNone},
      {opSubtract, kDate, kDate, dtInteger, stNone},
      {opSubtract, kDate, kInteger, dtDate, stNone},
      {opSubtract, kTime, kTime, dtInteger, stNone},
      {opSubtract, kTime, kSmallInt, dtTime, stNone},
      {opSubtract, kTimeStamp, kDate, dtInteger, stNone},
      {opSubtract, kTimeStamp, kTime, dtInteger, stNone},
      {opSubtract, kTimeStamp, kTimeStamp, dtFloat, stNone},
      {opSubtract, kTimeStamp, kInteger, dtTimeStamp, stNone},
      // Money: + and * either side, - and / only on the left.
      {opAdd, kFloat, kMoney, dtFloat, stMoney},
      {opAdd, kMoney, kInteger, dtFloat, stMoney},
      {opMultiply, kInteger, kMoney, dtFloat, stMoney},
      {opSubtract, kMoney, kInteger, dtFloat, stMoney},
      {opSubtract, kInteger, kMoney, dtFloat, stNone},
      {opDivide, kMoney, kBcd, dtFloat, stMoney},
      {opDivide, kBcd, kMoney, dtFloat, stNone},
  };
  for (const ResultCase& c : cases) {
    // The result type is derived from the data types alone, so Money looks like Float here. The
    // separate subtype call below is what tells them apart.
    EXPECT_EQ(BinaryResultType(c.op, c.left.type, c.right.type), c.type)
        << Name(c.left) << " op" << int(c.op) << " " << Name(c.right);
    EXPECT_EQ(BinaryResultSubType(c.op, c.left.type, c.left.subtype, c.right.subtype, c.right.type), c.subtype)
        << Name(c.left) << " op" << int(c.op) << " " << Name(c.right);
  }
  // An operator that is not binary yields dtNone, and stNone for the subtype even with Money on
  // the left.
  EXPECT_EQ(BinaryResultType(opNegate, dtInteger, dtInteger), dtNone);
  EXPECT_EQ(BinaryResultSubType(opLike, dtFloat, stMoney, stNone, dtFloat), stNone);
}

TEST(TypeRulesTest, UnaryRules) {
  // Word is the one numeric type missing here: it cannot be negated, but opPositive accepts it,
  // hence the extra condition below.
  const std::set<std::string> negatable = {"NULL", "Date", "SmallInt", "Integer", "Float", "Money", "BCD",
                                           "Time", "TimeStamp", "LargeInt"};
  for (const Operand& o : kAllOperands) {
    const std::string name = Name(o);
    EXPECT_EQ(UnaryOperandTypeValid(opNegate, o.type), negatable.count(name) != 0) << name;
    EXPECT_EQ(UnaryOperandTypeValid(opPositive, o.type), negatable.count(name) != 0 || name == "Word") << name;
    // All three operators share one rule: only a Boolean operand is valid, so even NULL is
    // refused.
    for (TExpOperator op : {opNot, opIsNull, opIsNotNull}) {
      EXPECT_EQ(UnaryOperandTypeValid(op, o.type), o.type == dtBoolean) << name;
    }
    EXPECT_FALSE(UnaryOperandTypeValid(opAdd, o.type));
  }
  // A valid unary operator passes its operand's type through, and a binary one gives dtNone.
  // Negation keeps the Money subtype, while opNot drops it.
  EXPECT_EQ(UnaryResultType(opNot, dtBoolean), dtBoolean);
  EXPECT_EQ(UnaryResultType(opNegate, dtBcd), dtBcd);
  EXPECT_EQ(UnaryResultType(opPositive, dtWord), dtWord);
  EXPECT_EQ(UnaryResultType(opEqual, dtInteger), dtNone);
  EXPECT_EQ(UnaryResultSubType(opNegate, stMoney), stMoney);
  EXPECT_EQ(UnaryResultSubType(opNot, stMoney), stNone);
}

// Builds a column token, which carries a type and a size but no constant value. CastSizeErrors
// relies on that to get an Integer argument that cannot be read. Scale comes before subtype, so
// passing a subtype means passing a scale too.
TExpTokenPtr Typed(TEngineDataType type, std::int32_t size, std::uint8_t scale = 0, TEngineSubType subtype = stNone) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekColumn;
  node->DataType = type;
  node->SubType = subtype;
  node->SetDataSize(size);
  node->Scale = scale;
  return node;
}

TEST(TypeRulesTest, ResultSizeAndScale) {
  struct Case {
    TExpOperator op;
    TEngineDataType left;
    std::int32_t left_size;
    std::uint8_t left_scale;
    TEngineDataType right;
    std::int32_t right_size;
    std::uint8_t right_scale;
    TEngineDataType type;
    std::int32_t size;
    std::uint8_t scale;
  };
  // A string size includes one extra unit for the end, and joining drops one of the two: 3 + 4 - 1
  // = 6, and 41 + 8 - 1 = 48 with a blob. A NULL operand has size 0 and leaves the 41 as it is.
  // Other types have a fixed size, and BCD takes the larger scale, so 2 and 4 give 4.
  const std::vector<Case> cases = {
      {opAdd, dtString, 3, 0, dtString, 4, 0, dtString, 6, 0},
      {opAdd, dtString, 200, 0, dtString, 200, 0, dtString, 399, 0},  // longer than a work buffer: kept
      {opAdd, dtString, 41, 0, dtBlob, 8, 0, dtBlob, 48, 0},
      {opAdd, dtString, 41, 0, dtNone, 0, 0, dtString, 41, 0},
      {opEqual, dtString, 41, 0, dtString, 3, 0, dtBoolean, 2, 0},
      {opMultiply, dtSmallInt, 2, 0, dtSmallInt, 2, 0, dtInteger, 4, 0},
      {opAdd, dtInteger, 4, 0, dtLargeInt, 8, 0, dtLargeInt, 8, 0},
      {opDivide, dtInteger, 4, 0, dtInteger, 4, 0, dtFloat, 8, 0},
      {opAdd, dtBcd, 34, 2, dtBcd, 34, 4, dtBcd, 34, 4},
      {opMultiply, dtInteger, 4, 0, dtBcd, 34, 3, dtBcd, 34, 3},
      {opSubtract, dtDate, 4, 0, dtDate, 4, 0, dtInteger, 4, 0},
      {opAdd, dtTimeStamp, 8, 0, dtInteger, 4, 0, dtTimeStamp, 8, 0},
      {opSubtract, dtTimeStamp, 8, 0, dtTimeStamp, 8, 0, dtFloat, 8, 0},
      {opAdd, dtTime, 4, 0, dtInteger, 4, 0, dtTime, 4, 0},
  };
  for (const Case& c : cases) {
    TExpTokenPtr node = NewExpToken();
    node->Kind = ekBinaryOperator;
    // The call below receives the operator only through the node, so it has to be set first.
    node->OpCode = c.op;
    node->Scale = 9;  // stale values must go
    TExpTokenPtr left = Typed(c.left, c.left_size, c.left_scale);
    TExpTokenPtr right = Typed(c.right, c.right_size, c.right_scale);
    SetBinaryResultAttributes(*node, *left, *right);
    EXPECT_EQ(node->DataType, c.type) << int(c.op) << " " << int(c.left) << " " << int(c.right);
    EXPECT_EQ(node->DataSize, c.size) << int(c.op) << " " << int(c.left) << " " << int(c.right);
    EXPECT_EQ(node->Scale, c.scale) << int(c.op) << " " << int(c.left) << " " << int(c.right);
    // The value buffer must have grown along with the size; the 399 case is the one that puts this
    // to the test.
    EXPECT_GE(node->ValueCapacity(), node->DataSize);
  }
}

TEST(TypeRulesTest, CastTable) {
  // Sources that every target in the table accepts.
  const std::set<std::string> raw = {"NULL", "String", "Bytes", "VarBytes"};
  struct Row {
    Operand target;
    std::set<std::string> sources;  // empty: every source
  };
  // Boolean casts are not symmetric. Boolean accepts Integer and LargeInt as sources, but neither
  // of them accepts Boolean; only SmallInt and Word work both ways. Float, Money and the blobs
  // cannot become Boolean.
  const std::vector<Row> rows = {
      {kString, {}},
      {kMemo, {}},
      {kBytes, {}},
      {kVarBytes, {}},
      {kDate, Plus(raw, {"Date", "TimeStamp"})},
      {kTime, Plus(raw, {"Time", "TimeStamp"})},
      {kTimeStamp, Plus(raw, {"Date", "Time", "TimeStamp"})},
      {kBoolean, Plus(raw, {"Boolean", "SmallInt", "Integer", "BCD", "Word", "LargeInt"})},
      {kSmallInt, Plus(raw, {"Boolean", "SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
      {kWord, Plus(raw, {"Boolean", "SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
      {kInteger, Plus(raw, {"SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
      {kFloat, Plus(raw, {"SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
      {kBcd, Plus(raw, {"SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
      {kLargeInt, Plus(raw, {"SmallInt", "Integer", "Float", "Money", "BCD", "Word", "LargeInt"})},
  };
  for (const Row& row : rows) {
    for (const Operand& source : kAllOperands) {
      // Without the test for an empty set, the String, Memo, Bytes and VarBytes rows would expect
      // every source to be refused.
      const bool expected = row.sources.empty() || row.sources.count(Name(source)) != 0;
      EXPECT_EQ(CastTypesCompatible(row.target.type, source.type), expected)
          << Name(source) << " AS " << Name(row.target);
    }
  }
  EXPECT_TRUE(CastTypesCompatible(dtNone, dtNone));
  EXPECT_FALSE(CastTypesCompatible(dtNone, dtInteger));
}

// ---- CAST target sizing -------------------------------------------------------

TExpTokenPtr IntConstant(std::int32_t value) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->SetIntegerValue(value);
  return node;
}

// A CAST node over an operand of the given size, with size arguments.
TExpTokenPtr CastNode(TEngineDataType target, TEngineSubType subtype, std::int32_t operand_size,
                      std::vector<TExpTokenPtr> size_arguments) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekFunction;
  node->OpCode = opCast;
  node->DataType = target;
  node->SubType = subtype;
  // The operand must be the first argument, since the size arguments are read from the positions
  // after it. It is a String whatever the target, so the sizing cases vary only in target and
  // arguments.
  node->AddArgument(Typed(dtString, operand_size));
  for (auto& argument : size_arguments) node->AddArgument(std::move(argument));
  return node;
}

// Creates a fresh token per value, because CastNode moves the tokens into the tree it builds.
std::vector<TExpTokenPtr> Args(std::initializer_list<std::int32_t> values) {
  std::vector<TExpTokenPtr> result;
  for (std::int32_t v : values) result.push_back(IntConstant(v));
  return result;
}

// Runs the check and turns its outcome into text: the error detail if it throws, an empty string
// if it passes. On success the node keeps the attributes the check wrote, which CastSizes then
// reads. Any other exception type escapes and fails the test.
std::string SizeError(TExpToken& node) {
  // The last field is the phrase that ends each message expected in CastSizeErrors.
  const TTypeErrorContext context{ENGINE_SQLPARSE, "Db", "Tabla", "SQL statement"};
  try {
    CheckTypeArguments(context, node);
  } catch (const EEngineError& e) {
    // These are EXPECT checks because gtest's fatal ASSERT forms cannot be used in a function that
    // returns a value.
    EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE);
    EXPECT_EQ(e.ErrorDatabase(), "Db");
    EXPECT_EQ(e.ErrorTable(), "Tabla");
    return e.ErrorDetail();
  }
  return "";
}

TEST(TypeRulesTest, CastSizes) {
  struct Case {
    TEngineDataType target;
    TEngineSubType subtype;
    std::vector<std::int32_t> args;
    std::int32_t size;
    std::uint8_t scale;
    TEngineSubType result_subtype;
  };
  // A String of length n gets size n + 1, so 250 gives 251, while Bytes and VarBytes take n
  // itself. With no length they keep the operand's 21, as blobs do. For BCD the second argument
  // becomes the scale and the size stays 34; Float ignores both of its arguments. For a blob the
  // second argument selects the subtype, so {1, 5} gives stGraphic. Subtypes set beforehand, such
  // as stAutoInc, survive.
  const std::vector<Case> cases = {
      {dtString, stNone, {1}, 2, 0, stNone},
      {dtString, stNone, {250}, 251, 0, stNone},
      {dtString, stNone, {}, 21, 0, stNone},  // the operand's size
      {dtBytes, stNone, {16}, 16, 0, stNone},
      {dtVarBytes, stNone, {250}, 250, 0, stNone},
      {dtBytes, stNone, {}, 21, 0, stNone},
      {dtDate, stNone, {}, 4, 0, stNone},
      {dtInteger, stAutoInc, {}, 4, 0, stAutoInc},
      {dtTime, stNone, {}, 4, 0, stNone},
      {dtBoolean, stNone, {}, 2, 0, stNone},
      {dtSmallInt, stNone, {}, 2, 0, stNone},
      {dtWord, stNone, {}, 2, 0, stNone},
      {dtFloat, stNone, {10, 2}, 8, 0, stNone},
      {dtFloat, stMoney, {}, 8, 0, stMoney},
      {dtTimeStamp, stNone, {}, 8, 0, stNone},
      {dtLargeInt, stNone, {}, 8, 0, stNone},
      {dtBcd, stNone, {}, 34, 0, stNone},
      {dtBcd, stNone, {10}, 34, 0, stNone},
      {dtBcd, stNone, {10, 4}, 34, 4, stNone},
      {dtBcd, stNone, {10, 0}, 34, 0, stNone},
      {dtBlob, stMemo, {}, 21, 0, stMemo},
      {dtBlob, stNone, {1, 1}, 21, 0, stMemo},
      {dtBlob, stNone, {1, 2}, 21, 0, static_cast<TEngineSubType>(23)},
      {dtBlob, stNone, {1, 3}, 21, 0, stFormattedMemo},
      {dtBlob, stNone, {1, 5}, 21, 0, stGraphic},
      {dtBlob, stNone, {1, 7}, 21, 0, stTypedBlob},
  };
  for (const Case& c : cases) {
    std::vector<TExpTokenPtr> args;
    // Args takes an initializer list, which a vector cannot be converted to, so the tokens are
    // made one by one.
    for (std::int32_t v : c.args) args.push_back(IntConstant(v));
    TExpTokenPtr node = CastNode(c.target, c.subtype, 21, std::move(args));
    // This call runs the check that fills in the node, so it has to come before the attribute
    // comparisons.
    EXPECT_EQ(SizeError(*node), "") << int(c.target);
    EXPECT_EQ(node->DataSize, c.size) << int(c.target);
    EXPECT_EQ(node->Scale, c.scale) << int(c.target);
    EXPECT_EQ(node->SubType, c.result_subtype) << int(c.target);
    EXPECT_EQ(node->DataType, c.target);
  }
}

TEST(TypeRulesTest, CastSizeErrors) {
  const std::string length_range =
      "Length argument must be an integer greater than 0 and less than or equal to 250 in SQL statement";
  const std::string bcd_scale =
      "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0 for the BCD data "
      "type SQL statement";
  struct Case {
    TEngineDataType target;
    std::vector<TExpTokenPtr> args;
    std::int32_t operand_size;
    std::string message;
  };
  // Elements of an initializer list can only be copied, so these cases, which own tokens, are
  // pushed one at a time and moved in.
  std::vector<Case> cases;
  // 251 and 0 lie just outside the two ends of the range; CastSizes shows that 1 and 250 pass.
  cases.push_back({dtString, Args({251}), 10, length_range});
  cases.push_back({dtString, Args({0}), 10, length_range});
  cases.push_back({dtBytes, Args({251}), 10, length_range});
  cases.push_back({dtVarBytes, Args({0}), 10, length_range});
  cases.push_back({dtBytes, {}, 300, length_range});  // no length and a too-long operand
  // The precision 10 is acceptable, as CastSizes shows, so the error comes from the scale of 5.
  cases.push_back({dtBcd, Args({10, 5}), 10, bcd_scale});
  cases.push_back({dtBlob, Args({1, 4}), 10,
                   "BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in SQL statement"});
  cases.push_back({dtBlob, Args({1, 0}), 10,
                   "BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in SQL statement"});
  // Size arguments that are not Integer constants.
  {
    std::vector<TExpTokenPtr> a;
    a.push_back(Typed(dtInteger, 4));  // an Integer, but a column: no value to read
    cases.push_back({dtString, std::move(a), 10, "Length argument must be an integer in SQL statement"});
  }
  {
    std::vector<TExpTokenPtr> a;
    TExpTokenPtr big = NewExpToken();
    big->Kind = ekConstant;
    // 5 would be a valid length, so it is the LargeInt type that causes the refusal.
    big->SetLargeIntValue(5);
    a.push_back(std::move(big));
    cases.push_back({dtBytes, std::move(a), 10, "Length argument must be an integer in SQL statement"});
  }
  {
    std::vector<TExpTokenPtr> a = Args({10});
    TExpTokenPtr text = NewExpToken();
    text->Kind = ekConstant;
    // The text holds a number within the scale range, yet it is not converted: only an Integer
    // constant will do.
    text->SetStringValue("2");
    a.push_back(std::move(text));
    cases.push_back({dtBcd, std::move(a), 10, "Scale argument must be an integer in SQL statement"});
  }
  {
    std::vector<TExpTokenPtr> a;
    TExpTokenPtr f = NewExpToken();
    f->Kind = ekConstant;
    f->SetFloatValue(1);
    a.push_back(std::move(f));
    // The second argument is valid, so the message has to name the first one.
    a.push_back(IntConstant(1));
    cases.push_back({dtBlob, std::move(a), 10, "First BLOB type argument must be an integer in SQL statement"});
  }
  {
    std::vector<TExpTokenPtr> a = Args({1});
    TExpTokenPtr param = NewExpToken();
    param->Kind = ekConstant;
    // Typed as Integer and marked as a constant, but as a parameter it has no value yet at check
    // time, so it is refused like a non-integer.
    param->IsParameter = 1;
    param->DataType = dtInteger;
    a.push_back(std::move(param));
    cases.push_back({dtBlob, std::move(a), 10, "BLOB type argument must be an integer in SQL statement"});
  }
  // A missing second argument gives the same message as one of the wrong type.
  cases.push_back({dtBlob, Args({1}), 10, "BLOB type argument must be an integer in SQL statement"});
  // The reference is not const because the arguments are moved out of the case, so each case can
  // be used only once.
  for (Case& c : cases) {
    TExpTokenPtr node = CastNode(c.target, stNone, c.operand_size, std::move(c.args));
    EXPECT_EQ(SizeError(*node), c.message) << int(c.target);
  }
}

}  // namespace
}  // namespace engine
