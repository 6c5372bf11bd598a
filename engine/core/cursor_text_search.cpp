// TDataCursor: cutting texts into words by the table's text-index rules, and
// the word tests of TEXTSEARCH and TEXTOCCURS, which read the text itself
// and never the index.
//
// A word list holds the distinct words of a text, sorted by the table's
// collation with letter case ignored, each with its number of occurrences.
// A search word ending in "*" stands for every word that starts with the
// rest of it; "*" alone stands for every word. Stop words in a search are
// skipped (they are never indexed, so a search cannot ask for them), but a
// prefix search is never treated as a stop word.
#include <algorithm>
#include <limits>

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

bool IsPrefixWord(std::string_view word) { return !word.empty() && word.back() == '*'; }

}  // namespace

void TDataCursor::SplitWords(std::string_view text, bool wildcards, TLanguageStringList& words) {
  LoadTextIndexParams();
  words.SetLocale(language_id_, sort_id_);
  SplitTextIndexWords(text, words, wildcards, include_chars_, space_chars_);
}

bool TDataCursor::IsStopWord(std::string_view word) const {
  std::size_t index = 0;
  return stop_words_.Find(word, index);
}

bool TDataCursor::IsTextIndexField(std::uint16_t field_no) const {
  if (table_ == nullptr || field_no == 0) return false;
  const TEngineIndexDesc index = IndexFile().GetIndexDesc(kTextIndexSlot);
  for (const std::uint16_t number : index.FieldNumbers) {
    if (number == 0) break;
    if (number == field_no) return true;
  }
  return false;
}

bool TDataCursor::TextSearch(std::string_view search, std::string_view text) {
  TLanguageStringList search_words;
  TLanguageStringList text_words;
  SplitWords(search, true, search_words);
  SplitWords(text, false, text_words);
  for (std::size_t i = 0; i < search_words.Count(); ++i) {
    const std::string& word = search_words[i];
    std::size_t index = 0;
    if (IsPrefixWord(word)) {
      const std::string_view prefix(word.data(), word.size() - 1);
      if (!text_words.FindPartial(prefix, index, prefix.size())) return false;
    } else if (!IsStopWord(word) && !text_words.Find(word, index)) {
      return false;
    }
  }
  return true;
}

std::int32_t TDataCursor::TextOccurs(std::string_view search, std::string_view text) {
  TLanguageStringList search_words;
  TLanguageStringList text_words;
  SplitWords(search, true, search_words);
  SplitWords(text, false, text_words);
  // Overlapping prefixes count a text word once per search word: summed
  // wide, the result stops at the largest 32-bit count.
  std::int64_t total = 0;
  for (std::size_t i = 0; i < search_words.Count(); ++i) {
    const std::string& word = search_words[i];
    if (IsPrefixWord(word)) {
      const std::string_view prefix(word.data(), word.size() - 1);
      std::size_t index = 0;
      while (index < text_words.Count() && text_words.FindPartial(prefix, index, prefix.size())) {
        total += text_words.Value(index);
        ++index;
      }
    } else if (!IsStopWord(word)) {
      std::size_t index = 0;
      if (text_words.Find(word, index)) total += text_words.Value(index);
    }
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace engine
