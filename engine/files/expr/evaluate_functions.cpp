/*
 * Evaluates function nodes. EvaluateFunction sorts the op code into a family, and the family's
 * method gets its arguments through Argument, which recurs into the tree walker, and writes value
 * and null flag into `result`. That token comes in as a copy of the node, so an op code or type
 * that a method does not handle leaves the copied content in place. An absent argument arrives as
 * nullptr and is tested along with NULL, though each function decides for itself whether that
 * gives NULL, zero or an empty text.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/files/expr/evaluate_internal.h"
#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/operators_numeric.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine::expr_evaluate {

using namespace expr_values;
using expr_numeric::TWide;

namespace {

// The text of a value, empty for NULL.
std::string TextValue(const TExpToken* token) {
  // An absent argument reads as empty too, so a caller that must tell NULL from an empty text
  // tests IsNull before coming here.
  if (token == nullptr || token->IsNull != 0) return {};
  return std::string(TextOf(*token));
}

// A text result; an empty text is NULL.
void SetTextOrNull(TExpToken& result, const std::string& text) {
  SetTextResult(result, text);
  // Set after the text is stored, so the flag stands whatever SetTextResult left in it.
  if (text.empty()) result.IsNull = 1;
}

// Copies value, type, subtype, size, scale and null flag of `source`.
void TakeValue(TExpToken& result, const TExpToken& source) {
  result.DataType = source.DataType;
  result.SubType = source.SubType;
  result.Scale = source.Scale;
  const std::int32_t size = std::max(source.DataSize, 0);
  result.SetDataSize(size);
  // The buffer must hold the full size before the writes below, which touch up to `size` bytes.
  if (result.ValueCapacity() < size) result.SetValueCapacity(size);
  // The source buffer may be shorter than its DataSize. With size 10 and 6 bytes present, 6 are
  // copied and the last 4 stay zero from the memset.
  const std::size_t bytes = std::min(static_cast<std::size_t>(size), source.Value.size());
  if (size > 0) std::memset(result.ValueData(), 0, static_cast<std::size_t>(size));
  if (bytes > 0) std::memcpy(result.ValueData(), source.ValueData(), bytes);
  result.IsNull = source.IsNull;
}

std::int64_t IntegerArgument(const TExpToken& token) { return IntegerOf(ViewOf(token)); }

}  // namespace

void TEvaluator::EvaluateFunction(const TExpToken& node, TExpToken& result, int depth) {
  switch (node.OpCode) {
    case opSum:
    case opRunSum:
    case opCount:
    case opMin:
    case opMax:
    case opAvg: {
      // Accumulation is the SQL engine's: the argument's value for this record.
      const TExpTokenPtr argument = Argument(node, 0, depth);
      // The result takes over the argument's type as well as its value, for COUNT as for SUM.
      // Without an argument the copied node stays as it is.
      if (argument) TakeValue(result, *argument);
      return;
    }
    case opUpper:
    case opLower:
    case opSubstring:
    case opReplace:
    case opPos:
    case opOccurs:
    case opTrimLeading:
    case opTrimTrailing:
    case opTrimBoth:
    case opLength:
      return TextFunction(node, result, depth);
    case opExtractYear:
    case opExtractMonth:
    case opExtractWeek:
    case opExtractDay:
    case opExtractDayOfWeek:
    case opExtractDayOfYear:
    case opExtractHour:
    case opExtractMinute:
    case opExtractSecond:
      return ExtractFunction(node, result, depth);
    case opCast:
    case opIf:
    case opCoalesce:
    case opIfNull:
      return ChoiceFunction(node, result, depth);
    case opAbs:
    case opRound:
      return NumberFunction(node, result, depth);
    case opTextSearch:
    case opTextOccurs:
    case opLastAutoInc:
    case opIdentCurrent:
      return TableFunction(node, result, depth);
    default:
      return;
  }
}

void TEvaluator::TextFunction(const TExpToken& node, TExpToken& result, int depth) {
  // Up to three arguments are evaluated before the op code is looked at; those the node lacks are
  // nullptr. Their order differs by function: the trims take the character first and the text
  // second, SUBSTRING the text first.
  const TExpTokenPtr a0 = Argument(node, 0, depth);
  const TExpTokenPtr a1 = Argument(node, 1, depth);
  const TExpTokenPtr a2 = Argument(node, 2, depth);
  switch (node.OpCode) {
    case opUpper:
    case opLower: {
      std::string text = a0 ? std::string(TextOf(*a0)) : std::string();
      if (node.OpCode == opUpper) {
        UpperCaseLocale(language_id_, sort_id_, text);
      } else {
        LowerCaseLocale(language_id_, sort_id_, text);
      }
      SetTextResult(result, text);
      // The null flag follows the argument, so an empty text that is not NULL stays so here,
      // unlike in the functions that end in SetTextOrNull.
      result.IsNull = a0 ? a0->IsNull : 1;
      return;
    }
    case opSubstring: {
      // A NULL text, start or count gives NULL.
      if (!a0 || !a1 || a0->IsNull || a1->IsNull || (a2 && a2->IsNull)) return SetNullResult(result);
      const std::string text = TextValue(a0.get());
      // Positions count from 1, and a start below 1 is raised to 1 without shortening the count.
      // For 'abcdef' with start 3 and count 10, `from` is 2, the count is cut to 4 and the part is
      // 'cdef'. A negative count becomes 0, which gives an empty part and so NULL.
      const std::int64_t start = std::max<std::int64_t>(IntegerArgument(*a1), 1);
      std::int64_t count = a2 ? std::max<std::int64_t>(IntegerArgument(*a2), 0) : static_cast<std::int64_t>(text.size());
      std::string part;
      // A start behind the end leaves the part empty. Without this test the unsigned subtraction
      // below could wrap and substr could throw.
      if (start <= static_cast<std::int64_t>(text.size())) {
        const auto from = static_cast<std::size_t>(start - 1);
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(text.size() - from));
        part = text.substr(from, static_cast<std::size_t>(count));
      }
      return SetTextOrNull(result, part);
    }
    case opReplace: {
      // REPLACE(a WITH b IN c): arguments [a, b, c].
      if (!a2 || a2->IsNull) return SetNullResult(result);
      // Only the searched text c decides about NULL; a NULL a or b is passed on as an empty text.
      const std::string search = TextValue(a0.get());
      const std::string replacement = TextValue(a1.get());
      return SetTextOrNull(result, ReplaceAll(search, replacement, TextValue(a2.get())));
    }
    case opPos:
    case opOccurs: {
      // A NULL part or text is searched as an empty one, so the answer is a number and not NULL.
      const std::string part = TextValue(a0.get());
      const std::string text = TextValue(a1.get());
      const std::size_t n = node.OpCode == opPos ? TextPosition(part, text) : CountOccurrences(part, text);
      return SetIntegralResult(result, static_cast<TWide>(n));
    }
    case opTrimLeading:
    case opTrimTrailing:
    case opTrimBoth: {
      if (!a1 || a1->IsNull) return SetNullResult(result);
      std::string text = TextValue(a1.get());
      const std::string trim = TextValue(a0.get());
      // Only the first character of the trim argument is used: 'xy' trims 'x'. An empty or NULL
      // trim argument leaves the text as it is, and a text trimmed down to nothing becomes NULL.
      if (!trim.empty()) {
        if (node.OpCode == opTrimLeading) {
          TrimLeftChar(text, trim[0]);
        } else if (node.OpCode == opTrimTrailing) {
          TrimRightChar(text, trim[0]);
        } else {
          TrimChar(text, trim[0]);
        }
      }
      return SetTextOrNull(result, text);
    }
    case opLength:
      if (!a0 || a0->IsNull) return SetNullResult(result);
      // An empty text that is not NULL has length 0.
      return SetIntegralResult(result, static_cast<TWide>(TextOf(*a0).size()));
    default:
      return;
  }
}

void TEvaluator::ExtractFunction(const TExpToken& node, TExpToken& result, int depth) {
  const TExpTokenPtr value = Argument(node, 0, depth);
  if (!value || value->IsNull) return SetNullResult(result);
  // The defaults let both decodes below run for a value that has only one half: a date is decoded
  // with time 0, a time with the zero day.
  TEngineDate date = kDateTimeZeroDay;
  TEngineTime time = 0;
  bool has_date = false;
  bool has_time = false;
  const TOperand view = ViewOf(*value);
  switch (value->DataType) {
    case dtDate:
      date = static_cast<TEngineDate>(IntegerOf(view));
      has_date = true;
      break;
    case dtTime:
      time = static_cast<TEngineTime>(IntegerOf(view));
      has_time = true;
      break;
    case dtTimeStamp:
      if (!TrySplitTimeStamp(FloatOf(view), date, time)) return SetNullResult(result);
      has_date = has_time = true;
      break;
    default:
      return SetNullResult(result);
  }
  try {
    // A value outside the calendar (a damaged date, a time beyond one day)
    // has no parts: NULL.
    const TDateParts day = DecodeDate(date);
    // Both halves are decoded whatever part is asked for, so a half that cannot be decoded makes
    // even a part of the other half NULL.
    const TTimeParts clock = DecodeTime(time);
    int part = 0;
    switch (node.OpCode) {
      case opExtractYear:
        part = has_date ? day.year : 0;
        break;
      case opExtractMonth:
        part = has_date ? day.month : 0;
        break;
      case opExtractDay:
        part = has_date ? day.day : 0;
        break;
      case opExtractWeek:
        part = IsoWeekNumber(date);
        break;
      case opExtractDayOfWeek:
        part = DayOfWeekIso(date);
        break;
      case opExtractDayOfYear:
        part = DayOfYear(date);
        break;
      case opExtractHour:
        // A part the type does not have is 0, not NULL: the hour of a plain date is 0, as is the
        // year of a plain time above.
        part = has_time ? clock.hour : 0;
        break;
      case opExtractMinute:
        part = has_time ? clock.minute : 0;
        break;
      case opExtractSecond:
        part = has_time ? clock.second : 0;
        break;
      default:
        return;
    }
    SetIntegralResult(result, part);
  } catch (const EConvertError&) {
    SetNullResult(result);
  }
}

// Picks one argument and assigns its value to the result. IF and IFNULL evaluate only the branch
// they take, so an error in the other branch does not surface.
void TEvaluator::ChoiceFunction(const TExpToken& node, TExpToken& result, int depth) {
  TExpTokenPtr chosen;
  switch (node.OpCode) {
    case opCast:
      chosen = Argument(node, 0, depth);
      break;
    case opIf: {
      const TExpTokenPtr condition = Argument(node, 0, depth);
      // A missing condition counts as False and takes argument 2.
      const bool take_first = condition && ReadAs<std::uint16_t>(ViewOf(*condition)) != 0;
      chosen = Argument(node, take_first ? 1 : 2, depth);
      break;
    }
    case opIfNull: {
      const TExpTokenPtr tested = Argument(node, 0, depth);
      // Three arguments: a NULL first one selects argument 1, otherwise argument 2 is the result,
      // not the tested value itself.
      chosen = Argument(node, tested && tested->IsNull ? 1 : 2, depth);
      break;
    }
    case opCoalesce:
      for (std::size_t i = 0; i < node.ArgumentCount(); ++i) {
        chosen = Argument(node, i, depth);
        // If no argument qualifies, `chosen` is left with the last one, and the NULL test behind
        // the switch catches it.
        if (chosen && chosen->IsNull == 0) break;
      }
      break;
    default:
      return;
  }
  if (!chosen || chosen->IsNull) return SetNullResult(result);
  // Cleared before the assignment and not after it, so a null flag set by AssignTokenValue is
  // kept.
  result.IsNull = 0;
  AssignTokenValue(result, *chosen);
}

void TEvaluator::NumberFunction(const TExpToken& node, TExpToken& result, int depth) {
  const TExpTokenPtr value = Argument(node, 0, depth);
  if (!value || value->IsNull) return SetNullResult(result);
  const TOperand view = ViewOf(*value);
  if (node.OpCode == opAbs) {
    switch (value->DataType) {
      case dtSmallInt:
      case dtInteger:
      case dtLargeInt:
      case dtWord: {
        // The most negative value has no positive counterpart: NULL.
        const TWide n = IntegerOf(view);
        // Negated in the wide type, so -32768 from a SmallInt becomes 32768 here without
        // overflowing.
        return SetIntegralResult(result, n < 0 ? -n : n);
      }
      case dtFloat:
        return SetDoubleResult(result, std::fabs(FloatOf(view)));
      case dtBcd: {
        const auto currency = CurrencyOf(view);
        if (!currency) return SetNullResult(result);
        const TWide n = *currency;
        // ABS keeps the scale of its operand, while ROUND below takes the scale of the function
        // node.
        return SetCurrencyResult(result, expr_numeric::FitInteger<TCurrency>(n < 0 ? -n : n), value->Scale);
      }
      default:
        return;
    }
  }
  // ROUND(x [TO d])
  int places = 0;
  // Clamped while still 64 bits wide, so the later narrowing to 8 bits cannot wrap: 300 becomes 32
  // and not 44. Negative, NULL and missing counts all mean 0 places.
  if (const TExpTokenPtr decimals = Argument(node, 1, depth); decimals && decimals->IsNull == 0)
    places = static_cast<int>(std::clamp<std::int64_t>(IntegerArgument(*decimals), 0, 32));
  if (value->DataType == dtFloat) return SetDoubleResult(result, RoundFloat(static_cast<std::uint8_t>(places), FloatOf(view)));
  if (value->DataType == dtBcd) {
    const auto currency = CurrencyOf(view);
    if (!currency) return SetNullResult(result);
    try {
      // Currency is rounded to at most 4 places: a request for 6 works as 4.
      return SetCurrencyResult(result, RoundCurrency(std::min(places, 4), *currency), node.Scale);
    } catch (const EConvertError&) {
      return SetNullResult(result);
    }
  }
}

void TEvaluator::TableFunction(const TExpToken& node, TExpToken& result, int depth) {
  if (node.OpCode == opLastAutoInc || node.OpCode == opIdentCurrent) {
    // The source table the type check attached (SQL only).
    TExprRecordSource* table =
        source_ != nullptr && node.ColumnSource != nullptr ? source_->SourceFor(node.ColumnSource) : nullptr;
    return SetIntegralResult(result, table != nullptr ? table->GetLastAutoIncValue() : 0);
  }
  const TExpTokenPtr search = Argument(node, 0, depth);
  const TExpTokenPtr column = Argument(node, 1, depth);
  TExprRecordSource* cursor = nullptr;
  // The evaluated column token still has the ColumnSource and FieldNumber of its node, or the
  // source that ReadColumn recorded, and these lead to the cursor to search.
  if (source_ != nullptr && column && column->ColumnSource != nullptr) cursor = source_->SourceFor(column->ColumnSource);
  const std::string text = TextValue(search.get());
  const std::string column_text = TextValue(column.get());
  const std::uint16_t field = column ? column->FieldNumber : 0;
  if (node.OpCode == opTextSearch) {
    // True is stored with all 16 bits set.
    const bool found = cursor != nullptr && cursor->TextSearch(field, text, column_text);
    // Makes room for the two bytes that memcpy writes.
    EnsureSize(result, 2);
    const std::uint16_t value = found ? 0xFFFF : 0;
    std::memcpy(result.ValueData(), &value, sizeof value);
    result.IsNull = 0;
    return;
  }
  const std::uint32_t count = cursor != nullptr ? cursor->TextOccurs(field, text, column_text) : 0;
  SetIntegralResult(result, count);
}

}  // namespace engine::expr_evaluate
