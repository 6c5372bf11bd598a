// The dataset's searches (Locate, Lookup), bookmarks, filter switching, the
// row reader for grids and the computed (lookup and calculated) fields.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/dataset_internal.h"
#include "engine/sql/datasets/filter_group.h"

namespace engine {

// ---------------------------------------------------------------- computed fields

void TDataSet::CalculateFields(TRecordBuffer& buffer) {
  // When this is false the handler is not called either, so OnCalcFields alone is not enough to
  // make it run.
  if (!HasComputedFields()) return;
  // Until the swap is destroyed, field access goes to this buffer in calc state. The destructor
  // puts the former buffer and state back even when a lookup or the handler throws.
  TActiveBufferSwap swap(*this, buffer, TDataSetState::dsCalcFields);
  for (const auto& field : fields_) {
    if (field->FieldKind() == TFieldKind::fkData) continue;
    TValue& slot = buffer[static_cast<std::size_t>(field->Index())];
    // Cleared first, so a lookup that finds nothing leaves null and not the result of an earlier
    // calculation.
    slot = TValue();
    if (field->FieldKind() != TFieldKind::fkLookup) continue;
    const TLookupSpec& spec = field->LookupSpec();
    if (spec.LookupDataSet == nullptr || !spec.LookupDataSet->Active()) continue;
    std::vector<TValue> keys;
    bool has_null = false;
    for (TField* key : FieldList(spec.KeyFields)) {
      // A calculated field used as a key has not been set yet, because OnCalcFields runs after the
      // loop; a lookup field used as a key has to stand earlier in fields_.
      keys.push_back(buffer[static_cast<std::size_t>(key->Index())]);
      has_null = has_null || keys.back().IsNull();
    }
    // One null key part gives a null result without a search. TValue counts nulls as equal, so a
    // null key could otherwise find a row whose own key is null.
    if (has_null) continue;
    TValue found = spec.LookupDataSet->Lookup(spec.LookupKeyFields, keys, spec.LookupResultField);
    slot = field->Convert(found);
  }
  // Runs last, so the handler sees the row's lookup values already filled in.
  if (OnCalcFields) OnCalcFields(*this);
}

// Lets `test` read the fields of a row that is not the current one: the fields point to `row`
// during the call, while the dataset state stays as it is.
bool TDataSet::TestRow(TRecordBuffer& row, const std::function<bool(TDataSet&)>& test) {
  TActiveBufferSwap swap(*this, row, state_);
  return test(*this);
}

// Resets the buffer to one null per field, reads the stored values, then computes the rest; the
// order matters because lookup keys are taken from the stored values.
bool TDataSet::ReadRow(std::int64_t n, TRecordBuffer& row) {
  if (!Active() || n < 0) return false;
  row.assign(fields_.size(), TValue());
  if (!InternalReadRow(n, row)) return false;
  CalculateFields(row);
  return true;
}

// Passes `fields` on to the storage, but still computes the calculated and lookup fields. A lookup
// key the storage leaves unread is null here, which makes its lookup null.
bool TDataSet::ReadRow(std::int64_t n, TRecordBuffer& row, const std::vector<const TField*>& fields) {
  if (!Active() || n < 0) return false;
  row.assign(fields_.size(), TValue());
  if (!InternalReadRowFields(n, row, fields)) return false;
  CalculateFields(row);
  return true;
}

// ---------------------------------------------------------------- searching

std::vector<TValue> TDataSet::ConvertKeys(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                                          TLocateOptions options) const {
  // An empty field list is refused too: RowMatches would have nothing to compare and would accept
  // the first row.
  if (fields.size() != values.size() || fields.empty()) {
    std::string names;
    for (TField* field : fields) names += (names.empty() ? "" : ";") + field->FieldName();
    DatabaseErrorFmt(kSFieldCountMismatch, {names});
  }
  std::vector<TValue> keys;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TValue& value = values[i];
    TField& field = *fields[i];
    // A text key is compared as text: it may be longer than the field (it
    // then matches nothing) and, with the options, a prefix or any case.
    if (IsTextType(field.DataType()) && !value.IsNull()) {
      TValue text = value.GetKind() == TValue::Kind::String ? value : field.Convert(value);
      // Convert can give null for a value that is not null. It becomes an empty text, which
      // RowMatches treats as equal to a NULL field.
      if (text.IsNull()) text = TValue(std::string());
      if (options & loCaseInsensitive) {
        std::string upper = text.String();
        // Must fold case exactly as RowMatches folds the row's text, or equal texts would not
        // match.
        UpperCaseLocale(0, 0, upper);
        text = TValue(std::move(upper));
      }
      keys.push_back(std::move(text));
    } else {
      keys.push_back(field.Convert(value));
    }
  }
  return keys;
}

// Expects `values` from ConvertKeys with the same fields and options: the keys are taken by
// position, and only the row's side is upper-cased here.
bool TDataSet::RowMatches(const TRecordBuffer& row, const std::vector<TField*>& fields,
                          const std::vector<TValue>& values, TLocateOptions options) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TValue& value = row[static_cast<std::size_t>(fields[i]->Index())];
    const TValue& key = values[i];
    if (IsTextType(fields[i]->DataType()) && key.GetKind() == TValue::Kind::String) {
      // A NULL text matches an empty key (an empty text is stored as NULL).
      std::string text = value.IsNull() ? std::string() : value.String();
      if (options & loCaseInsensitive) UpperCaseLocale(0, 0, text);
      const std::string& wanted = key.String();
      // With loPartialKey the key "GAR" matches "GARCIA" but not "GA", and an empty key matches
      // any text. This holds for all text keys, not just the last.
      const bool match = (options & loPartialKey) ? text.compare(0, wanted.size(), wanted) == 0 : text == wanted;
      if (!match) return false;
    } else if (!(value == key)) {
      return false;
    }
  }
  return true;
}

// Scans from the first row. On a hit the storage stays on the matching row, where Locate reads it.
bool TDataSet::InternalLocate(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                              TLocateOptions options) {
  const TBookmark saved = has_row_ ? InternalGetBookmark() : TBookmark();
  TRecordBuffer row;
  for (bool at_row = InternalFirst(); at_row; at_row = InternalNext()) {
    row.assign(fields_.size(), TValue());
    InternalReadRecord(row);
    CalculateFields(row);
    if (RowMatches(row, fields, values, options)) return true;
  }
  // After a miss Locate returns without reading a row, so the storage has to go back to the row it
  // was on.
  if (!saved.empty()) InternalGotoBookmark(saved);
  return false;
}

bool TDataSet::Locate(std::string_view key_fields, const std::vector<TValue>& values, TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<TField*> fields = FieldList(key_fields);
  const std::vector<TValue> keys = ConvertKeys(fields, values, options);
  // Fired before the search, so it also runs when nothing is found; AfterMove follows only a hit.
  Fire(BeforeScroll);
  if (!InternalLocate(fields, keys, options)) return false;
  ReadCurrent();
  bof_ = eof_ = false;
  AfterMove(0);
  return true;
}

bool TDataSet::Locate(std::string_view key_fields, const TValue& value, TLocateOptions options) {
  return Locate(key_fields, std::vector<TValue>{value}, options);
}

// Tries rows 0, 1, 2 and so on in a local buffer, with no scroll events and no browse-mode check,
// so CalculateFields can call it for each row. Null means either no match or a match whose result
// field is null.
TValue TDataSet::Lookup(std::string_view key_fields, const std::vector<TValue>& values,
                        std::string_view result_field) {
  CheckActive();
  const std::vector<TField*> fields = FieldList(key_fields);
  const TField& result = FieldByName(result_field);
  const std::vector<TValue> keys = ConvertKeys(fields, values, 0);
  TRecordBuffer row;
  for (std::int64_t n = 0;; ++n) {
    row.assign(fields_.size(), TValue());
    if (!InternalReadRow(n, row)) return TValue();
    // Done before the comparison, so a computed field can serve as key or as result.
    CalculateFields(row);
    if (RowMatches(row, fields, keys, 0)) return row[static_cast<std::size_t>(result.Index())];
  }
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::GetBookmark() const {
  // A row being inserted gets no bookmark, even though the dataset has a current row.
  if (!Active() || !has_row_ || state_ == TDataSetState::dsInsert) return {};
  return const_cast<TDataSet*>(this)->InternalGetBookmark();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  CheckBrowseMode();
  if (bookmark.empty()) DatabaseError(kSRecordNotFound);
  Fire(BeforeScroll);
  if (!InternalGotoBookmark(bookmark)) DatabaseError(kSRecordNotFound);
  ReadCurrent();
  bof_ = eof_ = false;
  AfterMove(0);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
  if (!Active() || bookmark.empty()) return false;
  return InternalBookmarkValid(bookmark);
}

// Tests the bookmark by going there and back. After a refusal there is no return trip, so it
// counts on InternalGotoBookmark keeping the position when it fails.
bool TDataSet::InternalBookmarkValid(const TBookmark& bookmark) {
  const TBookmark saved = has_row_ ? InternalGetBookmark() : TBookmark();
  const bool valid = InternalGotoBookmark(bookmark);
  if (valid && !saved.empty()) InternalGotoBookmark(saved);
  return valid;
}

// ---------------------------------------------------------------- filter

void TDataSet::SetFilter(std::string_view text) {
  if (filter_ == text) return;
  if (!Active() || !filtered_) {
    filter_ = text;
    return;
  }
  CheckBrowseMode();
  // The old text is needed twice: FilterChanged hands it to a filter group, and the catch block
  // restores it.
  std::string old = std::exchange(filter_, std::string(text));
  try {
    FilterChanged(old, filtered_);
  } catch (...) {
    // A filter the storage refuses leaves the previous one in force.
    filter_ = std::move(old);
    try {
      // Calls the storage step directly and not FilterChanged, so restoring fires no scroll events
      // and joins no group.
      InternalFilterChanged();
    } catch (...) {
      // Restoring the previous filter is best effort: the refusal is raised.
    }
    throw;
  }
}

void TDataSet::SetFiltered(bool value) {
  if (filtered_ == value) return;
  if (!Active()) {
    filtered_ = value;
    return;
  }
  CheckBrowseMode();
  filtered_ = value;
  try {
    FilterChanged(filter_, !value);
  } catch (...) {
    filtered_ = !value;
    try {
      InternalFilterChanged();
    } catch (...) {
      // Restoring the previous filter is best effort: the refusal is raised.
    }
    throw;
  }
}

void TDataSet::ReapplyFilter() {
  if (!Active() || !filtered_) return;
  CheckBrowseMode();
  FilterChanged(filter_, filtered_);
}

// The arguments are the previous filter and switch; the new ones are already in the members. With
// a current group the dataset joins it, and AfterFilterChanged is not called here.
void TDataSet::FilterChanged(const std::string& filter, bool filtered) {
  InternalFilterChanged();
  if (TFilterGroup* group = TFilterGroup::Current()) {
    group->Join(*this, filter, filtered);
    return;
  }
  AfterFilterChanged();
}

// The visible rows changed: the first of them becomes current.
void TDataSet::AfterFilterChanged() {
  Fire(BeforeScroll);
  if (InternalFirst()) {
    ReadCurrent();
    bof_ = true;
    eof_ = false;
  } else {
    SetNoRow();
  }
  DataEvent(TDataEvent::deDataSetChange);
  Fire(AfterScroll);
}

}  // namespace engine
