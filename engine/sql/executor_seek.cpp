// SQL executor: a WHERE that names one record of a unique index, answered
// by a seek on that index instead of a filter over the whole table.
//
// The WHERE qualifies when the chain of ANDs from its root (in the filter
// form, PrepareWhere) holds `column = constant` for every field of a unique
// index: a constant of exactly the column's type that is not NULL, a text no
// longer than its column, compared exactly (an index that ignores case is
// not taken for a text field). Such a WHERE holds for at most the record
// whose key the constants make, so the index gives the only candidate. The
// candidate is tested against the whole WHERE, as the filter tests a record,
// so the conjuncts the index does not answer (and the exact text comparison)
// still decide.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/files/expr/convert.h"
#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/type_rules.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

namespace {

// Types whose index key stands for exactly one value of the column.
bool SeekableType(TEngineDataType type) {
  return IsIntegerType(type) || type == dtString || type == dtDate || type == dtTime || type == dtTimeStamp ||
         type == dtBoolean;
}

// The `column = constant` conjuncts of the AND chain from `node`.
void CollectEqualities(const TExpToken* node, int depth, std::vector<const TExpToken*>& equalities) {
  if (node == nullptr || depth > kMaxExpressionDepth || node->Kind != ekBinaryOperator) return;
  if (node->OpCode == opAnd) {
    CollectEqualities(node->Left, depth + 1, equalities);
    CollectEqualities(node->Right, depth + 1, equalities);
    return;
  }
  if (node->OpCode != opEqual || node->CaseInsensitive != 0 || node->Left == nullptr ||
      node->Right == nullptr) {
    return;
  }
  const TExpToken& column = *node->Left;
  const TExpToken& constant = *node->Right;
  if (column.Kind != ekColumn || column.FieldNumber == 0 || constant.Kind != ekConstant ||
      constant.IsNull != 0 || constant.DataType != column.DataType) {
    return;
  }
  equalities.push_back(node);
}

// A field a conjunct fixes: its position in the table's list, its
// definition and the constant.
struct TFixedField {
  std::uint16_t position = 0;
  const TEngineFieldDesc* field = nullptr;  // the table's definition (GetTableFieldDef)
  const TExpToken* constant = nullptr;
};

const TFixedField* FixedField(const std::vector<TFixedField>& fixed, std::uint16_t field_no) {
  for (const TFixedField& one : fixed) {
    if (one.field->FieldNo == field_no) return &one;
  }
  return nullptr;
}

}  // namespace

bool PutConstant(TDataCursor& cursor, std::uint16_t position, const TEngineFieldDesc& field,
                 const TExpToken& constant, std::uint8_t* record) {
  if (!SeekableType(field.DataType) || constant.DataType != field.DataType) return false;
  std::array<std::uint8_t, 256> bytes{};
  if (field.DataType == dtString) {
    const std::string text = constant.StringValue();
    if (text.size() > field.Size || text.size() >= bytes.size()) return false;
    std::memcpy(bytes.data(), text.data(), text.size());
  } else {
    const std::size_t size = std::min<std::size_t>(std::max(constant.DataSize, 0), constant.Value.size());
    if (size != field.PhysicalSize || size > bytes.size()) return false;
    std::memcpy(bytes.data(), constant.ValueData(), size);
  }
  // The cursor's own list is the table's (see PlanIndexSeek): PutField
  // writes through it without a copy of the table's definition.
  cursor.PutField(position, record, false, false, bytes.data());
  return true;
}

std::optional<TIndexSeek> PlanIndexSeek(TDataCursor& cursor, const TExpToken& prepared) {
  if (!cursor.KeepsRecordSets()) return std::nullopt;  // a remote cursor: its server answers the filter
  std::vector<const TExpToken*> equalities;
  CollectEqualities(&prepared, 1, equalities);
  if (equalities.empty()) return std::nullopt;
  // The definitions as the table holds them: the cursor's own list holds
  // the table's fields first, in order (its origins aside).
  std::vector<TEngineFieldDesc> defined;
  defined.reserve(equalities.size());
  std::vector<TFixedField> fixed;
  fixed.reserve(equalities.size());
  for (const TExpToken* equality : equalities) {
    const std::uint16_t position = equality->Left->FieldNumber;
    defined.push_back(cursor.GetTableFieldDef(position));
    fixed.push_back({position, &defined.back(), equality->Right});
  }
  const std::uint8_t count = cursor.GetIndexCount();
  for (std::uint8_t slot = cursor.HasNoPrimaryIndex() ? 1 : 0; slot <= count && slot < kRecordIdIndexSlot;
       ++slot) {
    const TEngineIndexDesc desc = cursor.GetIndexDef(slot);
    if (desc.Unique == 0 || desc.FieldCount == 0 || desc.FieldCount > kMaxIndexFields || desc.KeySize == 0) {
      continue;
    }
    // Every field of the index fixed, before a key record is built.
    std::array<const TFixedField*, kMaxIndexFields> fields{};
    bool all = true;
    for (std::size_t i = 0; i < desc.FieldCount && all; ++i) {
      fields[i] = FixedField(fixed, desc.FieldNumbers[i]);
      all = fields[i] != nullptr && !(fields[i]->field->DataType == dtString && desc.CaseInsensitive != 0);
    }
    if (!all) continue;
    TIndexSeek seek;
    seek.index = slot;
    seek.key_record.assign(cursor.RecordSize(), 0);
    cursor.ClearRecordBuffer(seek.key_record.data());
    for (std::size_t i = 0; i < desc.FieldCount && all; ++i) {
      all = PutConstant(cursor, fields[i]->position, *fields[i]->field, *fields[i]->constant, seek.key_record.data());
    }
    if (all) return seek;
  }
  return std::nullopt;
}

bool SeekRecord(TDataCursor& cursor, const TIndexSeek& seek, const TExpToken& prepared,
                std::uint8_t* record) {
  cursor.SetIndexNumber(seek.index);
  if (!cursor.FindKey(false, seek.key_record.data(), 0, false, 0, record)) return false;
  const TExpTokenPtr result =
      EvaluateExpression(prepared, record, &cursor, cursor.LanguageId(), cursor.SortId());
  return NormalizeBooleanWord(result->WordValue()) != 0;
}

}  // namespace engine::sql_detail
