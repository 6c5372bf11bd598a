// The life of a remote cursor: its server-side cursor from CREATECURSOR to
// FREECURSOR, opening, closing, cloning, refreshing, and the settings and
// table values the server keeps.
//
// Wire forms (framing in engine/core/remote/protocol.h; "prefix" and
// "position block" as in remote_cursor_exchange.cpp):
//   CREATECURSOR (14)    database handle (u32)          reply: cursor handle (u32)
//   FREECURSOR (18)      cursor handle (u32)            reply: none (failures ignored);
//                        an open cursor is closed with it (a cursor being
//                        destroyed sends no CLOSECURSOR first)
//   OPENCURSOR (15)      cursor handle (u32), table name (text), exclusive (1),
//                        read-only (1), in-memory (1), from 3.28 the
//                        stamp of the state held (i64, 0 none) and, when
//                        the cursor handle is 0, the database handle (u32):
//                        the server makes the cursor as CREATECURSOR would;
//                        from 3.29, after that handle, the number of the
//                        index to make current after the open (1; absent:
//                        the table's first), as SETINDEXNAME by number
//                                                       reply: (handle 0: the new
//                                                       cursor's handle (u32)), the open block
//   CLOSECURSOR (16)     cursor handle (u32)            reply: none (failures ignored)
//   CLONECURSOR (17)     prefix                         reply: the clone's handle (u32),
//                                                              then its open block
//   REFRESH (33)         prefix                         reply: position block
//   SUPPRESSAUTOINC (61) cursor handle (u32), value (1) reply: none
//   GETDATAHEADER (45)   cursor handle (u32), table name (text),
//                        in-memory (1)                  reply: the 127 header bytes
//                        (from 3.33 the headers of several tables go in one
//                        BATCH, led by the CREATECURSOR of a cursor not made
//                        yet, which the reads name by kBatchMadeCursor)
//   TEXTINDEXPARAMS(120) cursor handle (u32)            reply: word count (u32), each
//                        word (text), space characters (text), include characters
//                        (text; each set as its member characters in ascending order)
//
// Open block: the table state (TDataTable::ReadRemoteState) when present,
// the position block, the current index number (1 byte). The table state is
// present when the cursor does not count as a use of its table (exactly one
// of ResultCursor and SourceCursor) or when the table's use count is now 1,
// that is for the first cursor of the table; every later cursor shares what
// the first one read. (Servers before 3.06 decided otherwise: before 3.05
// always, 3.05 for the first opener by open count.)
// When OPENCURSOR carried a stamp, a present state starts with a flag (1):
// 1 the state follows; 0 the state the client holds under that stamp
// (protocol.h, TableStateStamp) is the server's to the byte, and nothing
// follows. The client keeps each state it read (TRemoteClient::KeepState)
// and offers its stamp at the next open of the table: a table opened again
// costs its position block, not its descriptors.
// From 3.37 (kPackedStateServerVersion, both ends speaking it) a state that
// follows is one parameter instead of one per part: the zlib stream of the
// parts' bytes in order, without their lengths (the same bytes the stamp is
// taken over). The client reads the parts from it by their sizes, as it
// reads a kept state, and the stream must end with the last part. Most of
// a state is the unused room of fixed-size descriptors: a first start
// receives a fraction of the bytes.
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/compression.h"
#include "engine/files/text/collation.h"

namespace engine {

namespace {

constexpr std::int64_t kUseCountStateVersion = 30600;
constexpr std::int64_t kOpenCountStateVersion = 30500;
constexpr std::int64_t kTextIndexParamsVersion = 30400;
// A set of characters as text: at most every one of the 256.
constexpr std::size_t kCharSetTextCapacity = 256;
// The widest table state: its flags, the data file's header, the most
// field descriptors, the index and blob files' headers.
constexpr std::size_t kMostStateBytes =
    2 + kDataHeaderSize + std::size_t{kMaxDataFields} * kFieldDescSize + kIndexHeaderSize + static_cast<std::size_t>(kBlobHeaderSize);

}  // namespace

void TRemoteCursorBackend::RemoteCreate() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_CREATECURSOR);
  client.WriteU32(cursor_.directory_->RemoteHandle);
  remote_handle_ = RemoteExchange(client).ReadU32();
}

void TRemoteCursorBackend::RemoteDestroy() noexcept {
  create_pending_ = false;
  // What a query's cursor held back never reached the server.
  ReleaseHeldOpen();
  deferred_filter_ = nullptr;
  if (remote_handle_ == 0) return;
  // A session being logged out: the server frees its cursors with it.
  if (cursor_.Session().RemoteClient().Ending()) {
    remote_handle_ = 0;
    return;
  }
  try {
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_FREECURSOR);
    client.WriteU32(remote_handle_);
    SendCloseOrFree(client);
  } catch (...) {
    // The server frees the cursor with its session at the latest.
  }
  remote_handle_ = 0;
}

void TRemoteCursorBackend::SendCloseOrFree(remote::TRemoteClient& client) {
  const bool frees = client.GetRequestCode() == remote::REQUEST_FREECURSOR;
  if (!held_table_alone_ || (frees && !free_closes_)) return client.SendLater();
  RemoteExchange(client);
}

void TRemoteCursorBackend::RemoteOpen(bool already_open) {
  if (already_open) {
    ReadOpenBlock(cursor_.Session().RemoteClient().Reply());
    return;
  }
  if (DeferOpen()) return;
  RemoteSendOpen();
}

void TRemoteCursorBackend::RemoteSendOpen() {
  if (TakeOpenAhead()) return;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_OPENCURSOR);
  // Set only against a server that makes the cursor with its open.
  const bool creates = create_pending_;
  client.WriteU32(creates ? 0 : remote_handle_);
  client.WriteText(cursor_.table_name_);
  client.WriteBool(cursor_.exclusive_);
  client.WriteBool(cursor_.read_only_);
  client.WriteBool(cursor_.in_memory_);
  const bool offered = cursor_.Session().ServerVersion() >= remote::kStateCacheServerVersion;
  if (offered) {
    const std::vector<std::uint8_t>* kept = cursor_.Session().RemoteClient().KeptState(KeptStateKey());
    client.WriteI64(kept == nullptr ? 0 : static_cast<std::int64_t>(remote::TableStateStamp(*kept)));
  }
  if (creates) client.WriteU32(cursor_.directory_->RemoteHandle);
  // The index the opener makes current next, made current by the open.
  const int index_after = cursor_.index_number_after_open_;
  if (offered && creates && index_after >= 0 &&
      cursor_.Session().ServerVersion() >= remote::kOpenIndexServerVersion) {
    client.WriteU8(static_cast<std::uint8_t>(index_after));
  }
  remote::TParamReader& reply = RemoteExchange(client);
  if (creates) {
    remote_handle_ = reply.ReadU32();
    create_pending_ = false;
  }
  ReadOpenBlock(reply, offered);
}

std::string TRemoteCursorBackend::StateKey(std::uint32_t database_handle, bool in_memory,
                                           std::string_view table_name) {
  std::string key = std::to_string(database_handle);
  key += in_memory ? "|m|" : "|d|";
  for (const char c : table_name) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return key;
}

std::string TRemoteCursorBackend::KeptStateKey() const {
  return StateKey(cursor_.directory_->RemoteHandle, cursor_.in_memory_, cursor_.table_name_);
}

bool TRemoteCursorBackend::TakeOpenAhead() {
  remote::TRemoteClient& client = cursor_.Session().RemoteClient();
  if (!client.HasOpensAhead()) return false;
  const std::string key = KeptStateKey();
  remote::TRemoteClient::TOpenAhead open;
  // Only a plain cursor's open is made ahead, and only the table's first
  // cursor on both ends reads the state (client_open_ahead.cpp).
  const bool plain = create_pending_ && !cursor_.exclusive_ && !cursor_.in_memory_ && !cursor_.result_cursor_ &&
                     !cursor_.source_cursor_;
  if (plain && client.TakeOpenAhead(key, cursor_.read_only_, cursor_.index_after_open_, open) &&
      open.state_present == (cursor_.OpenTable().ServerUseCount() == 1)) {
    remote::TParamReader reply(open.block);
    remote_handle_ = open.handle;
    create_pending_ = false;
    ReadOpenBlock(reply, true);
    first_element_ = std::move(open.first);
    return true;
  }
  // Not taken: no server cursor of this table may stay open unseen, or the
  // two ends would count its cursors differently.
  std::vector<std::uint32_t> handles = client.TakeOpensAhead(key);
  if (open.handle != 0) handles.push_back(open.handle);
  remote::FreeServerCursors(client, handles);
  return false;
}

void TRemoteCursorBackend::ReadOpenBlock(remote::TParamReader& reply, bool offered, int state_present_given) {
  TDataTable& table = cursor_.OpenTable();
  const std::int64_t version = cursor_.Session().ServerVersion();
  bool state_present = true;
  if (version >= kUseCountStateVersion) {
    state_present = cursor_.result_cursor_ != cursor_.source_cursor_ || table.ServerUseCount() == 1;
  } else if (version >= kOpenCountStateVersion) {
    state_present = table.OpenCount() == 1;
  }
  if (state_present_given >= 0) state_present = state_present_given != 0;
  const bool packed = version >= remote::kPackedStateServerVersion;
  if (state_present && !offered && !packed) {
    table.ReadRemoteState(ExactReader(reply));
  } else if (state_present && offered && reply.ReadU8() == 0) {
    // The state kept under the stamp offered, read again from its bytes.
    const std::vector<std::uint8_t>* kept = cursor_.Session().RemoteClient().KeptState(KeptStateKey());
    if (kept == nullptr) cursor_.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "the server named a state not held"});
    std::size_t at = 0;
    table.ReadRemoteState([&](void* buffer, std::uint32_t size) {
      if (size > kept->size() - at) SignalEngineError(ENGINE_UNCOMPRESS);
      if (size != 0) std::memcpy(buffer, kept->data() + at, size);
      at += size;
    });
  } else if (state_present && packed) {
    // One parameter: the state's bytes as one zlib stream, read in order
    // and to the end.
    const std::span<const std::uint8_t> stream = reply.ReadSpan(kMostStateBytes);
    std::vector<std::uint8_t> bytes = DecompressBuffer(stream.data(), stream.size(), kMostStateBytes);
    std::size_t at = 0;
    table.ReadRemoteState([&](void* buffer, std::uint32_t size) {
      if (size > bytes.size() - at) SignalEngineError(ENGINE_UNCOMPRESS);
      if (size != 0) std::memcpy(buffer, bytes.data() + at, size);
      at += size;
    });
    if (at != bytes.size()) SignalEngineError(ENGINE_UNCOMPRESS);
    if (offered) cursor_.Session().RemoteClient().KeepState(KeptStateKey(), std::move(bytes));
  } else if (state_present) {
    std::vector<std::uint8_t> bytes;
    table.ReadRemoteState([&](void* buffer, std::uint32_t size) {
      reply.ReadExact(buffer, size);
      const auto* from = static_cast<const std::uint8_t*>(buffer);
      bytes.insert(bytes.end(), from, from + size);
    });
    cursor_.Session().RemoteClient().KeepState(KeptStateKey(), std::move(bytes));
  }
  ReadCursorPosition(reply);
  // Made current when the open ends (TRemoteCursorBackend::FinishOpen).
  remote_open_index_ = reply.ReadU8();
}

void TRemoteCursorBackend::RemoteClose() noexcept {
  kept_reply_.clear();
  first_element_.clear();
  kept_end_ = 0;
  kept_position_ = 0;
  // A query's cursor: what it held back never went, and a cursor the
  // server freed is closed there already; opened again, it is made again.
  deferred_filter_ = nullptr;
  const bool nothing_on_server = open_deferred_ || server_gone_;
  held_table_alone_ =
      cursor_.exclusive_ || (!cursor_.in_memory_ && (cursor_.table_ == nullptr || cursor_.table_->OpenCount() <= 1));
  if (server_gone_) create_pending_ = cursor_.Session().ServerVersion() >= remote::kOpenCreatesServerVersion;
  free_closes_ = free_follows_ && !nothing_on_server;
  ReleaseHeldOpen();
  server_gone_ = false;
  // A session being logged out: the server closes its cursors with it; a
  // cursor being destroyed: with the FREECURSOR that follows.
  if (!nothing_on_server && !cursor_.Session().RemoteClient().Ending() && !free_follows_) {
    try {
      remote::TRemoteClient& client = RemoteStart(remote::REQUEST_CLOSECURSOR);
      client.WriteU32(remote_handle_);
      SendCloseOrFree(client);
    } catch (...) {
      // Closing the server's cursor ignores every failure.
    }
  }
  std::vector<std::uint8_t>().swap(cursor_.record_buffer_);
  remote_key_.clear();
  remote_record_count_ = 0;
  cursor_.position_ = {};
}

std::unique_ptr<TDataCursor> TRemoteCursorBackend::RemoteClone() {
  // No server cursor of its own yet: the clone's handle comes in the reply.
  auto clone = std::make_unique<TDataCursor>(*cursor_.directory_, true);
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_CLONECURSOR);
  RemoteWritePosition(client);
  Of(*clone).remote_handle_ = RemoteExchange(client).ReadU32();
  cursor_.CopySettingsTo(*clone);
  clone->remote_block_size_ = cursor_.remote_block_size_;
  // The open block follows in the same reply.
  clone->Open(true);
  return clone;
}

void TRemoteCursorBackend::RemoteRefresh() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_REFRESH);
  RemoteWritePosition(client);
  ReadCursorPosition(RemoteExchange(client));
}

void TRemoteCursorBackend::RemoteSetSuppressAutoInc(bool value) {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_SUPPRESSAUTOINC);
  client.WriteU32(remote_handle_);
  client.WriteBool(value);
  RemoteExchange(client);
}

void TRemoteCursorBackend::RemoteLoadTextIndexParams() {
  cursor_.stop_words_.SetLocale(cursor_.language_id_, cursor_.sort_id_);
  if (cursor_.Session().ServerVersion() < kTextIndexParamsVersion) return;
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_TEXTINDEXPARAMS);
  client.WriteU32(remote_handle_);
  remote::TParamReader& reply = RemoteExchange(client);
  const std::uint32_t count = reply.ReadU32();
  // Each word needs at least its 4-byte length.
  if (count > reply.BytesLeft() / 4) SignalEngineError(ENGINE_UNCOMPRESS);
  TLanguageStringList words(cursor_.language_id_, cursor_.sort_id_);
  words.SetSorted(true);
  words.SetAcceptDuplicates(false);
  words.Reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) words.Add(reply.ReadText());
  const TCharSet space = TextToCharSet(reply.ReadText(kCharSetTextCapacity));
  const TCharSet include = TextToCharSet(reply.ReadText(kCharSetTextCapacity));
  cursor_.stop_words_ = std::move(words);
  cursor_.space_chars_ = space;
  cursor_.include_chars_ = include;
}

std::array<std::uint8_t, kDataHeaderSize> TRemoteCursorBackend::RemoteGetDataHeader() {
  remote::TRemoteClient& client = RemoteStart(remote::REQUEST_GETDATAHEADER);
  client.WriteU32(remote_handle_);
  client.WriteText(cursor_.table_name_);
  client.WriteBool(cursor_.in_memory_);
  std::array<std::uint8_t, kDataHeaderSize> header{};
  RemoteExchange(client).ReadExact(header.data(), header.size());
  return header;
}

std::optional<TCursorBackend::TStoredHeaders> TRemoteCursorBackend::ClosedDataHeaders(
    const std::vector<std::string>& tables) {
  if (cursor_.Session().ServerVersion() < remote::kBatchCursorServerVersion) return std::nullopt;
  const bool creates = create_pending_;
  remote::TRemoteClient& client =
      creates ? cursor_.Session().RemoteClient() : RemoteStart(remote::REQUEST_GETDATAHEADER);
  std::vector<remote::TRemoteClient::TGatheredReply> replies;
  try {
    client.CheckConnected();
    if (creates) {
      client.StartRequest(remote::REQUEST_CREATECURSOR);
      client.WriteU32(cursor_.directory_->RemoteHandle);
      client.Gather();
    }
    for (const std::string& table : tables) {
      client.StartRequest(remote::REQUEST_GETDATAHEADER);
      client.WriteU32(creates ? remote::kBatchMadeCursor : remote_handle_);
      client.WriteText(table);
      client.WriteBool(cursor_.in_memory_);
      client.Gather();
    }
    replies = client.ExchangeGathered();
  } catch (...) {
    client.DropGathered();
    throw;
  }
  std::size_t at = 0;
  if (creates) {
    const remote::TRemoteClient::TGatheredReply& made = replies.at(at++);
    if (made.code == 0) {
      remote_handle_ = remote::TParamReader(made.body).ReadU32();
      create_pending_ = false;
    }
  }
  TStoredHeaders headers;
  headers.reserve(tables.size());
  for (; at < replies.size(); ++at) {
    if (replies[at].code != 0) {
      headers.emplace_back();
      continue;
    }
    std::array<std::uint8_t, kDataHeaderSize> header{};
    remote::TParamReader(replies[at].body).ReadExact(header.data(), header.size());
    headers.emplace_back(header);
  }
  return headers;
}

}  // namespace engine
