// TDataCursor: the checks a replacement field list passes before the cursor
// takes it (the field checks of table creation, with computed columns
// allowed and the record offsets kept as given).
#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"

namespace engine {

void TDataCursor::ValidateCursorFieldDefs(std::vector<TEngineFieldDesc>& definitions) const {
  const TFieldCheckOptions options{.allow_computed = true, .assign_offsets = false};
  ValidateFieldDefs(definitions, options, {.database = directory_->GetDisplayName(), .table = table_name_});
}

}  // namespace engine
