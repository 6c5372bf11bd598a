// Number and date formats of a locale, the process's current formats and the
// format-settings lock.
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include "engine/base/errors.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/collation_internal.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- ICU text to Windows-1252

// The text in Windows-1252, or nothing when some character has no form there.
// Direction marks are dropped and the narrow and thin spaces some locales use
// become the no-break space.
std::optional<std::string> ToAnsi(const icu::UnicodeString& text) {
  std::u16string cleaned;
  for (int32_t i = 0; i < text.length(); ++i) {
    char16_t c = text.charAt(i);
    if (c == u'\u200E' || c == u'\u200F' || c == u'\u061C') continue;
    if (c == u'\u202F' || c == u'\u2009' || c == u'\u2007') c = u'\u00A0';
    cleaned += c;
  }
  std::string out;
  for (char16_t c : cleaned) {
    const auto byte = UnicodeToAnsi(c);
    if (!byte || *byte == 0) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

void ReadText(const icu::UnicodeString& source, std::string& target) {
  if (auto text = ToAnsi(source); text && !text->empty()) target = *text;
}

void ReadChar(const icu::UnicodeString& source, char& target) {
  if (auto text = ToAnsi(source); text && !text->empty()) target = (*text)[0];
}

// names[first .. first + N - 1] into `target`, all of them or none.
template <std::size_t N>
void ReadNames(const icu::UnicodeString* names, int32_t count, int32_t first,
               std::array<std::string, N>& target) {
  if (!names || count < first + static_cast<int32_t>(N)) return;
  std::array<std::string, N> read;
  for (std::size_t i = 0; i < N; ++i) {
    auto text = ToAnsi(names[first + static_cast<int32_t>(i)]);
    if (!text || text->empty()) return;
    read[i] = std::move(*text);
  }
  target = std::move(read);
}

icu::UnicodeString PatternOf(const icu::Format* format) {
  icu::UnicodeString pattern;
  if (const auto* date = dynamic_cast<const icu::SimpleDateFormat*>(format)) {
    date->toPattern(pattern);
  } else if (const auto* number = dynamic_cast<const icu::DecimalFormat*>(format)) {
    number->toPattern(pattern);
  }
  return pattern;
}

bool IsPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// ---------------------------------------------------------------- date patterns

// An ICU date pattern in the engine's format letters: years as "yyyy",
// months M to MMMM, days d or dd, weekdays ddd or dddd; fields the engine has
// no letter for (eras and the like) are left out.
std::optional<std::string> ConvertDatePattern(const icu::UnicodeString& pattern) {
  icu::UnicodeString out;
  const int32_t length = pattern.length();
  for (int32_t i = 0; i < length;) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      // A quoted literal ('' inside it, or alone, is an apostrophe).
      icu::UnicodeString literal;
      int32_t j = i + 1;
      if (j < length && pattern.charAt(j) == u'\'') {
        literal += u'\'';
        j += 1;
      } else {
        while (j < length) {
          if (pattern.charAt(j) == u'\'') {
            if (j + 1 < length && pattern.charAt(j + 1) == u'\'') {
              literal += u'\'';
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          literal += pattern.charAt(j++);
        }
      }
      const char16_t quote = literal.indexOf(u'\'') >= 0 ? u'"' : u'\'';
      out += quote;
      out += literal;
      out += quote;
      i = j;
      continue;
    }
    if (!IsPatternLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    int32_t run = 1;
    while (i + run < length && pattern.charAt(i + run) == c) ++run;
    i += run;
    switch (c) {
      case u'y':
      case u'Y':
      case u'u':
        out += u"yyyy";
        break;
      case u'M':
      case u'L':
        out += icu::UnicodeString(u"MMMM", std::min(run, 4));
        break;
      case u'd':
        out += run == 1 ? u"d" : u"dd";
        break;
      case u'E':
      case u'c':
      case u'e':
        if (c == u'E' || run >= 3) out += run >= 4 ? u"dddd" : u"ddd";
        break;
      default:
        break;
    }
  }
  // Whatever a left-out field leaves around it: doubled and outer blanks.
  icu::UnicodeString tidy;
  for (int32_t i = 0; i < out.length(); ++i) {
    const char16_t c = out.charAt(i);
    if (c == u' ' && (tidy.isEmpty() || tidy.endsWith(u" "))) continue;
    tidy += c;
  }
  while (tidy.endsWith(u" ")) tidy.truncate(tidy.length() - 1);
  auto text = ToAnsi(tidy);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

// The first separator character of a date or time pattern after `from`.
std::optional<char> SeparatorOf(const icu::UnicodeString& pattern, int32_t from) {
  for (int32_t i = from; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') return std::nullopt;  // a quoted word, not a separator
    if (IsPatternLetter(c) || c == u' ' || c == u'\u00A0' || c == u'\u200E' || c == u'\u200F') continue;
    auto text = ToAnsi(icu::UnicodeString(c));
    if (!text || text->empty()) return std::nullopt;
    return (*text)[0];
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- currency patterns

// A currency pattern reduced to its shape: "$" the symbol, "n" the number,
// " " a space, and the signs "-", "(" and ")".
std::string CurrencyShape(const icu::UnicodeString& pattern) {
  std::string shape;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    char token = 0;
    if (c == u'\u00A4') {
      token = '$';
    } else if (c == u'#' || c == u'0' || c == u',' || c == u'.' || c == u'@' || (c >= u'1' && c <= u'9')) {
      token = 'n';
    } else if (c == u' ' || c == u'\u00A0' || c == u'\u202F') {
      token = ' ';
    } else if (c == u'-' || c == u'(' || c == u')') {
      token = static_cast<char>(c);
    }
    if (token != 0 && !(token == 'n' && !shape.empty() && shape.back() == 'n')) shape += token;
  }
  return shape;
}

constexpr const char* kPositiveShapes[] = {"$n", "n$", "$ n", "n $"};
constexpr const char* kNegativeShapes[] = {"($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
                                           "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};

template <std::size_t N>
std::optional<int> ShapeIndex(const std::string& shape, const char* const (&shapes)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (shape == shapes[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- reading a locale

void ReadNumberFormats(const icu::Locale& locale, TLocaleFormatSettings& s) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    const icu::UnicodeString currency = symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
    // The generic currency sign means the locale names no currency.
    if (currency != icu::UnicodeString(u'\u00A4')) ReadText(currency, s.CurrencyString);
    ReadChar(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol), s.ThousandSeparator);
    ReadChar(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol), s.DecimalSeparator);
  }
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> currency(icu::NumberFormat::createCurrencyInstance(locale, status));
  if (U_FAILURE(status) || !currency) return;
  s.CurrencyDecimals = currency->getMaximumFractionDigits();
  const icu::UnicodeString pattern = PatternOf(currency.get());
  const int32_t split = pattern.indexOf(u';');
  const icu::UnicodeString positive = split >= 0 ? icu::UnicodeString(pattern, 0, split) : pattern;
  const std::string positive_shape = CurrencyShape(positive);
  const std::string negative_shape =
      split >= 0 ? CurrencyShape(icu::UnicodeString(pattern, split + 1)) : "-" + positive_shape;
  s.CurrencyFormat = ShapeIndex(positive_shape, kPositiveShapes).value_or(s.CurrencyFormat);
  s.NegCurrFormat = ShapeIndex(negative_shape, kNegativeShapes).value_or(s.NegCurrFormat);
}

void ReadDateFormats(const icu::Locale& locale, TLocaleFormatSettings& s) {
  std::unique_ptr<icu::DateFormat> short_date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  if (short_date) {
    const icu::UnicodeString pattern = PatternOf(short_date.get());
    if (auto format = ConvertDatePattern(pattern)) s.ShortDateFormat = *format;
    int32_t first_field = 0;
    while (first_field < pattern.length() && !IsPatternLetter(pattern.charAt(first_field))) ++first_field;
    if (auto separator = SeparatorOf(pattern, first_field)) s.DateSeparator = *separator;
  }
  std::unique_ptr<icu::DateFormat> long_date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  if (long_date) {
    if (auto format = ConvertDatePattern(PatternOf(long_date.get()))) s.LongDateFormat = *format;
  }

  // Time formats: leading zeros and the 12 or 24-hour clock, as the locale's
  // short time pattern shows them.
  bool leading_zero = false;
  bool twelve_hour = true;
  std::unique_ptr<icu::DateFormat> short_time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  if (short_time) {
    const icu::UnicodeString pattern = PatternOf(short_time.get());
    for (int32_t i = 0; i < pattern.length(); ++i) {
      const char16_t c = pattern.charAt(i);
      if (c == u'\'') {
        const int32_t close = pattern.indexOf(u'\'', i + 1);
        if (close < 0) break;
        i = close;
        continue;
      }
      if (c == u'H' || c == u'k' || c == u'h' || c == u'K') {
        int32_t run = 1;
        while (i + run < pattern.length() && pattern.charAt(i + run) == c) ++run;
        leading_zero = run >= 2;
        twelve_hour = (c == u'h' || c == u'K');
        if (auto separator = SeparatorOf(pattern, i + run)) s.TimeSeparator = *separator;
        break;
      }
    }
  }
  const std::string hour = leading_zero ? "hh" : "h";
  const std::string suffix = twelve_hour ? " AMPM" : "";
  s.ShortTimeFormat = hour + ":mm" + suffix;
  s.LongTimeFormat = hour + ":mm:ss" + suffix;

  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;
  int32_t count = 0;
  const icu::UnicodeString* am_pm = symbols.getAmPmStrings(count);
  if (count >= 2) {
    ReadText(am_pm[0], s.TimeAMString);
    ReadText(am_pm[1], s.TimePMString);
  }
  // Names as they stand alone (the nominative month names, not the forms a
  // date puts them in). Each array is read whole or left at its defaults.
  using Symbols = icu::DateFormatSymbols;
  const icu::UnicodeString* names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
  ReadNames(names, count, 0, s.ShortMonthNames);
  names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
  ReadNames(names, count, 0, s.LongMonthNames);
  // Weekday arrays are indexed from 1 (Sunday); entry 0 is unused.
  names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
  ReadNames(names, count, 1, s.ShortDayNames);
  names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
  ReadNames(names, count, 1, s.LongDayNames);
}

// ---------------------------------------------------------------- process state

std::mutex g_current_guard;  // makes each read or write of g_current whole
TLocaleFormatSettings g_current;

std::mutex g_lock_guard;  // guards g_format_lock itself (creation and release)
std::unique_ptr<std::recursive_mutex> g_format_lock;

std::recursive_mutex& FormatLock() {
  std::lock_guard guard(g_lock_guard);
  if (!g_format_lock) SignalEngineError(ENGINE_NOTINITIALIZED);
  return *g_format_lock;
}

}  // namespace

// (Its text settings trip the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
void GetLocaleFormatSettings(std::uint16_t language_id, std::uint16_t sort_id,
                             TLocaleFormatSettings& settings) {
  settings = TLocaleFormatSettings{};
  if (language_id == 0) return;
  // Defaults for a locale whose values cannot be read.
  settings.CurrencyString = "$";
  settings.DateSeparator = '/';
  settings.ShortDateFormat = "M/d/yyyy";
  settings.LongDateFormat = "dddd, MMMM dd, yyyy";
  settings.ShortTimeFormat = "h:mm AMPM";
  settings.LongTimeFormat = "h:mm:ss AMPM";
  (void)sort_id;  // the sort order changes the collation only
  const std::string name = collation_detail::FormatLocaleName(language_id);
  if (name.empty()) return;
  const icu::Locale locale(name.c_str());
  if (locale.isBogus()) return;
  ReadNumberFormats(locale, settings);
  ReadDateFormats(locale, settings);
}
GARVENTO_STRING_RESTRICT_ON

TLocaleFormatSettings GetLocaleFormatSettings(std::uint16_t language_id, std::uint16_t sort_id) {
  TLocaleFormatSettings settings;
  GetLocaleFormatSettings(language_id, sort_id, settings);
  return settings;
}

void SaveFormatSettings(TLocaleFormatSettings& settings) {
  std::lock_guard guard(g_current_guard);
  settings = g_current;
}

void ApplyFormatSettings(const TLocaleFormatSettings& settings) {
  std::lock_guard guard(g_current_guard);
  g_current = settings;
}

TLocaleFormatSettings CurrentFormatSettings() {
  std::lock_guard guard(g_current_guard);
  return g_current;
}

void LockFormatSettings() { FormatLock().lock(); }
void UnlockFormatSettings() { FormatLock().unlock(); }

TLocaleFormatScope::TLocaleFormatScope(std::uint16_t language_id, std::uint16_t sort_id) {
  SaveFormatSettings(saved_);
  ApplyFormatSettings(GetLocaleFormatSettings(language_id, sort_id));
}

TLocaleFormatScope::~TLocaleFormatScope() { ApplyFormatSettings(saved_); }

namespace collation_detail {

void CreateFormatSettingsLock() {
  std::lock_guard guard(g_lock_guard);
  if (!g_format_lock) g_format_lock = std::make_unique<std::recursive_mutex>();
}

void FreeFormatSettingsLock() {
  std::lock_guard guard(g_lock_guard);
  g_format_lock.reset();
}

}  // namespace collation_detail
}  // namespace engine
