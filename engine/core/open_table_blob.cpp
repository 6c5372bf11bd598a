// The open table's dealings with its blob file. They live apart because the
// blob file's header and the data file's header cannot meet in one
// translation unit (both name the default blob block size).
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"

namespace engine {

// Forwards an open table's blob work to the one blob file object that the table owns, so callers
// never need that object's type. CreateBlobFileObject has to run before the other methods, since
// they dereference the pointer unchecked. WriteBuffers, DiscardBuffers and CheckBlobForChanges
// drive the write, discard and reload steps.
void TBlobFileDeleter::operator()(TBlobFile* file) const noexcept { delete file; }

void TDataTable::CreateBlobFileObject() {
  blob_file_ = std::unique_ptr<TBlobFile, TBlobFileDeleter>(new TBlobFile(*this));
}

TFileHandler& TDataTable::BlobHandler() { return *blob_file_; }

void TDataTable::OpenBlobFile() {
  blob_file_->SetBlockSize(BlobBlockSizeOfData());
  blob_file_->Open();
}

void TDataTable::CreateBlobFileOnDisk() {
  blob_file_->SetBlockSize(BlobBlockSizeOfData());
  blob_file_->CreateFile();
  blob_file_->WriteHeader(true);
}

void TDataTable::MendBlobLayout(std::uint16_t blob_fields, std::uint16_t block_size) {
  if (blob_file_->IsOpen()) blob_file_->Close();
  // Cleared before the layout changes and set again only after a successful open, so a throw in
  // between leaves the flag false. With zero blob fields the file stays closed.
  blob_file_open_ = false;
  data_file_->SetBlobLayout(blob_fields, block_size);
  if (blob_fields == 0) return;
  OpenBlobFile();
  blob_file_open_ = true;
}

void TDataTable::CloseBlobFile() {
  if (blob_file_->IsOpen()) blob_file_->Close();
}

std::int32_t TDataTable::GetBlobChangeCount() const {
  return HasBlobFields() ? blob_file_->GetChangeCount() : 0;
}

bool TDataTable::BlobReadLock(std::uint16_t& lock_no, int attempts) {
  return blob_file_->ReadLock(lock_no, attempts);
}

bool TDataTable::BlobReadUnlock(std::uint16_t lock_no) { return blob_file_->ReadUnlock(lock_no); }

bool TDataTable::BlobWriteLock(int attempts) { return blob_file_->WriteLock(attempts); }

bool TDataTable::BlobWriteUnlock() { return blob_file_->WriteUnlock(); }

bool TDataTable::BlobHeaderMoved() {
  // An unchanged header keeps the buffered blocks; a changed one makes them stale, so they are
  // dropped.
  if (!blob_file_->HeaderChanged()) return false;
  blob_file_->DropAllBlocks();
  return true;
}

bool TDataTable::WriteBlobBuffers(bool force_header, bool flush, bool trim) {
  bool wrote = blob_file_->WriteChangedBlocks();
  // WriteHeader stands left of the || so that it runs even when blocks were written; with the
  // operands swapped, wrote == true would skip the header.
  wrote = blob_file_->WriteHeader(force_header) || wrote;
  if (wrote && flush) blob_file_->Flush();
  if (trim) blob_file_->TrimBlocks();
  return wrote;
}

void TDataTable::BumpBlobChangeCount() { blob_file_->BumpChangeCount(); }

void TDataTable::DiscardBlobBuffers(bool trim, bool reread_header) {
  blob_file_->DropAllBlocks();
  if (trim) blob_file_->TrimBlocks();
  if (reread_header) blob_file_->ReadHeader();
}

void TDataTable::TruncateBlobFile() { blob_file_->Truncate(); }

void TDataTable::ValidateBlobHeader() { blob_file_->ValidateHeader(); }

bool TDataTable::VerifyBlobHeader(TFileCursor& cursor, bool repair) {
  // The flag is inverted: repair == true passes false.
  return blob_file_->VerifyHeader(cursor, !repair);
}

}  // namespace engine
