#include "engine/files/expr/record_predicate.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/files/expr/operators.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/type_rules.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"

namespace engine {

using namespace expr_values;

// How a column and a constant compare when OrderOf orders them as two whole
// numbers: integer types with each other, a Date with a Date, a Time with a
// Time, a Boolean with a Boolean (as 0 or 1), a BCD with a BCD or an
// integer type (as currency, an integer times 10,000).
enum class TNumberOrder : std::uint8_t { kNone, kInteger, kBoolean, kCurrency };

namespace {

// Column types whose value the steps read from the record bytes: a String
// as its characters, the fixed-size types as their stored bytes.
bool IsByteStepType(std::uint8_t type) {
  const auto t = static_cast<TEngineDataType>(type);
  return t == dtString || t == dtBoolean || IsNumberType(t) || IsDateTimeType(t);
}

bool IsConstantNode(const TExpToken* node) { return node != nullptr && node->Kind == ekConstant; }

TNumberOrder NumberOrderOf(std::uint8_t column, std::uint8_t constant) {
  if (IsIntegerTypeCode(column) && IsIntegerTypeCode(constant)) return TNumberOrder::kInteger;
  if (column == constant && (column == dtDate || column == dtTime)) return TNumberOrder::kInteger;
  if (column == dtBoolean && constant == dtBoolean) return TNumberOrder::kBoolean;
  if ((column == dtBcd && (constant == dtBcd || IsIntegerTypeCode(constant))) ||
      (constant == dtBcd && IsIntegerTypeCode(column)))
    return TNumberOrder::kCurrency;
  return TNumberOrder::kNone;
}

// The bytes IntegerOf reads for an integer-like type.
std::size_t IntegerWidth(std::uint8_t type) {
  switch (type) {
    case dtSmallInt:
    case dtWord:
    case dtBoolean:
      return 2;
    case dtInteger:
    case dtDate:
    case dtTime:
      return 4;
    case dtLargeInt:
      return 8;
    default:
      return 0;
  }
}

// A value under `order`; nullopt when it has none there (a BCD beyond the
// currency range or malformed).
std::optional<__int128> NumberUnder(TNumberOrder order, const TOperand& value) {
  if (order == TNumberOrder::kBoolean) return IntegerOf(value) != 0 ? 1 : 0;
  if (order == TNumberOrder::kCurrency) {
    if (value.type != dtBcd) return static_cast<__int128>(IntegerOf(value)) * 10000;
    const std::optional<TCurrency> currency = CurrencyOf(value);
    if (!currency) return std::nullopt;
    return *currency;
  }
  return IntegerOf(value);
}

// CurrencyOf a BCD value stored whole at `bytes`.
[[gnu::noinline]] std::optional<__int128> CurrencyAt(const std::uint8_t* bytes) {
  TBcd value;
  std::memcpy(&value, bytes, sizeof value);
  TCurrency currency = 0;
  const TBcdStatus status = TryBcdToCurrency(value, currency);
  if (status != TBcdStatus::Exact && status != TBcdStatus::Rounded) return std::nullopt;
  return currency;
}

// ComparisonHolds of OrderOf for two ordered numbers.
bool NumbersHold(TExpOperator op, __int128 left, __int128 right) {
  switch (op) {
    case opEqual:
      return left == right;
    case opNotEqual:
      return left != right;
    case opGreater:
      return left > right;
    case opLess:
      return left < right;
    case opGreaterOrEqual:
      return left >= right;
    case opLessOrEqual:
      return left <= right;
    default:
      return false;
  }
}

}  // namespace

// A column as the evaluator sees it after reading it (TExprRecordSource::
// ReadColumn into a copy of the column node): the node's type, subtype,
// size and scale, the null flag and the value bytes of the record.
struct TColumnBytes {
  TColumnLayout layout;
  std::uint8_t type = dtNone;
  std::uint8_t subtype = stNone;
  std::uint8_t scale = 0;
  std::int32_t size = 0;
  // Fixed-size types: the node's value buffer, its first value_size bytes
  // replaced by the record's for each record (so reads past the value see
  // what they see in the copied node).
  std::vector<std::uint8_t> scratch;

  TOperand View(const std::uint8_t* record) {
    TOperand view;
    view.type = type;
    view.subtype = subtype;
    view.scale = scale;
    view.null = !layout.never_null && record[layout.flag_offset] == 0;
    const std::uint8_t* bytes = record + layout.value_offset;
    if (type == dtString) {
      // The characters up to the first zero within the field; the size is
      // their length + 1, as a String column's is.
      const void* zero = std::memchr(bytes, 0, layout.value_size);
      const std::size_t length =
          zero == nullptr ? layout.value_size
                          : static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes);
      view.data = bytes;
      view.size = static_cast<std::int32_t>(length + 1);
      view.capacity = layout.value_size;
      return view;
    }
    std::memcpy(scratch.data(), bytes, layout.value_size);
    view.data = scratch.data();
    view.size = size;
    view.capacity = scratch.size();
    return view;
  }

  // The non-NULL value under `order` straight from the record, as
  // NumberUnder reads View(record); nullopt when it has none.
  // (Inlined into the steps: the per-record path of a whole table's pass.)
  [[gnu::always_inline]] std::optional<__int128> Number(TNumberOrder order, const std::uint8_t* record) {
    const std::uint8_t* bytes = record + layout.value_offset;
    switch (type) {
      case dtSmallInt: {
        std::int16_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return Scaled(order, value);
      }
      case dtWord:
      case dtBoolean: {
        std::uint16_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        if (order == TNumberOrder::kBoolean) return value != 0 ? 1 : 0;
        return Scaled(order, value);
      }
      case dtInteger:
      case dtDate:
      case dtTime: {
        std::int32_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return Scaled(order, value);
      }
      case dtLargeInt: {
        std::int64_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return Scaled(order, value);
      }
      case dtBcd:
        if (layout.value_size >= sizeof(TBcd)) {
          if (TCurrency currency = 0; TryShortBcdToCurrency(bytes, currency)) return currency;
          return CurrencyAt(bytes);
        }
        return NumberUnder(order, View(record));
      default:
        return NumberUnder(order, View(record));
    }
  }

  static __int128 Scaled(TNumberOrder order, std::int64_t value) {
    return order == TNumberOrder::kCurrency ? static_cast<__int128>(value) * 10000 : value;
  }
};

struct TRecordPredicate::TStep {
  enum TKind : std::uint8_t { kGeneral, kAnd, kOr, kNot, kCompare, kPrefix, kIsNull, kBetween, kIn, kLike };
  TKind kind = kGeneral;
  TExpOperator op = opNone;
  int left = -1;
  int right = -1;
  // kCompare: the column is the left operand.
  bool column_left = true;
  TColumnBytes column;
  // kCompare, kPrefix: the constant; kBetween: low, high; kIn: the list;
  // kLike: the pattern.
  std::vector<TExpTokenPtr> constants;
  // Their views, a BCD's value read once.
  std::vector<TOperand> constant_views;
  // kCompare, kBetween, kIn: when every constant is a non-NULL number that
  // OrderOf orders with the column as whole numbers, the order and their
  // numbers (kNone: CompareOperands answers).
  TNumberOrder number_order = TNumberOrder::kNone;
  std::vector<__int128> numbers;
  const TExpToken* node = nullptr;
};

TRecordPredicate::TRecordPredicate(const TExpToken& tree, TExprRecordSource& source,
                                   std::uint16_t language_id, std::uint16_t sort_id)
    : source_(source), language_id_(language_id), sort_id_(sort_id) {
  // A tree too deep for the evaluator stays whole: it raises its error.
  root_ = ExpressionDepth(&tree) > kMaxExpressionDepth ? AddGeneral(tree) : Compile(tree, 1);
}

TRecordPredicate::~TRecordPredicate() = default;

std::size_t TRecordPredicate::ByteSteps() const {
  return static_cast<std::size_t>(std::count_if(
      steps_.begin(), steps_.end(), [](const TStep& step) { return step.kind != TStep::kGeneral; }));
}

std::size_t TRecordPredicate::EvaluatorSteps() const { return steps_.size() - ByteSteps(); }

int TRecordPredicate::AddGeneral(const TExpToken& node) {
  TStep step;
  step.node = &node;
  steps_.push_back(std::move(step));
  return static_cast<int>(steps_.size()) - 1;
}

int TRecordPredicate::Compile(const TExpToken& node, int depth) {
  const auto op = static_cast<TExpOperator>(node.OpCode);
  // AND, OR, NOT and IS NULL store their truth in a node of the node's own
  // type; only a Boolean one reads the same both ways (TTruth).
  const bool boolean = node.DataType == dtBoolean;
  if (node.Kind == ekBinaryOperator && (op == opAnd || op == opOr) && boolean && node.Left != nullptr &&
      node.Right != nullptr) {
    const int left = Compile(*node.Left, depth + 1);
    const int right = Compile(*node.Right, depth + 1);
    TStep step;
    step.kind = op == opAnd ? TStep::kAnd : TStep::kOr;
    step.node = &node;
    step.left = left;
    step.right = right;
    steps_.push_back(std::move(step));
    return static_cast<int>(steps_.size()) - 1;
  }
  if (node.Kind == ekUnaryOperator && op == opNot && boolean && node.Left != nullptr) {
    const int operand = Compile(*node.Left, depth + 1);
    TStep step;
    step.kind = TStep::kNot;
    step.node = &node;
    step.left = operand;
    steps_.push_back(std::move(step));
    return static_cast<int>(steps_.size()) - 1;
  }
  const int test = CompileColumnTest(node);
  return test >= 0 ? test : AddGeneral(node);
}

int TRecordPredicate::CompileColumnTest(const TExpToken& node) {
  const auto op = static_cast<TExpOperator>(node.OpCode);
  TStep step;
  step.node = &node;
  step.op = op;
  const TExpToken* column = nullptr;
  std::vector<const TExpToken*> constants;
  if (node.Kind == ekBinaryOperator && IsComparisonOperator(op) && node.Left != nullptr &&
      node.Right != nullptr) {
    step.kind = TStep::kCompare;
    step.column_left = node.Left->Kind == ekColumn;
    column = step.column_left ? node.Left : node.Right;
    constants.push_back(step.column_left ? node.Right : node.Left);
  } else if (node.Kind == ekPartialCompare && node.DataType == dtBoolean && node.Left != nullptr &&
             node.Left->DataType == dtString && node.Right != nullptr) {
    // Column (left) against the first characters of a constant (right).
    step.kind = TStep::kPrefix;
    column = node.Left;
    constants.push_back(node.Right);
  } else if (node.Kind == ekUnaryOperator && (op == opIsNull || op == opIsNotNull) &&
             node.DataType == dtBoolean) {
    step.kind = TStep::kIsNull;
    column = node.Left;
  } else if (node.Kind == ekPredicate && node.DataType == dtBoolean) {
    column = node.GetArgument(0);
    switch (op) {
      case opBetween:
      case opNotBetween:
        step.kind = TStep::kBetween;
        constants = {node.GetArgument(1), node.GetArgument(2)};
        break;
      case opIn:
      case opNotIn:
        step.kind = TStep::kIn;
        // Empty entries are skipped, as the evaluator skips them.
        for (std::size_t i = 1; i < node.ArgumentCount(); ++i) {
          if (node.GetArgument(i) != nullptr) constants.push_back(node.GetArgument(i));
        }
        break;
      case opLike:
      case opNotLike:
        step.kind = TStep::kLike;
        constants.push_back(node.GetArgument(1));
        break;
      default:
        return -1;
    }
  } else {
    return -1;
  }

  if (column == nullptr || column->Kind != ekColumn || !IsByteStepType(column->DataType)) return -1;
  if (!std::all_of(constants.begin(), constants.end(), IsConstantNode)) return -1;
  if (step.kind == TStep::kLike && column->DataType != dtString) return -1;
  TColumnBytes& bytes = step.column;
  std::uint32_t record_size = 0;
  if (!source_.StoredColumn(*column, bytes.layout, record_size)) return -1;
  const TColumnLayout& layout = bytes.layout;
  if (layout.value_offset + layout.value_size > record_size || layout.flag_offset >= record_size) return -1;
  // A String read stops at its node's size; only the field's own size is
  // read here.
  if (column->DataType == dtString && column->DataSize != static_cast<std::int32_t>(layout.value_size))
    return -1;
  bytes.type = column->DataType;
  bytes.subtype = column->SubType;
  bytes.scale = column->Scale;
  bytes.size = column->DataSize;
  if (bytes.type != dtString) {
    const std::size_t room = std::max({column->Value.size(), static_cast<std::size_t>(layout.value_size) + 1,
                                       static_cast<std::size_t>(kTokenValueGranularity)});
    bytes.scratch.assign(room, 0);
    std::copy(column->Value.begin(), column->Value.end(), bytes.scratch.begin());
  }
  for (const TExpToken* constant : constants) {
    step.constants.push_back(EvaluateExpression(*constant, nullptr, &source_, language_id_, sort_id_));
    step.constant_views.push_back(ViewOf(*step.constants.back()));
    ReadCurrencyOnce(step.constant_views.back());
  }
  PrepareNumbers(step);
  steps_.push_back(std::move(step));
  return static_cast<int>(steps_.size()) - 1;
}

void TRecordPredicate::PrepareNumbers(TStep& step) {
  if (step.kind != TStep::kCompare && step.kind != TStep::kBetween && step.kind != TStep::kIn) return;
  if (step.constant_views.empty()) return;
  const TColumnBytes& column = step.column;
  // A fixed-size column read in full from the record bytes.
  const std::size_t width = IntegerWidth(column.type);
  if (column.type != dtBcd && (width == 0 || column.layout.value_size < width)) return;
  TNumberOrder order = TNumberOrder::kNone;
  std::vector<__int128> numbers;
  for (const TOperand& constant : step.constant_views) {
    const TNumberOrder this_order = NumberOrderOf(column.type, constant.type);
    if (constant.null || this_order == TNumberOrder::kNone) return;
    if (order != TNumberOrder::kNone && this_order != order) return;
    order = this_order;
    const std::optional<__int128> number = NumberUnder(order, constant);
    if (!number) return;
    numbers.push_back(*number);
  }
  step.number_order = order;
  step.numbers = std::move(numbers);
}

[[gnu::always_inline]] inline std::optional<bool> TRecordPredicate::RunNumbers(TStep& step,
                                                                               const std::uint8_t* record) {
  const TColumnLayout& layout = step.column.layout;
  // NULL against a non-NULL constant: only <> holds (CompareOperands), so
  // BETWEEN and IN fail.
  if (!layout.never_null && record[layout.flag_offset] == 0) {
    return step.kind == TStep::kCompare ? step.op == opNotEqual : step.op == opNotBetween || step.op == opNotIn;
  }
  const std::optional<__int128> value = step.column.Number(step.number_order, record);
  if (!value) return std::nullopt;
  switch (step.kind) {
    case TStep::kCompare:
      return step.column_left ? NumbersHold(step.op, *value, step.numbers[0])
                              : NumbersHold(step.op, step.numbers[0], *value);
    case TStep::kBetween:
      return (*value >= step.numbers[0] && *value <= step.numbers[1]) == (step.op == opBetween);
    case TStep::kIn:
      return (std::find(step.numbers.begin(), step.numbers.end(), *value) != step.numbers.end()) ==
             (step.op == opIn);
    default:
      return std::nullopt;
  }
}

bool TRecordPredicate::Holds(const std::uint8_t* record) { return Run(root_, record).word; }

TRecordPredicate::TTruth TRecordPredicate::RunGeneral(const TStep& step, const std::uint8_t* record) {
  const TExpTokenPtr result = EvaluateExpression(*step.node, record, &source_, language_id_, sort_id_);
  const TOperand value = ViewOf(*result);
  return {ReadAs<std::uint16_t>(value) != 0, IntegerOf(value) != 0};
}

TRecordPredicate::TTruth TRecordPredicate::Run(int index, const std::uint8_t* record) {
  TStep& step = steps_[static_cast<std::size_t>(index)];
  const auto truth = [](bool holds) { return TTruth{holds, holds}; };
  switch (step.kind) {
    case TStep::kGeneral:
      return RunGeneral(step, record);
    case TStep::kAnd: {
      const TTruth right = Run(step.right, record);
      if (!right.word) return truth(false);
      const TTruth left = Run(step.left, record);
      return truth(left.integer && right.integer);
    }
    case TStep::kOr: {
      const TTruth right = Run(step.right, record);
      if (right.word) return truth(true);
      const TTruth left = Run(step.left, record);
      return truth(left.integer || right.integer);
    }
    case TStep::kNot:
      return truth(!Run(step.left, record).word);
    case TStep::kCompare: {
      if (step.number_order != TNumberOrder::kNone) {
        if (const std::optional<bool> holds = RunNumbers(step, record)) return truth(*holds);
      }
      const TOperand column = step.column.View(record);
      const TOperand& constant = step.constant_views[0];
      const std::optional<bool> holds =
          step.column_left ? CompareOperands(step.op, column, constant, sort_id_, language_id_)
                           : CompareOperands(step.op, constant, column, sort_id_, language_id_);
      // Types the comparison cannot order leave the node's own value.
      if (!holds) return RunGeneral(step, record);
      return truth(*holds);
    }
    case TStep::kPrefix: {
      const TExpToken& node = *step.node;
      const std::optional<bool> holds =
          ComparePrefix(step.op, node.PartialLength, node.CaseInsensitive != 0, sort_id_, language_id_,
                        step.column.View(record), step.constant_views[0]);
      if (!holds) return RunGeneral(step, record);
      return truth(*holds);
    }
    case TStep::kIsNull: {
      const bool null = step.column.View(record).null;
      return truth(step.op == opIsNull ? null : !null);
    }
    case TStep::kBetween: {
      if (step.number_order != TNumberOrder::kNone) {
        if (const std::optional<bool> holds = RunNumbers(step, record)) return truth(*holds);
      }
      const TOperand value = step.column.View(record);
      const bool inside =
          CompareOperands(opGreaterOrEqual, value, step.constant_views[0], sort_id_, language_id_)
              .value_or(false) &&
          CompareOperands(opLessOrEqual, value, step.constant_views[1], sort_id_, language_id_)
              .value_or(false);
      return truth(inside == (step.op == opBetween));
    }
    case TStep::kIn: {
      if (step.number_order != TNumberOrder::kNone) {
        if (const std::optional<bool> holds = RunNumbers(step, record)) return truth(*holds);
      }
      const TOperand value = step.column.View(record);
      const bool found =
          std::any_of(step.constant_views.begin(), step.constant_views.end(), [&](const TOperand& element) {
            return CompareOperands(opEqual, value, element, sort_id_, language_id_).value_or(false);
          });
      return truth(found == (step.op == opIn));
    }
    case TStep::kLike: {
      const TOperand value = step.column.View(record);
      const TExpToken& pattern = *step.constants[0];
      const bool like = !value.null && pattern.IsNull == 0 &&
                        LikeMatch(language_id_, sort_id_, TextOf(value), TextOf(pattern));
      return truth(like == (step.op == opLike));
    }
  }
  return truth(false);
}

}  // namespace engine
