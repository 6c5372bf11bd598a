// The rollback journal of a table: what makes a flush of the table's buffers
// atomic on disk across its data, index and blob files.
//
// While a table is open for writing, its journal guards the three files'
// handles. The first write of a flush opens a journal file beside the table
// ("<table>.JNL") holding the files' lengths; before any region of a file
// that existed when the journal opened is overwritten (or cut away), its
// bytes go into the journal. When every buffer is written the table commits
// the journal: the journal file's header is made void (the file is emptied
// and removed when the table closes). A process that dies
// part-way leaves the journal behind, and the next process to open or lock
// the table for writing rolls it back first (see RecoverRollbackJournal):
// the table is again exactly as it was before the flush.
//
// A journal runs only under the table's index write range (the write lock,
// a transaction's commit) or its exclusive open, and a recovery takes that
// range before it looks at a journal's bytes: a journal it then finds
// running was left by a dead process. The file is created exclusively (the
// file layer's exclusive open: flock); between flushes the writer keeps the
// ended file's handle but not its hold (ReleaseFile), and a later flush that
// finds its ended file as it left it (KeptFileIdle) writes it without the
// hold: the range keeps everyone else out. Recovery runs under the table's
// write lock (or an exclusive open of the table), so that no other writer
// or reader meets the files half restored.
//
// With the session's forced flush, the journal reaches the disk (fsync)
// before the first byte of a table file changes (once per flush: the
// flush's writes wait until every image is saved) and the table files
// reach it before the journal ends; without it only the order of the
// writes is kept, which is enough for a process that dies, not for a power
// cut.
//
// The flushes of a commit over several tables keep their journals running
// until the transaction's commit point (transaction_journal.h); each
// journal names the transaction journal, and a recovery rolls it back only
// while that file stands. The byte layout of the journal file is described
// at the top of rollback_journal.cpp, which writes it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/storage/journal_saved_ranges.h"
#include "engine/files/file_layer.h"
#include "engine/files/file_write_stager.h"

namespace engine {

class TTableContext;
class TTransactionJournal;

// The table files a journal covers, in this order.
inline constexpr std::size_t kJournalFileCount = 3;  // data, index, blob
inline constexpr std::size_t kJournalDataFile = 0;
inline constexpr std::size_t kJournalIndexFile = 1;
using TJournalFiles = std::array<TFileHandler*, kJournalFileCount>;

class TRollbackJournal final : public TFileWriteStager {
 public:
  explicit TRollbackJournal(TTableContext& table) : table_(table) {}
  ~TRollbackJournal();
  TRollbackJournal(const TRollbackJournal&) = delete;
  TRollbackJournal& operator=(const TRollbackJournal&) = delete;

  // Starts guarding the open files (a null or closed file is not covered);
  // `journal_path` names the journal file. Detach (or the destructor) ends
  // the guard; a journal still running stays on disk for the next opener.
  void Attach(std::string journal_path, const TJournalFiles& files);
  void Detach() noexcept;
  bool Attached() const { return attached_; }
  // A flush is under way: the journal file exists and holds its images.
  bool Running() const { return running_; }

  void BeforeWrite(TFileHandler& file, std::int64_t position, std::int32_t count) override;
  bool TakeWrite(TFileHandler& file, std::int64_t position, const void* bytes, std::int32_t count,
                 bool held) override;
  bool Staging(const TFileHandler& file) const override {
    return staging_ && !restoring_ && Which(file) != kJournalFileCount;
  }

  // The writes of one flush wait in memory from BeginStaging to
  // WriteStaged, which then makes them, in their order. With the session's
  // forced flush each image reaches the journal file before the write it
  // guards, and WriteStaged puts the journal on disk once for every image
  // of the flush before the first table write. Without it the images wait
  // too and go out in one journal write ahead of the table writes (in parts
  // of kMostStagedBytes of table writes for a large flush); only what a
  // write appends (past the old length and every waiting write of its
  // file) goes out at once, after the journal's header. A held write
  // (TFileHandler::WriteHeld) waits as the caller's pointer, the others
  // as a copy. DropStaged forgets the waiting writes (a failed flush).
  void BeginStaging();
  void WriteStaged();
  void DropStaged() noexcept;

  // While the table's handle of file `which` names a work file (an index
  // file rebuilt beside the table), its writes are not journaled and the
  // journal records no length for it: a dead process leaves the work file,
  // which the next open removes, and the table's own file untouched. Set
  // between flushes only (9482 while a journal runs); Attach keeps it.
  void ExcludeFile(std::size_t which, bool excluded);

  // A held journal stays running across flushes: Commit does nothing until
  // Release, so that the flushes of a long run (a repair's rebuild) make
  // one change of the table on disk. Release only ends the hold; the
  // caller then commits or rolls back.
  void Hold() { held_ = true; }
  void Release() { held_ = false; }
  bool Held() const { return held_; }

  // The flush is complete: with `sync` the table files written are flushed
  // to disk first; then the journal ends (its header made void, flushed
  // with `sync`). Nothing when no journal runs or it is held.
  void Commit(bool sync);
  // Puts back every saved image and the files' lengths through the guarded
  // handles, then removes the journal. The caller drops its buffers. It
  // writes only over bytes the files held before the flush, and cuts: a
  // full disk does not keep it from its end. Images still waiting in
  // memory guard writes that were never made and are dropped (those of a
  // flush made without the journal file go back from memory).
  void Rollback();
  // A rollback failed: the journal stays on disk as it is, for the next
  // opener (or this table's next write lock, or its next flush) to roll
  // back; this journal lets go of it and no longer runs. Never raises.
  void Abandon() noexcept;
  // Abandon left the journal on disk and no recovery has taken it since.
  bool Abandoned() const { return abandoned_; }
  void ForgetAbandoned() { abandoned_ = false; }

  // The flushes from here on belong to a transaction over several tables
  // (null: to no transaction). Each journal started names the transaction
  // journal, which its first start makes. Set it with the journal held:
  // the transaction's commit point comes before the journal ends.
  void JoinTransaction(TTransactionJournal* transaction) { transaction_ = transaction; }
  // The writes of a held journal are made; with `sync` the table files
  // written reach the disk (before the transaction's commit point).
  void Prepare(bool sync);

  // Under the table's write lock (or its transaction lock), between
  // flushes: true when the journal file the last commit left is still this
  // journal's and holds no journal, empty or ended (one look at its name,
  // one read of its header when it has bytes), so that a recovery would
  // find nothing. Until ForgetKeptFileCheck (the lock goes) no other writer
  // or recovery can start a journal in the file, and the lock's first flush
  // uses it (without its hold) without looking at it again. With
  // `range_held` (the caller holds the index file's write range, which
  // every recovery and every writer that cuts the file takes first) the
  // header is read from the file's mapping: the look at the name is the
  // only system call.
  bool KeptFileIdle(bool range_held);
  void ForgetKeptFileCheck() { kept_checked_ = false; }

  // True when the file under the journal's name holds no journal: it is
  // empty, or it is the file this journal's last commit ended.
  bool FileSpent();
  // Removes the spent journal file the last commit left (emptied instead
  // when the removal has to wait, so that no ended journal's bytes stay
  // behind). Call it only where no other writer can start a journal (under
  // the table's write lock or its exclusive open).
  void DeleteFile() noexcept;

  // The table's files may have changed elsewhere (a change counter moved,
  // a recovery ran, the buffers were dropped): the next flush looks at
  // their lengths on disk again. Between flushes the journal otherwise
  // keeps the lengths its last commit left (every write of the flush
  // passed it), so that a flush of a table nobody else writes asks the
  // system for none.
  void ForgetFileLengths() { lengths_known_ = false; }

  // Bytes of images saved by the running journal (for tests).
  std::int64_t SavedBytes() const { return saved_bytes_; }

  // Two waiting writes of one file at most this many bytes apart go out as
  // one write, the bytes between taken from the file as it is (a system
  // call costs more than copying them again), up to kMostJoinedBytes in
  // all. With the forced flush, and where the file takes the writes in
  // place (TFileHandler::WritesInPlace), only writes that touch are joined
  // (the bytes between would go to the disk again, or be copied again).
  static constexpr std::int64_t kMostJoinedGap = 16384;
  static constexpr std::int64_t kMostJoinedBytes = 65536;

  // The bytes of file `which`, [from, to), that a flush changes only to
  // tell other processes of it (a change counter, the time of the last
  // write): a table with any of them old and the rest new reads as before.
  // Once told (a table's journal), a flush without forced flush whose
  // other changes all lie in one staged write within one page needs no
  // journal file (see WriteUnjournaled); until then every flush has one.
  using TSpans = std::vector<std::pair<std::int64_t, std::int64_t>>;
  void SetSignalBytes(std::size_t which, TSpans spans);
  // The running (or last) flush went out without the journal file (for
  // tests).
  bool LastFlushUnjournaled() const { return last_unjournaled_; }

 private:
  // The position of `file` in files_ (kJournalFileCount: not covered).
  std::size_t Which(const TFileHandler& file) const;
  void Start();
  // The length file `which` had when the journal began: the one the last
  // commit left while it still holds, else the file's size as its writer
  // knows it (TFileHandler::WriterSize: without a look when the change
  // counter at its head is the one this process wrote there last).
  std::int64_t OldLength(std::size_t which);
  // The running flush's write of `count` bytes at `position` (0: the file
  // cut there) into file `which`.
  void TrackLength(std::size_t which, std::int64_t position, std::int32_t count);
  void KeepLengths();
  // Saves what a write of `count` bytes at `position` (0: a cut there)
  // overwrites of file `which`, and sends it on unless a staged flush
  // without forced flush keeps it waiting. With its new `bytes` (a staged
  // write) only the bytes they change are saved.
  void SaveImages(std::size_t which, std::int64_t position, std::int32_t count, const std::uint8_t* bytes);
  // Saves the bytes of [from, to) not saved yet; with `bytes` (the new
  // bytes from `from` on) only the runs among them that differ.
  void SaveRange(std::size_t file, std::int64_t from, std::int64_t to, const std::uint8_t* bytes);
  // What the last SaveRange compared, when it looked at every byte of
  // [from, to) (none lay in a range saved before): the first byte its new
  // bytes change and the end of the last one (changed_first_ >=
  // changed_end_: none).
  bool compared_whole_ = false;
  std::int64_t compared_first_ = 0;
  std::int64_t compared_end_ = 0;
  // The file's `count` bytes at `from`: in its mapping, else read into
  // buffer_ (valid until the next call).
  const std::uint8_t* Image(TFileHandler& handle, std::int64_t from, std::int32_t count);
  void ReadImage(TFileHandler& handle, std::int64_t from, std::uint8_t* into, std::int32_t count);
  void AppendImage(std::size_t file, std::int64_t position, const std::uint8_t* bytes, std::int32_t count);
  // Writes the journal bytes waiting in pending_ (at pending_at_).
  void WritePending();
  // A staged write's part that saves nothing, made at once (the journal's
  // header first).
  void WriteThrough(std::size_t which, std::int64_t position, const std::uint8_t* bytes, std::int32_t count);
  // The waiting images, then the waiting writes; staging goes on.
  void WriteStagedWrites();
  void ClearStagedWrites() noexcept;
  void SyncIfForced();
  void Remove() noexcept;
  // Notes a saved run [from, to) of file `which` whose new bytes are `now`
  // (from `from` on) and old ones `was`: a change beyond the signal bytes
  // widens the flush's changed span.
  void NoteChangedRun(std::size_t which, std::int64_t from, std::int64_t to, const std::uint8_t* was,
                      const std::uint8_t* now);
  // A whole flush staged without forced flush, when a dying process cannot
  // leave it half made: its writes that change only signal bytes, then the
  // one write that holds every other change, within one page. Nothing
  // reaches the journal file. False (nothing written) otherwise.
  bool WriteUnjournaled();
  // The kept file (its handle open, the name leading to it, `size` bytes)
  // holds no journal that a recovery would take.
  bool KeptFileHoldsNone(std::int64_t size);
  static void EmptyFile(TFileHandler& file) noexcept;

  TTableContext& table_;
  std::string path_;
  TTransactionJournal* transaction_ = nullptr;
  // The running journal's reference to its transaction journal ("": none).
  std::string transaction_name_;
  bool abandoned_ = false;
  std::array<TSpans, kJournalFileCount> signal_bytes_{};
  bool unjournaled_allowed_ = false;  // SetSignalBytes was called
  // What the running flush changes beyond the signal bytes: nothing yet
  // (changed_none_), else [changed_from_, changed_to_) of file
  // changed_file_; changed_many_ once that is no longer one page of one
  // file, or an image was saved whole.
  bool changed_none_ = true;
  bool changed_many_ = false;
  std::size_t changed_file_ = 0;
  std::int64_t changed_from_ = 0;
  std::int64_t changed_to_ = 0;
  bool last_unjournaled_ = false;
  // The header and images of a flush made without the journal file, until
  // it commits.
  std::vector<std::uint8_t> unjournaled_images_;
  // The table's name in the header, and the data file's name it came from.
  std::string name_;
  std::string name_of_;
  TJournalFiles files_{};
  bool attached_ = false;
  bool running_ = false;
  bool restoring_ = false;
  bool unsynced_ = false;
  bool held_ = false;
  bool kept_checked_ = false;  // KeptFileIdle said so under this lock
  bool file_held_ = false;     // the running journal holds its file exclusively
  std::array<bool, kJournalFileCount> excluded_{};
  TFileHandler journal_;
  std::uint32_t nonce_ = 0;
  std::int64_t end_ = 0;  // where the next image goes
  std::size_t header_size_ = 0;
  std::int64_t saved_bytes_ = 0;
  std::array<std::int64_t, kJournalFileCount> old_lengths_{};
  std::array<bool, kJournalFileCount> written_{};
  // Each file's length as the running flush leaves it; after a commit, while
  // lengths_known_, the length on disk of the file object named beside it.
  std::array<std::int64_t, kJournalFileCount> lengths_{};
  std::array<std::weak_ptr<TAbstractFile>, kJournalFileCount> length_objects_{};
  bool lengths_known_ = false;
  // Per file, the saved ranges.
  std::array<TSavedRanges, kJournalFileCount> saved_{};
  std::vector<std::uint8_t> buffer_;
  // The header and images not yet in the journal file, from pending_at_ on.
  std::vector<std::uint8_t> pending_;
  std::int64_t pending_at_ = 0;
  bool header_written_ = false;  // the running journal's header is in its file
  // The writes waiting while staging: `count` bytes at `offset` of
  // staged_bytes_ (or at `held`, the caller's bytes of a held write) for
  // `position` of file `file`; count 0 cuts the file.
  // `changed_begin`, `changed_end`: the part of the bytes that differs
  // from the file, as offsets, when TakeWrite compared them all (else
  // changed_end is -1 and WriteStagedJoined compares them).
  struct TStagedWrite {
    std::size_t file;
    std::int64_t position;
    std::size_t offset;
    std::int32_t count;
    std::int32_t changed_begin = 0;
    std::int32_t changed_end = -1;
    const std::uint8_t* held = nullptr;
  };
  // The bytes of a waiting write.
  const std::uint8_t* StagedBytes(const TStagedWrite& write) const {
    return write.held != nullptr ? write.held : staged_bytes_.data() + write.offset;
  }
  // One waiting write, past the guard.
  void WriteStagedWrite(const TStagedWrite& write);
  // `count` bytes at `position` of file `which`, past the guard.
  void WriteUnguarded(std::size_t which, std::int64_t position, const std::uint8_t* bytes, std::int32_t count);
  // The waiting writes from `first` on that go out as one (see
  // WriteStagedLast), written; the index of the next one.
  std::size_t WriteStagedJoined(std::size_t first);
  std::vector<std::uint8_t> joined_;
  // Every waiting write in its order, but the one at `last` (when there is
  // one) after all the others; then none waits.
  void WriteStagedLast(std::size_t last);
  // Table bytes a flush without forced flush keeps waiting at most.
  static constexpr std::size_t kMostStagedBytes = std::size_t{4} << 20;
  bool staging_ = false;
  bool defer_images_ = false;  // staging without forced flush
  std::vector<TStagedWrite> staged_;
  std::vector<std::uint8_t> staged_bytes_;
  // Bytes of the waiting held writes (not copied into staged_bytes_).
  std::size_t staged_held_bytes_ = 0;
  // Per file, the end of the furthest waiting write (the largest value for
  // a waiting cut): a write from there on, past the old length, is made at
  // once (WriteThrough) without passing a waiting one.
  std::array<std::int64_t, kJournalFileCount> staged_reach_{};
};

// What a recovery found.
enum class TJournalRecovery {
  kNone,         // no journal, or an empty, torn or ended one (emptied)
  kBusy,         // a live writer holds the journal or the table: left alone
  kRolledBack,   // the files are back as they were before the dead flush
  kForeign,      // the journal names another table: left alone
  kKept,         // the flush belonged to a transaction that committed: its journal ended
};

// Rolls back the journal a dead writer left beside a table. `table_name`
// is the table's file name without folder (as the journal records it),
// `paths` the table files (an empty blob path when the table has none).
// Unless `write_locked` (the caller holds the table's write lock), the
// index file's write lock is taken for the length of the recovery, tried
// `lock_attempts` times 3 ms apart. Raises on a read or write failure.
TJournalRecovery RecoverRollbackJournal(const std::string& journal_path, std::string_view table_name,
                                        const std::array<std::string, kJournalFileCount>& paths, bool exclusive,
                                        bool write_locked, int lock_attempts);

}  // namespace engine
