// The filter requests of a remote cursor. The server keeps the filters and
// does all the filtering; the client keeps one TFilter per server filter,
// holding the server's filter handle and, for an expression filter, the
// level the server's optimiser gave it.
//
// Wire forms (framing in engine/core/remote/protocol.h; "prefix" is the
// position prefix of RemoteWritePosition: cursor handle, the current key as
// last reported, BOF, EOF):
//   ADDEXPRFILTER (69)      cursor handle (u32), tree length (u32), the
//                           prepared tree (the plain stream form of
//                           WriteExpressionTree; the linked form for servers
//                           before 30400), owns tree (1), after others (1),
//                           use threshold (1), estimate costs (1; servers
//                           from 31100 on)
//                           reply: filter handle (u32), level (1 byte: 0 no
//                           index answers the filter, 1 part, 2 all)
//   ADDCALLBACKFILTER (70)  cursor handle (u32), after others (1), use
//                           threshold (1), estimate costs (1; from 31100)
//                           reply: filter handle (u32)
//   DROPFILTER (71)         prefix, filter handle (u32; 0 = every filter)
//   ACTIVATEFILTER (72)     as DROPFILTER
//   DEACTIVATEFILTER (73)   as DROPFILTER
//                           reply of 71 to 73: the position block (the
//                           server's view changed: record count, position)
//                           From 3.29 (kActiveFilterServerVersion) an
//                           expression filter may end with: activate (1),
//                           then the prefix's key, BOF, EOF; the server
//                           adds the filter, seats the cursor there and
//                           makes the filter active (dropping it again when
//                           that fails), and the reply ends with the
//                           position block (as ACTIVATEFILTER's)
//                           From 3.32 (kFilterFirstRowServerVersion) after
//                           those: first row (1); the reply then ends with
//                           the first record of the filtered view as one
//                           parameter (an element of GETNEXTRECORD's reply),
//                           which the cursor's next GetFirstRecord serves
//   GETFILTEROPTIMIZELEVEL (74)  cursor handle (u32), filter handle (u32)
//                           reply: level (1 byte). Served, never sent: the
//                           add reply carries the level already.
// A filter handle is never 0: 0 means "every filter" to the server, so a
// reply that gives 0 is refused (the filter is not added). The client's
// no-index option is not sent: the server decides how it answers a filter.
//
// A callback filter is evaluated on the server, which asks the client about
// each record (server callback kind 1: the record buffer and the record
// number); the cursor's first callback filter answers (RemoteFilterRecord).
// ChangeFilterExpression has no remote form.
#include <cstring>
#include <exception>
#include <span>
#include <string>

#include "engine/core/remote/remote_cursor.h"

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Server versions that take the plain tree form and the estimate-costs byte.
constexpr std::int64_t kPlainTreeServerVersion = 30400;
constexpr std::int64_t kEstimateCostsServerVersion = 31100;

}  // namespace

void TRemoteCursorBackend::RemoteAddFilter(TFilter& filter, bool activate) {
  const std::int64_t server_version = cursor_.Session().ServerVersion();
  const bool expression = !filter.IsCallback();
  // The stream is made before the request is begun: a tree the stream form
  // cannot carry fails with nothing sent.
  TEngineBuffer tree;
  if (expression) {
    if (server_version >= kPlainTreeServerVersion) {
      WriteExpressionTree(filter.Expression(), tree, cursor_.table_name_);
    } else {
      WriteLinkedExpressionTree(filter.Expression(), tree, cursor_.table_name_);
    }
  }
  remote::TRemoteClient& client =
      RemoteStart(expression ? remote::REQUEST_ADDEXPRFILTER : remote::REQUEST_ADDCALLBACKFILTER);
  client.WriteU32(remote_handle_);
  if (expression) {
    client.WriteU32(static_cast<std::uint32_t>(tree.size()));
    client.WriteRequestParam(tree.data(), tree.size());
    client.WriteBool(filter.OwnsExpression());
  }
  client.WriteBool(filter.AfterOthers());
  client.WriteBool(filter.UseThreshold());
  if (server_version >= kEstimateCostsServerVersion) client.WriteBool(filter.EstimateCosts());
  const bool first_row = activate && server_version >= remote::kFilterFirstRowServerVersion;
  if (activate) {
    // The position prefix's key, BOF and EOF: the cursor's handle is there.
    client.WriteBool(true);
    RemoteWritePosition(client, false);
    if (first_row) client.WriteBool(true);
  }

  // Made active with its first row, the add may wait for the other
  // cursors' of the moment (THeldRequests): one exchange for them all.
  if (first_row && client.CanHold()) {
    last_request_code_ = client.GetRequestCode();
    kept_position_ = kept_end_;
    counts_newer_than_block_ = false;
    const TFilter* held = &filter;
    client.Hold(this, [this, held](const remote::TRemoteClient::TGatheredReply& reply) {
      TakeHeldFilter(held, reply.code, reply.body);
    });
    ++held_;
    return;
  }
  TakeAddedFilter(filter, activate, first_row, RemoteExchange(client));
}

void TRemoteCursorBackend::TakeHeldFilter(const TFilter* filter, std::uint16_t code,
                                          std::span<const std::uint8_t> body) {
  if (held_ > 0) --held_;
  // A filter dropped meanwhile (the cursor closed) has nothing to take.
  TFilter* own = nullptr;
  for (const auto& each : cursor_.filters_) {
    if (each.get() == filter) own = each.get();
  }
  if (own == nullptr) return;
  try {
    if (code != 0) {
      // The error reply's six texts, raised as the exchange would have.
      remote::TParamReader texts(body);
      std::string context[remote::kErrorReplyTexts];
      if (!body.empty()) {
        for (auto& text : context) text = texts.ReadText(remote::kMaxShortText);
      }
      SignalEngineError(code, cursor_.Session().RemoteClient().GetServerName(), context[0], context[1], context[2],
                        context[3], context[4], context[5]);
    }
    remote::TParamReader reply(body);
    TakeAddedFilter(*own, true, true, reply);
  } catch (...) {
    // Not on the server: the cursor must not read as if it were.
    own->SetRemoteHandle(0);
    first_element_.clear();
    if (!held_failure_) held_failure_ = std::current_exception();
  }
}

void TRemoteCursorBackend::TakeAddedFilter(TFilter& filter, bool activate, bool first_row,
                                           remote::TParamReader& reply) {
  // A filter made active changes the view: the records of a kept block
  // were read without it.
  if (activate) {
    last_request_code_ = remote::REQUEST_ADDEXPRFILTER;
    kept_position_ = kept_end_;
  }
  const bool expression = !filter.IsCallback();
  const std::uint32_t handle = reply.ReadU32();
  std::uint8_t level = 0;
  if (expression) {
    level = reply.ReadU8();
    if (level > 2) level = 0;
  }
  // A handle of 0 would later stand for every filter of the cursor, and a
  // signed handle above the 31-bit range cannot be kept: refused.
  if (handle == 0 || handle > 0x7FFFFFFFu) {
    cursor_.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "the server gave an invalid filter handle"});
  }
  filter.SetRemoteHandle(static_cast<std::int32_t>(handle));
  filter.optimize_level_ = level;
  if (!activate) return;
  ReadCursorPosition(reply);
  if (first_row) {
    const std::span<const std::uint8_t> first = reply.ReadSpan(remote::kMaxFrameLength);
    first_element_.assign(first.begin(), first.end());
  }
}

void TRemoteCursorBackend::RemoteFilterChange(std::uint16_t code, std::int32_t handle) {
  remote::TRemoteClient& client = RemoteStart(code);
  RemoteWritePosition(client);
  client.WriteU32(static_cast<std::uint32_t>(handle));
  ReadCursorPosition(RemoteExchange(client));
}

void TRemoteCursorBackend::RemoteDropFilter(std::int32_t handle) {
  // A session being logged out: its filters go with the server's cursors
  // (as those of a cursor the server freed).
  if (cursor_.Session().RemoteClient().Ending() || server_gone_) return;
  // A server that takes batches gets it with the next request
  // (client_batch.cpp), which carries the position the client holds: a
  // filter replacement is the new filter's request and the first read.
  if (cursor_.Session().ServerVersion() >= remote::kBatchServerVersion) {
    remote::TRemoteClient& client = RemoteStart(remote::REQUEST_DROPFILTER);
    RemoteWritePosition(client);
    client.WriteU32(static_cast<std::uint32_t>(handle));
    // The rows of a kept block were read through the filter.
    last_request_code_ = remote::REQUEST_DROPFILTER;
    kept_position_ = kept_end_;
    client.SendLater();
    return;
  }
  RemoteFilterChange(remote::REQUEST_DROPFILTER, handle);
}

void TRemoteCursorBackend::RemoteActivateFilter(std::int32_t handle) {
  RemoteFilterChange(remote::REQUEST_ACTIVATEFILTER, handle);
}

void TRemoteCursorBackend::RemoteDeactivateFilter(std::int32_t handle) {
  // A session being logged out: its filters go with the server's cursors
  // (as those of a cursor the server freed).
  if (cursor_.Session().RemoteClient().Ending() || server_gone_) return;
  RemoteFilterChange(remote::REQUEST_DEACTIVATEFILTER, handle);
}

// Only the SQL engine changes a filter's expression, on the result tables it
// keeps in the client: the protocol has no request for it, so a remote
// cursor refuses it.
void TRemoteCursorBackend::RemoteChangeFilterExpression() {
  cursor_.Fail(ENGINE_REMOTEINVREQUEST,
               {.detail = "change filter expression: not available for a remote cursor"});
}

bool TRemoteCursorBackend::RemoteFilterRecord(const std::uint8_t* record, std::int32_t value) {
  for (const auto& filter : cursor_.filters_) {
    if (!filter->IsCallback()) continue;
    if (!filter->Callback()) return false;
    return filter->Callback()(filter->CallbackData(), cursor_, record, value);
  }
  return false;
}

}  // namespace engine
