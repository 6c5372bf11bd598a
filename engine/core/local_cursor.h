// The local backend of a cursor: the table is open in this process and the
// cursor works on its files (cursor_backend.h). An internal header: the
// cursor's own sources, table maintenance and the engine's tests include
// it; callers use cursor.h.
//
// The backend holds the local side of every operation. Its overrides of the
// interface (below) are defined beside the cursor's operations of the same
// names in cursor_*.cpp (local_cursor.cpp keeps the one-line ones), and its
// helpers are declared here by concern: key maintenance on the current
// index (cursor_keys.cpp), the text index kept in step with the records and
// its stored settings (cursor_text_index.cpp, cursor_defs_text.cpp), the
// blob support of the record operations (cursor_blobs.cpp), the index copy
// of maintenance (maintenance/restructure.cpp), the writes: their bracket,
// checks and steps with the state that undoes a failed one
// (cursor_write.cpp, cursor_records_write.cpp), the walks through the
// current index's tree that navigation is made of
// (cursor_navigation_walk.cpp), the local steps of navigation, and the
// filters' optimiser, key ranges, record tests and record sets. They work
// on the cursor's state (cursor_state.h: current index, position, record
// and blob buffers, filters), which both backends share; the cursor's
// helpers that both backends use are declared in cursor.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor_backend.h"
#include "engine/core/cursor_filter.h"
#include "engine/core/storage/index_page.h"

namespace engine {

class TLanguageStringList;
struct TCursorPositionNumbers;

class TLocalCursorBackend final : public TCursorBackend {
 public:
  explicit TLocalCursorBackend(TDataCursor& cursor) : cursor_(cursor) {}
  // The local backend of `cursor` (a local cursor: std::logic_error for a
  // remote one).
  static TLocalCursorBackend& Of(const TDataCursor& cursor);

  // ---- Key maintenance on the cursor's current index (cursor_keys.cpp) ----
  bool KeyExists(const std::uint8_t* key);
  bool KeyAndRecordExist(const std::uint8_t* key, std::int32_t record_no);
  // An index that refuses a second equal key: one declared unique, and the
  // record-id and text slots (31, 32).
  static bool KeepsKeysUnique(std::uint8_t unique_flag, std::size_t number) {
    return unique_flag != 0 || number == kRecordIdIndexSlot || number == kTextIndexSlot;
  }
  // Unique index (or 31, 32) and the key exists.
  bool IsDuplicateKey(const std::uint8_t* key);
  [[noreturn]] void RaiseKeyViolation() const;
  void InsertKey(const std::uint8_t* key, std::int32_t record_no);
  // 8965 when the key is missing.
  void DeleteKey(const std::uint8_t* key);
  void ReplaceKey(const std::uint8_t* old_key, const std::uint8_t* new_key, std::int32_t record_no);
  // Removes the key when present; false when it was not.
  bool RemoveKey(const std::uint8_t* key);
  // The key of the current leaf entry (zero bytes when none).
  void GetCurrentKey(std::uint8_t* key) const;

  // ---- Text index (cursor_text_index.cpp) ----
  void AddTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot, std::int32_t record_id);
  void RemoveTextWords(std::uint16_t field_no, std::string_view text, std::int32_t record_id);
  bool ReplaceTextWords(std::uint16_t field_no, std::string_view new_text, std::int32_t slot,
                        std::int32_t old_record_id, std::int32_t new_record_id, std::string_view old_text);
  bool CheckTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot,
                      std::int32_t record_id);
  void IndexNewRecordText(std::uint8_t* record);
  void IndexRecordText(std::uint8_t* record);
  bool UpdateRecordText(std::uint8_t* new_record, std::uint8_t* old_record);
  void UnindexRecordText(std::uint8_t* record);
  bool VerifyRecordText(std::uint8_t* record);

  // ---- Blob support of the record operations (cursor_blobs.cpp) ----
  // Opens and empties every blob field of the stored record (a delete).
  void ClearRecordBlobs(std::uint8_t* record);
  // The changed buffers take new write stamps, written into the fields of
  // `record` that name them (`by_table`: the table's field numbering).
  void AssignBlobStamps(std::uint8_t* record, bool by_table);
  // The fields of `record` that name a buffer take its chain's first block.
  void UpdateBlobFields(std::uint8_t* record, bool by_table);
  // Frees the values a new record still holds open.
  void FreeNewRecordBlobs(std::uint8_t* record);
  // The blocks the changed blob buffers need beyond what they own now.
  std::int64_t ChangedBlobBlocksNeeded() const;

  // ---- Record-write internals (cursor_write.cpp, cursor_records_write.cpp) ----
  // Byte-for-byte comparison with the cursor's current record: 8708.
  void ChangeTest(const std::uint8_t* reference);
  // After a foreign change: saves the counters, refreshes the record sets
  // and puts the cursor back on the record it stood on.
  void ResyncToBookmark();

  // ---- Walks through the current index's tree (cursor_navigation_walk.cpp) ----
  // A place in the walk leaf: entry and logical position.
  struct TLeafPlace {
    int entry = 0;
    std::int32_t logical = 0;
  };
  // How a walk through the tree ended.
  enum class TWalkEnd { kFound, kNone, kRestart };
  // Lower bound: the first entry not below `key`; else the last entry not
  // above it. kNone when there is no such entry.
  TWalkEnd SeekBound(const std::uint8_t* key, bool lower, TLeafPlace& place);
  // The first or last entry of the whole index.
  TWalkEnd DescendEdge(bool first, TLeafPlace& place);
  // The entry at logical position `logical` (1-based in the whole index).
  TWalkEnd DescendToPosition(std::int32_t logical, TLeafPlace& place);
  // One step of the view: hidden entries skipped, the range checked.
  TWalkEnd StepInView(bool forward, TLeafPlace& place);
  bool WalkEntryVisible(int entry) const;
  bool WalkEntryInRange(int entry) const;
  // The same for an entry of `leaf` (cursor_navigation_walk.cpp only).
  bool EntryVisible(const TPage& leaf, int entry) const;
  bool EntryInRange(const TPage& leaf, int entry) const;
  // One step of the view within the position's own page copy, taken only
  // when it finds a visible entry in range there (false, nothing moved,
  // otherwise). The caller knows the copy is the current page.
  bool StepInOwnLeaf(bool forward);
  // The walk leaf becomes the cursor's page copy at `place`.
  void CommitWalk(const TLeafPlace& place);
  // The page copy walks fill (while the cursor is open).
  TPage& WalkLeaf() const { return *walk_leaf_; }

  // ---- Index copy and rebuild support of maintenance (restructure.cpp) ----
  // Writes the buffers and copies the index file to "<table>.IBK" (exclusive,
  // writable cursor).
  void SaveIndexCopy();
  // Unless `keep_current`, the index file is loaded back from the copy; the
  // copy is deleted when asked and present (exclusive cursor).
  void RestoreIndexCopy(bool keep_current, bool delete_copy);

  // ---- Navigation steps other engine code takes (cursor_navigation*.cpp,
  // cursor_range.cpp, cursor_indexes.cpp, cursor_index.cpp, cursor_sync.cpp,
  // cursor_records_write.cpp) ----
  // Reads the record the position names into the record buffer (zeros when
  // none); `forward` steers the data file's read-ahead. A load that lands on
  // one record (a key search) reads without `read_ahead`: only that record.
  // `record_no`, when not 0, is the physical record number the position
  // names, known to the caller.
  void LoadCurrentRecord(bool forward, bool read_ahead = true, std::int32_t record_no = 0);
  // Up to `count` steps of GetNextRecord (GetPriorRecord with !forward) in
  // one read bracket, `after_step` called after each with its result and
  // the cursor on its place; stops after the first step that finds no
  // record. The steps taken (TDataCursor::StepRecords).
  std::int32_t StepRecords(bool forward, std::int32_t count, std::uint8_t* record,
                           const std::function<void(TEngineErrorCode)>& after_step);
  // Puts the cursor back on its record after an order, range or filter
  // change, or a write: in index order the record of the record buffer, by
  // its key in the current index; in physical order its physical record
  // number. BOF and EOF stay only where they still hold.
  void Resync();
  // Re-positions on the bookmark noted before a change was noticed.
  void ResyncOnNotedBookmark();
  // The range's logical bounds (positions of its first and last entries in
  // the whole index) from two descents; the whole table without a range.
  void ComputeRangeBounds();
  // Selects index `number` unless it is current already.
  void UseIndex(std::uint8_t number);
  // First maintained index: 0, or 1 on a table without a primary index.
  std::uint8_t FirstMaintainedIndex() const;
  // Frees page `page_no` of index `slot` and every page below it.
  void FreeIndexPages(std::uint8_t slot, std::uint32_t page_no, int depth);

  // ---- Text-index settings (cursor_defs_text.cpp) ----
  // Writes the cursor's settings into the text index's data pages when they
  // changed (a close, or a repair before its rebuilt index file goes in).
  void WriteTextIndexPages();

  // The filters of a local cursor are rated against its indexes and answered
  // through record sets it keeps itself (cursor_filter.h); a remote cursor's
  // server does that for it.

  // ---- Filter optimisation (cursor_filter_optimize.cpp) ----
  // Rates `node` and everything below it: 0 no index answers it, 1 part,
  // 2 all. The current index is restored on exit.
  std::uint8_t OptimizeFilter(TExpToken& node, bool estimate_costs, bool use_threshold);
  // Puts the cheapest operand of every AND chain first.
  void ReorderAndOperands(TExpToken& node);
  // The cheapest operand of the AND chain below `subtree` (`chain` is the
  // node above it); sets the Parent and AndDepth working fields.
  TExpToken* CheapestAndOperand(TExpToken& chain, TExpToken& subtree);
  // The cheaper of two operands by estimated cost, else by level; a on a tie.
  static TExpToken* IsCheaperOperand(TExpToken* a, TExpToken* b);

  // ---- Key ranges of filters (cursor_filter_keys*.cpp) ----
  // Keys are kMaxKeyBufferSize-byte buffers; only the current index's
  // KeySize bytes take part. Every operation works on the current index.

  // Index entries of the current index that satisfy `column op constant`
  // (nil constant: IS NULL / IS NOT NULL); a table change repeats the count.
  std::int32_t EstimateMatches(TExpOperator op, const TExpToken& column, std::uint8_t partial_length,
                               const TExpToken* constant);
  // Turns the encoded bound(s) in `start` (and `end` for BETWEEN) into the
  // inclusive bounds, in the index's order, of the keys whose first field
  // satisfies `op`; NULL keys lie outside every range but IS NULL's.
  // `descending`: the first field runs backwards in the index.
  void SetupFilterRange(TExpOperator op, std::uint8_t field_type, std::uint8_t* end, std::uint8_t* start,
                        bool descending, std::uint8_t partial_length, std::uint16_t key_field_size);
  // Entries between two inclusive bounds: through the subtree counts when
  // the index keeps them, else by walking the leaves.
  // With `any` only whether the count is 0 matters: an entry found at the
  // range's start answers 1 without the descent to its end.
  std::int32_t CountKeyRange(const std::uint8_t* start, const std::uint8_t* end, bool& restart, bool any = false);
  // `bitmap` becomes the records of the entries between the bounds.
  void ScanKeyRange(const std::uint8_t* start, const std::uint8_t* end, bool& restart,
                    TRecordsBitmap& bitmap);
  // Lowest and highest keys of the current index, and the same from byte
  // `length` on (string areas of a table with a language take the lowest or
  // highest character of the collation).
  void LowestKey(std::uint8_t* key) const;
  void HighestKey(std::uint8_t* key) const;
  void PadKeyLow(std::uint8_t* key, std::uint16_t length) const;
  void PadKeyHigh(std::uint8_t* key, std::uint16_t length) const;
  // The smallest key above (largest below) every key that starts with the
  // first `length` bytes of `key`, by bytes or, in string areas of a table
  // with a language, by the collation's characters.
  void IncrementKey(std::uint8_t* key, std::uint16_t length) const;
  void DecrementKey(std::uint8_t* key, std::uint16_t length) const;
  // Data type of the key field whose value area holds byte `position`;
  // dtNone for flag bytes, dtInteger for the record id.
  std::uint8_t KeyByteFieldType(std::uint16_t position) const;
  // Characters by the table's collation.
  bool IsLowestChar(std::uint8_t ch) const;
  bool IsHighestChar(std::uint8_t ch) const;
  std::uint8_t PriorChar(std::uint8_t ch) const;
  std::uint8_t NextChar(std::uint8_t ch) const;
  std::uint8_t CharOrderIndex(std::uint8_t ch) const;
  // The records inside the cursor's range (sized 0 without a range), and
  // the records that are not deleted.
  void BuildRangeBitmap(bool& restart);
  void BuildActiveBitmap(bool& restart);

  // ---- Record sets of the view (cursor_filter_sets.cpp) ----
  // Rebuilds repeat their pass until no read noticed a change of the table.
  void RebuildFilterBitmap(TFilter& filter);
  // A filter behind the others tests only what the active filters before it
  // let through: when one of those goes, is deactivated or changes, the
  // sets of the active ones from position `from` on that depend on it are
  // built again (otherwise they would hide records they never tested).
  void RebuildDependentFilters(std::size_t from);
  void UpdateVisibleSet();

  // ---- The backend interface ----

  bool IsRemote() const override { return false; }
  void Create(bool no_create) override;
  void Destroy() noexcept override;
  void AttachTable(bool already_open) override;
  void FinishOpen() override;
  void DetachTable(bool discard) override;
  std::unique_ptr<TDataCursor> Clone() override;
  void Refresh() override;
  void SetSuppressAutoInc(bool value) override;
  void LoadTextIndexParams() override;
  std::array<std::uint8_t, kDataHeaderSize> ClosedDataHeader() override;
  void FieldDefsReplaced() override;
  void BeginRead() override;
  bool BeginReadLocked() override;
  bool SyncIfChanged() override;
  void RecordLocked(bool changed) override;
  void UnlockRecord(std::int32_t record_no) override;
  void LockForRead() override;
  void UnlockForRead() override;
  void BeginWrite() override;
  void EndWrite() override;
  void FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed, bool blobs_changed) override;
  void SetIndexName(std::string_view name) override;
  void SetIndexNumber(std::uint8_t number) override;
  void AddIndex(const TEngineIndexDesc& definition, std::uint8_t option) override;
  void DeleteIndex(std::string_view name, int slot, bool remove) override;
  bool FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest, std::uint8_t partial_length, std::uint8_t* record_out) override;
  void SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields, const std::uint8_t* end, std::int32_t end_fields) override;
  void ResetRange() override;
  void BookmarkKey(std::uint8_t* bookmark) const override;
  bool SetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised) override;
  void SetToBegin() override;
  void SetToEnd() override;
  TEngineErrorCode GetNextRecord(std::uint8_t* record) override;
  TEngineErrorCode GetPriorRecord(std::uint8_t* record) override;
  TEngineErrorCode ReadRecordBlock(std::int32_t& count, std::uint8_t* records) override;
  bool SetToRecordNumber(std::int32_t record_number) override;
  TEngineErrorCode SetToCursor(TDataCursor& other) override;
  std::int32_t GetRecordNumber() const override;
  std::int32_t GetPhysicalRecordNumber() const override;
  std::int32_t GetRecordCount() const override;
  // GetRecordNumber and GetPhysicalRecordNumber in the order
  // `physical_order` (the cursor's IsPhysicalOrder()).
  std::int32_t RecordNumberIn(bool physical_order) const;
  std::int32_t PhysicalRecordNumberIn(bool physical_order) const;
  TCursorPositionNumbers PositionNumbers(std::uint8_t* bookmark) const;
  TEngineErrorCode GetCurrentRecord(std::uint8_t* record, bool lock) override;
  TEngineErrorCode CloneCurrentRecord(std::uint8_t* record) override;
  void AppendRecord(std::uint8_t* record, bool reposition) override;
  void ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) override;
  void DeleteRecord(const std::uint8_t* record, bool reposition) override;
  void CancelRecord() override;
  void RefreshRecordSets() override;
  void RefreshRecordSetsForRecord(const std::uint8_t* record) override;
  void RemoveRecordFromSets(std::int32_t record_no) override;
  void FilterAdded(TFilter& filter) override;
  void FilterDropped(std::int32_t handle, std::size_t from) override;
  void FilterActivated(TFilter* filter) override;
  void FilterDeactivated(TFilter* filter, std::size_t from) override;
  void ChangeFilterExpression() override;
  std::optional<std::int32_t> CountFromIndex(const TFilterSpec& spec, bool any) override;
  std::optional<bool> AnyRecordPasses(const TFilterSpec& spec) override;
  TEngineErrorCode OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table, bool engine_open, std::int32_t& size, bool server_opened) override;
  TEngineErrorCode BlobFreed(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open, const TBlobBuffer& buffer) override;
  void BlobDropped(std::int32_t handle) override;
  void BlobsDropped(bool all, bool freed, bool server_freed) override;
  TEngineErrorCode CompleteBlob(TBlobBuffer& buffer, bool changing) override;
  bool WriteChangedBlobs() override;

 private:
  // ---- Navigation steps (cursor_navigation*.cpp, cursor_keys_find.cpp,
  // cursor_range.cpp, cursor_indexes.cpp) ----
  // One step of GetNextRecord or GetPriorRecord, inside the caller's read
  // bracket.
  TEngineErrorCode Step(bool forward, std::uint8_t* record);
  // The move of a step: from BOF (EOF) to the first (last) record, else
  // one record on.
  void StepMove(bool forward);
  // What a block of steps (StepRecords) knows of the page copy its last
  // step stood on: the copy, found current when the process's pages last
  // drew the stamp `pages_stamp` (TPage::LatestStamp), with the place and
  // the change counters of then. While all of that still holds, the next
  // step of the block needs no page from the buffers.
  struct TKnownLeaf {
    bool index_order = false;  // the block walks an index (not physical order)
    std::uint8_t index = 0;    // that index
    const TPage* leaf = nullptr;
    std::uint64_t leaf_stamp = 0;
    std::uint64_t pages_stamp = 0;
    std::int32_t entry = 0;
    std::int32_t logical = 0;
    std::array<std::int32_t, 3> counters{};
  };
  // A step of StepRecords; `more` when another step follows in the block.
  TEngineErrorCode BlockStep(bool forward, std::uint8_t* record, bool more, TKnownLeaf& known);
  // The rest of a step once the cursor moved: the end's result, or the
  // record loaded and copied to `record`.
  TEngineErrorCode FinishStep(bool forward, std::uint8_t* record, std::int32_t record_no = 0);
  void GoFirst();
  void GoLast();
  void GoEdge(bool first);
  void MoveBy(std::int32_t count);
  void MovePhysical(std::int32_t count);
  void MoveIndexOrder(std::int32_t count);
  // The view is empty: BOF and EOF both set, position 0.
  void SetNoRecord();
  void SeekRecordNumber(std::int32_t record_number);
  void SeekPhysicalRecord(std::int32_t record_no);
  void ResyncPhysicalPosition(std::int32_t record_no);
  // After a re-positioning: BOF (EOF) stays set only while the record is
  // still the first (last) of the view.
  void KeepCrack(bool was_bof, bool was_eof);
  bool SeekKey(const std::uint8_t* key, bool nearest, bool keep_crack);
  // Prefix searches and range bounds: bytes of `key` from `prefix` on become
  // the lowest (or highest) the current index can hold there.
  void FillKeyRest(std::uint8_t* key, std::uint16_t prefix, bool high) const;
  std::uint16_t PrefixLength(std::int32_t field_count, std::uint8_t partial_length) const;
  // Builds new index `slot` from every active record slot.
  void FillNewIndex(std::uint8_t slot);

  // ---- Lifecycle and blobs (cursor_lifecycle.cpp, cursor_blobs.cpp) ----
  // Asks the password callback until the session has the table's password;
  // raises when the callback gives up.
  void CheckTablePassword();
  // The order a source cursor opens in: the index it names where the table
  // has it, else physical order.
  std::uint8_t SourceOpenIndex() const;
  // A positive handle no buffer of this cursor carries.
  std::int32_t NewBlobHandle();
  // The definition with that field number, cursor's or table's list; false
  // when none.
  bool BlobFieldByNumber(std::uint16_t field_no, bool by_table, TEngineFieldDesc& definition) const;
  // ---- Text-index settings (cursor_defs_text.cpp) ----
  // The cursor's settings from the stored form (the defaults when there is none).
  void ReadTextIndexPages();
  void ResetTextIndexSettings();

  // A filter builds its set through the key ranges and record tests below.
  friend class TFilter;

  // After a filter went or was deactivated: the sets of the active filters
  // from position `from` on that depend on it, and the visible set
  // (cursor_filters.cpp).
  void FiltersChanged(std::size_t from);

  // ---- Record sets (cursor_filter_sets.cpp) ----
  // A non-empty `only` limits the filter sets built to those filters.
  void RebuildRecordSets();
  void RunRebuildPasses(const std::vector<const TFilter*>& only);
  void UpdateRecordSetsForRecord(std::int32_t record_no, const std::uint8_t* record);
  void ClearRecordInSets(std::int32_t record_no);
  // Record-by-record tests (cursor_filter_eval.cpp): whether the record
  // passes the callback, else the expression (none: it fails).
  bool TestFilterRecord(const std::uint8_t* record, std::int32_t record_no, const TFilterCallback* callback,
                        void* callback_data, const TExpToken* expression);
  // The same; a record that fails has its bit cleared.
  bool EvaluateFilterRecord(const std::uint8_t* record, std::int32_t record_no,
                            const TFilterCallback* callback, void* callback_data, const TExpToken* expression,
                            TRecordsBitmap& bitmap);
  // parent_op opAnd: only the records set in `bitmap` are tested; any other
  // operator: every record of the bitmap's count (deleted ones keep their
  // bit). `restart` is set when a read noticed a change of the table.
  void EvaluateFilterRecords(TRecordsBitmap& bitmap, const TExpToken* expression, bool& restart,
                             const TFilterCallback* callback, void* callback_data, TExpOperator parent_op);

  // ---- Key-range internals (cursor_filter_keys*.cpp) ----
  // The keys a condition on the current index's first field selects: the
  // entries from `start` to `end` (inclusive, in the index's order), less
  // those from `equal_start` to `equal_end` when `minus_equal` is set (a
  // strict comparison of a collated text, whose next value cannot be made).
  struct TFilterKeyRange {
    TKeyBuffer start{};
    TKeyBuffer end{};
    bool minus_equal = false;
    TKeyBuffer equal_start{};
    TKeyBuffer equal_end{};
  };
  // The column an index could answer `node` through and the case flag the
  // index must have; nullptr when no index can answer the node.
  const TExpToken* FilterIndexColumn(const TExpToken& node, bool& case_insensitive) const;
  // The range of `column op bound` (BETWEEN: `bound` low, `high` high) on
  // the current index. A NULL or nil bound turns = into IS NULL and <> into
  // IS NOT NULL.
  void MakeFilterKeyRange(TExpOperator op, const TExpToken& column, std::uint8_t partial_length,
                          const TExpToken* bound, const TExpToken* high, TFilterKeyRange& range);
  // Writes the first key part of `constant` for the current index exactly
  // as the key builder writes a record's.
  void EncodeFilterBound(const TEngineFieldDesc& field, const TExpToken& constant, std::uint8_t* key) const;
  // The first key field's value order runs backwards in the index; its key
  // bytes are stored complemented (a table without a language).
  bool FirstKeyFieldReversed() const;
  bool FirstKeyFieldInverted() const;
  // Fills the key from byte `from` on with what sorts first (last) in the
  // index's own order, whatever the direction of each part.
  void PadKeyInOrder(std::uint8_t* key, std::uint16_t from, bool high) const;
  // Steps the first `length` bytes to the next (prior) key in the index's
  // order; false, the key unchanged, when it is already the last (first).
  bool StepKeyInOrder(std::uint8_t* key, std::uint16_t length, bool forward) const;
  // Shared walk of ScanKeyRange and CountKeyRange: sets the records in
  // `bitmap` (when given) and counts the entries; false on a table change.
  bool WalkKeyRange(const std::uint8_t* start, const std::uint8_t* end, TRecordsBitmap* bitmap,
                    std::int64_t& count);
  // Counts or scans a filter range (the equal part taken away).
  // (`any`: as CountKeyRange's.)
  std::int32_t CountFilterRange(const TFilterKeyRange& range, bool& restart, bool any = false);
  // CountFilterRange, counted again until no table change interrupts it.
  std::int32_t CountFilterRangeAgain(const TFilterKeyRange& range, bool any = false);
  // No active filter and no range: the view is every record of the table.
  bool ShowsWholeTable() const;
  // What CountFromIndex worked out for a filter text: whether one key range
  // of an index answers it, and which (cursor_filter_count.cpp).
  struct TCountPlan {
    std::string text;
    bool no_partial_compare = false;
    bool case_insensitive = false;
    std::uint64_t descriptors_stamp = 0;
    std::uint16_t language_id = 0;
    std::uint16_t sort_id = 0;
    bool indexed = false;
    std::uint16_t field_no = 0;
    bool key_case_insensitive = false;
    std::uint8_t index_number = 0;
    TEngineIndexDesc index_desc{};
    TFilterKeyRange whole;
  };
  // The plan of `spec`'s text, worked out (the cursor's index may change on
  // the way: the caller restores it).
  const TCountPlan& CountPlanFor(const TFilterSpec& spec);
  bool PlanMakeRange(const TFilterSpec& spec, TCountPlan& plan);
  // The key range one index answers a prepared filter tree with (rated and
  // its index selected as for a text); false when none answers it whole.
  bool PlanTreeRange(TExpToken& tree, TCountPlan& plan);
  // The key range of `conditions` (each a range condition an index
  // answers, all on one column), on the index it selects; false when they
  // do not make one.
  bool IndexKeyRange(const std::vector<const TExpToken*>& conditions, TFilterKeyRange& whole);
  // Fills `candidates` with the records of the range of the rated tree's
  // leading indexed conditions; false when none is indexed.
  bool LeadingRangeRecords(const TExpToken& tree, TRecordsBitmap& candidates);
  void ScanFilterRange(const TFilterKeyRange& range, bool& restart, TRecordsBitmap& bitmap);
  // The body of the padding: bytes from `from` on take the low (high)
  // value of their part; `in_order` turns it round for parts that run
  // backwards in the index.
  void FillKeyArea(std::uint8_t* key, std::uint16_t from, bool high, bool in_order) const;

  // ---- Steps of the writes (cursor_write.cpp, cursor_records_write.cpp) ----
  // Result cursors that are not live keep no unique keys.
  bool SkipsDuplicateTest() const;
  // The limits a write could hit part-way, checked before its first change:
  // a new data slot, blob blocks, the last auto-increment value.
  void CheckWriteLimits(bool new_slot, bool next_auto_inc);
  // Undoes the cursor's side of a failed write: its record buffer from
  // write_backup_, the blob buffers the write opened itself.
  void RestoreAfterFailedWrite(bool record_buffer);
  // After an append or modify: the view brought up to date for the written
  // record and, with `stand_on`, the cursor re-positioned on it.
  void ShowWrittenRecord(bool stand_on);
  void SaveBlobWriteStates();

  // ---- Walks (cursor_navigation_walk.cpp) ----
  // The walk leaf becomes a copy of page `page_no` of the current index;
  // false when the table changed under the cursor (walk again).
  bool LoadWalkLeaf(std::uint32_t page_no);
  // One entry on through the walk leaf, crossing to the linked neighbour.
  TWalkEnd StepEntry(bool forward, TLeafPlace& place);
  bool RecordVisible(std::int32_t record_no) const;

  // ---- Text index (cursor_text_index.cpp) ----
  // The String and Memo fields the text index covers, in its order; none
  // when the table has no text index fields. Makes the text index current.
  std::vector<TEngineFieldDesc> SelectTextIndexFields();
  // Text-index keys of the words of `text` (stop words skipped): inserted
  // with `slot`, deleted, or checked against `slot`. Inserting and deleting
  // answer whether any key changed; checking stops at the first missing key
  // and answers false.
  enum class TTextKeyAction { kInsert, kDelete, kCheck };
  bool ApplyTextWords(TTextKeyAction action, std::uint16_t field_no, const TLanguageStringList& words,
                      std::int32_t slot, std::int32_t record_id);
  // The text of a Memo field of `record` as stored, through a blob the
  // operation opens and frees; false when the value is empty.
  bool ReadMemoText(const TEngineFieldDesc& field, std::uint8_t* record, std::string& text);

  TDataCursor& cursor_;

  // Second page copy: walks fill it and swap it with the position's leaf
  // copy only when they end, so a walk that restarts leaves the position
  // untouched. Made by FinishOpen, freed by DetachTable.
  std::unique_ptr<TPage> walk_leaf_;

  // ---- State of the writes ----
  // Scratch keys of the writes (no allocation per write).
  std::array<std::uint8_t, kMaxKeyBufferSize> write_key_{};
  std::array<std::uint8_t, kMaxKeyBufferSize> write_old_key_{};
  // Bookmark noted by ResyncToBookmark.
  std::array<std::uint8_t, kMaxKeyBufferSize> write_bookmark_{};
  // The cursor's record before a modify or delete changed it; the
  // optimistic change test's reference. Sized once per record size.
  std::vector<std::uint8_t> write_backup_;
  // What a write changes in the blob buffers that were open before it,
  // kept to undo it; buffers the write opened itself come after these.
  struct TBlobWriteState {
    bool changed = false;
    std::uint32_t stamp = 0;
    std::uint32_t record_slot = 0;
    std::int32_t first_block = 0;
    std::int32_t stored_size = 0;
  };
  std::vector<TBlobWriteState> write_blob_states_;

  // Record sets are being rebuilt (no nested rebuild or visible update).
  bool filter_rebuild_ = false;
  // A stored record shorter than the cursor's record, widened for a test.
  std::vector<std::uint8_t> filter_record_;
  // The plans of the texts counted lately (a count or an existence check
  // asked again parses and rates nothing); dropped when the table goes.
  std::vector<TCountPlan> count_plans_;
  std::size_t next_count_plan_ = 0;  // the oldest, once all places are taken
  // The plan of a text that is not kept, while its count runs.
  TCountPlan latest_plan_;
};

}  // namespace engine
