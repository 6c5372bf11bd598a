// SQL executor: the seek of a WHERE that is exactly a unique key, kept from
// one run of a statement to the next.
//
// A WHERE qualifies when its chain of ANDs holds nothing but one
// `column = :parameter` (either side) for each field of the unique index its
// run sought in (executor_seek.cpp), with parameters of exactly their
// columns' types (an integer or text column). Checking and preparing such a
// WHERE gives the same tree for every value of those types (only the
// constants differ), so a later run over the same columns, locale and index,
// with parameters of the same types, builds the key straight from the
// parameters' values instead, seeks, and tests the record it finds by
// comparing those fields with the values as the WHERE compares them (a text
// by the table's collation, case-sensitive; an integer by its value). A
// value the kept plan does not cover (NULL, another type, a text longer
// than its column) takes the whole way again.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/files/expr/type_rules.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

struct TSeekPlan {
  // One field of the index: its position in the table's list, its
  // definition, and the parse tree's ? node its value comes from.
  struct TKeyField {
    std::uint16_t position = 0;
    TEngineFieldDesc field{};
    const TExpToken* parameter = nullptr;
  };
  std::uint8_t index = 0;
  TEngineIndexDesc desc{};
  bool no_primary = false;
  std::vector<TKeyField> fields;
  // The key record a run builds (kept to spare the allocation).
  mutable std::vector<std::uint8_t> key_record;
};

namespace {

// The leaves of the AND chain from `node`, in order.
void AndLeaves(const TExpToken* node, int depth, std::vector<const TExpToken*>& leaves) {
  if (node == nullptr || depth > kMaxExpressionDepth) {
    leaves.push_back(nullptr);  // not a plain chain: no plan
    return;
  }
  if (node->Kind == ekBinaryOperator && node->OpCode == opAnd) {
    AndLeaves(node->Left, depth + 1, leaves);
    AndLeaves(node->Right, depth + 1, leaves);
    return;
  }
  leaves.push_back(node);
}

// The ? node of a parse-tree `column = ?` (either side); nullptr otherwise.
const TExpToken* ParameterOfEquality(const TExpToken* leaf) {
  if (leaf == nullptr || leaf->Kind != ekBinaryOperator || leaf->OpCode != opEqual || leaf->Left == nullptr ||
      leaf->Right == nullptr) {
    return nullptr;
  }
  const auto is_parameter = [](const TExpToken* node) { return node->Kind == ekConstant && node->IsParameter != 0; };
  if (leaf->Left->Kind == ekColumn && is_parameter(leaf->Right)) return leaf->Right;
  if (leaf->Right->Kind == ekColumn && is_parameter(leaf->Left)) return leaf->Left;
  return nullptr;
}

// A field type whose WHERE constant is the parameter's value as it is.
bool PlannedType(TEngineDataType type) { return IsIntegerType(type) || type == dtString; }

// A text value's characters: up to the first zero within DataSize (and the
// buffer), as TExpToken::StringValue reads them.
std::string_view TextOf(const TExpToken& value) {
  const std::size_t room = std::min<std::size_t>(std::max(value.DataSize, 0), value.Value.size());
  const char* chars = reinterpret_cast<const char*>(value.ValueData());
  return {chars, strnlen(chars, room)};
}

// True when the bound parameter is a value the plan takes for the field
// (the same that checking and preparing the WHERE would leave).
bool TakesValue(const TSeekPlan::TKeyField& key) {
  const TExpToken& value = *key.parameter;
  if (value.IsNull != 0 || value.DataType != key.field.DataType) return false;
  if (key.field.DataType == dtString) {
    // A text longer than the column names no key (the whole way answers it).
    return TextOf(value).size() <= key.field.Size;
  }
  return value.DataSize == key.field.PhysicalSize &&
         value.Value.size() >= static_cast<std::size_t>(key.field.PhysicalSize);
}

// True when the prepared constant is the bound parameter's value itself.
bool SameValue(const TExpToken& prepared, const TExpToken& parameter) {
  if (prepared.Kind != ekConstant || prepared.IsNull != 0 || prepared.DataType != parameter.DataType) return false;
  if (prepared.DataType == dtString) return prepared.StringValue() == parameter.StringValue();
  return prepared.DataSize == parameter.DataSize && prepared.DataSize >= 0 &&
         prepared.Value.size() >= static_cast<std::size_t>(prepared.DataSize) &&
         parameter.Value.size() >= static_cast<std::size_t>(prepared.DataSize) &&
         std::memcmp(prepared.ValueData(), parameter.ValueData(), static_cast<std::size_t>(prepared.DataSize)) == 0;
}

bool SameIndex(const TEngineIndexDesc& a, const TEngineIndexDesc& b) {
  return a.KeySize == b.KeySize && a.CaseInsensitive == b.CaseInsensitive && a.Unique == b.Unique &&
         a.FieldCount == b.FieldCount && a.Descending == b.Descending &&
         std::equal(a.FieldNumbers, a.FieldNumbers + a.FieldCount, b.FieldNumbers) &&
         std::equal(a.FieldDescending, a.FieldDescending + a.FieldCount, b.FieldDescending);
}

}  // namespace

std::shared_ptr<const TSeekPlan> PlanSeek(const TExpToken* where, TDataCursor& cursor, const TExpToken& prepared,
                                          const TIndexSeek& seek) {
  std::vector<const TExpToken*> parsed;
  std::vector<const TExpToken*> ready;
  AndLeaves(where, 1, parsed);
  AndLeaves(&prepared, 1, ready);
  auto plan = std::make_shared<TSeekPlan>();
  plan->index = seek.index;
  plan->desc = cursor.GetIndexDef(seek.index);
  plan->no_primary = cursor.HasNoPrimaryIndex();
  if (parsed.size() != ready.size() || parsed.size() != plan->desc.FieldCount) return nullptr;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const TExpToken* parameter = ParameterOfEquality(parsed[i]);
    const TExpToken* leaf = ready[i];
    // The prepared leaf: `column = constant` as the seek took it.
    if (parameter == nullptr || leaf == nullptr || leaf->Kind != ekBinaryOperator || leaf->OpCode != opEqual ||
        leaf->CaseInsensitive != 0 || leaf->Left == nullptr || leaf->Right == nullptr ||
        leaf->Left->Kind != ekColumn || leaf->Left->FieldNumber == 0 || !SameValue(*leaf->Right, *parameter)) {
      return nullptr;
    }
    TSeekPlan::TKeyField key;
    key.position = leaf->Left->FieldNumber;
    key.field = cursor.GetTableFieldDef(key.position);
    key.parameter = parameter;
    if (!PlannedType(key.field.DataType) || !TakesValue(key)) return nullptr;
    plan->fields.push_back(key);
  }
  // Each field of the index fixed once.
  for (std::size_t i = 0; i < plan->desc.FieldCount; ++i) {
    const auto fixes = [&](const TSeekPlan::TKeyField& key) { return key.field.FieldNo == plan->desc.FieldNumbers[i]; };
    if (std::count_if(plan->fields.begin(), plan->fields.end(), fixes) != 1) return nullptr;
  }
  return plan;
}

bool SeekPlanHolds(const TSeekPlan& plan, TDataCursor& cursor) {
  if (!cursor.KeepsRecordSets() || cursor.HasNoPrimaryIndex() != plan.no_primary ||
      plan.index > cursor.GetIndexCount() || !SameIndex(cursor.GetIndexDef(plan.index), plan.desc)) {
    return false;
  }
  return std::all_of(plan.fields.begin(), plan.fields.end(), TakesValue);
}

std::uint8_t SeekPlanIndex(const TSeekPlan& plan) { return plan.index; }

bool RunSeekPlan(const TSeekPlan& plan, TDataCursor& cursor, std::uint8_t* record) {
  std::vector<std::uint8_t>& key = plan.key_record;
  if (key.size() != cursor.RecordSize()) key.resize(cursor.RecordSize());
  cursor.ClearRecordBuffer(key.data());
  for (const TSeekPlan::TKeyField& field : plan.fields) {
    if (!PutConstant(cursor, field.position, field.field, *field.parameter, key.data())) return false;
  }
  if (cursor.IndexNumber() != plan.index) cursor.SetIndexNumber(plan.index);
  if (!cursor.FindKey(false, key.data(), 0, false, 0, record)) return false;
  // The record whose key matched, tested as the WHERE's comparisons test it.
  std::array<std::uint8_t, 256> bytes{};
  for (const TSeekPlan::TKeyField& field : plan.fields) {
    bool is_null = true;
    bytes.fill(0);
    cursor.GetField(field.position, record, is_null, bytes.data());
    if (is_null) return false;
    const TExpToken& value = *field.parameter;
    if (field.field.DataType == dtString) {
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                  strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      if (CompareTextLocale(cursor.LanguageId(), cursor.SortId(), text, false, 0, TextOf(value)) != 0) return false;
    } else if (std::memcmp(bytes.data(), value.ValueData(), field.field.PhysicalSize) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::sql_detail
