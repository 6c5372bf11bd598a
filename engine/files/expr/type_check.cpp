// The walk of the type check: operators, columns, sub-selects, string
// constants that name columns, and the Boolean wrap.
#include "engine/files/expr/type_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/expr/type_check_internal.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/sql_text.h"

namespace engine {
namespace type_check_detail {

// Checks an expression tree depth first: operands are typed before the operator above them,
// because each operator rule reads the types its operands ended up with. Check records the parent
// link, may turn a quoted text into a column, and then hands the node to the routine for its kind.
// Operators afterwards reconcile their two sides, undoing a column guess or reading a text as a
// date, and only then test compatibility and set their own type. Nodes are rewritten in place, so
// references held by callers stay valid. The settings supply the resolver and the clause name that
// ends the messages.
std::string_view KindWord(const TExpToken& node) {
  switch (node.Kind) {
    case ekUnaryOperator:
    case ekBinaryOperator:
      return "expression";
    case ekColumn:
      return "column";
    case ekConstant:
      return "constant";
    case ekFunction:
      return "function";
    default:
      return "";
  }
}

// On false the node is unchanged, so a caller can try one type after another on the same text, as
// CheckFunction does for EXTRACT. The caller chooses the DataSize separately from the bytes
// stored.
bool ConvertStringConstant(TExpToken& node, TEngineDataType type, std::int32_t size) {
  // Work on a copy: a text that does not read must leave the constant as it
  // was (the conversion overwrites its buffer either way).
  const std::string text = node.StringValue();
  // The buffer receives the binary result as well as holding the text, so even an empty text gets
  // 16 bytes. A text of 10 characters also gets 16, one of 40 gets 41, which leaves a zero after
  // the last character.
  std::vector<std::uint8_t> work(std::max<std::size_t>(text.size() + 1, 16), 0);
  std::memcpy(work.data(), text.data(), text.size());
  if (!SqlTextToDateTimeBuffer(work.data(), work.size(), type)) return false;
  const std::size_t bytes = type == dtTimeStamp ? 8 : 4;
  node.SetValueBytes(type, work.data(), bytes);
  node.SetDataSize(size);
  return true;
}

// Messages passed here end in " in " and the clause name completes them; FailText takes a finished
// message instead. Callers go on to use the pointer or value they have just rejected, so neither
// may return.
void TTypeChecker::Fail(std::string_view message) const {
  std::string text(message);
  text += settings_.clause;
  FailText(text);
}

void TTypeChecker::FailText(std::string_view message) const {
  SignalTypeError(settings_.ErrorContext(), message);
}

// Checks one argument a level below the function and returns it, so that the caller reads the type
// only after it has been settled. A null argument raises, so the reference can be used at once.
TExpToken& TTypeChecker::CheckArgument(TExpToken& node, std::size_t index, bool resolve, int depth) {
  TExpToken* argument = node.GetArgument(index);
  if (argument == nullptr) Fail("Missing argument of " + node.Text + " in ");
  Check(&node, *argument, resolve, depth + 1);
  return *argument;
}

// The text takes over the type, size and scale of the operand it meets; a text that cannot be read
// as that type is an error, not a plain mismatch.
void TTypeChecker::ConvertDateTimeOperand(TExpToken& text_operand, const TExpToken& typed_operand) {
  if (!ConvertStringConstant(text_operand, TypeOf(typed_operand), typed_operand.DataSize)) {
    Fail("Date, time, or timestamp expression expected, instead found '" + text_operand.Text + "' in ");
  }
  text_operand.Scale = typed_operand.Scale;
}

bool TTypeChecker::ResolveStringConstant(TExpToken& node) {
  node.ColumnName = node.Text;
  // An empty text, "*" or a check without a resolver can never become a column; ColumnName is
  // cleared again so the constant carries no trace of the attempt.
  if (node.ColumnName.empty() || node.ColumnName == "*" || !settings_.resolver) {
    node.ColumnName.clear();
    return false;
  }
  // The resolver overwrites these attributes on the node. The saved set serves the failure path
  // below and also RevertToStringConstant, which may run much later, once the other operand is
  // known.
  node.SavedDataType = node.DataType;
  node.SavedSubType = node.SubType;
  node.SavedSize = node.DataSize;
  node.SavedScale = node.Scale;
  if (settings_.resolver(node)) {
    node.Kind = ekColumn;
    node.FromStringConstant = 1;
    return true;
  }
  // Not a column: the constant stays exactly as it was.
  node.ColumnName.clear();
  node.TableName.clear();
  node.FieldNumber = 0;
  node.ColumnSource = nullptr;
  node.DataType = node.SavedDataType;
  node.SubType = node.SavedSubType;
  node.SetDataSize(node.SavedSize);
  node.Scale = node.SavedScale;
  return false;
}

namespace {

// A column that came from a string constant goes back to being the
// constant.
void RevertToStringConstant(TExpToken& node) {
  // Valid only for a node that ResolveStringConstant turned into a column, since the Saved fields
  // are filled there.
  node.Kind = ekConstant;
  node.FromStringConstant = 0;
  node.ColumnName.clear();
  node.TableName.clear();
  node.FieldNumber = 0;
  node.ColumnSource = nullptr;
  node.DataType = node.SavedDataType;
  node.SubType = node.SavedSubType;
  node.SetDataSize(node.SavedSize);
  node.Scale = node.SavedScale;
}

bool IsComparisonOrAdd(std::uint8_t op) {
  // The range test relies on the comparison operators being numbered without a gap from opEqual to
  // opLessOrEqual.
  return (op >= opEqual && op <= opLessOrEqual) || op == opAdd;
}

bool ColumnOperand(const TExpToken& node) {
  return node.Kind == ekColumn || (node.Kind == ekFunction && ExpressionReferencesColumn(&node));
}

}  // namespace

void TTypeChecker::Check(TExpToken* parent, TExpToken& node, bool resolve, int depth) {
  // CheckExpressionTypes starts at depth 1 and each level adds one, so this bounds the recursion.
  if (depth > kMaxExpressionDepth) Fail("Expression nested too deeply in ");
  node.Parent = parent;
  bool just_resolved = false;
  // Parameters and NULL constants are left out: they have no literal text that could name a
  // column.
  if (resolve && node.Kind == ekConstant && node.DataType == dtString && node.IsParameter == 0 &&
      node.IsNull == 0) {
    // CheckColumn is told when this succeeded, so that the resolver is not called a second time
    // for the same node.
    just_resolved = ResolveStringConstant(node);
  }
  switch (node.Kind) {
    case ekUnaryOperator:
      CheckUnary(node, resolve, depth);
      break;
    case ekBinaryOperator:
      CheckBinary(node, resolve, depth);
      break;
    case ekColumn:
      CheckColumn(node, just_resolved, depth);
      break;
    case ekSubSelect:
      CheckSubSelect(node);
      break;
    case ekFunction:
      CheckFunction(node, resolve, depth);
      break;
    case ekPredicate:
      CheckPredicate(node, resolve, depth);
      break;
    default:
      break;  // constants and parameters
  }
}

void TTypeChecker::CheckUnary(TExpToken& node, bool resolve, int depth) {
  if (node.Left == nullptr) Fail("Missing operand of '" + node.Text + "' operator in ");
  TExpToken& operand = *node.Left;
  // Under NOT this call may turn a Boolean column into `column = True` in place; the operand
  // reference still points to the root of that comparison, whose type is Boolean.
  Check(&node, operand, resolve, depth + 1);
  const auto op = static_cast<TExpOperator>(node.OpCode);
  if (!UnaryOperandTypeValid(op, TypeOf(operand))) {
    Fail("Type mismatch between '" + node.Text + "' operator and '" + operand.Text + "' in ");
  }
  node.DataType = UnaryResultType(op, TypeOf(operand));
  node.SubType = UnaryResultSubType(op, SubTypeOf(operand));
  node.SetDataSize(operand.DataSize);
  node.Scale = operand.Scale;
}

void TTypeChecker::CheckBinary(TExpToken& node, bool resolve, int depth) {
  if (node.Left == nullptr || node.Right == nullptr) Fail("Missing operand of '" + node.Text + "' operator in ");
  Check(&node, *node.Left, resolve, depth + 1);
  Check(&node, *node.Right, resolve, depth + 1);
  TExpToken& left = *node.Left;
  TExpToken& right = *node.Right;

  // A column compared with a quoted text that also names a column: the
  // quoted side stays a text (the right one when both are quoted).
  if (IsComparisonOrAdd(node.OpCode) && ColumnOperand(left) && ColumnOperand(right)) {
    // With City = 'Name', where Name is also a column, the right side arrives here as a column and
    // goes back to the text 'Name'. This must come before the date step, which looks for constants
    // and would miss a side that is still a column.
    TExpToken* left_column = FindColumnToken(&left);
    TExpToken* right_column = FindColumnToken(&right);
    if (right_column != nullptr && right_column->FromStringConstant != 0) {
      RevertToStringConstant(*right_column);
    } else if (left_column != nullptr && left_column->FromStringConstant != 0) {
      RevertToStringConstant(*left_column);
    }
  }

  // A date, time or timestamp met by a text constant: the text is read as
  // that type.
  if (left.Kind == ekConstant || right.Kind == ekConstant) {
    if (IsDateTimeType(TypeOf(left)) && IsStringConstant(right)) {
      ConvertDateTimeOperand(right, left);
    } else if (IsDateTimeType(TypeOf(right)) && IsStringConstant(left)) {
      ConvertDateTimeOperand(left, right);
    }
  }

  // The arguments run type, subtype, subtype, type, with the right operand's pair mirrored.
  if (!BinaryOperandTypesCompatible(static_cast<TExpOperator>(node.OpCode), TypeOf(left), SubTypeOf(left),
                                    SubTypeOf(right), TypeOf(right))) {
    std::string message = "Type mismatch between ";
    message += KindWord(left);
    message += " '" + left.Text + "' and ";
    message += KindWord(right);
    message += " '" + right.Text + "' in ";
    Fail(message);
  }
  SetBinaryResultAttributes(node, left, right);
}

void TTypeChecker::CheckColumn(TExpToken& node, bool just_resolved, int depth) {
  // Without a resolver the column passes unresolved. The wrap comes after this step because it
  // depends on the DataType the resolver fills in.
  if (!just_resolved && node.ColumnName != "*" && settings_.resolver) {
    if (!settings_.resolver(node)) {
      Fail("Invalid column name '" + node.ColumnName + "' or table correlation name '" + node.TableName +
           "' specified in ");
    }
  }
  ApplyBooleanWrap(node, depth);
}

void TTypeChecker::CheckSubSelect(TExpToken& node) {
  if (node.SubQuery != nullptr && node.SubQuery->ResultFieldCount() > 1) {
    Fail("More than 1 column for sub-select  specified in ");
  }
  // A node without a query skips the column count above and is reported here.
  if (node.SubQuery == nullptr || !node.SubQuery->ResolveColumn(node)) {
    Fail("Invalid column name '" + node.ColumnName + "' or table correlation name '" + node.TableName +
         "' specified in ");
  }
}

// Only a Boolean that serves as a condition itself is wrapped, at the root or directly under NOT,
// AND or OR. In `Active = False` the parent is a comparison, so Active stays as it is. The new
// node is not walked again, and its copy sits under "=", so nothing is wrapped twice.
void TTypeChecker::ApplyBooleanWrap(TExpToken& node, int depth) const {
  if (!settings_.wrap_booleans || node.DataType != dtBoolean) return;
  const TExpToken* parent = node.Parent;
  if (parent != nullptr) {
    const bool logical = (parent->Kind == ekUnaryOperator && parent->OpCode == opNot) ||
                         (parent->Kind == ekBinaryOperator && (parent->OpCode == opAnd || parent->OpCode == opOr));
    if (!logical) return;
  }
  // The wrapped value moves one level down.
  if (depth + 1 > kMaxExpressionDepth) Fail("Expression nested too deeply in ");
  WrapBooleanAsComparison(node);
}

}  // namespace type_check_detail

using type_check_detail::TTypeChecker;

void CheckExpressionTypes(const TTypeCheckSettings& settings, TExpToken* parent, TExpToken& node) {
  TTypeChecker checker(settings);
  checker.Check(parent, node, settings.resolve_strings, 1);
}

void CheckCommonArgumentType(const TTypeCheckSettings& settings, std::string_view name, TExpToken& node,
                             std::size_t first) {
  // Only the common type is worked out here; the arguments are not visited, so they must already
  // carry their types.
  TTypeChecker checker(settings);
  checker.CheckCommon(name, node, first, 1);
}

// The assignment of "=" to the node's text trips the compiler's false
// -Wrestrict (string_warnings.h).
GARVENTO_STRING_RESTRICT_OFF
void WrapBooleanAsComparison(TExpToken& node) {
  // Take both new nodes before touching the node, so running out of memory
  // leaves the tree as it was.
  TExpTokenPtr copy = NewExpToken();
  TExpTokenPtr truth = NewExpToken();

  copy->Assign(node);  // shares the node's children for the moment
  copy->Third = node.Third;
  // The copy now holds the same children, so they are detached from the node before Clear() runs
  // on it below.
  node.Third = nullptr;
  node.Left = nullptr;
  node.Right = nullptr;
  node.Arguments.clear();
  copy->Parent = &node;
  const auto adopt = [&](TExpToken* child) {
    // Children still pointing at the node are redirected to the copy, or their Parent links would
    // skip a level. This has to happen while `copy` still owns the new node, before it is moved
    // into the left operand.
    if (child != nullptr && child->Parent == &node) child->Parent = copy.get();
  };
  adopt(copy->Left);
  adopt(copy->Right);
  adopt(copy->Third);
  for (TExpToken* argument : copy->Arguments) adopt(argument);

  truth->Kind = ekConstant;
  truth->Text = "True";
  truth->SetBooleanValue(true);
  truth->Parent = &node;

  // Clear() resets the whole node, so the link upwards is kept aside and put back.
  TExpToken* const parent = node.Parent;
  node.Clear();
  node.Parent = parent;
  node.Kind = ekBinaryOperator;
  node.OpCode = opEqual;
  node.Text = "=";
  node.DataType = dtBoolean;
  node.SetDataSize(2);
  node.SetLeft(std::move(copy));
  node.SetRight(std::move(truth));
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace engine
