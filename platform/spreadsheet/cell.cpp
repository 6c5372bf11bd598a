// Typed cell values and their conversions under Spanish settings.
#include "platform/spreadsheet/spreadsheet.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::spreadsheet {

// The base class gets the message as UTF-8 for what(), while message_ keeps the original QString.
ESpreadsheetError::ESpreadsheetError(TSpreadsheetErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

TCell TCell::Text(const QString& text) {
  TCell cell;
  cell.kind_ = TCellKind::Text;
  cell.text_ = text;
  return cell;
}

TCell TCell::Number(double value) {
  TCell cell;
  cell.kind_ = TCellKind::Number;
  cell.number_ = value;
  return cell;
}

TCell TCell::Boolean(bool value) {
  TCell cell;
  cell.kind_ = TCellKind::Boolean;
  cell.boolean_ = value;
  return cell;
}

// An invalid date makes an invalid QDateTime, so the result is an empty cell.
TCell TCell::Date(const QDate& date) { return DateTime(QDateTime(date, QTime(0, 0), Qt::UTC)); }

TCell TCell::DateTime(const QDateTime& value) {
  if (!value.isValid()) return TCell();
  TCell cell;
  cell.kind_ = TCellKind::DateTime;
  // Relabels the clock reading as UTC without converting it: 15:30 in any time zone stays 15:30.
  // Cells from different zones therefore compare by what they display, and no daylight-saving
  // change can shift them.
  cell.dateTime_ = QDateTime(value.date(), value.time(), Qt::UTC);
  return cell;
}

TCell TCell::Error(const QString& code) {
  TCell cell;
  cell.kind_ = TCellKind::Error;
  cell.text_ = code;
  return cell;
}

// Text made only of spaces counts as blank; an error cell does not, even with an empty code.
bool TCell::IsBlank() const {
  return kind_ == TCellKind::Empty || (kind_ == TCellKind::Text && text_.trimmed().isEmpty());
}

bool operator==(const TCell& a, const TCell& b) {
  // No conversion between kinds: the text "5" differs from the number 5. Within a kind the
  // comparison is exact, so a NaN cell is not even equal to itself.
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case TCellKind::Empty: return true;
    case TCellKind::Text:
    case TCellKind::Error: return a.text_ == b.text_;
    case TCellKind::Number: return a.number_ == b.number_;
    case TCellKind::Boolean: return a.boolean_ == b.boolean_;
    case TCellKind::DateTime: return a.dateTime_ == b.dateTime_;
  }
  return false;
}

namespace {

QString NumberText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  // Whole values below 1e15 go through an integer so that they print without an exponent: 1234567
  // gives "1234567".
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<long long>(value));
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0,3". No thousands
  // separators are added.
  QString text = QString::number(value, 'g', 15);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

// Digit groups of three after the first group of one to three digits.
bool ValidGrouping(const QStringList& groups) {
  if (groups.isEmpty() || groups.front().isEmpty() || groups.front().size() > 3) return false;
  for (qsizetype i = 1; i < groups.size(); ++i)
    if (groups[i].size() != 3) return false;
  return true;
}

// True for an empty string, which lets the number parser accept a missing whole or fraction part;
// it checks separately that both are not missing.
bool AllDigits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

std::optional<double> ParseSpanishNumber(const QString& input) {
  QString text = input.trimmed();
  QString sign;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    sign = text.left(1);
    text = text.mid(1);
  }
  if (text.isEmpty()) return std::nullopt;
  const qsizetype commas = text.count(QLatin1Char(','));
  const qsizetype dots = text.count(QLatin1Char('.'));
  QString whole = text;
  QString fraction;
  QChar grouping;
  if (commas > 0 && dots > 0) {
    // Both: the last one is the decimal separator and appears once.
    const bool commaDecimal = text.lastIndexOf(QLatin1Char(',')) > text.lastIndexOf(QLatin1Char('.'));
    const QChar decimal = commaDecimal ? QLatin1Char(',') : QLatin1Char('.');
    if (text.count(decimal) != 1) return std::nullopt;
    grouping = commaDecimal ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype at = text.indexOf(decimal);
    whole = text.left(at);
    fraction = text.mid(at + 1);
  } else if (commas == 1) {
    const qsizetype at = text.indexOf(QLatin1Char(','));
    whole = text.left(at);
    fraction = text.mid(at + 1);
  } else if (commas > 1) {
    // Without a dot, commas cannot be grouping here, so "1,234,567" is refused.
    return std::nullopt;
  } else if (dots > 1) {
    grouping = QLatin1Char('.');
  } else if (dots == 1) {
    // "1.234" is a thousands group under Spanish settings; "1.5" or "0.25"
    // come from a sheet written with a decimal point.
    const qsizetype at = text.indexOf(QLatin1Char('.'));
    const QString after = text.mid(at + 1);
    const QString before = text.left(at);
    // Three digits after the dot mean thousands only if a group of one to three digits other than
    // "0" stands before it. So "1.234" is 1234, but "0.250" is 0.25 and "1234.567" keeps its
    // decimals.
    if (after.size() == 3 && !before.isEmpty() && before.size() <= 3 && before != QLatin1String("0")) {
      grouping = QLatin1Char('.');
    } else {
      whole = before;
      fraction = after;
      }
  }
  if (!grouping.isNull() && whole.contains(grouping)) {
    const QStringList groups = whole.split(grouping);
    // Checked before the groups are joined, since "1.23.456" would otherwise pass as 123456.
    if (!ValidGrouping(groups)) return std::nullopt;
    whole = groups.join(QString());
  }
  if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  const QString plain = sign + (whole.isEmpty() ? QStringLiteral("0") : whole) +
                        (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Tries day-first order, then year-first. The two cannot be confused, because the day-first
// pattern allows at most two digits before its first separator. Both patterns number the time
// groups 4 to 6, so the code after the branches serves either one.
std::optional<QDateTime> ParseSpanishDateTime(const QString& input) {
  static const QRegularExpression kDayFirst(QStringLiteral(
      R"(^(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
  static const QRegularExpression kIso(QStringLiteral(
      R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T\s](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
  const QString text = input.trimmed();
  int day = 0, month = 0, year = 0;
  QRegularExpressionMatch match = kDayFirst.match(text);
  if (match.hasMatch()) {
    day = match.captured(1).toInt();
    month = match.captured(2).toInt();
    year = match.captured(3).toInt();
    // Two-digit years all fall in 2000 to 2099: "5/3/99" is 5 March 2099.
    if (match.captured(3).size() == 2) year += 2000;
  } else {
    match = kIso.match(text);
    if (!match.hasMatch()) return std::nullopt;
    year = match.captured(1).toInt();
    month = match.captured(2).toInt();
    day = match.captured(3).toInt();
  }
  const QDate date(year, month, day);
  // The patterns check only digit counts; this refuses dates such as 31/02/2024.
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (!match.captured(4).isEmpty()) {
    // Missing seconds are captured as empty text, which toInt turns into 0. A time such as 25:00
    // fails the check below and rejects the whole value.
    time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!time.isValid()) return std::nullopt;
  }
  return QDateTime(date, time, Qt::UTC);
}

QString TCell::ToText() const {
  switch (kind_) {
    case TCellKind::Empty: return QString();
    case TCellKind::Text:
    case TCellKind::Error: return text_;
    case TCellKind::Number: return NumberText(number_);
    case TCellKind::Boolean: return boolean_ ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case TCellKind::DateTime:
      // Midnight stands for "no time", so a cell set to exactly 00:00:00 prints only its date.
      if (dateTime_.time() == QTime(0, 0)) return dateTime_.toString(QStringLiteral("dd/MM/yyyy"));
      return dateTime_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  return QString();
}

std::optional<QDateTime> TCell::ToDateTime() const {
  if (kind_ == TCellKind::DateTime) return dateTime_;
  if (kind_ == TCellKind::Text) return ParseSpanishDateTime(text_);
  return std::nullopt;
}

std::optional<QDate> TCell::ToDate() const {
  const std::optional<QDateTime> value = ToDateTime();
  if (!value) return std::nullopt;
  return value->date();
}

// Only numbers and text convert; empty, boolean, date and error cells give nullopt, as does a
// number that is infinite or NaN.
std::optional<double> TCell::ToDecimal() const {
  if (kind_ == TCellKind::Number) return std::isfinite(number_) ? std::optional<double>(number_) : std::nullopt;
  if (kind_ == TCellKind::Text) return ParseSpanishNumber(text_);
  return std::nullopt;
}

std::optional<std::int64_t> TCell::ToInteger() const {
  const std::optional<double> value = ToDecimal();
  // Beyond 2^53 a double no longer holds every integer exactly.
  constexpr double kLimit = 9007199254740992.0;
  // Nothing is rounded: "3,0" gives 3 and "2,5" gives nullopt. The range check also keeps the cast
  // below within int64.
  if (!value || *value != std::floor(*value) || std::fabs(*value) > kLimit) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

QString CellReference(int row, int column) {
  QString letters;
  // Column letters have no zero digit, hence the n - 1. For column 28, 27 % 26 = 1 gives B, then
  // 27 / 26 = 1 gives A, making "AB". Columns count from 1; zero or less yields no letters.
  for (int n = column; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters + QString::number(row);
}

namespace {

[[noreturn]] void RaiseInvalid(const TCell& cell, int row, int column, const QString& what) {
  throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidValue,
                          QStringLiteral("La celda %1 no contiene %2: \"%3\"")
                              .arg(CellReference(row, column), what, cell.ToText()));
}

}  // namespace

// An empty cell throws too, so callers with optional columns must test IsBlank first. Row and
// column serve only to name the cell in the message, as "B3" for row 3, column 2.
QDate RequireDate(const TCell& cell, int row, int column) {
  const std::optional<QDate> value = cell.ToDate();
  if (!value) RaiseInvalid(cell, row, column, QStringLiteral("una fecha válida"));
  return *value;
}

double RequireDecimal(const TCell& cell, int row, int column) {
  const std::optional<double> value = cell.ToDecimal();
  if (!value) RaiseInvalid(cell, row, column, QStringLiteral("un número válido"));
  return *value;
}

std::int64_t RequireInteger(const TCell& cell, int row, int column) {
  const std::optional<std::int64_t> value = cell.ToInteger();
  if (!value) RaiseInvalid(cell, row, column, QStringLiteral("un número entero válido"));
  return *value;
}

}  // namespace platform::spreadsheet
