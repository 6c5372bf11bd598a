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
//
// The plan names each parameter by its place among the statement's ?
// nodes, not by the node: another statement of the same text (another
// query object of the session, TSessionPlans) numbers its nodes the same
// way and runs the plan with its own values.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/files/expr/type_rules.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

struct TSeekPlan {
  // One field of the index: its position in the table's list, its
  // definition, and the place of the ? node its value comes from among the
  // statement's (TQueryStatement::Parameter).
  struct TKeyField {
    std::uint16_t position = 0;
    TEngineFieldDesc field{};
    std::size_t parameter = 0;
  };
  std::uint8_t index = 0;
  TEngineIndexDesc desc{};
  bool no_primary = false;
  std::vector<TKeyField> fields;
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

// The ? node of the key field in `statement`; nullptr when the statement
// has no such place (a plan is only used by statements of its text).
const TExpToken* ParameterOf(const TSeekPlan::TKeyField& key, const TQueryStatement& statement) {
  return key.parameter < statement.ParameterCount() ? &statement.Parameter(key.parameter) : nullptr;
}

// The place of `node` among the statement's ? nodes (its count when none).
std::size_t PlaceOf(const TExpToken* node, const TQueryStatement& statement) {
  std::size_t place = 0;
  while (place < statement.ParameterCount() && &statement.Parameter(place) != node) ++place;
  return place;
}

// True when the bound parameter is a value the plan takes for the field
// (the same that checking and preparing the WHERE would leave).
bool TakesValue(const TSeekPlan::TKeyField& key, const TExpToken* parameter) {
  if (parameter == nullptr) return false;
  const TExpToken& value = *parameter;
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

std::shared_ptr<const TSeekPlan> PlanSeek(const TExpToken* where, const TQueryStatement& statement,
                                          TDataCursor& cursor, const TExpToken& prepared, const TIndexSeek& seek) {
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
    key.parameter = PlaceOf(parameter, statement);
    if (!PlannedType(key.field.DataType) || !TakesValue(key, ParameterOf(key, statement))) return nullptr;
    plan->fields.push_back(key);
  }
  // Each field of the index fixed once.
  for (std::size_t i = 0; i < plan->desc.FieldCount; ++i) {
    const auto fixes = [&](const TSeekPlan::TKeyField& key) { return key.field.FieldNo == plan->desc.FieldNumbers[i]; };
    if (std::count_if(plan->fields.begin(), plan->fields.end(), fixes) != 1) return nullptr;
  }
  return plan;
}

bool SeekPlanHolds(const TSeekPlan& plan, const TQueryStatement& statement, TDataCursor& cursor) {
  if (!cursor.KeepsRecordSets() || cursor.HasNoPrimaryIndex() != plan.no_primary ||
      plan.index > cursor.GetIndexCount() || !SameIndex(cursor.GetIndexDef(plan.index), plan.desc)) {
    return false;
  }
  return std::all_of(plan.fields.begin(), plan.fields.end(), [&](const TSeekPlan::TKeyField& key) {
    return TakesValue(key, ParameterOf(key, statement));
  });
}

std::uint8_t SeekPlanIndex(const TSeekPlan& plan) { return plan.index; }

bool RunSeekPlan(const TSeekPlan& plan, const TQueryStatement& statement, TDataCursor& cursor,
                 std::uint8_t* record) {
  // The key record is this run's own: a plan may serve several statements.
  std::vector<std::uint8_t> key(cursor.RecordSize(), 0);
  cursor.ClearRecordBuffer(key.data());
  for (const TSeekPlan::TKeyField& field : plan.fields) {
    const TExpToken* parameter = ParameterOf(field, statement);
    if (parameter == nullptr || !PutConstant(cursor, field.position, field.field, *parameter, key.data())) {
      return false;
    }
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
    const TExpToken& value = *ParameterOf(field, statement);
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
