// What the three table files (data, index, blob) ask of the open table that
// owns them and of the cursor on whose behalf they work. The open table and
// the cursor implement these; tests use small fakes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/errors.h"
#include "engine/files/support.h"
#include "engine/core/storage/storage_settings.h"

namespace engine {

struct TEngineFieldDesc;

class TTableContext {
 public:
  virtual ~TTableContext() = default;

  // Names used in error texts.
  virtual const std::string& TableName() const = 0;
  virtual const std::string& DatabaseName() const = 0;

  // The session's buffer limits and switches.
  virtual const TStorageSettings& Settings() const = 0;

  // The table's transaction lock is held: changed buffers stay in memory
  // until commit, and short reads past the end are accepted.
  virtual bool TransactionLockHeld() const = 0;

  // A file of the table wrote something (other users must notice).
  virtual void SetWritten() = 0;

  // The index file says the table has a primary index of its own (the data
  // file reuses free slots only then).
  virtual bool HasOwnPrimaryIndex() const = 0;

  // The data file header's Encrypted flag (index and blob files scramble
  // their pages and blocks when it is set).
  virtual bool IsEncrypted() const = 0;

  // The table's locale, from the data file header.
  virtual std::uint16_t LanguageId() const = 0;
  virtual std::uint16_t SortId() const = 0;

  // Raises `code` naming this table and its database.
  [[noreturn]] void Fail(TEngineErrorCode code, const TEngineErrorTexts& extra = {}) const {
    TEngineErrorTexts texts = extra;
    texts.database = DatabaseName();
    texts.table = TableName();
    SignalEngineError(code, texts);
  }

  // ---- Index file ----
  // The data file's descriptor of field number `field_no` (1-based), or null
  // when the table has no such field. The index file checks its key fields
  // against it.
  virtual const TEngineFieldDesc* FindFieldByNo(std::uint16_t field_no) const {
    (void)field_no;
    return nullptr;
  }
  // The table's Written flag: a file of the table wrote something in the
  // current operation (short page reads are accepted only then).
  virtual bool IsWritten() const { return false; }

  // The memory a file of the table assembles a run of records, blocks or
  // pages in before writing it (up to 1 MB). The three files write one
  // after the other and none keeps it past its write, so they share it: a
  // commit after a bulk insert touches one megabyte of fresh memory for its
  // runs instead of one for each file.
  TEngineBuffer& RunBuffer() { return run_buffer_; }

 private:
  TEngineBuffer run_buffer_;
};

// What a file asks of the cursor it reads for.
class TFileCursor {
 public:
  virtual ~TFileCursor() = default;
  // Takes the table's read lock and looks for other users' changes; true when
  // the table changed (the caller then starts its walk again).
  virtual bool BeginReadLocked() = 0;
  // Before a block is read from the blob file: takes the blob file's read
  // byte the table's read lock left for later; true when the table changed
  // (the caller starts its walk again).
  virtual bool BeginBlobReadLocked() { return false; }
  // How many slots to read ahead from here, at most `max`, in the cursor's
  // direction.
  virtual int ReadAheadCount(int max, bool forward) = 0;
  // One line of a verify or repair log.
  virtual void DoRepairLog(const std::string& line) = 0;
};

}  // namespace engine
