// The rollback journal of a table (rollback_journal.h): the writer side.
//
// Journal file "<table>.JNL", beside the table's ".DAT", little-endian:
//
//   header
//     0   8  magic "GVJRNL\r\n"
//     8   4  format version (1)
//    12   4  nonce: a random number of this journal, mixed into every
//            checksum, so that no image of an earlier journal is taken
//    16   8  length of the .DAT when the journal began
//    24   8  length of the .IDX, -1 while the table writes a new index
//            file beside it (the .IDX itself is then not covered)
//    32   8  length of the .BLB, -1 when the table has no blob file
//    40   2  t: length of the name of the transaction journal the flush
//            belongs to (transaction_journal.h); 0: the flush is the
//            table's own
//    42   6  reserved (0)
//    48   2  n: length of the table's name (its .DAT's name without folder
//            and extension, the table's identity)
//    50   n  the name (Windows-1252)
//  50+n   t  the transaction journal's file name (its full path when it
//            lies in another folder)
//  50+n+t 4  CRC-32 of bytes 0 .. 49+n+t
//
// A journal that names a transaction journal is rolled back only while
// that file is still there; once it is gone (the transaction committed)
// the journal is ended instead.
//
//   then one record per saved region, in the order they were saved:
//     0   1  file: 0 .DAT, 1 .IDX, 2 .BLB
//     1   3  reserved (0)
//     4   8  position of the region in that file
//    12   4  m: bytes of the region (1 .. 65536)
//    16   4  CRC-32, seeded with the nonce, of bytes 0 .. 15 and the image
//    20   m  the region's bytes before the flush changed them
//
// Only regions inside a file's old length are saved, each byte once (the
// first image is the one from before the flush); what a flush appends is
// undone by cutting the file back to its old length. A staged write (see
// below) saves only the runs of bytes it changes, compared with what the
// file holds (runs fewer than a record header apart make one region): a
// byte it leaves as it is keeps its content from before the flush, and a
// later write that changes it saves it then.
//
// Order of a flush: the header goes out with the first images; each image
// is appended before the write that overwrites it. The table writes of a
// flush (WriteBuffers) wait in memory until its images are appended:
// without the forced flush the header and every image of the flush go out
// in one journal write, then the table writes follow (a flush of more than
// kMostStagedBytes goes in parts, each part's images before its writes);
// with it each write's images go out as the write is staged, the journal
// is flushed to disk once (and the folder once, for the new file's name),
// and then the writes are made. Without the forced flush, what a staged
// write puts past the file's old length (and past every write of that file
// still waiting) needs no image and does not wait: it is written at once,
// the header (with the images waiting so far) reaching the journal file
// before the first such write, so that a recovery cuts it away. A write
// outside a flush sends its images (and the header, when it is the first)
// in one write before itself.
// Commit: (forced) flush the table files, overwrite the whole header with
// zeros (flushed when forced): the header is void, the journal has ended.
// The file keeps its bytes (a cut costs the system far more than the write,
// and the next flush would grow the file again) and the writer lets go of
// its exclusive hold, keeping the handle; the next flush that finds the
// file as it left it writes through that handle (no open, close or hold
// per flush: the index write range it runs under keeps every other writer
// and recovery out) its own header, with a new nonce, over the void one. Each field of the void
// header is zero, its checksum too: a part of the next header written over
// it (the magic, which every header shares) never makes a whole header of
// the old bytes. The images of earlier journals that lie behind the new
// ones fail their checksum (another nonce) and end the images. The table's
// close removes the ended file. An empty journal, or one whose header is
// torn or void, was left before any table byte changed (or after the
// commit) and is ignored; a torn record ends the images, since its write
// never began.
#include "engine/core/storage/rollback_journal.h"


#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "engine/base/errors.h"
#include "engine/core/storage/journal_runs.h"
#include "engine/core/storage/rollback_journal_internal.h"
#include "engine/core/storage/table_context.h"
#include "engine/core/storage/transaction_journal.h"
#include "engine/files/file_objects.h"
#include "engine/files/support.h"

namespace engine {

using namespace journal_detail;

namespace {

// A write within one page of the system's file cache is made whole or not
// at all by a process that dies (the system copies a page at a time, and
// a killed process stops only between pages).
constexpr std::int64_t kAtomicWriteBytes = 4096;

// A recovery may hold a committed (empty) journal open for a moment.
constexpr int kCreateAttempts = 200;
constexpr int kCreateSleepMs = 3;

// Takes a handle's write guard away for one write and gives it back.
struct TUnguardedWrite {
  TFileHandler& handle;
  TFileWriteGuard* const guard = handle.WriteGuard();
  explicit TUnguardedWrite(TFileHandler& file) : handle(file) { handle.SetWriteGuard(nullptr); }
  ~TUnguardedWrite() { handle.SetWriteGuard(guard); }
  TUnguardedWrite(const TUnguardedWrite&) = delete;
  TUnguardedWrite& operator=(const TUnguardedWrite&) = delete;
};

std::uint32_t NewNonce() {
  static thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint32_t>(generator());
}

}  // namespace

TRollbackJournal::~TRollbackJournal() { Detach(); }

void TRollbackJournal::Attach(std::string journal_path, const TJournalFiles& files) {
  Detach();
  path_ = std::move(journal_path);
  files_ = files;
  lengths_known_ = false;
  for (TFileHandler* file : files_) {
    if (file != nullptr && file->IsOpen()) file->SetWriteGuard(this);
  }
  attached_ = true;
}

void TRollbackJournal::Detach() noexcept {
  abandoned_ = false;
  transaction_ = nullptr;
  if (!attached_) return;
  for (TFileHandler* file : files_) {
    if (file != nullptr && file->WriteGuard() == this) file->SetWriteGuard(nullptr);
  }
  // A journal still running stays on disk: its images are what the next
  // opener needs.
  DropStaged();
  journal_.Close();
  file_held_ = false;
  running_ = false;
  attached_ = false;
  lengths_known_ = false;
  kept_checked_ = false;
  files_ = {};
}

void TRollbackJournal::ExcludeFile(std::size_t which, bool excluded) {
  if (which >= kJournalFileCount) return;
  if (running_ && excluded_[which] != excluded) table_.Fail(ENGINE_INTERNALLIMIT);
  if (excluded_[which] != excluded) lengths_known_ = false;
  excluded_[which] = excluded;
}

std::int64_t TRollbackJournal::OldLength(std::size_t which) {
  TFileHandler* file = files_[which];
  if (file == nullptr || !file->IsOpen() || excluded_[which]) return -1;
  // The same file object as at the last commit (not a file opened anew
  // since) and no change from elsewhere: the length it left.
  if (lengths_known_ && lengths_[which] >= 0 && length_objects_[which].lock() == file->FileObject()) {
    return lengths_[which];
  }
  // Another session of this process wrote the file last (a server's): the
  // length its writes left, without a look at the file. Every write that
  // makes a file longer writes its header, whose change counter moves.
  return file->WriterSize(file->HeadWrittenHere());
}

void TRollbackJournal::TrackLength(std::size_t which, std::int64_t position, std::int32_t count) {
  std::int64_t& length = lengths_[which];
  length = count == 0 ? position : std::max(length, position + count);
}

void TRollbackJournal::KeepLengths() {
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    TFileHandler* file = files_[i];
    const bool covered = old_lengths_[i] >= 0 && file != nullptr && file->IsOpen();
    length_objects_[i] = covered ? std::weak_ptr<TAbstractFile>(file->FileObject()) : std::weak_ptr<TAbstractFile>();
    if (!covered) lengths_[i] = -1;
  }
  lengths_known_ = true;
}

void TRollbackJournal::Start() {
  // A journal left on disk by a failed rollback is rolled back before
  // anything else is journaled in its file.
  if (abandoned_) table_.Fail(ENGINE_FILECORRUPT);
  // A flush of a transaction over several tables names its transaction
  // journal, made (once per commit) before this header can reach the file.
  transaction_name_.clear();
  if (transaction_ != nullptr) {
    transaction_name_ = transaction_->Reference(path_, table_.Settings().ForceBufferFlush);
    if (transaction_name_.size() > kMaxTransactionNameLength) table_.Fail(ENGINE_INTERNALLIMIT);
  }
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    old_lengths_[i] = OldLength(i);
    lengths_[i] = old_lengths_[i];
    written_[i] = false;
    saved_[i].Clear();
  }
  // Known again only once this flush commits.
  lengths_known_ = false;
  // The ended file of an earlier flush is taken again, through the handle
  // kept open since (when no one took the file meanwhile) or made anew;
  // only a new one needs its name made durable (with the forced flush).
  // A flush runs where no other writer can (write lock, transaction lock
  // or exclusive open), so an ended file judged here is used as it is: the
  // header below goes over the void one, no cut. Nor is its exclusive hold
  // taken back: the lock the flush runs under keeps out every other writer
  // and every recovery (which takes the index file's write range before it
  // looks at a journal), for as long as the journal runs.
  bool new_file = false;
  const bool checked = kept_checked_ || KeptFileIdle(false);
  kept_checked_ = false;
  file_held_ = false;
  const bool kept = journal_.IsOpen() && (checked ? journal_.UseKeptFile() : journal_.RetakeFile(false));
  file_held_ = kept && !checked;
  if (!kept) {
    journal_.Close();
    journal_.SetFileName(path_);
    new_file = table_.Settings().ForceBufferFlush && DiskFileSizeAsNamed(path_) < 0;
    for (int attempt = 1;; ++attempt) {
      try {
        journal_.CreateFile();
        file_held_ = true;
        break;
      } catch (const EEngineError& e) {
        if (e.ErrorCode() != ENGINE_OSEACCES || attempt >= kCreateAttempts) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kCreateSleepMs));
    }
  }
  nonce_ = NewNonce();
  // The table's name is worked out again only when the data file's name
  // changed since the last flush.
  if (name_of_ != files_[0]->FileName()) {
    name_of_ = files_[0]->FileName();
    name_ = ExtractFileNameNoExt(name_of_, ".DAT").substr(0, kMaxNameLength);
  }
  // The header goes out with the first write's images (WritePending),
  // built where it waits.
  const std::string& transaction = transaction_name_;
  const std::size_t named = name_.size() + transaction.size();
  const std::size_t header_size = kFixedHeaderSize + 2 + named + 4;
  pending_.assign(header_size, 0);
  std::uint8_t* header = pending_.data();
  std::copy(kMagic.begin(), kMagic.end(), header);
  PutU32(&header[8], kVersion);
  PutU32(&header[12], nonce_);
  for (std::size_t i = 0; i < kJournalFileCount; ++i) PutI64(&header[16 + 8 * i], old_lengths_[i]);
  header[40] = static_cast<std::uint8_t>(transaction.size() & 0xFF);
  header[41] = static_cast<std::uint8_t>(transaction.size() >> 8);
  header[48] = static_cast<std::uint8_t>(name_.size());
  header[49] = 0;
  std::memcpy(&header[50], name_.data(), name_.size());
  if (!transaction.empty()) std::memcpy(&header[50 + name_.size()], transaction.data(), transaction.size());
  PutU32(&header[50 + named], Checksum(0, header, 50 + named));
  pending_at_ = 0;
  header_written_ = false;
  end_ = static_cast<std::int64_t>(header_size);
  header_size_ = header_size;
  saved_bytes_ = 0;
  changed_none_ = true;
  changed_many_ = false;
  last_unjournaled_ = false;
  running_ = true;
  unsynced_ = true;
  if (new_file && !FlushDiskFolder(path_)) table_.Fail(ENGINE_WRITEERR);
}

void TRollbackJournal::WritePending() {
  if (pending_.empty()) return;
  struct TClear {
    std::vector<std::uint8_t>& bytes;
    ~TClear() { bytes.clear(); }
  } clear{pending_};
  TFileObjectLock hold = journal_.LockFile();
  journal_.Seek(kSeekFromBeginning, pending_at_);
  journal_.Write(pending_.data(), static_cast<std::int32_t>(pending_.size()));
  header_written_ = true;
}

std::size_t TRollbackJournal::Which(const TFileHandler& file) const {
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    if (files_[i] == &file) return excluded_[i] ? kJournalFileCount : i;
  }
  return kJournalFileCount;
}

void TRollbackJournal::BeforeWrite(TFileHandler& file, std::int64_t position, std::int32_t count) {
  if (restoring_) return;
  const std::size_t which = Which(file);
  if (which == kJournalFileCount) return;
  if (!running_) Start();
  written_[which] = true;
  TrackLength(which, position, count);
  // A staged write's images wait for its bytes (TakeWrite, right after):
  // only the bytes it changes are saved.
  if (staging_ && count > 0) return;
  SaveImages(which, position, count, nullptr);
}

void TRollbackJournal::SaveImages(std::size_t which, std::int64_t position, std::int32_t count,
                                  const std::uint8_t* bytes) {
  const std::int64_t old_length = old_lengths_[which];
  const std::int64_t to = count == 0 ? old_length : std::min(position + count, old_length);
  // A cut, or a write not compared with what it overwrites.
  if (bytes == nullptr) changed_many_ = true;
  if (position < to) {
    try {
      SaveRange(which, position, to, bytes);
    } catch (...) {
      // What was saved so far still goes to the file, as if written one by one.
      try {
        WritePending();
      } catch (...) {
        // The first failure is the one to report.
      }
      throw;
    }
  }
  // A flush staged without forced flush sends the images of all its writes
  // in one write, ahead of its table writes (WriteStagedWrites).
  if (defer_images_) return;
  // What this write needs saved reaches the journal file in one write.
  WritePending();
  // A staged write waits for WriteStaged, which syncs once.
  if (!staging_) SyncIfForced();
}

bool TRollbackJournal::TakeWrite(TFileHandler& file, std::int64_t position, const void* bytes, std::int32_t count,
                                 bool held) {
  if (!staging_ || restoring_ || !running_) return false;
  const std::size_t which = Which(file);
  if (which == kJournalFileCount) return false;
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  // Its images first (BeforeWrite left them to this call), before a part
  // of the flush goes out below.
  compared_whole_ = false;
  if (count > 0) SaveImages(which, position, count, from);
  // Compared whole: what the file holds there stays as it is until the
  // write is made (a waiting write that changes those bytes first saved
  // them, and then this one was not compared whole).
  const bool compared = compared_whole_ && position + count <= old_lengths_[which];
  std::int32_t staged = count;
  if (count > 0 && defer_images_) {
    // What lies past the file's old length and past every waiting write of
    // the file saves nothing: it goes out now, without a copy.
    const std::int64_t end = position + count;
    const std::int64_t direct = std::max({position, old_lengths_[which], staged_reach_[which]});
    if (direct < end) {
      WriteThrough(which, direct, from + (direct - position), static_cast<std::int32_t>(end - direct));
      staged = static_cast<std::int32_t>(direct - position);
      if (staged == 0) return true;
    }
  }
  // Bytes the caller holds for the flush wait where they are; others are
  // copied.
  const std::size_t offset = staged_bytes_.size();
  const bool keep_pointer = held && staged > 0;
  if (keep_pointer) {
    staged_held_bytes_ += static_cast<std::size_t>(staged);
  } else if (staged > 0) {
    staged_bytes_.insert(staged_bytes_.end(), from, from + staged);
  }
  TStagedWrite& write = staged_.emplace_back(TStagedWrite{which, position, offset, staged});
  if (keep_pointer) write.held = from;
  if (compared && staged == count) {
    write.changed_begin = static_cast<std::int32_t>(std::min(compared_first_, compared_end_) - position);
    write.changed_end = static_cast<std::int32_t>(compared_end_ - position);
    if (write.changed_end < write.changed_begin) write.changed_end = write.changed_begin;
  }
  // A waiting cut reaches every later position of the file.
  staged_reach_[which] = count == 0 ? std::numeric_limits<std::int64_t>::max()
                                    : std::max(staged_reach_[which], position + staged);
  // Without forced flush nothing waits for a sync: a large flush goes out
  // in parts, each one's images before its writes.
  if (defer_images_ && staged_bytes_.size() + staged_held_bytes_ >= kMostStagedBytes) WriteStagedWrites();
  return true;
}

void TRollbackJournal::WriteThrough(std::size_t which, std::int64_t position, const std::uint8_t* bytes,
                                    std::int32_t count) {
  // The header (the old length a recovery cuts the file back to) reaches
  // the journal file first, with the images waiting so far.
  if (!header_written_) WritePending();
  WriteUnguarded(which, position, bytes, count);
}

void TRollbackJournal::WriteUnguarded(std::size_t which, std::int64_t position, const std::uint8_t* bytes,
                                      std::int32_t count) {
  TFileHandler& handle = *files_[which];
  TUnguardedWrite unguarded{handle};
  TFileObjectLock hold = handle.LockFile();
  if (handle.Seek(kSeekFromBeginning, position) != position) table_.Fail(ENGINE_WRITEERR);
  handle.Write(bytes, count);
}

void TRollbackJournal::BeginStaging() {
  if (!attached_) return;
  staging_ = true;
  defer_images_ = !table_.Settings().ForceBufferFlush;
}

void TRollbackJournal::WriteStaged() {
  // Without forced flush nothing of the flush went out yet, unless a part
  // of a large one or a write past the old length did.
  const bool deferred = defer_images_;
  staging_ = false;
  defer_images_ = false;
  if (deferred && WriteUnjournaled()) return;
  WriteStagedWrites();
}

void TRollbackJournal::SetSignalBytes(std::size_t which, TSpans spans) {
  if (which >= kJournalFileCount) return;
  std::sort(spans.begin(), spans.end());
  signal_bytes_[which] = std::move(spans);
  unjournaled_allowed_ = true;
}

void TRollbackJournal::NoteChangedRun(std::size_t which, std::int64_t from, std::int64_t to, const std::uint8_t* was,
                                      const std::uint8_t* now) {
  if (changed_many_) return;
  // The parts of the run between the signal bytes that differ.
  std::int64_t first = -1;
  std::int64_t last = -1;
  const auto look = [&](std::int64_t begin, std::int64_t end) {
    if (begin >= end) return;
    const auto offset = static_cast<std::size_t>(begin - from);
    if (std::memcmp(was + offset, now + offset, static_cast<std::size_t>(end - begin)) == 0) return;
    if (first < 0) first = begin;
    last = end;
  };
  std::int64_t at = from;
  for (const auto& [signal_from, signal_to] : signal_bytes_[which]) {
    if (signal_to <= at) continue;
    if (signal_from >= to) break;
    look(at, signal_from);
    at = std::max(at, signal_to);
  }
  look(at, to);
  if (first < 0) return;
  if (changed_none_) {
    changed_none_ = false;
    changed_file_ = which;
    changed_from_ = first;
    changed_to_ = last;
  } else if (changed_file_ != which) {
    changed_many_ = true;
    return;
  } else {
    changed_from_ = std::min(changed_from_, first);
    changed_to_ = std::max(changed_to_, last);
  }
  if (changed_from_ / kAtomicWriteBytes != (changed_to_ - 1) / kAtomicWriteBytes) changed_many_ = true;
}

bool TRollbackJournal::WriteUnjournaled() {
  if (!unjournaled_allowed_ || !running_ || held_ || header_written_ || changed_many_ || staged_.empty()) {
    return false;
  }
  // The write that holds the changed span, when there is one: it must hold
  // all of it, be the only write that touches it, and no later write may
  // touch its bytes (it goes last).
  std::size_t holder = staged_.size();
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    const TStagedWrite& write = staged_[i];
    if (write.count <= 0) return false;
    if (changed_none_ || write.file != changed_file_) continue;
    const std::int64_t end = write.position + write.count;
    if (end <= changed_from_ || write.position >= changed_to_) continue;
    if (holder != staged_.size() || write.position > changed_from_ || end < changed_to_) return false;
    holder = i;
  }
  if (!changed_none_ && holder == staged_.size()) return false;
  if (holder != staged_.size()) {
    const TStagedWrite& held = staged_[holder];
    for (std::size_t i = holder + 1; i < staged_.size(); ++i) {
      const TStagedWrite& write = staged_[i];
      if (write.file == held.file && write.position < held.position + held.count &&
          held.position < write.position + write.count) {
        return false;
      }
    }
  }
  // A write that fails leaves the images waiting: the rollback sends them
  // to the journal file and puts them back.
  WriteStagedLast(holder);
  // The journal file keeps what the last commit left in it; the images wait
  // aside for a rollback (a failed sync at the commit), and the commit
  // (which still syncs the files when asked to) has no header to void.
  unjournaled_images_.swap(pending_);
  pending_.clear();
  last_unjournaled_ = true;
  return true;
}

void TRollbackJournal::WriteStagedWrites() {
  try {
    WritePending();
  } catch (...) {
    ClearStagedWrites();
    throw;
  }
  if (staged_.empty()) return;
  SyncIfForced();
  // The images are saved: the writes go past the guard, straight to the
  // files.
  WriteStagedLast(staged_.size());
}

void TRollbackJournal::WriteStagedLast(std::size_t last) {
  restoring_ = true;
  try {
    if (last < staged_.size()) {
      // A flush without the journal file: its writes as they were staged,
      // in the order that keeps it whole (see WriteUnjournaled).
      for (std::size_t i = 0; i < staged_.size(); ++i) {
        if (i != last) WriteStagedWrite(staged_[i]);
      }
      WriteStagedWrite(staged_[last]);
    } else {
      // Every image of these writes is saved: a write cut short leaves
      // bytes a recovery puts back, and may be joined with its neighbours.
      for (std::size_t i = 0; i < staged_.size();) i = WriteStagedJoined(i);
    }
  } catch (...) {
    restoring_ = false;
    ClearStagedWrites();
    throw;
  }
  restoring_ = false;
  ClearStagedWrites();
}

void TRollbackJournal::WriteStagedWrite(const TStagedWrite& write) {
  WriteUnguarded(write.file, write.position, write.count > 0 ? StagedBytes(write) : nullptr, write.count);
}

namespace {

// The part of a write of `count` bytes at `position` that changes what the
// file holds there now, as offsets into the bytes (begin == end: nothing);
// the whole write when its mapping does not show those bytes. Only its two
// ends are looked for, from either side (a page's write mostly begins and
// ends with a changed byte).
TChangedRun ChangedPart(const TAbstractFile* object, std::int64_t position, const std::uint8_t* bytes,
                        std::int32_t count) {
  const auto size = static_cast<std::size_t>(count);
  const std::uint8_t* now = object != nullptr ? object->MappedBytes(position, count) : nullptr;
  if (now == nullptr) return {0, size, size};
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  std::size_t begin = 0;
  while (begin + 8 <= size && word(now + begin) == word(bytes + begin)) begin += 8;
  while (begin < size && now[begin] == bytes[begin]) ++begin;
  std::size_t end = size;
  while (end >= begin + 8 && word(now + end - 8) == word(bytes + end - 8)) end -= 8;
  while (end > begin && now[end - 1] == bytes[end - 1]) --end;
  return {begin, end, size};
}

}  // namespace

std::size_t TRollbackJournal::WriteStagedJoined(std::size_t first) {
  const TStagedWrite& head = staged_[first];
  if (head.count <= 0) {
    WriteStagedWrite(head);
    return first + 1;
  }
  // The writes before this one are made, and no one else writes the file
  // (the flush runs under the table's write lock or its exclusive open):
  // its shared mapping shows what the file holds now. A write's bytes that
  // agree with it are left out, and the following writes of the same file
  // that begin at most kMostJoinedGap bytes after the last one's changed
  // part go in the same write, the bytes between taken from the mapping.
  // Every byte it writes is then a staged one or the one already there, as
  // if the writes had been made one by one. Writes the file takes in place
  // (stores through its mapping) are joined only where they touch: the
  // bytes between would be copied twice for nothing.
  const TAbstractFile* object = files_[head.file]->FileObject().get();
  // With the forced flush every page made dirty goes to the disk before
  // the flush ends: only writes that touch are joined then.
  const std::int64_t most_gap = table_.Settings().ForceBufferFlush ? 0 : kMostJoinedGap;
  struct TPart {
    std::int64_t position;
    const std::uint8_t* bytes;
    std::int32_t count;
  };
  TPart parts[8];
  std::size_t part_count = 0;
  std::size_t next = first;
  std::int64_t reach = 0;
  for (; next < staged_.size() && part_count < std::size(parts); ++next) {
    const TStagedWrite& write = staged_[next];
    if (write.file != head.file || write.count <= 0) break;
    // The mapping shows what a later write meets only outside the bytes
    // joined before it.
    if (part_count > 0 && write.position < reach) break;
    const std::uint8_t* bytes = StagedBytes(write);
    const TChangedRun changed =
        write.changed_end >= 0
            ? TChangedRun{static_cast<std::size_t>(write.changed_begin), static_cast<std::size_t>(write.changed_end),
                          static_cast<std::size_t>(write.count)}
            : ChangedPart(object, write.position, bytes, write.count);
    // Nothing to change: no write at all.
    if (changed.begin == changed.end) continue;
    const TPart part{write.position + static_cast<std::int64_t>(changed.begin), bytes + changed.begin,
                     static_cast<std::int32_t>(changed.end - changed.begin)};
    if (part_count > 0) {
      const std::int64_t gap = part.position - reach;
      const std::int64_t joined = part.position + part.count - parts[0].position;
      if (gap > most_gap || joined > kMostJoinedBytes ||
          (gap > 0 && (object == nullptr || object->MappedBytes(reach, static_cast<std::int32_t>(gap)) == nullptr ||
                       files_[head.file]->WritesInPlace(parts[0].position, joined)))) {
        break;
      }
    }
    parts[part_count++] = part;
    reach = part.position + part.count;
  }
  if (part_count == 0) return std::max(next, first + 1);
  if (part_count == 1) {
    WriteUnguarded(head.file, parts[0].position, parts[0].bytes, parts[0].count);
    return next;
  }
  const std::int64_t from = parts[0].position;
  // Grown only (never filled again for a shorter write).
  if (joined_.size() < static_cast<std::size_t>(reach - from)) joined_.resize(static_cast<std::size_t>(reach - from));
  std::int64_t at = from;
  for (std::size_t i = 0; i < part_count; ++i) {
    const TPart& part = parts[i];
    if (part.position > at) {
      std::memcpy(joined_.data() + (at - from), object->MappedBytes(at, static_cast<std::int32_t>(part.position - at)),
                  static_cast<std::size_t>(part.position - at));
    }
    std::memcpy(joined_.data() + (part.position - from), part.bytes, static_cast<std::size_t>(part.count));
    at = part.position + part.count;
  }
  WriteUnguarded(head.file, from, joined_.data(), static_cast<std::int32_t>(reach - from));
  return next;
}

void TRollbackJournal::DropStaged() noexcept {
  staging_ = false;
  defer_images_ = false;
  ClearStagedWrites();
}

void TRollbackJournal::ClearStagedWrites() noexcept {
  staged_.clear();
  staged_bytes_.clear();
  staged_held_bytes_ = 0;
  staged_reach_.fill(0);
}

void TRollbackJournal::SaveRange(std::size_t file, std::int64_t from, std::int64_t to, const std::uint8_t* bytes) {
  auto& saved = saved_[file];
  // The new bytes of position p are bytes[p - first].
  const std::int64_t first = from;
  // Walk the gaps of [from, to) between the ranges saved already.
  std::size_t it = saved.UpperBound(from);
  // A write over bytes saved already: what it changes there is not looked
  // at, so the flush keeps its journal.
  compared_whole_ = bytes != nullptr;
  compared_first_ = to;
  compared_end_ = from;
  if ((it < saved.Size() && saved[it].start < to) || (it > 0 && saved[it - 1].end > from)) {
    changed_many_ = true;
    compared_whole_ = false;
  }
  if (it > 0 && saved[it - 1].end > from) from = saved[it - 1].end;
  while (from < to) {
    const std::int64_t gap_end = it < saved.Size() ? std::min(to, saved[it].start) : to;
    while (from < gap_end) {
      const auto piece = static_cast<std::int32_t>(std::min<std::int64_t>(gap_end - from, kMaxImageBytes));
      const std::uint8_t* was = Image(*files_[file], from, piece);
      if (bytes == nullptr) {
        AppendImage(file, from, was, piece);
        saved.Mark(from, from + piece);
      } else {
        // Only the runs the write changes: every other byte of the piece
        // keeps its content, which is still the one from before the flush.
        const std::uint8_t* now = bytes + (from - first);
        const auto count = static_cast<std::size_t>(piece);
        for (std::size_t at = 0; at < count;) {
          const TChangedRun run = NextChangedRun(was, now, at, count, kImageHeaderSize);
          if (run.begin == run.end) break;
          const auto start = from + static_cast<std::int64_t>(run.begin);
          const auto end = from + static_cast<std::int64_t>(run.end);
          AppendImage(file, start, was + run.begin, static_cast<std::int32_t>(run.end - run.begin));
          saved.Mark(start, end);
          compared_first_ = std::min(compared_first_, start);
          compared_end_ = end;
          NoteChangedRun(file, start, end, was + run.begin, now + run.begin);
          at = run.next;
        }
      }
      from += piece;
    }
    it = saved.UpperBound(from);
    if (it > 0 && saved[it - 1].end > from) from = saved[it - 1].end;
  }
}

const std::uint8_t* TRollbackJournal::Image(TFileHandler& handle, std::int64_t from, std::int32_t count) {
  // Mostly the bytes the flush's buffers were read from, in the file's
  // mapping: looked at there without a copy.
  if (const std::shared_ptr<TAbstractFile>& object = handle.FileObject()) {
    if (const std::uint8_t* mapped = object->MappedBytes(from, count)) return mapped;
  }
  // Grown only: a shorter piece leaves the rest as it is.
  if (buffer_.size() < static_cast<std::size_t>(count)) buffer_.resize(static_cast<std::size_t>(count));
  ReadImage(handle, from, buffer_.data(), count);
  return buffer_.data();
}

void TRollbackJournal::ReadImage(TFileHandler& handle, std::int64_t from, std::uint8_t* into, std::int32_t count) {
  // A page at a time: the file's mapping serves each without a system call.
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t part = std::min(count - done, kMappedReadBytes);
    handle.ReadAt(from + done, into + done, part);
    done += part;
  }
}

void TRollbackJournal::AppendImage(std::size_t file, std::int64_t position, const std::uint8_t* bytes,
                                   std::int32_t count) {
  // The record's first 16 bytes go in 4 bytes late, right before the
  // image, so that one checksum pass covers both; then they move to their
  // place, and the checksum takes the 4 bytes they leave.
  static_assert(kImageHeaderSize == 16 + 4);
  std::array<std::uint8_t, kImageHeaderSize> record{};
  std::uint8_t* const head = record.data() + 4;
  head[0] = static_cast<std::uint8_t>(file);
  PutI64(&head[4], position);
  PutU32(&head[12], static_cast<std::uint32_t>(count));
  // Written by WritePending, with the other images of the same write.
  if (pending_.empty()) pending_at_ = end_;
  // Room first (growing as the vector would), so that the record goes in
  // whole or not at all.
  const std::size_t at = pending_.size();
  const std::size_t needed = at + kImageHeaderSize + static_cast<std::size_t>(count);
  if (pending_.capacity() < needed) pending_.reserve(std::max(needed, 2 * pending_.capacity()));
  pending_.insert(pending_.end(), record.begin(), record.end());
  pending_.insert(pending_.end(), bytes, bytes + count);
  std::uint8_t* const placed = pending_.data() + at;
  const std::uint32_t crc = Checksum(nonce_, placed + 4, 16 + static_cast<std::size_t>(count));
  std::memmove(placed, placed + 4, 16);
  PutU32(placed + 16, crc);
  end_ += static_cast<std::int64_t>(kImageHeaderSize) + count;
  saved_bytes_ += count;
  unsynced_ = true;
}

void TRollbackJournal::SyncIfForced() {
  if (!unsynced_ || !table_.Settings().ForceBufferFlush) return;
  journal_.Flush();
  unsynced_ = false;
}

void TRollbackJournal::Commit(bool sync) {
  WriteStaged();
  if (!running_ || held_) return;
  if (sync) {
    for (std::size_t i = 0; i < kJournalFileCount; ++i) {
      if (written_[i] && files_[i] != nullptr && files_[i]->IsOpen()) files_[i]->Flush();
    }
  }
  if (!last_unjournaled_) {
    {
      // One small write ends the journal: its header zeroed.
      static constexpr std::array<std::uint8_t, kMostHeaderBytes> kVoidHeader{};
      TFileObjectLock hold = journal_.LockFile();
      journal_.Seek(kSeekFromBeginning, 0);
      journal_.Write(kVoidHeader.data(), static_cast<std::int32_t>(header_size_));
    }
    if (sync) journal_.Flush();
  }
  KeepLengths();
  Remove();
}

void TRollbackJournal::Prepare(bool sync) {
  WriteStaged();
  if (!running_ || !sync) return;
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    if (written_[i] && files_[i] != nullptr && files_[i]->IsOpen()) files_[i]->Flush();
    written_[i] = false;
  }
}

void TRollbackJournal::Rollback() {
  DropStaged();
  if (!running_) return;
  // Images still waiting guard writes that were never made: the files
  // hold those bytes as they were. Nothing is written to the journal file
  // here (the disk may be full): a flush made without it puts its images
  // back from memory, any other from the file, which holds the image of
  // every write made (and the header, written before the first of them).
  pending_.clear();
  restoring_ = true;
  try {
    if (last_unjournaled_) {
      last_unjournaled_ = false;
      TJournalHeader header;
      if (!ParseJournalHeader(unjournaled_images_.data(), unjournaled_images_.size(), header)) {
        table_.Fail(ENGINE_READERR);
      }
      ApplyJournalBytes(unjournaled_images_, header, files_);
    } else if (header_written_) {
      TJournalHeader header;
      if (!ReadJournalHeader(journal_, header)) table_.Fail(ENGINE_READERR);
      ApplyJournal(journal_, header, files_);
    }
  } catch (...) {
    restoring_ = false;
    throw;
  }
  restoring_ = false;
  {
    TFileObjectLock hold = journal_.LockFile();
    journal_.Seek(kSeekFromBeginning, 0);
    journal_.Write(nullptr, 0);
  }
  journal_.Flush();
  Remove();
}

void TRollbackJournal::Abandon() noexcept {
  DropStaged();
  pending_.clear();
  if (!running_) return;
  // A flush made without the journal file left its images in memory only:
  // the file gets them now if it can (else the flush's single page write
  // stays, which a dying process could have left as well).
  if (last_unjournaled_) {
    try {
      pending_.swap(unjournaled_images_);
      pending_at_ = 0;
      WritePending();
    } catch (...) {
      pending_.clear();
    }
  }
  last_unjournaled_ = false;
  held_ = false;
  abandoned_ = true;
  kept_checked_ = false;
  lengths_known_ = false;
  Remove();
  // The handle goes too, so that a recovery (which opens the file
  // exclusively) finds the journal.
  journal_.Close();
}

void TRollbackJournal::Remove() noexcept {
  running_ = false;
  unjournaled_images_.clear();
  for (auto& saved : saved_) saved.Clear();
  saved_bytes_ = 0;
  // The ended (or emptied) file stays for the next flush (see DeleteFile),
  // and so does the handle, without its hold: another writer (of this
  // process or another) may take the file meanwhile, and a recovery finds
  // no journal in it. A file used without its hold has none to let go.
  if (file_held_ && !journal_.ReleaseFile()) journal_.Close();
  file_held_ = false;
}

bool TRollbackJournal::KeptFileHoldsNone(std::int64_t size) {
  if (size == 0) return true;
  TJournalHeader header;
  return !ReadJournalHeader(journal_, header, size);
}

bool TRollbackJournal::KeptFileIdle(bool range_held) {
  kept_checked_ = false;
  if (running_) return false;
  if (range_held) {
    // No one cuts the file while the range is held: its header comes from
    // the mapping, and the look at the name is the only system call.
    std::array<std::uint8_t, kMostHeaderBytes> bytes{};
    const std::int64_t size = journal_.ReadKeptHead(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    TJournalHeader header;
    const auto got = static_cast<std::size_t>(std::min<std::int64_t>(size, kMostHeaderBytes));
    kept_checked_ = size >= 0 && !ParseJournalHeader(bytes.data(), got, header);
  } else {
    const std::int64_t size = journal_.KeptFileSize();
    kept_checked_ = size >= 0 && KeptFileHoldsNone(size);
  }
  // A dead writer's journal in the file, or the name taken elsewhere: the
  // handle goes, so that the recovery (which opens the file exclusively)
  // is not kept out by it, and the next flush makes its file by the name
  // (taking the kept file back would empty a journal still to roll back).
  if (!kept_checked_) {
    journal_.Close();
    file_held_ = false;
  }
  return kept_checked_;
}

bool TRollbackJournal::FileSpent() {
  if (running_ || path_.empty()) return false;
  const std::int64_t size = journal_.KeptFileSize();
  if (size >= 0) return KeptFileHoldsNone(size);
  return DiskFileSizeAsNamed(path_) == 0;
}

void TRollbackJournal::DeleteFile() noexcept {
  if (running_ || path_.empty()) return;
  kept_checked_ = false;
  bool ended = false;
  try {
    const std::int64_t size = journal_.KeptFileSize();
    ended = size > 0 && KeptFileHoldsNone(size);
  } catch (const EEngineError&) {
    // Not judged: left for the next opener.
  }
  journal_.Close();
  if (!ended && DiskFileSizeAsNamed(path_) != 0) return;
  TFileHandler file;
  file.SetFileName(path_);
  try {
    file.Delete();
  } catch (const EEngineError&) {
    // Held by a reader of it for a moment: the next close tidies it. An
    // ended journal is emptied meanwhile, as the files were before the
    // table's first flush (unless the reader holds it exclusively: a
    // recovery, which empties it itself).
    if (ended) EmptyFile(file);
  }
}

void TRollbackJournal::EmptyFile(TFileHandler& file) noexcept {
  try {
    file.Open();
    TFileObjectLock hold = file.LockFile();
    file.Seek(kSeekFromBeginning, 0);
    file.Write(nullptr, 0);
  } catch (const EEngineError&) {
    // Left as it is: an opener empties a journal with a void header.
  }
}

}  // namespace engine
