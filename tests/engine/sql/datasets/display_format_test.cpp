// Display texts of numbers and dates.
#include "engine/sql/datasets/display_format.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

// The expected texts use ',' for decimals and '.' for thousands. Rounding comes before grouping
// and before the section is chosen: 999.5 under "#,##0" becomes 1000 and so gains a separator, and
// 0.001 under "0.00;-0.00;'cero'" rounds to zero and takes the third section.
TEST(DisplayFormat, FormatFloatCases) {
  TSpanishFormats formats;
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", -1234567.891, "-1.234.567,89"},
      {"#,##0", 999.5, "1.000"},
      {"0.00", 2.675, "2,68"},  // rounded as written, half away from zero
      {"0.00", -2.675, "-2,68"},
      {"0.###", 2.5, "2,5"},
      {"000", 7, "007"},
      {"#.##", 0.5, ",5"},
      {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
      {"0.00;-0.00;'cero'", 0.001, "cero"},
      {"0.00 'EUR'", 3, "3,00 EUR"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.0E-0", 0.00012, "1,2E-4"},
      {"", 1.5, "1,5"},
      {"", 1e20, "1E20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatFloat(c.format, c.value), c.text);
  }
}

TEST(DisplayFormat, FormatDateTimeCases) {
  TSpanishFormats formats;
  // Each part has its own value, so a swapped part shows, and the one-digit parts tell padded from
  // plain: dd gives 04 where d gives 4.
  const TDateTime moment = EncodeDateTime(2026, 3, 4, 5, 6, 7, 89);
  const struct {
    const char* format;
    TDateTime value;
    const char* text;
  } cases[] = {
      {"dd/mm/yyyy", moment, "04/03/2026"},
      {"d/m/yy h:nn:ss.zzz", moment, "4/3/26 5:06:07.089"},
      {"hh:mm", EncodeDateTime(2026, 3, 4, 13, 45), "13:45"},  // m after h is minutes
      {"c", moment, "04/03/2026 05:06:07"},
      {"c", EncodeDateTime(2026, 3, 4), "04/03/2026"},
      {"ddd d mmm", moment, "Wed 4 Mar"},
      {"h:nn am/pm", EncodeDateTime(2026, 3, 4, 13, 45), "1:45 pm"},
      {"'Fecha:' dd", moment, "Fecha: 04"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.text);
  }
}

// Day numbers count from 30 December 1899 as 0, which makes 1 January 1900 day 2. Noon adds 0.5, a
// fraction a double holds exactly, so the round trip through the timestamp can be compared with
// EXPECT_EQ.
TEST(DisplayFormat, DateTimeMatchesTheEngineDayNumbers) {
  EXPECT_EQ(EngineDateToDateTime(EncodeDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(EngineDateToDateTime(EncodeDate(1900, 1, 1)), 2.0);
  const TDateTime noon = EncodeDateTime(2026, 12, 12, 12, 0);
  EXPECT_EQ(DateTimeToEngineDate(noon), EncodeDate(2026, 12, 12));
  EXPECT_EQ(DateTimeToEngineTime(noon), EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(EngineTimeStampToDateTime(DateTimeToEngineTimeStamp(noon)), noon);
}

}  // namespace
}  // namespace engine::testing
