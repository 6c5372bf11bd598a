// Collations and locale services: how the engine compares, upper-cases and
// lower-cases text under a table's locale, orders word lists by it, which
// characters sort lowest and highest, and the number and date formats of a
// locale.
//
// Every operation takes the table's language id and sort id (two 16-bit
// numbers). Language id 0 means "no locale": texts compare as unsigned bytes
// and case maps by the US English rules. With a language, texts compare by
// the locale's collation with punctuation significant and accents ignored,
// case-sensitive unless the caller asks otherwise (ICU collators, primary
// strength, case level on or off, non-ignorable punctuation).
//
// Texts are Windows-1252 bytes. A text passed as std::string_view ends at its
// first zero byte or at the end of the view, whichever comes first, so both
// zero-terminated buffers and fixed-size key areas can be passed safely.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---------------------------------------------------------------- locale ids

// Sort id in the high 16 bits, language id in the low 16 bits.
constexpr std::uint32_t MakeLocaleId(std::uint16_t language_id, std::uint16_t sort_id) {
  return static_cast<std::uint32_t>(sort_id) * 65536u + language_id;
}
// Sub-language in the bits above the 10-bit primary language number.
constexpr std::uint16_t MakeLanguageId(std::uint16_t primary, std::uint8_t sub_language) {
  return static_cast<std::uint16_t>(sub_language * 1024u + (primary & 255u));
}
constexpr std::uint16_t LocaleLanguageId(std::uint32_t locale_id) { return locale_id & 0xFFFFu; }
constexpr std::uint16_t LocaleSortId(std::uint32_t locale_id) { return locale_id >> 16; }

// True when the locale's language is one of the engine's table languages,
// the sort id is one that language offers, and its collation can be loaded.
// Language id 0 (no locale) is not an installed locale.
bool IsLocaleInstalled(std::uint32_t locale_id);

// ---------------------------------------------------------------- comparison

// -1, 0 or 1 comparing two characters, case-sensitive: by the locale's
// collation, or as unsigned bytes without a language. A language whose
// collation cannot be loaded compares as bytes. Character 0 stands for the
// empty text.
int CompareCharsLocale(std::uint16_t language_id, std::uint16_t sort_id, char first, char second);
int CompareCharLocale(std::uint16_t language_id, std::uint16_t sort_id, std::uint8_t first,
                      std::uint8_t second);

// Result of CompareTextLocale when the locale's collation cannot be loaded.
inline constexpr int kCompareFailed = -2;

// -1, 0 or 1 comparing `first` against `second`. `length` 0 compares the
// whole texts; otherwise at most the first `length` characters of each take
// part (a shorter text takes part whole, its end sorting before any
// character). Without a language the texts are upper-cased by the US English
// rules when `case_insensitive` is set, then compared as unsigned bytes, the
// end of a text counting as a zero byte. With a language whose collation
// cannot be loaded the result is kCompareFailed.
int CompareTextLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string_view first,
                      bool case_insensitive, std::size_t length, std::string_view second);

// ---------------------------------------------------------------- case mapping

// Maps the text in place, character by character, to upper or lower case
// (simple Unicode case mapping); a character whose mapping has no
// Windows-1252 form stays as it is. The mapping is the same for every
// locale, so language 0 gets the US English rules whatever the sort id.
// The span overloads stop at the first zero byte.
void UpperCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::span<char> text);
void LowerCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::span<char> text);
void UpperCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string& text);
void LowerCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string& text);
char UpperCaseChar(char c);
char LowerCaseChar(char c);
// Equal ignoring letter case (names of fields, indexes, datasets).
bool SameTextNoCase(std::string_view a, std::string_view b);

// ---------------------------------------------------------------- word lists

// A list of texts ordered and searched by a table's collation, ignoring case.
// Each item carries a number (a text-index word list keeps the word's count
// there). The language and sort ids are set by the list's owner.
class TLanguageStringList {
 public:
  struct TItem {
    std::string text;
    std::uint32_t value = 0;
  };

  explicit TLanguageStringList(std::uint16_t language_id = 0, std::uint16_t sort_id = 0)
      : language_id_(language_id), sort_id_(sort_id) {}

  std::uint16_t LanguageId() const { return language_id_; }
  std::uint16_t SortId() const { return sort_id_; }
  // Changing the ids of a sorted list sorts it again by the new collation.
  void SetLocale(std::uint16_t language_id, std::uint16_t sort_id);

  // A sorted list keeps Add in sorted place; turning it on sorts the list.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  // Whether a sorted list takes a second item equal to one it holds (else Add
  // of an equal item returns the held item's index and adds nothing).
  bool AcceptDuplicates() const { return accept_duplicates_; }
  void SetAcceptDuplicates(bool accept) { accept_duplicates_ = accept; }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string& operator[](std::size_t index) const { return items_.at(index).text; }
  std::uint32_t Value(std::size_t index) const { return items_.at(index).value; }
  void SetValue(std::size_t index, std::uint32_t value) { items_.at(index).value = value; }
  const std::vector<TItem>& Items() const { return items_; }

  void Reserve(std::size_t capacity) { items_.reserve(capacity); }
  void Clear() { items_.clear(); }
  // Sorted list: inserts in sorted place (see AcceptDuplicates); otherwise
  // appends. Returns the item's index.
  std::size_t Add(std::string_view text, std::uint32_t value = 0);
  // Inserts at `index` (0..Count); the caller keeps a sorted list in order
  // (typically at the place Find gave). std::out_of_range past the end.
  void Insert(std::size_t index, std::string_view text, std::uint32_t value = 0);
  void Delete(std::size_t index);

  // Orders the items by the collation, ignoring case, whole texts. Equal
  // items keep their relative order.
  void Sort();
  // Binary search (case-insensitive, whole texts). True when found; `index`
  // is the equal item (the leftmost one when duplicates are accepted,
  // otherwise the first one met) or the place where `text` would go.
  bool Find(std::string_view text, std::size_t& index) const;
  // Binary search over the items from `index` (on entry) to the end,
  // comparing only the first `length` characters of each item with `text`.
  // True when an item matches; `index` is then the first matching item of
  // that part of the list, otherwise the place where `text` would go.
  // `length` 0 is the empty prefix, which every item matches.
  bool FindPartial(std::string_view text, std::size_t& index, std::size_t length) const;
  // Find on a sorted list, a linear search otherwise; npos when absent.
  std::size_t IndexOf(std::string_view text) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  int Compare(std::string_view item, std::string_view text, std::size_t length) const;

  std::uint16_t language_id_;
  std::uint16_t sort_id_;
  bool sorted_ = false;
  bool accept_duplicates_ = false;
  std::vector<TItem> items_;
};

// True when both lists are absent, or both present with the same count and
// every item equal (case-insensitive, by the given locale) to the item at
// the same place of the other; false when only one is present.
bool SameStringListsLocale(std::uint16_t language_id, std::uint16_t sort_id, const TLanguageStringList* first,
                           const TLanguageStringList* second);

// ---------------------------------------------------------------- collation maps

// Entry i is the character that sorts in place i under a locale: entry 0 the
// lowest character, entry 255 the highest. Language 0 gives the identity.
using TCollationMap = std::array<std::uint8_t, 256>;

// The process-wide cache of collation maps, one per (language id, sort id),
// built at the first request and handed out as copies.
class TLanguageCharMapsList {
 public:
  TLanguageCharMapsList();
  TLanguageCharMapsList(const TLanguageCharMapsList&) = delete;
  TLanguageCharMapsList& operator=(const TLanguageCharMapsList&) = delete;

  TCollationMap GetMap(std::uint16_t language_id, std::uint16_t sort_id);
  std::size_t Count() const;

 private:
  struct TEntry {
    std::uint16_t language_id;
    std::uint16_t sort_id;
    TCollationMap map;
  };
  mutable std::mutex lock_;
  std::vector<TEntry> entries_;
};

// Builds a locale's map without caching it.
TCollationMap BuildCollationMap(std::uint16_t language_id, std::uint16_t sort_id);
// Copies the locale's map from the process-wide cache (building it at the
// first request). Before InitializeCollations the map is built uncached.
void GetCollationMap(std::uint16_t language_id, std::uint16_t sort_id, std::uint8_t* dest);
TCollationMap GetCollationMap(std::uint16_t language_id, std::uint16_t sort_id);

// Creates the collation map cache and the format-settings lock (the support
// library's start calls it); a second call does nothing. FinalizeCollations
// frees the lock and then the cache.
void InitializeCollations();
void FinalizeCollations();

// ---------------------------------------------------------------- number and date formats

// A locale's number and date formats. Format strings use the engine's
// date-time format letters (d, m/M, y, h, n, s, AMPM); day names start on
// Sunday.
struct TLocaleFormatSettings {
  std::string CurrencyString;
  int CurrencyFormat = 0;
  int NegCurrFormat = 0;
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  int CurrencyDecimals = 2;
  char DateSeparator = '-';
  std::string ShortDateFormat = "yyyy-mm-dd";
  std::string LongDateFormat = "dddd, mmmm dd, yyyy";
  char TimeSeparator = ':';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string ShortTimeFormat = "hh:mm";
  std::string LongTimeFormat = "hh:mm:ss";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

  bool operator==(const TLocaleFormatSettings&) const = default;
};

// The locale's formats. Language 0 gives the engine's fixed neutral formats
// (the defaults of TLocaleFormatSettings above). Otherwise every value comes
// from the locale's data (never from the user's settings); a value that
// cannot be read, or has no Windows-1252 form, takes its default.
void GetLocaleFormatSettings(std::uint16_t language_id, std::uint16_t sort_id,
                             TLocaleFormatSettings& settings);
TLocaleFormatSettings GetLocaleFormatSettings(std::uint16_t language_id, std::uint16_t sort_id);

// The process's current formats, which the engine's text conversions read.
// They start as the neutral formats of language 0. Code that changes them
// for a while holds the format-settings lock around the change.
void SaveFormatSettings(TLocaleFormatSettings& settings);
void ApplyFormatSettings(const TLocaleFormatSettings& settings);
TLocaleFormatSettings CurrentFormatSettings();

// Enter and leave the format-settings lock (recursive). Raises
// ENGINE_NOTINITIALIZED before InitializeCollations.
void LockFormatSettings();
void UnlockFormatSettings();

// Holds the format-settings lock for its lifetime.
class TFormatSettingsLock {
 public:
  TFormatSettingsLock() { LockFormatSettings(); }
  ~TFormatSettingsLock() { UnlockFormatSettings(); }
  TFormatSettingsLock(const TFormatSettingsLock&) = delete;
  TFormatSettingsLock& operator=(const TFormatSettingsLock&) = delete;
};

// Works in a table's formats for its lifetime: takes the lock, saves the
// current formats and applies the locale's; the destructor restores the
// saved formats (also when the work failed) and releases the lock.
class TLocaleFormatScope {
 public:
  TLocaleFormatScope(std::uint16_t language_id, std::uint16_t sort_id);
  ~TLocaleFormatScope();
  TLocaleFormatScope(const TLocaleFormatScope&) = delete;
  TLocaleFormatScope& operator=(const TLocaleFormatScope&) = delete;

 private:
  TFormatSettingsLock lock_;
  TLocaleFormatSettings saved_;
};

}  // namespace engine
