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
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

bool CarriedInBatch(std::uint16_t code) {
  return code != REQUEST_BATCH && code != REQUEST_LOGIN && code != REQUEST_LOGOUT &&
         code != REQUEST_CONNECTPARAMS && code != REQUEST_RECONNECT;
}

}  // namespace

void ExecuteBatch(TServerSession& session, const TServerOptions& options, TParamReader& request,
                  TFrameBuilder& reply) {
  reply.Begin(0);
  // Each request's reply is built apart, then copied into the batch's.
  TFrameBuilder one;
  while (request.BytesLeft() > 0) {
    const std::uint16_t code = request.ReadU16();
    TParamReader carried(request.ReadSpan(kMaxFrameLength));
    if (CarriedInBatch(code)) {
      ExecuteRequest(session, options, code, carried, one);
    } else {
      BuildErrorReply(one, ENGINE_REMOTEINVREQUEST, session.user, {}, {},
                      "not carried in a batch: " + GetRequestName(code));
    }
    reply.WriteU16(one.Code());
    reply.WriteParam(one.Buffer().data() + kFrameHeaderSize, one.Header().body_length);
  }
}

}  // namespace engine::remote
