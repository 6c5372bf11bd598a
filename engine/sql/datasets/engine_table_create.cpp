// TEngineTable: creating a table from a complete engine definition. The
// field-list form (CreateTable with index definitions) builds the
// definition from FieldDefs and always replaces; this form is for callers
// that hold the whole definition already (version, encryption, labels,
// defaults, compression) and want the engine's refusal of an existing
// table unless they ask to overwrite.
#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {

void TEngineTable::CreateTable(const TCreateTableParams& definition) {
  CheckInactive();
  // The create operation edits the descriptors it checks; the caller's
  // definition stays as given.
  TCreateTableParams params = definition;
  WithCursor([&](TDataCursor& cursor) { engine::CreateTable(cursor, params); }, false, true);
}

}  // namespace engine
