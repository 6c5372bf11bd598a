// What every cursor request of the server shares: the session's cursors by
// handle, re-seating a cursor on the position its client last saw, and the
// position block of a reply (the client reads it in ReadCursorPosition).
#pragma once

#include <cstdint>

#include "engine/core/cursor.h"
#include "engine/core/remote/protocol.h"

namespace engine::remote {

struct TServerSession;

// The session's cursor `handle`; 11299 for an unknown handle.
TDataCursor& CursorOf(TServerSession& session, std::uint32_t handle);
// Reads a position prefix (handle, key, BOF, EOF), re-seats that cursor on
// it and returns it.
TDataCursor& SeatCursor(TServerSession& session, TParamReader& request);
// Writes the cursor's position block.
void WriteCursorPosition(TDataCursor& cursor, TFrameBuilder& reply);

}  // namespace engine::remote
