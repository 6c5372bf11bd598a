// Private to the collation module: the ICU side of the locale services.
#pragma once

#include <cstdint>
#include <string>

#include <unicode/coll.h>

namespace engine::collation_detail {

// The ICU locale whose collation a (language id, sort id) uses, or the empty
// text when that pair names no collation (unknown language, or a sort id the
// language does not offer).
std::string CollationLocaleName(std::uint16_t language_id, std::uint16_t sort_id);
// The ICU locale whose number and date formats a language id uses (the
// collation keyword left out); empty when unknown.
std::string FormatLocaleName(std::uint16_t language_id);

// The shared collator of a locale, configured once (primary strength, case
// level on unless `case_insensitive`, punctuation non-ignorable) and never
// changed afterwards, so the const comparisons may run on any thread.
// nullptr when the locale's collation cannot be loaded.
const icu::Collator* GetCollator(std::uint16_t language_id, std::uint16_t sort_id, bool case_insensitive);

// The format-settings lock's lifetime (InitializeCollations and
// FinalizeCollations call these).
void CreateFormatSettingsLock();
void FreeFormatSettingsLock();

}  // namespace engine::collation_detail
