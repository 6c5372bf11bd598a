// Restructuring and optimizing for a remote session: the server does the
// work and its progress and data-lost notices come back, while the request
// runs, as server callbacks to this cursor's handlers (the cursor's exchange
// answers them). Framing and the text-index settings block: see
// client_create_table.cpp.
//   RESTRUCTURETABLE (49)  handle (u32), name (text), in-memory (flag),
//                          language id, sort id, user major and minor
//                          version (u16 each), encrypted (flag), password
//                          (text), description (text), blob block size
//                          (u16), field count (u16), each field descriptor
//                          (768 bytes), secondary index count (u8), the
//                          primary and each secondary index descriptor (120
//                          bytes each); for a server of 3.04 or later the
//                          text index descriptor (120 bytes) and the
//                          text-index settings block; allow-empty-primary-
//                          index (flag), last auto-increment value (i32, -1:
//                          the table's own), no backup (flag), progress
//                          wanted (flag), data-lost wanted (flag).
//                          Reply: the result code; this server adds the way
//                          taken (u8: 0 definitions, 1 indexes, 2 records),
//                          stopped (flag) and the losses accepted (i32),
//                          which a client reads when they are there.
//   OPTIMIZETABLE (55)     handle (u32), name (text), in-memory (flag), index
//                          name (text), no backup (flag), progress wanted
//                          (flag). Reply: the result code.
// A callback is wanted when the cursor has a handler for it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/client_tables.h"
#include "engine/core/remote/remote_cursor.h"
#include "engine/core/session.h"

namespace engine::remote {

TDataCursor::TRestructureResult RemoteRestructureTable(
    TDataCursor& cursor, const TDataCursor::TRestructureDefinition& definition) {
  TRemoteClient& client = TRemoteCursorBackend::Of(cursor).RemoteStartTableRequest(REQUEST_RESTRUCTURETABLE);
  client.WriteU16(definition.language_id);
  client.WriteU16(definition.sort_id);
  client.WriteU16(definition.user_major_version);
  client.WriteU16(definition.user_minor_version);
  client.WriteBool(definition.encrypted);
  client.WriteText(definition.password);
  client.WriteText(definition.description);
  client.WriteU16(definition.blob_block_size);
  WriteRemoteTableDefinitionParams(client, cursor.Session().ServerVersion(), definition.fields,
                                   definition.secondary_index_count, definition.indexes,
                                   definition.keep_stop_words ? nullptr : &definition.stop_words,
                                   definition.space_chars, definition.include_chars);
  client.WriteBool(definition.allow_empty_primary);
  client.WriteRequestParam(&definition.last_auto_inc, sizeof definition.last_auto_inc);
  client.WriteBool(definition.no_backup);
  client.WriteBool(static_cast<bool>(cursor.Callbacks().restructure_progress));
  client.WriteBool(static_cast<bool>(cursor.Callbacks().data_lost));
  TParamReader& reply = TRemoteCursorBackend::Of(cursor).RemoteExchange(client);

  TDataCursor::TRestructureResult result;
  if (reply.BytesLeft() == 0) return result;  // a server that reports nothing more
  const std::uint8_t way = reply.ReadU8();
  if (way > static_cast<std::uint8_t>(TDataCursor::TRestructureWay::kRecords)) {
    // A reply this client cannot read, as a short one.
    cursor.Fail(ENGINE_UNCOMPRESS, {.detail = "restructure reply: unknown way"});
  }
  result.way = static_cast<TDataCursor::TRestructureWay>(way);
  result.stopped = reply.ReadBool();
  reply.ReadExact(&result.losses, sizeof result.losses);
  return result;
}

void RemoteOptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup) {
  TRemoteClient& client = TRemoteCursorBackend::Of(cursor).RemoteStartTableRequest(REQUEST_OPTIMIZETABLE);
  client.WriteText(index_name);
  client.WriteBool(no_backup);
  client.WriteBool(static_cast<bool>(cursor.Callbacks().optimize_progress));
  TRemoteCursorBackend::Of(cursor).RemoteExchange(client);
}

}  // namespace engine::remote
