// What every cursor request of the server shares: the session's cursors by
// handle, re-seating a cursor on the position its client last saw, and the
// position block of a reply (the client reads it in ReadCursorPosition;
// both forms are described in engine/core/remote/remote_cursor_exchange.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server.h"

namespace engine::remote {

struct TServerSession;

// The session's database `handle`; 11299 for an unknown handle, 11288 when
// the running request needs rights the user lacks on it.
TDataDirectory& DatabaseOf(TServerSession& session, std::uint32_t handle);
// The session's cursor `handle`; 11299 for an unknown handle, 11288 when
// the running request needs rights the user lacks on its database.
TDataCursor& CursorOf(TServerSession& session, std::uint32_t handle);
// Reads a position prefix (handle, key, BOF, EOF), re-seats that cursor on
// it and returns it. A cursor already standing there is left alone; a
// closed cursor is returned as it is (the request then fails on its own).
TDataCursor& SeatCursor(TServerSession& session, TParamReader& request);
// The same for a cursor already known: reads the key, BOF and EOF.
TDataCursor& SeatCursorAt(TDataCursor& cursor, TParamReader& request);
// Writes the cursor's position block.
void WriteCursorPosition(TDataCursor& cursor, TFrameBuilder& reply);

// Writes position blocks of one cursor where it stands, its table and key
// width taken once: a record block writes one per record, and neither
// changes while the cursor stays open on its index. 11299 for a closed
// cursor.
class TPositionWriter {
 public:
  explicit TPositionWriter(TDataCursor& cursor);
  // The bytes of one block: six 4-byte numbers, the 8-byte time, the key
  // and the two flags, each a parameter.
  std::size_t Size() const { return 6 * (4 + 4) + (4 + 8) + 4 + std::size_t{key_size_} + 2 * (4 + 1); }
  // Puts the block at `at` (Size() bytes); the end of what it put.
  std::uint8_t* Put(std::uint8_t* at) const;

 private:
  TDataCursor& cursor_;
  TDataTable* table_;
  std::uint16_t key_size_;
};
// The first record of the cursor's view from its start, as one element of
// GETNEXTRECORD's reply (result, position block, record): the cursor stands
// there afterwards.
std::vector<std::uint8_t> FirstRecordElement(TDataCursor& cursor);
// Writes the open block of a cursor just opened (or cloned) for `session`.
// `offered`: the stamp of the state the client holds (0 none) when its
// OPENCURSOR carried one; the state then starts with its flag. A state goes
// packed to a session that speaks kPackedStateServerVersion.
void WriteOpenBlock(const TServerSession& session, TDataCursor& cursor, TFrameBuilder& reply,
                    std::optional<std::uint64_t> offered = std::nullopt);

// READRECORDBLOCK's work on a cursor already seated: reads the count, then
// writes the result, the position block, the count read and the records;
// gives the result (0 while the view goes on).
TEngineErrorCode ReadBlockAt(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply);
// What SETTOBOOKMARK and SETTORECNO add to their reply when the request
// ends with the wish for the rows around the position (from 3.36; wire
// form in engine/core/remote/remote_cursor_navigation.cpp): the record the
// cursor arrived on and the rows asked for. Nothing when the request ends
// without it.
void WriteRowsAround(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply);
// ADDEXPRFILTER's work on a cursor known already (its parameters after the
// cursor handle; server_filters.cpp).
// The filter when the request made it active (then the reply ends with the
// position block), or nullptr.
TFilter* AddExpressionFilterTo(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply);

// The navigation and record-block requests (server_cursor_navigation.cpp);
// false for codes not its own.
bool ServeCursorNavigation(TServerSession& session, std::uint16_t code, TParamReader& request,
                           TFrameBuilder& reply);

}  // namespace engine::remote
