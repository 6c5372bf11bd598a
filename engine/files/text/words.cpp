/*
 * Cuts a text into counted words and builds the index key of a single word. Splitting works with
 * the character sets its caller passes, which may be the defaults built here; it does not filter
 * out stop words. Listed words keep their spelling, and only the key is upper-cased. Both steps
 * cut at the same length, so a split word fits its key whole.
 */
#include "engine/files/text/words.h"

#include <algorithm>
#include <cstring>

#include "engine/files/text/keys.h"

namespace engine {
namespace {

constexpr const char* kDefaultStopWords[kDefaultStopWordCount] = {
    "A",  "AN",   "AND", "BE",   "FOR", "HOW", "IN",   "IS",   "IT",    "OF",  "ON",
    "OR", "THAT", "THE", "THIS", "TO",  "WAS", "WHAT", "WHEN", "WHICH", "WHY", "WILL"};

// Needs a sorted list: on a miss, the index left by Find is where Insert puts the word.
void AddWord(TLanguageStringList& words, const std::string& word) {
  std::size_t index = 0;
  if (words.Find(word, index)) {
    words.SetValue(index, std::min(kMaxWordCount, words.Value(index) + 1));
  } else {
    words.Insert(index, word, 1);
  }
}

}  // namespace

TCharSet DefaultSpaceChars() {
  TCharSet set;
  set.IncludeRange(1, 32);
  set.IncludeRange(42, 47);
  set.IncludeRange(58, 62);
  set.Include(92);
  set.Include(96);
  return set;
}

TCharSet DefaultIncludeChars() {
  TCharSet set;
  set.IncludeRange('0', '9');
  set.IncludeRange('A', 'Z');
  set.IncludeRange('a', 'z');
  set.Include('_');
  set.IncludeRange(128, 254);
  return set;
}

void InitTextIndexDefaults(TLanguageStringList& stop_words, TCharSet& space_chars, TCharSet& include_chars) {
  stop_words.Clear();
  stop_words.Reserve(kDefaultStopWordCount);
  for (const char* word : kDefaultStopWords) stop_words.Add(word);
  space_chars = DefaultSpaceChars();
  include_chars = DefaultIncludeChars();
}

void SplitTextIndexWords(std::string_view text, TLanguageStringList& words, bool wildcards,
                         const TCharSet& include_chars, const TCharSet& space_chars) {
  words.Clear();
  words.SetAcceptDuplicates(false);
  words.SetSorted(true);
  std::string word;
  word.reserve(kMaxWordLength);
  for (const char c : text) {
    const bool star = wildcards && c == '*';
    // A character in neither set vanishes without ending the word: with the default sets "don't"
    // becomes "dont". The space test comes first, so a character in both sets ends the word.
    if (!space_chars.Contains(c) || star) {
      // A 70-letter word keeps 61 letters; the other 9 are skipped and start no new word.
      if ((include_chars.Contains(c) || star) && word.size() < kMaxWordLength) word += c;
    } else if (!word.empty()) {
      AddWord(words, word);
      word.clear();
    }
  }
  if (!word.empty()) AddWord(words, word);
}

std::string CharSetToText(const TCharSet& set) {
  std::string text;
  // Starts at 1, so a set holding character 0 loses it when turned into text and back.
  for (unsigned c = 1; c <= 255; ++c) {
    if (set.Contains(static_cast<std::uint8_t>(c))) text += static_cast<char>(c);
  }
  return text;
}

TCharSet TextToCharSet(std::string_view text) {
  TCharSet set;
  for (const char c : text) set.Include(static_cast<std::uint8_t>(c));
  return set;
}

void BuildTextIndexKey(std::uint16_t language_id, std::uint16_t sort_id, std::uint16_t field_number,
                       std::string_view word, std::int32_t record_id, std::uint8_t* key) {
  std::memset(key, 0, kTextIndexKeySize);
  key[0] = 1;
  EncodeWordKey(field_number, key + 1);
  char area[kMaxWordLength] = {};
  const std::size_t length = std::min(word.size(), kMaxWordLength);
  std::memcpy(area, word.data(), length);
  UpperCaseLocale(language_id, sort_id, std::span<char>(area, length));
  // Copies the whole zero-filled area, so the word part ends at 3 + 61 = 64, where the record id
  // begins.
  std::memcpy(key + kTextIndexWordOffset, area, kMaxWordLength);
  EncodeInt32Key(record_id, key + kTextIndexRecordIdOffset);
}

}  // namespace engine
