// The server's side of the filter requests (wire forms at the top of
// engine/core/remote/remote_cursor_filters.cpp, which sends them).
//
// The server's cursors are local cursors: a filter added through a request
// is an ordinary filter of the session's cursor, optimised and evaluated
// here. Its handle is kept in the filter's RemoteHandle (a local cursor has
// no other use for it); handles come from one counter of the process, so a
// handle names one filter of one cursor and a handle of another cursor's
// filter is not found (10050). 0 is never given out: it names every filter
// of the cursor. Filters a cursor got otherwise (a clone's copies) have
// handle 0 and are reached only through "every filter".
//
// A callback filter asks the client about each record it tests: a server
// callback of kind 1 carrying the record buffer (the cursor's record size)
// and the record number, answered by a CALLBACKRESPONSE whose one byte is
// the verdict. Outside a request there is nobody to ask: the test raises.
#include <atomic>
#include <memory>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/files/expr/tokens.h"

namespace engine::remote {

namespace {

// Server callback kind of a callback filter's question.
constexpr std::uint16_t kFilterCallbackKind = 1;

std::int32_t NewFilterHandle(const TDataCursor& cursor) {
  static std::atomic<std::uint32_t> counter{0};
  for (;;) {
    const std::int32_t handle = static_cast<std::int32_t>(counter.fetch_add(1) % 0x7FFFFFFFu + 1);
    bool taken = false;
    for (const auto& filter : cursor.Filters()) taken = taken || filter->RemoteHandle() == handle;
    if (!taken) return handle;
  }
}

// The cursor's filter with that handle; nullptr for 0 (every filter); 10050
// when the cursor has none.
TFilter* FilterOf(TDataCursor& cursor, std::uint32_t handle) {
  if (handle == 0) return nullptr;
  for (const auto& filter : cursor.Filters()) {
    if (static_cast<std::uint32_t>(filter->RemoteHandle()) == handle) return filter.get();
  }
  cursor.Fail(ENGINE_NOSUCHFILTER);
}

// A tree from the wire is the client's word only: every column must name a
// field of this table before the optimiser and the evaluator look fields up
// by its number.
void CheckTreeColumns(TDataCursor& cursor, const TExpToken& root) {
  const std::uint16_t fields = cursor.GetFieldCount();
  std::vector<const TExpToken*> pending{&root};
  while (!pending.empty()) {
    const TExpToken* node = pending.back();
    pending.pop_back();
    if (node->Kind == ekColumn && (node->FieldNumber == 0 || node->FieldNumber > fields)) {
      cursor.Fail(ENGINE_INVALIDFILTER, {.field = node->ColumnName.substr(0, kMaxShortText),
                                         .detail = "filter expression names a field the table does not have"});
    }
    for (const TExpToken* child : {node->Left, node->Right, node->Third}) {
      if (child != nullptr) pending.push_back(child);
    }
    for (const TExpToken* argument : node->Arguments) {
      if (argument != nullptr) pending.push_back(argument);
    }
  }
}

// The test of a callback filter: one question to the client per record.
TFilterCallback AskClient(TServerSession& session) {
  auto frame = std::make_shared<TFrameBuilder>();
  return [&session, frame](void*, TDataCursor& cursor, const std::uint8_t* record, std::int32_t record_no) {
    if (session.callback == nullptr) {
      cursor.Fail(ENGINE_REMOTECALLBACKERR, {.detail = "a callback filter is tested outside a request"});
    }
    frame->Begin(ENGINE_REMOTECALLBACK);
    frame->WriteU16(kFilterCallbackKind);
    frame->WriteParam(record, cursor.RecordSize());
    frame->WriteU32(static_cast<std::uint32_t>(record_no));
    TParamReader answer;
    session.callback->Send(*frame, &answer);
    return answer.ReadU8() != 0;
  };
}

void AddCallbackFilter(TServerSession& session, TParamReader& request, TFrameBuilder& reply);

}  // namespace

TFilter* AddExpressionFilterTo(TDataCursor& cursor, TParamReader& request, TFrameBuilder& reply) {
  const std::uint32_t length = request.ReadU32();
  // The announced length is only believed up to what the request holds.
  if (length > request.BytesLeft()) SignalEngineError(ENGINE_UNCOMPRESS);
  TEngineBuffer stream(length);
  request.ReadExact(stream.data(), length);
  TExpTokenPtr tree;
  ReadExpressionTree(stream.data(), stream.size(), tree, cursor.TableName());
  if (!tree) cursor.Fail(ENGINE_INVALIDFILTER, {.detail = "filter expression is invalid"});
  CheckTreeColumns(cursor, *tree);
  request.ReadBool();  // whether the client's filter owns its tree: ours always does
  TFilterSpec spec;
  spec.after_others = request.ReadBool();
  spec.use_threshold = request.ReadBool();
  spec.estimate_costs = request.BytesLeft() > 0 && request.ReadBool();
  spec.tree = tree.release();
  spec.owns_tree = true;
  // From 3.29 the filter may be made active at once, from the position the
  // client saw.
  const bool activate = request.BytesLeft() > 0 && request.ReadBool();
  TFilter* filter = cursor.AddFilter(spec);
  filter->SetRemoteHandle(NewFilterHandle(cursor));
  if (activate) {
    try {
      SeatCursorAt(cursor, request);
      cursor.ActivateFilter(filter);
    } catch (...) {
      // The client keeps no filter the request failed to add.
      cursor.DropFilter(filter);
      throw;
    }
  }
  reply.WriteU32(static_cast<std::uint32_t>(filter->RemoteHandle()));
  reply.WriteU8(filter->OptimizeLevel());
  if (!activate) return nullptr;
  WriteCursorPosition(cursor, reply);
  return filter;
}

namespace {

// ADDEXPRFILTER; from 3.32 one that makes its filter active may end with
// "first row" (1): the first record of the filtered view follows its reply.
void AddExpressionFilter(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  TFilter* active = AddExpressionFilterTo(cursor, request, reply);
  if (active == nullptr || request.BytesLeft() == 0 || !request.ReadBool()) return;
  try {
    const std::vector<std::uint8_t> first = FirstRecordElement(cursor);
    reply.WriteParam(first.data(), first.size());
  } catch (...) {
    cursor.DropFilter(active);
    throw;
  }
}

}  // namespace

namespace {

void AddCallbackFilter(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  TFilterSpec spec;
  spec.after_others = request.ReadBool();
  spec.use_threshold = request.ReadBool();
  spec.estimate_costs = request.BytesLeft() > 0 && request.ReadBool();
  spec.callback = AskClient(session);
  TFilter* filter = cursor.AddFilter(spec);
  filter->SetRemoteHandle(NewFilterHandle(cursor));
  reply.WriteU32(static_cast<std::uint32_t>(filter->RemoteHandle()));
}

// Drop, activate or deactivate: the cursor is seated where its client saw
// it, changed, and its new position goes back.
template <class Change>
void ChangeFilters(TServerSession& session, TParamReader& request, TFrameBuilder& reply, Change change) {
  TDataCursor& cursor = SeatCursor(session, request);
  TFilter* filter = FilterOf(cursor, request.ReadU32());
  (cursor.*change)(filter);
  WriteCursorPosition(cursor, reply);
}

}  // namespace

bool ServeFilterRequest(TServerSession& session, const TServerOptions& /*options*/, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_ADDEXPRFILTER:
      AddExpressionFilter(session, request, reply);
      return true;
    case REQUEST_ADDCALLBACKFILTER:
      AddCallbackFilter(session, request, reply);
      return true;
    case REQUEST_DROPFILTER:
      ChangeFilters(session, request, reply, &TDataCursor::DropFilter);
      return true;
    case REQUEST_ACTIVATEFILTER:
      ChangeFilters(session, request, reply, &TDataCursor::ActivateFilter);
      return true;
    case REQUEST_DEACTIVATEFILTER:
      ChangeFilters(session, request, reply, &TDataCursor::DeactivateFilter);
      return true;
    case REQUEST_GETFILTEROPTIMIZELEVEL: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      const TFilter* filter = FilterOf(cursor, request.ReadU32());
      if (filter == nullptr) cursor.Fail(ENGINE_NOSUCHFILTER);
      reply.WriteU8(filter->OptimizeLevel());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::remote
