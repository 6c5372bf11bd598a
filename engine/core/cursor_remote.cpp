// Where a remote cursor sends its requests instead of working on the table
// files. The remote client is not part of this engine yet: every request
// reports that it is not available; the requests whose failures the cursor
// ignores (closing and freeing the server's cursor) send nothing.
#include "engine/core/cursor.h"
#include "engine/core/errors.h"

namespace engine {

namespace {

[[noreturn]] void NotAvailable(std::string_view what) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = what});
}

}  // namespace

void TDataCursor::RemoteCreate() { NotAvailable("create cursor: remote access not available"); }

void TDataCursor::RemoteDestroy() noexcept {
  // Freeing the server's cursor ignores every failure.
}

void TDataCursor::RemoteOpen(bool /*already_open*/) { NotAvailable("open cursor: remote access not available"); }

void TDataCursor::RemoteClose() noexcept {
  // Closing the server's cursor ignores every failure.
}

std::unique_ptr<TDataCursor> TDataCursor::RemoteClone() {
  NotAvailable("clone cursor: remote access not available");
}

void TDataCursor::RemoteRefresh() { NotAvailable("refresh: remote access not available"); }

void TDataCursor::RemoteSetSuppressAutoInc(bool /*value*/) {
  NotAvailable("suppress auto-increment: remote access not available");
}

void TDataCursor::RemoteLoadTextIndexParams() {
  NotAvailable("text-index settings: remote access not available");
}

std::array<std::uint8_t, kDataHeaderSize> TDataCursor::RemoteGetDataHeader() {
  NotAvailable("data header: remote access not available");
}

void TDataCursor::RemoteUnlockRecord(std::int32_t /*record_no*/) {
  NotAvailable("unlock record: remote access not available");
}

// ---- Filters: the server filters a remote cursor's view ----

void TDataCursor::RemoteAddFilter(TFilter& /*filter*/) { NotAvailable("add filter: remote access not available"); }

void TDataCursor::RemoteDropFilter(std::int32_t /*handle*/) {
  NotAvailable("drop filter: remote access not available");
}

void TDataCursor::RemoteActivateFilter(std::int32_t /*handle*/) {
  NotAvailable("activate filter: remote access not available");
}

void TDataCursor::RemoteDeactivateFilter(std::int32_t /*handle*/) {
  NotAvailable("deactivate filter: remote access not available");
}

void TDataCursor::RemoteChangeFilterExpression() {
  // The request has no remote form at all.
  NotAvailable("change filter expression: not available for a remote cursor");
}

}  // namespace engine
