// The request groups the server runs beyond the session and database
// requests of server_requests.cpp. Each group lives in a file of its own and
// answers true when it took the request (its reply built in `reply`, or an
// engine error raised), false when the code is not one of its own.
#pragma once

#include <cstdint>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"

namespace engine::remote {

struct TServerSession;

// Cursor lifecycle, field definitions, header values, indexes, navigation
// and record blocks (server_cursor*.cpp).
bool ServeCursorRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply);
// Reading, writing and locking records (server_records.cpp).
bool ServeRecordRequest(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply);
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
