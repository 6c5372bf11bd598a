// Table languages and sort orders: the engine's fixed list of language names
// with their language ids, the sort orders each language offers, and the
// lookups that turn the names users write (LANGUAGE and SORT clauses) into the
// ids stored in a table's data file header.
//
// A language id is a 16-bit Windows language identifier (primary language in
// the low 10 bits, sub-language above); 0 means "no locale" (byte order).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct TLanguageEntry {
  std::string_view name;
  std::uint16_t language_id;
};

// The 99 languages in list order (position 0 is "ANSI Standard", id 0). The
// list is constant data: it lives for the whole process and needs no lock.
std::span<const TLanguageEntry> LanguageList();

// The first entry with that language id, or nullptr.
const TLanguageEntry* FindLanguageById(std::uint16_t language_id);

inline constexpr std::string_view kDefaultSortOrderName = "Default Order";
inline constexpr std::string_view kGermanPhoneBookSortOrderName = "German Phone Book Order";
inline constexpr std::uint16_t kDefaultSortId = 0;
inline constexpr std::uint16_t kGermanPhoneBookSortId = 1;

// True when some entry's name equals `name`, ignoring case.
bool IsValidLanguage(std::string_view name);
// The id of the first entry named `name` (ignoring case); 0 when none is.
std::uint16_t GetLanguageId(std::string_view name);

// The sort orders the language offers; position i has sort id i. Every
// language (also an id no entry has) offers "Default Order"; the five German
// languages also offer "German Phone Book Order".
std::vector<std::string_view> GetSortOrderNames(std::uint16_t language_id);
// True when `sort_name` (ignoring case) is one of the language's sort orders.
bool IsValidSortOrder(std::uint16_t language_id, std::string_view sort_name);
// The sort id of `sort_name` for the language; 0 when it offers no such order.
std::uint16_t GetSortOrderId(std::uint16_t language_id, std::string_view sort_name);

}  // namespace engine
