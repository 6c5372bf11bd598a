// The data file (".DAT") of a table: its header, its field descriptors and
// its records in fixed-size slots.
//
// TDataFile is the open table's handle on that file. It keeps the header and
// the descriptors in memory, buffers records (TRecord, record_buffer.h) read
// in blocks and written in runs of consecutive slots, keeps the chain of free
// slots, and offers the byte-range lock places of the table. The byte layout
// of the file is described at the top of data_file_header.cpp, which writes
// it; TDataFileHeader below only gives the header record its shape.
//
// Records handed out by GetRecord and TakeInsertRecord are held by a
// TRecordPin: while it lives the record is neither reloaded, recycled nor
// evicted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/types.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/record_buffer.h"
#include "engine/core/storage/numbered_map.h"
#include "engine/core/storage/placed_list.h"
#include "engine/core/storage/table_context.h"
#include "engine/core/storage/write_journal.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

inline constexpr std::uint32_t kDataHeaderSize = 127;
inline constexpr std::uint32_t kFieldDescSize = 768;
inline constexpr std::uint8_t kDataFileVersion = 5;  // "3.00"
inline constexpr std::uint16_t kMaxDataFields = 1024;
inline constexpr std::uint16_t kMaxBlobFields = 128;
inline constexpr std::int32_t kMaxRecordSlots = 200000000;
inline constexpr std::int64_t kMaxDataFileBytes = 4000000000;
inline constexpr std::int32_t kMaxAutoIncValue = 2147483647;
inline constexpr std::int64_t kWriterEngineVersion = 32700;  // 3.27 x 10000
// Day count of 30 December 1899 from 1 January of year 1: LastUpdated holds
// the local date-time (days from 30 December 1899) minus this.
inline constexpr double kLastUpdatedDelta = 693594.0;
inline constexpr std::uint32_t kReadBlockBytes = 8192;
// The bytes of one read of a reader's walk (TDataFile::PeekRecord).
inline constexpr std::uint32_t kWalkReadBytes = 32768;
inline constexpr std::int32_t kIoBufferStep = 4096;
inline constexpr std::int32_t kBufferLimitStep = 64;

// Lock places: 64-bit offsets whose high part is 0.
inline constexpr std::int64_t kRecordLockTop = 4294967294;  // slot n at top - n
inline constexpr std::int64_t kAllRecordLocksOffset = 4094967293;
inline constexpr std::int64_t kAllRecordLocksLength = 200000001;
inline constexpr std::int64_t kTableByteOffset = 4294967295;
inline constexpr int kTableByteAttempts = 32767;
inline constexpr int kTableByteSleepMs = 3;

#pragma pack(push, 1)
struct TDataFileHeader {
  std::int32_t ChangeCount;
  std::uint32_t BlobBlockSize;
  std::uint8_t Version;
  std::int32_t FreeSlot;
  std::int32_t NextSlot;
  std::int32_t LastAutoInc;
  std::uint16_t RecordSize;
  std::uint16_t FieldCount;
  std::uint16_t BlobFieldCount;
  double LastUpdated;
  char Description[51];
  std::uint8_t Encrypted;
  char Password[16];
  std::uint16_t LanguageId;
  std::uint16_t SortId;
  std::uint16_t UserMajorVersion;
  std::uint16_t UserMinorVersion;
  std::uint8_t HeaderChanged;
  std::int32_t LastBlobStamp;
  std::int64_t EngineVersion;
  std::uint8_t Reserved124[3];
};
#pragma pack(pop)

static_assert(sizeof(TDataFileHeader) == kDataHeaderSize);

// The header's bytes, [from, to), that a write changes only to tell other
// processes of it: ChangeCount, LastUpdated, HeaderChanged, EngineVersion.
std::vector<std::pair<std::int64_t, std::int64_t>> DataHeaderSignalBytes();
static_assert(std::is_trivially_copyable_v<TDataFileHeader> && std::is_standard_layout_v<TDataFileHeader>);
static_assert(offsetof(TDataFileHeader, BlobBlockSize) == 4);
static_assert(offsetof(TDataFileHeader, Version) == 8);
static_assert(offsetof(TDataFileHeader, FreeSlot) == 9);
static_assert(offsetof(TDataFileHeader, NextSlot) == 13);
static_assert(offsetof(TDataFileHeader, LastAutoInc) == 17);
static_assert(offsetof(TDataFileHeader, RecordSize) == 21);
static_assert(offsetof(TDataFileHeader, FieldCount) == 23);
static_assert(offsetof(TDataFileHeader, BlobFieldCount) == 25);
static_assert(offsetof(TDataFileHeader, LastUpdated) == 27);
static_assert(offsetof(TDataFileHeader, Description) == 35);
static_assert(offsetof(TDataFileHeader, Encrypted) == 86);
static_assert(offsetof(TDataFileHeader, Password) == 87);
static_assert(offsetof(TDataFileHeader, LanguageId) == 103);
static_assert(offsetof(TDataFileHeader, SortId) == 105);
static_assert(offsetof(TDataFileHeader, UserMajorVersion) == 107);
static_assert(offsetof(TDataFileHeader, UserMinorVersion) == 109);
static_assert(offsetof(TDataFileHeader, HeaderChanged) == 111);
static_assert(offsetof(TDataFileHeader, LastBlobStamp) == 112);
static_assert(offsetof(TDataFileHeader, EngineVersion) == 116);
static_assert(offsetof(TDataFileHeader, Reserved124) == 124);

// Fills `size` bytes from the next parameter of a remote reply (the remote
// client supplies it).
using TReplyParamReader = std::function<void(void* buffer, std::uint32_t size)>;

class TDataFile : public TFileHandler {
 public:
  // `remote`: a table of a remote session; only the header and descriptors
  // read from replies are kept, no records are buffered.
  explicit TDataFile(TTableContext& table, bool remote = false);
  ~TDataFile() override;

  TTableContext& Table() const { return *table_; }
  bool IsRemote() const { return remote_; }

  // ---- Life cycle and header -------------------------------------------

  // Opens the file, reads and checks the header's version and field count,
  // reads the descriptors and sets the buffer limit. A failure closes the
  // file again. Nothing when already open.
  void Open() override;
  void Close() override;

  // Sets up the header and descriptors of a new table and creates the file
  // (held exclusively until closed). Header and descriptors reach the file
  // through WriteHeader(true) and WriteDescriptors. 9492 for more than 1024
  // fields, 9498 for the 129th Blob field, 9477 for a record above 65535
  // bytes.
  void InitHeader(std::span<const TEngineFieldDesc> descriptors, std::uint16_t language_id, std::uint16_t sort_id,
                  std::uint16_t user_major_version, std::uint16_t user_minor_version, std::uint16_t blob_block_size,
                  bool encrypted, std::string_view password, std::string_view description);

  void ReadHeader();
  // Re-reads the header when another writer raised its change counter.
  bool ReloadHeaderIfChanged();
  // Writes the header when forced or changed; raises the change counter.
  bool WriteHeader(bool force);
  void BumpChangeCount();
  std::array<std::uint8_t, kDataHeaderSize> CopyHeader() const;

  void ReadDescriptors();
  // Puts `descriptors` in place of the field definitions and takes a new
  // DescriptorsStamp (every change of them goes through here, or stamps as
  // UpdateFieldDesc does).
  void SetDescriptors(std::vector<TEngineFieldDesc> descriptors);
  bool WriteDescriptors();
  // Empties the table: the file ends after the descriptors.
  void Truncate();

  // 12035 unless the format version is 5.
  void CheckVersion() const;
  // The header check of a table's first open (8961, 12035, 15878).
  void ValidateHeader();
  // Checks (and without `verify_only` repairs in memory) the header and the
  // descriptors, one log line per problem through the cursor. True when no
  // problem was found. A repair first runs RequireSoundLayout.
  bool VerifyHeader(TFileCursor* cursor, bool verify_only);
  // 8961, after one log line per problem, when the header fails a check
  // whose fix would move where fields lie in a record (a field's type,
  // size or place, the record length): a repair then stops before it
  // changes anything. Changes nothing.
  void RequireSoundLayout(TFileCursor* cursor);

  // ---- Records -----------------------------------------------------------

  // The buffered record of `slot` in `record`, one use added. False (and no
  // record) only when the cursor reports that the table changed before a
  // read. Slot NextSlot appends a new slot.
  bool GetRecord(TFileCursor* cursor, std::int32_t slot, bool read_ahead, bool cursor_order, bool forward,
                 TRecordPin& record);
  // The bytes of `slot` as GetRecord would hand them over, for a reader
  // that only copies them at once: valid until the next call on this file.
  // A record the buffers hold no change of comes from the last block read
  // when that holds it (no read, as for the block's records a read
  // buffers; no look-up in the buffers either), else from a
  // read of its block with the cursor's read-ahead, which buffers only the
  // asked record and keeps the block for the slots that follow. Without
  // `read_ahead` (a reader that lands on one record, as a key search does)
  // the read takes the asked slot alone. False (no bytes) only when the
  // cursor reports that the table changed before a read.
  bool PeekRecord(TFileCursor* cursor, std::int32_t slot, bool forward, std::span<const std::uint8_t>& bytes,
                  bool read_ahead = true);
  // Takes one use back; null is ignored.
  void ReleaseRecord(TRecord* record);
  // The bytes of `slot` (1..slot count) for looking only, the record not buffered (data_file_peek.h).
  bool PeekRecord(TFileCursor* cursor, std::int32_t slot, struct TRecordPeek& peek,
                  std::span<const std::uint8_t>& bytes);
  // The slot the next insert uses: the head of the free chain when the
  // table has a primary index of its own, else a new slot.
  std::int32_t GetInsertSlot() const;
  // The record of GetInsertSlot, taken off the free chain.
  TRecordPin TakeInsertRecord(TFileCursor* cursor);
  // Marks the record deleted and puts its slot at the head of the chain.
  void DeleteSlot(TRecord& record);
  // Writes every changed record not in use, in runs of consecutive slots.
  bool WriteRecords();
  // Every buffered record goes back to the pool, changed or not.
  void DiscardRecords();
  // Drops reusable records down to the session's buffer limits.
  void TrimBuffers();
  // More records buffered than the session's limits allow, by a quarter
  // (at least kBufferLimitStep): what a table that writes only when it
  // closes holds before it writes anyway.
  bool BuffersOutgrown() const;

  // ---- Header values -----------------------------------------------------

  std::int32_t GetChangeCount() const { return header_.ChangeCount; }
  std::uint16_t GetFieldCount() const { return header_.FieldCount; }
  // The field descriptors as read (GetFieldDesc gives one of them).
  const std::vector<TEngineFieldDesc>& FieldDescs() const { return descriptors_; }
  // Changes with every change of the field descriptors (NewDescriptorsStamp).
  std::uint64_t DescriptorsStamp() const { return descriptors_stamp_; }
  std::uint16_t GetBlobFieldCount() const { return header_.BlobFieldCount; }
  std::uint16_t GetRecordSize() const { return header_.RecordSize; }
  std::uint16_t GetBlobBlockSize() const;
  std::uint16_t GetLanguageId() const { return header_.LanguageId; }
  std::uint16_t GetSortId() const { return header_.SortId; }
  std::uint16_t GetUserMajorVersion() const { return header_.UserMajorVersion; }
  std::uint16_t GetUserMinorVersion() const { return header_.UserMinorVersion; }
  std::uint8_t GetVersion() const { return header_.Version; }
  bool IsEncrypted() const { return header_.Encrypted != 0; }
  std::int32_t GetRecordSlotCount() const { return header_.NextSlot - 1; }
  std::int32_t GetFreeSlot() const { return header_.FreeSlot; }
  std::int32_t GetNextSlot() const { return header_.NextSlot; }
  std::int32_t GetLastAutoInc() const { return header_.LastAutoInc; }
  void SetLastAutoInc(std::int32_t value);
  // The blob part of the header as a repair or a verify took it from the
  // descriptors and the blob file itself.
  void SetBlobLayout(std::uint16_t blob_fields, std::uint16_t block_size);
  // The next record id. 9492 once 2147483647 has been given: ids never
  // start again at 1, where records may still carry them.
  std::int32_t NextAutoInc();
  // The next blob write stamp; after 2147483647 comes 1.
  std::int32_t NextBlobStamp();
  std::int32_t GetLastBlobStamp() const { return header_.LastBlobStamp; }
  double GetLastUpdated() const { return header_.LastUpdated; }
  std::int64_t GetEngineVersion() const { return header_.EngineVersion; }
  bool HeaderChanged() const { return header_.HeaderChanged != 0; }
  bool DescriptorsChanged() const { return descriptors_changed_; }
  std::string GetDescription() const;
  std::string GetPassword() const;  // empty when the table is not encrypted
  void SetTableInfo(std::string_view password, std::string_view description, std::int32_t last_auto_inc,
                    std::uint16_t user_major_version, std::uint16_t user_minor_version);

  // ---- Descriptors (slots from 1) ------------------------------------------

  TEngineFieldDesc GetFieldDesc(std::uint16_t slot) const;
  // Copy with SlotNo filled; false (desc untouched) when there is none.
  bool FindFieldDescByNo(std::uint16_t field_no, TEngineFieldDesc& desc) const;
  // The place (from 1) of the first definition of the field number; 0: none.
  std::uint16_t FindFieldSlotByNo(std::uint16_t field_no) const;
  bool FindFieldDescByName(std::string_view name, TEngineFieldDesc& desc) const;
  std::uint16_t FindFieldSlotByName(std::string_view name) const;  // 0 when none
  // Copies FieldNo, Name, SubType, Description, Required, MinValue,
  // MaxValue and DefaultValue.
  void UpdateFieldDesc(std::uint16_t slot, const TEngineFieldDesc& desc);

  // ---- Remote tables --------------------------------------------------------

  void ReadRemoteHeader(const TReplyParamReader& read);
  void ReadRemoteCounts(const TReplyParamReader& read);
  void ReadCursorCounts(const TReplyParamReader& read);
  // The counts ReadRemoteCounts reads, given as values (last_update as sent).
  void SetRemoteCounts(std::int32_t slots, std::int32_t last_auto_inc, double last_update);

  // ---- Lock places ---------------------------------------------------------

  // One attempt on the record lock byte of `slot` through `handle` (any
  // handle of this data file).
  static bool LockRecordByte(TFileHandler& handle, std::int32_t slot);
  bool UnlockRecordByte(std::int32_t slot);
  bool UnlockRecordBytes(std::int32_t first_slot, std::int32_t count);  // slots first_slot.. (one run)
  bool UnlockAllRecordBytes();
  // Up to `attempts` tries, 3 milliseconds apart.
  bool LockTableByte(int attempts = kTableByteAttempts);
  bool UnlockTableByte();
  // The table byte parked (TRangeParking); false when it was not (it is
  // still held then).
  bool ParkTableByte();
  // Both the record byte of `slot` and the table byte, with one call when
  // no other byte between them is held in this process.
  bool UnlockRecordAndTableBytes(std::int32_t slot);

  // ---- Buffer state (for the open table and diagnostics) ------------------

  std::size_t BufferedCount() const { return buffered_.size(); }
  // The records looked at through PeekRecord with a walk's state since the
  // file opened (they take no buffer: BufferedCount does not show them).
  std::size_t PeekedCount() const { return peeked_; }
  // The slots of an encrypted table unscrambled by block reads since the
  // file opened: each once per read that brings it in.
  std::size_t UnscrambledCount() const { return unscrambled_; }
  std::int32_t BufferLimit() const { return buffer_limit_; }
  std::int32_t RecordsPerBlock() const { return records_per_block_; }
  // The most records one read of PeekRecord takes in when it goes on from
  // the block read before: more than a block, as they take no buffers.
  std::int32_t RecordsPerWalkRead() const;
  std::size_t PooledCount() const { return pool_ ? pool_->Count() : 0; }
  // Buffered records that are neither changed nor in use.
  std::size_t ReusableCount() const { return reusable_count_; }

  // ---- Record sort state ----
  // Rewrites the records in the order of the request's fields, with its
  // distinct, grouping and limit options (record_sort.h). The sort keeps its
  // runs and output state in a TRecordSorter for the length of the call.
  void SortRecords(const struct TRecordSortRequest& request, class TRecordSortTable& table);
  friend class TRecordSorter;

  // ---- Write journal (data_file_journal.cpp, write_journal.h) ----
  // While active, GetRecord (so TakeInsertRecord) and DeleteSlot save each
  // record's bytes and Modified flag the first time they take the record (a
  // slot GetRecord appends is noted as created), and neither records nor
  // the header are written. Rollback puts the saved records and the header
  // back and drops the created slots; commit keeps the changes buffered for
  // the next write. A record pinned before Begin and edited in place is not
  // covered: writers take their records after Begin.
  void BeginJournal() noexcept;
  void CommitJournal() noexcept;
  void RollbackJournal();
  bool JournalActive() const { return journal_.Active(); }
  std::size_t JournalSavedCount() const { return journal_.SavedCount(); }
  // The check a writer makes before its first change: 9479 when the next
  // insert would need a new slot past 200000000 slots or 4000000000 bytes.
  void CheckInsertAllowed() const;

 private:
  friend class TRecord;

  std::int64_t SlotPosition(std::int32_t slot) const;
  std::int64_t DescriptorAreaEnd() const;
  void RequireRecordSize() const;
  void ReadExact(std::int64_t position, void* buffer, std::int32_t count, bool short_is_corrupt);
  void WriteAt(std::int64_t position, const void* buffer, std::int32_t count);
  void ComputeBufferLimit();
  void MarkHeaderChanged() { header_.HeaderChanged = 1; }

  // Buffering (data_file_records.cpp).
  TRecord* FindBuffered(std::int32_t slot);
  // A record buffered for `slot`, not in use and not Modified. With
  // `loading` its bytes are left for the caller's LoadFrom; otherwise they
  // are cleared. A full buffer hands over its oldest reusable record.
  TRecord* NewBufferedRecord(std::int32_t slot, bool loading);
  // Called by a buffered record whose Reusable() turned true or false.
  void CountReusable(bool became_reusable) {
    if (became_reusable) ++reusable_count_;
    else --reusable_count_;
  }
  // Called by a buffered record whose Modified flag changed: the changed
  // records are kept in dirty_, so a write visits only them.
  void NoteDirty(TRecord* record, bool dirty);
  void LinkNewest(TRecord* record);
  void Unlink(TRecord* record);
  void TouchNewest(TRecord* record);
  std::unique_ptr<TRecord> RemoveBuffered(TRecord* record);
  // Takes the oldest reusable record out of the buffers (null when none is
  // reusable), ready to be buffered again under another slot.
  std::unique_ptr<TRecord> TakeOldestReusable();
  // Evicts up to `count` of the oldest reusable records; how many went.
  std::size_t EvictOldest(std::size_t count);
  // How many slots a read of `slot` takes in (at most a block, within the
  // slots the header knows).
  std::int32_t BlockReadCount(TFileCursor* cursor, std::int32_t slot, bool read_ahead, bool cursor_order,
                              bool forward, std::int32_t most) const;
  // Reads `count` slots ending (forward: starting) at `slot` into
  // block_buffer_ and keeps them as the last block read; `first` is the
  // first slot read. The whole slots that came.
  std::int32_t ReadBlockBytes(std::int32_t slot, std::int32_t count, bool forward, std::int32_t& first);
  TRecord* ReadBlock(std::int32_t slot, std::int32_t count, bool forward);
  // The bytes of `slot` in the last block read, or null.
  std::uint8_t* KeptSlot(std::int32_t slot);
  void CheckAppendAllowed(std::int32_t slot) const;

  // Write journal (data_file_journal.cpp): the first take of a record.
  void JournalRecord(const TRecord& record);
  void JournalNewSlot(std::int32_t slot);

  TTableContext* table_;
  bool remote_;
  TEngineBuffer read_buffer_;
  TEngineBuffer write_buffer_;
  std::int64_t block_start_ = 0;
  std::int64_t block_length_ = 0;
  // The last block read, as the file held it then (kept_count_ whole slots
  // from kept_first_). Its records are as good as the records that read
  // buffered: it goes with them (DiscardRecords) and with any write to the
  // file. An encrypted table's block is kept unscrambled (each whole slot
  // once, as it is read), so its records load from it as a plain table's.
  TEngineBuffer block_buffer_;
  std::int32_t kept_first_ = 0;
  std::int32_t kept_count_ = 0;
  std::int32_t records_per_block_ = 0;
  TDataFileHeader header_{};
  bool descriptors_changed_ = false;
  std::vector<TEngineFieldDesc> descriptors_;
  // Every change of descriptors_ takes a new one.
  std::uint64_t descriptors_stamp_ = NewDescriptorsStamp();
  TRecord* newest_ = nullptr;
  TRecord* oldest_ = nullptr;
  TNumberedMap<TRecord> buffered_;  // by RecordNo
  // One bit per slot, set while the slot is in buffered_: a look for a slot
  // not buffered (each record of a walk) reads a bit, not the hash table.
  std::vector<std::uint64_t> buffered_bits_;
  void MarkBuffered(std::int32_t slot, bool buffered);
  // One bit per slot, set while the slot's buffered record is Modified (kept
  // with dirty_ by NoteDirty). A buffered record that is not Modified holds
  // what the file holds, so a walk takes a slot of the kept block from the
  // block unless this bit is set, without looking the record up.
  std::vector<std::uint64_t> changed_bits_;
  // The bit of `slot` in one of the sets above (false past its end).
  static bool SlotBit(const std::vector<std::uint64_t>& bits, std::int32_t slot) {
    const auto word = static_cast<std::size_t>(slot) / 64;
    return slot >= 0 && word < bits.size() && (bits[word] >> (slot % 64) & 1) != 0;
  }
  static void SetSlotBit(std::vector<std::uint64_t>& bits, std::int32_t slot, bool set);
  // The buffered records that are Modified, each knowing its place here
  // (TRecord::dirty_index_).
  TPlacedList<TRecord, &TRecord::dirty_index_> dirty_;
  // How many of buffered_ are Reusable(): while a transaction or an
  // exclusive bulk insert keeps every buffered record changed it is 0, and
  // FindReusable answers at once instead of walking the whole buffer for
  // every new record.
  std::size_t reusable_count_ = 0;
  std::int32_t buffer_limit_ = 0;
  std::size_t peeked_ = 0;
  std::size_t unscrambled_ = 0;
  // The number of records the session's limits allow buffered (at least 1).
  std::int64_t SettingsBufferLimit() const;
  std::vector<TRecord*> write_list_;
  std::unique_ptr<TRecordStack> pool_;
  // Records dropped while in use, returned to the pool at their last release.
  std::vector<std::unique_ptr<TRecord>> detached_;
  // The undo journal of the record write under way (inactive otherwise).
  TWriteJournal<TDataFileHeader, TSavedRecord> journal_;
};

// Holds the table byte of a data file while it lives (owns_lock() tells
// whether it was taken).
class TTableByteLock {
 public:
  explicit TTableByteLock(TDataFile& file, int attempts = kTableByteAttempts)
      : file_(&file), locked_(file.LockTableByte(attempts)) {}
  TTableByteLock(const TTableByteLock&) = delete;
  TTableByteLock& operator=(const TTableByteLock&) = delete;
  ~TTableByteLock() {
    if (locked_) file_->UnlockTableByte();
  }
  bool owns_lock() const { return locked_; }

 private:
  TDataFile* file_;
  bool locked_;
};

}  // namespace engine
