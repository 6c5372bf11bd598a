// Text and character comparison under a table's locale.
#include <algorithm>

#include <unicode/unistr.h>

#include "engine/base/languages.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/collation_internal.h"
#include "engine/files/text/keys.h"

namespace engine {
namespace {

using collation_detail::GetCollator;

// The text proper: up to the first zero byte.
std::string_view UpToZero(std::string_view text) {
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

icu::UnicodeString ToIcu(std::string_view ansi) {
  const std::u16string utf16 = AnsiToUtf16(ansi);
  // The UnicodeString constructor copies the units, so the local buffer may go away on return.
  return icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size()));
}

int Sign(int value) { return (value > 0) - (value < 0); }

int CompareWithCollator(const icu::Collator& collator, std::string_view first, std::string_view second) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator.compare(ToIcu(first), ToIcu(second), status);
  // kCompareFailed is -2, outside the -1..1 that Sign gives, so callers can tell a failure from an
  // order.
  if (U_FAILURE(status)) return kCompareFailed;
  return Sign(static_cast<int>(result));
}

// Unsigned bytes over `count`, each text followed by zero bytes (neither
// holds a zero of its own). CompareBytes takes at most 65535 bytes at a time,
// so long texts (memos) go in chunks.
int CompareZeroPadded(std::string_view first, std::string_view second, std::size_t count) {
  const std::size_t common = std::min({first.size(), second.size(), count});
  const auto* a = reinterpret_cast<const std::uint8_t*>(first.data());
  const auto* b = reinterpret_cast<const std::uint8_t*>(second.data());
  // The length passed on is 16 bits wide, hence the limit: 70000 common bytes are compared as
  // 65535 and then 4465. The first chunk that differs decides.
  for (std::size_t offset = 0; offset < common; offset += 65535) {
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(65535, common - offset));
    const int result = CompareBytes(a + offset, b + offset, n, false);
    if (result != 0) return result;
  }
  // The common bytes are equal here. With "ab" against "abc", a count of 2 ends inside both texts
  // and gives 0, while a count of 3 reaches the end of "ab" and gives -1.
  if (common == count || first.size() == second.size()) return 0;
  // One text ended within the compared bytes: its zero sorts first.
  return first.size() == common ? -1 : 1;
}

}  // namespace

bool IsLocaleInstalled(std::uint32_t locale_id) {
  const std::uint16_t language_id = LocaleLanguageId(locale_id);
  const std::uint16_t sort_id = LocaleSortId(locale_id);
  // Language 0 is refused first, because the comparison functions accept it as "no locale" without
  // asking for a collator.
  if (language_id == 0 || FindLanguageById(language_id) == nullptr) return false;
  return GetCollator(language_id, sort_id, false) != nullptr;
}

int CompareCharsLocale(std::uint16_t language_id, std::uint16_t sort_id, char first, char second) {
  return CompareCharLocale(language_id, sort_id, static_cast<std::uint8_t>(first),
                           static_cast<std::uint8_t>(second));
}

int CompareCharLocale(std::uint16_t language_id, std::uint16_t sort_id, std::uint8_t first,
                      std::uint8_t second) {
  if (language_id != 0) {
    if (const icu::Collator* collator = GetCollator(language_id, sort_id, false)) {
      const char a = static_cast<char>(first);
      const char b = static_cast<char>(second);
      // A zero character is passed as an empty view, which keeps it from reaching the collator as
      // a character of its own.
      const int result = CompareWithCollator(*collator, std::string_view(&a, first ? 1 : 0),
                                             std::string_view(&b, second ? 1 : 0));
      // A failed collation falls through to the byte order below, so this function never returns
      // kCompareFailed, whereas CompareTextLocale does.
      if (result != kCompareFailed) return result;
    }
  }
  return (first > second) - (first < second);
}

int CompareTextLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string_view first,
                      bool case_insensitive, std::size_t length, std::string_view second) {
  // The cut at the zero byte comes before the length limit, so whatever follows the zero in a
  // fixed-size buffer takes no part. CompareZeroPadded also relies on texts without zeros.
  first = UpToZero(first);
  second = UpToZero(second);
  if (length != 0) {
    first = first.substr(0, std::min(length, first.size()));
    second = second.substr(0, std::min(length, second.size()));
  }
  if (language_id != 0) {
    const icu::Collator* collator = GetCollator(language_id, sort_id, case_insensitive);
    if (!collator) return kCompareFailed;
    return CompareWithCollator(*collator, first, second);
  }
  // Whole texts are compared over the first one plus its ending zero, so that a longer second text
  // still counts as different: "ab" against "abc" gets a count of 3 and yields -1.
  const std::size_t count = length != 0 ? length : first.size() + 1;
  if (!case_insensitive) return CompareZeroPadded(first, second, count);
  // The views may point into the caller's buffers, so upper-casing works on copies. It keeps the
  // lengths, so `count` still holds.
  std::string upper_first(first);
  std::string upper_second(second);
  UpperCaseLocale(0, 0, upper_first);
  UpperCaseLocale(0, 0, upper_second);
  return CompareZeroPadded(upper_first, upper_second, count);
}

}  // namespace engine
