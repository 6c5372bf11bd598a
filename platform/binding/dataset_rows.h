// A report's rows taken from a dataset (platform/report/row_source.h).
//
// The rows are the dataset's visible rows in its current order, read through
// its row reader: printing never moves the dataset's current row nor fires
// its events. Values keep their kinds (numbers, booleans, dates as
// QDate/QDateTime, texts as QString, blobs as QByteArray); Text gives the
// field's display text, so a report prints what a grid shows.
#pragma once

#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "engine/sql/datasets/dataset.h"
#include "platform/report/row_source.h"

namespace platform::binding {

class TDataSetRows final : public platform::report::RowSource {
 public:
  // The dataset must outlive this object and be open while rows are read.
  explicit TDataSetRows(engine::TDataSet& dataset) : dataset_(dataset) {}
  // Only the rows numbered in `rows` (0-based, in the dataset's current
  // order), in the order given.
  TDataSetRows(engine::TDataSet& dataset, std::vector<std::int64_t> rows)
      : dataset_(dataset), numbers_(std::move(rows)), numbered_(true) {}

  QStringList FieldNames() const override;
  void First() override;
  void Next() override;
  bool Eof() const override { return eof_; }
  QVariant Value(const QString& field) const override;
  QString Text(const QString& field) const override;

 private:
  void Read();
  const engine::TField* Find(const QString& field) const;

  engine::TDataSet& dataset_;
  std::int64_t row_ = 0;
  std::vector<std::int64_t> numbers_;
  bool numbered_ = false;
  engine::TRecordBuffer buffer_;
  bool eof_ = true;
};

// A field value as Qt sees it (NULL: an invalid QVariant).
QVariant ToVariant(const engine::TField& field, const engine::TValue& value);

}  // namespace platform::binding
