// Shared by the sources of table creation and the table file operations
// only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/text/words.h"

namespace engine {

namespace remote {
class TRemoteClient;
}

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
// REPAIRTABLE and UPGRADETABLE (verify_remote.cpp).
bool RemoteRepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                       bool log_wanted, bool force_rebuild);
void RemoteUpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted);

// The field and index definitions and the text-index settings of a
// CREATETABLE or RESTRUCTURETABLE request (create_table_remote.cpp; the
// restructure's request in restructure_remote.cpp writes them too).
void WriteRemoteTableDefinitionParams(remote::TRemoteClient& client, std::int64_t server_version,
                                      const std::vector<TEngineFieldDesc>& fields,
                                      std::uint8_t secondary_index_count,
                                      const std::array<TEngineIndexDesc, kIndexSlotCount>& indexes,
                                      const std::vector<std::string>* stop_words, const TCharSet& space_chars,
                                      const TCharSet& include_chars);

}  // namespace engine
