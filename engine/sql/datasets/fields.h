// Fields of a dataset and their definitions.
//
// A TFieldDef describes one stored column as the dataset's storage knows it
// (name, kind, size, required). A TField is the programs' handle on one value
// of the current row: it reads and writes the dataset's active record buffer
// and converts between the field's kind and the As... accessors.
//
// Conversions (a NULL reads as 0, 0.0, "" or false):
//   AsInteger of a float field rounds to the nearest integer, halves to even
//   (2.5 -> 2, 3.5 -> 4); a value outside the signed 32-bit range raises.
//   AsString of a number uses the current regional decimal separator, of a
//   boolean "True"/"False", of a date the regional short date format, of a
//   time the long time format, of a date-time both (the time only when it is
//   not midnight).
//   Writing a text into a number, date or boolean field parses it with the
//   regional formats; a text that does not read raises, so does a number
//   outside the field's range or a text longer than a string field's size.
//   Assign is the one writer that cuts a text to the target's size.
//
// Writing a field outside edit or insert state raises kSNotEditing. Writing a
// data field marks the record modified; in edit or insert state every write
// recomputes the lookup and calculated fields of the row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/datasets/db_values.h"

namespace engine {

class TDataSet;

// ---------------------------------------------------------------- definitions

struct TFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftUnknown;
  // Characters of a string, decimals of a BCD, 0 otherwise (blobs: 0).
  int Size = 0;
  bool Required = false;
  // 1-based position of the column in the storage's record.
  int FieldNo = 0;
};

// The stored columns of a dataset. The concrete dataset fills the list when
// it opens (or when Update is called); a dataset whose columns are given in
// code fills it before opening.
class TFieldDefs {
 public:
  explicit TFieldDefs(TDataSet& owner) : owner_(&owner) {}

  // Appends a definition numbered after the last one. "Duplicate field name
  // '%s'" for a name already there (letter case ignored).
  TFieldDef& Add(std::string_view name, TFieldType type, int size = 0, bool required = false);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TFieldDef& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
  TFieldDef& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
  // Position of a name (letter case ignored), -1 when absent.
  int IndexOf(std::string_view name) const;
  const TFieldDef* Find(std::string_view name) const;
  // Reloads the definitions from the dataset's storage.
  void Update();

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  TDataSet* owner_;
  std::vector<TFieldDef> items_;
};

// Where a lookup field takes its value: the row of LookupDataSet whose
// LookupKeyFields equal this dataset's KeyFields (";"-separated lists of the
// same length) gives LookupResultField. No row gives NULL. The lookup never
// moves the lookup dataset's current row.
struct TLookupSpec {
  TDataSet* LookupDataSet = nullptr;
  std::string KeyFields;
  std::string LookupKeyFields;
  std::string LookupResultField;
};

// Horizontal placement of the value in a control or grid cell.
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// ---------------------------------------------------------------- fields

class TField {
 public:
  TField(TDataSet& dataset, std::string_view name, TFieldType type, int size, TFieldKind kind);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet& DataSet() const { return *dataset_; }
  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  TFieldKind FieldKind() const { return kind_; }
  bool Calculated() const { return kind_ == TFieldKind::fkCalculated; }
  bool Lookup() const { return kind_ == TFieldKind::fkLookup; }
  int Size() const { return size_; }
  // Position in the dataset's field list (and in its record buffers).
  int Index() const { return index_; }
  // 1-based column of the storage for a data field, 0 for the others.
  int FieldNo() const { return field_no_; }

  // ---- Properties for controls, grids and reports
  const std::string& DisplayLabel() const { return display_label_.empty() ? name_ : display_label_; }
  void SetDisplayLabel(std::string_view label) { display_label_ = label; }
  // Number format (FormatFloat: "#,##0.00") or date format ("dd/mm/yyyy")
  // used by DisplayText; empty: the field's default text.
  const std::string& DisplayFormat() const { return display_format_; }
  void SetDisplayFormat(std::string_view format) { display_format_ = format; }
  // Edit format for the same kinds; empty: DisplayFormat's number rules.
  const std::string& EditFormat() const { return edit_format_; }
  void SetEditFormat(std::string_view format) { edit_format_ = format; }
  // Input mask for editing controls (kept and handed on; the layer does not
  // apply it).
  const std::string& EditMask() const { return edit_mask_; }
  void SetEditMask(std::string_view mask) { edit_mask_ = mask; }
  // Characters a grid column shows; by default the size of a string field,
  // 10 for dates and numbers, 5 for booleans.
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { display_width_ = width; }
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; alignment_set_ = true; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value) { read_only_ = value; }
  bool Required() const { return required_; }
  void SetRequired(bool value) { required_ = value; }

  // ---- Lookup fields
  const TLookupSpec& LookupSpec() const { return lookup_; }
  void SetLookupSpec(TLookupSpec spec) { lookup_ = std::move(spec); }

  // ---- The value of the current row
  bool IsNull() const;
  // The value as stored: NULL, Integer (integer kinds), Float (float and
  // date kinds), Boolean, String (texts and blobs). The reference is good
  // until the row or the dataset's position changes.
  const TValue& Value() const;
  // Converts `value` to the field's kind (a NULL clears the field).
  void SetValue(const TValue& value);
  void Clear() { SetValue(TValue()); }

  int AsInteger() const;
  void SetAsInteger(int value);
  std::int64_t AsLargeInt() const;
  void SetAsLargeInt(std::int64_t value);
  double AsFloat() const;
  void SetAsFloat(double value);
  std::string AsString() const;
  void SetAsString(std::string_view value);
  bool AsBoolean() const;
  void SetAsBoolean(bool value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);

  // Copies `source`'s value and null state (blobs included); a text longer
  // than this field's size is cut to it.
  void Assign(const TField& source);

  // Text for display and for editing, using DisplayFormat / EditFormat.
  std::string DisplayText() const { return TextOf(Value(), true); }
  std::string Text() const { return TextOf(Value(), false); }
  // The same for a value of this field taken from another buffer (grids
  // reading rows through TDataSet::ReadRow).
  std::string TextOf(const TValue& value, bool display) const;

  // Converts a value to this field's stored form; raises the field's
  // conversion and range errors. Used by SetValue and by key searches.
  TValue Convert(const TValue& value) const;

 private:
  friend class TDataSet;

  // Checks state and read-only flag, then stores the converted value.
  void Store(TValue value);
  [[noreturn]] void AccessError(const char* type_name) const;

  TDataSet* dataset_;
  // Created by the dataset from its columns rather than added in code.
  bool dynamic_ = false;
  std::string name_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  int index_ = -1;
  int field_no_ = 0;
  std::string display_label_;
  std::string display_format_;
  std::string edit_format_;
  std::string edit_mask_;
  int display_width_ = 0;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool alignment_set_ = false;
  bool visible_ = true;
  bool read_only_ = false;
  bool required_ = false;
  TLookupSpec lookup_;
};

}  // namespace engine
