// The next record block of a scan, prepared while the client reads the one
// it was sent.
//
// A client scanning a cursor asks for one block of records after the other
// (GETNEXTRECORD or GETPRIORRECORD with a block size), and each request
// starts from the position the previous reply ended on. Between two such
// requests the connection's thread would only wait; from the second full
// block in a row of one cursor and direction, it runs the request the client
// will send next (the same cursor, direction and block size, from where the
// cursor now stands) into a reply of its own. When the next request is
// exactly that one (byte for byte, once decoded), the prepared reply is sent
// instead of running it again, provided no other user changed the table
// since: the table's read lock is taken and its change counters are read
// as any read does. Anything else (another request, a change, a request
// that differs) drops the prepared block; the request then runs as usual,
// re-seating the cursor where the client says it stands. A block whose
// preparation fails (an error, a callback filter, which needs the client)
// is not kept: the request meets the same condition when it runs.
//
// While a block is ready, the connection's thread looks for the client's
// next request for a short while without sleeping before it waits as usual
// (a sleeping thread takes longer to wake on a busy machine than a client
// takes to read a block); it holds no lock meanwhile.
//
// So the client receives what it would have received had its request run
// when the previous reply went out; the wire format, the replies and the
// replay rule (server.h) are unchanged.
//
// The read lock a handed-out block was checked under is kept until the next
// block is prepared, so that preparing it takes no lock of its own (one
// lock, and one look at the change counters, per block instead of two);
// only for a reply small enough to go out without waiting for the client
// (kMaxHeldReply), so that no client can keep the lock by not reading.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/open_table.h"
#include "engine/core/remote/protocol.h"

namespace engine::remote {

struct TServerOptions;
struct TServerSession;

class TRecordBlockReadAhead {
 public:
  // The prepared reply for the request `code` with the decoded body `body`
  // when it is the one foreseen and the table is unchanged (null
  // otherwise). Called for every request before it runs: whatever was
  // prepared is handed out or dropped.
  TFrameBuilder* Take(TServerSession& session, std::uint16_t code, std::span<const std::uint8_t> body);
  // After the request `code` (decoded body `body`) was answered with
  // `reply_code`: notes a block of a scan and, from the second full one in
  // a row, prepares the next.
  void AfterReply(TServerSession& session, const TServerOptions& options, std::uint16_t code,
                  std::span<const std::uint8_t> body, std::uint16_t reply_code);
  // A block is prepared: the client's next request is due as soon as it
  // has read the last one.
  bool Ready() const { return ready_; }
  // Gives back the read lock Take kept (AfterReply does so itself); the
  // connection calls it before its session can end.
  void Release() { hold_.reset(); }

  // The largest body of a handed-out block whose read lock is kept.
  static constexpr std::size_t kMaxHeldReply = 64 * 1024;

  // Blocks handed out, and blocks prepared but dropped (observations for
  // tests and profiles).
  std::uint64_t Used() const { return used_; }
  std::uint64_t Dropped() const { return dropped_; }

 private:
  std::uint16_t code_ = 0;
  std::uint32_t handle_ = 0;
  std::uint32_t block_size_ = 0;
  int streak_ = 0;  // full blocks in a row of that cursor, direction and size
  bool ready_ = false;
  std::vector<std::uint8_t> expected_;  // the decoded body of the request foreseen
  TFrameBuilder request_;
  TFrameBuilder reply_;
  std::optional<TTableReadLockHold> hold_;
  std::uint64_t used_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace engine::remote
