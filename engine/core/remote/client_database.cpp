// The database requests of a remote session (framing in protocol.h):
//   GETTABLENAMES (4) handle (u32)                          reply: count (u32), that many texts
//   TABLEEXISTS (46)  handle (u32), table name (text),
//                     in-memory flag (1 byte)               reply: the answer (1 byte)
//   STARTTXN (11)     handle (u32)                          reply: none
//   COMMITTXN (12)    handle (u32), final (1), flush (1)    reply: none
//   ROLLBACKTXN (13)  handle (u32)                          reply: none
// The record counts of several tables (from 3.33) go in one BATCH: per
// table OPENCURSOR (handle 0, read-only, no state wanted), REFRESH of the
// cursor it made (kBatchMadeCursor, no key, BOF) whose position block
// carries the record count, and FREECURSOR of that cursor.
// Each checks the connection first, sends with the single reconnect-and-retry
// (COMMITTXN excepted: a lost reply is followed by asking the outcome) and
// raises the server's error reply; the local state follows only after the
// server succeeded.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote/client_link.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

// Starts a request on the database's session, its handle first.
TRemoteClient& StartDatabaseRequest(TRemoteClient& client, const TDataDirectory& database,
                                    std::uint16_t code) {
  client.CheckConnected();
  client.StartRequest(code);
  client.WriteU32(database.RemoteHandle);
  return client;
}

TRemoteClient& Exchange(TRemoteClient& client) {
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
  return client;
}

}  // namespace

void TClientLink::GetTableNames(TDataDirectory& database, std::vector<std::string>& list) {
  TRemoteClient& client = Exchange(StartDatabaseRequest(client_, database, REQUEST_GETTABLENAMES));
  const std::uint32_t count = client.Reply().ReadU32();
  // Each name needs at least its 4-byte length: a count the reply cannot
  // hold is refused before anything is reserved.
  if (count > client.Reply().BytesLeft() / 4) SignalEngineError(ENGINE_UNCOMPRESS);
  for (std::uint32_t i = 0; i < count; ++i) list.push_back(client.Reply().ReadText());
}

bool TClientLink::TableExists(TDataDirectory& database, std::string_view table_name, bool in_memory) {
  TRemoteClient& client = StartDatabaseRequest(client_, database, REQUEST_TABLEEXISTS);
  client.WriteText(table_name);
  client.WriteBool(in_memory);
  return Exchange(client).Reply().ReadU8() != 0;
}

void TClientLink::StartTransaction(TDataDirectory& database) {
  Exchange(StartDatabaseRequest(client_, database, REQUEST_STARTTXN));
}

void TClientLink::Commit(TDataDirectory& database, bool final_commit, bool flush) {
  TRemoteClient& client = StartDatabaseRequest(client_, database, REQUEST_COMMITTXN);
  client.WriteBool(final_commit);
  client.WriteBool(flush);
  client.CountCommitSent();
  client.EndRequest();
  const TRemoteClient::TEarlierSession sent = client.EarlierSession();
  // Sent once: a commit whose reply was lost may have run, so it is not
  // sent again; the server is asked what became of it instead.
  try {
    client.SendRequest();
    client.ReceiveReply();
  } catch (const EEngineError& lost) {
    using TOutcome = TRemoteClient::TCommitOutcome;
    const TOutcome outcome = client.OutcomeAfterLoss(sent);
    if (outcome == TOutcome::kCommitted) return;
    SignalEngineError(lost.ErrorCode(),
                      {.server = lost.ErrorServer(),
                       .detail = outcome == TOutcome::kNotCommitted
                                     ? "the commit did not take place"
                                     : "whether the commit took place could not be learned"});
  }
  client.CheckReplyError();
}

std::optional<std::vector<std::optional<std::int32_t>>> TClientLink::CountRecords(
    TDataDirectory& database, const std::vector<std::string>& tables) {
  if (database.Session().ServerVersion() < kBatchCursorServerVersion) return std::nullopt;
  client_.CheckConnected();
  std::vector<TRemoteClient::TGatheredReply> replies;
  try {
    for (const std::string& table : tables) {
      client_.StartRequest(REQUEST_OPENCURSOR);
      client_.WriteU32(0);
      client_.WriteText(table);
      client_.WriteBool(false);
      client_.WriteBool(true);
      client_.WriteBool(false);
      client_.WriteI64(static_cast<std::int64_t>(kNoStateWanted));
      client_.WriteU32(database.RemoteHandle);
      client_.Gather();
      client_.StartRequest(REQUEST_REFRESH);
      client_.WriteU32(kBatchMadeCursor);
      client_.WriteRequestParam(nullptr, 0);
      client_.WriteBool(true);
      client_.WriteBool(false);
      client_.Gather();
      client_.StartRequest(REQUEST_FREECURSOR);
      client_.WriteU32(kBatchMadeCursor);
      client_.Gather();
    }
    replies = client_.ExchangeGathered();
  } catch (...) {
    client_.DropGathered();
    throw;
  }
  if (replies.size() != 3 * tables.size()) {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "a batch reply with fewer replies than requests"});
  }
  std::vector<std::optional<std::int32_t>> counts;
  counts.reserve(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const TRemoteClient::TGatheredReply& opened = replies[3 * i];
    const TRemoteClient::TGatheredReply& refreshed = replies[3 * i + 1];
    if (opened.code != 0 || refreshed.code != 0) {
      counts.emplace_back();
      continue;
    }
    // The position block: logical and physical record numbers, then the
    // view's record count.
    TParamReader position(refreshed.body);
    position.ReadU32();
    position.ReadU32();
    counts.emplace_back(static_cast<std::int32_t>(position.ReadU32()));
  }
  return counts;
}

void TClientLink::Rollback(TDataDirectory& database) {
  Exchange(StartDatabaseRequest(client_, database, REQUEST_ROLLBACKTXN));
}

}  // namespace engine::remote
