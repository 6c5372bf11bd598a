// TEngineTable's Locate: the keys as a filter of the cursor for the search,
// so that the storage finds the rows (through an index the filter's fields
// lead, else by testing the records where they are: for a remote table, on
// the server) instead of the dataset reading every row before the match.
//
// The filter only narrows the walk: each row it lets through is still tested
// as the dataset's own walk tests it (RowMatches), in the current order and
// under the dataset's own filters and range, so the row found is the one the
// walk would find. Keys the filter language cannot state exactly (computed
// fields, NULL or empty keys, the case-blind or partial options, types other
// than text and whole numbers, field names that are not plain words) take
// the walk.
#include <optional>
#include <string>
#include <utility>

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/cursor_filter.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"

namespace engine {
namespace {

bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return !(name[0] >= '0' && name[0] <= '9');
}

// The filter text selecting rows whose fields equal the keys; empty when a
// key cannot be stated exactly.
std::string KeysFilter(const std::vector<TField*>& fields, const std::vector<TValue>& values, TLocateOptions options) {
  if (options != 0 || fields.size() != values.size()) return {};
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TField& field = *fields[i];
    const TValue& value = values[i];
    if (field.FieldKind() != TFieldKind::fkData || !PlainName(field.FieldName()) || value.IsNull()) return {};
    std::string literal;
    switch (field.DataType()) {
      case TFieldType::ftString:
        if (value.GetKind() != TValue::Kind::String || value.String().empty()) return {};
        literal = "'";
        for (const char c : value.String()) literal += c == '\'' ? std::string("''") : std::string(1, c);
        literal += "'";
        break;
      case TFieldType::ftSmallint:
      case TFieldType::ftInteger:
      case TFieldType::ftWord:
      case TFieldType::ftAutoInc:
        if (value.GetKind() != TValue::Kind::Integer) return {};
        literal = std::to_string(value.Integer());
        break;
      default:
        return {};
    }
    text += (text.empty() ? "" : " AND ") + field.FieldName() + " = " + literal;
  }
  return text;
}

// Drops the search's filter however the search ends.
class TSearchFilter {
 public:
  TSearchFilter(TDataCursor& cursor, const std::string& text) : cursor_(cursor) {
    TFilterSpec settings;
    settings.text = text.c_str();
    settings.estimate_costs = true;
    settings.use_threshold = true;
    settings.no_partial_compare = true;
    settings.activate = true;
    filter_ = cursor_.AddFilter(settings);
  }
  ~TSearchFilter() {
    if (filter_ == nullptr) return;
    try {
      cursor_.DropFilter(filter_);
    } catch (...) {
      // The cursor frees its filters when it closes in any case.
    }
  }
  void Drop() {
    TFilter* filter = std::exchange(filter_, nullptr);
    cursor_.DropFilter(filter);
  }
  TSearchFilter(const TSearchFilter&) = delete;
  TSearchFilter& operator=(const TSearchFilter&) = delete;

 private:
  TDataCursor& cursor_;
  TFilter* filter_ = nullptr;
};

}  // namespace

bool TEngineTable::InternalLocate(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                                  TLocateOptions options) {
  const std::string text = KeysFilter(fields, values, options);
  if (text.empty() || cursor_ == nullptr) return TDataSet::InternalLocate(fields, values, options);
  const TBookmark saved = GetBookmark();
  TBookmark found;
  {
    std::optional<TSearchFilter> search;
    try {
      search.emplace(*cursor_, text);
    } catch (const EEngineError&) {
      // A filter the storage refuses: the walk finds the row all the same.
      return TDataSet::InternalLocate(fields, values, options);
    }
    TRecordBuffer row;
    for (bool at_row = InternalFirst(); at_row; at_row = InternalNext()) {
      row.assign(static_cast<std::size_t>(FieldCount()), TValue());
      InternalReadRecord(row);
      CalculateFields(row);
      if (RowMatches(row, fields, values, options)) {
        found = InternalGetBookmark();
        break;
      }
    }
    Call([&] {
      search->Drop();
      return true;
    });
  }
  if (!found.empty()) return InternalGotoBookmark(found);
  if (!saved.empty()) InternalGotoBookmark(saved);
  return false;
}

}  // namespace engine
