// The state of a cursor: what it knows about its table, its position,
// its index, range and record sets, its record buffer and field
// definitions, its blob buffers, filters and text settings.
//
// TDataCursor holds it as a private base, so the cursor's members use the
// fields by their plain names; the cursor's backends and the engine code
// the cursor befriends (the read bracket, filters, maintenance runs) reach
// them through the cursor. Callers of the cursor never see it: they use
// cursor.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/core/callbacks.h"
#include "engine/core/cursor_filter.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_page.h"
#include "engine/files/bitmap.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/words.h"

namespace engine {

class TDataDirectory;
class TDataTable;
struct TTableDefinition;

// The index number of physical order.
inline constexpr std::uint8_t kPhysicalOrderIndex = 255;

struct TCursorState {
  explicit TCursorState(TDataDirectory& directory) : directory_(&directory) {}

  // The current index as loaded from its definition.
  struct TIndexState {
    std::uint8_t number = kPhysicalOrderIndex;
    std::string name;
    TEngineIndexDesc desc{};
    // Definitions of the key fields, in key order.
    std::vector<TEngineFieldDesc> key_fields;
  };
  // Where the cursor stands.
  struct TPositionState {
    std::int32_t logical = 0;
    std::unique_ptr<TPage> leaf;  // copy of the current leaf page
    std::int32_t entry = 0;
    std::int32_t physical_rec_no = 0;
    bool bof = false;
    bool eof = false;
  };
  // The range of the current index.
  struct TRangeState {
    bool active = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t visible_count = 0;
    std::vector<std::uint8_t> start_key;  // kMaxKeySize bytes while open
    std::vector<std::uint8_t> end_key;
  };

  // ---- Re-positioning after a change ----
  // The bookmark noted before the read bracket looks for changes.
  std::array<std::uint8_t, kMaxKeyBufferSize> sync_bookmark_{};
  // Re-positioning after a noticed change runs (no nested re-positioning).
  bool resync_running_ = false;

  // ---- Identity and settings ----
  TDataDirectory* directory_;
  TDataTable* table_ = nullptr;
  std::string table_name_;
  bool active_ = false;
  bool exclusive_ = false;
  bool exclusive_clone_ = false;
  bool read_only_ = false;
  bool read_only_files_ = false;
  bool in_memory_ = false;
  std::string index_after_open_;
  int index_number_after_open_ = -1;
  bool query_read_ = false;
  bool query_reads_blobs_ = true;
  bool result_cursor_ = false;
  bool source_cursor_ = false;
  std::uint8_t source_index_ = kPhysicalOrderIndex;  // the order a source cursor opens in
  bool temporary_ = false;
  bool for_repair_ = false;
  bool restructuring_ = false;
  bool suppress_auto_inc_ = false;
  std::int32_t remote_block_size_ = 1;
  std::vector<std::uint16_t> block_fields_;
  // WantRowsAround (count < 0: not wanted).
  std::int32_t rows_around_before_ = 0;
  std::int32_t rows_around_count_ = -1;

  // ---- Change detection and locks ----
  std::array<std::int32_t, 3> saved_counters_{};  // data, index, blob
  bool read_locked_ = false;  // this cursor took the table's read lock
  std::int32_t locked_record_ = 0;

  // ---- Callbacks ----
  TCursorCallbacks callbacks_;

  // ---- Position, path, index, range ----
  TPositionState position_;
  TTreePath path_;
  TIndexState index_;
  // The data file's DescriptorsStamp when index_ was loaded.
  std::uint64_t index_stamp_ = 0;
  // The key fields of the indexes but the current one, kept by slot as
  // loaded (LoadedIndex): an append uses them in place for every record, a
  // modify or delete switches indexes and takes them back with a swap
  // instead of copying them again. An entry counts while its stamp is the
  // data file's and its index's definition is the one it was loaded by;
  // made at the first use.
  struct TLoadedIndex {
    std::uint64_t stamp = 0;  // 0: empty
    TEngineIndexDesc desc{};  // as loaded
    std::vector<TEngineFieldDesc> key_fields;
  };
  std::vector<TLoadedIndex> loaded_indexes_;
  TRangeState range_;
  bool bitmap_mode_ = false;
  // Visible records, records inside the range, active records.
  TRecordsBitmapPtr visible_records_;
  TRecordsBitmapPtr range_records_;
  TRecordsBitmapPtr active_records_;

  // ---- Record and field definitions ----
  std::vector<std::uint8_t> record_buffer_;
  std::vector<TEngineFieldDesc> field_defs_;
  // FieldDefsSerial: renewed at every change of field_defs_
  // (NoteFieldDefsChanged).
  std::uint64_t field_defs_serial_ = 0;
  std::uint16_t field_count_ = 0;
  std::uint16_t record_size_ = 0;
  bool has_constraints_ = false;
  bool has_defaults_ = false;
  bool has_computed_fields_ = false;
  bool has_auto_inc_ = false;
  bool compute_guard_ = false;

  // ---- Records, writes, blobs ----
  bool changed_mark_ = false;  // optimistic protocol: a change test failed
  bool range_guard_ = false;   // ComputeRangeBounds runs
  std::vector<std::unique_ptr<TBlobBuffer>> blob_buffers_;
  std::int32_t next_blob_handle_ = 0;

  // ---- Filters ----
  std::vector<std::unique_ptr<TFilter>> filters_;
  // A record copy for blob columns (opening a blob writes into the record).
  std::vector<std::uint8_t> filter_scratch_;

  // ---- Locale ----
  std::uint16_t language_id_ = 0;
  std::uint16_t sort_id_ = 0;
  TCollationMap collation_map_{};

  // ---- Text-index settings ----
  TLanguageStringList stop_words_;
  TCharSet space_chars_;
  TCharSet include_chars_;
  bool text_index_changed_ = false;
  bool text_index_loaded_ = false;

  // ---- Maintenance ----
  // Read by Open: the table's files are opened with a new index file made
  // from these definitions (RepairIndexFile).
  const TTableDefinition* index_to_build_ = nullptr;
};

}  // namespace engine
