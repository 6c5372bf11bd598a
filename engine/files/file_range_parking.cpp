// Ranges a thread gives back and keeps for itself (TRangeParking, in
// file_layer.h): while parked, a range stays in its file object's held
// list, owned by kParkedOwner, and the operating system's lock on it stays
// placed; taking it back changes its owner, letting it go is the release
// of a range of that owner (TAbstractFile::UnlockRangeRun).
#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/files/file_layer.h"
#include "engine/files/file_objects.h"

namespace engine {

namespace {
thread_local TRangeParking* t_parking = nullptr;
std::atomic<std::uint64_t> g_taken_back{0};
}  // namespace

TRangeParking::TRangeParking(std::function<bool()> keep) : keep_(std::move(keep)), outer_(t_parking) {
  t_parking = this;
}

TRangeParking::~TRangeParking() {
  Release();
  t_parking = outer_;
}

TRangeParking* TRangeParking::Current() { return t_parking; }

std::uint64_t TRangeParking::TakenBack() { return g_taken_back.load(std::memory_order_relaxed); }

bool TRangeParking::Release() noexcept {
  if (parked_.empty()) return false;
  // Only a range still parked: one its file let go of meanwhile (every
  // handle closed) may be someone else's by now.
  for (const TParked& parked : parked_) parked.file->UnlockRangeRun(kParkedOwner, parked.offset, parked.length);
  parked_.clear();
  return true;
}

bool TRangeParking::Take(const std::shared_ptr<TAbstractFile>& file, std::int32_t owner, std::int64_t offset,
                         std::int64_t length) {
  const auto it = std::find_if(parked_.begin(), parked_.end(), [&](const TParked& parked) {
    return parked.file == file && parked.offset == offset && parked.length == length;
  });
  if (it == parked_.end()) return false;
  parked_.erase(it);
  if (!file->TakeParkedRange(owner, offset, length)) return false;
  g_taken_back.fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool TAbstractFile::ParkRange(std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  const auto it = FindRange(offset, length);
  if (it == locks_.end() || it->second.settling || offset == shared_at_) return false;
  it->second.owner = kParkedOwner;
  return true;
}

bool TAbstractFile::TakeParkedRange(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  const auto it = FindRange(offset, length);
  if (it == locks_.end() || it->second.owner != kParkedOwner || it->second.settling) return false;
  it->second.owner = owner;
  return true;
}

bool TFileHandler::ParkRange(std::int64_t offset, std::int64_t length) {
  TRangeParking* parking = TRangeParking::Current();
  if (!is_open_ || parking == nullptr || !parking->keep_ || !parking->keep_()) return false;
  parking->parked_.reserve(parking->parked_.size() + 1);  // no throw once it is parked
  if (!file_object_->ParkRange(offset, length)) return false;
  parking->parked_.push_back({file_object_, offset, length});
  return true;
}

}  // namespace engine
