// Shared by the sources of the table-file swap, restructuring and
// optimizing only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/cursor.h"
#include "engine/core/maintenance/progress_steps.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

class TDataDirectory;
class TDataSession;

namespace swap_detail {

// The three files of a table, in marker order.
inline constexpr std::size_t kSwapFileKinds = 3;
inline constexpr std::string_view kOwnExtensions[kSwapFileKinds] = {".DAT", ".IDX", ".BLB"};

// What the marker holds (its byte layout is described in table_swap.cpp).
struct TSwapMarker {
  // 1: files are moving (a dead process is rolled back); 2: every new file is
  // in place (a dead process is rolled forward).
  std::uint8_t phase = 1;
  TSwapBackupKind backup_kind = TSwapBackupKind::kBackup;
  bool keep_backup = true;
  // Bit k set: the table had its file of kind k when the swap began.
  std::uint8_t old_files = 0;
  // The new files: kind and full path where they were before the swap.
  std::vector<std::pair<std::uint8_t, std::string>> new_files;
};

inline constexpr std::uint8_t kPhaseMoving = 1;
inline constexpr std::uint8_t kPhaseInPlace = 2;
// Byte offset of the phase in the marker (rewritten in place).
inline constexpr std::size_t kMarkerPhaseOffset = 4;

// Kind of an extension (".DAT" 0, ".IDX" 1, ".BLB" 2; case ignored), or -1.
int KindOfExtension(std::string_view extension);
std::string OwnPath(std::string_view folder, std::string_view table, std::size_t kind);
std::string BackupPath(std::string_view folder, std::string_view table, std::size_t kind,
                       TSwapBackupKind backup_kind);
// Where a new file from another file system is copied before it takes its
// name: the copy gets the name only once it is whole on disk.
std::string CopyPath(std::string_view folder, std::string_view table, std::size_t kind);
std::string MarkerPath(std::string_view folder, std::string_view table);

std::vector<std::uint8_t> EncodeMarker(const TSwapMarker& marker);
// False when the bytes are not a whole marker.
bool DecodeMarker(std::span<const std::uint8_t> bytes, TSwapMarker& marker);

bool PathExists(const std::string& path);
// Flushes the folder's entries (renames, creations, deletions) to disk.
void SyncFolder(std::string_view folder, std::string_view table);
// Raises the engine error that `error` (an errno value) maps to.
[[noreturn]] void RaiseFileError(int error, std::string_view folder, std::string_view table,
                                 std::string_view what, std::string_view path);
// Renames; raises on failure.
void RenamePath(const std::string& from, const std::string& to, std::string_view folder,
                std::string_view table);
// Removes a file when it exists; raises on any other failure.
void RemovePath(const std::string& path, std::string_view folder, std::string_view table);
// Copies `from` to `to` (created anew, with the mode of `from`) and
// flushes the copy; raises on any failure.
void CopyFile(const std::string& from, const std::string& to, std::string_view folder, std::string_view table);

// A marker's file held open with an exclusive lock on its open description
// while a swap runs or is recovered: a live swap in any process (this one
// included) keeps a recovery out, and the lock goes with a dead process.
class TMarkerHold {
 public:
  TMarkerHold() = default;
  ~TMarkerHold();
  TMarkerHold(const TMarkerHold&) = delete;
  TMarkerHold& operator=(const TMarkerHold&) = delete;
  // Opens (creating when asked) and locks without waiting; false when
  // another holder has it locked. Other failures raise.
  bool Acquire(const std::string& path, bool create, std::string_view folder, std::string_view table);
  int Descriptor() const { return fd_; }
  void Reset();

 private:
  int fd_ = -1;
};

// The whole marker content of a held file.
std::vector<std::uint8_t> ReadAll(int fd, std::string_view folder, std::string_view table,
                                  const std::string& path);

// A new file of the marker is in its own name (the old file of that kind,
// when there was one, has gone to its backup name).
bool NewFileInPlace(std::string_view folder, std::string_view table, const TSwapMarker& marker,
                    std::size_t kind);
// Puts the old files back (new files that reached the table's names are
// returned to where they came from, or removed when that cannot be), then
// removes the marker. Every step is safe to repeat.
void RollBack(std::string_view folder, std::string_view table, const TSwapMarker& marker);
// Ends a swap whose new files are all in place: removes the backups when
// none is kept, then the marker.
void RollForward(std::string_view folder, std::string_view table, const TSwapMarker& marker);

// The step hook of the tests (null when not set).
TSwapStepHook StepHook();

}  // namespace swap_detail

// ---- Restructuring and optimizing ---------------------------------------------------

// The data-lost question: asked through the cursor's handler while it has
// not said "stop asking"; after that its last answer holds. No handler:
// every loss is accepted.
class TLossQuestion {
 public:
  explicit TLossQuestion(TDataCursor& cursor) : cursor_(cursor) {}
  // True: go on (the loss is accepted).
  bool Ask(TDataLossCause cause, std::string_view context);
  std::int32_t Accepted() const { return accepted_; }

 private:
  TDataCursor& cursor_;
  bool go_on_ = true;
  bool stop_asking_ = false;
  std::int32_t accepted_ = 0;
};

// Where the new table of a restructure or an optimize is built: for an
// in-memory table a "Memory" database opened for the run (released when
// this goes) under a temporary name; for a disk table the table's own
// database, under the table's work name (WorkTableName), so that the new
// files are renamed into place and a dead run leaves nothing outside the
// table's folder (the next open of the table removes them).
class TWorkDatabase {
 public:
  explicit TWorkDatabase(TDataCursor& table_cursor);
  ~TWorkDatabase();
  TWorkDatabase(const TWorkDatabase&) = delete;
  TWorkDatabase& operator=(const TWorkDatabase&) = delete;
  TDataDirectory& Directory() const { return *directory_; }
  // The name the new table takes.
  std::string NewTableName();

 private:
  TDataSession& session_;
  TDataDirectory* directory_ = nullptr;
  bool owned_ = false;
  bool in_memory_ = false;
  std::string table_;
};

// The second cursor, on the new table: closed (discarding), its flags
// cleared, when this goes.
class TWorkCursor {
 public:
  explicit TWorkCursor(TDataDirectory& directory);
  ~TWorkCursor();
  TWorkCursor(const TWorkCursor&) = delete;
  TWorkCursor& operator=(const TWorkCursor&) = delete;
  TDataCursor& operator*() const { return *cursor_; }
  TDataCursor* operator->() const { return cursor_.get(); }

 private:
  std::unique_ptr<TDataCursor> cursor_;
};

// A password added to the session for the length of the operation.
class TSessionPasswordHold {
 public:
  TSessionPasswordHold(TDataSession& session, const std::string& password);
  ~TSessionPasswordHold();
  TSessionPasswordHold(const TSessionPasswordHold&) = delete;
  TSessionPasswordHold& operator=(const TSessionPasswordHold&) = delete;

 private:
  TDataSession& session_;
  std::string password_;
};

// Work shared by the full rebuild and optimizing (they copy records into a
// new table and put it in the old one's place).
class TTableCopier {
 public:
  // Copies the whole blob of old field `from_field` (by position) of
  // `from_record` into a new blob of field `to_field` of `to_record`.
  static void CopyBlob(TDataCursor& from, std::uint16_t from_field, std::uint8_t* from_record, TDataCursor& to,
                       std::uint16_t to_field, std::uint8_t* to_record);
  // Writes the text (a String value) as the blob of `to_field`.
  static void WriteBlobText(TDataCursor& to, std::uint16_t to_field, std::uint8_t* to_record, std::string_view text);
  // Opens the new table for the copy: exclusive, physical order, values of
  // record ids and auto-increment fields kept as given.
  static void OpenForCopy(TDataCursor& cursor);
  // Appends a record keeping the record id the buffer carries.
  static void AppendCopied(TDataCursor& cursor, std::uint8_t* record);
  // Sets the new table's last auto-increment value (never below an id it
  // holds) and closes it.
  static void FinishNewTable(TDataCursor& cursor, std::int32_t last_auto_inc);
  // Puts the closed new table in place of the closed old one: the file swap
  // for disk tables; for in-memory tables the old table is deleted and the
  // new one renamed.
  static void ReplaceTable(TDataCursor& old_cursor, TDataCursor& new_cursor, bool no_backup);
  // The table's physical order as the cursor's current index.
  static void UsePhysicalOrder(TDataCursor& cursor);
  static std::int32_t RecordSlotCount(const TDataCursor& cursor);
  static void FreeRecordBlobs(TDataCursor& cursor, std::uint8_t* record);
};

// Restructuring (restructure*.cpp).
class TRestructureRun {
 public:
  TRestructureRun(TDataCursor& cursor, TDataCursor::TRestructureDefinition& definition)
      : cursor_(cursor), definition_(definition), question_(cursor) {}
  TDataCursor::TRestructureResult Execute();

  // Takes out a record that could not join rebuilt index `failed_index`:
  // its keys from every other index, its slot into the deleted records, the
  // record count, its blobs and, with `text_words_indexed` (the text index
  // holds the record's words unless it is being rebuilt), its words.
  static void RemoveRecord(TDataCursor& cursor, const std::uint8_t* record, std::int32_t record_no,
                           std::uint8_t failed_index, bool text_words_indexed);
  // The decision of the way and its comparisons (restructure_compare.cpp).
  static bool FieldChanged(const TEngineFieldDesc& old_field, const TEngineFieldDesc& new_field);
  TDataCursor::TRestructureWay DecideWay();
  bool IndexChanged(std::size_t slot) const;
  bool TextSettingsChanged();

 private:
  // The three ways.
  void RewriteDefinitions();                 // restructure.cpp
  TDataCursor::TRestructureResult RebuildIndexes();  // restructure_indexes.cpp
  TDataCursor::TRestructureResult CopyRecords();     // restructure_copy.cpp
  // The new definition's field of that number, or null.
  const TEngineFieldDesc* NewFieldByNumber(std::uint16_t field_no) const;
  // The table's field of that number (filled), false when none.
  bool OldFieldByNumber(std::uint16_t field_no, TEngineFieldDesc& field) const;

  TDataCursor& cursor_;
  TDataCursor::TRestructureDefinition& definition_;
  TLossQuestion question_;
  std::int32_t last_auto_inc_ = 0;
  // The resolved text-index settings of the new definition.
  std::vector<std::string> new_stop_words_;
  TCharSet new_space_chars_;
  TCharSet new_include_chars_;
  std::vector<TEngineFieldDesc> old_fields_;
};

// The open table's header values and definitions (fields, indexes, text
// index) copied into a create or restructure definition, whose members of
// these names they fill.
template <class TDefinition>
void CopyOpenTableDefinition(const TDataFile& data, const TIndexFile& index, TDefinition& out) {
  out.language_id = data.GetLanguageId();
  out.sort_id = data.GetSortId();
  out.user_major_version = data.GetUserMajorVersion();
  out.user_minor_version = data.GetUserMinorVersion();
  out.encrypted = data.IsEncrypted();
  out.password = data.GetPassword();
  out.description = data.GetDescription();
  out.blob_block_size = data.GetBlobBlockSize();
  for (std::uint16_t slot = 1; slot <= data.GetFieldCount(); ++slot) out.fields.push_back(data.GetFieldDesc(slot));
  out.secondary_index_count = index.GetIndexCount();
  for (std::size_t slot = 0; slot <= index.GetIndexCount(); ++slot) out.indexes[slot] = index.GetIndexDesc(slot);
  if (index.GetNoPrimaryIndex()) out.indexes[kPrimaryIndexSlot] = TEngineIndexDesc{};
  out.indexes[kTextIndexSlot] = index.GetIndexDesc(kTextIndexSlot);
}

}  // namespace engine
