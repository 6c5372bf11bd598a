// Language ids to ICU locales, and the cache of configured collators.
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>

#include <unicode/uloc.h>

#include "engine/base/languages.h"
#include "engine/files/text/collation_internal.h"

namespace engine::collation_detail {
namespace {

struct TLocaleName {
  std::uint16_t language_id;
  const char* locale;
};

// The ICU locale of each table language. Spanish (Castilian) is the
// traditional Spanish order (ch and ll are letters of their own); Spanish
// (Modern) is the current one.
constexpr TLocaleName kLocaleNames[] = {
    {0x0436, "af_ZA"},                        // Afrikaans
    {0x041C, "sq_AL"},                        // Albanian
    {0x0401, "ar_SA"},                        // Arabic (Saudi Arabia)
    {0x0801, "ar_IQ"},                        // Arabic (Iraq)
    {0x0C01, "ar_EG"},                        // Arabic (Egypt)
    {0x1001, "ar_LY"},                        // Arabic (Libya)
    {0x1401, "ar_DZ"},                        // Arabic (Algeria)
    {0x1801, "ar_MA"},                        // Arabic (Morocco)
    {0x1C01, "ar_TN"},                        // Arabic (Tunisia)
    {0x2001, "ar_OM"},                        // Arabic (Oman)
    {0x2401, "ar_YE"},                        // Arabic (Yemen)
    {0x2801, "ar_SY"},                        // Arabic (Syria)
    {0x2C01, "ar_JO"},                        // Arabic (Jordan)
    {0x3001, "ar_LB"},                        // Arabic (Lebanon)
    {0x3401, "ar_KW"},                        // Arabic (Kuwait)
    {0x3801, "ar_AE"},                        // Arabic (U.A.E)
    {0x3C01, "ar_BH"},                        // Arabic (Bahrain)
    {0x4001, "ar_QA"},                        // Arabic (Qatar)
    {0x042D, "eu_ES"},                        // Basque
    {0x0423, "be_BY"},                        // Belarusian
    {0x0402, "bg_BG"},                        // Bulgarian
    {0x0403, "ca_ES"},                        // Catalan
    {0x041A, "hr_HR"},                        // Croatian
    {0x0405, "cs_CZ"},                        // Czech
    {0x0406, "da_DK"},                        // Danish
    {0x0413, "nl_NL"},                        // Dutch (Standard)
    {0x0813, "nl_BE"},                        // Dutch (Belgian)
    {0x0409, "en_US"},                        // English (USA)
    {0x0809, "en_GB"},                        // English (UK)
    {0x0C09, "en_AU"},                        // English (Australian)
    {0x1009, "en_CA"},                        // English (Canadian)
    {0x1409, "en_NZ"},                        // English (New Zealand)
    {0x1809, "en_IE"},                        // English (Irish)
    {0x1C09, "en_ZA"},                        // English (South Africa)
    {0x2009, "en_JM"},                        // English (Jamaica)
    {0x2409, "en_029"},                       // English (Caribbean)
    {0x2809, "en_BZ"},                        // English (Belize)
    {0x2C09, "en_TT"},                        // English (Trinidad)
    {0x0425, "et_EE"},                        // Estonian
    {0x0438, "fo_FO"},                        // Faeroese
    {0x0429, "fa_IR"},                        // Farsi
    {0x040B, "fi_FI"},                        // Finnish
    {0x040C, "fr_FR"},                        // French (Standard)
    {0x080C, "fr_BE"},                        // French (Belgian)
    {0x0C0C, "fr_CA"},                        // French (Canadian)
    {0x100C, "fr_CH"},                        // French (Swiss)
    {0x140C, "fr_LU"},                        // French (Luxembourg)
    {0x0407, "de_DE"},                        // German (Standard)
    {0x0807, "de_CH"},                        // German (Swiss)
    {0x0C07, "de_AT"},                        // German (Austrian)
    {0x1007, "de_LU"},                        // German (Luxembourg)
    {0x1407, "de_LI"},                        // German (Liechtenstein)
    {0x0408, "el_GR"},                        // Greek
    {0x040D, "he_IL"},                        // Hebrew
    {0x040E, "hu_HU"},                        // Hungarian
    {0x040F, "is_IS"},                        // Icelandic
    {0x0421, "id_ID"},                        // Indonesian
    {0x0410, "it_IT"},                        // Italian (Standard)
    {0x0810, "it_CH"},                        // Italian (Swiss)
    {0x0426, "lv_LV"},                        // Latvian
    {0x0427, "lt_LT"},                        // Lithuanian
    {0x0414, "nb_NO"},                        // Norwegian (Bokmal)
    {0x0814, "nn_NO"},                        // Norwegian (Nynorsk)
    {0x0415, "pl_PL"},                        // Polish
    {0x0816, "pt_PT"},                        // Portuguese (Standard)
    {0x0416, "pt_BR"},                        // Portuguese (Brazilian)
    {0x0418, "ro_RO"},                        // Romanian
    {0x0419, "ru_RU"},                        // Russian
    {0x081A, "sr_Latn_CS"},                   // Serbian (Latin)
    {0x0C1A, "sr_Cyrl_CS"},                   // Serbian (Cyrillic)
    {0x041B, "sk_SK"},                        // Slovak
    {0x0424, "sl_SI"},                        // Slovenian
    {0x040A, "es_ES@collation=traditional"},  // Spanish (Castilian)
    {0x080A, "es_MX"},                        // Spanish (Mexican)
    {0x0C0A, "es_ES"},                        // Spanish (Modern)
    {0x100A, "es_GT"},                        // Spanish (Guatemala)
    {0x140A, "es_CR"},                        // Spanish (Costa Rica)
    {0x180A, "es_PA"},                        // Spanish (Panama)
    {0x1C0A, "es_DO"},                        // Spanish (Dominican Republic)
    {0x200A, "es_VE"},                        // Spanish (Venezuela)
    {0x240A, "es_CO"},                        // Spanish (Colombia)
    {0x280A, "es_PE"},                        // Spanish (Peru)
    {0x2C0A, "es_AR"},                        // Spanish (Argentina)
    {0x300A, "es_EC"},                        // Spanish (Ecuador)
    {0x340A, "es_CL"},                        // Spanish (Chile)
    {0x380A, "es_UY"},                        // Spanish (Uruguay)
    {0x3C0A, "es_PY"},                        // Spanish (Paraguay)
    {0x400A, "es_BO"},                        // Spanish (Bolivia)
    {0x440A, "es_SV"},                        // Spanish (El Salvador)
    {0x480A, "es_HN"},                        // Spanish (Honduras)
    {0x4C0A, "es_NI"},                        // Spanish (Nicaragua)
    {0x500A, "es_PR"},                        // Spanish (Puerto Rico)
    {0x041D, "sv_SE"},                        // Swedish (Standard)
    {0x081D, "sv_FI"},                        // Swedish (Finland)
    {0x041E, "th_TH"},                        // Thai
    {0x041F, "tr_TR"},                        // Turkish
    {0x0422, "uk_UA"},                        // Ukranian
    {0x042A, "vi_VN"},                        // Vietnamese
};

// The German phone book order: umlauts sort as the vowel followed by "e".
// The region-neutral German tailoring is the one that makes "ä" equal "ae".
constexpr const char* kGermanPhoneBookLocale = "de@collation=phonebook";

std::string KnownLocaleName(std::uint16_t language_id) {
  for (const auto& entry : kLocaleNames) {
    if (entry.language_id == language_id) return entry.locale;
  }
  return {};
}

struct TCollatorCache {
  std::shared_mutex lock;
  // Key: language id, sort id and the case-insensitive flag. A null entry
  // remembers a locale whose collation could not be loaded.
  std::map<std::uint64_t, std::unique_ptr<icu::Collator>> collators;
};

TCollatorCache& Cache() {
  // Never destroyed: comparisons may still run while static objects of other
  // modules are torn down at exit.
  static auto* cache = new TCollatorCache;
  return *cache;
}

std::unique_ptr<icu::Collator> OpenCollator(const std::string& locale_name, bool case_insensitive) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale(locale_name.c_str()), status));
  if (U_FAILURE(status) || !collator) return nullptr;
  collator->setStrength(icu::Collator::PRIMARY);
  collator->setAttribute(UCOL_CASE_LEVEL, case_insensitive ? UCOL_OFF : UCOL_ON, status);
  collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

}  // namespace

std::string CollationLocaleName(std::uint16_t language_id, std::uint16_t sort_id) {
  if (language_id == 0) return {};
  if (sort_id == kGermanPhoneBookSortId) {
    // Only the German table languages offer it.
    if (GetSortOrderNames(language_id).size() > kGermanPhoneBookSortId) return kGermanPhoneBookLocale;
    return {};
  }
  if (sort_id != kDefaultSortId) return {};
  std::string name = KnownLocaleName(language_id);
  if (!name.empty()) return name;
  // A language id outside the table list: whatever ICU knows of it.
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getLocaleForLCID(language_id, buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string FormatLocaleName(std::uint16_t language_id) {
  const std::string name = CollationLocaleName(language_id, kDefaultSortId);
  if (name.empty()) return {};
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getBaseName(name.c_str(), buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

const icu::Collator* GetCollator(std::uint16_t language_id, std::uint16_t sort_id, bool case_insensitive) {
  const std::uint64_t key = (static_cast<std::uint64_t>(language_id) << 17) |
                            (static_cast<std::uint64_t>(sort_id) << 1) | (case_insensitive ? 1u : 0u);
  // The last collator this thread used: collators are never freed, so the
  // pointer stays valid and the common case takes no lock.
  thread_local std::uint64_t last_key = ~std::uint64_t{0};
  thread_local const icu::Collator* last_collator = nullptr;
  if (key == last_key) return last_collator;

  TCollatorCache& cache = Cache();
  const icu::Collator* found = nullptr;
  bool known = false;
  {
    std::shared_lock read(cache.lock);
    auto it = cache.collators.find(key);
    if (it != cache.collators.end()) {
      known = true;
      found = it->second.get();
    }
  }
  if (!known) {
    std::unique_lock write(cache.lock);
    auto it = cache.collators.find(key);
    if (it == cache.collators.end()) {
      const std::string name = CollationLocaleName(language_id, sort_id);
      it = cache.collators.emplace(key, name.empty() ? nullptr : OpenCollator(name, case_insensitive)).first;
    }
    found = it->second.get();
  }
  last_key = key;
  last_collator = found;
  return found;
}

}  // namespace engine::collation_detail
