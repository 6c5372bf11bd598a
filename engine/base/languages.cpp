/*
 * Resolves language names and sort order names to their numeric ids by linear scans over one
 * constant table. Name lookups go through FindByName and the ASCII-only comparison in SameName,
 * while id lookups go through FindLanguageById. The sort order functions build on
 * GetSortOrderNames, which decides what a language offers from its position in the table, so the
 * order of the entries matters as well as their contents. There is no mutable state, so calls can
 * come in any order and from several threads.
 */
#include "engine/base/languages.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// The count must match the rows: a surplus row fails to compile, but a missing one leaves a last
// entry with an empty name and id 0, which an empty search name would then match.
constexpr std::array<TLanguageEntry, 99> kLanguages{{
    {"ANSI Standard", 0x0000},
    {"Afrikaans", 0x0436},
    {"Albanian", 0x041C},
    {"Arabic (Saudi Arabia)", 0x0401},
    {"Arabic (Iraq)", 0x0801},
    {"Arabic (Egypt)", 0x0C01},
    {"Arabic (Libya)", 0x1001},
    {"Arabic (Algeria)", 0x1401},
    {"Arabic (Morocco)", 0x1801},
    {"Arabic (Tunisia)", 0x1C01},
    {"Arabic (Oman)", 0x2001},
    {"Arabic (Yemen)", 0x2401},
    {"Arabic (Syria)", 0x2801},
    {"Arabic (Jordan)", 0x2C01},
    {"Arabic (Lebanon)", 0x3001},
    {"Arabic (Kuwait)", 0x3401},
    {"Arabic (U.A.E)", 0x3801},
    {"Arabic (Bahrain)", 0x3C01},
    {"Arabic (Qatar)", 0x4001},
    {"Basque", 0x042D},
    {"Belarusian", 0x0423},
    {"Bulgarian", 0x0402},
    {"Catalan", 0x0403},
    {"Croatian", 0x041A},
    {"Czech", 0x0405},
    {"Danish", 0x0406},
    {"Dutch (Standard)", 0x0413},
    {"Dutch (Belgian)", 0x0813},
    {"English (USA)", 0x0409},
    {"English (UK)", 0x0809},
    {"English (Australian)", 0x0C09},
    {"English (Canadian)", 0x1009},
    {"English (New Zealand)", 0x1409},
    {"English (Irish)", 0x1809},
    {"English (South Africa)", 0x1C09},
    {"English (Jamaica)", 0x2009},
    {"English (Caribbean)", 0x2409},
    {"English (Belize)", 0x2809},
    {"English (Trinidad)", 0x2C09},
    {"Estonian", 0x0425},
    {"Faeroese", 0x0438},
    {"Farsi", 0x0429},
    {"Finnish", 0x040B},
    {"French (Standard)", 0x040C},
    {"French (Belgian)", 0x080C},
    {"French (Canadian)", 0x0C0C},
    {"French (Swiss)", 0x100C},
    {"French (Luxembourg)", 0x140C},
    {"German (Standard)", 0x0407},
    {"German (Swiss)", 0x0807},
    {"German (Austrian)", 0x0C07},
    {"German (Luxembourg)", 0x1007},
    {"German (Liechtenstein)", 0x1407},
    {"Greek", 0x0408},
    {"Hebrew", 0x040D},
    {"Hungarian", 0x040E},
    {"Icelandic", 0x040F},
    {"Indonesian", 0x0421},
    {"Italian (Standard)", 0x0410},
    {"Italian (Swiss)", 0x0810},
    {"Latvian", 0x0426},
    {"Lithuanian", 0x0427},
    {"Norwegian (Bokmal)", 0x0414},
    {"Norwegian (Nynorsk)", 0x0814},
    {"Polish", 0x0415},
    {"Portuguese (Standard)", 0x0816},
    {"Portuguese (Brazilian)", 0x0416},
    {"Romanian", 0x0418},
    {"Russian", 0x0419},
    {"Serbian (Latin)", 0x081A},
    {"Serbian (Cyrillic)", 0x0C1A},
    {"Slovak", 0x041B},
    {"Slovenian", 0x0424},
    {"Spanish (Castilian)", 0x040A},
    {"Spanish (Mexican)", 0x080A},
    {"Spanish (Modern)", 0x0C0A},
    {"Spanish (Guatemala)", 0x100A},
    {"Spanish (Costa Rica)", 0x140A},
    {"Spanish (Panama)", 0x180A},
    {"Spanish (Dominican Republic)", 0x1C0A},
    {"Spanish (Venezuela)", 0x200A},
    {"Spanish (Colombia)", 0x240A},
    {"Spanish (Peru)", 0x280A},
    {"Spanish (Argentina)", 0x2C0A},
    {"Spanish (Ecuador)", 0x300A},
    {"Spanish (Chile)", 0x340A},
    {"Spanish (Uruguay)", 0x380A},
    {"Spanish (Paraguay)", 0x3C0A},
    {"Spanish (Bolivia)", 0x400A},
    {"Spanish (El Salvador)", 0x440A},
    {"Spanish (Honduras)", 0x480A},
    {"Spanish (Nicaragua)", 0x4C0A},
    {"Spanish (Puerto Rico)", 0x500A},
    {"Swedish (Standard)", 0x041D},
    {"Swedish (Finland)", 0x081D},
    {"Thai", 0x041E},
    {"Turkish", 0x041F},
    {"Ukranian", 0x0422},
    {"Vietnamese", 0x042A},
}};

// Positions of "German (Standard)" .. "German (Liechtenstein)".
constexpr std::size_t kFirstGerman = 48;
constexpr std::size_t kLastGerman = 52;
// Adding or removing a row before or among the German ones shifts these positions and stops the
// build here until both constants are adjusted.
static_assert(kLanguages[kFirstGerman].name == "German (Standard)");
static_assert(kLanguages[kLastGerman].name == "German (Liechtenstein)");

// Language and sort order names are plain ASCII; case folding of the other
// Windows-1252 letters can never make them match one of these names.
bool SameName(std::string_view a, std::string_view b) {
  // Equal length is what lets the loop index b with a's positions. Nothing is trimmed, so a
  // trailing space makes a name unknown.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Returns a pointer rather than an id so that callers can tell an unknown name (null) from "ANSI
// Standard", whose id is 0. The pointer refers to the constant table and stays valid.
const TLanguageEntry* FindByName(std::string_view name) {
  for (const auto& entry : kLanguages) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const TLanguageEntry> LanguageList() { return kLanguages; }

const TLanguageEntry* FindLanguageById(std::uint16_t language_id) {
  for (const auto& entry : kLanguages) {
    if (entry.language_id == language_id) return &entry;
  }
  return nullptr;
}

bool IsValidLanguage(std::string_view name) { return FindByName(name) != nullptr; }

// A result of 0 is ambiguous, since "ANSI Standard" and an unknown name both give it;
// IsValidLanguage tells them apart.
std::uint16_t GetLanguageId(std::string_view name) {
  const TLanguageEntry* entry = FindByName(name);
  return entry ? entry->language_id : 0;
}

std::vector<std::string_view> GetSortOrderNames(std::uint16_t language_id) {
  // The default order must come first and the phone book order second, because GetSortOrderId
  // returns the position as the id, matching kDefaultSortId and kGermanPhoneBookSortId.
  std::vector<std::string_view> names{kDefaultSortOrderName};
  const TLanguageEntry* entry = FindLanguageById(language_id);
  if (entry) {
    // The entry's distance from the start of the table is its position: 0x0C07 is at 50, within 48
    // to 52, and gets both orders, while 0x0409 is at 28 and gets the default alone.
    const auto position = static_cast<std::size_t>(entry - kLanguages.data());
    if (position >= kFirstGerman && position <= kLastGerman) names.push_back(kGermanPhoneBookSortOrderName);
  }
  return names;
}

bool IsValidSortOrder(std::uint16_t language_id, std::string_view sort_name) {
  for (std::string_view name : GetSortOrderNames(language_id)) {
    if (SameName(name, sort_name)) return true;
  }
  return false;
}

std::uint16_t GetSortOrderId(std::uint16_t language_id, std::string_view sort_name) {
  const auto names = GetSortOrderNames(language_id);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameName(names[i], sort_name)) return static_cast<std::uint16_t>(i);
  }
  // Same value as the default order's id: the phone book order gives 1 for 0x0407 but 0 for
  // 0x0409, so IsValidSortOrder is needed to detect a name the language does not offer.
  return 0;
}

}  // namespace engine
