// The process-wide pool of spare record bitmaps.
//
// Lock order: the pool registry before the pool's own lock.
#include <utility>

#include "engine/files/bitmap.h"

namespace engine {
namespace {

// Recycles bitmaps through one shared stack that exists between initialize and finalize.
// NewRecordsBitmap pops from it, and dropping the returned pointer runs the recycler, which pushes
// the bitmap back or deletes it when no pool is there. The registry mutex is held across each use
// of g_pool, so finalizing cannot destroy the pool in the middle of a call.
std::mutex g_pool_registry;
std::unique_ptr<TRecordsBitmapStack> g_pool;  // guarded by g_pool_registry

}  // namespace

TRecordsBitmapStack::TRecordsBitmapStack() { spares_.reserve(kMaxSpares); }

TRecordsBitmapPtr TRecordsBitmapStack::Pop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!spares_.empty()) {
      // The spare changes deleter here: from now on letting go of it runs the recycler, and
      // pop_back destroys only an emptied pointer.
      TRecordsBitmapPtr bitmap(spares_.back().release());
      spares_.pop_back();
      bitmap->ClearAll();
      return bitmap;
    }
  }
  return TRecordsBitmapPtr(new TRecordsBitmap());
}

void TRecordsBitmapStack::Push(TRecordsBitmapPtr& bitmap) {
  if (!bitmap) return;
  // release() bypasses the recycler, so the bitmap lands in this stack even if it is not the
  // process-wide one.
  Adopt(bitmap.release());
}

void TRecordsBitmapStack::Adopt(TRecordsBitmap* bitmap) noexcept {
  if (bitmap == nullptr) return;
  // Declared before the guard, so a bitmap that finds the stack full is deleted after the lock is
  // released.
  std::unique_ptr<TRecordsBitmap> owned(bitmap);
  std::lock_guard<std::mutex> guard(lock_);
  // Room for kMaxSpares is reserved up front, so keeping one never allocates.
  if (spares_.size() < kMaxSpares) spares_.push_back(std::move(owned));
}

std::size_t TRecordsBitmapStack::SpareCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return spares_.size();
}

void TRecordsBitmapRecycler::operator()(TRecordsBitmap* bitmap) const noexcept {
  std::lock_guard<std::mutex> guard(g_pool_registry);
  if (g_pool) {
    g_pool->Adopt(bitmap);
  } else {
    delete bitmap;
  }
}

void InitializeBitmapPool() {
  std::lock_guard<std::mutex> guard(g_pool_registry);
  if (!g_pool) g_pool = std::make_unique<TRecordsBitmapStack>();
}

void FinalizeBitmapPool() {
  // Outlives the guard below, so the spares are freed outside the registry lock.
  std::unique_ptr<TRecordsBitmapStack> pool;
  {
    std::lock_guard<std::mutex> guard(g_pool_registry);
    pool = std::move(g_pool);
  }
}

TRecordsBitmapPtr NewRecordsBitmap() {
  {
    std::lock_guard<std::mutex> guard(g_pool_registry);
    if (g_pool) return g_pool->Pop();
  }
  return TRecordsBitmapPtr(new TRecordsBitmap());
}

void ReleaseRecordsBitmap(TRecordsBitmapPtr& bitmap) { bitmap.reset(); }

std::size_t PooledRecordsBitmapCount() {
  std::lock_guard<std::mutex> guard(g_pool_registry);
  return g_pool ? g_pool->SpareCount() : 0;
}

}  // namespace engine
