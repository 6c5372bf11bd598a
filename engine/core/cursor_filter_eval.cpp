// TDataCursor: record access for expressions (filters, computed fields).
#include "engine/core/cursor.h"

namespace engine {

void TDataCursor::ReadColumn(const std::uint8_t* record, TExpToken& column) {
  if (column.ColumnSource == nullptr) column.ColumnSource = this;
  const TEngineFieldDesc field = GetTableFieldDef(column.FieldNumber);
  if (field.DataType == dtBlob) Fail(ENGINE_INVALIDFILTER, {.detail = "blob column in an expression"});
  if (record == nullptr) record = record_buffer_.data();
  column.SetValueCapacity(field.PhysicalSize + 1);
  bool is_null = false;
  GetTableField(column.FieldNumber, record, is_null, column.ValueData());
  column.IsNull = is_null ? 1 : 0;
  if (field.DataType == dtString) {
    column.DataSize = static_cast<std::int32_t>(column.StringValue().size()) + 1;
  }
}

}  // namespace engine
