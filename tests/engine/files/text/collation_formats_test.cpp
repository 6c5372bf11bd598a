/*
 * Tests the collation maps, the format settings of a locale, and the lock that guards the current
 * settings shared by the process. A map lists the 256 byte values in the order of a language and
 * sort order, and may come from a cache. Format records are read from a locale, applied as the
 * current settings, and later put back. The lock works between InitializeCollations and
 * FinalizeCollations, so tests that apply settings use the fixture that starts and stops the
 * services.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/base/errors.h"
#include "engine/base/languages.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

// Spanish with the modern sort order; 0x040A, used further down, is Spanish with the traditional
// one.
constexpr std::uint16_t kModernSpanish = 0x0C0A;

// Tests that start the collation services stop them again, so that every
// test sees the state a process has before the engine starts.
class CollationServices : public ::testing::Test {
 protected:
  void SetUp() override { InitializeCollations(); }
  void TearDown() override { FinalizeCollations(); }
};

TEST(CollationMaps, LanguageZeroIsTheIdentity) {
  // Language 0 orders characters by byte value, so the character at each place is the place number
  // itself.
  const TCollationMap map = GetCollationMap(0, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(map[i], i);
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[255], 255);
}

TEST_F(CollationServices, MapsOrderTheCharactersAndAreCachedOnce) {
  for (std::uint16_t language_id : {kModernSpanish, std::uint16_t{0x0407}}) {
    const TCollationMap map = GetCollationMap(language_id, 0);
    // 256 distinct values in 256 places leave no character missing or repeated.
    EXPECT_EQ(std::set<std::uint8_t>(map.begin(), map.end()).size(), 256u);  // a permutation
    for (int i = 1; i < 256; ++i) {
      // Neighbours may compare equal, but none may come before its predecessor.
      EXPECT_LE(CompareCharLocale(language_id, 0, map[i - 1], map[i]), 0) << i;
    }
    // Searches the map backwards, from a character to its place in the order.
    auto place = [&](char c) {
      return std::find(map.begin(), map.end(), static_cast<std::uint8_t>(c)) - map.begin();
    };
    EXPECT_LT(place('9'), place('a'));
    // This is where the order parts from the byte values: 'a' is 97 and 'B' is 66, yet 'a' comes
    // first.
    EXPECT_LT(place('a'), place('B'));
    EXPECT_LT(place('B'), place('z'));
    EXPECT_NE(map, BuildCollationMap(0, 0));
  }
  // The buffer form copies the same map; the cache holds one entry per locale.
  std::uint8_t copy[256];
  GetCollationMap(kModernSpanish, 0, copy);
  EXPECT_TRUE(std::equal(copy, copy + 256, GetCollationMap(kModernSpanish, 0).begin()));
  EXPECT_EQ(GetCollationMap(kModernSpanish, 0), BuildCollationMap(kModernSpanish, 0));

  // A separate cache object keeps the count independent of what other calls have stored. Three
  // requests for two locales must leave two entries, and the two Spanish sort orders count as
  // different locales.
  TLanguageCharMapsList cache;
  cache.GetMap(kModernSpanish, 0);
  cache.GetMap(kModernSpanish, 0);
  cache.GetMap(0x040A, 0);
  EXPECT_EQ(cache.Count(), 2u);
}

TEST(CollationFormats, LanguageZeroGivesTheNeutralFormats) {
  TLocaleFormatSettings s;
  s.DecimalSeparator = ';';  // whatever the record held before
  GetLocaleFormatSettings(0, 0, s);
  EXPECT_EQ(s.CurrencyString, "");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 0);
  EXPECT_EQ(s.ThousandSeparator, ',');
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.DateSeparator, '-');
  EXPECT_EQ(s.ShortDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(s.LongDateFormat, "dddd, mmmm dd, yyyy");
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.TimePMString, "PM");
  EXPECT_EQ(s.ShortTimeFormat, "hh:mm");
  EXPECT_EQ(s.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(s.ShortMonthNames[0], "Jan");
  EXPECT_EQ(s.ShortMonthNames[11], "Dec");
  EXPECT_EQ(s.LongMonthNames[8], "September");
  EXPECT_EQ(s.ShortDayNames[0], "Sun");
  EXPECT_EQ(s.LongDayNames[6], "Saturday");
}

TEST(CollationFormats, SpanishFormatsComeFromTheLocale) {
  const TLocaleFormatSettings s = GetLocaleFormatSettings(kModernSpanish, 0);
  // The text is in Windows-1252, where the euro sign is the single byte 0x80.
  EXPECT_EQ(s.CurrencyString, "\x80");  // the euro sign
  EXPECT_EQ(s.CurrencyFormat, 3);       // 1 €
  EXPECT_EQ(s.NegCurrFormat, 8);        // -1 €
  EXPECT_EQ(s.ThousandSeparator, '.');
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.DateSeparator, '/');
  EXPECT_NE(s.ShortDateFormat.find("yyyy"), std::string::npos);
  // Position 0 means the pattern opens with the day; whether it has one or two digits is left
  // open.
  EXPECT_EQ(s.ShortDateFormat.find('d'), 0u);  // day first
  EXPECT_NE(s.LongDateFormat.find("dddd"), std::string::npos);
  EXPECT_NE(s.LongDateFormat.find("MMMM"), std::string::npos);
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.ShortTimeFormat.find("AMPM"), std::string::npos);  // 24-hour clock
  // The last six characters are checked alone, so the hour may be written with one digit or two.
  // Ending in the seconds also leaves no room for a 12-hour marker.
  EXPECT_EQ(s.LongTimeFormat.substr(s.LongTimeFormat.size() - 6), ":mm:ss");
  EXPECT_EQ(s.LongMonthNames[0], "enero");
  EXPECT_EQ(s.LongMonthNames[11], "diciembre");
  EXPECT_EQ(s.LongDayNames[0], "domingo");
  // Names are held in the ANSI code page while the literal here is UTF-8, so it must be converted
  // before comparing.
  EXPECT_EQ(s.LongDayNames[3], Utf8ToAnsi("miércoles"));
  // The sort order changes the collation, not the formats.
  EXPECT_EQ(GetLocaleFormatSettings(0x040A, 0), s);
  EXPECT_EQ(GetLocaleFormatSettings(0x0407, 1), GetLocaleFormatSettings(0x0407, 0));
  EXPECT_EQ(GetLocaleFormatSettings(0x0407, 1).CurrencyString, "\x80");
}

TEST(CollationFormats, TwelveHourLocales) {
  const TLocaleFormatSettings s = GetLocaleFormatSettings(0x0409, 0);
  EXPECT_EQ(s.CurrencyString, "$");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.ShortDateFormat, "M/d/yyyy");
  // The 12-hour marker is spelled AMPM in these patterns, which is also what the Spanish test
  // searches for to show that it is absent.
  EXPECT_EQ(s.ShortTimeFormat, "h:mm AMPM");
  EXPECT_EQ(s.LongTimeFormat, "h:mm:ss AMPM");
  EXPECT_EQ(s.LongDateFormat, "dddd, MMMM d, yyyy");
}

TEST(CollationFormats, EveryLanguageGivesUsableFormats) {
  for (const auto& entry : LanguageList()) {
    const TLocaleFormatSettings s = GetLocaleFormatSettings(entry.language_id, 0);
    EXPECT_NE(s.DecimalSeparator, '\0') << entry.name;
    EXPECT_NE(s.ThousandSeparator, '\0') << entry.name;
    EXPECT_NE(s.DateSeparator, '\0') << entry.name;
    EXPECT_NE(s.TimeSeparator, '\0') << entry.name;
    EXPECT_FALSE(s.ShortDateFormat.empty()) << entry.name;
    EXPECT_FALSE(s.LongDateFormat.empty()) << entry.name;
    // The search includes the colon, so a pattern with minutes but another separator in front of
    // them would fail.
    EXPECT_NE(s.ShortTimeFormat.find(":mm"), std::string::npos) << entry.name;
    EXPECT_GE(s.CurrencyFormat, 0);
    EXPECT_LE(s.CurrencyFormat, 3);
    EXPECT_GE(s.NegCurrFormat, 0);
    EXPECT_LE(s.NegCurrFormat, 15);
    for (const auto& name : s.LongMonthNames) EXPECT_FALSE(name.empty()) << entry.name;
    for (const auto& name : s.ShortDayNames) EXPECT_FALSE(name.empty()) << entry.name;
  }
  // A language the engine does not know keeps the defaults.
  const TLocaleFormatSettings unknown = GetLocaleFormatSettings(0x7FFF, 0);
  EXPECT_EQ(unknown.CurrencyString, "$");
  EXPECT_EQ(unknown.ShortDateFormat, "M/d/yyyy");
}

TEST_F(CollationServices, ApplyingASavedRecordRestoresEveryField) {
  TLocaleFormatSettings saved;
  SaveFormatSettings(saved);
  const TLocaleFormatSettings spanish = GetLocaleFormatSettings(kModernSpanish, 0);
  // If the starting settings were already the Spanish ones, applying and restoring them would
  // prove nothing.
  ASSERT_NE(saved, spanish);
  {
    // The guard covers the change and the restore, so another thread that takes the lock finds the
    // saved settings again.
    TFormatSettingsLock lock;
    ApplyFormatSettings(spanish);
    EXPECT_EQ(CurrentFormatSettings(), spanish);
    TLocaleFormatSettings now;
    SaveFormatSettings(now);
    EXPECT_EQ(now, spanish);
    EXPECT_EQ(now.LongMonthNames, spanish.LongMonthNames);
    ApplyFormatSettings(saved);
  }
  EXPECT_EQ(CurrentFormatSettings(), saved);
  EXPECT_EQ(CurrentFormatSettings().ShortDayNames, saved.ShortDayNames);
}

TEST_F(CollationServices, FormatScopeRestoresAfterAFailure) {
  const TLocaleFormatSettings before = CurrentFormatSettings();
  try {
    // The scope takes the lock and applies the locale. The exception leaves through its
    // destructor, which must undo both.
    TLocaleFormatScope scope(kModernSpanish, 0);
    EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, ',');
    throw std::runtime_error("conversion failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CurrentFormatSettings(), before);
  // The lock was released: another thread can take it.
  bool taken = false;
  // It has to be another thread: the lock is recursive, so this one could enter even if it still
  // held it.
  std::thread other([&] {
    TFormatSettingsLock lock;
    taken = true;
  });
  // The join orders the write of taken before the read below, so a plain bool is enough.
  other.join();
  EXPECT_TRUE(taken);
}

TEST_F(CollationServices, FormatLockIsRecursiveAndExclusive) {
  std::atomic<bool> entered{false};
  std::thread other;
  {
    TFormatSettingsLock outer;
    {
      TFormatSettingsLock inner;  // the same thread may enter again
    }
    // By now the inner guard has been released, so this thread would get in if one release gave up
    // the whole lock.
    other = std::thread([&] {
      TFormatSettingsLock lock;
      entered = true;
    });
    // The pause gives the other thread time to reach the lock. A slow start could hide a fault but
    // cannot make a correct lock fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered);  // still held by the outer guard
  }
  // The join must wait until the outer guard is gone; inside the block both threads would wait for
  // each other.
  other.join();
  EXPECT_TRUE(entered);
}

TEST(CollationFormats, LockNeedsTheServicesStarted) {
  // Stopping first sets a known state, whatever ran before. Taking the lock must then raise an
  // error instead of returning without protection.
  FinalizeCollations();
  try {
    LockFormatSettings();
    ADD_FAILURE() << "locked without the lock";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_NOTINITIALIZED);
  }
  InitializeCollations();
  InitializeCollations();  // a second start changes nothing
  LockFormatSettings();
  UnlockFormatSettings();
  FinalizeCollations();
  // Collation maps still work, uncached, when the services are stopped.
  EXPECT_EQ(GetCollationMap(0, 0)[65], 65);
}

}  // namespace
}  // namespace engine
