// The index file (".IDX"): one file holds every index of a table. A 4096-byte
// header with 33 index descriptor slots is followed by 4096-byte pages; page n
// lies at n x 4096. The byte layout of the header is described at the top of
// index_file_header.cpp, which writes it; the page layout belongs to TPage
// (index_page.h).
//
// TIndexFile keeps the header in memory, buffers the pages of each index slot
// as TPage objects (pooled by TPageStack), allocates and frees pages through
// per-slot free chains, keeps the pages of temporary indexes in an in-memory
// page file of their own, offers the write and read lock places of the file,
// and checks the header at open, verify and repair. It is owned by the open
// table, which it reaches through TTableContext.
//
// Nothing read from the file is trusted: IndexCount, NextPage, the page links
// of the slots and of the free chains and the descriptor fields are checked
// where they are used; a damaged header raises 8961, a damaged page or link
// 8965.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_page.h"
#include "engine/core/storage/index_page_undo.h"
#include "engine/core/storage/numbered_map.h"
#include "engine/core/storage/placed_list.h"
#include "engine/core/storage/table_context.h"
#include "engine/core/storage/write_journal.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

// ---- Format constants -------------------------------------------------------

inline constexpr std::uint32_t kIndexHeaderSize = kIndexPageSize;
inline constexpr std::uint8_t kIndexFileVersion = 5;        // "3.00"
inline constexpr std::uint8_t kMaxIndexCountInHeader = 32;  // above: the header is damaged
// Appending stops beyond this page number and this file size.
inline constexpr std::int64_t kMaxIndexPageNo = 2000000000;
inline constexpr std::int64_t kMaxIndexFileBytes = 4000000000;

// Lock places: 64-bit offsets with high part 0. Every read lock byte lies
// inside the write lock range, so a write lock excludes every reader.
inline constexpr std::int64_t kIndexWriteLockOffset = 4294901759;
inline constexpr std::int64_t kIndexWriteLockLength = 65536;
inline constexpr std::int64_t kIndexReadLockTop = 4294967295;  // read lock n lies at top - n
// Held by a writer while another process's reader keeps it from the write
// range (beside the range, past every page): the readers of that process
// then let their shared byte go at once instead of keeping it for their
// next reader (TFileHandler::LockShared).
inline constexpr std::int64_t kIndexWriterWaitByte = kIndexWriteLockOffset - 1;
inline constexpr std::uint16_t kMaxIndexReadLockNo = 65535;
// File-level locks are tried this often, this many milliseconds apart.
inline constexpr int kFileLockAttempts = 32767;
inline constexpr int kFileLockSleepMs = 3;

constexpr std::int64_t IndexPageOffset(std::int64_t page_no) { return page_no * kIndexHeaderSize; }
constexpr std::int64_t IndexReadLockOffset(std::uint16_t lock_no) { return kIndexReadLockTop - lock_no; }

#pragma pack(push, 1)
struct TIndexFileHeader {
  std::int32_t ChangeCount;
  std::uint32_t Reserved4;
  std::uint8_t Version;
  std::int32_t NextPage;
  std::uint8_t IndexCount;
  TEngineIndexDesc Slots[kIndexSlotCount];
  std::int32_t RecordCount;
  std::uint8_t NoPrimaryIndex;
  std::uint8_t HeaderChanged;
  std::uint8_t Reserved3980[116];
};
#pragma pack(pop)

static_assert(sizeof(TIndexFileHeader) == kIndexHeaderSize);
static_assert(std::is_trivially_copyable_v<TIndexFileHeader> && std::is_standard_layout_v<TIndexFileHeader>);
static_assert(offsetof(TIndexFileHeader, ChangeCount) == 0);
static_assert(offsetof(TIndexFileHeader, Reserved4) == 4);
static_assert(offsetof(TIndexFileHeader, Version) == 8);
static_assert(offsetof(TIndexFileHeader, NextPage) == 9);
static_assert(offsetof(TIndexFileHeader, IndexCount) == 13);
static_assert(offsetof(TIndexFileHeader, Slots) == 14);
static_assert(offsetof(TIndexFileHeader, RecordCount) == 3974);
static_assert(offsetof(TIndexFileHeader, NoPrimaryIndex) == 3978);
static_assert(offsetof(TIndexFileHeader, HeaderChanged) == 3979);
static_assert(offsetof(TIndexFileHeader, Reserved3980) == 3980);

class TIndexFile;

// ---- Page pool ----------------------------------------------------------------

// Spare page objects of one index file, at most four kept.
class TPageStack {
 public:
  static constexpr std::size_t kCapacity = 4;

  explicit TPageStack(TIndexFile& file) : file_(file) {}
  TPageStack(const TPageStack&) = delete;
  TPageStack& operator=(const TPageStack&) = delete;

  // A cleared page that nobody uses; a new one when the pool is empty.
  std::unique_ptr<TPage> Pop();
  // Keeps the page, or frees it when four are pooled; `page` becomes empty.
  void Push(std::unique_ptr<TPage>& page);
  std::size_t Count() const { return pages_.size(); }

 private:
  TIndexFile& file_;
  std::vector<std::unique_ptr<TPage>> pages_;
};

// ---- The index file --------------------------------------------------------------

class TIndexFile : public TFileHandler, public TPageStore {
 public:
  explicit TIndexFile(TTableContext& table);
  ~TIndexFile() override;

  TTableContext& Table() const { return table_; }

  // Life cycle. Open reads and checks the header's version (12035) and
  // IndexCount (8961); Close drops the temporary indexes, their page file
  // and every buffered page; CreateFile makes a new empty file whose header
  // (held in memory until WriteHeader) names slots 31 and 32.
  void Open() override;
  void Close() override;
  void CreateFile() override;

  // ---- Header I/O ----
  void ReadHeader();
  // True when another writer changed the header since it was read.
  bool ReloadHeaderIfChanged();
  // Writes the header when forced or changed (never its temporary slots).
  bool WriteHeader(bool force);
  void BumpChangeCount();
  // Empties the file down to its header; the page buffers are the caller's.
  void Truncate();
  // Takes the index definitions and the table flags of `header` (a header
  // read from another file, or held in memory when the file was closed)
  // into this file's header, which then names no page and no record (as
  // after Truncate); written at the next WriteHeader.
  void AdoptDefinitions(const TIndexFileHeader& header);
  std::int32_t GetChangeCount() const { return header_.ChangeCount; }
  const TIndexFileHeader& Header() const { return header_; }
  bool HeaderChanged() const { return header_changed_; }

  // ---- Checks ----
  void CheckVersion() const;
  // The check at the table's first open: 8961 (12035 for the version).
  void ValidateHeader() const;
  // Verify (`verify_only`) or repair the header, logging each problem
  // through the cursor; true when nothing was found.
  bool VerifyHeader(TFileCursor& cursor, bool verify_only);

  // ---- Remote tables: only the header is held ----
  // The 4096 header bytes as the server sent them (not scrambled).
  void ReadRemoteHeader(std::span<const std::uint8_t> bytes);
  void ReadRemoteRecordCount(std::int32_t record_count);

  // ---- Header values ----
  std::int32_t GetRecordCount() const { return header_.RecordCount; }
  void SetRecordCount(std::int32_t count);
  void IncRecordCount();
  void DecRecordCount();
  std::uint8_t GetIndexCount() const { return header_.IndexCount; }
  void SetIndexCount(std::uint8_t count);
  bool GetNoPrimaryIndex() const { return header_.NoPrimaryIndex != 0; }
  // Setting the flag clears slot 0's definition (its FreePage and
  // DataRootPage stay).
  void SetNoPrimaryIndex(bool no_primary_index);
  std::int32_t GetPageCount() const { return header_.NextPage - 1; }
  // (GetRootPage and SetRootPage: see Pages.)
  std::int32_t GetDataRootPage(std::size_t slot) const;
  void SetDataRootPage(std::size_t slot, std::int32_t page_no);
  // The head of the slot's free chain, or its next page number when the
  // chain is empty.
  std::int32_t GetFreePage(std::size_t slot) const;
  void SetFreePage(std::size_t slot, std::int32_t page_no);
  // TempNextPage for a temporary index, else the file's NextPage.
  std::int32_t GetNextPage(std::size_t slot) const;
  void SetNextPage(std::size_t slot, std::int32_t page_no);
  bool IsTemporarySlot(std::size_t slot) const;

  // ---- Index definitions ----
  TEngineIndexDesc GetIndexDesc(std::size_t slot) const;
  std::array<std::uint16_t, kMaxIndexFields> GetIndexFields(std::size_t slot) const;
  void SetIndexDesc(std::size_t slot, const TEngineIndexDesc& desc);
  void SetIndexNameAndFields(std::size_t slot, const TEngineIndexDesc& desc);
  void SetPrimaryIndex(const TEngineIndexDesc& desc);
  void AddIndex(const TEngineIndexDesc& desc);
  // Slot 0 only sets NoPrimaryIndex; another slot with `remove` is taken out
  // and parked past the new IndexCount, keeping its free chain.
  void RemoveIndex(std::size_t slot, bool remove);
  bool FindIndexByName(std::string_view name) const;
  // The slot of an index by name (the primary index: empty name), or -1.
  int FindIndexSlot(std::string_view name) const;

  // ---- Pages (TPageStore) ----
  // The page `page_no` of `slot`, pinned (its UseCount raised). Null when
  // the table changed under the cursor (the caller walks again). 8965 for
  // page 0, a number past the slot's pages or a damaged page; 9479 when
  // appending beyond the limits.
  TPage* GetPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor* cursor) override;
  // The same; with `clear` a page read from the file is taken without its
  // entries (a page leaving a free chain).
  TPage* FetchPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor* cursor, bool clear);
  void ReleasePage(TPage* page) override;
  // The head of the slot's free chain, or a new page appended; pinned,
  // cleared, carrying the slot's attributes.
  TPage* AllocatePage(std::uint8_t slot, TFileCursor* cursor) override;
  void FreePage(TPage* page) override;
  std::uint32_t GetRootPage(std::uint8_t slot) const override;
  void SetRootPage(std::uint8_t slot, std::uint32_t page_no) override;
  const TTableContext& Context() const override { return table_; }

  // The slot's root page or first data page, pinned: null with `restart`
  // clear when there is none, null with `restart` set when the table
  // changed under the cursor.
  TPagePin GetRootPagePin(std::uint8_t slot, TFileCursor* cursor, bool& restart);
  TPagePin GetDataRootPagePin(std::uint8_t slot, TFileCursor* cursor, bool& restart);

  // Writes the changed pages that nobody uses, of the temporary or the
  // persistent slots; true when something was written.
  bool WritePages(bool temporary);
  // Gives every page of those slots back to the pool, whatever its state.
  void DropPages(bool temporary);
  // Evicts down to the buffer limit of each slot.
  void TrimBuffers();
  // MaxIndexBufferSize / 8192 pages per slot.
  std::size_t BufferLimit() const;
  // For inspection: the pages a slot holds and may hold.
  std::size_t BufferedPageCount(std::size_t slot) const;
  std::size_t BufferCapacity(std::size_t slot) const;
  std::size_t PooledPageCount() const { return pool_.Count(); }

  // The free chain of a slot, head first. 8965 when a link leaves the slot's
  // pages or the chain runs into a loop.
  std::vector<std::uint32_t> FreeChain(std::uint8_t slot, TFileCursor* cursor);

  // ---- Temporary page file ----
  bool HasTempFile() const { return temp_file_ != nullptr; }
  const TFileHandler* TempFile() const { return temp_file_.get(); }
  std::int32_t TempNextPage() const { return temp_next_page_; }

  // ---- Locks (the protocol is the open table's) ----
  bool LockWrite(int attempts = kFileLockAttempts);
  void UnlockWrite();
  // The write range parked (TRangeParking); false when it was not (it is
  // still held then).
  bool ParkWrite();
  // The lock number held, 0 when every attempt failed.
  std::uint16_t LockRead(int attempts = kFileLockAttempts);
  void UnlockRead(std::uint16_t lock_no);

  // ---- Write journal (index_file_journal.cpp, write_journal.h) ----
  // While active, FetchPage (so GetPage and AllocatePage) and FreePage set
  // an undo record (index_page_undo.h) to watch each page the first time
  // they take it (a page FetchPage appends is noted as created), and neither
  // pages nor the header are written. Rollback puts the watched pages and
  // the header (root pages, free chains, NextPage, RecordCount, the
  // temporary page file's next page) back and drops the created pages;
  // commit keeps the changes buffered for the next write. Begin saves only
  // the header fields a record write changes most (RecordCount, NextPage,
  // the changed flag, the temporary file's next page); every other change
  // of the header saves the whole of it first (SaveWholeHeader), once per
  // journal.
  void BeginJournal() noexcept;
  void CommitJournal() noexcept;
  void RollbackJournal();
  bool JournalActive() const { return journal_.Active(); }
  std::size_t JournalSavedCount() const { return journal_.SavedCount(); }

 private:
  // The header state a write journal restores.
  struct TJournalHeader {
    TIndexFileHeader header;  // only when `whole`
    bool changed;
    std::int32_t temp_next_page;
    bool whole;
    std::int32_t record_count;
    std::int32_t next_page;
  };
  // A page before the write: the undo record watching it, or none for a
  // created page. The record stays with the entry (kept for reuse by
  // later writes); its page lets go of it when the journal ends.
  struct TSavedPage {
    bool created = false;
    std::unique_ptr<TPageUndo> undo;
  };
  TJournalHeader JournalHeaderNow() const {
    return {header_, header_changed_, temp_next_page_, true, header_.RecordCount, header_.NextPage};
  }
  // Before a change of the header other than its RecordCount, NextPage or
  // changed flag: an active journal saves the whole header (once).
  void SaveWholeHeader() noexcept {
    if (journal_.Active() && !journal_.Header().whole) SaveWholeHeaderNow();
  }
  void SaveWholeHeaderNow() noexcept;
  void JournalPage(std::uint8_t slot, std::uint32_t page_no, TPage* page);
  // Every watched page goes on unwatched; the journal ends.
  void EndJournal() noexcept;

  struct TSlotPages {
    TNumberedMap<TPage> pages;  // by page number
    TPage* newest = nullptr;  // recency list through TPage::newer/older
    TPage* oldest = nullptr;
    std::size_t capacity = 0;
    // The pages handed out since the slot's last write (each knowing its
    // place, TPage::handed_out_at): pages change only while held, so every
    // Modified page is among them and a write looks at these alone.
    TPlacedList<TPage, &TPage::handed_out_at> handed_out;
  };

  // Header helpers.
  TEngineIndexDesc& Slot(std::size_t slot);
  const TEngineIndexDesc& Slot(std::size_t slot) const;
  void MarkChanged() { header_changed_ = true; }
  void InitNewHeader();
  void ReadHeaderBytes(TIndexFileHeader& into);
  bool ValidPageNo(std::size_t slot, std::int32_t page_no) const;
  void ZeroTemporarySlots(TIndexFileHeader& header) const;
  void CreateTempFile();
  void DiscardTempFile();

  // Page buffers.
  TFileHandler& PageFileOf(std::size_t slot);
  bool SlotsInRange() const;
  bool SlotOfKind(std::size_t slot, bool temporary) const;
  void CheckSlotAttributes(std::size_t slot) const;
  TPage* FindBuffered(std::size_t slot, std::uint32_t page_no);
  TPage* ObtainPage(std::size_t slot, std::uint32_t page_no);
  TPage* FindReusable(std::size_t slot);
  bool EvictOne(std::size_t slot);
  void LinkNewest(std::size_t slot, TPage* page);
  void Unlink(std::size_t slot, TPage* page);
  std::unique_ptr<TPage> TakeOut(std::size_t slot, TPage* page);
  // The buffered page, or nullptr; the recency list stays as it is.
  TPage* Buffered(std::size_t slot, std::uint32_t page_no) const;
  // Puts the slot's Modified pages that nobody holds on write_list_ and
  // forgets the handed-out pages that are neither changed nor held.
  void CollectChangedPages(std::size_t slot);
  // Into `into` (4096 bytes); false when the file held only part of the
  // page (the rest reads as zeros).
  bool ReadPageBytes(std::size_t slot, std::uint32_t page_no, std::uint8_t* into);
  void WritePageRun(TFileHandler& file, TPage* const* pages, std::size_t count);
  // Writes write_list_ sorted, in runs of consecutive numbers, and empties it.
  void WriteSortedPages(TFileHandler& file);
  void DropSlotPages(std::size_t slot);
  // Writes every changed page of slots first..last and drops their buffers
  // (their descriptors are about to move to other slots).
  void SettleSlots(std::size_t first, std::size_t last);

  TTableContext& table_;
  TEngineBuffer read_buffer_;
  TEngineBuffer write_buffer_;
  TIndexFileHeader header_{};
  bool header_changed_ = false;
  TPageStack pool_;
  TSlotPages slots_[kIndexSlotCount];
  std::vector<TPage*> write_list_;
  std::unique_ptr<TFileHandler> temp_file_;
  std::int32_t temp_next_page_ = 1;
  std::minstd_rand lock_random_;
  // The undo journal of the record write under way (inactive otherwise).
  TWriteJournal<TJournalHeader, TSavedPage> journal_;
  // Created pages a rollback dropped while the failed write still pinned
  // them: freed once unused, at the next Begin.
  std::vector<std::unique_ptr<TPage>> journal_retired_;
};

// ---- Data pages ------------------------------------------------------------------------

// A byte stream kept in the chain of data pages (type 4) that starts at a
// slot's DataRootPage (the text index keeps its settings there). Each page
// carries 4083 bytes and names the next page of the chain. Items are placed
// whole: an item that would reach past a page's 4083 bytes starts at offset
// 0 of the next page. A data page written here has EntryCount 1, so that a
// page holding data is told from a free one.
inline constexpr std::size_t kDataPageBytes = kIndexPageEntryArea;

enum class TDataPageResult { Ok, None, Restart };

class TDataPageReader {
 public:
  TDataPageReader(TIndexFile& file, std::uint8_t slot, TFileCursor* cursor)
      : file_(file), slot_(slot), cursor_(cursor) {}
  // Takes the first data page: None when the slot has none, Restart when the
  // table changed under the cursor (start again). 8965 for a page that holds
  // no data.
  TDataPageResult Begin();
  // Reads an item of `size` bytes (at most 4083; 8965 otherwise or for a
  // broken chain). False when the table changed (start again from Begin).
  bool ReadItem(void* out, std::size_t size);
  std::size_t Position() const { return position_; }

 private:
  void CheckDataPage(const TPage& page) const;

  TIndexFile& file_;
  std::uint8_t slot_;
  TFileCursor* cursor_;
  TPagePin page_;
  std::size_t position_ = 0;
};

class TDataPageWriter {
 public:
  TDataPageWriter(TIndexFile& file, std::uint8_t slot, TFileCursor* cursor)
      : file_(file), slot_(slot), cursor_(cursor) {}
  // Takes the first data page, making one (recorded as the slot's
  // DataRootPage) when there is none. False when the table changed.
  bool Begin();
  // Writes an item of `size` bytes (at most 4083), continuing on the next
  // page of the chain or on a new one. Pages chained beyond the end of the
  // new content stay as they are. False when the table changed.
  bool WriteItem(const void* data, std::size_t size);
  std::size_t Position() const { return position_; }

 private:
  TPage* NewDataPage();

  TIndexFile& file_;
  std::uint8_t slot_;
  TFileCursor* cursor_;
  TPagePin page_;
  std::size_t position_ = 0;
};

// ---- Scoped locks ------------------------------------------------------------------

// Holds the index file's write lock for its lifetime when it could be taken.
class TIndexWriteLock {
 public:
  explicit TIndexWriteLock(TIndexFile& file, int attempts = kFileLockAttempts)
      : file_(&file), held_(file.LockWrite(attempts)) {}
  ~TIndexWriteLock() {
    if (held_) file_->UnlockWrite();
  }
  TIndexWriteLock(const TIndexWriteLock&) = delete;
  TIndexWriteLock& operator=(const TIndexWriteLock&) = delete;
  bool Held() const { return held_; }

 private:
  TIndexFile* file_;
  bool held_;
};

// Holds one read lock of the index file for its lifetime when it could be
// taken.
class TIndexReadLock {
 public:
  explicit TIndexReadLock(TIndexFile& file, int attempts = kFileLockAttempts)
      : file_(&file), lock_no_(file.LockRead(attempts)) {}
  ~TIndexReadLock() {
    if (lock_no_ != 0) file_->UnlockRead(lock_no_);
  }
  TIndexReadLock(const TIndexReadLock&) = delete;
  TIndexReadLock& operator=(const TIndexReadLock&) = delete;
  bool Held() const { return lock_no_ != 0; }
  std::uint16_t LockNo() const { return lock_no_; }

 private:
  TIndexFile* file_;
  std::uint16_t lock_no_;
};

}  // namespace engine
