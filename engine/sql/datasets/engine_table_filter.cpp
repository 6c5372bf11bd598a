// TEngineTable: Filter/Filtered, FilterOptions and OnFilterRecord as filters
// of the table's cursor (TEngineDataSet, engine_dataset.cpp).
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {

void TEngineTable::DropFilters() noexcept { TEngineDataSet::DropFilters(cursor_.get()); }

void TEngineTable::ApplyFilters() {
  if (cursor_ != nullptr) TEngineDataSet::ApplyFilters(*cursor_, table_name_);
}

void TEngineTable::FilterRecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) {
  RecordToBuffer(record, buffer);
}

void TEngineTable::InternalFilterChanged() {
  DropFilters();
  ApplyFilters();
}

}  // namespace engine
