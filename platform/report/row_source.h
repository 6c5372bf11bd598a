// Rows a report prints: a forward cursor over named fields.
// The dataset layer adapts its tables and queries to RowSource; MemoryRows
// serves in-memory lists (and tests).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace platform::report {

// Read access to the fields of one row.
class RowView {
 public:
  virtual ~RowView() = default;
  // The stored value; an invalid QVariant for an unknown field or a null.
  virtual QVariant Value(const QString& field) const = 0;
  // The text a report prints for the field (its display text).
  virtual QString Text(const QString& field) const = 0;
};

// A forward cursor. First() positions on the first row (Eof() when empty).
class RowSource : public RowView {
 public:
  virtual QStringList FieldNames() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
};

// A copy of one row, kept after the cursor moved on (group footers print
// the last row of their group).
class RowSnapshot final : public RowView {
 public:
  RowSnapshot() = default;
  explicit RowSnapshot(const RowSource& source);
  QVariant Value(const QString& field) const override;
  QString Text(const QString& field) const override;

 private:
  std::map<QString, std::pair<QVariant, QString>> fields_;
};

// Rows held in memory. Display text: the value's string form, dates as
// dd/mm/yyyy, doubles with two decimals, unless a formatter is set.
class MemoryRows final : public RowSource {
 public:
  using Formatter = QString (*)(const QVariant&);

  explicit MemoryRows(QStringList fields);
  void AddRow(std::vector<QVariant> values);  // one value per field, in order
  void SetFormatter(const QString& field, Formatter formatter);
  void Clear();
  int RowCount() const { return static_cast<int>(rows_.size()); }

  QStringList FieldNames() const override { return fields_; }
  void First() override { current_ = 0; }
  void Next() override;
  bool Eof() const override { return current_ >= rows_.size(); }
  QVariant Value(const QString& field) const override;
  QString Text(const QString& field) const override;

 private:
  int IndexOf(const QString& field) const;

  QStringList fields_;
  std::vector<std::vector<QVariant>> rows_;
  std::map<int, Formatter> formatters_;
  size_t current_ = 0;
};

// The default display text of a value.
QString DisplayText(const QVariant& value);

}  // namespace platform::report
