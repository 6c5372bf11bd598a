// The request groups the server runs beyond the session and database
// requests of server_requests.cpp. Each group lives in a file of its own and
// answers true when it took the request (its reply built in `reply`, or an
// engine error raised), false when the code is not one of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"

namespace engine::remote {

struct TServerSession;

// Refuses a request the server cannot take as sent (malformed parameters,
// unknown codes): 11299 ENGINE_REMOTEINVREQUEST with `detail`.
[[noreturn]] void BadRequest(std::string_view detail);

// Table names reach file names: an empty name, or one that names a folder
// (session_text::NamesAFolder) and so could leave the database's folder, is
// a bad request ("invalid table name").
void CheckTableName(std::string_view name);

// BATCH: the requests it carries run in order, their replies gathered in
// `reply` (server_batch.cpp). A malformed batch raises 11299.
void ExecuteBatch(TServerSession& session, const TServerOptions& options, TParamReader& request,
                  TFrameBuilder& reply);
// Cursor lifecycle, field definitions, header values, indexes, navigation
// and record blocks (server_cursor*.cpp).
bool ServeCursorRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply);
// Reading, writing and locking records (server_records.cpp).
bool ServeRecordRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply);
// Key searches, ranges and key-driven record reads (server_records_keys.cpp),
// asked by ServeRecordRequest.
bool ServeRecordKeyRequest(TServerSession& session, std::uint16_t code, TParamReader& request,
                           TFrameBuilder& reply);
// Blobs (server_blobs.cpp).
bool ServeBlobRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                      TParamReader& request, TFrameBuilder& reply);
// Filters (server_filters.cpp).
bool ServeFilterRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply);
// Creating, deleting, renaming, emptying, restructuring, optimizing,
// verifying, repairing and upgrading tables (server_tables.cpp).
bool ServeTableRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                       TParamReader& request, TFrameBuilder& reply);

}  // namespace engine::remote
