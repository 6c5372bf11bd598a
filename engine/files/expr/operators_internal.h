// Reading and writing the values of expression tokens in their record
// layout, shared by the operators, the evaluator and filter preparation.
// Every read stays inside the token's value buffer: bytes beyond it read as
// zero.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/files/expr/tokens.h"
#include "engine/files/text/bcd.h"

namespace engine::expr_values {

constexpr bool IsTextType(std::uint8_t type) { return type == dtString || type == dtBlob; }
constexpr bool IsIntegerTypeCode(std::uint8_t type) {
  return type == dtSmallInt || type == dtInteger || type == dtWord || type == dtLargeInt;
}

// A value as the operators see it. For a NULL constant compared with a NULL
// value, the constant is viewed as the zero value of the other side's type.
struct TOperand {
  std::uint8_t type = dtNone;
  std::uint8_t subtype = stNone;
  std::int32_t size = 0;
  std::uint8_t scale = 0;
  bool null = false;
  const std::uint8_t* data = nullptr;
  std::size_t capacity = 0;
  // A BCD value read once for many comparisons: CurrencyOf gives
  // `currency` when `currency_read` is set.
  bool currency_read = false;
  std::optional<TCurrency> currency;
};

TOperand ViewOf(const TExpToken& token);
// The zero value of `type` (for a NULL constant met by a NULL value).
TOperand ZeroOf(const TOperand& like);

template <class T>
T ReadAs(const TOperand& value) {
  T result{};
  if (value.data != nullptr && value.capacity >= sizeof(T)) std::memcpy(&result, value.data, sizeof(T));
  return result;
}

// The text of a String or memo value: the bytes up to the first zero within
// DataSize (and the buffer).
std::string_view TextOf(const TOperand& value);
std::string_view TextOf(const TExpToken& token);

// SmallInt, Word, Integer, LargeInt, Boolean, Date and Time as a 64-bit
// integer.
std::int64_t IntegerOf(const TOperand& value);
// Float and TimeStamp as a double.
double FloatOf(const TOperand& value);
// A BCD's currency value; nullopt for a malformed BCD or one beyond the
// currency range. ReadCurrencyOnce reads it into the view for later calls.
std::optional<TCurrency> CurrencyOf(const TOperand& value);
void ReadCurrencyOnce(TOperand& value);
// Any number (integer types, Float, BCD) as a long double; BCD through its
// digits, so values beyond the currency range still read.
long double NumberOf(const TOperand& value);

// The truth of the comparison `left op right` (=, <>, <, >, <=, >=) as the
// comparison operators give it; nullopt for a pair of types that cannot be
// compared (the operator then leaves its result as it was).
std::optional<bool> CompareOperands(TExpOperator op, const TOperand& left, const TOperand& right,
                                    std::uint16_t sort_id, std::uint16_t language_id);

// The truth of the partial comparison `left op right` (= or <> over the
// first `partial_length` characters) as EvaluatePrefixComparison gives it;
// nullopt where it leaves its result as it was.
std::optional<bool> ComparePrefix(TExpOperator op, std::int32_t partial_length, bool case_insensitive,
                                  std::uint16_t sort_id, std::uint16_t language_id, const TOperand& left,
                                  const TOperand& right);

// ---- writing results ----
// Counts a result that does not fit its type (TUnfitResultWatch, evaluate.h).
void NoteUnfitResult();
// The count so far on this thread.
std::uint64_t UnfitResultCount();
// Makes room for `size` value bytes (growing DataSize when it is smaller).
void EnsureSize(TExpToken& token, std::int32_t size);
// NULL with the DataSize value bytes zero.
void SetNullResult(TExpToken& token);
void SetBooleanResult(TExpToken& token, bool value);
// Stores `value` in the layout of the token's DataType (SmallInt, Word,
// Integer, Date, Time, LargeInt); NULL, noted as unfit, when it does not fit
// that type.
void SetIntegralResult(TExpToken& token, __int128 value);
// Float or TimeStamp by the token's DataType; an infinite or NaN value is
// stored and noted as unfit.
void SetDoubleResult(TExpToken& token, double value);
// Encodes the currency with `scale` places; NULL, noted as unfit, when it
// does not fit.
void SetCurrencyResult(TExpToken& token, std::optional<TCurrency> value, int scale);
// A text (String or memo result): the characters and a terminator; the
// DataSize grows when the text needs more and never shrinks below the
// declared size.
void SetTextResult(TExpToken& token, std::string_view text);

}  // namespace engine::expr_values
