// The pending definition lists a table component is restructured to
// (TEngineTable::RestructureTable): fields and indexes as the caller wants
// them, loaded from the table and then changed.
//
// Fields are matched to the table's current fields by field number: a
// definition keeps the data of the field with its number (converted when its
// type or size changed); a definition with a new number makes a new field.
//
// TRestructureFieldDefs::Update reloads the list only when an Add or a
// Delete changed it since its last load, or the table name was set since: a
// rename or a change of type or size made in place through GetItem does not
// count, so Update right before RestructureTable keeps such changes.
// RestructureTable takes both lists as they stand; a list never loaded nor
// built since the table name was set is loaded from the table first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/datasets/db_values.h"

namespace engine {

class TEngineTable;

struct TRestructureFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;  // characters of a string, decimals of a BCD
  bool Required = false;
  std::string DefaultValue;
  std::string MinValue;
  std::string MaxValue;
  std::string Description;
  std::uint8_t CharCase = 0;  // 0 as entered, 1 lower-cased, 2 upper-cased
  int FieldNo = 0;
};

class TRestructureFieldDefs {
 public:
  explicit TRestructureFieldDefs(TEngineTable& owner) : owner_(&owner) {}

  void Update();
  // "Field name missing", "Duplicate field name '%s'" (letter case
  // ignored), "Invalid field size" (a string not 1 to 250, a BCD above 32,
  // any other type not 0).
  void Add(std::string_view name, TFieldType type, int size, bool required, std::string_view default_value,
           std::string_view min_value, std::string_view max_value, std::string_view description,
           std::uint8_t char_case, int field_no);
  // Each raises the list-index error for a position outside the list.
  void Delete(int index);
  TRestructureFieldDef& GetItem(int index);
  int IndexOf(std::string_view name) const;
  int GetCount() const { return static_cast<int>(items_.size()); }
  const std::vector<TRestructureFieldDef>& Items() const { return items_; }
  // The table name changed: the next Update reloads, and the list is no
  // one's until then.
  void Invalidate() {
    stale_ = true;
    has_list_ = false;
  }
  // Loaded or built since the table name was last set (RestructureTable
  // loads a list that is not).
  bool HasList() const { return has_list_; }

 private:
  TEngineTable* owner_;
  std::vector<TRestructureFieldDef> items_;
  bool stale_ = true;
  bool has_list_ = false;
};

struct TRestructureIndexDef {
  std::string Name;
  std::string Fields;    // ";"-separated
  unsigned Options = 0;  // kIndexPrimary, kIndexUnique, ... (engine_table.h)
  std::uint8_t Compression = 0;
};

class TRestructureIndexDefs {
 public:
  explicit TRestructureIndexDefs(TEngineTable& owner) : owner_(&owner) {}

  // The table's indexes: the primary index first, then the secondary ones.
  void Update();
  // "Duplicate index name '%s'".
  void Add(std::string_view name, std::string_view fields, unsigned options, std::uint8_t compression);
  void Delete(int index);
  void Clear() {
    items_.clear();
    has_list_ = true;
  }
  int IndexOf(std::string_view name) const;
  TRestructureIndexDef& GetItem(int index);
  int GetCount() const { return static_cast<int>(items_.size()); }
  const std::vector<TRestructureIndexDef>& Items() const { return items_; }
  void Invalidate() { has_list_ = false; }
  bool HasList() const { return has_list_; }

 private:
  TEngineTable* owner_;
  std::vector<TRestructureIndexDef> items_;
  bool has_list_ = false;
};

}  // namespace engine
