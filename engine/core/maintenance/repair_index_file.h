// Repairing a table whose index file is missing, or whose index header
// cannot be read at all, from index definitions the caller has (the
// table's definition as table creation takes it, e.g. from the schema):
// the index definitions live only in the index file, so without them a
// repair could only guess.
#pragma once

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"

namespace engine {

// Checks `definition` as CreateTable does (its errors) and requires its
// fields to lie as the table's data file says (10000 otherwise); then runs
// the repair of VerifyOrRepairTable with every index rebuilt, reporting
// through the cursor's callbacks, except that the table is opened with a
// new index file made from `definition`'s indexes beside the table (the
// old one, when there is one, stays untouched until the new one is
// swapped in whole). On a closed, exclusive cursor naming a disk table of
// a local session (11013 otherwise). Returns the repair's result (false:
// something was found and mended, the kept copy's folder is logged).
bool RepairIndexFile(TDataCursor& cursor, TCreateTableParams definition);

}  // namespace engine
