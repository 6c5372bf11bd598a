/*
 * Checks the cursor's state and the definition first, then lends the checked definition to the
 * cursor for one repair run.
 */
#include "engine/core/maintenance/repair_index_file.h"

#include "engine/core/database.h"
#include "engine/core/maintenance/create_table_internal.h"
#include "engine/core/open_table.h"

namespace engine {

bool RepairIndexFile(TDataCursor& cursor, TCreateTableParams definition) {
  cursor.CheckClosed();
  cursor.CheckExclusive();
  cursor.CheckWritable();
  if (cursor.IsRemote() || cursor.InMemory()) {
    cursor.Fail(ENGINE_OSEACCES, {.detail = "the index file is rebuilt from definitions on local disk tables only"});
  }
  const std::string database = cursor.Directory().GetDisplayName();
  ValidateTableDefinition(definition, 0, {.database = database, .table = cursor.TableName()});
  const TTableDefinition checked = DefinitionOf(definition);

  // The cursor holds a bare pointer to the local `checked`. This guard is declared after it and so
  // is destroyed first, clearing the pointer on return and on an exception before it can dangle.
  struct TPendingHold {
    TDataCursor& cursor;
    ~TPendingHold() { cursor.index_to_build_ = nullptr; }
  } pending{cursor};
  cursor.index_to_build_ = &checked;
  return cursor.VerifyOrRepairTable(false, false, false, false, true);
}

}  // namespace engine
