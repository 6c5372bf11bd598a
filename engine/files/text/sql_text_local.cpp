// Readers of dates, times and dates with times in the process's current
// regional formats (used when old tables, which kept limits and defaults in
// regional form, are upgraded).
#include <cctype>

#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"
#include "engine/files/text/sql_text_internal.h"

namespace engine {

namespace {

// The order of year, month and day in a short date format such as
// "dd/MM/yyyy": the first y, m and d letters met, ignoring case. A format
// that lacks one of them is read in year, month, day order.
std::string DateOrder(std::string_view format) {
  std::string order;
  for (char c : format) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lower == 'y' || lower == 'm' || lower == 'd') && order.find(lower) == std::string::npos)
      order.push_back(lower);
  }
  return order.size() == 3 ? order : "ymd";
}

bool ReadLocalDate(std::string_view text, const TLocaleFormatSettings& settings, TEngineDate& date) {
  return sql_text_detail::TryReadDate(sql_text_detail::TrimBlanks(text), settings.DateSeparator,
                                      DateOrder(settings.ShortDateFormat), true, date);
}

bool ReadLocalTime(std::string_view text, const TLocaleFormatSettings& settings, TEngineTime& time) {
  return sql_text_detail::TryReadTime(text, settings.TimeSeparator, settings.TimeAMString,
                                      settings.TimePMString, time);
}

}  // namespace

bool TryLocalTextToDate(std::string_view text, TEngineDate& date) {
  return ReadLocalDate(text, CurrentFormatSettings(), date);
}

bool TryLocalTextToTime(std::string_view text, TEngineTime& time) {
  return ReadLocalTime(text, CurrentFormatSettings(), time);
}

bool TryLocalTextToDateTime(std::string_view text, TEngineTimeStamp& stamp) {
  const TLocaleFormatSettings settings = CurrentFormatSettings();
  const std::string_view body = sql_text_detail::TrimBlanks(text);
  const auto blank = body.find(' ');
  if (blank == std::string_view::npos) return false;
  TEngineDate date = 0;
  TEngineTime time = 0;
  if (!ReadLocalDate(body.substr(0, blank), settings, date) ||
      !ReadLocalTime(body.substr(blank + 1), settings, time))
    return false;
  stamp = MakeTimeStamp(date, time);
  return true;
}

bool IsValidLocalDateText(std::string_view text) {
  TEngineDate date = 0;
  return TryLocalTextToDate(text, date);
}

bool IsValidLocalTimeText(std::string_view text) {
  TEngineTime time = 0;
  return TryLocalTextToTime(text, time);
}

bool IsValidLocalDateTimeText(std::string_view text) {
  TEngineTimeStamp stamp = 0;
  return TryLocalTextToDateTime(text, stamp);
}

}  // namespace engine
