// The write lanes of the server (behaviour in server_write_lanes.h).
//
// Each table that had a write request in a lane keeps its TLane (few tables
// are written; an entry is a queue and two words), so that the words
// readers and queued requests wait on stay where they are. `busy` is true
// while a thread runs the lane or has been told to; the lane is free again
// when its thread finds the queue empty.
//
// A queued request waits on a word of its own (a futex, looked at for
// kLaneLook first): kQueued until a lane's thread ran it (kDone) or handed
// it the lane (kRunLane); a waiter that goes to sleep first turns kQueued
// into kAsleep. That thread sets the word and wakes the waiter when it found
// it asleep (most are still looking: no wake-up call for them); it touches
// nothing of the request after setting it (its owner may return at once),
// it only passes the word's address to the wake-up call.
//
// `batch` is odd while a batch runs; readers held back wait on it for the
// next even value, counted in `sleepers` while they sleep: a batch that ends
// with none asleep makes no wake-up call. (A reader counts itself before it
// looks at `batch` a last time, the lane moves `batch` before it looks at
// `sleepers`, both in one total order: either the reader sees the batch
// ended, or the lane sees the reader.)
#include "engine/core/remote/server/server_write_lanes.h"


#include <atomic>
#include <climits>
#include <deque>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/core/cursor.h"
#include "engine/core/cursor_filter.h"
#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/remote/yield_look.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/file_layer.h"

namespace engine::remote {

namespace {

enum TLaneState : std::uint32_t { kQueued = 0, kDone = 1, kRunLane = 2, kAsleep = 3 };

struct TLaneRequest {
  const std::function<void()>* write = nullptr;
  std::exception_ptr failure;
  std::atomic<std::uint32_t> state{kQueued};
};

struct TLane {
  std::deque<TLaneRequest*> queue;
  // The queue's length, for the lane's thread to look at without the mutex.
  std::atomic<std::uint32_t> queued{0};
  bool busy = false;
  std::atomic<std::uint32_t> batch{0};
  std::atomic<std::uint32_t> sleepers{0};
};

std::mutex g_lanes_mutex;
// Guarded by g_lanes_mutex (the elements' words are read without it: an
// unordered_map never moves its elements).
std::unordered_map<const void*, TLane> g_lanes;
std::atomic<std::uint64_t> g_run_for_others{0};
std::atomic<std::uint64_t> g_readers_held{0};

// Sets the request's word and wakes its thread if it sleeps.
void Settle(TLaneRequest& request, TLaneState state) {
  std::atomic<std::uint32_t>* word = &request.state;
  if (word->exchange(state, std::memory_order_acq_rel) == kAsleep) FutexWake(*word, 1);
}

TLaneState AwaitTurn(TLaneRequest& request) {
  const auto settled = [&request] { return request.state.load(std::memory_order_acquire) != kQueued; };
  YieldUntil(std::chrono::steady_clock::now() + kLaneLook, settled);
  std::uint32_t state = kQueued;
  if (!request.state.compare_exchange_strong(state, kAsleep, std::memory_order_acq_rel)) {
    return static_cast<TLaneState>(state);
  }
  for (;;) {
    state = request.state.load(std::memory_order_acquire);
    if (state != kAsleep) return static_cast<TLaneState>(state);
    FutexWait(request.state, kAsleep);
  }
}

// Wakes the readers asleep until the batch's end, if any.
void WakeReaders(TLane& lane) {
  if (lane.sleepers.load(std::memory_order_seq_cst) != 0) FutexWake(lane.batch, INT_MAX);
}

void Run(TLaneRequest& request) {
  try {
    (*request.write)();
  } catch (...) {
    request.failure = std::current_exception();
  }
}

// Runs the caller's own request and then the queued ones, until the queue
// is empty (the lane is free) or the budget is spent (the next one runs it;
// at least one queued request is run here, however long the own one took).
// Only the lane's thread moves `batch`, the last time before the lane is
// free or handed on.
void RunLane(TLane& lane, TLaneRequest& own) {
  lane.batch.fetch_add(1, std::memory_order_seq_cst);
  TLaneRequest* next = nullptr;
  {
    // The readers each write lets go are woken when the batch ends, not
    // between two writes, where the next write would find them holding
    // their bytes and wait for the last of them to wake it.
    const TRangeWakeBatch reader_wakes;
    // A write that finds another queued behind it leaves the table's write
    // lock (its index range and table byte) parked for it: the next write
    // takes it without a system call and without waiting for readers, and
    // it is given back once the queue is empty or the lane is handed on.
    TRangeParking parking([&lane] { return lane.queued.load(std::memory_order_relaxed) != 0; });
    Run(own);
    const auto until = std::chrono::steady_clock::now() + kLaneBudget;
    bool ran_others = false;  // the first queued request is always run here
    for (;;) {
      bool hand_over = false;
      bool give_back = false;
      {
        std::lock_guard lock(g_lanes_mutex);
        if (lane.queue.empty()) {
          // What is parked goes before the lane is free, and a write that
          // came meanwhile is run in this batch.
          give_back = parking.Holds();
          if (!give_back) {
            lane.batch.fetch_add(1, std::memory_order_seq_cst);
            lane.busy = false;
            break;
          }
        } else {
          next = lane.queue.front();
          lane.queue.pop_front();
          lane.queued.fetch_sub(1, std::memory_order_relaxed);
          hand_over = ran_others && std::chrono::steady_clock::now() >= until;
        }
      }
      if (give_back) {
        parking.Release();
        continue;
      }
      if (hand_over) {
        // The lane stays busy: no other thread moves `batch` before the
        // next one is told to run it.
        parking.Release();
        lane.batch.fetch_add(1, std::memory_order_seq_cst);
        break;
      }
      Run(*next);
      ++g_run_for_others;
      Settle(*next, kDone);
      next = nullptr;
      ran_others = true;
    }
    WakeReaders(lane);
  }
  if (next != nullptr) Settle(*next, kRunLane);
}

bool HasCallbackFilter(const TDataCursor& cursor) {
  for (const auto& filter : cursor.Filters()) {
    if (filter && filter->IsCallback()) return true;
  }
  return false;
}

// The session's open local cursor named by the request's first parameter,
// or null.
const TDataCursor* RequestCursor(const TServerSession& session, const TParamReader& request) {
  TParamReader peek = request;
  std::uint32_t handle = 0;
  try {
    handle = peek.ReadU32();
  } catch (const EEngineError&) {
    return nullptr;  // malformed: refused when it runs
  }
  const auto found = session.cursors.find(handle);
  if (found == session.cursors.end() || !found->second) return nullptr;
  const TDataCursor& cursor = *found->second;
  if (!cursor.Active() || cursor.Table() == nullptr || cursor.IsRemote()) return nullptr;
  return &cursor;
}

const void* LaneKey(const TDataCursor& cursor) { return cursor.Table()->DataFile().FileObject().get(); }

bool AnyDatabaseInTransaction(const TServerSession& session) {
  for (const auto& [handle, database] : session.databases) {
    if (database != nullptr && database->InTransaction()) return true;
  }
  return false;
}

}  // namespace

const void* WriteLaneOf(const TServerSession& session, std::uint16_t code, const TParamReader& request) {
  if (code != REQUEST_MODIFYRECORD || !session.logged_in || !session.engine) return nullptr;
  if (session.engine->LockProtocol() != kLockPessimistic || AnyDatabaseInTransaction(session)) return nullptr;
  const TDataCursor* cursor = RequestCursor(session, request);
  if (cursor == nullptr || cursor->Exclusive() || cursor->ReadOnlyFiles()) return nullptr;
  if (cursor->LockedRecord() == 0 || HasCallbackFilter(*cursor)) return nullptr;
  const TDataTable& table = *cursor->Table();
  if (table.IsTransactionLocked() || table.IsWriteLocked()) return nullptr;
  return LaneKey(*cursor);
}

void RunInWriteLane(const void* key, const std::function<void()>& write) {
  TLaneRequest own;
  own.write = &write;
  TLane* lane = nullptr;
  bool queued = false;
  {
    std::lock_guard lock(g_lanes_mutex);
    lane = &g_lanes[key];
    queued = lane->busy;
    if (queued) {
      lane->queue.push_back(&own);
      lane->queued.fetch_add(1, std::memory_order_relaxed);
    } else {
      lane->busy = true;
    }
  }
  if (queued && AwaitTurn(own) == kDone) {
    if (own.failure) std::rethrow_exception(own.failure);
    return;
  }
  RunLane(*lane, own);
  if (own.failure) std::rethrow_exception(own.failure);
}

void AwaitWriteBatch(const TServerSession& session, std::uint16_t code, const TParamReader& request) {
  if (code != REQUEST_FIND && code != REQUEST_GETCURRECORD) return;
  const TDataCursor* cursor = RequestCursor(session, request);
  if (cursor == nullptr || cursor->Exclusive()) return;
  // A session holding a lock of the table (or a transaction, which may
  // hold its table byte) is never held back: the batch may need that lock.
  const TDataTable& table = *cursor->Table();
  if (table.IsReadLocked() || table.IsStatementReadLocked() || table.IsWriteLocked() ||
      table.IsTransactionLocked() || AnyDatabaseInTransaction(session)) {
    return;
  }
  TLane* lane = nullptr;
  {
    std::lock_guard lock(g_lanes_mutex);
    const auto found = g_lanes.find(LaneKey(*cursor));
    if (found == g_lanes.end()) return;
    lane = &found->second;
  }
  std::atomic<std::uint32_t>* batch = &lane->batch;
  const std::uint32_t running = batch->load(std::memory_order_acquire);
  if (running % 2 == 0) return;
  ++g_readers_held;
  // A batch is mostly over within a few writes: looked for first, without
  // sleeping (yield_look.h).
  const auto now = std::chrono::steady_clock::now();
  const auto ended = [&] { return batch->load(std::memory_order_acquire) != running; };
  if (YieldUntil(now + kLaneLook, ended)) return;
  const auto until = now + kReaderHoldLimit;
  lane->sleepers.fetch_add(1, std::memory_order_seq_cst);
  while (batch->load(std::memory_order_seq_cst) == running) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    FutexWaitFor(*batch, running, left);
  }
  lane->sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

std::size_t QueuedWrites(const void* key) {
  std::lock_guard lock(g_lanes_mutex);
  const auto found = g_lanes.find(key);
  return found == g_lanes.end() ? 0 : found->second.queue.size();
}

std::uint64_t WritesRunForOthers() { return g_run_for_others.load(std::memory_order_relaxed); }
std::uint64_t ReadersHeldBack() { return g_readers_held.load(std::memory_order_relaxed); }

}  // namespace engine::remote
