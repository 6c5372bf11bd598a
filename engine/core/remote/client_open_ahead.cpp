// Opens made ahead: the tables a program is about to open one by one go to
// the server in one request, and each cursor's open then takes what it
// prepared instead of asking (framing in protocol.h):
//   OPENCURSORS (139) database handle (u32), count (u32, at most
//                     kMaxOpensAhead), then per table: name (text),
//                     read-only (1), the stamp of the state held (i64,
//                     0 none), the index to make current (text, empty: none)
//                     reply: per table, in order, opened (1); when opened:
//                     the new cursor's handle (u32), state present (1), and
//                     the open block as one parameter (the bytes OPENCURSOR
//                     with a stamp replies, see remote_cursor_lifecycle.cpp),
//                     then the first record from the start as one parameter:
//                     one element of GETNEXTRECORD's reply (result, position
//                     block, record), which the cursor's first read from the
//                     start takes when no request came in between
// From server version 3.29 (kOpenAheadServerVersion); never sent to an
// older server. Only plain opens are made ahead: not exclusive, on disk, a
// cursor of its own (not a statement's). A table that did not open on the
// server is left to its own open, which reports its error as ever.
//
// What keeps both ends counting the same cursors: the server sent a table's
// state when its cursor was the table's first there. A cursor takes an open
// made ahead only when it, too, is its table's first on this side and the
// server sent the state (or neither); otherwise, and whenever another open
// of that table comes first, the prepared cursor is freed and the open asks
// as usual. Whatever no open took is freed by DropOpensAhead.
#include <algorithm>
#include <cctype>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote/client_link.h"
#include "engine/core/remote/remote_cursor.h"
#include "engine/core/session.h"

namespace engine::remote {

bool TRemoteClient::TakeOpenAhead(const std::string& key, bool read_only, std::string_view index_name,
                                  TOpenAhead& taken) {
  const auto same_name = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
  };
  const auto found = std::find_if(opens_ahead_.begin(), opens_ahead_.end(), [&](const TOpenAhead& open) {
    return open.key == key && open.read_only == read_only && same_name(open.index_name, index_name);
  });
  if (found == opens_ahead_.end()) return false;
  taken = std::move(*found);
  opens_ahead_.erase(found);
  return true;
}

std::vector<std::uint32_t> TRemoteClient::TakeOpensAhead(const std::string& key) {
  std::vector<std::uint32_t> handles;
  std::erase_if(opens_ahead_, [&](const TOpenAhead& open) {
    if (!key.empty() && open.key != key) return false;
    handles.push_back(open.handle);
    return true;
  });
  return handles;
}

void FreeServerCursors(TRemoteClient& client, const std::vector<std::uint32_t>& handles) noexcept {
  // A session being logged out: the server frees its cursors with it.
  if (client.Ending()) return;
  for (const std::uint32_t handle : handles) {
    try {
      client.CheckConnected();
      client.StartRequest(REQUEST_FREECURSOR);
      client.WriteU32(handle);
      // With the next request (client_batch.cpp).
      client.SendLater();
    } catch (...) {
      // The server frees the cursor with its session at the latest.
    }
  }
}

void TClientLink::OpenAhead(TDataDirectory& database, const std::vector<TOpenAheadTable>& tables) {
  TDataSession& session = database.Session();
  if (session.ServerVersion() < kOpenAheadServerVersion || tables.empty() || client_.Ending()) return;
  // One request per kMaxOpensAhead tables; a table named twice goes once.
  std::vector<const TOpenAheadTable*> wanted;
  std::vector<std::string> keys;
  for (const TOpenAheadTable& table : tables) {
    std::string key = TRemoteCursorBackend::StateKey(database.RemoteHandle, false, table.table_name);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    wanted.push_back(&table);
    keys.push_back(std::move(key));
  }
  for (std::size_t first = 0; first < wanted.size(); first += kMaxOpensAhead) {
    const std::size_t count = std::min<std::size_t>(kMaxOpensAhead, wanted.size() - first);
    try {
      client_.CheckConnected();
      client_.StartRequest(REQUEST_OPENCURSORS);
      client_.WriteU32(database.RemoteHandle);
      client_.WriteU32(static_cast<std::uint32_t>(count));
      for (std::size_t i = first; i < first + count; ++i) {
        const std::vector<std::uint8_t>* kept = client_.KeptState(keys[i]);
        client_.WriteText(wanted[i]->table_name);
        client_.WriteBool(wanted[i]->read_only);
        client_.WriteI64(kept == nullptr ? 0 : static_cast<std::int64_t>(TableStateStamp(*kept)));
        client_.WriteText(wanted[i]->index_name);
      }
      client_.EndRequest();
      client_.SendAndReceive();
      client_.CheckReplyError();
      TParamReader& reply = client_.Reply();
      for (std::size_t i = first; i < first + count; ++i) {
        if (!reply.ReadBool()) continue;
        TRemoteClient::TOpenAhead open;
        open.key = keys[i];
        open.read_only = wanted[i]->read_only;
        open.index_name = wanted[i]->index_name;
        open.handle = reply.ReadU32();
        open.state_present = reply.ReadBool();
        const std::span<const std::uint8_t> block = reply.ReadSpan(kMaxFrameLength);
        open.block.assign(block.begin(), block.end());
        const std::span<const std::uint8_t> first_record = reply.ReadSpan(kMaxFrameLength);
        open.first.assign(first_record.begin(), first_record.end());
        client_.AddOpenAhead(std::move(open));
      }
    } catch (const ERemoteLoginAborted&) {
      throw;
    } catch (const EEngineError&) {
      // The opens ask one by one, and meet the failure themselves.
    }
  }
}

void TClientLink::DropOpensAhead() noexcept { FreeServerCursors(client_, client_.TakeOpensAhead({})); }

}  // namespace engine::remote
