// The choice of a cursor's backend (cursor_backend.h): made once, from the
// session the cursor's database belongs to (a remote session's link makes
// the remote one).
#include "engine/core/cursor_backend.h"

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {

std::unique_ptr<TCursorBackend> NewCursorBackend(TDataCursor& cursor, const TDataDirectory& directory) {
  if (directory.IsRemote()) return directory.Session().RemoteLink().NewCursorBackend(cursor);
  return std::make_unique<TLocalCursorBackend>(cursor);
}

bool TDataCursor::IsRemote() const { return backend_->IsRemote(); }

}  // namespace engine
