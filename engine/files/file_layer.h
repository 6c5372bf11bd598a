// The file layer: every byte the engine stores goes through it.
//
// A TFileHandler opens a named disk or in-memory file, reads and writes at a
// 64-bit position, locks byte ranges, flushes, renames, deletes and copies it.
// Behind the handles sits the process-wide registry TFileList, which keeps one
// shared file object per (kind, name); several handles of this process on one
// name share that object, its lock and its byte-range locks. Other processes
// see only the disk file and its operating-system locks.
//
// Names are compared trimmed and ignoring case (Windows-1252 rules); a disk
// name that does not exist with its exact case finds an existing file whose
// name differs only in case ("Matriculas.dat" opens "MATRICULAS.DAT").
//
// Registry operations return 0, a handle id, or an engine error code negated
// (-11013 in use, -11010 not registered ...); the handle raises them through
// SignalEngineError with its file name as the table text.
//
// Between processes (Linux):
//  - a shared open holds flock(LOCK_SH), an exclusive open or a create holds
//    flock(LOCK_EX); a conflicting open fails with 11013. Delete and rename
//    first make sure no other process holds the file open.
//  - byte-range locks are open-file-description locks (F_OFD_SETLK): write
//    locks, except on a file that could only be opened for reading, where
//    they are read locks (two read-only holders in different processes then
//    do not exclude each other). Within the process a table of held ranges
//    makes every overlapping lock fail, also through the same handle.
//  - a file opened with the temporary flag is removed at its last close.
//  - the read-only attribute is the absence of every write bit in the
//    file's mode; such a file is opened for reading only, even by root.
//
// Locking order: the registry's lock before a file object's lock. Do not call
// registry operations (open, close, create, rename, delete, copy) while
// holding a file object's lock from LockFile() on another thread's file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/engine_lock.h"

namespace engine {

class TAbstractFile;
class TFileHandler;

// Seek origins.
inline constexpr int kSeekFromBeginning = 0;
inline constexpr int kSeekFromCurrent = 1;
inline constexpr int kSeekFromEnd = 2;


namespace lock_detail {
// How many TEngineLockHolds and TRangeWakeBatches the thread is inside, and
// whether a range release under them let waiters go that are still to be
// woken (file_range_waits.cpp).
inline thread_local int t_defer_depth = 0;
inline thread_local bool t_wakes_pending = false;
void RunPendingWakes() noexcept;
inline void LeaveDeferral() noexcept {
  if (--t_defer_depth == 0 && t_wakes_pending) RunPendingWakes();
}
}  // namespace lock_detail

// The scoped guard of a TEngineLock. The threads of this process that a
// range release under it lets go are woken once the thread has left its
// outermost guard, not while it holds the lock they need next.
class TEngineLockHold {
 public:
  explicit TEngineLockHold(TEngineLock& lock) : lock_(lock) {
    lock_.lock();
    ++lock_detail::t_defer_depth;
  }
  ~TEngineLockHold() {
    lock_.unlock();
    lock_detail::LeaveDeferral();
  }
  TEngineLockHold(const TEngineLockHold&) = delete;
  TEngineLockHold& operator=(const TEngineLockHold&) = delete;

 private:
  TEngineLock& lock_;
};

// While it lives, the threads that the calling thread's range releases let
// go are woken only when it ends, the last released range's first: a table
// giving back its write lock wakes the next writer (its table byte goes
// last) before the readers of its index range, and none of them takes the
// processor from it before it has let go of everything.
class TRangeWakeBatch {
 public:
  TRangeWakeBatch() { ++lock_detail::t_defer_depth; }
  ~TRangeWakeBatch() { lock_detail::LeaveDeferral(); }
  TRangeWakeBatch(const TRangeWakeBatch&) = delete;
  TRangeWakeBatch& operator=(const TRangeWakeBatch&) = delete;
};

// While it lives, the ranges the calling thread gives back through
// TFileHandler::ParkRange stay held by the process, as long as `keep` says
// so when they are given back: the thread's next lock of the same range of
// the same file takes it again without a system call and without waiting
// for the readers it kept out meanwhile. A write lane uses it to pass its
// table's write lock from one queued write to the next. A parked range
// belongs to no handle (closing one leaves it); the rest of the process
// waits for it as for any held range. Before the thread waits for any range
// (TFileHandler::RetryRangeLock) it lets go of what it parked, so a parked
// range never keeps anyone waiting on the thread; the rest goes when the
// parking ends (Release, or its end), in the order it was parked.
class TRangeParking {
 public:
  explicit TRangeParking(std::function<bool()> keep);
  ~TRangeParking();
  TRangeParking(const TRangeParking&) = delete;
  TRangeParking& operator=(const TRangeParking&) = delete;

  // Whether a range is parked.
  bool Holds() const { return !parked_.empty(); }
  // Lets go of every parked range; whether there was one.
  bool Release() noexcept;
  // Ranges taken back by the thread that parked them, in the process so
  // far (an observation for tests and profiles).
  static std::uint64_t TakenBack();

 private:
  friend class TFileHandler;
  // The calling thread's innermost parking, or null.
  static TRangeParking* Current();
  // Takes back, for `owner`, the range of `file` the thread parked; false
  // when it parked no such range.
  bool Take(const std::shared_ptr<TAbstractFile>& file, std::int32_t owner, std::int64_t offset,
            std::int64_t length);

  struct TParked {
    std::shared_ptr<TAbstractFile> file;
    std::int64_t offset = 0;
    std::int64_t length = 0;
  };
  std::function<bool()> keep_;
  std::vector<TParked> parked_;
  TRangeParking* outer_ = nullptr;
};

// The most TFileHandler::ReadHead reads.
inline constexpr std::int32_t kFileHeadBytes = 4096;

// Receives the percentage done of a copy.
using TCopyProgressCallback = std::function<void(std::int32_t percent)>;

// Told of every write through a handle it guards, before the bytes change:
// `count` bytes at `position`, or with `count` 0 the file cut at `position`.
// It may read the file through the handle; the handle's position is put
// back afterwards. A failure it raises stops the write.
class TFileWriteStager;
class TFileWriteGuard {
 public:
  virtual void BeforeWrite(TFileHandler& file, std::int64_t position, std::int32_t count) = 0;
  // The guard as a stager (file_write_stager.h), when it is one: asked at
  // every guarded write, without a cast.
  virtual TFileWriteStager* Stager() { return nullptr; }

 protected:
  ~TFileWriteGuard() = default;
};

// Holds a shared file object's lock for as long as it lives (and keeps the
// object alive). Empty when taken on a closed handle.
class TFileObjectLock {
 public:
  TFileObjectLock() = default;
  explicit TFileObjectLock(std::shared_ptr<TAbstractFile> file);
  TFileObjectLock(TFileObjectLock&&) noexcept = default;
  TFileObjectLock& operator=(TFileObjectLock&&) noexcept = default;
  ~TFileObjectLock() = default;

  bool OwnsLock() const { return hold_.owns_lock(); }

 private:
  std::shared_ptr<TAbstractFile> file_;  // released after hold_
  std::unique_lock<TEngineLock> hold_;
};

// A handle on one named file. Set the flags and the name while closed.
// Derived classes that replace Close must call it from their own destructor:
// the base destructor closes only through the base Close.
class TFileHandler {
 public:
  TFileHandler() = default;
  virtual ~TFileHandler();
  TFileHandler(const TFileHandler&) = delete;
  TFileHandler& operator=(const TFileHandler&) = delete;

  // Settings; changing one while open raises 10031.
  void SetFileName(std::string_view name);
  void SetInMemory(bool in_memory);
  void SetExclusive(bool exclusive);
  void SetTemporary(bool temporary);

  const std::string& FileName() const { return file_name_; }
  bool InMemory() const { return in_memory_; }
  bool Exclusive() const { return exclusive_; }
  bool Temporary() const { return temporary_; }
  bool ReadOnly() const { return read_only_; }
  bool ReadOnlyAttribute() const { return read_only_attribute_; }
  bool IsOpen() const { return is_open_; }
  std::int32_t HandleId() const { return handle_id_; }
  const std::shared_ptr<TAbstractFile>& FileObject() const { return file_object_; }
  // Null for none; the guard outlives the handle's writes.
  void SetWriteGuard(TFileWriteGuard* guard) { write_guard_ = guard; }
  TFileWriteGuard* WriteGuard() const { return write_guard_; }

  // Opens the existing file (nothing when already open): 11010 when it does
  // not exist, 11013 when in use against the exclusive flags, or the mapped
  // operating-system error.
  virtual void Open();
  // Never raises.
  virtual void Close();
  // Creates the file empty and holds it exclusively: 11013 while any handle
  // of the process has it open.
  virtual void CreateFile();
  // A created file kept open between uses (a table's rollback journal):
  // ReleaseFile lets go of the exclusive hold while the handle stays open,
  // so that other processes, and CreateFile in this one, may take the file
  // meanwhile; RetakeFile takes the hold back and empties the file, as
  // CreateFile would, when the name still leads to a file no one holds
  // (else false, the handle still open). Both are false for a file that is
  // not disk-based or not held the way they expect. KeptFileSize looks at
  // the name once: the size of the file it leads to when that is this
  // handle's released file, else -1. A caller that judged the bytes the
  // file then held (a table's journal: none, or an ended journal), and
  // knows that no one can have taken the file since (under the table's
  // write lock), passes `checked` to RetakeFile, which then only takes the
  // hold back and leaves the bytes.
  bool ReleaseFile();
  bool RetakeFile(bool checked = false);
  std::int64_t KeptFileSize();
  // KeptFileSize, and the file's first bytes (`count` at most, no more than
  // its size) copied into `buffer` from its mapping, made once per opening:
  // the look at the name is the only system call. Only for a caller that
  // keeps every other user from cutting the file while it looks (a table's
  // journal under the index file's write range), as a mapped page wholly
  // past the end of the file faults.
  std::int64_t ReadKeptHead(void* buffer, std::int32_t count);
  // Uses the released file again without its hold (it stays released: no
  // system call), as RetakeFile(true) leaves its bytes. Only for a caller
  // whose own wider lock keeps every other user of the file out for as long
  // as it uses it (a table's journal under the index file's write range);
  // false when the file is not released.
  bool UseKeptFile();
  // By name; refused with 11013 while any handle of the process has it open.
  virtual void Delete();
  // By name; 13060 when the new name is taken. On success the handle's name
  // becomes the new name.
  virtual void Rename(std::string_view new_name);
  // Copies this open file into a new file of `target_name` (same kind).
  // 13060 when the target exists; 9217/9218 when a block cannot be read or
  // written (the partial target is removed); 15001 with the compress flag.
  virtual void SaveToFile(std::string_view target_name, bool compress = false,
                          const TCopyProgressCallback& progress = {}, std::int32_t progress_step = 0);
  // Copies the named file (opened exclusively) over this open file from
  // position 0; bytes beyond the copied length stay. 9217/9218 on a failed
  // block; 15002 with the compress flag.
  virtual void LoadFromFile(std::string_view source_name, bool compress = false,
                            const TCopyProgressCallback& progress = {}, std::int32_t progress_step = 0);
  // Reads `count` bytes at the position. 9217 when not open, when `count` is
  // negative, or when fewer bytes came and `accept_short` is false. With
  // `accept_short` returns the bytes that came, or -1 on a failed read.
  virtual std::int32_t Read(void* buffer, std::int32_t count, bool accept_short = false);
  // Reads up to `count` bytes (at most kFileHeadBytes) from the start of
  // the file, leaving the position where it is: the bytes that came (fewer
  // from a shorter file), -1 when closed or on a failed read. A disk file
  // keeps itself mapped for this and ReadAt while it is open: no system
  // call, and what any process wrote there is seen as soon as its write is
  // done (the change counters at the head of the table files are read at
  // every lock).
  std::int32_t ReadHead(void* buffer, std::int32_t count);
  // Reads `count` bytes at `offset`, leaving the position where it is, as
  // Read does otherwise (the same errors and `accept_short`). A disk file
  // reads without taking the object's lock (no LockFile bracket is needed),
  // from its mapping as far as the file held the bytes at the last look at
  // its size.
  std::int32_t ReadAt(std::int64_t offset, void* buffer, std::int32_t count, bool accept_short = false);
  // Makes the file object look at the file's size again before it reads
  // through its mapping: called when another process may have cut the file
  // (its change counter moved).
  void RecheckSize();
  // Whether the file's first bytes (a table file's change counter) are
  // what this process last wrote there: then nobody
  // else changed the file since, or a recovery put it back as that write
  // left it (a writer elsewhere moves the change counter at the head; a
  // recovery puts back the head of before the flush it undoes), and what
  // the file object knows of the file's size still holds (no RecheckSize).
  bool HeadWrittenHere();
  // The file's size for a writer that holds the table's write lock: with
  // `head_written_here` (the file has the head this process wrote there
  // last: no one else wrote it since, or a recovery put it back as this
  // process left it), the size this process's own writes left, when the
  // file object knows it; else the size looked at, which the object keeps
  // from then on through this process's writes and cuts (forgotten at
  // RecheckSize, at every open of a handle, when the file is let go or
  // closed).
  std::int64_t WriterSize(bool head_written_here);
  // Whether a write of `count` bytes at `offset` would copy them into the
  // file in place (a disk file's store through its writable mapping): such
  // a write costs its bytes alone, so writes apart are best made apart
  // rather than joined over the bytes between. False when not open.
  bool WritesInPlace(std::int64_t offset, std::int64_t count) const;
  // Writes `count` bytes at the position; 0 bytes truncates or extends the
  // file there. 9218 when not open, on a negative count or a short write.
  virtual std::int32_t Write(const void* buffer, std::int32_t count);
  // Write, for bytes the caller leaves as they are until a write stager
  // that takes the write (file_write_stager.h) has made it: the stager
  // keeps the pointer, not a copy. The bytes of an index page or header
  // that a table's flush writes stay so until the flush's writes are made.
  std::int32_t WriteHeld(const void* buffer, std::int32_t count);
  // A write stager takes this handle's writes now (they wait for it to
  // make them, and it joins neighbouring ones).
  bool WritesStaged();
  // 9218 when the flush fails.
  virtual void Flush();

  // Origin kSeekFrom*; the new position (0 when closed; -1 when a disk seek
  // fails, position unchanged). Another origin leaves the position.
  std::int64_t Seek(int origin, std::int64_t offset);
  // The size in bytes; the position stays where it was. 0 when closed.
  std::int64_t GetSize();
  // Places (`lock` true) or removes the lock of `length` bytes at `offset`.
  // False when closed, on a negative offset, a length below 1, a range
  // beyond the 64-bit offsets, a conflict, or no such held range. A
  // handle's ranges are released when it closes.
  bool SetRangeLock(bool lock, std::int64_t offset, std::int64_t length);
  // Places a reader's lock that the process's readers share: the range of
  // `length` bytes the process holds for them already, when there is one
  // and the calling thread need not give way to an earlier waiter for it
  // (no operating-system call: the process holds it for everyone), else the
  // range at `offset`, which the readers that come while it is held then
  // share. The offset of the range held for this handle, -1 when refused
  // (as SetRangeLock refuses). Given back with UnlockShared; the range goes
  // with its last share (a closing handle gives back its shares). With a
  // `wait_byte` (the byte a writer of another process holds while it waits
  // for the range, RetryRangeLock) the range lingers for a moment after its
  // last share for the next reader (file_range_shares.cpp).
  std::int64_t LockShared(std::int64_t offset, std::int64_t length, std::int64_t wait_byte = -1);
  // Gives back this handle's share of the range at `offset` with `length`
  // (placed with LockShared). False when closed or the handle holds no share
  // of it.
  bool UnlockShared(std::int64_t offset, std::int64_t length);
  // Inside a TRangeParking that keeps it, parks the held range at `offset`
  // with `length` (true); otherwise false, and the range stays held (the
  // caller gives it back with SetRangeLock).
  bool ParkRange(std::int64_t offset, std::int64_t length);
  // Removes at once the ranges this handle holds that together cover
  // exactly [offset, offset + length), one next to the other (a run of
  // record bytes): one operating-system call for the whole run. False, and
  // nothing removed, when they do not cover it exactly or the handle is
  // closed.
  bool UnlockRangeRun(std::int64_t offset, std::int64_t length);
  // Removes two held ranges, [low, low + low_length) and [high, high +
  // high_length) with `low` below `high`: with one operating-system call
  // over both and the bytes between them when no other range of this
  // process lies between them, else with one call each. True when both are
  // released (each goes on its own: a range not held is not released).
  bool UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high, std::int64_t high_length);
  // Calls `attempt` (it places a range lock through this handle) until it
  // succeeds: `attempts` calls `pause_ms` milliseconds apart at most, as far
  // as time goes. A lock held by another process is tried again after the
  // pause. A lock refused by a range held in this process waits in the
  // file's queue and is tried again as soon as that range is released
  // (sessions of one process wake each other), without shortening the time
  // allowed; threads of the process that began waiting earlier for an
  // overlapping range go first. False when the time and the calls are
  // spent (or the handle is closed). With a `wait_byte`, a wait for a
  // range another process holds holds that byte of the file meanwhile (when
  // no one else does), so that the readers of other processes see a writer
  // waiting (LockShared's `wait_byte`).
  bool RetryRangeLock(int attempts, int pause_ms, const std::function<bool()>& attempt,
                      std::int64_t wait_byte = -1);
  bool Exists() const;
  // Holds the shared file object's lock; bracket every Seek followed by Read
  // or Write with it (all handles of a disk file share one position).
  [[nodiscard]] TFileObjectLock LockFile() const;

 protected:
  [[noreturn]] void RaiseFileError(std::int32_t negative_or_positive_code) const;

 private:
  void RequireClosed() const;
  void RaiseCopyError(std::int32_t result, std::string_view other_name) const;
  // Write and WriteHeld.
  std::int32_t WriteBytes(const void* buffer, std::int32_t count, bool held);

  bool in_memory_ = false;
  TFileWriteGuard* write_guard_ = nullptr;
  std::shared_ptr<TAbstractFile> file_object_;
  std::string file_name_;
  std::int32_t handle_id_ = 0;
  bool exclusive_ = false;
  bool read_only_ = false;
  bool read_only_attribute_ = false;
  bool is_open_ = false;
  bool temporary_ = false;
};

// What OpenFile hands back besides its result.
struct TOpenedFile {
  std::shared_ptr<TAbstractFile> file;
  bool read_only = false;
  bool read_only_attribute = false;
};

// The process-wide registry of shared file objects. Every operation holds the
// registry's lock for its whole length.
class TFileList {
 public:
  TFileList();
  // Frees every object: in-memory contents are lost and every disk file's
  // operating-system handle is closed, also when a handle object still
  // refers to it (its later reads and writes fail).
  ~TFileList();
  TFileList(const TFileList&) = delete;
  TFileList& operator=(const TFileList&) = delete;

  // A handle id, or a negative code. The file is new, empty and exclusive.
  std::int32_t CreateFile(std::string_view name, bool in_memory, bool temporary,
                          std::shared_ptr<TAbstractFile>& file);
  // A handle id or a negative code; `opened` gets the object and its
  // read-only flags.
  std::int32_t OpenFile(std::string_view name, bool in_memory, bool exclusive, bool temporary,
                        TOpenedFile& opened);
  // 0, or -11010 when the object is not registered or has no handles.
  std::int32_t CloseFile(const std::shared_ptr<TAbstractFile>& file, bool in_memory, std::int32_t id);
  // 0 or a negative code (-11013 open, -11010 absent, -13060 name taken).
  std::int32_t RenameFile(std::string_view name, bool in_memory, std::string_view new_name);
  std::int32_t DeleteFile(std::string_view name, bool in_memory);
  bool FileExists(std::string_view name, bool in_memory);
  void ListFiles(bool in_memory, std::string_view mask, std::vector<std::string>& list, bool with_extensions);
  std::int32_t CopyToFile(const TFileHandler& source, std::string_view target_name, bool compress,
                          const TCopyProgressCallback& progress, std::int32_t progress_step);
  std::int32_t CopyFromFile(const TFileHandler& destination, std::string_view source_name, bool compress,
                            const TCopyProgressCallback& progress, std::int32_t progress_step);
  // Registers an empty in-memory file under `name` unless the name is taken;
  // true when it did (unique scratch names).
  bool ReserveMemoryFile(std::string_view name);

 private:
  std::shared_ptr<TAbstractFile> Find(std::string_view name, bool in_memory) const;
  void Remove(const std::shared_ptr<TAbstractFile>& file);

  mutable TEngineLock lock_;
  std::vector<std::shared_ptr<TAbstractFile>> files_;
};

// The registry made by InitializeSupportLibrary; null before and after.
TFileList* FileRegistry();
// Called by the support library's start and stop.
void CreateFileRegistry();
void DestroyFileRegistry();
// In a process forked from one that runs other threads: the fork copied
// only the calling thread, so a lock of the registry or of one of its file
// objects may stay held by a thread that is not there. The registry is left
// as it is (never freed, its descriptors kept open) and the next start of
// the support library makes a new one.
void LeaveFileRegistry();

// ---- Operating-system wrappers ----------------------------------------------
// Paths are engine texts (Windows-1252); they are converted to the system's
// UTF-8 names and resolved ignoring case where the exact name is absent.

// Open modes: the low two bits select the access (0 read, 1 write, 2 read
// and write), the high four bits the sharing (0 and 1 none, 2 to 4 shared).
inline constexpr std::uint8_t kOpenReadExclusive = 0x10;
inline constexpr std::uint8_t kOpenReadShared = 0x40;
inline constexpr std::uint8_t kOpenReadWriteExclusive = 0x12;
inline constexpr std::uint8_t kOpenReadWriteShared = 0x42;

// A descriptor of the existing regular file, or -1. A write access on a file
// with the read-only attribute fails with EACCES.
int OpenFileHandle(std::string_view path, std::uint8_t mode);
// Creates the file empty for reading and writing, held exclusively, or -1.
// With `must_be_new` an existing file makes it fail with EEXIST; otherwise
// an existing file (not open elsewhere, not read-only) is truncated.
int CreateFileHandle(std::string_view path, bool must_be_new);
// Lets go of the exclusive hold CreateFileHandle took; the descriptor stays.
bool ReleaseFileHold(int handle);
// Takes the exclusive hold of the descriptor's file back and empties it:
// 1 when held, 0 when `path`, as it stands on disk, no longer leads to that
// file (the hold is let go again), -1 when another holds it or a call failed.
int RetakeFileHold(int handle, std::string_view path);
// Takes the exclusive hold of the descriptor's file back, nothing more.
bool TakeFileHold(int handle);
// The device and inode of the descriptor's file; false when fstat fails.
bool FileHandleIdentity(int handle, std::uint64_t& device, std::uint64_t& inode);
// The name as the system takes it (blanks trimmed, in UTF-8).
std::string SystemFileName(std::string_view path);
// The size of the file `system_name` (SystemFileName) leads to, as it
// stands on disk (as RetakeFileHold takes it), when that is the file of
// that device and inode; -1 otherwise (or when stat fails).
std::int64_t NamedFileSize(const std::string& system_name, std::uint64_t device, std::uint64_t inode);
bool CloseFileHandle(int handle);
// The file's size in bytes, or -1.
std::int64_t FileHandleSize(int handle);
// Reads and writes at `offset` without moving the descriptor's position
// (one system call each, no seek): the bytes done, or -1 when none were.
std::int32_t ReadFileHandleAt(int handle, void* buffer, std::int32_t count, std::int64_t offset);
std::int32_t WriteFileHandleAt(int handle, const void* buffer, std::int32_t count, std::int64_t offset);
// Writes at the descriptor's position.
std::int32_t WriteFileHandle(int handle, const void* buffer, std::int32_t count);
// Cuts or extends the file to `size` bytes.
bool SetEndOfFileHandle(int handle, std::int64_t size);
bool FlushFileHandle(int handle);
// Makes the folder holding `path` durable (a file created or removed in it).
bool FlushDiskFolder(std::string_view path);
bool LockFileRange(int handle, std::int64_t offset, std::int64_t length, bool read_lock);
bool UnlockFileRange(int handle, std::int64_t offset, std::int64_t length);
bool DeleteDiskFile(std::string_view path);
// Never replaces an existing file (EEXIST); across file systems the file is
// copied, flushed and moved into place.
bool MoveDiskFile(std::string_view old_path, std::string_view new_path);

// Attribute bits as the engine knows them.
inline constexpr std::int32_t kAttrReadOnly = 0x01;
inline constexpr std::int32_t kAttrHidden = 0x02;
inline constexpr std::int32_t kAttrDirectory = 0x10;
inline constexpr std::int32_t kAttrArchive = 0x20;
std::int32_t GetDiskFileAttributes(std::string_view path);
// The last-write time as a packed DOS date (high word) and time (low word),
// -1 when there is no such file or it is a directory; 0 for a time outside
// the DOS range (1980 to 2107).
std::int32_t DiskFileAge(std::string_view path);
bool DiskFileExists(std::string_view path);
// The size of the regular file named exactly `path` (no search for a name
// differing in case: one look-up), -1 when there is none.
std::int64_t DiskFileSizeAsNamed(std::string_view path);
// Ordinary files matching the mask ("*" and "?"; "*.*" matches every name),
// hidden files (leading ".") excepted, sorted.
void ListDiskFiles(std::string_view mask, std::vector<std::string>& list, bool with_extensions);
// The system path of an engine path: UTF-8, the exact name when it exists,
// else an existing name differing only in case, component by component.
std::string ResolveDiskPath(std::string_view path);

// The calling thread's last operating-system error of the file layer.
int GetLastOSError();
void SetLastOSError(int error);
// The engine code for an operating-system error number.
std::int32_t OSErrorToEngineError(int error);
// The code for the last error of this thread.
inline std::int32_t OSErrorToEngineError() { return OSErrorToEngineError(GetLastOSError()); }

}  // namespace engine
