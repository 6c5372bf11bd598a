// The index, key, range and bookmark requests of a remote cursor (framing in
// engine/core/remote/protocol.h; "prefix" and "position" as in
// remote_cursor_records.cpp; a key is KeySize bytes of the current index):
//   SETINDEXNAME (19)     prefix, index name (text; "" the primary index)
//                         [, index number (1): select by number instead,
//                         255 physical order; sent only by SetIndexNumber]
//                         reply: current index number (1), position
//   FIND (35)             prefix, search key, field count (i32), nearest (1),
//                         partial length (1), record wanted (1)
//                         reply: found (1), position, record (when wanted)
//   SETRANGE (36)         prefix, start key (empty: open), start field count
//                         (i32), end key (empty: open), end field count (i32)
//                         reply: position
//   RESETRANGE (37)       prefix
//                         reply: position
//   SETTOBOOKMARK (34)    handle (u32), bookmark (GetBookmarkSize bytes),
//                         keep-crack (1), already-synchronised (1)
//                         [, the rows around (from 3.36), as SETTORECNO's
//                         in remote_cursor_navigation.cpp]
//                         reply: found (1), position [, the record and
//                         the rows]
//   ADDSECONDARYINDEX (58) prefix, index definition (120 bytes, key size and
//                         field count filled in), option (1)
//                         reply: position
//   DELETEINDEX (59)      prefix, index name (text), remove (1)
//                         reply: current index number (1), position
// A search key or range bound given as a record is turned into a key on the
// client; the server fills the rest of a prefix search or partial bound
// itself. The client keeps its copy of the index definitions (read with the
// table state at open) in step with the indexes the server added or removed.
#include <utility>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/client.h"
#include "engine/core/storage/index_file.h"

namespace engine {

void TRemoteCursorBackend::TakeRemoteIndex(std::uint8_t number) {
  cursor_.ClearRange();
  cursor_.SelectIndex(number);
  cursor_.bitmap_mode_ = cursor_.IsPhysicalOrder();
}

void TRemoteCursorBackend::RemoteSetIndexName(std::string_view name, int number) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETINDEXNAME);
  RemoteWritePosition(client);
  client.WriteText(name);
  if (number >= 0) client.WriteU8(static_cast<std::uint8_t>(number));
  remote::TParamReader& reply = RemoteExchange(client);
  TakeRemoteIndex(reply.ReadU8());
  ReadCursorPosition(reply);
}

bool TRemoteCursorBackend::RemoteFindKey(const std::uint8_t* key, std::int32_t field_count, bool nearest,
                                std::uint8_t partial_length, std::uint8_t* record_out) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_FIND);
  RemoteWritePosition(client);
  client.WriteRequestParam(key, cursor_.index_.desc.KeySize);
  client.WriteU32(static_cast<std::uint32_t>(field_count));
  client.WriteBool(nearest);
  client.WriteU8(partial_length);
  client.WriteBool(record_out != nullptr);
  remote::TParamReader& reply = RemoteExchange(client);
  const bool found = reply.ReadBool();
  ReadCursorPosition(reply);
  if (record_out != nullptr) reply.ReadExact(record_out, cursor_.record_size_);
  return found;
}

void TRemoteCursorBackend::RemoteSetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                                 const std::uint8_t* end, std::int32_t end_fields) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETRANGE);
  RemoteWritePosition(client);
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  TKeyBuffer key;
  for (const auto& [source, fields] : {std::pair{start, start_fields}, std::pair{end, end_fields}}) {
    if (source == nullptr) {
      client.WriteRequestParam(nullptr, 0);
    } else {
      cursor_.SearchKeyOf(key_given, source, key);
      client.WriteRequestParam(key, key_size);
    }
    client.WriteU32(static_cast<std::uint32_t>(fields));
  }
  remote::TParamReader& reply = RemoteExchange(client);
  ReadCursorPosition(reply);
  cursor_.range_.active = true;
}

void TRemoteCursorBackend::RemoteResetRange() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_RESETRANGE);
  RemoteWritePosition(client);
  remote::TParamReader& reply = RemoteExchange(client);
  cursor_.ClearRange();
  ReadCursorPosition(reply);
}

bool TRemoteCursorBackend::RemoteSetToBookmark(const std::uint8_t* bookmark, bool keep_crack,
                                               bool already_synchronised, const TRowsAroundWish& wish) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SETTOBOOKMARK);
  client.WriteU32(remote_handle_);
  client.WriteRequestParam(bookmark, cursor_.GetBookmarkSize());
  client.WriteBool(keep_crack);
  client.WriteBool(already_synchronised);
  const bool around = WriteRowsAroundWish(client, wish);
  remote::TParamReader& reply = RemoteExchange(client);
  const bool found = reply.ReadBool();
  ReadCursorPosition(reply);
  if (around) ReadRowsAround(reply, wish);
  return found;
}

void TRemoteCursorBackend::RemoteAddIndex(const TEngineIndexDesc& definition, std::uint8_t option) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_ADDSECONDARYINDEX);
  RemoteWritePosition(client);
  client.WriteRequestParam(&definition, sizeof definition);
  client.WriteU8(option);
  remote::TParamReader& reply = RemoteExchange(client);
  // The server added it behind the others; so does the client's copy.
  TIndexFile& file = cursor_.IndexFile();
  const std::uint8_t slot = static_cast<std::uint8_t>(file.GetIndexCount() + 1);
  TEngineIndexDesc added = definition;
  added.RootPage = 0;
  added.FreePage = 0;
  added.DataRootPage = 0;
  file.SetIndexDesc(slot, added);
  file.SetIndexCount(slot);
  ReadCursorPosition(reply);
}

void TRemoteCursorBackend::RemoteDeleteIndex(std::string_view name, int slot, bool remove) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_DELETEINDEX);
  RemoteWritePosition(client);
  client.WriteText(name);
  client.WriteBool(remove);
  remote::TParamReader& reply = RemoteExchange(client);
  // The client's copy loses the definition as the server's file did: the
  // primary index leaves the table without one; a removed secondary index
  // moves the later ones down.
  TIndexFile& file = cursor_.IndexFile();
  if (slot == 0) {
    file.SetNoPrimaryIndex(true);
  } else if (remove) {
    const int count = file.GetIndexCount();
    for (int s = slot; s < count; ++s) file.SetIndexDesc(static_cast<std::size_t>(s), file.GetIndexDesc(s + 1));
    if (slot <= count) {
      file.SetIndexDesc(static_cast<std::size_t>(count), TEngineIndexDesc{});
      file.SetIndexCount(static_cast<std::uint8_t>(count - 1));
    }
  }
  TakeRemoteIndex(reply.ReadU8());
  ReadCursorPosition(reply);
}

}  // namespace engine
