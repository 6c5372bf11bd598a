// Packed decimal values: reading and writing the 34-byte record (layout in
// bcd.h) and its conversions to currency and text.
#include "engine/files/text/bcd.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "engine/files/string_warnings.h"
#include "engine/files/text/sql_text_internal.h"

namespace engine {

namespace {

// A BCD value unpacked: digits (values 0-9, most significant first) of which
// the last `places` follow the decimal point.
struct TDigits {
  bool negative = false;
  int places = 0;
  std::string digits;  // bytes 0..9
};

int Nibble(const TBcd& bcd, int i) {
  const std::uint8_t pair = bcd.Fraction[i / 2];
  return (i % 2 == 0) ? pair >> 4 : pair & 0x0F;
}

bool Unpack(const TBcd& bcd, TDigits& out) {
  if (!IsValidBcd(bcd)) return false;
  out.negative = BcdIsNegative(bcd);
  out.places = BcdPlaces(bcd);
  out.digits.clear();
  for (int i = 0; i < bcd.Precision; ++i) out.digits.push_back(static_cast<char>(Nibble(bcd, i)));
  if (bcd.Precision == 0) out.places = 0;
  return true;
}

bool IsZero(const TDigits& d) { return d.digits.find_first_not_of('\0') == std::string::npos; }

// Cuts or extends the places to `places`, rounding half away from zero.
// Gives true when nonzero digits were dropped.
// (Its digit string edits trip the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
bool SetPlaces(TDigits& d, int places) {
  bool rounded = false;
  if (places >= d.places) {
    d.digits.append(static_cast<std::size_t>(places - d.places), '\0');
  } else {
    const std::size_t keep = d.digits.size() - static_cast<std::size_t>(d.places - places);
    const bool round_up = d.digits[keep] >= 5;
    rounded = d.digits.find_first_not_of('\0', keep) != std::string::npos;
    d.digits.resize(keep);
    if (round_up) {
      std::size_t i = d.digits.size();
      while (i > 0 && d.digits[i - 1] == 9) d.digits[--i] = 0;
      if (i == 0)
        d.digits.insert(d.digits.begin(), '\1');
      else
        ++d.digits[i - 1];
    }
  }
  d.places = places;
  return rounded;
}
GARVENTO_STRING_RESTRICT_ON

// Packs into precision 32 (leading zeros added); false when the integer
// digits do not fit.
bool PackPrecision32(TDigits d, TBcd& bcd) {
  const auto first = d.digits.find_first_not_of('\0');
  const std::size_t integer_start = d.digits.size() - static_cast<std::size_t>(d.places);
  // Leading zeros of the integer part are not significant.
  const std::size_t drop = first == std::string::npos ? integer_start : std::min(first, integer_start);
  d.digits.erase(0, drop);
  if (d.digits.size() > static_cast<std::size_t>(kBcdCurrencyPrecision)) return false;
  d.digits.insert(0, kBcdCurrencyPrecision - d.digits.size(), '\0');
  bcd = TBcd{};
  bcd.Precision = kBcdCurrencyPrecision;
  bcd.SignSpecialPlaces = static_cast<std::uint8_t>(d.places);
  if (d.negative && !IsZero(d)) bcd.SignSpecialPlaces |= kBcdSignBit;
  for (int i = 0; i < kBcdCurrencyPrecision; ++i)
    bcd.Fraction[i / 2] |=
        static_cast<std::uint8_t>(d.digits[static_cast<std::size_t>(i)] << ((i % 2 == 0) ? 4 : 0));
  assert(IsValidBcd(bcd));
  return true;
}

// Up to this many decimals every currency value fits precision 32: its at
// most 15 integer digits and the decimals.
constexpr int kDirectCurrencyDecimals = 17;

// TryCurrencyToBcd for 0..17 decimals, straight into the nibbles: the value
// in units of 10^-decimals (fewer than four decimals round half away from
// zero, as SetPlaces does; more append zeros), its digits right-aligned in
// the 32. True when nonzero digits were dropped.
bool DirectCurrencyToBcd(int decimals, TCurrency currency, TBcd& bcd) {
  static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000};
  const bool negative = currency < 0;
  std::uint64_t value = negative ? 0 - static_cast<std::uint64_t>(currency) : static_cast<std::uint64_t>(currency);
  bool rounded = false;
  int last = kBcdCurrencyPrecision - 1;  // the nibble of the value's last digit
  if (decimals < 4) {
    const std::uint64_t unit = kTens[4 - decimals];
    const std::uint64_t rest = value % unit;
    value /= unit;
    rounded = rest != 0;
    if (rest >= unit / 2) ++value;
  } else {
    last -= decimals - 4;
  }
  bcd = TBcd{};
  bcd.Precision = kBcdCurrencyPrecision;
  bcd.SignSpecialPlaces = static_cast<std::uint8_t>(decimals);
  if (negative && value != 0) bcd.SignSpecialPlaces |= kBcdSignBit;
  for (int i = last; value != 0; --i, value /= 10)
    bcd.Fraction[i / 2] |= static_cast<std::uint8_t>((value % 10) << ((i % 2 == 0) ? 4 : 0));
  assert(IsValidBcd(bcd));
  return rounded;
}

TDigits CurrencyDigits(TCurrency currency) {
  TDigits d;
  d.negative = currency < 0;
  std::uint64_t magnitude =
      d.negative ? 0 - static_cast<std::uint64_t>(currency) : static_cast<std::uint64_t>(currency);
  do {
    d.digits.insert(d.digits.begin(), static_cast<char>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (d.digits.size() < 5) d.digits.insert(0, 5 - d.digits.size(), '\0');
  d.places = 4;
  return d;
}

}  // namespace

int BcdPlaces(const TBcd& bcd) { return bcd.SignSpecialPlaces & kBcdPlacesMask; }

bool BcdIsNegative(const TBcd& bcd) { return (bcd.SignSpecialPlaces & kBcdSignBit) != 0; }

bool IsValidBcd(const TBcd& bcd) {
  if (bcd.Precision == 0) return true;
  if (bcd.Precision > kBcdMaxDigits || BcdPlaces(bcd) > bcd.Precision ||
      (bcd.SignSpecialPlaces & kBcdSpecialBit))
    return false;
  // Two digits a byte; an odd precision leaves the low nibble of the last
  // byte out. A nibble above 9 has bit 3 set with bit 2 or bit 1: eight
  // bytes are looked at together.
  const int whole_bytes = bcd.Precision / 2;
  int i = 0;
  for (; i + 8 <= whole_bytes; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bcd.Fraction + i, sizeof word);
    if (((word >> 3) & ((word >> 2) | (word >> 1)) & 0x1111111111111111ull) != 0) return false;
  }
  for (; i < whole_bytes; ++i) {
    const std::uint8_t pair = bcd.Fraction[i];
    if ((pair >> 4) > 9 || (pair & 0x0F) > 9) return false;
  }
  return bcd.Precision % 2 == 0 || (bcd.Fraction[whole_bytes] >> 4) <= 9;
}

namespace {

// TryBcdToCurrency of a BCD with an even precision up to 32 and at most four
// places (no rounding): sixteen digits at a time. False when it does not
// apply (`status` then unset).
bool TryEvenBcdToCurrency(const TBcd& bcd, TCurrency& currency, TBcdStatus& status) {
  const int places = BcdPlaces(bcd);
  if (bcd.Precision > 32 || bcd.Precision % 2 != 0 || places > 4 || places > bcd.Precision ||
      (bcd.SignSpecialPlaces & kBcdSpecialBit))
    return false;
  // The digits right-aligned in 32 (leading zeros added).
  std::uint8_t aligned[16] = {};
  const std::uint8_t* digits = bcd.Fraction;
  if (const int bytes = bcd.Precision / 2; bytes < 16) {
    std::memcpy(aligned + 16 - bytes, bcd.Fraction, static_cast<std::size_t>(bytes));
    digits = aligned;
  }
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  if (!BcdSixteenDigits(digits, high) || !BcdSixteenDigits(digits + 8, low)) {
    status = TBcdStatus::Invalid;
    return true;
  }
  constexpr std::uint64_t kScale[] = {10000, 1000, 100, 10, 1};
  const unsigned __int128 magnitude =
      (static_cast<unsigned __int128>(high) * 10000000000000000ull + low) * kScale[places];
  const bool negative = BcdIsNegative(bcd);
  const auto limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) {
    status = TBcdStatus::Overflow;
    return true;
  }
  currency = negative ? static_cast<TCurrency>(0 - static_cast<std::uint64_t>(magnitude))
                      : static_cast<TCurrency>(magnitude);
  status = TBcdStatus::Exact;
  return true;
}

}  // namespace

TBcdStatus TryBcdToCurrency(const TBcd& bcd, TCurrency& currency) {
  if (bcd.Precision == 0) {
    currency = 0;
    return TBcdStatus::Exact;
  }
  // The common shape (what CurrencyToBcd writes) first, an everyday amount
  // before the rest of it.
  if (TryShortBcdToCurrency(reinterpret_cast<const std::uint8_t*>(&bcd), currency)) return TBcdStatus::Exact;
  if (TBcdStatus status = TBcdStatus::Exact; TryEvenBcdToCurrency(bcd, currency, status)) return status;
  if (!IsValidBcd(bcd)) return TBcdStatus::Invalid;
  // Read straight from the nibbles (records are read far more often than
  // written): the digits up to the fourth place, the next one rounding half
  // away from zero, missing places as zeros.
  constexpr unsigned __int128 kMax = std::numeric_limits<std::uint64_t>::max();
  const int places = BcdPlaces(bcd);
  const int kept = bcd.Precision - places + std::min(places, 4);
  // Leading zeros first (whole zero bytes at once), then 64-bit steps while
  // no overflow is possible, two digits a step while they share a byte.
  int zero_bytes = 0;
  for (std::uint64_t word = 0; zero_bytes + 8 <= kept / 2; zero_bytes += 8) {
    std::memcpy(&word, bcd.Fraction + zero_bytes, sizeof word);
    if (word != 0) break;
  }
  while (zero_bytes < kept / 2 && bcd.Fraction[zero_bytes] == 0) ++zero_bytes;
  int i = zero_bytes * 2;
  while (i < kept && Nibble(bcd, i) == 0) ++i;
  std::uint64_t small = 0;
  if (i % 2 == 1 && i < kept) small = static_cast<unsigned>(Nibble(bcd, i++));
  for (; i + 2 <= kept && small < 10000000000000000ull; i += 2) {
    const std::uint8_t pair = bcd.Fraction[i / 2];
    small = small * 100 + (pair >> 4) * 10u + (pair & 0x0Fu);
  }
  for (; i < kept && small < 100000000000000000ull; ++i) small = small * 10 + static_cast<unsigned>(Nibble(bcd, i));
  unsigned __int128 magnitude = small;
  for (; i < kept; ++i) {
    magnitude = magnitude * 10 + static_cast<unsigned>(Nibble(bcd, i));
    if (magnitude > kMax) return TBcdStatus::Overflow;
  }
  bool rounded = false;
  if (kept < bcd.Precision) {
    for (int i = kept; i < bcd.Precision && !rounded; ++i) rounded = Nibble(bcd, i) != 0;
    if (Nibble(bcd, kept) >= 5 && ++magnitude > kMax) return TBcdStatus::Overflow;
  }
  for (int i = places; i < 4; ++i) {
    magnitude *= 10;
    if (magnitude > kMax) return TBcdStatus::Overflow;
  }
  const bool negative = BcdIsNegative(bcd);
  const auto limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return TBcdStatus::Overflow;
  currency = negative ? static_cast<TCurrency>(0 - static_cast<std::uint64_t>(magnitude))
                      : static_cast<TCurrency>(magnitude);
  return rounded ? TBcdStatus::Rounded : TBcdStatus::Exact;
}

TCurrency BcdToCurrency(const TBcd& bcd) {
  TCurrency currency = 0;
  switch (TryBcdToCurrency(bcd, currency)) {
    case TBcdStatus::Invalid:
      RaiseConvertError("%s", "Invalid BCD value");
    case TBcdStatus::Overflow:
      RaiseConvertError("BCD value %s is out of the currency range", BcdToText(bcd));
    default:
      return currency;
  }
}

TBcdStatus TryCurrencyToBcd(int decimals, TCurrency currency, TBcd& bcd) {
  if (decimals < 0 || decimals > kBcdCurrencyPrecision) return TBcdStatus::Invalid;
  if (decimals <= kDirectCurrencyDecimals)
    return DirectCurrencyToBcd(decimals, currency, bcd) ? TBcdStatus::Rounded : TBcdStatus::Exact;
  TDigits d = CurrencyDigits(currency);
  const bool rounded = SetPlaces(d, decimals);
  if (!PackPrecision32(d, bcd)) return TBcdStatus::Overflow;
  return rounded ? TBcdStatus::Rounded : TBcdStatus::Exact;
}

TBcd CurrencyToBcd(int decimals, TCurrency currency) {
  TBcd bcd;
  switch (TryCurrencyToBcd(decimals, currency, bcd)) {
    case TBcdStatus::Invalid:
      RaiseConvertError("%s is not a valid number of BCD decimals (0 to 32)", std::to_string(decimals));
    case TBcdStatus::Overflow:
      RaiseConvertError(
          "%s does not fit a BCD of precision 32 with " + std::to_string(decimals) + " decimals",
          CurrencyToSqlText(currency));
    default:
      return bcd;
  }
}

TBcdStatus TryRescaleBcd(const TBcd& bcd, int decimals, TBcd& result) {
  if (decimals < 0 || decimals > kBcdCurrencyPrecision) return TBcdStatus::Invalid;
  TDigits d;
  if (!Unpack(bcd, d)) return TBcdStatus::Invalid;
  if (bcd.Precision == 0) d.digits.assign(1, '\0');
  const bool rounded = SetPlaces(d, decimals);
  if (!PackPrecision32(d, result)) return TBcdStatus::Overflow;
  return rounded ? TBcdStatus::Rounded : TBcdStatus::Exact;
}

std::string BcdToText(const TBcd& bcd, char decimal_separator) {
  TDigits d;
  if (!Unpack(bcd, d)) RaiseConvertError("%s", "Invalid BCD value");
  if (d.digits.empty()) return "0";
  const std::size_t integer_digits = d.digits.size() - static_cast<std::size_t>(d.places);
  std::string text = (d.negative && !IsZero(d)) ? "-" : "";
  std::string integer;
  for (std::size_t i = 0; i < integer_digits; ++i)
    if (!integer.empty() || d.digits[i] != 0) integer.push_back(static_cast<char>('0' + d.digits[i]));
  text += integer.empty() ? "0" : integer;
  if (d.places > 0) {
    text.push_back(decimal_separator);
    for (std::size_t i = integer_digits; i < d.digits.size(); ++i)
      text.push_back(static_cast<char>('0' + d.digits[i]));
  }
  return text;
}

bool TryTextToBcd(std::string_view text, TBcd& bcd, char decimal_separator) {
  if (text.size() > kMaxSqlTextLength) return false;
  const std::string_view s = sql_text_detail::TrimBlanks(text);
  std::size_t i = 0;
  TDigits d;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  std::size_t digit_count = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digit_count)
    d.digits.push_back(static_cast<char>(s[i] - '0'));
  if (i < s.size() && s[i] == decimal_separator) {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digit_count) {
      d.digits.push_back(static_cast<char>(s[i] - '0'));
      ++d.places;
    }
  }
  if (i != s.size() || digit_count == 0) return false;
  // Leading zeros of the integer part go; one digit always stays.
  const std::size_t integer_digits = d.digits.size() - static_cast<std::size_t>(d.places);
  std::size_t drop = 0;
  while (drop < integer_digits && d.digits[drop] == 0) ++drop;
  if (drop == d.digits.size()) --drop;
  d.digits.erase(0, drop);
  if (d.digits.size() > static_cast<std::size_t>(kBcdMaxDigits) || d.places > kBcdPlacesMask) return false;
  bcd = TBcd{};
  bcd.Precision = static_cast<std::uint8_t>(d.digits.size());
  bcd.SignSpecialPlaces = static_cast<std::uint8_t>(d.places);
  if (d.negative && !IsZero(d)) bcd.SignSpecialPlaces |= kBcdSignBit;
  for (std::size_t k = 0; k < d.digits.size(); ++k)
    bcd.Fraction[k / 2] |= static_cast<std::uint8_t>(d.digits[k] << ((k % 2 == 0) ? 4 : 0));
  assert(IsValidBcd(bcd));
  return true;
}

TBcd TextToBcd(std::string_view text, char decimal_separator) {
  TBcd bcd;
  if (!TryTextToBcd(text, bcd, decimal_separator)) RaiseConvertError("'%s' is not a valid BCD value", text);
  return bcd;
}

}  // namespace engine
