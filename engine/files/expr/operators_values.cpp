/*
 * Converts between the raw bytes of expression tokens and C++ values. ViewOf lays a TOperand over
 * a token without copying, and the readers decode its bytes by type code. The writers go the other
 * way: they make room, copy the bytes and set IsNull. Integer and currency values that cannot be
 * stored become NULL and raise a per-thread count, which non-finite doubles raise too.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/files/expr/operators_internal.h"
#include "engine/files/expr/operators_numeric.h"

namespace engine::expr_values {

namespace {

// Large enough for every fixed-size value (a BCD is the largest).
constexpr std::uint8_t kZeroBytes[64] = {};

}  // namespace

// The view borrows the token's buffer, so it must not be used once that buffer is released or
// replaced.
TOperand ViewOf(const TExpToken& token) {
  TOperand view;
  view.type = token.DataType;
  view.subtype = token.SubType;
  view.size = token.DataSize;
  view.scale = token.Scale;
  view.null = token.IsNull != 0;
  view.data = token.ValueData();
  view.capacity = token.Value.size();
  return view;
}

// Keeps the type and scale of `like` and stays marked NULL. Clearing currency_read matters:
// otherwise CurrencyOf would return the amount cached for `like` instead of decoding the zero
// bytes.
TOperand ZeroOf(const TOperand& like) {
  TOperand view = like;
  view.null = true;
  view.currency_read = false;
  view.data = kZeroBytes;
  view.capacity = sizeof(kZeroBytes);
  view.size = std::min<std::int32_t>(like.size, sizeof(kZeroBytes));
  return view;
}

std::string_view TextOf(const TOperand& value) {
  // A negative size must be refused before the cast to size_t, which would make it huge.
  if (value.data == nullptr || value.size <= 0) return {};
  const std::size_t limit = std::min(static_cast<std::size_t>(value.size), value.capacity);
  const auto* begin = reinterpret_cast<const char*>(value.data);
  const void* zero = std::memchr(begin, 0, limit);
  const std::size_t length = zero == nullptr ? limit : static_cast<std::size_t>(static_cast<const char*>(zero) - begin);
  return {begin, length};
}

std::string_view TextOf(const TExpToken& token) { return TextOf(ViewOf(token)); }

// The type code decides the sign: the bytes FF FF read as -1 for a SmallInt and as 65535 for a
// Word. Types not listed give 0.
std::int64_t IntegerOf(const TOperand& value) {
  switch (value.type) {
    case dtSmallInt:
      return ReadAs<std::int16_t>(value);
    case dtWord:
    case dtBoolean:
      return ReadAs<std::uint16_t>(value);
    case dtInteger:
    case dtDate:
    case dtTime:
      return ReadAs<std::int32_t>(value);
    case dtLargeInt:
      return ReadAs<std::int64_t>(value);
    default:
      return 0;
  }
}

double FloatOf(const TOperand& value) {
  if (value.type == dtFloat || value.type == dtTimeStamp) return ReadAs<double>(value);
  return static_cast<double>(IntegerOf(value));
}

std::optional<TCurrency> CurrencyOf(const TOperand& value) {
  if (value.currency_read) return value.currency;
  const TBcd bcd = ReadAs<TBcd>(value);
  TCurrency currency = 0;
  const TBcdStatus status = TryBcdToCurrency(bcd, currency);
  if (status == TBcdStatus::Exact || status == TBcdStatus::Rounded) return currency;
  return std::nullopt;
}

void ReadCurrencyOnce(TOperand& value) {
  if (value.type != dtBcd) return;
  // The amount is read before the flag is set, because CurrencyOf answers from the cache once the
  // flag is on. The flag is set even for an unreadable BCD, so that nullopt is remembered as well.
  value.currency = CurrencyOf(value);
  value.currency_read = true;
}

long double NumberOf(const TOperand& value) {
  switch (value.type) {
    case dtFloat:
      return ReadAs<double>(value);
    case dtBcd: {
      // The currency form is tried first; a BCD it cannot hold goes through its decimal text, and
      // a malformed one reads as 0.
      if (const auto currency = CurrencyOf(value)) return static_cast<long double>(*currency) / 10000.0L;
      const TBcd bcd = ReadAs<TBcd>(value);
      if (!IsValidBcd(bcd)) return 0;
      const std::string text = BcdToText(bcd, '.');
      return std::strtold(text.c_str(), nullptr);
    }
    default:
      return static_cast<long double>(IntegerOf(value));
  }
}

// Only grows: DataSize rises to `size` if needed, and the buffer then covers the larger of the
// two.
void EnsureSize(TExpToken& token, std::int32_t size) {
  if (size > token.DataSize) token.SetDataSize(size);
  if (token.ValueCapacity() < std::max(size, token.DataSize)) token.SetValueCapacity(std::max(size, token.DataSize));
}

namespace {

// One count per thread, so evaluation on one thread does not disturb another's; nothing here
// resets it.
thread_local std::uint64_t g_unfit_results = 0;

}  // namespace

void NoteUnfitResult() { ++g_unfit_results; }
std::uint64_t UnfitResultCount() { return g_unfit_results; }

void SetNullResult(TExpToken& token) {
  // Clears only bytes that exist, since DataSize may exceed the buffer; nothing is grown for a
  // NULL.
  const auto bytes = std::min<std::int32_t>(std::max(token.DataSize, 0), token.ValueCapacity());
  if (bytes > 0) std::memset(token.ValueData(), 0, static_cast<std::size_t>(bytes));
  token.IsNull = 1;
}

namespace {

template <class T>
void StoreAs(TExpToken& token, T value) {
  // Room must be made before ValueData is asked for, as growing may move the buffer.
  EnsureSize(token, static_cast<std::int32_t>(sizeof(T)));
  std::memcpy(token.ValueData(), &value, sizeof(T));
  token.IsNull = 0;
}

}  // namespace

void SetBooleanResult(TExpToken& token, bool value) {
  StoreAs<std::uint16_t>(token, value ? 1 : 0);
}

void SetIntegralResult(TExpToken& token, __int128 value) {
  using expr_numeric::FitInteger;
  switch (token.DataType) {
    case dtSmallInt:
      if (const auto v = FitInteger<std::int16_t>(value)) return StoreAs(token, *v);
      break;
    case dtWord:
      if (const auto v = FitInteger<std::uint16_t>(value)) return StoreAs(token, *v);
      break;
    case dtInteger:
    case dtDate:
    case dtTime:
      if (const auto v = FitInteger<std::int32_t>(value)) return StoreAs(token, *v);
      break;
    case dtLargeInt:
      if (const auto v = FitInteger<std::int64_t>(value)) return StoreAs(token, *v);
      break;
    default:
      break;
  }
  // Reached both by a value out of range, such as 40000 for a SmallInt, and by a DataType that
  // holds no integer.
  NoteUnfitResult();
  SetNullResult(token);
}

void SetDoubleResult(TExpToken& token, double value) {
  if (!std::isfinite(value)) NoteUnfitResult();
  StoreAs(token, value);
}

void SetCurrencyResult(TExpToken& token, std::optional<TCurrency> value, int scale) {
  if (value && scale >= 0 && scale <= 32) {
    TBcd bcd;
    const TBcdStatus status = TryCurrencyToBcd(scale, *value, bcd);
    // Places lost to the scale are accepted; other failures give NULL.
    if (status == TBcdStatus::Exact || status == TBcdStatus::Rounded) {
      StoreAs(token, bcd);
      return;
    }
  }
  NoteUnfitResult();
  SetNullResult(token);
}

void SetTextResult(TExpToken& token, std::string_view text) {
  const auto needed = static_cast<std::int32_t>(text.size() + 1);
  EnsureSize(token, needed);
  std::uint8_t* out = token.ValueData();
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  // Zeroes everything after the text, so no tail of an earlier, longer value survives. "abc" in a
  // DataSize of 10 copies 3 bytes and clears 7; EnsureSize has counted the terminator, so at least
  // one byte is cleared.
  std::memset(out + text.size(), 0, static_cast<std::size_t>(token.DataSize) - text.size());
  token.IsNull = 0;
}

}  // namespace engine::expr_values
