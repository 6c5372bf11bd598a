/*
 * Checks how text is cut into counted words for a text index and how those words become index
 * keys. The defaults supply a set of separating characters and a set of word characters; a
 * character in neither is dropped without ending the word. Words then go into a list whose
 * language decides which spellings count as equal and in what order they stand. The key tests fix
 * the exact byte layout, because the order of the stored bytes must follow the order of the
 * values.
 */
#include "engine/files/text/words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/files/text/codepage.h"
#include "engine/files/text/keys.h"

namespace engine {
namespace {

using WordCounts = std::vector<std::pair<std::string, std::uint32_t>>;

// Returns the words in the list's own order with their counts. The stop words are loaded but not
// passed to the splitter, so "The" still appears in the results.
WordCounts Split(std::string_view text, bool wildcards = false, std::uint16_t language_id = 0) {
  TLanguageStringList stop_words(language_id, 0);
  TCharSet spaces;
  TCharSet includes;
  // Must run before the split, since it fills the two character sets that the splitter reads.
  InitTextIndexDefaults(stop_words, spaces, includes);
  TLanguageStringList words(language_id, 0);
  SplitTextIndexWords(text, words, wildcards, includes, spaces);
  WordCounts out;
  for (const auto& item : words.Items()) out.emplace_back(item.text, item.value);
  return out;
}

TEST(TextIndexWords, Defaults) {
  TLanguageStringList stop_words;
  // An earlier entry must be gone afterwards: the defaults replace the list rather than add to it.
  stop_words.Add("leftover");
  TCharSet spaces;
  TCharSet includes;
  InitTextIndexDefaults(stop_words, spaces, includes);
  const std::vector<std::string> expected{"A",   "AN",   "AND",  "BE",    "FOR",  "HOW", "IN",   "IS",
                                          "IT",  "OF",   "ON",   "OR",    "THAT", "THE", "THIS", "TO",
                                          "WAS", "WHAT", "WHEN", "WHICH", "WHY",  "WILL"};
  ASSERT_EQ(stop_words.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(stop_words[i], expected[i]);

  // An int counter, since an 8-bit one would wrap after 255 and never end the loop. Codes such as
  // 0, 33 and 255 belong to neither set.
  for (int c = 0; c < 256; ++c) {
    const bool space =
        (c >= 1 && c <= 32) || (c >= 42 && c <= 47) || (c >= 58 && c <= 62) || c == 92 || c == 96;
    const bool include = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         c == '_' || (c >= 128 && c <= 254);
    EXPECT_EQ(spaces.Contains(static_cast<std::uint8_t>(c)), space) << c;
    EXPECT_EQ(includes.Contains(static_cast<std::uint8_t>(c)), include) << c;
  }
  // A sorted stop-word list takes them in the collation's order, so that
  // Find works on it.
  TLanguageStringList sorted(0x0409, 0);
  // Sorting is turned on before the words are added, so they are placed in collation order as they
  // arrive.
  sorted.SetSorted(true);
  InitTextIndexDefaults(sorted, spaces, includes);
  std::size_t index = 0;
  EXPECT_TRUE(sorted.Find("the", index));
  EXPECT_EQ(sorted[index], "THE");
}

TEST(TextIndexWords, SplitsAndCountsIgnoringCase) {
  // Spellings that differ only in case are one word, kept in the form seen first: "The" with a
  // count of 2.
  EXPECT_EQ(Split("The quick-brown fox, the END."),
            (WordCounts{{"brown", 1}, {"END", 1}, {"fox", 1}, {"quick", 1}, {"The", 2}}));
  EXPECT_EQ(Split("don't stop"), (WordCounts{{"dont", 1}, {"stop", 1}}));  // apostrophe dropped
  EXPECT_EQ(Split("well-known"), (WordCounts{{"known", 1}, {"well", 1}}));
  EXPECT_EQ(Split(" \t\r\n*+,-./:;<=>\\`"), WordCounts{});
  EXPECT_EQ(Split(""), WordCounts{});
  EXPECT_EQ(Split("x"), (WordCounts{{"x", 1}}));
  EXPECT_EQ(Split("!!!"), WordCounts{});  // neither space nor include: dropped
  EXPECT_EQ(Split("a!b c"), (WordCounts{{"ab", 1}, {"c", 1}}));
  // The length of 8 is given because the text holds a zero byte, where a plain C string would end.
  EXPECT_EQ(Split(std::string("ab\0cd ab", 8)),
            (WordCounts{{"ab", 1}, {"abcd", 1}}));  // zero dropped, not an end
  // Without a locale "Ó" upper-cases to a byte above "O".
  EXPECT_EQ(Split(Utf8ToAnsi("Camión camion CAMIÓN")),
            (WordCounts{{"camion", 1}, {Utf8ToAnsi("Camión"), 2}}));
  // With a locale, accents are ignored as well: one word.
  EXPECT_EQ(Split(Utf8ToAnsi("Camión camion CAMIÓN"), false, 0x0C0A),
            (WordCounts{{Utf8ToAnsi("Camión"), 3}}));
  // The collation's order: traditional Spanish puts "ch" after "cu".
  EXPECT_EQ(Split("chico cuna", false, 0x040A), (WordCounts{{"cuna", 1}, {"chico", 1}}));
  EXPECT_EQ(Split("chico cuna", false, 0x0C0A), (WordCounts{{"chico", 1}, {"cuna", 1}}));
}

TEST(TextIndexWords, LongWordsKeepTheirFirst61Characters) {
  // The two words differ only after character 61, so cutting them makes them equal and they count
  // as one word seen twice.
  std::string word;
  for (int i = 0; i < 70; ++i) word += static_cast<char>('a' + i % 26);
  const WordCounts words = Split(word + " " + word.substr(0, 61) + "zz");
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].first, word.substr(0, kMaxWordLength));
  EXPECT_EQ(words[0].second, 2u);
}

TEST(TextIndexWords, Wildcards) {
  // The asterisk normally separates words, as in "da*ta"; with wildcards on it becomes part of the
  // word.
  EXPECT_EQ(Split("data*", true), (WordCounts{{"data*", 1}}));
  EXPECT_EQ(Split("data*", false), (WordCounts{{"data", 1}}));
  EXPECT_EQ(Split("da*ta x", false), (WordCounts{{"da", 1}, {"ta", 1}, {"x", 1}}));
  EXPECT_EQ(Split("*", true), (WordCounts{{"*", 1}}));
  EXPECT_EQ(Split("*", false), WordCounts{});
}

TEST(TextIndexWords, CountsStopAt65535) {
  std::string text;
  text.reserve(70000 * 3);
  // 70000 repeats go past the 16-bit limit. The count must stay at its maximum; a wrapping one
  // would show 4464.
  for (int i = 0; i < 70000; ++i) text += "ab ";
  const WordCounts words = Split(text);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].second, kMaxWordCount);
}

TEST(TextIndexWords, CharSetText) {
  // Characters are written in ascending code order: 32 from the range 1 to 32 and 13 others make
  // 45.
  const std::string text = CharSetToText(DefaultSpaceChars());
  std::string expected;
  for (int c = 1; c <= 32; ++c) expected += static_cast<char>(c);
  for (int c : {42, 43, 44, 45, 46, 47, 58, 59, 60, 61, 62, 92, 96}) expected += static_cast<char>(c);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.size(), 45u);
  EXPECT_EQ(TextToCharSet(text), DefaultSpaceChars());

  TCharSet all;
  // Code 0 is in this set but is lost in the text, so a set that holds it does not survive a round
  // trip.
  all.IncludeRange(0, 255);
  const std::string every = CharSetToText(all);
  EXPECT_EQ(every.size(), 255u);  // code 0 is never written
  EXPECT_EQ(static_cast<unsigned char>(every.front()), 1);
  EXPECT_EQ(static_cast<unsigned char>(every.back()), 255);
  EXPECT_EQ(CharSetToText(TCharSet{}), "");
  EXPECT_TRUE(TextToCharSet("").Empty());
  // Repeated characters merge and the order of the input is lost.
  EXPECT_EQ(CharSetToText(TextToCharSet("cabbage")), "abceg");
}

TEST(TextIndexWords, KeyLayout) {
  std::uint8_t key[kTextIndexKeySize + 4];
  // The filler exposes bytes the builder leaves unset, and the four spare bytes at the end reveal
  // a write past the key.
  std::fill(std::begin(key), std::end(key), 0xEE);
  BuildTextIndexKey(0, 0, 3, Utf8ToAnsi("camión"), -1, key);
  EXPECT_EQ(key[0], 1);
  EXPECT_EQ(DecodeWordKey(key + 1), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key + 3), 6), Utf8ToAnsi("CAMIÓN"));
  // The word is upper-cased and padded with zeros up to byte 63, so leftovers in the buffer can't
  // make equal words give different keys.
  for (std::size_t i = 9; i < 64; ++i) EXPECT_EQ(key[i], 0) << i;
  EXPECT_EQ(DecodeInt32Key(key + 64), -1);
  // -1 is FFFFFFFF; with the sign bit flipped it starts with 7F. That puts negative numbers before
  // positive ones when keys are compared byte by byte.
  EXPECT_EQ(key[64], 0x7F);
  EXPECT_EQ(key[kTextIndexKeySize], 0xEE);  // nothing written past the key

  // Longer than the 61 bytes between offsets 3 and 63; uncut, it would run into the number at
  // offset 64.
  const std::string long_word(70, 'w');
  BuildTextIndexKey(0x0409, 0, 0x0102, long_word, 0x01020304, key);
  // The high byte comes first, so comparing bytes gives the same order as comparing the numbers.
  EXPECT_EQ(key[1], 0x01);
  EXPECT_EQ(key[2], 0x02);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key + 3), 61), std::string(61, 'W'));
  EXPECT_EQ(DecodeInt32Key(key + 64), 0x01020304);
}

}  // namespace
}  // namespace engine
