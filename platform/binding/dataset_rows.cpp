#include "platform/binding/dataset_rows.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

#include "platform/binding/ansi_text.h"

namespace platform::binding {

namespace {

// TDateTime counts days from 30 December 1899; the fraction is the time.
QDateTime FromDateTime(double value) {
  const double days = std::floor(value);
  const qint64 msecs = std::llround((value - days) * 86400000.0);
  return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(msecs);
}

// A date field's day. A whole day count (what a date holds) is the day
// itself, with no trip through the local time zone, which a report of many
// dated rows would otherwise look up for each value; a day with a time
// part is read as a date and time is.
QDate FromDate(double value) {
  const double days = std::floor(value);
  if (days == value && std::abs(days) < 1e7) return QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  return FromDateTime(value).date();
}

}  // namespace

QVariant ToVariant(const engine::TField& field, const engine::TValue& value) {
  using Kind = engine::TValue::Kind;
  switch (value.GetKind()) {
    case Kind::Null: return {};
    case Kind::Integer: return QVariant::fromValue(static_cast<qlonglong>(value.Integer()));
    case Kind::Boolean: return value.Boolean();
    case Kind::Float:
      if (field.DataType() == engine::TFieldType::ftDate) return FromDate(value.Float());
      if (engine::IsDateTimeType(field.DataType())) return FromDateTime(value.Float());
      return value.Float();
    case Kind::String:
      if (engine::IsTextType(field.DataType())) return AnsiToQString(value.String());
      return QByteArray(value.String().data(), static_cast<qsizetype>(value.String().size()));
  }
  return {};
}

QStringList TDataSetRows::FieldNames() const {
  QStringList names;
  for (int i = 0; i < dataset_.FieldCount(); ++i) names << AnsiToQString(dataset_.Fields(i).FieldName());
  return names;
}

void TDataSetRows::Read() {
  if (!numbered_) {
    eof_ = !dataset_.ReadRow(row_, buffer_);
    return;
  }
  eof_ = row_ >= static_cast<std::int64_t>(numbers_.size()) ||
         !dataset_.ReadRow(numbers_[static_cast<std::size_t>(row_)], buffer_);
}

void TDataSetRows::First() {
  row_ = 0;
  Read();
}

void TDataSetRows::Next() {
  if (eof_) return;
  ++row_;
  Read();
}

const engine::TField* TDataSetRows::Find(const QString& field) const {
  if (eof_) return nullptr;
  const std::optional<std::string> name = QStringToAnsi(field);
  return name ? dataset_.FindField(*name) : nullptr;
}

QVariant TDataSetRows::Value(const QString& field) const {
  const engine::TField* found = Find(field);
  return found != nullptr ? ToVariant(*found, buffer_[static_cast<std::size_t>(found->Index())]) : QVariant();
}

QString TDataSetRows::Text(const QString& field) const {
  const engine::TField* found = Find(field);
  return found != nullptr ? AnsiToQString(found->TextOf(buffer_[static_cast<std::size_t>(found->Index())], true))
                          : QString();
}

}  // namespace platform::binding
