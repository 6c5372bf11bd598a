// Whole-file copies between a handle and a named file of the same kind.
//
// Blocks of 65536 bytes are read from the source and written unchanged to
// the destination, so the copy is byte for byte. Compressed copies are
// refused: a compressed block carries no length framing, so its saved form
// could not be loaded back.
#include <cstdint>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/file_names.h"
#include "engine/files/file_objects.h"

namespace engine {
namespace {

constexpr std::int32_t kCopyBlock = 65536;

// Reports the percentage each time it has grown by `step` since the last
// report. 64-bit arithmetic: files above 2 GB report correctly.
class CopyProgress {
 public:
  CopyProgress(const TCopyProgressCallback& callback, std::int32_t step, std::int64_t size)
      : callback_(callback), step_(step), size_(size) {}

  void Add(std::int64_t bytes) {
    if (!callback_ || size_ <= 0) return;
    total_ += bytes;
    const std::int64_t percent = total_ * 100 / size_;
    if (percent >= last_ + step_) {
      last_ = percent;
      callback_(static_cast<std::int32_t>(percent));
    }
  }

 private:
  const TCopyProgressCallback& callback_;
  std::int64_t step_;
  std::int64_t size_;
  std::int64_t total_ = 0;
  std::int64_t last_ = 0;
};

// Moves every byte from one object to the other; 0, -9217 or -9218.
std::int32_t CopyBlocks(TAbstractFile& from, std::int32_t from_id, TAbstractFile& to, std::int32_t to_id,
                        CopyProgress& progress) {
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    const std::int32_t got = from.Read(from_id, block.data(), kCopyBlock);
    if (got < 0) return -ENGINE_READERR;
    if (got > 0) {
      if (to.Write(to_id, block.data(), got) != got) return -ENGINE_WRITEERR;
      progress.Add(got);
    }
    if (got < kCopyBlock) return 0;
  }
}

}  // namespace

std::int32_t TFileList::CopyToFile(const TFileHandler& source, std::string_view target_name, bool compress,
                                   const TCopyProgressCallback& progress, std::int32_t progress_step) {
  TEngineLockHold hold(lock_);
  if (compress) return -ENGINE_COMPRESS;
  const std::shared_ptr<TAbstractFile>& from = source.FileObject();
  if (!source.IsOpen() || !from) return -ENGINE_READERR;
  const bool in_memory = source.InMemory();
  // The target is created anew: an existing file of that name is truncated,
  // unless some handle of this process has it open (the source itself
  // included); another process's open is refused by the create.
  if (const auto existing = Find(target_name, in_memory)) {
    if (existing->HandleCount() > 0) return -ENGINE_OSEACCES;
    Remove(existing);  // an idle in-memory file is replaced
  }

  std::shared_ptr<TAbstractFile> target;
  if (in_memory) {
    target = std::make_shared<TMemoryFile>(TrimBlanks(target_name));
  } else {
    target = std::make_shared<TPhysicalFile>(TrimBlanks(target_name));
  }
  target->exclusive = true;
  const std::int32_t target_id = target->CreateFile(false);
  if (target_id < 0) return target_id;
  files_.push_back(target);

  std::int32_t result = -ENGINE_WRITEERR;
  try {
    TEngineLockHold source_hold(from->Lock());
    const std::int32_t id = source.HandleId();
    const std::int64_t size = from->Seek(id, kSeekFromEnd, 0);
    from->Seek(id, kSeekFromBeginning, 0);
    CopyProgress meter(progress, progress_step, size);
    result = CopyBlocks(*from, id, *target, target_id, meter);
    if (result == 0 && !target->Flush()) result = -ENGINE_WRITEERR;
  } catch (...) {
    CloseFile(target, in_memory, target_id);
    DeleteFile(target_name, in_memory);
    throw;
  }
  CloseFile(target, in_memory, target_id);
  // A copy that failed leaves no half-written target behind.
  if (result < 0) DeleteFile(target_name, in_memory);
  return result;
}

std::int32_t TFileList::CopyFromFile(const TFileHandler& destination, std::string_view source_name,
                                     bool compress, const TCopyProgressCallback& progress,
                                     std::int32_t progress_step) {
  TEngineLockHold hold(lock_);
  if (compress) return -ENGINE_UNCOMPRESS;
  const std::shared_ptr<TAbstractFile>& to = destination.FileObject();
  if (!destination.IsOpen() || !to) return -ENGINE_WRITEERR;
  const bool in_memory = destination.InMemory();
  TOpenedFile opened;
  const std::int32_t source_id = OpenFile(source_name, in_memory, true, false, opened);
  if (source_id < 0) return source_id;
  const std::shared_ptr<TAbstractFile> from = opened.file;

  std::int32_t result = -ENGINE_WRITEERR;
  try {
    TEngineLockHold destination_hold(to->Lock());
    const std::int32_t id = destination.HandleId();
    const std::int64_t size = from->Seek(source_id, kSeekFromEnd, 0);
    from->Seek(source_id, kSeekFromBeginning, 0);
    to->Seek(id, kSeekFromBeginning, 0);
    CopyProgress meter(progress, progress_step, size);
    result = CopyBlocks(*from, source_id, *to, id, meter);
    // The handle's file ends where the copy ends: no bytes of what it held
    // before stay behind the loaded ones.
    if (result == 0 && to->Write(id, nullptr, 0) != 0) result = -ENGINE_WRITEERR;
  } catch (...) {
    CloseFile(from, in_memory, source_id);
    throw;
  }
  CloseFile(from, in_memory, source_id);
  return result;
}

}  // namespace engine
