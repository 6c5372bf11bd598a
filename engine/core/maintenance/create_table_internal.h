// Shared by the sources of table creation and the table file operations
// only.
#pragma once

#include <string_view>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"

namespace engine {

// The database's definition of checked parameters (it reads them during
// the call only: `params` must outlive its use).
TTableDefinition DefinitionOf(const TCreateTableParams& params);

// Where a remote session sends each operation's request to the server
// (create_table_remote.cpp).
void RemoteCreateTable(TDataCursor& cursor, const TCreateTableParams& params);
void RemoteDeleteTable(TDataCursor& cursor);
void RemoteRenameTable(TDataCursor& cursor, std::string_view new_name);
void RemoteEmptyTable(TDataCursor& cursor);
void RemoteBackupTableFiles(TDataCursor& cursor);

}  // namespace engine
