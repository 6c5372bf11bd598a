// TFileHandler: the engine's handle on one named file.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/base/errors.h"
#include "engine/files/file_objects.h"
#include "engine/files/file_write_stager.h"

namespace engine {
namespace {

TFileList& Registry() {
  TFileList* registry = FileRegistry();
  if (registry == nullptr) SignalEngineError(ENGINE_NOTINITIALIZED);
  return *registry;
}

}  // namespace

TFileHandler::~TFileHandler() { TFileHandler::Close(); }

void TFileHandler::RaiseFileError(std::int32_t code) const {
  if (code < 0) code = -code;
  // The error record keeps the operating-system error of the failed call.
  errno = GetLastOSError();
  SignalEngineError(static_cast<TEngineErrorCode>(code), {.table = file_name_});
}

void TFileHandler::RaiseCopyError(std::int32_t result, std::string_view other_name) const {
  if (result >= 0) return;
  // Block read and write failures concern this handle's file; failures to
  // create or open the other file name that file.
  if (result == -ENGINE_READERR || result == -ENGINE_WRITEERR) RaiseFileError(result);
  errno = GetLastOSError();
  SignalEngineError(static_cast<TEngineErrorCode>(-result), {.table = other_name});
}

void TFileHandler::RequireClosed() const {
  if (is_open_) SignalEngineError(ENGINE_TABLEOPEN, {.table = file_name_});
}

void TFileHandler::SetFileName(std::string_view name) {
  RequireClosed();
  file_name_ = std::string(name);
}

void TFileHandler::SetInMemory(bool in_memory) {
  RequireClosed();
  in_memory_ = in_memory;
}

void TFileHandler::SetExclusive(bool exclusive) {
  RequireClosed();
  exclusive_ = exclusive;
}

void TFileHandler::SetTemporary(bool temporary) {
  RequireClosed();
  temporary_ = temporary;
}

void TFileHandler::Open() {
  if (is_open_) return;
  TFileList& registry = Registry();
  SetLastOSError(ENOENT);
  if (!registry.FileExists(file_name_, in_memory_)) RaiseFileError(ENGINE_OSENOENT);
  read_only_attribute_ = false;
  TOpenedFile opened;
  const std::int32_t id = registry.OpenFile(file_name_, in_memory_, exclusive_, temporary_, opened);
  read_only_ = opened.read_only;
  read_only_attribute_ = opened.read_only_attribute;
  if (id < 0) RaiseFileError(id);
  file_object_ = std::move(opened.file);
  handle_id_ = id;
  is_open_ = true;
}

void TFileHandler::Close() {
  if (handle_id_ > 0 && file_object_) {
    if (TFileList* registry = FileRegistry()) registry->CloseFile(file_object_, in_memory_, handle_id_);
  }
  file_object_.reset();
  handle_id_ = 0;
  is_open_ = false;
}

void TFileHandler::CreateFile() {
  if (is_open_) RaiseFileError(ENGINE_OSEACCES);
  std::shared_ptr<TAbstractFile> file;
  const std::int32_t id = Registry().CreateFile(file_name_, in_memory_, temporary_, file);
  if (id < 0) RaiseFileError(id);
  file_object_ = std::move(file);
  handle_id_ = id;
  read_only_ = false;
  read_only_attribute_ = false;
  is_open_ = true;
}

bool TFileHandler::ReleaseFile() { return is_open_ && file_object_->ReleaseHold(); }

bool TFileHandler::RetakeFile(bool checked) {
  return is_open_ && (checked ? file_object_->RetakeCheckedHold() : file_object_->RetakeHold());
}

bool TFileHandler::UseKeptFile() { return is_open_ && file_object_->UseKept(); }

std::int64_t TFileHandler::KeptFileSize() { return is_open_ ? file_object_->KeptSizeAsNamed() : -1; }

std::int64_t TFileHandler::ReadKeptHead(void* buffer, std::int32_t count) {
  if (count < 0 || (buffer == nullptr && count > 0)) RaiseFileError(ENGINE_READERR);
  return is_open_ ? file_object_->ReadKeptHead(buffer, count) : -1;
}

void TFileHandler::Delete() {
  const std::int32_t result = Registry().DeleteFile(file_name_, in_memory_);
  if (result < 0) RaiseFileError(result);
}

void TFileHandler::Rename(std::string_view new_name) {
  const std::int32_t result = Registry().RenameFile(file_name_, in_memory_, new_name);
  if (result < 0) RaiseFileError(result);
  file_name_ = std::string(new_name);
}

void TFileHandler::SaveToFile(std::string_view target_name, bool compress,
                              const TCopyProgressCallback& progress, std::int32_t progress_step) {
  if (compress)
    SignalEngineError(ENGINE_COMPRESS,
                      {.table = file_name_, .detail = "compressed file copies are not supported"});
  const std::int32_t result = Registry().CopyToFile(*this, target_name, false, progress, progress_step);
  RaiseCopyError(result, target_name);
}

void TFileHandler::LoadFromFile(std::string_view source_name, bool compress,
                                const TCopyProgressCallback& progress, std::int32_t progress_step) {
  if (compress)
    SignalEngineError(ENGINE_UNCOMPRESS,
                      {.table = file_name_, .detail = "compressed file copies are not supported"});
  const std::int32_t result = Registry().CopyFromFile(*this, source_name, false, progress, progress_step);
  RaiseCopyError(result, source_name);
}

std::int32_t TFileHandler::Read(void* buffer, std::int32_t count, bool accept_short) {
  if (!is_open_ || count < 0 || (buffer == nullptr && count > 0)) RaiseFileError(ENGINE_READERR);
  const std::int32_t got = file_object_->Read(handle_id_, buffer, count);
  if (got != count && !accept_short) RaiseFileError(ENGINE_READERR);
  return got;
}

std::int32_t TFileHandler::ReadAt(std::int64_t offset, void* buffer, std::int32_t count, bool accept_short) {
  if (!is_open_ || count < 0 || offset < 0 || (buffer == nullptr && count > 0)) RaiseFileError(ENGINE_READERR);
  const std::int32_t got = file_object_->ReadAt(handle_id_, buffer, count, offset);
  if (got != count && !accept_short) RaiseFileError(ENGINE_READERR);
  return got;
}

std::int64_t TFileHandler::WriterSize(bool head_written_here) {
  if (!is_open_) return 0;
  return file_object_->WriterSize(head_written_here);
}

bool TFileHandler::HeadWrittenHere() {
  return is_open_ && file_object_->HeadWrittenHere();
}

void TFileHandler::RecheckSize() {
  if (is_open_) file_object_->RecheckSize();
}

bool TFileHandler::WritesInPlace(std::int64_t offset, std::int64_t count) const {
  return is_open_ && file_object_->WritesInPlace(offset, count);
}

std::int32_t TFileHandler::ReadHead(void* buffer, std::int32_t count) {
  if (!is_open_ || count < 0 || count > kFileHeadBytes || (buffer == nullptr && count > 0)) return -1;
  return file_object_->ReadHead(handle_id_, buffer, count);
}

std::int32_t TFileHandler::Write(const void* buffer, std::int32_t count) { return WriteBytes(buffer, count, false); }

std::int32_t TFileHandler::WriteHeld(const void* buffer, std::int32_t count) { return WriteBytes(buffer, count, true); }

bool TFileHandler::WritesStaged() {
  TFileWriteStager* stager = write_guard_ != nullptr ? write_guard_->Stager() : nullptr;
  return stager != nullptr && stager->Staging(*this);
}

std::int32_t TFileHandler::WriteBytes(const void* buffer, std::int32_t count, bool held) {
  if (!is_open_ || count < 0 || (buffer == nullptr && count > 0)) RaiseFileError(ENGINE_WRITEERR);
  if (write_guard_ != nullptr) {
    const std::int64_t position = file_object_->Seek(handle_id_, kSeekFromCurrent, 0);
    if (position < 0) RaiseFileError(ENGINE_WRITEERR);
    write_guard_->BeforeWrite(*this, position, count);
    if (file_object_->Seek(handle_id_, kSeekFromBeginning, position) != position) RaiseFileError(ENGINE_WRITEERR);
    TFileWriteStager* stager = write_guard_->Stager();
    if (stager != nullptr && stager->TakeWrite(*this, position, buffer, count, held)) {
      if (file_object_->Seek(handle_id_, kSeekFromBeginning, position + count) != position + count) {
        RaiseFileError(ENGINE_WRITEERR);
      }
      return count;
    }
  }
  const std::int32_t put = file_object_->Write(handle_id_, buffer, count);
  if (put != count) RaiseFileError(ENGINE_WRITEERR);
  return put;
}

void TFileHandler::Flush() {
  if (is_open_ && !file_object_->Flush()) RaiseFileError(ENGINE_WRITEERR);
}

std::int64_t TFileHandler::Seek(int origin, std::int64_t offset) {
  if (!is_open_) return 0;
  return file_object_->Seek(handle_id_, origin, offset);
}

std::int64_t TFileHandler::GetSize() {
  if (!is_open_) return 0;
  return file_object_->GetSize();
}

bool TFileHandler::SetRangeLock(bool lock, std::int64_t offset, std::int64_t length) {
  if (!is_open_) return false;
  if (!lock) return file_object_->UnlockRange(offset, length);
  TRangeParking* parking = TRangeParking::Current();
  if (parking != nullptr && parking->Holds() && parking->Take(file_object_, handle_id_, offset, length)) return true;
  // A readers' range the process keeps for nobody goes first.
  file_object_->DropLingering(offset, length);
  return file_object_->LockRange(handle_id_, offset, length);
}

bool TFileHandler::UnlockRangeRun(std::int64_t offset, std::int64_t length) {
  return is_open_ && file_object_->UnlockRangeRun(handle_id_, offset, length);
}

bool TFileHandler::UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high,
                                   std::int64_t high_length) {
  return is_open_ && file_object_->UnlockRangePair(low, low_length, high, high_length);
}

bool TFileHandler::RetryRangeLock(int attempts, int pause_ms, const std::function<bool()>& attempt,
                                  std::int64_t wait_byte) {
  using Clock = std::chrono::steady_clock;
  if (attempts < 1) return false;
  // The wait byte, while this thread holds it.
  struct TWaitByte {
    TFileHandler& file;
    const std::int64_t offset;
    bool held = false;
    void Take() {
      if (held || offset < 0) return;
      const TLockRefusal refused = LastLockRefusal();
      held = file.file_object_->LockRange(file.handle_id_, offset, 1);
      LastLockRefusal() = refused;
    }
    ~TWaitByte() {
      if (held && file.is_open_) file.file_object_->UnlockRange(offset, 1);
    }
  } announced{*this, wait_byte};
  const auto since = Clock::now();
  const auto pause = std::chrono::milliseconds(std::max(pause_ms, 0));
  // The time `attempts` calls `pause_ms` apart would take: a waiter woken
  // early by this process tries again at once without shortening it.
  const auto deadline = since + pause * (attempts - 1);
  // The ask is the thread's while the attempts run (one at a time: an
  // attempt takes a lock, it does not ask for another); the thread leaves
  // the file's queue of waiters when it stops asking.
  struct TAskScope {
    TLockAsk& ask = CurrentLockAsk();
    const TLockAsk outer = ask;
    ~TAskScope() {
      ask = outer;
      TRangeWaiter& waiter = ThreadRangeWaiter();
      if (waiter.queue != nullptr) waiter.queue->Dequeue(waiter);
    }
  } scope;
  scope.ask = {true, true, since};
  for (int done = 0; is_open_;) {
    LastLockRefusal() = {};
    if (attempt()) return true;
    ++done;
    // What the thread parked goes before it waits: the range refused may
    // be one of them, or held by someone who waits for one.
    TRangeParking* parking = TRangeParking::Current();
    if (parking != nullptr && parking->Release()) continue;
    const TLockRefusal refused = LastLockRefusal();
    const bool in_process = refused.file == file_object_.get() && refused.in_process;
    // Held in this process, the time allowed is the only bound: its first
    // wait may have lasted all of it, and the attempts left are not made
    // once more each a pause apart (that doubled every wait).
    if (Clock::now() >= deadline && (done >= attempts || in_process)) return false;
    if (in_process) {
      // Held in this process: woken when it is released, or when the time
      // allowed is over (at least a pause). Giving way to an earlier waiter
      // lasts a pause at most.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      const auto wait = refused.gave_way ? pause : std::max(pause, left);
      scope.ask.give_way = file_object_->WaitForRange(refused.start, refused.end - refused.start + 1,
                                                      static_cast<int>(std::min<std::int64_t>(wait.count(), INT32_MAX)),
                                                      since);
    } else {
      // Held by another process: it is told that a writer waits (the
      // refused range is this file's), and the wake-ups this thread owes go
      // first.
      if (refused.file == file_object_.get()) announced.Take();
      if (lock_detail::t_wakes_pending) lock_detail::RunPendingWakes();
      std::this_thread::sleep_for(pause);
    }
  }
  return false;
}

bool TFileHandler::Exists() const {
  TFileList* registry = FileRegistry();
  return registry != nullptr && registry->FileExists(file_name_, in_memory_);
}

TFileObjectLock TFileHandler::LockFile() const {
  return is_open_ ? TFileObjectLock(file_object_) : TFileObjectLock();
}

}  // namespace engine
