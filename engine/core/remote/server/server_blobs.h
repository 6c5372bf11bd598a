// The server's side of blob values that travel inside other requests (wire
// forms: engine/core/remote/remote_cursor_blobs.cpp).
#pragma once

#include <cstdint>

#include "engine/core/cursor.h"
#include "engine/core/remote/protocol.h"

namespace engine::remote {

// APPENDRECORD and MODIFYRECORD: reads the changed values after the
// request's own parameters into the cursor's buffers (each named by its
// handle), marks them changed and takes their engine-open flags, so that the
// cursor's record write that follows posts them. 10030 for a handle the
// cursor has no buffer for; 11299 for a malformed list.
void ReadChangedBlobs(TDataCursor& cursor, TParamReader& request);

// A reply whose record names values this cursor opened for it (a cloned
// record): the value head of every blob field of the cursor's list that is
// not null and names an open buffer, in field order; the client reads them
// in the same order (TDataCursor::RemoteOpenServerBlobs).
void WriteOpenedBlobs(TDataCursor& cursor, const std::uint8_t* record, TFrameBuilder& reply);

}  // namespace engine::remote
