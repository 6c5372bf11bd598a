/*
 * Turns typed values into report text and serves rows from memory through a forward cursor. Field
 * names match in any case, by upper-cased keys in the snapshot and by a case-insensitive scan in
 * the in-memory rows. Reading past the last row or asking for an unknown field gives an empty
 * result, while a row of the wrong size or a formatter for an unknown field throws.
 */
#include "platform/report/row_source.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <stdexcept>

namespace platform::report {

QString DisplayText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
      // Not localised: 1234.5 prints as "1234.50", with a point and no digit grouping.
      return QString::number(value.toDouble(), 'f', 2);
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return value.toString();
  }
}

RowSnapshot::RowSnapshot(const RowSource& source) {
  if (source.Eof()) return;
  // The text is copied already formatted, so later lookups no longer need the source.
  for (const QString& field : source.FieldNames())
    fields_[field.toUpper()] = {source.Value(field), source.Text(field)};
}

QVariant RowSnapshot::Value(const QString& field) const {
  auto it = fields_.find(field.toUpper());
  return it == fields_.end() ? QVariant() : it->second.first;
}

QString RowSnapshot::Text(const QString& field) const {
  auto it = fields_.find(field.toUpper());
  return it == fields_.end() ? QString() : it->second.second;
}

MemoryRows::MemoryRows(QStringList fields) : fields_(std::move(fields)) {}

void MemoryRows::AddRow(std::vector<QVariant> values) {
  // Value and Text index a row by field position without a bounds check, so each row must match
  // the field list.
  if (values.size() != static_cast<size_t>(fields_.size()))
    throw std::invalid_argument("MemoryRows::AddRow: expected one value per field");
  rows_.push_back(std::move(values));
}

void MemoryRows::SetFormatter(const QString& field, Formatter formatter) {
  int index = IndexOf(field);
  if (index < 0) throw std::invalid_argument("MemoryRows::SetFormatter: unknown field");
  formatters_[index] = formatter;
}

void MemoryRows::Clear() {
  rows_.clear();
  current_ = 0;
}

void MemoryRows::Next() {
  // Stops at the row count, so a row added after the end becomes the current one.
  if (current_ < rows_.size()) ++current_;
}

int MemoryRows::IndexOf(const QString& field) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant MemoryRows::Value(const QString& field) const {
  int index = IndexOf(field);
  if (index < 0 || Eof()) return {};
  return rows_[current_][index];
}

QString MemoryRows::Text(const QString& field) const {
  int index = IndexOf(field);
  if (index < 0 || Eof()) return {};
  auto it = formatters_.find(index);
  const QVariant& value = rows_[current_][index];
  // A formatter replaces DisplayText entirely, so it also receives null values.
  return it != formatters_.end() ? it->second(value) : DisplayText(value);
}

}  // namespace platform::report
