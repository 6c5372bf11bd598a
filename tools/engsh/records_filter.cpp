// engsh dump ... --filter "EXPR" [--nocase] [--explain] [--no-index]: the
// filter is an ordinary cursor filter (as a table component adds it:
// estimated costs, threshold); --no-index makes the cursor test every
// record instead. The explanation is printed before the records, one line
// per node, children indented below their node:
//   <node>  level L  estimate N  cost C  [index NAME]
// where N and C are "?" when the optimiser did not count.
#include "engine/files/string_warnings.h"
#include "tools/engsh/records_filter.h"

#include <cstdio>
#include <string>

#include "engine/core/cursor.h"

namespace engsh {
namespace {

using namespace engine;

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string ConstantText(const TExpToken& node) {
  if (node.IsNull != 0) return "NULL";
  switch (node.DataType) {
    case dtString:
    case dtBlob:
      return "'" + FromEngine(node.StringValue()) + "'";
    case dtBoolean:
      return node.WordValue() != 0 ? "True" : "False";
    case dtSmallInt:
      return std::to_string(node.SmallIntValue());
    case dtWord:
      return std::to_string(node.WordValue());
    case dtInteger:
    case dtDate:
    case dtTime:
      return std::to_string(node.IntegerValue());
    case dtLargeInt:
      return std::to_string(node.LargeIntValue());
    case dtFloat:
    case dtTimeStamp:
      return std::to_string(node.FloatValue());
    default:
      return FromEngine(node.Text);
  }
}
GARVENTO_STRING_RESTRICT_ON

// A node as text: a condition in full, AND, OR and NOT by their word (their
// operands get lines of their own).
// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string NodeText(const TExpToken& node, int depth = 0) {
  if (depth > 16) return "...";
  switch (node.Kind) {
    case ekColumn:
      return FromEngine(node.ColumnName);
    case ekConstant:
      return ConstantText(node);
    case ekUnaryOperator:
      if (node.OpCode == opNot || node.Left == nullptr) return FromEngine(node.Text);
      if (node.OpCode == opIsNull || node.OpCode == opIsNotNull) {
        return NodeText(*node.Left, depth + 1) + (node.OpCode == opIsNull ? " IS NULL" : " IS NOT NULL");
      }
      return FromEngine(node.Text) + NodeText(*node.Left, depth + 1);
    case ekBinaryOperator:
    case ekPartialCompare: {
      if (node.OpCode == opAnd || node.OpCode == opOr || node.Left == nullptr || node.Right == nullptr) {
        return FromEngine(node.Text);
      }
      static const char* const kComparisons[] = {"=", "<>", ">", "<", ">=", "<="};
      std::string op = FromEngine(node.Text);
      if (node.OpCode >= opEqual && node.OpCode <= opLessOrEqual && node.Text.rfind("IS ", 0) != 0) {
        op = kComparisons[node.OpCode - opEqual];
      }
      std::string text = NodeText(*node.Left, depth + 1) + " " + op;
      // IS NULL is kept as "= NULL" under its own words.
      if (node.Text.rfind("IS ", 0) != 0) text += " " + NodeText(*node.Right, depth + 1);
      if (node.Kind == ekPartialCompare && node.PartialLength > 0) {
        text += " (first " + std::to_string(node.PartialLength) + " characters)";
      }
      if (node.CaseInsensitive != 0) text += " (any case)";
      return text;
    }
    case ekFunction:
    case ekPredicate: {
      std::string arguments;
      for (std::size_t i = 0; i < node.ArgumentCount(); ++i) {
        if (node.GetArgument(i) == nullptr) continue;
        if (!arguments.empty()) arguments += ", ";
        arguments += NodeText(*node.GetArgument(i), depth + 1);
      }
      return FromEngine(node.Text) + "(" + arguments + ")";
    }
    default:
      return FromEngine(node.Text);
  }
}
GARVENTO_STRING_RESTRICT_ON

// The column an index is looked up for, and whether any letter case does.
const TExpToken* IndexedColumn(const TExpToken& node, bool& any_case) {
  any_case = false;
  const TExpToken* operand = nullptr;
  switch (node.Kind) {
    case ekUnaryOperator:
      if (node.OpCode != opIsNull && node.OpCode != opIsNotNull) return nullptr;
      any_case = true;
      operand = node.Left;
      break;
    case ekBinaryOperator:
    case ekPartialCompare:
      if (node.OpCode < opEqual || node.OpCode > opLessOrEqual) return nullptr;
      operand = node.Left;
      break;
    case ekPredicate:
      operand = node.GetArgument(0);
      break;
    default:
      return nullptr;
  }
  if (operand != nullptr && operand->Kind == ekFunction && node.CaseInsensitive != 0) operand = operand->GetArgument(0);
  return operand != nullptr && operand->Kind == ekColumn ? operand : nullptr;
}

// The index the set builder makes current for the node, "" when none.
std::string IndexFor(TDataCursor& cursor, const TExpToken& node) {
  if (node.OptimizeLevel == 0) return {};
  if ((node.Kind == ekBinaryOperator) && node.Left != nullptr && node.Left->Kind == ekFunction &&
      node.Left->OpCode == opTextSearch) {
    return std::string(kTextIndexName);
  }
  bool any_case = false;
  const TExpToken* column = IndexedColumn(node, any_case);
  if (column == nullptr) return {};
  TCursorIndexRestore restore(cursor);
  if (!cursor.SelectIndexForField(column->FieldNumber, node.CaseInsensitive != 0, any_case)) return {};
  const std::string name = cursor.IndexName();
  return name.empty() ? std::string("(primary)") : FromEngine(name);
}

std::string Count(std::int32_t value) { return value < 0 ? "?" : std::to_string(value); }

void Explain(TDataCursor& cursor, const TExpToken& node, int depth) {
  if (depth > kMaxExpressionDepth) return;
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += NodeText(node);
  line += "  level " + std::to_string(node.OptimizeLevel);
  line += "  estimate " + Count(node.EstimatedCount) + "  cost " + Count(node.EstimatedCost);
  if (node.OverThreshold != 0) line += "  over threshold";
  if (const std::string index = IndexFor(cursor, node); !index.empty()) line += "  index " + index;
  std::printf("%s\n", line.c_str());
  // The operands of AND, OR and NOT have lines of their own.
  const bool logical = (node.Kind == ekBinaryOperator && (node.OpCode == opAnd || node.OpCode == opOr)) ||
                       (node.Kind == ekUnaryOperator && node.OpCode == opNot);
  if (!logical) return;
  for (const TExpToken* child : {node.Left, node.Right}) {
    if (child != nullptr) Explain(cursor, *child, depth + 1);
  }
}

}  // namespace

void ApplyFilter(TRecordShell& shell, const TFilterOptions& options) {
  TDataCursor& cursor = shell.Cursor();
  const std::string text = ToEngine(options.text);
  TFilterSpec spec;
  spec.text = text.c_str();
  spec.case_insensitive = options.no_case;
  spec.estimate_costs = true;
  spec.use_threshold = true;
  spec.no_index = options.no_index;
  TFilter* filter = cursor.AddFilter(spec);
  if (options.explain) {
    std::printf("filter level %d%s\n", filter->OptimizeLevel(), options.no_index ? " (no index)" : "");
    if (filter->Expression() != nullptr) Explain(cursor, *filter->Expression(), 1);
  }
  cursor.ActivateFilter(filter);
  if (options.explain) std::printf("records %lld\n\n", static_cast<long long>(cursor.GetRecordCount()));
}

}  // namespace engsh
