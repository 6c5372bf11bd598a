// BATCH: several requests in one frame, answered by one reply.
//
// Request body: for each request carried, in order, two parameters: its
// request code (2 bytes) and its own parameter sequence as one parameter
// (plain: the batch frame as a whole is what compression covers).
// Reply body (result code 0): for each request, in the same order, its
// result code (2 bytes) and its reply's parameter sequence as one
// parameter (an error's six context texts where the code is not 0).
//
// The server runs every request carried, whatever the results of the ones
// before it: a client batches only requests whose order alone matters
// (client_batch.cpp). A batch inside a batch, a login, a logout and the
// handshakes are refused each with its own error reply.
//
// From 3.33 a carried request whose first parameter is 4 bytes holding
// kBatchMadeCursor (protocol.h) runs with, in its place, the handle of the
// cursor that the last CREATECURSOR, or OPENCURSOR with cursor handle 0,
// carried before it in the same batch made (their replies start with that
// handle); when none did, or the last of them failed, the marker stays, an
// unknown handle, and such requests fail.
#include <cstring>
#include <vector>

#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

bool CarriedInBatch(std::uint16_t code) {
  return code != REQUEST_BATCH && code != REQUEST_LOGIN && code != REQUEST_LOGOUT &&
         code != REQUEST_CONNECTPARAMS && code != REQUEST_RECONNECT;
}

// The first parameter of `body` when it is a 4-byte number.
bool FirstHandle(std::span<const std::uint8_t> body, std::uint32_t& handle) {
  if (body.size() < 8 || GetWireU32(body.data()) != 4) return false;
  handle = GetWireU32(body.data() + 4);
  return true;
}

}  // namespace

void ExecuteBatch(TServerSession& session, const TServerOptions& options, TParamReader& request,
                  TFrameBuilder& reply) {
  reply.Begin(0);
  const bool names_made = options.version >= kBatchCursorServerVersion;
  // Each request's reply is built apart, then copied into the batch's.
  TFrameBuilder one;
  std::vector<std::uint8_t> patched;
  std::uint32_t made = 0;
  while (request.BytesLeft() > 0) {
    const std::uint16_t code = request.ReadU16();
    std::span<const std::uint8_t> body = request.ReadSpan(kMaxFrameLength);
    std::uint32_t first = 0;
    const bool has_handle = FirstHandle(body, first);
    if (names_made && has_handle && first == kBatchMadeCursor && made != 0) {
      patched.assign(body.begin(), body.end());
      PutWireU32(patched.data() + 4, made);
      body = patched;
    }
    TParamReader carried(body);
    if (CarriedInBatch(code)) {
      ExecuteRequest(session, options, code, carried, one);
    } else {
      BuildErrorReply(one, ENGINE_REMOTEINVREQUEST, session.user, {}, {},
                      "not carried in a batch: " + GetRequestName(code));
    }
    const bool makes = code == REQUEST_CREATECURSOR || (code == REQUEST_OPENCURSOR && has_handle && first == 0);
    std::uint32_t handle = 0;
    if (names_made && makes) {
      const bool opened =
          one.Code() == 0 && FirstHandle({one.Buffer().data() + kFrameHeaderSize, one.Header().body_length}, handle);
      made = opened ? handle : 0;
    }
    reply.WriteU16(one.Code());
    reply.WriteParam(one.Buffer().data() + kFrameHeaderSize, one.Header().body_length);
  }
}

}  // namespace engine::remote
