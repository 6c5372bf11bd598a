/*
 * Checks the single expression node, the pool that recycles nodes, and the functions that work on
 * whole trees or copy a value from one node to another. The pool tests run on a pool of their own,
 * release nodes into it and look at what comes out again. The node tests cover the growth of the
 * value buffer and the difference between links that own a node and links that only borrow it. The
 * tree tests compare, copy, search and measure, including a chain too deep for recursion. The last
 * group assigns values across types and sizes and checks what becomes of NULL, failed conversions
 * and long texts.
 */
#include "engine/files/expr/tokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/files/expr/tokens_test_support.h"

namespace engine {
namespace {

using namespace token_test;

// A private pool for the duration of a test: the process-wide one is
// replaced by an empty one and stopped afterwards.
class ExpTokenPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stopping comes first so that nodes released by earlier tests are gone. The counts in these
    // tests rely on starting from an empty pool.
    FinalizeExpTokenPool();
    InitializeExpTokenPool();
  }
  // Runs after the test body has ended, so the smart pointers declared there have already released
  // their nodes while the pool still existed.
  void TearDown() override { FinalizeExpTokenPool(); }
};

TEST_F(ExpTokenPoolTest, NilReleasesDoNothing) {
  TExpToken* nothing = nullptr;
  ReleaseExpToken(nothing);
  FreeExpressionTree(nothing);
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(CopyExpressionTree(nullptr), nullptr);
  EXPECT_EQ(ExpTokenPool()->Count(), 0u);
}

TEST_F(ExpTokenPoolTest, KeepsAtMost256Nodes) {
  std::vector<TExpToken*> nodes;
  // Made with new and not taken from the pool, so the pool is still empty when the first one is
  // released. One node more than the limit is needed to see what happens beyond it.
  for (int i = 0; i < 257; ++i) nodes.push_back(new TExpToken());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ReleaseExpToken(nodes[i]);
    EXPECT_EQ(nodes[i], nullptr);
    // The count reaches 256 with the node at index 255 and stays there for the one at 256. The
    // caller's pointer is set to null in both cases, whether the node was kept or not.
    EXPECT_EQ(ExpTokenPool()->Count(), std::min<std::size_t>(i + 1, 256));
  }
}

TEST_F(ExpTokenPoolTest, TakenNodeIsClearedEvenWhenReleasedWithChildren) {
  TExpTokenPtr left = Column("KM");
  TExpTokenPtr argument = Int(7);
  TExpToken* node = NewExpTokenRaw();
  node->Kind = ekBinaryOperator;
  node->Left = left.get();  // borrowed: `left` still owns it
  // Also borrowed: `argument` goes on owning its node. ReleaseExpToken must therefore give back
  // this node alone; if it followed the links, both children would be released twice.
  node->SetArgument(2, argument.get());
  node->EstimatedCount = 99;
  // Needs three steps of 256 and so raises the capacity to 768. The check for 256 further down
  // then shows that a reused node goes back to its normal size.
  node->SetDataSize(600);
  node->Text = "x";
  // Has to be noted before the release, which sets the variable to null.
  TExpToken* const address = node;
  ReleaseExpToken(node);

  TExpTokenPtr again = NewExpToken();
  ASSERT_EQ(again.get(), address);  // the last pooled node comes back first
  // Nodes from NewExpToken start with estimates of -1, while a directly constructed node has 0, as
  // FreshNodeIsAllZero checks.
  EXPECT_EQ(again->EstimatedCount, -1);
  EXPECT_EQ(again->EstimatedCost, -1);
  EXPECT_EQ(again->Left, nullptr);
  EXPECT_TRUE(again->Arguments.empty());
  EXPECT_EQ(again->Kind, ekNone);
  EXPECT_TRUE(again->Text.empty());
  EXPECT_EQ(again->ValueCapacity(), 256);
  EXPECT_EQ(again->DataSize, 0);
  for (std::uint8_t byte : again->Value) ASSERT_EQ(byte, 0);
}

TEST(ExpToken, FreshNodeIsAllZero) {
  TExpToken node;
  EXPECT_EQ(node.ValueCapacity(), 256);
  EXPECT_EQ(node.EstimatedCount, 0);
  EXPECT_EQ(node.EstimatedCost, 0);
  EXPECT_TRUE(node.Arguments.empty());
}

TEST(ExpToken, ValueCapacityGrowsIn256StepsAndNeverShrinks) {
  struct Step {
    std::int32_t size;
    std::int32_t capacity;
  };
  // Sizes are rounded up to a multiple of 256: 300 needs 512, 512 still fits exactly, and 513
  // needs 768. The small sizes in between show that the room is kept once it has been gained.
  const Step steps[] = {{300, 512}, {10, 512}, {512, 512}, {513, 768}, {1, 768}};
  TExpToken node;
  for (const Step& step : steps) {
    node.SetDataSize(step.size);
    EXPECT_EQ(node.ValueCapacity(), step.capacity) << step.size;
    EXPECT_EQ(node.DataSize, step.size);
  }
  node.SetDataSize(0);  // sizing to nothing keeps the room
  EXPECT_EQ(node.ValueCapacity(), 768);
  EXPECT_EQ(node.DataSize, 0);
  // An explicit capacity does shrink the buffer, down to nothing, which SetDataSize never does in
  // the steps above.
  node.SetValueCapacity(0);
  EXPECT_EQ(node.ValueCapacity(), 0);
  node.SetIntegerValue(5);  // a value always finds room
  EXPECT_EQ(node.IntegerValue(), 5);
}

TEST(ExpToken, TypedValuesKeepTheRecordLayout) {
  TExpToken node;
  node.SetIntegerValue(-7);
  EXPECT_EQ(node.DataType, dtInteger);
  EXPECT_EQ(node.DataSize, 4);
  std::int32_t raw;
  std::memcpy(&raw, node.ValueData(), 4);
  EXPECT_EQ(raw, -7);
  node.SetBooleanValue(true);
  // A boolean is kept as a 2-byte word with 1 for true, which is why it is read back with
  // WordValue.
  EXPECT_EQ(node.DataSize, 2);
  EXPECT_EQ(node.WordValue(), 1);
  const std::string long_text(400, 'q');
  node.SetStringValue(long_text);
  // 400 characters and the terminator. This also goes beyond the initial 256 bytes, so the setter
  // has to enlarge the buffer by itself.
  EXPECT_EQ(node.DataSize, 401);
  EXPECT_EQ(node.StringValue(), long_text);
  node.SetFloatValue(2.5);
  EXPECT_EQ(node.FloatValue(), 2.5);
  EXPECT_EQ(node.IsNull, 0);
}

TEST(ExpToken, AssignSharesLinksAndCopiesTheBuffer) {
  TExpTokenPtr source = Binary(opEqual, Column("A"), Int(1));
  source->SetStringValue(std::string(300, 'z'));
  source->TableName = "T";
  TExpToken target;
  target.Assign(*source);
  EXPECT_EQ(target.Left, source->Left);
  EXPECT_EQ(target.Right, source->Right);
  EXPECT_EQ(target.ValueCapacity(), source->ValueCapacity());
  EXPECT_EQ(target.StringValue(), std::string(300, 'z'));
  EXPECT_EQ(target.TableName, "T");
  // Source and target point to the same two children after Assign. Clearing them here leaves the
  // source as their only holder.
  target.Left = target.Right = nullptr;  // borrowed links
}

TEST(ExpToken, ArgumentsGrowWithEmptyEntries) {
  TExpToken node;
  TExpTokenPtr value = Int(3);
  node.SetArgument(3, value.get());
  EXPECT_EQ(node.ArgumentCount(), 4u);
  EXPECT_EQ(node.GetArgument(0), nullptr);
  EXPECT_EQ(node.GetArgument(3), value.get());
  // Reading beyond the end of the list gives null, the same as an empty entry, so a caller cannot
  // tell the two apart without ArgumentCount.
  EXPECT_EQ(node.GetArgument(9), nullptr);
  node.SetArgument(3, nullptr);
}

TEST(ExpToken, OwningLinksReleaseWhatTheyReplace) {
  TExpTokenPtr node = Binary(opAdd, Int(1), Int(2));
  node->SetLeft(Column("B"));
  EXPECT_EQ(node->Left->ColumnName, "B");
  TExpTokenPtr right = node->TakeRight();
  EXPECT_EQ(node->Right, nullptr);
  EXPECT_EQ(right->IntegerValue(), 2);
  // Takes over the node that TakeRight handed out. The list was empty, so storing at index 1 also
  // creates an empty entry at index 0.
  node->ReplaceArgument(1, std::move(right));
  EXPECT_EQ(node->GetArgument(1)->IntegerValue(), 2);
  EXPECT_EQ(node->GetArgument(0), nullptr);
}

TEST(ExpressionTrees, SameTreeComparisons) {
  struct Case {
    const char* what;
    TExpTokenPtr (*first)();
    TExpTokenPtr (*second)();
    bool same;
  };
  // Column names are equal regardless of case, also for the single-byte accented letters \xC1 and
  // \xE1. Those escapes end where they should only because R is not a hexadecimal digit; a letter
  // from A to F in that place would be read as part of the number.
  const Case cases[] = {
      {"A = 1 / B = 1", [] { return Binary(opEqual, Column("A"), Int(1)); },
       [] { return Binary(opEqual, Column("B"), Int(1)); }, false},
      {"A = 1 / a = 1", [] { return Binary(opEqual, Column("A"), Int(1)); },
       [] { return Binary(opEqual, Column("a"), Int(1)); }, true},
      {"accented names ignore case", [] { return Column("\xC1REA"); }, [] { return Column("\xE1rea"); }, true},
      {"X IN (1, 2) / X IN (1, 2, 3)", [] { return Call(ekPredicate, opIn, Column("X"), Int(1), Int(2)); },
       [] { return Call(ekPredicate, opIn, Column("X"), Int(1), Int(2), Int(3)); }, false},
      {"constants differ by value", [] { return Int(1); }, [] { return Int(2); }, false},
      {"columns ignore their values", [] {
         auto c = Column("A");
         c->SetIntegerValue(1);
         return c;
       },
       [] {
         auto c = Column("A");
         c->SetIntegerValue(2);
         return c;
       },
       true},
      {"NULL against a value", [] {
         // Both nodes hold the value 1, so the flag alone makes them differ.
         auto c = Int(1);
         c->IsNull = 1;
         return c;
       },
       [] { return Int(1); }, false},
      {"operator differs", [] { return Binary(opLess, Column("A"), Int(1)); },
       [] { return Binary(opGreater, Column("A"), Int(1)); }, false},
      {"texts differ", [] { return Str("abc"); }, [] { return Str("abd"); }, false},
  };
  for (const Case& c : cases) {
    TExpTokenPtr a = c.first();
    TExpTokenPtr b = c.second();
    EXPECT_EQ(SameExpressionTree(a.get(), b.get()), c.same) << c.what;
    // Comparing the other way round matters when one argument list is longer: a check that walks
    // only the first list would miss the extra entry in one of the two directions.
    EXPECT_EQ(SameExpressionTree(b.get(), a.get()), c.same) << c.what;
  }
  TExpTokenPtr one = Int(1);
  EXPECT_TRUE(SameExpressionTree(nullptr, nullptr));
  EXPECT_FALSE(SameExpressionTree(one.get(), nullptr));
  EXPECT_FALSE(SameExpressionTree(nullptr, one.get()));
}

TEST(ExpressionTrees, FindColumnSearchesDepthFirst) {
  TExpTokenPtr upper = Binary(opEqual, Call(ekFunction, opUpper, Str("abc")), Column("NAME"));
  const TExpToken* found = FindColumnToken(upper.get());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, upper->Right);

  TExpTokenPtr sum = Binary(opAdd, Int(1), Int(2));
  EXPECT_EQ(FindColumnToken(sum.get()), nullptr);

  // FIRST lies one level deeper than SECOND but in the left branch. A search level by level would
  // return SECOND, so this case fixes the order.
  TExpTokenPtr order = Binary(opAnd, Unary(opNot, Column("FIRST")), Column("SECOND"));
  EXPECT_EQ(FindColumnToken(order.get())->ColumnName, "FIRST");
  EXPECT_EQ(FindColumnToken(static_cast<TExpToken*>(nullptr)), nullptr);
}

TEST(ExpressionTrees, AggregateCodes) {
  // The whole word has to match, in upper or lower case. "SU" and "COUNTS" show that neither a
  // beginning nor a longer word is accepted, and 0 means that the word is no aggregate.
  const std::pair<const char*, std::uint8_t> cases[] = {
      {"SUM", opSum},  {"runsum", opRunSum}, {"count", opCount}, {"Min", opMin}, {"MAX", opMax},
      {"avg", opAvg},  {"TOTAL", 0},         {"", 0},           {"COUNTS", 0},  {"SU", 0},
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(AggregateCode(word), code) << word;
}

TEST(ExpressionTrees, CopyMakesAnEqualTreeOfNewNodes) {
  TRandomTrees trees(17);
  for (int round = 0; round < 40; ++round) {
    TExpTokenPtr tree = trees.Make(6);
    tree->Parent = reinterpret_cast<TExpToken*>(tree.get());  // kept as a reference
    TExpTokenPtr copy = CopyExpressionTree(tree.get());
    ASSERT_TRUE(SameExpressionTree(tree.get(), copy.get()));
    EXPECT_NE(copy.get(), tree.get());
    // The parent is carried over as it stands and not redirected to the new tree, so the copy
    // still points at the original node. Whoever relies on Parent in a copy has to set it anew.
    EXPECT_EQ(copy->Parent, tree.get());
    EXPECT_EQ(copy->Third, nullptr);
    if (tree->Left != nullptr) {
      EXPECT_NE(copy->Left, tree->Left);
    }
    for (std::size_t i = 0; i < tree->Arguments.size(); ++i) EXPECT_NE(copy->Arguments[i], tree->Arguments[i]);
    tree->Parent = nullptr;
  }
}

TEST(ExpressionTrees, DeepTreesNeedNoStack) {
  // A long left-deep chain such as KM = 1 OR KM = 2 OR ... is copied,
  // compared, searched and released without recursion.
  TExpTokenPtr chain = Binary(opEqual, Int(0), Int(0));
  for (int i = 1; i < 10000; ++i) chain = Binary(opOr, std::move(chain), Binary(opEqual, Int(i), Int(i)));
  // The first comparison has depth 2, and each of the 9999 passes puts one OR on top, which gives
  // 10001.
  EXPECT_EQ(ExpressionDepth(chain.get()), 10001);
  TExpTokenPtr copy = CopyExpressionTree(chain.get());
  EXPECT_TRUE(SameExpressionTree(chain.get(), copy.get()));
  EXPECT_EQ(FindColumnToken(copy.get()), nullptr);
  // Changes one constant in the last comparison of the copy. The trees then differ, which also
  // shows that the copy does not share this node with the original.
  copy->Right->Right->SetIntegerValue(-1);
  EXPECT_FALSE(SameExpressionTree(chain.get(), copy.get()));
}

TEST(ExpressionTrees, DepthCountsEveryLink) {
  EXPECT_EQ(ExpressionDepth(nullptr), 0);
  TExpTokenPtr leaf = Int(1);
  EXPECT_EQ(ExpressionDepth(leaf.get()), 1);
  // The deepest path leads through the third argument: IF, the two negations and the constant 2
  // make four levels.
  TExpTokenPtr call = Call(ekFunction, opIf, Column("A"), Int(1), Unary(opNegate, Unary(opNegate, Int(2))));
  EXPECT_EQ(ExpressionDepth(call.get()), 4);
}

// ---- Value assignment -----------------------------------------------------------

TExpTokenPtr Target(TEngineDataType type, std::int32_t size) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->DataType = type;
  // Set directly because it plays the part of a declared size, which AssignTokenValue looks at. A
  // size of 0 means undeclared and leaves the node with no value buffer at all.
  node->DataSize = size;
  node->SetValueCapacity(size);
  return node;
}

TEST(AssignTokenValue, NullSourceOnlySetsTheFlag) {
  TExpTokenPtr target = Target(dtInteger, 4);
  target->SetIntegerValue(77);
  TExpTokenPtr source = Int(5);
  source->IsNull = 1;
  AssignTokenValue(*target, *source);
  EXPECT_EQ(target->IsNull, 1);
  // The old value survives under the NULL flag. A failed conversion is different: it sets the flag
  // and leaves 0, as the next test shows.
  EXPECT_EQ(target->IntegerValue(), 77);
}

TEST(AssignTokenValue, ConvertsThroughTheTargetType) {
  struct Case {
    const char* text;
    bool null;
    std::int32_t value;
  };
  // "abc" is no number and 99999999999 does not fit into 32 bits, so both end as NULL with the
  // value 0. The target starts at 555 to show that the old value is really overwritten.
  const Case cases[] = {{"12", false, 12}, {"abc", true, 0}, {"-40", false, -40}, {"99999999999", true, 0}};
  for (const Case& c : cases) {
    TExpTokenPtr target = Target(dtInteger, 4);
    target->SetIntegerValue(555);
    target->IsNull = 1;  // a previous NULL does not stick
    AssignTokenValue(*target, *Str(c.text));
    EXPECT_EQ(target->IsNull, c.null ? 1 : 0) << c.text;
    EXPECT_EQ(target->IntegerValue(), c.value) << c.text;
  }
}

TEST(AssignTokenValue, NumbersBecomeTexts) {
  TExpTokenPtr target = Target(dtString, 20);
  AssignTokenValue(*target, *Int(-1234));
  EXPECT_EQ(target->IsNull, 0);
  EXPECT_EQ(target->StringValue(), "-1234");
  // The text needs only 6 bytes with its terminator, but the declared size of 20 is kept.
  EXPECT_EQ(target->DataSize, 20);
}

TEST(AssignTokenValue, FixedTargetWithoutSizeTakesItsTypeSize) {
  TExpTokenPtr target = Target(dtLargeInt, 0);
  AssignTokenValue(*target, *Int(42));
  // With no declared size the target takes the 8 bytes of its own type, not the 4 of the source
  // integer.
  EXPECT_EQ(target->DataSize, 8);
  EXPECT_EQ(target->LargeIntValue(), 42);
}

TEST(AssignTokenValue, LongTextsKeepTheirFullSize) {
  const std::string long_text(700, 'm');
  TExpTokenPtr source = Str(long_text);
  // Undeclared size: the whole text.
  TExpTokenPtr open = Target(dtString, 0);
  AssignTokenValue(*open, *source);
  EXPECT_EQ(open->StringValue(), long_text);
  EXPECT_EQ(open->DataSize, 701);
  // Declared larger than the work buffer: still whole.
  TExpTokenPtr wide = Target(dtString, 1000);
  AssignTokenValue(*wide, *source);
  EXPECT_EQ(wide->StringValue(), long_text);
  // A declared size cuts to it.
  TExpTokenPtr narrow = Target(dtString, 5);
  AssignTokenValue(*narrow, *source);
  // The declared size includes the terminator, so 5 bytes leave room for four characters.
  EXPECT_EQ(narrow->StringValue(), "mmmm");
}

TEST(AssignTokenValue, BlobsMoveWholeAndLeaveNoStaleText) {
  TExpTokenPtr memo = NewExpToken();
  memo->SetValueBytes(dtBlob, "memo text", 9);  // no terminator in a blob
  memo->SubType = stMemo;

  TExpTokenPtr text = Target(dtString, 30);
  text->SetStringValue("a much longer earlier value");
  // SetStringValue has just set the size to 28, for 27 characters and the terminator. This
  // restores the declared size of 30.
  text->DataSize = 30;
  AssignTokenValue(*text, *memo);
  // The blob brings no terminator, so the assignment has to add one. Without it the rest of the
  // old text would follow and the result would read "memo textnger earlier value".
  EXPECT_EQ(text->StringValue(), "memo text");

  const std::string big(1500, 'b');
  TExpTokenPtr long_memo = NewExpToken();
  long_memo->SetValueBytes(dtBlob, big.data(), big.size());
  TExpTokenPtr blob = Target(dtBlob, 8);
  AssignTokenValue(*blob, *long_memo);
  // A blob target grows to the size of its source even though 8 was declared. This is unlike a
  // text target, which is cut to its declared size.
  EXPECT_EQ(blob->DataSize, 1500);
  EXPECT_EQ(std::memcmp(blob->ValueData(), big.data(), big.size()), 0);
}

}  // namespace
}  // namespace engine
