// The local backend of a cursor: the table is open in this process and the
// cursor works on its files (cursor_backend.h). The work itself is the
// cursor's local machinery (tree walks, keys, record sets, read and write
// locks: the *Local members and the helpers of cursor_*.cpp); this class
// is where the cursor's operations reach it.
#pragma once

#include "engine/core/cursor_backend.h"

namespace engine {

class TLocalCursorBackend final : public TCursorBackend {
 public:
  explicit TLocalCursorBackend(TDataCursor& cursor) : cursor_(cursor) {}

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
  TEngineErrorCode OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table, bool engine_open, std::int32_t& size, bool server_opened) override;
  TEngineErrorCode BlobFreed(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open, const TBlobBuffer& buffer) override;
  void BlobDropped(std::int32_t handle) override;
  void BlobsDropped(bool all, bool freed, bool server_freed) override;
  TEngineErrorCode CompleteBlob(TBlobBuffer& buffer, bool changing) override;
  bool WriteChangedBlobs() override;

 private:
  TDataCursor& cursor_;
};

}  // namespace engine
