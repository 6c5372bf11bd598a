/*
 * Checks a tab control whose pages are addressed by name and can be hidden and shown again without
 * losing their place. The fixture fills one control with five pages and shows it, and each test
 * then works on its own fresh copy. Two numberings run through the tests: the page index, which
 * stays fixed, and the tab index, which counts visible tabs only. The rest covers which page
 * becomes active when one is hidden, the change signal, and names that are unknown, empty or
 * repeated.
 */
#include "platform/tab_pages.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTabBar>

#include "platform/actions.h"

namespace platform {
namespace {

class TabPagesTest : public ::testing::Test {
 protected:
  TabPagesTest() {
    // The tab text is the name without its first two characters, so "TsMantto" gets the tab
    // "Mantto".
    for (const char* name : {"TsMantto", "TsAverias", "TsRuedas", "TsCombustible", "TsAño"})
      pages.AddPage(name, new QWidget, QString::fromUtf8(name).mid(2));
    // A widget's isVisible() is true only when its parents are shown too, so the visibility checks
    // on pages need the control on screen.
    pages.show();
  }
  QStringList TabTexts() const {
    QStringList out;
    // count() includes hidden pages, hence the filter; the result is the row of tabs a user would
    // see.
    for (int i = 0; i < pages.count(); ++i)
      if (pages.isTabVisible(i)) out.push_back(pages.tabText(i));
    return out;
  }
  TPageControl pages;
};

TEST_F(TabPagesTest, HiddenPageComesBackAtItsPlace) {
  // Hide in several orders and show back in others: the tabs always come back
  // in their first order.
  const QStringList all = {"Mantto", "Averias", "Ruedas", "Combustible", "Año"};
  const QList<QStringList> hideOrders = {
      {"TsAverias"}, {"TsMantto"}, {"TsAño"}, {"TsRuedas", "TsAverias"}, {"TsAverias", "TsCombustible", "TsMantto"}};
  for (const QStringList& hide : hideOrders) {
    for (const QString& name : hide) ASSERT_TRUE(pages.SetPageVisible(name, false));
    for (const QString& name : hide) {
      EXPECT_FALSE(pages.IsPageVisible(name));
      // A hidden page has no tab index but keeps its page index, which is how the next line can
      // still read its text.
      EXPECT_EQ(pages.TabIndex(name), -1);
      EXPECT_FALSE(TabTexts().contains(pages.tabText(pages.PageIndex(name))));
    }
    EXPECT_EQ(pages.VisiblePageNames().size(), all.size() - hide.size());
    // Showing in the reverse of the hiding order means a page cannot simply be put back at the
    // end.
    for (auto it = hide.crbegin(); it != hide.crend(); ++it) ASSERT_TRUE(pages.SetPageVisible(*it, true));
    EXPECT_EQ(TabTexts(), all);
    EXPECT_EQ(pages.TabIndex("TsRuedas"), 2);
  }
}

TEST_F(TabPagesTest, IndexesFixedAndTabIndexCountsVisibleOnly) {
  pages.SetPageVisible("TsMantto", false);
  pages.SetPageVisible("TsRuedas", false);
  EXPECT_EQ(pages.PageIndex("TsCombustible"), 3);
  // With pages 0 and 2 hidden, the visible ones are 1, 3 and 4, so page 3 has tab index 1 and page
  // 4 has tab index 2.
  EXPECT_EQ(pages.TabIndex("TsCombustible"), 1);
  EXPECT_EQ(pages.TabIndex("TsAño"), 2);
  EXPECT_EQ(pages.PageName(4), "TsAño");
  EXPECT_EQ(pages.PageName(9), "");
  EXPECT_EQ(pages.VisiblePageNames(), QStringList({"TsAverias", "TsCombustible", "TsAño"}));
  EXPECT_EQ(pages.PageNames().size(), 5);
}

TEST_F(TabPagesTest, HidingActivePageMovesToNeighbour) {
  struct Case {
    const char* active;
    QStringList alreadyHidden;
    const char* expected;
  };
  // The next visible page to the right takes over, and if there is none, the nearest visible one
  // to the left: with "TsCombustible" and "TsRuedas" hidden, leaving "TsAño" leads to "TsAverias".
  const Case cases[] = {
      {"TsAverias", {}, "TsRuedas"},
      {"TsAverias", {"TsRuedas"}, "TsCombustible"},
      {"TsAño", {}, "TsCombustible"},
      {"TsAño", {"TsCombustible", "TsRuedas"}, "TsAverias"},
  };
  for (const Case& c : cases) {
    // The cases share one control, so each starts by undoing what the one before it hid.
    for (const QString& n : pages.PageNames()) pages.SetPageVisible(n, true);
    ASSERT_TRUE(pages.ActivatePage(c.active));
    for (const QString& n : c.alreadyHidden) pages.SetPageVisible(n, false);
    // Hiding other pages must leave the active one alone, or the step under test would start from
    // the wrong page.
    ASSERT_EQ(pages.ActivePageName(), c.active);
    pages.SetPageVisible(c.active, false);
    EXPECT_EQ(pages.ActivePageName(), c.expected) << c.active;
    EXPECT_TRUE(pages.Page(c.expected)->isVisible());
    EXPECT_FALSE(pages.Page(c.active)->isVisible());
  }
}

TEST_F(TabPagesTest, HiddenPageCannotBeActivatedAndShowingAllHiddenRestoresOne) {
  pages.SetPageVisible("TsRuedas", false);
  EXPECT_FALSE(pages.ActivatePage("TsRuedas"));
  // PageNames() also lists hidden pages, so this loop hides them all and leaves no active page;
  // the first page shown after that becomes active by itself.
  for (const QString& n : pages.PageNames()) pages.SetPageVisible(n, false);
  EXPECT_EQ(pages.ActivePageName(), "");
  ASSERT_TRUE(pages.SetPageVisible("TsCombustible", true));
  EXPECT_EQ(pages.ActivePageName(), "TsCombustible");
  EXPECT_TRUE(pages.Page("TsCombustible")->isVisible());
}

TEST_F(TabPagesTest, ActivePageChangedSignalCarriesName) {
  QSignalSpy spy(&pages, &TPageControl::ActivePageChanged);
  ASSERT_TRUE(pages.ActivatePage("TsAño"));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "TsAño");
}

TEST_F(TabPagesTest, UnknownAndBadNames) {
  {
    // The policy holds until the end of the block, so the two blocks see the same unknown name
    // treated in two ways.
    TScopedUnknownNamePolicy strict(TUnknownNamePolicy::Throw);
    EXPECT_THROW(pages.SetPageVisible("TsNada", false), EUnknownNameError);
    EXPECT_THROW(pages.ActivatePage("TsNada"), EUnknownNameError);
  }
  {
    TScopedUnknownNamePolicy lax(TUnknownNamePolicy::Ignore);
    EXPECT_FALSE(pages.SetPageVisible("TsNada", false));
    EXPECT_FALSE(pages.IsPageVisible("TsNada"));
  }
  EXPECT_EQ(pages.Page("TsNada"), nullptr);
  EXPECT_EQ(pages.PageIndex("TsNada"), -1);
  // The widget gets a parent because AddPage throws before taking it; the control then deletes it,
  // and the rejected pages do not leak.
  EXPECT_THROW(pages.AddPage("TsMantto", new QWidget(&pages), "x"), std::invalid_argument);
  EXPECT_THROW(pages.AddPage("", new QWidget(&pages), "x"), std::invalid_argument);
  EXPECT_THROW(pages.AddPage("TsOtra", nullptr, "x"), std::invalid_argument);
  EXPECT_EQ(pages.count(), 5);
}

}  // namespace
}  // namespace platform
