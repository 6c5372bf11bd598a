// TRecordArena: slabs of equal blocks for the pooled records of a data file
// (record_buffer_arena.h).
#include "engine/core/storage/record_buffer_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <algorithm>
#include <new>

#include "engine/core/storage/large_pages.h"

namespace engine {

struct TRecordArena::TSlab {
  TRecordArena* owner;  // nullptr once let go of
  TSlab* prev;          // in the owner's list of all slabs
  TSlab* next;
  TSlab* prev_roomy;  // in the owner's list of slabs with room
  TSlab* next_roomy;
  bool roomy;
  std::size_t slab_bytes;
  std::size_t block_bytes;
  std::size_t untouched;  // offset of the first block never handed out
  std::size_t live;       // blocks handed out and not released
  void* free_blocks;      // freed blocks, each holding the next one's address
};

namespace {

// Slabs from this size on are populated as they are mapped.
constexpr std::size_t kPopulatedSlabBytes = std::size_t{256} * 1024;

constexpr std::size_t kFirstBlock = RoundUp(sizeof(void*) * 11, TRecordArena::kBlockAlign);

}  // namespace

TRecordArena::~TRecordArena() { DropAll(); }

std::size_t TRecordArena::MaxBlockBytes() { return (kSlabBytes - kFirstBlock) / 8 / kBlockAlign * kBlockAlign; }

TRecordArena::TSlab* TRecordArena::SlabOf(void* block) {
  return reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{kSlabAlign - 1});
}

void* TRecordArena::MapSlab(std::size_t bytes) {
  void* slab = MapAligned(bytes, kSlabAlign);
  // A full slab is a large page where the system gives one (large_pages.h).
  if (bytes == kSlabAlign) AdviseLargePages(slab, bytes);
#ifdef MADV_POPULATE_WRITE
  // A large slab belongs to an arena that grew (a bulk insert): every page
  // of it will hold records, so one call maps them all instead of a fault
  // each (an older kernel refuses, and the pages fault in as they are
  // used). The first small slabs of a table that reads fault in as usual.
  if (bytes >= kPopulatedSlabBytes) ::madvise(slab, bytes, MADV_POPULATE_WRITE);
#endif
  return slab;
}

void TRecordArena::FreeSlab(TSlab* slab) noexcept {
  const std::size_t bytes = slab->slab_bytes;
  slab->~TSlab();
  UnmapAligned(static_cast<void*>(slab), bytes);
}

void TRecordArena::LinkRoomy(TSlab* slab) {
  slab->roomy = true;
  slab->prev_roomy = nullptr;
  slab->next_roomy = roomy_;
  if (roomy_ != nullptr) roomy_->prev_roomy = slab;
  roomy_ = slab;
}

void TRecordArena::UnlinkRoomy(TSlab* slab) {
  if (!slab->roomy) return;
  slab->roomy = false;
  if (slab->prev_roomy != nullptr) slab->prev_roomy->next_roomy = slab->next_roomy;
  else roomy_ = slab->next_roomy;
  if (slab->next_roomy != nullptr) slab->next_roomy->prev_roomy = slab->prev_roomy;
}

void TRecordArena::Forget(TSlab* slab) {
  if (spare_ == slab) spare_ = nullptr;
  UnlinkRoomy(slab);
  if (slab->prev != nullptr) slab->prev->next = slab->next;
  else slabs_ = slab->next;
  if (slab->next != nullptr) slab->next->prev = slab->prev;
  slab->owner = nullptr;
  --slab_count_;
}

void TRecordArena::DropAll() noexcept {
  while (slabs_ != nullptr) {
    TSlab* slab = slabs_;
    Forget(slab);
    if (slab->live == 0) FreeSlab(slab);
  }
  roomy_ = nullptr;
}

void* TRecordArena::Allocate(std::size_t bytes) {
  bytes = RoundUp(bytes == 0 ? 1 : bytes, kBlockAlign);
  if (bytes > MaxBlockBytes()) return nullptr;
  if (bytes != block_bytes_) {
    DropAll();
    block_bytes_ = bytes;
    next_slab_bytes_ = kSlabBytes;
  }
  TSlab* slab = roomy_;
  if (slab == nullptr) {
    const std::size_t slab_bytes = next_slab_bytes_;
    void* memory = MapSlab(slab_bytes);
    slab = ::new (memory) TSlab{this, nullptr, slabs_, nullptr, nullptr, false, slab_bytes, bytes, kFirstBlock, 0, nullptr};
    next_slab_bytes_ = std::min(2 * slab_bytes, kSlabAlign);
    if (slabs_ != nullptr) slabs_->prev = slab;
    slabs_ = slab;
    ++slab_count_;
    LinkRoomy(slab);
  }
  if (slab == spare_) spare_ = nullptr;
  void* block = nullptr;
  if (slab->free_blocks != nullptr) {
    block = slab->free_blocks;
    slab->free_blocks = *static_cast<void**>(block);
  } else {
    block = reinterpret_cast<std::uint8_t*>(slab) + slab->untouched;
    slab->untouched += bytes;
  }
  static_assert(sizeof(TSlab) <= kFirstBlock);
  ++slab->live;
  if (slab->free_blocks == nullptr && slab->untouched + bytes > slab->slab_bytes) UnlinkRoomy(slab);
  return block;
}

void TRecordArena::Release(void* block) noexcept {
  if (block == nullptr) return;
  TSlab* slab = SlabOf(block);
  *static_cast<void**>(block) = slab->free_blocks;
  slab->free_blocks = block;
  --slab->live;
  TRecordArena* owner = slab->owner;
  if (owner == nullptr) {
    if (slab->live == 0) FreeSlab(slab);
    return;
  }
  if (slab->live == 0) {
    // One empty slab stays for the next blocks (records freed and made
    // again around a slab's edge would map and unmap it each time).
    if (owner->spare_ == nullptr || owner->spare_ == slab) {
      owner->spare_ = slab;
    } else {
      owner->Forget(slab);
      FreeSlab(slab);
      return;
    }
  }
  if (!slab->roomy) owner->LinkRoomy(slab);
}

}  // namespace engine
