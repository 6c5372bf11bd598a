/*
 * Rewrites a filter tree into a new one that leaves less to do for each record. Comparison values,
 * list elements, bounds and function arguments that read no column are folded to constants, text
 * tests against a trailing wildcard become prefix comparisons, and tests with a settled outcome
 * collapse to True or False. Prepare picks the method by node kind and is called again for the
 * operands, while Fold handles the sides without columns. New nodes start from CopyNodeAlone and
 * get their children attached afterwards, so the input tree is left unchanged.
 */
#include "engine/files/expr/filter_prep.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/files/expr/evaluate_internal.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/type_check.h"

namespace engine {

namespace {

using expr_evaluate::CopyNodeAlone;
using expr_values::TextOf;

// Replaces a whole comparison or predicate whose outcome no longer depends on the record.
TExpTokenPtr BooleanConstant(bool value) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->Text = value ? "True" : "False";
  node->SetBooleanValue(value);
  return node;
}

// The right side of the '< > NULL' test that PrepareComparison builds; it carries no data type of
// its own.
TExpTokenPtr NullConstant() {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->Text = "NULL";
  node->IsNull = 1;
  return node;
}

// The child must not be null. Its Parent is set first because the pointer is empty once it has
// been moved.
void AttachLeft(TExpToken& parent, TExpTokenPtr child) {
  child->Parent = &parent;
  parent.SetLeft(std::move(child));
}
void AttachRight(TExpToken& parent, TExpTokenPtr child) {
  child->Parent = &parent;
  parent.SetRight(std::move(child));
}
void AttachArgument(TExpToken& parent, TExpTokenPtr child) {
  child->Parent = &parent;
  parent.AddArgument(std::move(child));
}

// Removes every trailing `wildcard` from a text constant: its size shrinks
// with it. Returns the remaining length.
std::int32_t StripTrailingWildcards(TExpToken& constant, char wildcard) {
  // Works on a copy, since the constant's own value is rewritten below. 'ab**' becomes 'ab' and
  // returns 2; the subtype is saved and put back around SetStringValue.
  std::string text(TextOf(constant));
  while (!text.empty() && text.back() == wildcard) text.pop_back();
  const std::uint8_t subtype = constant.SubType;
  constant.SetStringValue(text);
  constant.SubType = subtype;
  return static_cast<std::int32_t>(text.size());
}

bool IsTextConstant(const TExpToken& node) {
  return node.Kind == ekConstant && node.DataType == dtString && node.IsNull == 0;
}

// Holds the settings of one preparation; its methods change no member. The trees they return
// belong to the caller.
class TPreparer {
 public:
  TPreparer(TExprRecordSource* source, bool no_partial_compare, bool case_insensitive, std::uint16_t sort_id,
            std::uint16_t language_id)
      : source_(source),
        no_partial_compare_(no_partial_compare),
        case_insensitive_(case_insensitive),
        sort_id_(sort_id),
        language_id_(language_id) {}

  TExpTokenPtr Prepare(const TExpToken& node, int depth) {
    if (depth > kMaxExpressionDepth)
      SignalEngineError(ENGINE_INVALIDFILTER, {.detail = "Expression nested too deeply in filter expression"});
    switch (node.Kind) {
      case ekUnaryOperator:
      case ekBinaryOperator:
      case ekPartialCompare:
        // Comparisons with both operands get the folding treatment; AND, OR, arithmetic and
        // incomplete comparisons only have their operands prepared.
        if (node.Kind == ekBinaryOperator && IsComparisonOperator(node.OpCode) && node.Left != nullptr &&
            node.Right != nullptr)
          return PrepareComparison(node, depth);
        return PrepareOperands(node, depth);
      case ekFunction: {
        TExpTokenPtr copy = CopyNodeAlone(node);
        for (const TExpToken* argument : node.Arguments) {
          if (argument == nullptr) continue;
          // An argument has no opposite side to be fitted to, so it is folded against itself, and
          // only the value is used, not the outcome.
          AttachArgument(*copy, ExpressionReferencesColumn(argument)
                                    ? Prepare(*argument, depth + 1)
                                    : Fold(*argument, *argument, opEqual, depth).value);
        }
        return copy;
      }
      case ekPredicate:
        return PreparePredicate(node, depth);
      default:
        return CopyNodeAlone(node);
    }
  }

 private:
  TFoldedOperand Fold(const TExpToken& side, const TExpToken& operand, TExpOperator op, int depth) {
    // FoldConstantOperand is given no depth, so the limit is tested here for the operand, which
    // lies one level below the node.
    if (depth + 1 > kMaxExpressionDepth)
      SignalEngineError(ENGINE_INVALIDFILTER, {.detail = "Expression nested too deeply in filter expression"});
    return FoldConstantOperand(side, operand, op, source_, sort_id_, language_id_);
  }

  // Operands are not folded at this level: a constant operand of AND or of an addition is simply
  // copied.
  TExpTokenPtr PrepareOperands(const TExpToken& node, int depth) {
    TExpTokenPtr copy = CopyNodeAlone(node);
    if (node.Left != nullptr) AttachLeft(*copy, Prepare(*node.Left, depth + 1));
    if (node.Right != nullptr) AttachRight(*copy, Prepare(*node.Right, depth + 1));
    return copy;
  }

  // Both sides must apply the same case function: UPPER against UPPER counts, UPPER against LOWER
  // does not.
  static bool UpperMatches(const TExpToken* tested, const TExpToken* other) {
    return IsCaseFunctionOfColumnNode(tested) && IsUpperFunctionNode(other) && other->OpCode == tested->OpCode;
  }

  TExpTokenPtr PrepareComparison(const TExpToken& node, int depth) {
    TExpTokenPtr copy = CopyNodeAlone(node);
    if (UpperMatches(node.Left, node.Right)) copy->CaseInsensitive = 1;
    TExpTokenPtr left = Prepare(*node.Left, depth + 1);
    TExpTokenPtr right;
    // Only the right side is folded; a left side without columns just goes through Prepare.
    if (ExpressionReferencesColumn(node.Right)) {
      right = Prepare(*node.Right, depth + 1);
    } else {
      // Folded with the left side and the operator, because the outcome depends on what the
      // constant means for that comparison.
      TFoldedOperand folded = Fold(*node.Left, *node.Right, static_cast<TExpOperator>(node.OpCode), depth);
      switch (folded.outcome) {
        case TFoldOutcome::AlwaysTrue:
          return BooleanConstant(true);
        case TFoldOutcome::AlwaysFalse:
          return BooleanConstant(false);
        case TFoldOutcome::NotNull:
          // Every value but NULL passes, so the comparison is turned into a test for not NULL.
          copy->OpCode = opNotEqual;
          copy->Text = "< >";
          right = NullConstant();
          break;
        case TFoldOutcome::Value:
          right = std::move(folded.value);
          break;
      }
    }
    AttachLeft(*copy, std::move(left));
    AttachRight(*copy, std::move(right));
    // Refers to the node now owned by `copy`, so stripping the wildcard below changes the attached
    // constant. After the rewrite to '< > NULL' this is a NULL constant, which IsTextConstant
    // refuses, and the node stays a plain comparison.
    TExpToken& constant = *copy->Right;
    if ((copy->OpCode == opEqual || copy->OpCode == opNotEqual) && IsTextConstant(constant)) {
      const bool wildcard = EndsWithWildcard(TextOf(constant), '*');
      // With = 'Sm*' the node becomes a partial compare against 'Sm' with PartialLength 2. With =
      // 'Smith' and the case option set it becomes one with PartialLength 0.
      if (case_insensitive_ || wildcard) {
        copy->Kind = ekPartialCompare;
        copy->CaseInsensitive = case_insensitive_ ? 1 : 0;
        // Without a wildcard the whole text is compared (ignoring case).
        copy->PartialLength = !no_partial_compare_ && wildcard ? StripTrailingWildcards(constant, '*') : 0;
      }
    }
    return copy;
  }

  TExpTokenPtr PreparePredicate(const TExpToken& node, int depth) {
    const TExpToken* tested = node.GetArgument(0);
    if (tested == nullptr) return CopyNodeAlone(node);
    switch (node.OpCode) {
      case opLike:
      case opNotLike:
        return PrepareLike(node, *tested, depth);
      case opIn:
      case opNotIn:
      case opBetween:
      case opNotBetween:
        return PrepareList(node, *tested, depth);
      default: {
        TExpTokenPtr copy = CopyNodeAlone(node);
        // IN (SELECT) comes this way: its arguments are prepared but not folded, so the sub-select
        // node stays in place.
        for (const TExpToken* argument : node.Arguments)
          if (argument != nullptr) AttachArgument(*copy, Prepare(*argument, depth + 1));
        return copy;
      }
    }
  }

  TExpTokenPtr PrepareLike(const TExpToken& node, const TExpToken& tested, int depth) {
    TExpTokenPtr copy = CopyNodeAlone(node);
    const TExpToken* pattern_node = node.GetArgument(1);
    if (UpperMatches(&tested, pattern_node)) copy->CaseInsensitive = 1;
    TExpTokenPtr value = Prepare(tested, depth + 1);
    if (pattern_node == nullptr) {
      AttachArgument(*copy, std::move(value));
      return copy;
    }
    // A pattern without columns is folded for equality with the tested value; the outcome is
    // ignored and only the value is kept.
    TExpTokenPtr pattern = ExpressionReferencesColumn(pattern_node) ? Prepare(*pattern_node, depth + 1)
                                                                    : Fold(tested, *pattern_node, opEqual, depth).value;
    if (IsTextConstant(*pattern)) {
      const std::string_view text = TextOf(*pattern);
      // LIKE 'Sm%' becomes = 'Sm' with PartialLength 2, and NOT LIKE becomes the unequal form. A
      // '_' anywhere keeps the node a LIKE predicate.
      if (EndsWithWildcard(text, '%') && text.find('_') == std::string_view::npos) {
        copy->Kind = ekPartialCompare;
        copy->OpCode = node.OpCode == opLike ? opEqual : opNotEqual;
        copy->PartialLength = StripTrailingWildcards(*pattern, '%');
        // A predicate keeps its operands as arguments, but EvaluatePartial reads Left and Right,
        // so they are attached there. The copy came without arguments, so none are left behind.
        AttachLeft(*copy, std::move(value));
        AttachRight(*copy, std::move(pattern));
        return copy;
      }
    }
    AttachArgument(*copy, std::move(value));
    AttachArgument(*copy, std::move(pattern));
    return copy;
  }

  // IN and NOT IN with a list, BETWEEN and NOT BETWEEN.
  TExpTokenPtr PrepareList(const TExpToken& node, const TExpToken& tested, int depth) {
    const bool in_list = node.OpCode == opIn || node.OpCode == opNotIn;
    const bool positive = node.OpCode == opIn || node.OpCode == opBetween;
    TExpTokenPtr copy = CopyNodeAlone(node);
    // Starts False for a list without elements, which would otherwise be marked although nothing
    // was compared.
    bool all_upper = node.ArgumentCount() > 1;
    for (std::size_t i = 1; i < node.ArgumentCount(); ++i)
      all_upper = all_upper && UpperMatches(&tested, node.GetArgument(i));
    if (all_upper) copy->CaseInsensitive = 1;
    AttachArgument(*copy, Prepare(tested, depth + 1));
    std::size_t elements = 0;
    for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
      const TExpToken* argument = node.GetArgument(i);
      if (argument == nullptr) continue;
      ++elements;
      if (ExpressionReferencesColumn(argument)) {
        AttachArgument(*copy, Prepare(*argument, depth + 1));
        continue;
      }
      // Each bound is folded with the test the evaluator applies to it: argument 1 as >=, argument
      // 2 as <=.
      const TExpOperator op = in_list ? opEqual : (i == 1 ? opGreaterOrEqual : opLessOrEqual);
      TFoldedOperand folded = Fold(tested, *argument, op, depth);
      if (folded.outcome == TFoldOutcome::AlwaysFalse) {
        // An element no value can equal is dropped; a bound no value can
        // pass decides the predicate.
        if (in_list) {
          --elements;
          continue;
        }
        // BETWEEN becomes False and NOT BETWEEN True, whatever the other bound is.
        return BooleanConstant(!positive);
      }
      // A bound every non-NULL value passes is the type's extreme.
      AttachArgument(*copy, std::move(folded.value));
    }
    // All elements were dropped: IN is False and NOT IN True. One element that reads a column
    // keeps the count above zero and the predicate alive.
    if (in_list && elements == 0 && node.ArgumentCount() > 1) return BooleanConstant(!positive);
    return copy;
  }

  TExprRecordSource* source_;
  // When set, a trailing '*' after = or < > stays part of the text. LIKE patterns are not
  // affected.
  bool no_partial_compare_;
  // Read only by PrepareComparison; LIKE, IN and BETWEEN do not take it into account.
  bool case_insensitive_;
  std::uint16_t sort_id_;
  std::uint16_t language_id_;
};

}  // namespace

// Folded values already reflect the given sort and language ids, so the result belongs with an
// evaluation that uses the same ones.
TExpTokenPtr PrepareFilterTree(const TExpToken& tree, TExprRecordSource* source, bool no_partial_compare,
                               bool case_insensitive, std::uint16_t sort_id, std::uint16_t language_id) {
  TPreparer preparer(source, no_partial_compare, case_insensitive, sort_id, language_id);
  return preparer.Prepare(tree, 1);
}

}  // namespace engine
