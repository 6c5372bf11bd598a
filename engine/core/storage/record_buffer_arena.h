// TRecordArena: the memory of a data file's pooled records (record_buffer.h),
// carved from slabs instead of one heap allocation per record. A transaction
// that appends 100,000 records buffers 100,000 of them; the heap's search of
// its free lists for each was a tenth of the insert.
//
// Slabs are mapped from the system, aligned to kSlabAlign, so a block finds
// its slab by masking its address. An arena's first slab is kSlabBytes
// long and each further one twice the last, up to kSlabAlign: a table that
// buffers a few records maps little, one that appends 100,000 maps few
// slabs. A large slab's pages are populated as it is mapped: in a bulk
// insert a fault for each new 4 KB page of records cost as much as the
// records' copying. A full-size slab (2 MB) is also asked for a large page
// (large_pages.h): where the system gives one, the slab is one fault in
// place of 512. A slab starts with its
// header (TSlab) and holds blocks of one size, handed out first from the
// slab's list of freed blocks, then from its untouched end. A slab whose
// blocks are all free again is unmapped, but one (the arena's spare).
//
// Every slab of an arena serves the same block size; a request of another
// size (the record size changed) lets go of the slabs there are and starts
// new ones. A slab let go of (that, or the arena's end) has no owner: its
// blocks still return to it, and it is unmapped with its last block. So a
// record may outlive the arena that made it.
//
// Not thread-safe: the data file that owns the arena serialises its use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class TRecordArena {
 public:
  // The first slab's size, and the alignment (and largest size) of all.
  static constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;
  static constexpr std::size_t kSlabAlign = std::size_t{2} * 1024 * 1024;
  // Blocks are aligned to this (and sizes rounded up to it).
  static constexpr std::size_t kBlockAlign = 16;

  TRecordArena() = default;
  TRecordArena(const TRecordArena&) = delete;
  TRecordArena& operator=(const TRecordArena&) = delete;
  ~TRecordArena();

  // A block of at least `bytes`, or nullptr when `bytes` exceeds
  // MaxBlockBytes (such a record takes its memory from the heap). Its
  // contents are whatever the last block there held. Throws std::bad_alloc.
  void* Allocate(std::size_t bytes);
  // Gives back a block Allocate returned, of this arena or any other.
  static void Release(void* block) noexcept;

  // The largest request a slab serves (a first slab holds at least 8 blocks).
  static std::size_t MaxBlockBytes();
  // Slabs this arena owns (for the tests).
  std::size_t SlabCount() const { return slab_count_; }

 private:
  struct TSlab;

  static TSlab* SlabOf(void* block);
  // Maps a slab of `bytes` (kSlabBytes .. kSlabAlign) aligned to kSlabAlign.
  static void* MapSlab(std::size_t bytes);
  static void FreeSlab(TSlab* slab) noexcept;
  void LinkRoomy(TSlab* slab);
  void UnlinkRoomy(TSlab* slab);
  void Forget(TSlab* slab);
  // Lets go of every slab (the empty ones back to the heap).
  void DropAll() noexcept;

  std::size_t block_bytes_ = 0;  // the size every slab of the arena serves
  TSlab* slabs_ = nullptr;       // all of them
  TSlab* roomy_ = nullptr;       // those with a free block or untouched room
  std::size_t slab_count_ = 0;
  std::size_t next_slab_bytes_ = kSlabBytes;
  TSlab* spare_ = nullptr;  // a slab of no blocks kept for the next ones
};

}  // namespace engine
