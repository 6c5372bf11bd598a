// TDataCursor: the read lock an SQL statement holds on each of its source
// tables from its start to its end, so that the table stays readable but
// unchanged while the statement runs (writers of other programs wait).
//
// The lock is the table's statement read lock, apart from the read lock of
// the cursor's own read bracket. Exclusive cursors and read-only files need
// none: nobody else can change the table. A remote cursor's table is locked
// by the server that runs the statement.
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"

namespace engine {

void TDataCursor::LockForRead() {
  if (active_ && !exclusive_ && !read_only_files_) backend_->LockForRead();
}

void TLocalCursorBackend::LockForRead() {
  TDataTable& table = cursor_.OpenTable();
  const std::vector<std::uint8_t> bookmark = cursor_.GetBookmark();
  const bool was_locked = table.IsStatementReadLocked();
  try {
    const bool changed = table.StatementReadLock();
    if (changed || cursor_.TableChanged()) {
      // Another user wrote meanwhile: take up the table as it is now and go
      // back to the record the cursor stood on (or the one after it).
      cursor_.SaveChangeCounters();
      cursor_.RefreshRecordSets();
      cursor_.SetToBookmark(bookmark.data(), true, true);
    }
  } catch (...) {
    // The statement does not start: it holds no lock either.
    try {
      if (!was_locked && table.IsStatementReadLocked()) table.StatementReadUnlock();
    } catch (...) {
      // The first failure is the one to report; the lock goes with the table.
    }
    throw;
  }
}

void TDataCursor::UnlockForRead() {
  if (active_ && !exclusive_ && !read_only_files_) backend_->UnlockForRead();
}

void TLocalCursorBackend::UnlockForRead() { cursor_.OpenTable().StatementReadUnlock(); }

}  // namespace engine
