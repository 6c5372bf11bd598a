// The server's side of the index, key, range and bookmark requests (wire
// forms in engine/core/remote/remote_cursor_keys.cpp). Keys and bookmarks must be
// exactly as wide as the cursor's current index (or physical order) makes
// them, and an index definition must be a well-formed 120-byte block;
// anything else is refused before the cursor moves.
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

// The next parameter as a key of the cursor's current index; false for an
// empty parameter when `optional` (an open range bound).
bool ReadKey(TDataCursor& cursor, TParamReader& request, TKeyBuffer& key, bool optional = false) {
  const std::size_t length = request.ReadParam(key, kMaxKeyBufferSize);
  if (length == 0 && optional) return false;
  if (length != cursor.KeySize() || length == 0) BadRequest("key of the wrong size");
  return true;
}

void ReadIndexDefinition(TParamReader& request, TEngineIndexDesc& definition) {
  request.ReadExact(&definition, sizeof definition);
  // The name is a short string: its length byte must stay inside it.
  if (static_cast<std::uint8_t>(definition.Name[0]) >= sizeof definition.Name) BadRequest("index name too long");
}

}  // namespace

bool ServeRecordKeyRequest(TServerSession& session, std::uint16_t code, TParamReader& request,
                           TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_SETINDEXNAME: {
      TDataCursor& cursor = SeatCursor(session, request);
      const std::string name = request.ReadText();
      // A trailing index number selects by number (physical order has no
      // name).
      if (request.BytesLeft() > 0) {
        cursor.SetIndexNumber(request.ReadU8());
      } else {
        cursor.SetIndexName(name);
      }
      reply.WriteU8(cursor.IndexNumber());
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_FIND: {
      TDataCursor& cursor = SeatCursor(session, request);
      TKeyBuffer key{};
      ReadKey(cursor, request, key);
      const auto field_count = static_cast<std::int32_t>(request.ReadU32());
      const bool nearest = request.ReadBool();
      const std::uint8_t partial_length = request.ReadU8();
      const bool wanted = request.ReadBool();
      std::vector<std::uint8_t> record(wanted ? cursor.RecordSize() : 0, 0);
      const bool found =
          cursor.FindKey(true, key, field_count, nearest, partial_length, wanted ? record.data() : nullptr);
      reply.WriteBool(found);
      WriteCursorPosition(cursor, reply);
      if (wanted) reply.WriteParam(record.data(), record.size());
      return true;
    }
    case REQUEST_SETRANGE: {
      TDataCursor& cursor = SeatCursor(session, request);
      TKeyBuffer start{};
      TKeyBuffer end{};
      const bool has_start = ReadKey(cursor, request, start, true);
      const auto start_fields = static_cast<std::int32_t>(request.ReadU32());
      const bool has_end = ReadKey(cursor, request, end, true);
      const auto end_fields = static_cast<std::int32_t>(request.ReadU32());
      cursor.SetRange(true, has_start ? start : nullptr, start_fields, has_end ? end : nullptr, end_fields);
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_RESETRANGE: {
      TDataCursor& cursor = SeatCursor(session, request);
      cursor.ResetRange();
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_SETTOBOOKMARK: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      TKeyBuffer bookmark{};
      const std::size_t length = request.ReadParam(bookmark, kMaxKeyBufferSize);
      if (length != cursor.GetBookmarkSize()) BadRequest("bookmark of the wrong size");
      const bool keep_crack = request.ReadBool();
      // The client's "already synchronised" speaks of its own read bracket;
      // the server's cursor looks for other users' changes at every request.
      request.ReadBool();
      const bool found = cursor.SetToBookmark(bookmark, keep_crack, false);
      reply.WriteBool(found);
      WriteCursorPosition(cursor, reply);
      WriteRowsAround(cursor, request, reply);
      return true;
    }
    case REQUEST_ADDSECONDARYINDEX: {
      TDataCursor& cursor = SeatCursor(session, request);
      TEngineIndexDesc definition{};
      ReadIndexDefinition(request, definition);
      const std::uint8_t option = request.ReadU8();
      cursor.AddIndex(definition, option);
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_DELETEINDEX: {
      TDataCursor& cursor = SeatCursor(session, request);
      const std::string name = request.ReadText();
      const bool remove = request.ReadBool();
      cursor.DeleteIndex(name, remove);
      reply.WriteU8(cursor.IndexNumber());
      WriteCursorPosition(cursor, reply);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::remote
