// What the full rebuild of a restructure and optimizing share: the new
// table's cursor set up for copying, blob values carried whole, and the new
// table put in the old one's place.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/support.h"

namespace engine {
namespace {

constexpr std::uint8_t kBlobRead = 1;
constexpr std::uint8_t kBlobWrite = 2;
constexpr std::int32_t kBlobChunk = 65536;

// Frees the blob the copy opened in a record, on every way out.
class TOpenBlob {
 public:
  TOpenBlob(TDataCursor& cursor, std::uint16_t field, std::uint8_t* record, std::uint8_t mode, std::int32_t& size)
      : cursor_(cursor), field_(field), record_(record) {
    // An exception raised here leaves the object unconstructed, so its destructor does not run and
    // no blob is freed that was not opened.
    const TEngineErrorCode result = cursor.OpenBlob(field, record, mode, false, true, size);
    if (result != 0) cursor.CheckBlobError(result, GetShortString(cursor.GetFieldDefByPosition(field).Name));
    open_ = true;
  }
  ~TOpenBlob() {
    if (open_ && !kept_) cursor_.FreeBlob(field_, record_, false, true);
  }
  // The new record keeps its blob until it is appended.
  void Keep() { kept_ = true; }
  TOpenBlob(const TOpenBlob&) = delete;
  TOpenBlob& operator=(const TOpenBlob&) = delete;

 private:
  TDataCursor& cursor_;
  std::uint16_t field_;
  std::uint8_t* record_;
  bool open_ = false;
  bool kept_ = false;
};

std::string FieldName(const TDataCursor& cursor, std::uint16_t field) {
  return GetShortString(cursor.GetFieldDefByPosition(field).Name);
}

}  // namespace

// Carries the value over in pieces of at most kBlobChunk bytes: 150000 bytes go as 65536, 65536
// and 18928. On return the source blob is freed while the target stays open in to_record; an
// exception frees both, since Keep is reached only after the last piece.
void TTableCopier::CopyBlob(TDataCursor& from, std::uint16_t from_field, std::uint8_t* from_record, TDataCursor& to,
                            std::uint16_t to_field, std::uint8_t* to_record) {
  std::int32_t size = 0;
  TOpenBlob source(from, from_field, from_record, kBlobRead, size);
  std::int32_t ignored = 0;
  TOpenBlob target(to, to_field, to_record, kBlobWrite, ignored);
  // Starting from an empty value keeps the tail of a longer earlier one from surviving behind the
  // new bytes.
  to.CheckBlobError(to.TruncateBlob(to_field, to_record, 0), FieldName(to, to_field));
  // The buffer is no larger than the value. For an empty blob it has no bytes and the loop is
  // skipped, leaving the target open and empty.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(size, kBlobChunk)));
  for (std::int32_t offset = 0; offset < size;) {
    const std::int32_t length = std::min(kBlobChunk, size - offset);
    std::int32_t count = 0;
    from.CheckBlobError(from.GetBlob(from_field, from_record, offset, chunk.data(), length, count),
                        FieldName(from, from_field));
    // A read that brings nothing before the size is reached would leave offset where it is and the
    // loop without an end, so it is raised as an error.
    if (count <= 0) from.CheckBlobError(ENGINE_ENDOFBLOB, FieldName(from, from_field));
    to.CheckBlobError(to.PutBlob(to_field, to_record, offset, chunk.data(), count), FieldName(to, to_field));
    // Moves on by the bytes read, not the bytes asked for, so after a short read the next piece
    // starts where this one ended on both sides.
    offset += count;
  }
  target.Keep();
}

// Same pattern as CopyBlob's target side, but the text is in memory already and goes out in one
// write. The caller gets the record with its blob still open, ready to be appended.
void TTableCopier::WriteBlobText(TDataCursor& to, std::uint16_t to_field, std::uint8_t* to_record,
                                 std::string_view text) {
  std::int32_t ignored = 0;
  TOpenBlob target(to, to_field, to_record, kBlobWrite, ignored);
  to.CheckBlobError(to.TruncateBlob(to_field, to_record, 0), FieldName(to, to_field));
  to.CheckBlobError(to.PutBlob(to_field, to_record, 0, text.data(), static_cast<std::int32_t>(text.size())),
                    FieldName(to, to_field));
  target.Keep();
}

void TTableCopier::OpenForCopy(TDataCursor& cursor) {
  cursor.Open();
  // Record ids (and with them auto-increment values) are copied, not
  // generated: kept for every table, with or without an AutoInc field.
  cursor.suppress_auto_inc_ = true;
  UsePhysicalOrder(cursor);
}

void TTableCopier::AppendCopied(TDataCursor& cursor, std::uint8_t* record) { cursor.AppendRecord(record, false); }

// Ends what OpenForCopy began. The counter takes the larger value: with 40 passed in and 57 in the
// new table it stays 57, so no copied id is handed out again. It must be set before Close, while
// the data file is still open.
void TTableCopier::FinishNewTable(TDataCursor& cursor, std::int32_t last_auto_inc) {
  TDataFile& data = cursor.DataFile();
  data.SetLastAutoInc(std::max(last_auto_inc, data.GetLastAutoInc()));
  cursor.suppress_auto_inc_ = false;
  cursor.Close();
}

void TTableCopier::UsePhysicalOrder(TDataCursor& cursor) { cursor.SetIndexNumber(kPhysicalOrderIndex); }

std::int32_t TTableCopier::RecordSlotCount(const TDataCursor& cursor) { return cursor.OpenTable().GetRecordSlotCount(); }

// The record is not looked at: the call covers the cursor's blobs as a whole.
void TTableCopier::FreeRecordBlobs(TDataCursor& cursor, std::uint8_t* /*record*/) { cursor.FreeAllBlobs(true); }

// Both cursors must be closed first, because the tables under them are deleted, renamed or swapped
// by name.
void TTableCopier::ReplaceTable(TDataCursor& old_cursor, TDataCursor& new_cursor, bool no_backup) {
  old_cursor.CheckClosed();
  new_cursor.CheckClosed();
  TDataDirectory& old_directory = old_cursor.Directory();
  if (old_cursor.InMemory()) {
    // In memory nothing survives a crash anyway: delete, then rename.
    DeleteTable(old_cursor);
    // The old name is free only after the delete above, so the two steps cannot change places.
    RenameTable(new_cursor, old_directory.DirectoryPath() + old_cursor.TableName());
    return;
  }
  TTableSwapPlan plan;
  plan.folder = old_directory.DirectoryPath();
  plan.table = old_cursor.TableName();
  plan.keep_backup = !no_backup;
  const std::string base = new_cursor.Directory().DirectoryPath() + new_cursor.TableName();
  for (std::string_view extension : {".DAT", ".IDX", ".BLB"}) {
    const std::string path = ChangeOrAddFileExt(base, ".DAT", extension);
    // Only the blob file may be absent. The other two are listed without a look at the disk, so a
    // missing one is not silently dropped from the plan.
    if (extension == ".BLB" && !FileExistsEx(path, false)) continue;
    plan.files.push_back({path, std::string(extension)});
  }
  SwapTableFiles(plan);
}

}  // namespace engine
