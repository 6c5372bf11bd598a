// The table operations of a remote session: each sends its request to the
// server once every local check has passed; the server runs the same
// operation on its own cursor of that handle (server_tables.cpp). Framing in
// engine/core/remote/protocol.h; "text" is a short text's characters,
// u16/u32/i32 little-endian numbers, a flag one byte.
//
// Every table request starts with the remote cursor handle (u32); all but
// EMPTYTABLE follow it with the table name (text) and the in-memory flag.
//   CREATETABLE (48)   handle, name, in-memory, the cursor's Temporary flag,
//                      language id (u16), sort id (u16), user major and
//                      minor version (u16 each), encrypted (flag), password
//                      (text), description (text), blob block size (u16),
//                      field count (u16), each field descriptor (768 bytes),
//                      secondary index count (u8), the primary and each
//                      secondary index descriptor (120 bytes each); for a
//                      server of 3.04 or later the text index descriptor
//                      (120 bytes) and the text-index settings block; then
//                      allow-empty-primary-index (flag), overwrite (flag).
//                      Reply: nothing beyond the result code.
//   DELETETABLE (53)   handle, name, in-memory.            Reply: the code.
//   RENAMETABLE (54)   handle, name, in-memory, new name.  Reply: the code.
//   EMPTYTABLE (52)    handle. Reply: the cursor position block.
//
// Text-index settings block (CREATETABLE and RESTRUCTURETABLE): the stop
// word count (i32; -1 when no list is given: the defaults, or the table's
// own when restructuring), each word (text), the space characters and the
// include characters, each as the text of its member characters in
// ascending order (an empty text: the default set, or the table's own).
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/client_tables.h"
#include "engine/core/remote/remote_cursor.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

// Servers before 3.04 take neither the text index descriptor nor the
// text-index settings.
constexpr std::int64_t kTextIndexServerVersion = 30400;

}  // namespace

void WriteRemoteTableDefinitionParams(TRemoteClient& client, std::int64_t server_version,
                                      const std::vector<TEngineFieldDesc>& fields,
                                      std::uint8_t secondary_index_count,
                                      const std::array<TEngineIndexDesc, kIndexSlotCount>& indexes,
                                      const std::vector<std::string>* stop_words, const TCharSet& space_chars,
                                      const TCharSet& include_chars) {
  client.WriteU16(static_cast<std::uint16_t>(fields.size()));
  for (const TEngineFieldDesc& field : fields) client.WriteRequestParam(&field, sizeof field);
  client.WriteU8(secondary_index_count);
  // The checks passed: the count is at most 30 and slot count + 1 exists.
  for (std::size_t slot = 0; slot <= secondary_index_count; ++slot) {
    client.WriteRequestParam(&indexes[slot], sizeof indexes[slot]);
  }
  if (server_version < kTextIndexServerVersion) return;
  client.WriteRequestParam(&indexes[kTextIndexSlot], sizeof indexes[kTextIndexSlot]);
  const std::int32_t count = stop_words == nullptr ? -1 : static_cast<std::int32_t>(stop_words->size());
  client.WriteRequestParam(&count, sizeof count);
  if (stop_words != nullptr) {
    for (const std::string& word : *stop_words) client.WriteText(word);
  }
  client.WriteText(CharSetToText(space_chars));
  client.WriteText(CharSetToText(include_chars));
}

void RemoteCreateTable(TDataCursor& cursor, const TCreateTableParams& params) {
  TRemoteClient& client = TRemoteCursorBackend::Of(cursor).RemoteStartTableRequest(REQUEST_CREATETABLE);
  client.WriteBool(cursor.Temporary());
  client.WriteU16(params.language_id);
  client.WriteU16(params.sort_id);
  client.WriteU16(params.user_major_version);
  client.WriteU16(params.user_minor_version);
  client.WriteBool(params.encrypted);
  client.WriteText(params.password);
  client.WriteText(params.description);
  client.WriteU16(params.blob_block_size);
  WriteRemoteTableDefinitionParams(
      client, cursor.Session().ServerVersion(), params.fields, params.secondary_index_count, params.indexes,
      params.stop_words ? &*params.stop_words : nullptr, params.space_chars, params.include_chars);
  client.WriteBool(params.allow_empty_primary);
  client.WriteBool(params.overwrite);
  TRemoteCursorBackend::Of(cursor).RemoteExchange(client);
}

void RemoteDeleteTable(TDataCursor& cursor) {
  TRemoteCursorBackend::Of(cursor).RemoteExchange(
      TRemoteCursorBackend::Of(cursor).RemoteStartTableRequest(REQUEST_DELETETABLE));
}

void RemoteRenameTable(TDataCursor& cursor, std::string_view new_name) {
  TRemoteClient& client = TRemoteCursorBackend::Of(cursor).RemoteStartTableRequest(REQUEST_RENAMETABLE);
  client.WriteText(new_name);
  TRemoteCursorBackend::Of(cursor).RemoteExchange(client);
}

void RemoteEmptyTable(TDataCursor& cursor) {
  TRemoteCursorBackend& backend = TRemoteCursorBackend::Of(cursor);
  TRemoteClient& client = backend.RemoteStart(REQUEST_EMPTYTABLE);
  client.WriteU32(backend.Handle());
  backend.ReadCursorPosition(backend.RemoteExchange(client));
}

// Backups are made by the server itself; a client never asks for them.
void RemoteBackupTableFiles(TDataCursor& cursor) {
  cursor.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "backup table files: made by the server only"});
}

}  // namespace engine::remote
