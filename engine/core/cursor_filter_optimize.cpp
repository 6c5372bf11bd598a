// TLocalCursorBackend and TFilter: how far the table's indexes can answer a
// filter, and the set builder that answers it.
//
// The optimiser labels every node of a prepared filter tree with a level:
// 0 no index answers the node, 1 an AND whose first operand is answered by
// an index and the rest is tested record by record, 2 indexes answer the
// whole node. With estimates on, each answerable condition also gets the
// number of index entries it matches and a cost (that count times the key
// size); with the threshold on, a condition matching more than 90 percent
// of the table is refused (OverThreshold) unless an AND or OR partner is
// answerable too.
//
// Only the first key field of an index ever helps. A condition is answered
// from an index only where the index gives exactly the records that
// record-by-record evaluation gives: a constant of the column's own type
// that the key can hold whole, no NULL bound for an ordering comparison or
// BETWEEN, no prefix match through a collated text key (the collation's
// prefix order is not the evaluator's prefix test), a TEXTSEARCH only in
// the forms "= TRUE" and "<> FALSE". Everything else is evaluated.
//
// The set builder (TFilter::BuildNodeBitmap) combines key-range sets with
// the bitmap set operations and falls back to TFilter::EvaluateRecords. A
// range scan replaces the bits it is given; NOT, <> and NOT IN invert, so
// their sets also hold deleted records and records outside the candidates:
// the cursor's final intersection with the active records, the range and
// the other filters takes those out.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/expr/convert.h"
#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/filter_prep.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/type_check.h"

namespace engine {

namespace {

bool IsColumnNode(const TExpToken* node) {
  return node != nullptr && node->Kind == ekColumn && node->FieldNumber != 0;
}

bool IsConstantNode(const TExpToken* node) { return node != nullptr && node->Kind == ekConstant; }

bool IsTextSearchCall(const TExpToken* node) {
  return node != nullptr && node->Kind == ekFunction && node->OpCode == opTextSearch;
}

bool IsOrderingOperator(std::uint8_t op) { return op >= opGreater && op <= opLessOrEqual; }

// The column of `node`: the node itself, or with `case_function` allowed
// the column under UPPER or LOWER of one column; nullptr otherwise.
const TExpToken* ColumnOf(const TExpToken* node, bool case_function) {
  if (IsColumnNode(node)) return node;
  if (case_function && IsCaseFunctionOfColumnNode(node)) {
    const TExpToken* column = node->GetArgument(0);
    if (IsColumnNode(column)) return column;
  }
  return nullptr;
}

// Key types whose order in the key is the order the evaluator compares by.
bool KeyTypeAnswerable(const TEngineFieldDesc& field) {
  switch (field.DataType) {
    case dtString:
    case dtDate:
    case dtTime:
    case dtInteger:
    case dtSmallInt:
    case dtWord:
    case dtBoolean:
    case dtFloat:
    case dtTimeStamp:
    case dtLargeInt:
      return true;
    case dtBcd:
      // Keys hold four decimals; more would make distinct values equal.
      return field.Decimals <= 4;
    default:
      return false;
  }
}

// A constant the key of `field` can stand for exactly. NULL only where
// `null_allowed` (= and <> become IS NULL and IS NOT NULL).
bool ConstantFitsKey(const TEngineFieldDesc& field, const TExpToken* constant, bool null_allowed) {
  if (!IsConstantNode(constant)) return false;
  if (constant->IsNull != 0) return null_allowed;
  if (constant->DataType != field.DataType) return false;
  if (field.DataType == dtString) {
    // A longer text would be cut to the key's width and match its prefix.
    const std::size_t capacity = KeyFieldSize(field) > 0 ? KeyFieldSize(field) - 1u : 0u;
    if (constant->StringValue().size() > capacity) return false;
  }
  return true;
}

// A text-search comparison the text index answers as it is: the records
// holding the search words are the ones for which TEXTSEARCH is true.
bool TextSearchAnswerable(const TDataCursor& cursor, const TExpToken& node) {
  if (node.Kind != ekBinaryOperator || !IsTextSearchCall(node.Left)) return false;
  if (node.OpCode != opEqual && node.OpCode != opNotEqual) return false;
  const TExpToken* search = node.Left->GetArgument(0);
  const TExpToken* column = node.Left->GetArgument(1);
  const TExpToken* right = node.Right;
  if (!IsConstantNode(search) || search->IsNull != 0 || !IsColumnNode(column)) return false;
  if (!IsConstantNode(right) || right->IsNull != 0) return false;
  if (!cursor.Active() || !cursor.KeepsRecordSets()) return false;
  const bool wanted = NormalizeBooleanWord(right->WordValue()) != 0;
  if (wanted != (node.OpCode == opEqual)) return false;
  const TEngineFieldDesc field = cursor.GetTableFieldDef(column->FieldNumber);
  return cursor.IsTextIndexField(field.FieldNo);
}

// Whether the search text holds a word the text index is asked for; a
// search of stop words only is true for every record when evaluated.
bool HasLookupWord(TDataCursor& cursor, std::string_view text) {
  TLanguageStringList words(cursor.LanguageId(), cursor.SortId());
  words.SetSorted(true);
  cursor.SplitWords(text, true, words);
  const TLanguageStringList& stop_words = cursor.GetStopWords();
  for (std::size_t i = 0; i < words.Count(); ++i) {
    std::size_t at = 0;
    if (!stop_words.Find(words[i], at)) return true;
  }
  return false;
}

std::int32_t ClampCount(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, -1, std::numeric_limits<std::int32_t>::max()));
}

// A pooled bitmap that starts as a copy of `source`.
TRecordsBitmapPtr CopyOf(const TRecordsBitmap& source) {
  TRecordsBitmapPtr copy = NewRecordsBitmap();
  copy->Assign(source);
  return copy;
}

}  // namespace

// ---- Choosing an index for a column ------------------------------------------------------

bool TDataCursor::SelectIndexForField(std::uint16_t field_no, bool case_insensitive, bool any_case) {
  if (table_ == nullptr || !KeepsRecordSets() || field_no == 0 || field_no > GetFieldCount()) return false;
  const TEngineFieldDesc field = GetTableFieldDef(field_no);
  const TIndexFile& file = IndexFile();
  const std::uint8_t count = file.GetIndexCount();
  for (std::uint8_t slot = HasNoPrimaryIndex() ? 1 : 0; slot <= count && slot < kRecordIdIndexSlot; ++slot) {
    const TEngineIndexDesc desc = file.GetIndexDesc(slot);
    if (desc.FieldCount == 0 || desc.KeySize == 0 || desc.FieldNumbers[0] != field.FieldNo) continue;
    if (!any_case && (desc.CaseInsensitive != 0) != case_insensitive && field.DataType == dtString) continue;
    SelectIndex(slot);
    return true;
  }
  return false;
}

const TExpToken* TLocalCursorBackend::FilterIndexColumn(const TExpToken& node, bool& case_insensitive) const {
  case_insensitive = node.CaseInsensitive != 0;
  const TExpToken* column = nullptr;
  switch (node.Kind) {
    case ekUnaryOperator:
      if (node.OpCode != opIsNull && node.OpCode != opIsNotNull) return nullptr;
      case_insensitive = false;
      column = ColumnOf(node.Left, false);
      if (column == nullptr || !KeyTypeAnswerable(cursor_.GetTableFieldDef(column->FieldNumber)))
        return nullptr;
      return column;
    case ekBinaryOperator: {
      if (!IsComparisonOperator(node.OpCode)) return nullptr;
      column = ColumnOf(node.Left, node.CaseInsensitive != 0);
      if (column == nullptr) return nullptr;
      const TEngineFieldDesc field = cursor_.GetTableFieldDef(column->FieldNumber);
      if (!KeyTypeAnswerable(field)) return nullptr;
      const bool null_allowed = !IsOrderingOperator(node.OpCode);
      return ConstantFitsKey(field, node.Right, null_allowed) ? column : nullptr;
    }
    case ekPartialCompare: {
      if (node.OpCode != opEqual && node.OpCode != opNotEqual) return nullptr;
      column = ColumnOf(node.Left, node.CaseInsensitive != 0);
      if (column == nullptr) return nullptr;
      const TEngineFieldDesc field = cursor_.GetTableFieldDef(column->FieldNumber);
      if (!KeyTypeAnswerable(field) || !ConstantFitsKey(field, node.Right, false)) return nullptr;
      if (field.DataType == dtString) {
        // A collation orders whole texts; its order of prefixes is not the
        // prefix test of the evaluator.
        if (cursor_.language_id_ != 0 && node.PartialLength != 0) return nullptr;
        if (node.PartialLength < 0 || node.PartialLength >= KeyFieldSize(field)) return nullptr;
      }
      return column;
    }
    case ekPredicate: {
      const bool in_list = node.OpCode == opIn || node.OpCode == opNotIn;
      const bool between = node.OpCode == opBetween || node.OpCode == opNotBetween;
      if (!in_list && !between) return nullptr;
      column = ColumnOf(node.GetArgument(0), node.CaseInsensitive != 0);
      if (column == nullptr) return nullptr;
      const TEngineFieldDesc field = cursor_.GetTableFieldDef(column->FieldNumber);
      if (!KeyTypeAnswerable(field)) return nullptr;
      if (between) {
        // A NULL bound follows the evaluator's NULL rules, not a key range.
        if (node.ArgumentCount() != 3 || !ConstantFitsKey(field, node.GetArgument(1), false) ||
            !ConstantFitsKey(field, node.GetArgument(2), false)) {
          return nullptr;
        }
        return column;
      }
      if (node.ArgumentCount() < 2) return nullptr;
      for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
        if (!ConstantFitsKey(field, node.GetArgument(i), true)) return nullptr;
      }
      return column;
    }
    default:
      return nullptr;
  }
}

// ---- Rating ------------------------------------------------------------------------------------

std::uint8_t TLocalCursorBackend::OptimizeFilter(TExpToken& node, bool estimate_costs, bool use_threshold) {
  node.OptimizeLevel = 0;
  node.OverThreshold = 0;
  node.EstimatedCount = -1;
  node.EstimatedCost = -1;
  std::optional<TCursorIndexRestore> restore;
  if (cursor_.table_ != nullptr && cursor_.KeepsRecordSets()) restore.emplace(cursor_);

  const auto rate = [&](std::int64_t count) {
    if (!estimate_costs) {
      node.OptimizeLevel = 2;
      return;
    }
    node.EstimatedCount = ClampCount(count);
    node.EstimatedCost = ClampCount(count * cursor_.index_.desc.KeySize);
    node.OptimizeLevel = 2;
    if (use_threshold) {
      const std::int64_t threshold = static_cast<std::int64_t>(cursor_.GetTableRecordCount()) * 9 / 10;
      if (count > threshold) {
        node.OptimizeLevel = 0;
        node.OverThreshold = 1;
      }
    }
  };

  if (node.Kind == ekUnaryOperator &&
      (node.OpCode == opNot || node.OpCode == opNegate || node.OpCode == opPositive)) {
    if (node.Left == nullptr) return 0;
    node.OptimizeLevel = OptimizeFilter(*node.Left, estimate_costs, use_threshold);
    node.EstimatedCount = node.Left->EstimatedCount;
    node.EstimatedCost = node.Left->EstimatedCost;
    return node.OptimizeLevel;
  }

  if (node.Kind == ekBinaryOperator && (node.OpCode == opAnd || node.OpCode == opOr)) {
    if (node.Left == nullptr || node.Right == nullptr) return 0;
    std::uint8_t left = OptimizeFilter(*node.Left, estimate_costs, use_threshold);
    std::uint8_t right = OptimizeFilter(*node.Right, estimate_costs, use_threshold);
    const bool is_and = node.OpCode == opAnd;
    node.EstimatedCount = is_and ? std::min(node.Left->EstimatedCount, node.Right->EstimatedCount)
                                 : std::max(node.Left->EstimatedCount, node.Right->EstimatedCount);
    node.EstimatedCost =
        (node.Left->EstimatedCost == -1 || node.Right->EstimatedCost == -1)
            ? -1
            : ClampCount(static_cast<std::int64_t>(node.Left->EstimatedCost) + node.Right->EstimatedCost);
    if (use_threshold) {
      // A refused side comes back when its partner is fully answered.
      if (left == 2 && right == 0 && node.Right->OverThreshold != 0) {
        node.Right->OptimizeLevel = 2;
        node.Right->OverThreshold = 0;
        right = 2;
      } else if (right == 2 && left == 0 && node.Left->OverThreshold != 0) {
        node.Left->OptimizeLevel = 2;
        node.Left->OverThreshold = 0;
        left = 2;
      }
    }
    std::uint8_t level = 0;
    if (is_and) {
      if (left == 2 && right == 2) {
        level = 2;
      } else if (left >= 1 && right <= 1) {
        level = 1;
      } else if (right >= 1 && left <= 1) {
        level = 1;
        SwapOperands(node);
      }
    } else {
      level = (left == 2 && right == 2) ? 2 : 0;
    }
    node.OptimizeLevel = level;
    return level;
  }

  if (TextSearchAnswerable(cursor_, node)) {
    node.OptimizeLevel = 2;
    return 2;
  }

  bool case_insensitive = false;
  const TExpToken* column = FilterIndexColumn(node, case_insensitive);
  if (column == nullptr) return 0;
  const bool null_test = node.Kind == ekUnaryOperator;
  if (!cursor_.SelectIndexForField(column->FieldNumber, case_insensitive, null_test)) return 0;

  if (!estimate_costs) {
    rate(0);
    return node.OptimizeLevel;
  }
  std::int64_t count = 0;
  if (null_test) {
    count = EstimateMatches(static_cast<TExpOperator>(node.OpCode), *column, 0, nullptr);
  } else if (node.Kind == ekPredicate && (node.OpCode == opIn || node.OpCode == opNotIn)) {
    count = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
      count = std::min<std::int64_t>(count, EstimateMatches(opEqual, *column, 0, node.GetArgument(i)));
    }
  } else if (node.Kind == ekPredicate) {
    count = std::min(EstimateMatches(opGreaterOrEqual, *column, 0, node.GetArgument(1)),
                     EstimateMatches(opLessOrEqual, *column, 0, node.GetArgument(2)));
  } else {
    const std::uint8_t partial =
        node.Kind == ekPartialCompare ? static_cast<std::uint8_t>(std::clamp(node.PartialLength, 0, 255)) : 0;
    count = EstimateMatches(static_cast<TExpOperator>(node.OpCode), *column, partial, node.Right);
  }
  rate(count);
  return node.OptimizeLevel;
}

// ---- Reordering AND chains ----------------------------------------------------------------

TExpToken* TLocalCursorBackend::IsCheaperOperand(TExpToken* a, TExpToken* b) {
  if (a->EstimatedCost != -1 && b->EstimatedCost != -1) return b->EstimatedCost < a->EstimatedCost ? b : a;
  if (a->OptimizeLevel == 0 && b->OptimizeLevel >= 1) return b;
  if (a->OptimizeLevel == 1 && b->OptimizeLevel == 2) return b;
  return a;
}

TExpToken* TLocalCursorBackend::CheapestAndOperand(TExpToken& chain, TExpToken& subtree) {
  if (subtree.Kind == ekBinaryOperator && subtree.OpCode == opAnd && subtree.Left != nullptr &&
      subtree.Right != nullptr) {
    for (TExpToken* operand : {subtree.Left, subtree.Right}) {
      operand->Parent = &subtree;
      operand->AndDepth = subtree.AndDepth + 1;
    }
    TExpToken* left = CheapestAndOperand(subtree, *subtree.Left);
    TExpToken* right = CheapestAndOperand(subtree, *subtree.Right);
    return IsCheaperOperand(left, right);
  }
  subtree.Parent = &chain;
  return &subtree;
}

void TLocalCursorBackend::ReorderAndOperands(TExpToken& node) {
  node.AndDepth = 1;
  if (node.Kind != ekBinaryOperator || node.OpCode != opAnd || node.Left == nullptr || node.Right == nullptr)
    return;
  // Depths count from this chain's head: its operands stand one below it.
  node.Left->AndDepth = node.AndDepth + 1;
  node.Right->AndDepth = node.AndDepth + 1;
  TExpToken* p = CheapestAndOperand(node, *node.Left);
  TExpToken* q = CheapestAndOperand(node, *node.Right);
  TExpToken* r = IsCheaperOperand(p, q);
  if (r == p) {
    if (p->AndDepth > q->AndDepth) {
      ExchangeTreeNodes(*p, *q);
      SwapOperands(node);
    }
  } else if (q->AndDepth > p->AndDepth) {
    ExchangeTreeNodes(*p, *q);
  } else {
    SwapOperands(node);
  }
  ReorderAndOperands(*node.Left);
  ReorderAndOperands(*node.Right);
}

// ---- Building a node's set ---------------------------------------------------------------------

std::uint8_t TFilter::UseIndex(std::uint8_t level, std::int32_t cost, std::int32_t candidates) const {
  if (level == 0) return 0;
  // Reading the range costs about `cost` bytes, testing the candidates
  // about candidates times the record size (wide: no overflow).
  const std::int64_t reading = static_cast<std::int64_t>(candidates) * cursor_.GetPhysicalRecordSize();
  if (cost != -1 && cost > reading) return 0;
  return level;
}

void TFilter::BuildNodeBitmap(TRecordsBitmap& bitmap, const TExpToken& node, bool& restart,
                              TExpOperator parent_op) {
  if (bitmap.RecordCount() == 0) return;
  TDataCursor& cursor = cursor_;
  const TExpOperator op = static_cast<TExpOperator>(node.OpCode);
  const auto evaluate = [&] { EvaluateRecords(bitmap, &node, restart, parent_op); };
  // The candidates are counted only when there is a cost to weigh them by,
  // and only as far as the weighing needs: up to the first count whose
  // reading outweighs the cost (the answer of UseIndex does not change
  // beyond it), not over the whole table.
  const auto use_index = [&] {
    std::int32_t candidates = 0;
    if (node.OptimizeLevel != 0 && node.EstimatedCost > 0) {
      const std::int64_t record_size = std::max<std::int64_t>(cursor_.GetPhysicalRecordSize(), 1);
      const auto enough = static_cast<std::int32_t>(
          std::min<std::int64_t>(node.EstimatedCost / record_size + 1, std::numeric_limits<std::int32_t>::max()));
      std::int32_t last = 0;
      bitmap.FindNext(last, enough, candidates);
    }
    return UseIndex(node.OptimizeLevel, node.EstimatedCost, candidates) != 0;
  };

  if (!ExpressionReferencesColumn(&node)) {
    const TExpTokenPtr value =
        EvaluateExpression(node, nullptr, &cursor, cursor.LanguageId(), cursor.SortId());
    if (value && NormalizeBooleanWord(value->WordValue()) != 0) {
      bitmap.SetAll();
    } else {
      bitmap.ClearAll();
    }
    return;
  }

  switch (node.Kind) {
    case ekUnaryOperator:
      if (op == opNot || op == opNegate || op == opPositive) {
        if (node.Left == nullptr || !use_index()) return evaluate();
        TRecordsBitmapPtr operand = CopyOf(bitmap);
        BuildNodeBitmap(*operand, *node.Left, restart, op);
        if (restart) return;
        bitmap.Assign(*operand);
        if (op == opNot) bitmap.Invert();
        return;
      }
      if (op == opIsNull || op == opIsNotNull) break;
      return evaluate();
    case ekBinaryOperator:
      if (op == opAnd) {
        if (node.Left == nullptr || node.Right == nullptr || !use_index()) return evaluate();
        TRecordsBitmapPtr first = CopyOf(bitmap);
        BuildNodeBitmap(*first, *node.Left, restart, op);
        if (restart) return;
        first->AndWith(bitmap);
        TRecordsBitmapPtr second = CopyOf(*first);
        BuildNodeBitmap(*second, *node.Right, restart, op);
        if (restart) return;
        second->AndWith(*first);
        bitmap.Assign(*second);
        return;
      }
      if (op == opOr) {
        if (node.Left == nullptr || node.Right == nullptr || node.OptimizeLevel != 2) return evaluate();
        TRecordsBitmapPtr first = CopyOf(bitmap);
        BuildNodeBitmap(*first, *node.Left, restart, op);
        if (restart) return;
        TRecordsBitmapPtr second = CopyOf(*first);
        second->SetAll();
        BuildNodeBitmap(*second, *node.Right, restart, op);
        if (restart) return;
        second->OrWith(*first);
        bitmap.Assign(*second);
        return;
      }
      if (!IsComparisonOperator(op)) return evaluate();
      if (IsTextSearchCall(node.Left)) {
        if (!use_index() || !TextSearchAnswerable(cursor, node)) return evaluate();
        const TExpToken& search = *node.Left->GetArgument(0);
        const std::string text = search.StringValue();
        // Only stop words: the evaluator passes every record.
        if (!HasLookupWord(cursor, text)) return evaluate();
        const TEngineFieldDesc field = cursor.GetTableFieldDef(node.Left->GetArgument(1)->FieldNumber);
        TCursorIndexRestore restore(cursor);
        cursor.SelectIndex(static_cast<std::uint8_t>(kTextIndexSlot));
        BuildTextSearchBitmap(bitmap, field.FieldNo, restart, text);
        return;
      }
      break;
    case ekPartialCompare:
      break;
    case ekPredicate:
      if (op == opIn || op == opNotIn || op == opBetween || op == opNotBetween) break;
      return evaluate();
    default:
      return evaluate();
  }

  // A condition on one column answered through the first key field of an
  // index; the index may have gone since the tree was rated.
  if (!use_index()) return evaluate();
  bool case_insensitive = false;
  const TExpToken* column = TLocalCursorBackend::Of(cursor).FilterIndexColumn(node, case_insensitive);
  if (column == nullptr) return evaluate();
  TCursorIndexRestore restore(cursor);
  const bool null_test = op == opIsNull || op == opIsNotNull;
  if (!cursor.SelectIndexForField(column->FieldNumber, case_insensitive, null_test)) return evaluate();

  switch (node.Kind) {
    case ekUnaryOperator:
      BuildComparisonBitmap(bitmap, op, restart, 0, nullptr, *column);
      return;
    case ekBinaryOperator:
    case ekPartialCompare: {
      const std::uint8_t partial = node.Kind == ekPartialCompare
                                       ? static_cast<std::uint8_t>(std::clamp(node.PartialLength, 0, 255))
                                       : 0;
      BuildComparisonBitmap(bitmap, op, restart, partial, node.Right, *column);
      if (!restart && op == opNotEqual && node.Right->IsNull == 0) bitmap.Invert();
      return;
    }
    default:
      break;
  }
  if (op == opBetween || op == opNotBetween) {
    BuildBetweenBitmap(bitmap, op, restart, *node.GetArgument(2), *node.GetArgument(1), *column);
    if (!restart && op == opNotBetween) bitmap.Invert();
    return;
  }
  // IN list: the union of one equality range per value.
  TRecordsBitmapPtr value_set = CopyOf(bitmap);
  for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
    BuildComparisonBitmap(*value_set, opEqual, restart, 0, node.GetArgument(i), *column);
    if (restart) return;
    if (i == 1) {
      bitmap.Assign(*value_set);
    } else {
      bitmap.OrWith(*value_set);
    }
  }
  if (op == opNotIn) bitmap.Invert();
}

}  // namespace engine
