/*
 * Checks a string list that orders and finds its items by a language's collation, ignoring case.
 * Most lists come from SortedList and are read back with Texts, so a test compares whole orders
 * instead of single positions. Language 0 and Spanish are both used, because the two compare
 * accents and digraphs differently. Literals with accents pass through Utf8ToAnsi, since the list
 * holds Windows-1252 text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace collation_list_test {

// Under this id "ch" is two letters, so chico sorts before cuna; under 0x040A it sorts after.
constexpr std::uint16_t kModernSpanish = 0x0C0A;

std::vector<std::string> Texts(const TLanguageStringList& list) {
  std::vector<std::string> texts;
  for (const auto& item : list.Items()) texts.push_back(item.text);
  return texts;
}

TLanguageStringList SortedList(std::uint16_t language_id, std::initializer_list<const char*> texts,
                               bool duplicates = false) {
  TLanguageStringList list(language_id, 0);
  // Both flags are set while the list is still empty, so each Add below already meets the sorted
  // order and the duplicate rule.
  list.SetAcceptDuplicates(duplicates);
  list.SetSorted(true);
  for (const char* text : texts) list.Add(Utf8ToAnsi(text));
  return list;
}

TEST(LanguageStringList, SortFollowsTheCollationIgnoringCase) {
  TLanguageStringList bytes(0, 0);
  // Byte order would give A, C, a, b. Ignoring case, A and a tie and stay as added, and b comes
  // before C.
  for (const char* text : {"b", "C", "A", "a"}) bytes.Add(text);
  bytes.Sort();
  EXPECT_EQ(Texts(bytes), (std::vector<std::string>{"A", "a", "b", "C"}));  // equal items keep their order

  TLanguageStringList spanish(kModernSpanish, 0);
  for (const char* text : {"ñu", "nube", "Oso", "chico", "cuna", "Camión"}) spanish.Add(Utf8ToAnsi(text));
  spanish.Sort();
  std::vector<std::string> expected;
  for (const char* text : {"Camión", "chico", "cuna", "nube", "ñu", "Oso"})
    expected.push_back(Utf8ToAnsi(text));
  EXPECT_EQ(Texts(spanish), expected);

  // Changing the locale of a sorted list orders it again.
  TLanguageStringList list = SortedList(kModernSpanish, {"chico", "cuna"});
  // No call to Sort follows: the new locale alone must move chico behind cuna.
  list.SetLocale(0x040A, 0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"cuna", "chico"}));
}

TEST(LanguageStringList, FindIgnoresCase) {
  for (std::uint16_t language_id : {std::uint16_t{0}, kModernSpanish}) {
    TLanguageStringList list = SortedList(language_id, {"THE", "AND", "WHICH"});
    // No valid position is 99, so reading the item back fails unless Find has set the index.
    std::size_t index = 99;
    EXPECT_TRUE(list.Find("the", index)) << language_id;
    EXPECT_EQ(list[index], "THE");
    EXPECT_FALSE(list.Find("bee", index));
    EXPECT_EQ(index, 1u);  // between AND and THE
    // On a miss the index is the insertion place, here the count, while IndexOf reports a miss as
    // npos.
    EXPECT_FALSE(list.Find("zzz", index));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(list.IndexOf("which"), 2u);
    EXPECT_EQ(list.IndexOf("who"), TLanguageStringList::npos);
  }
  TLanguageStringList empty;
  // Starts nonzero to show that a search of an empty list still writes the index.
  std::size_t index = 5;
  EXPECT_FALSE(empty.Find("x", index));
  EXPECT_EQ(index, 0u);
}

TEST(LanguageStringList, DuplicatesFlag) {
  // B equals the b already held, so it is dropped and the first spelling stays.
  TLanguageStringList unique = SortedList(0, {"b", "a", "B", "c"});
  EXPECT_EQ(Texts(unique), (std::vector<std::string>{"a", "b", "c"}));
  // The 7 must not replace the held item's value, which is still 0 below.
  EXPECT_EQ(unique.Add("A", 7), 0u);  // the held item, nothing added
  EXPECT_EQ(unique.Count(), 3u);
  EXPECT_EQ(unique.Value(0), 0u);

  TLanguageStringList many = SortedList(0, {"b", "a", "B", "b", "c"}, true);
  // A new equal item goes behind those already held: b, B, b is the order of adding.
  EXPECT_EQ(Texts(many), (std::vector<std::string>{"a", "b", "B", "b", "c"}));
  std::size_t index = 0;
  EXPECT_TRUE(many.Find("B", index));
  EXPECT_EQ(index, 1u);  // the leftmost equal item
}

TEST(LanguageStringList, FindPartialVisitsEveryItemWithThePrefix) {
  TLanguageStringList list = SortedList(0, {"data", "database", "datum"});
  std::size_t index = 0;
  // The index goes in as the place to start from and comes out as the match; 3 is the length of
  // "dat".
  EXPECT_TRUE(list.FindPartial("dat", index, 3));
  EXPECT_EQ(index, 0u);
  index = 1;
  EXPECT_TRUE(list.FindPartial("dat", index, 3));
  EXPECT_EQ(index, 1u);
  index = 2;
  EXPECT_TRUE(list.FindPartial("dat", index, 3));
  EXPECT_EQ(index, 2u);
  index = 3;
  EXPECT_FALSE(list.FindPartial("dat", index, 3));

  // The prefix in the middle of the list, found by the table's collation.
  TLanguageStringList words = SortedList(kModernSpanish, {"árbol", "DATO", "Datos", "dátil", "zeta"});
  std::vector<std::string> found;
  index = 0;
  // The caller must step past each match, or the same item would be found again. The order is
  // árbol, dátil, DATO, Datos, zeta, so the matches are 1 to 3.
  while (words.FindPartial("DAT", index, 3)) {
    found.push_back(words[index]);
    ++index;
  }
  EXPECT_EQ(found.size(), 3u);
  index = 0;
  EXPECT_FALSE(words.FindPartial("dia", index, 3));
  EXPECT_EQ(index, 4u);  // where it would go: before zeta

  // The empty prefix matches every item, from the start index on.
  index = 2;
  EXPECT_TRUE(words.FindPartial("", index, 0));
  EXPECT_EQ(index, 2u);
  // 5 is the item count, so no item is left for even the empty prefix to match.
  index = 5;
  EXPECT_FALSE(words.FindPartial("", index, 0));
}

TEST(LanguageStringList, InsertAndDeleteCheckTheirIndex) {
  TLanguageStringList list;
  list.Insert(0, "b");
  list.Insert(0, "a", 3);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.Value(0), 3u);
  EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
  // With two items the last valid index is 1, so an index equal to the count throws for Delete and
  // for reading.
  EXPECT_THROW(list.Delete(2), std::out_of_range);
  EXPECT_THROW((void)list[2], std::out_of_range);
  list.Delete(0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"b"}));
}

TEST(LanguageStringList, SameStringLists) {
  TLanguageStringList upper;
  upper.Add("THE");
  upper.Add("AND");
  TLanguageStringList lower;
  lower.Add("the");
  lower.Add("and");
  TLanguageStringList swapped;
  swapped.Add("and");
  swapped.Add("the");
  TLanguageStringList shorter;
  shorter.Add("THE");
  // Two null lists are the same; a null list and a real one differ, whichever side the null is on.
  EXPECT_TRUE(SameStringListsLocale(0, 0, nullptr, nullptr));
  EXPECT_FALSE(SameStringListsLocale(0, 0, &upper, nullptr));
  EXPECT_FALSE(SameStringListsLocale(0, 0, nullptr, &upper));
  EXPECT_TRUE(SameStringListsLocale(0, 0, &upper, &lower));
  EXPECT_FALSE(SameStringListsLocale(0, 0, &upper, &swapped));  // order matters
  EXPECT_FALSE(SameStringListsLocale(0, 0, &upper, &shorter));
  TLanguageStringList accented;
  accented.Add(Utf8ToAnsi("thé"));
  accented.Add("and");
  // Language 0 keeps é apart from E even when case is ignored; US English ignores the accent.
  EXPECT_FALSE(SameStringListsLocale(0, 0, &upper, &accented));
  EXPECT_TRUE(SameStringListsLocale(0x0409, 0, &upper, &accented));
}

}  // namespace collation_list_test
}  // namespace engine
