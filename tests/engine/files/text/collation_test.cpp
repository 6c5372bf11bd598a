/*
 * Checks text and character comparison, case mapping and locale ids on Windows-1252 text. With
 * language 0 a comparison goes by bytes; with another language it goes by that language's
 * collation, where accents do not count and case only breaks ties. Most comparison tests run a
 * table of rows through one loop and expect exactly -1, 0 or 1, with kCompareFailed for a sort id
 * the language does not have. Literals with accents go through A first, since the functions take
 * single-byte text.
 */
#include "engine/files/text/collation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/languages.h"
#include "engine/files/text/codepage.h"

namespace engine {
namespace collation_test {

constexpr std::uint16_t kUsEnglish = 0x0409;
// The two Spanish ids share the primary language 0x0A and differ only in the bits above it, yet
// they select different orders for ch and ll.
constexpr std::uint16_t kTraditionalSpanish = 0x040A;
constexpr std::uint16_t kModernSpanish = 0x0C0A;
// Five German ids, and each must offer the phone book order as sort id 1.
constexpr std::uint16_t kGermanIds[] = {0x0407, 0x0807, 0x0C07, 0x1007, 0x1407};

// Windows-1252 text from UTF-8 source literals.
std::string A(const char* utf8) { return Utf8ToAnsi(utf8); }

// One comparison and its exact result. A length of 0 compares the whole texts; any other length is
// the most characters taken from each, so abc and abd are equal at length 2.
struct TextCase {
  std::uint16_t language_id;
  std::uint16_t sort_id;
  const char* first;
  const char* second;
  bool case_insensitive;
  std::size_t length;
  int expected;
};

TEST(CollationCompare, WithoutLanguageComparesBytes) {
  // Upper-casing decides the rows that ignore case: B (0x42) is below a (0x61) as a byte, but
  // above A (0x41) once both are upper case.
  const TextCase cases[] = {
      {0, 0, "abc", "abd", false, 0, -1},
      {0, 0, "abc", "ab", false, 0, 1},
      {0, 0, "ab", "abc", false, 0, -1},
      {0, 0, "a", "a", false, 0, 0},
      {0, 0, "B", "a", false, 0, -1},  // byte order: upper case first
      {0, 0, "B", "a", true, 0, 1},
      {0, 0, "Z", "a", false, 0, -1},
      {0, 0, "é", "z", false, 0, 1},  // 0xE9 after every ASCII letter
      {0, 0, "é", "É", false, 0, 1},
      {0, 0, "é", "É", true, 0, 0},  // US English upper-casing of the upper half
      {0, 0, "abc", "abd", false, 2, 0},
      {0, 0, "ab", "abc", false, 5, -1},  // the shorter text's end sorts first
      {0, 0, "abc", "ab", false, 5, 1},
      {0, 0, "ab", "ab", false, 5, 0},
      {0, 0, "", "", false, 0, 0},
      {0, 0, "", "a", false, 0, -1},
      {0, 0, "a", "", false, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        CompareTextLocale(c.language_id, c.sort_id, A(c.first), c.case_insensitive, c.length, A(c.second)),
        c.expected)
        << c.first << " / " << c.second << " ci=" << c.case_insensitive << " len=" << c.length;
  }
}

TEST(CollationCompare, TextsEndAtTheirFirstZeroByte) {
  // The explicit size keeps the zero and the zz behind it in the string; the literal alone would
  // end at ab.
  const std::string area("ab\0zz", 5);  // a zero-filled key area with leftovers
  EXPECT_EQ(CompareTextLocale(0, 0, area, false, 0, "ab"), 0);
  // The length reaches past the zero, but the comparison must still end there and not see zz.
  EXPECT_EQ(CompareTextLocale(0, 0, area, false, 5, "ab"), 0);
  EXPECT_EQ(CompareTextLocale(kUsEnglish, 0, area, false, 5, "ab"), 0);
  // A full area without a terminator stops at the view's end.
  const std::string full(61, 'x');
  // The view holds 61 characters and no zero, so only its own size can end the text.
  EXPECT_EQ(CompareTextLocale(kUsEnglish, 0, std::string_view(full.data(), 61), false, 61, full), 0);
}

TEST(CollationCompare, LongTextsCompareWhole) {
  // Memos longer than one byte-comparison run must still compare every byte.
  std::string first(200000, 'a');
  std::string second = first;
  // The difference lies far beyond 65,536 bytes. A length cut to sixteen bits would be 200000 - 3
  // * 65536 = 3392 and would miss it.
  second[150000] = 'b';
  EXPECT_EQ(CompareTextLocale(0, 0, first, false, 0, second), -1);
  EXPECT_EQ(CompareTextLocale(0, 0, second, false, 0, first), 1);
  EXPECT_EQ(CompareTextLocale(0, 0, first, false, 0, first), 0);
  // The limit of 100,000 ends the comparison before the difference at 150,000.
  EXPECT_EQ(CompareTextLocale(0, 0, first, false, 100000, second), 0);
  second[150000] = 'A';
  EXPECT_EQ(CompareTextLocale(0, 0, first, true, 0, second), 0);
  // The texts now match over the first one's whole length, so the extra character alone makes the
  // second greater.
  second.push_back('a');
  EXPECT_EQ(CompareTextLocale(0, 0, first, true, 0, second), -1);
}

TEST(CollationCompare, WithLanguageAccentsAreIgnoredAndCaseIsOptional) {
  // Upper case is the greater one, but only between texts with the same letters: A against a gives
  // 1, while A against b gives -1. Accents give 0 even when case counts, and ß equals ss.
  const TextCase cases[] = {
      {kModernSpanish, 0, "camion", "camión", false, 0, 0},
      {kModernSpanish, 0, "CAMION", "camión", false, 0, 1},
      {kModernSpanish, 0, "CAMION", "camión", true, 0, 0},
      {kUsEnglish, 0, "resume", "résumé", false, 0, 0},
      {kUsEnglish, 0, "A", "a", false, 0, 1},
      {kUsEnglish, 0, "A", "a", true, 0, 0},
      {kUsEnglish, 0, "A", "b", false, 0, -1},  // case never outweighs letters
      {kUsEnglish, 0, "a", "B", false, 0, -1},
      {kUsEnglish, 0, "B", "a", false, 0, 1},  // alphabetical, not byte order
      {kUsEnglish, 0, "é", "z", false, 0, -1},
      {kUsEnglish, 0, "a-b", "ab", false, 0, -1},  // punctuation counts
      {kUsEnglish, 0, "abc", "abd", false, 2, 0},
      {kUsEnglish, 0, "ab", "abc", false, 0, -1},
      {0x040C, 0, "élève", "eleve", false, 0, 0},
      {0x0407, 0, "Straße", "Strasse", false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        CompareTextLocale(c.language_id, c.sort_id, A(c.first), c.case_insensitive, c.length, A(c.second)),
        c.expected)
        << std::hex << c.language_id << " " << c.first << " / " << c.second << " ci=" << c.case_insensitive;
  }
}

TEST(CollationCompare, TraditionalAndModernSpanish) {
  // Traditional Spanish sorts "ch" after every other "c" and "ll" after "l".
  const struct {
    const char* first;
    const char* second;
    int traditional;
    int modern;
  } cases[] = {
      {"cz", "ch", -1, 1},     {"cuna", "chico", -1, 1}, {"lz", "lla", -1, 1},
      {"luz", "llama", -1, 1}, {"nz", "ña", -1, -1},  // ñ is a letter of its own in both
      {"ca", "cb", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareTextLocale(kTraditionalSpanish, 0, A(c.first), false, 0, A(c.second)), c.traditional)
        << c.first << " / " << c.second;
    EXPECT_EQ(CompareTextLocale(kModernSpanish, 0, A(c.first), false, 0, A(c.second)), c.modern)
        << c.first << " / " << c.second;
  }
}

TEST(CollationCompare, GermanPhoneBookTakesUmlautsAsVowelAndE) {
  for (std::uint16_t id : kGermanIds) {
    // Sort id 1 is the phone book order, which reads ä as ae.
    EXPECT_EQ(CompareTextLocale(id, 1, A("ä"), false, 0, "ae"), 0) << std::hex << id;
    EXPECT_EQ(CompareTextLocale(id, 1, A("Müller"), false, 0, "Mueller"), 0) << std::hex << id;
    EXPECT_EQ(CompareTextLocale(id, 1, A("Ö"), true, 0, "oe"), 0) << std::hex << id;
    // The same pairs must differ under sort id 0, which shows that the sort id and not the
    // language alone selects the expansion.
    EXPECT_NE(CompareTextLocale(id, 0, A("ä"), false, 0, "ae"), 0) << std::hex << id;
    EXPECT_NE(CompareTextLocale(id, 0, A("Müller"), false, 0, "Mueller"), 0) << std::hex << id;
  }
}

TEST(CollationCompare, UnknownSortOrderFails) {
  EXPECT_EQ(CompareTextLocale(kUsEnglish, 1, "a", false, 0, "b"), kCompareFailed);
  // The texts are equal, yet the result is still a failure: the sort id matters even when no order
  // has to be decided.
  EXPECT_EQ(CompareTextLocale(kModernSpanish, 7, "a", true, 0, "a"), kCompareFailed);
  // Character comparison has no failure result: it falls back to bytes.
  EXPECT_EQ(CompareCharLocale(kUsEnglish, 1, 'B', 'a'), -1);
}

TEST(CollationCompare, Characters) {
  EXPECT_EQ(CompareCharLocale(0, 0, 'B', 'a'), -1);
  EXPECT_EQ(CompareCharLocale(0, 0, 0xE9, 'z'), 1);
  EXPECT_EQ(CompareCharLocale(0, 0, 'a', 'a'), 0);
  // As a signed char 0xE9 is -23 and would sort before z (122).
  EXPECT_EQ(CompareCharsLocale(0, 0, static_cast<char>(0xE9), 'z'), 1);  // unsigned, not signed char
  EXPECT_EQ(CompareCharLocale(kUsEnglish, 0, 'B', 'a'), 1);
  EXPECT_EQ(CompareCharLocale(kUsEnglish, 0, 'a', 0xE1), 0);  // a, á
  EXPECT_NE(CompareCharLocale(kUsEnglish, 0, 'a', 'A'), 0);
  EXPECT_EQ(CompareCharLocale(kUsEnglish, 0, 0, 'a'), -1);  // character 0 is the empty text
  EXPECT_EQ(CompareCharsLocale(kModernSpanish, 0, 'n', static_cast<char>(0xF1)), -1);  // n, ñ
}

TEST(CollationCompare, ThreadsShareTheCollators) {
  // Several threads open and use the same collators at once; every result
  // must match what one thread alone gets.
  const std::uint16_t ids[] = {0x0416, 0x0816, 0x041D, 0x081D};  // first use happens here
  // Atomic because the threads count into it together; the test assertion runs once, on the main
  // thread.
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // At equal i the four threads use four different ids, and over the loop every thread uses
        // every id, so opening and sharing both get exercised.
        const std::uint16_t id = ids[(t + i) % 4];
        if (CompareTextLocale(id, 0, A("coração"), false, 0, "coracao") != 0) ++mismatches;
        if (CompareTextLocale(id, 0, "Abc", false, 0, "abc") != 1) ++mismatches;
        if (CompareTextLocale(id, 0, "Abc", true, 0, "abc") != 0) ++mismatches;
        if (CompareTextLocale(id, 0, "abc", true, 0, "abd") != -1) ++mismatches;
      }
    });
  }
  // The join must come before the count is read, and before the vector is destroyed, since
  // destroying a joinable std::thread ends the program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(CollationLocales, InstalledLocales) {
  for (const auto& entry : LanguageList()) {
    // Language 0 means no language, and its locale id counts as not installed, as checked below.
    if (entry.language_id == 0) continue;
    EXPECT_TRUE(IsLocaleInstalled(MakeLocaleId(entry.language_id, 0))) << entry.name;
    // Sort id 1 exists exactly for languages with two sort order names, the default and one more.
    EXPECT_EQ(IsLocaleInstalled(MakeLocaleId(entry.language_id, 1)),
              GetSortOrderNames(entry.language_id).size() == 2)
        << entry.name;
  }
  EXPECT_FALSE(IsLocaleInstalled(0));
  EXPECT_FALSE(IsLocaleInstalled(MakeLocaleId(0x0412, 0)));  // a language no entry has
  EXPECT_FALSE(IsLocaleInstalled(MakeLocaleId(kUsEnglish, 2)));
  // German with sort id 1, the phone book order.
  EXPECT_TRUE(IsLocaleInstalled(0x10407));
}

TEST(CollationLocales, IdArithmetic) {
  // The sort id sits above the sixteen bits of the language id: 1 << 16 | 0x0407 is 0x10407.
  EXPECT_EQ(MakeLocaleId(0x0407, 1), 0x10407u);
  EXPECT_EQ(MakeLocaleId(0x0C0A, 0), 0x0C0Au);
  EXPECT_EQ(LocaleLanguageId(0x10407), 0x0407);
  EXPECT_EQ(LocaleSortId(0x10407), 1);
  // The second number goes in from bit 10 up: 3 << 10 is 0x0C00, and with 0x0A that makes 0x0C0A.
  EXPECT_EQ(MakeLanguageId(0x0A, 3), 0x0C0A);  // Spanish, modern sort
  EXPECT_EQ(MakeLanguageId(0x07, 1), 0x0407);
  EXPECT_EQ(MakeLanguageId(0x1FF, 0), 0xFF);  // only the low 8 bits of the primary number
}

// A text and what it must become in each direction. A character without a single-byte counterpart
// stays as it is, so the length is the same in all three.
struct CaseCase {
  const char* text;
  const char* upper;
  const char* lower;
};

TEST(CollationCase, MapsCharacterByCharacter) {
  // The distance between the cases is not constant in Windows-1252: é and É are 0x20 apart, š and
  // Š 0x10, and ÿ (0xFF) maps down to Ÿ (0x9F).
  const CaseCase cases[] = {
      {"abcXYZ019_", "ABCXYZ019_", "abcxyz019_"},
      {"é", "É", "é"},
      {"ñandú", "ÑANDÚ", "ñandú"},
      {"šžœ", "ŠŽŒ", "šžœ"},
      {"ÿ", "Ÿ", "ÿ"},
      {"ß", "ß", "ß"},  // no single-character upper case
      {"µ", "µ", "µ"},  // its upper case (Greek) has no Windows-1252 form
      {"ÀÉÎÕÜ", "ÀÉÎÕÜ", "àéîõü"},
      {"€ 12,5", "€ 12,5", "€ 12,5"},
  };
  for (std::uint16_t language_id : {std::uint16_t{0}, kUsEnglish, kModernSpanish, std::uint16_t{0x041F}}) {
    for (const auto& c : cases) {
      // The mapping works in place, so each direction needs its own copy.
      std::string upper = A(c.text);
      std::string lower = A(c.text);
      UpperCaseLocale(language_id, 0, upper);
      LowerCaseLocale(language_id, 0, lower);
      EXPECT_EQ(upper, A(c.upper)) << std::hex << language_id << " " << c.text;
      EXPECT_EQ(lower, A(c.lower)) << std::hex << language_id << " " << c.text;
    }
  }
  // Language 0 maps by the US English rules whatever the sort id.
  std::string text = A("é");
  // Sort id 5 would be unknown for a real language, but language 0 must not look at it.
  UpperCaseLocale(0, 5, text);
  EXPECT_EQ(text, A("É"));
}

TEST(CollationCase, BufferMappingStopsAtTheZero) {
  // The zero lies inside the array and the letters after it must stay untouched.
  char buffer[] = {'a', 'b', '\0', 'c', 'd'};
  UpperCaseLocale(0, 0, std::span<char>(buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("AB\0cd", 5));
  // A span of one character limits the mapping by size: A is lowered, while B stays although no
  // zero stands between them.
  LowerCaseLocale(0, 0, std::span<char>(buffer, 1));
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("aB\0cd", 5));
}

}  // namespace collation_test
}  // namespace engine
