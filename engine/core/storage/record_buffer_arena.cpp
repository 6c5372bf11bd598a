// TRecordArena: slabs of equal blocks for the pooled records of a data file
// (record_buffer_arena.h).
#include "engine/core/storage/record_buffer_arena.h"

#include <new>

namespace engine {

struct TRecordArena::TSlab {
  TRecordArena* owner;  // nullptr once let go of
  TSlab* prev;          // in the owner's list of all slabs
  TSlab* next;
  TSlab* prev_roomy;  // in the owner's list of slabs with room
  TSlab* next_roomy;
  bool roomy;
  std::size_t block_bytes;
  std::size_t untouched;  // offset of the first block never handed out
  std::size_t live;       // blocks handed out and not released
  void* free_blocks;      // freed blocks, each holding the next one's address
};

namespace {

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }

constexpr std::size_t kFirstBlock = RoundUp(sizeof(void*) * 10, TRecordArena::kBlockAlign);

}  // namespace

TRecordArena::~TRecordArena() { DropAll(); }

std::size_t TRecordArena::MaxBlockBytes() { return (kSlabBytes - kFirstBlock) / 8 / kBlockAlign * kBlockAlign; }

TRecordArena::TSlab* TRecordArena::SlabOf(void* block) {
  return reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{kSlabBytes - 1});
}

void TRecordArena::FreeSlab(TSlab* slab) noexcept {
  slab->~TSlab();
  ::operator delete(static_cast<void*>(slab), std::align_val_t{kSlabBytes});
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
  }
  TSlab* slab = roomy_;
  if (slab == nullptr) {
    void* memory = ::operator new(kSlabBytes, std::align_val_t{kSlabBytes});
    slab = ::new (memory) TSlab{this, nullptr, slabs_, nullptr, nullptr, false, bytes, kFirstBlock, 0, nullptr};
    if (slabs_ != nullptr) slabs_->prev = slab;
    slabs_ = slab;
    ++slab_count_;
    LinkRoomy(slab);
  }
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
  if (slab->free_blocks == nullptr && slab->untouched + bytes > kSlabBytes) UnlinkRoomy(slab);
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
  if (slab->live == 0 && owner->slab_count_ > 1) {
    owner->Forget(slab);
    FreeSlab(slab);
    return;
  }
  if (!slab->roomy) owner->LinkRoomy(slab);
}

}  // namespace engine
