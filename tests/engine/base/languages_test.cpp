/*
 * These tests pin down the engine's table of languages and the sort orders offered for each. They
 * check fixed entries at known positions, then send each entry's name and id back through the
 * lookups, so the list, the name search and the id search have to agree. Names match whole,
 * without regard to case. An id of 0 is both a real result and the answer for an unknown name, so
 * the validity functions have to be asked as well to tell the two apart.
 */
#include "engine/base/languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(Languages, ListHoldsTheNinetyNineEntriesInOrder) {
  const auto list = LanguageList();
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ(list.front().name, "ANSI Standard");
  EXPECT_EQ(list.front().language_id, 0);
  EXPECT_EQ(list[28].name, "English (USA)");
  EXPECT_EQ(list[28].language_id, 0x0409);
  EXPECT_EQ(list[73].name, "Spanish (Castilian)");
  EXPECT_EQ(list[73].language_id, 0x040A);
  EXPECT_EQ(list[75].name, "Spanish (Modern)");
  EXPECT_EQ(list[75].language_id, 0x0C0A);
  EXPECT_EQ(list.back().name, "Vietnamese");
  EXPECT_EQ(list.back().language_id, 0x042A);
  // Names as the list writes them.
  EXPECT_TRUE(IsValidLanguage("Ukranian"));
  EXPECT_FALSE(IsValidLanguage("Ukrainian"));
  EXPECT_EQ(GetLanguageId("Arabic (U.A.E)"), 0x3801);

  std::set<std::string_view> names;
  std::set<std::uint16_t> ids;
  // The id lookup is compared by address, so it has to return the element of this very list and
  // not an equal copy. That needs unique ids: with a shared id, one of the two entries would get
  // the other's address.
  for (const auto& entry : list) {
    names.insert(entry.name);
    ids.insert(entry.language_id);
    EXPECT_EQ(GetLanguageId(entry.name), entry.language_id) << entry.name;
    EXPECT_EQ(FindLanguageById(entry.language_id), &entry) << entry.name;
  }
  EXPECT_EQ(names.size(), 99u);
  EXPECT_EQ(ids.size(), 99u);
}

TEST(Languages, NamesMatchIgnoringCase) {
  EXPECT_TRUE(IsValidLanguage("english (uk)"));
  EXPECT_EQ(GetLanguageId("english (uk)"), 0x0809);
  EXPECT_EQ(GetLanguageId("GERMAN (STANDARD)"), 0x0407);
  EXPECT_FALSE(IsValidLanguage("English"));
  EXPECT_FALSE(IsValidLanguage(""));
  EXPECT_FALSE(IsValidLanguage("English (UK) "));
  EXPECT_EQ(GetLanguageId("Klingon"), 0);
  EXPECT_TRUE(IsValidLanguage("ANSI Standard"));
  // The same 0 as for "Klingon" above, but here it is the id of a listed name.
  EXPECT_EQ(GetLanguageId("ANSI Standard"), 0);
  EXPECT_EQ(FindLanguageById(0x0412), nullptr);
}

// Validity and id are separate columns because sort id 0 stands for the default order and also for
// a refused name.
struct SortCase {
  std::uint16_t language_id;
  const char* sort_name;
  bool valid;
  std::uint16_t sort_id;
};

TEST(Languages, SortOrders) {
  const SortCase cases[] = {
      {0x0407, "german phone book order", true, 1},
      {0x0407, "German Phone Book Order", true, 1},
      {0x0407, "Default Order", true, 0},
      {0x0409, "German Phone Book Order", false, 0},
      {0x0409, "Default Order", true, 0},
      {0x0409, "DEFAULT ORDER", true, 0},
      {0x0412, "Default Order", true, 0},  // no entry: default order only
      {0x0412, "German Phone Book Order", false, 0},
      {0x0000, "Default Order", true, 0},
      {0x0407, "Phone Book", false, 0},
      {0x0407, "", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidSortOrder(c.language_id, c.sort_name), c.valid) << c.language_id << " " << c.sort_name;
    EXPECT_EQ(GetSortOrderId(c.language_id, c.sort_name), c.sort_id) << c.language_id << " " << c.sort_name;
  }
}

TEST(Languages, OnlyTheFiveGermanLanguagesOfferThePhoneBook) {
  // In Windows language ids the low ten bits hold the primary language: 0x0407 and 0x0C07 both
  // give 0x07, while 0x0409 gives 0x09.
  const std::set<std::uint16_t> german{0x0407, 0x0807, 0x0C07, 0x1007, 0x1407};
  for (const auto& entry : LanguageList()) {
    const auto names = GetSortOrderNames(entry.language_id);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Default Order");
    EXPECT_EQ(names.size(), german.count(entry.language_id) ? 2u : 1u) << entry.name;
    EXPECT_EQ(IsValidSortOrder(entry.language_id, "German Phone Book Order"),
              german.count(entry.language_id) == 1)
        << entry.name;
  }
}

}  // namespace
}  // namespace engine
