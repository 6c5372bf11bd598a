// Folding a constant operand to the type of the value it is compared with.
//
// A column side of an integer type, Date or BCD holds whole steps: integers,
// day numbers, or currency in steps of its last decimal place. A constant is
// placed on that scale of steps (exactly for integers and BCD, in long
// double for floats and timestamps) and the comparison is answered by the
// step that keeps its meaning; see filter_prep.h.
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/files/expr/filter_prep.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/operators_numeric.h"
#include "engine/files/text/bcd.h"

namespace engine {

using namespace expr_values;
using expr_numeric::CeilDivide;
using expr_numeric::FloorDivide;
using expr_numeric::TWide;

namespace {

// The steps a column side can hold: k from min to max.
struct TStepDomain {
  TWide min = 0;
  TWide max = 0;
  TWide unit = 1;  // BCD: ten-thousandths per step
};

std::optional<TStepDomain> StepDomainOf(const TExpToken& side) {
  switch (side.DataType) {
    case dtSmallInt:
      return TStepDomain{INT16_MIN, INT16_MAX, 1};
    case dtWord:
      return TStepDomain{0, UINT16_MAX, 1};
    case dtInteger:
    case dtDate:
      return TStepDomain{INT32_MIN, INT32_MAX, 1};
    case dtLargeInt:
      return TStepDomain{INT64_MIN, INT64_MAX, 1};
    case dtBcd: {
      TWide unit = 1;
      for (int places = side.Scale; places < 4; ++places) unit *= 10;
      return TStepDomain{INT64_MIN / unit, INT64_MAX / unit, unit};
    }
    default:
      return std::nullopt;
  }
}

// The constant on the step scale: floor and ceiling, and whether it is a
// step itself. nullopt: not a number (NaN), which no comparison but <>
// passes.
struct TStepPlace {
  TWide floor = 0;
  TWide ceil = 0;
  bool whole = false;
};

// Beyond every domain, so range tests see it as out of range.
constexpr TWide kFarBelow = -(TWide(1) << 100);
constexpr TWide kFarAbove = TWide(1) << 100;

TStepPlace PlaceExact(TWide numerator, TWide denominator) {
  return {FloorDivide(numerator, denominator), CeilDivide(numerator, denominator), numerator % denominator == 0};
}

std::optional<TStepPlace> PlaceApproximate(long double steps) {
  if (std::isnan(steps)) return std::nullopt;
  const auto clamp = [](long double v) -> TWide {
    if (v < -1e30L) return kFarBelow;
    if (v > 1e30L) return kFarAbove;
    return static_cast<TWide>(v);
  };
  const long double fl = std::floor(steps);
  const long double ce = std::ceil(steps);
  return TStepPlace{clamp(fl), clamp(ce), fl == ce};
}

// The constant's place among the column side's steps; nullopt for a value
// type that has no place there.
std::optional<std::optional<TStepPlace>> PlaceValue(const TOperand& value, const TExpToken& side,
                                                    const TStepDomain& domain) {
  const bool date_side = side.DataType == dtDate;
  const bool bcd_side = side.DataType == dtBcd;
  if (date_side) {
    if (value.type != dtTimeStamp) return std::nullopt;
    return PlaceApproximate(static_cast<long double>(FloatOf(value)) / kMSecsPerDay);
  }
  // The numbers: the value in ten-thousandths for a BCD side, else as is.
  const TWide scale = bcd_side ? TWide(10000) : TWide(1);
  if (IsIntegerTypeCode(value.type)) return PlaceExact(TWide(IntegerOf(value)) * scale, domain.unit);
  if (value.type == dtBcd) {
    if (const auto currency = CurrencyOf(value)) {
      if (bcd_side) return PlaceExact(*currency, domain.unit);
      return PlaceExact(*currency, 10000);
    }
    return PlaceApproximate(NumberOf(value) * static_cast<long double>(scale) / static_cast<long double>(domain.unit));
  }
  if (value.type == dtFloat)
    return PlaceApproximate(static_cast<long double>(FloatOf(value)) * static_cast<long double>(scale) /
                            static_cast<long double>(domain.unit));
  return std::nullopt;
}

struct TStepChoice {
  TFoldOutcome outcome = TFoldOutcome::Value;
  TWide step = 0;
};

TStepChoice ChooseStep(TExpOperator op, const std::optional<TStepPlace>& place, const TStepDomain& domain) {
  using O = TFoldOutcome;
  if (!place) return {op == opNotEqual ? O::AlwaysTrue : O::AlwaysFalse, 0};
  const TStepPlace& p = *place;
  const bool member = p.whole && p.floor >= domain.min && p.floor <= domain.max;
  switch (op) {
    case opEqual:
      return member ? TStepChoice{O::Value, p.floor} : TStepChoice{O::AlwaysFalse, 0};
    case opNotEqual:
      return member ? TStepChoice{O::Value, p.floor} : TStepChoice{O::AlwaysTrue, 0};
    case opGreaterOrEqual:
      if (p.ceil > domain.max) return {O::AlwaysFalse, 0};
      if (p.ceil < domain.min) return {O::NotNull, domain.min};
      return {O::Value, p.ceil};
    case opGreater:
      if (p.floor >= domain.max) return {O::AlwaysFalse, 0};
      if (p.floor < domain.min) return {O::NotNull, domain.min};
      return {O::Value, p.floor};
    case opLessOrEqual:
      if (p.floor < domain.min) return {O::AlwaysFalse, 0};
      if (p.floor > domain.max) return {O::NotNull, domain.max};
      return {O::Value, p.floor};
    case opLess:
      if (p.ceil <= domain.min) return {O::AlwaysFalse, 0};
      if (p.ceil > domain.max) return {O::NotNull, domain.max};
      return {O::Value, p.ceil};
    default:
      return {O::Value, p.floor};
  }
}

// Stores step k of the column side's type into `value`; false when it has no
// encoding (a BCD scale beyond what its digits hold).
bool StoreStep(TExpToken& value, const TExpToken& side, const TStepDomain& domain, TWide step) {
  TEngineBuffer bytes(34, 0);
  std::size_t size = 0;
  switch (side.DataType) {
    case dtSmallInt: {
      const auto v = static_cast<std::int16_t>(step);
      std::memcpy(bytes.data(), &v, size = sizeof v);
      break;
    }
    case dtWord: {
      const auto v = static_cast<std::uint16_t>(step);
      std::memcpy(bytes.data(), &v, size = sizeof v);
      break;
    }
    case dtInteger:
    case dtDate: {
      const auto v = static_cast<std::int32_t>(step);
      std::memcpy(bytes.data(), &v, size = sizeof v);
      break;
    }
    case dtLargeInt: {
      const auto v = static_cast<std::int64_t>(step);
      std::memcpy(bytes.data(), &v, size = sizeof v);
      break;
    }
    case dtBcd: {
      TBcd bcd;
      const TBcdStatus status = TryCurrencyToBcd(side.Scale, static_cast<TCurrency>(step * domain.unit), bcd);
      if (status != TBcdStatus::Exact && status != TBcdStatus::Rounded) return false;
      std::memcpy(bytes.data(), &bcd, size = sizeof bcd);
      break;
    }
    default:
      return false;
  }
  value.SetValueBytes(static_cast<TEngineDataType>(side.DataType), bytes.data(), size);
  return true;
}

void TakeSideAttributes(TExpToken& value, const TExpToken& side) {
  value.DataType = side.DataType;
  value.SubType = side.SubType;
  value.Scale = side.Scale;
  // The side's size, unless it has none (the stored value's size stays).
  if (side.DataSize > 0) value.SetDataSize(side.DataSize);
  value.IsNull = 0;
}

// The column sides whose values are not steps: Float from any number,
// TimeStamp from a Date.
bool ConvertPlainly(TExpToken& value, const TExpToken& side) {
  const TOperand view = ViewOf(value);
  if (side.DataType == dtFloat && (IsIntegerTypeCode(view.type) || view.type == dtBcd)) {
    const double number = static_cast<double>(NumberOf(view));
    value.SetFloatValue(number);
  } else if (side.DataType == dtTimeStamp && view.type == dtDate) {
    value.SetTimeStampValue(static_cast<double>(IntegerOf(view)) * kMSecsPerDay);
  } else {
    return false;
  }
  return true;
}

}  // namespace

TFoldOutcome ConvertToOperandType(TExpToken& value, const TExpToken& side, TExpOperator op) {
  if (value.IsNull != 0 || value.DataType == dtString || value.DataType == side.DataType) return TFoldOutcome::Value;
  if (const auto domain = StepDomainOf(side)) {
    const auto place = PlaceValue(ViewOf(value), side, *domain);
    if (!place) return TFoldOutcome::Value;
    const TStepChoice choice = ChooseStep(op, *place, *domain);
    if (choice.outcome == TFoldOutcome::AlwaysTrue || choice.outcome == TFoldOutcome::AlwaysFalse) return choice.outcome;
    // A value that cannot be stored in the side's type is compared as it is.
    if (!StoreStep(value, side, *domain, choice.step)) return TFoldOutcome::Value;
    TakeSideAttributes(value, side);
    return choice.outcome;
  }
  if (ConvertPlainly(value, side)) TakeSideAttributes(value, side);
  return TFoldOutcome::Value;
}

TFoldedOperand FoldConstantOperand(const TExpToken& column_side, const TExpToken& operand, TExpOperator op,
                                   TExprRecordSource* source, std::uint16_t sort_id, std::uint16_t language_id) {
  TFoldedOperand folded;
  folded.value = EvaluateExpression(operand, nullptr, source, language_id, sort_id);
  folded.outcome = ConvertToOperandType(*folded.value, column_side, op);
  return folded;
}

}  // namespace engine
