// The table requests of a remote session, which the client's link
// (client_link.h) sends for the core's table operations: create, delete,
// rename, empty (client_create_table.cpp), restructure and optimize
// (client_restructure.cpp), verify, repair and upgrade (client_verify.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/text/words.h"

namespace engine::remote {

class TRemoteClient;

void RemoteCreateTable(TDataCursor& cursor, const TCreateTableParams& params);
void RemoteDeleteTable(TDataCursor& cursor);
void RemoteRenameTable(TDataCursor& cursor, std::string_view new_name);
void RemoteEmptyTable(TDataCursor& cursor);
void RemoteBackupTableFiles(TDataCursor& cursor);
bool RemoteRepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                       bool log_wanted, bool force_rebuild);
void RemoteUpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted);
TDataCursor::TRestructureResult RemoteRestructureTable(TDataCursor& cursor,
                                                       const TDataCursor::TRestructureDefinition& definition);
void RemoteOptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup);

// The field and index definitions and the text-index settings of a
// CREATETABLE or RESTRUCTURETABLE request (client_create_table.cpp; the
// restructure's request writes them too).
void WriteRemoteTableDefinitionParams(TRemoteClient& client, std::int64_t server_version,
                                      const std::vector<TEngineFieldDesc>& fields,
                                      std::uint8_t secondary_index_count,
                                      const std::array<TEngineIndexDesc, kIndexSlotCount>& indexes,
                                      const std::vector<std::string>* stop_words, const TCharSet& space_chars,
                                      const TCharSet& include_chars);

}  // namespace engine::remote
