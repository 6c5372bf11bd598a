// Write requests of many sessions on one table, run one after the other by
// whichever connection thread is running them already.
//
// Sessions of the server wait for each other's table write lock in memory
// (file_range_waits.cpp); each turn of that lock still waits for the next
// writer's thread to be scheduled, and on a busy machine that wake-up is most
// of the turn. A write lane takes the wake-up out of the turn: a write
// request that finds its table's lane busy is queued there, and the thread
// running the lane, once its own request is done, runs the queued requests
// itself, each on its own session (its cursor, its reply, its error), in the
// order they came. Their threads are woken only to send their replies
// (unless they saw it done while they looked for kLaneLook).
//
// The thread that runs a lane keeps running queued requests for
// kLaneBudget at most, so that its own client waits for the others no
// longer than that; then the first request still queued is told to run the
// lane in its stead (its thread is woken; the lane stays busy meanwhile).
// What one thread runs in a row is a batch. While a batch runs, lookups and
// record reads of its table wait for its end (AwaitWriteBatch) instead of
// taking their read bytes between two of its writes; and the readers the
// batch's writes let go out of the file's queue are woken when it ends.
// Readers and batches take turns: a batch's writes follow each other
// without waiting for readers, and a reader waits for one batch at most
// (looking for its end for kLaneLook first, then asleep).
//
// Only requests that run alike on any thread and never wait for anything
// but the table's write lock take a lane (WriteLaneOf): a record modified
// by a session that holds its edit lock under the pessimistic protocol, on
// a shared table outside a transaction, through a cursor without filters
// (a callback filter asks the client, and only the session's own thread
// may wait for that). Every other request runs on its own thread as before.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/remote/protocol.h"

namespace engine::remote {

struct TServerSession;

inline constexpr auto kLaneBudget = std::chrono::microseconds(1000);
// The longest a reader is held back by a batch (a safety margin: a batch
// ends within kLaneBudget and one write).
inline constexpr auto kReaderHoldLimit = std::chrono::milliseconds(20);
// How long a reader held back looks for the batch's end, and a queued
// request for its turn, handing the processor to others between looks
// (yield_look.h), before it sleeps: on a busy machine the wake-up cost more
// than the batch.
inline constexpr auto kLaneLook = std::chrono::microseconds(200);

// The lane of the request `code` (its parameters in `request`, which is not
// read), or null when it runs on its own thread. The session's mutex is
// held by the caller.
const void* WriteLaneOf(const TServerSession& session, std::uint16_t code, const TParamReader& request);

// Runs `write` in `lane`: at once when the lane is free (and then the
// requests queued meanwhile), else queued until a lane's thread ran it.
// What `write` raises is raised here, on the caller's thread.
void RunInWriteLane(const void* lane, const std::function<void()>& write);

// Holds back a lookup or record read (FIND, GETCURRECORD) of a table
// while a batch of its lane runs, until the batch ends: the batch's writes
// then follow each other without waiting for readers to let go of their
// bytes, and the readers held back go on together after it. A session that
// holds a lock of the table or is in a transaction is never held back (the
// batch may be waiting for that lock).
void AwaitWriteBatch(const TServerSession& session, std::uint16_t code, const TParamReader& request);

// The requests queued in `lane` now.
std::size_t QueuedWrites(const void* lane);
// Requests run in lanes by other threads than their own, and readers held
// back by a batch, since the start (for tests and the administration).
std::uint64_t WritesRunForOthers();
std::uint64_t ReadersHeldBack();

}  // namespace engine::remote
