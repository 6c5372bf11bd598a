// Durable writes and the tests' switch to skip them (disk_sync.h).
#include "engine/files/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::atomic<int> g_kept{0};

// Under the switch, no sync unless a TDiskSyncKept lives.
bool SkipSync() { return DiskSyncSkipped() && g_kept.load(std::memory_order_relaxed) == 0; }

}  // namespace

TDiskSyncKept::TDiskSyncKept() { g_kept.fetch_add(1, std::memory_order_relaxed); }
TDiskSyncKept::~TDiskSyncKept() { g_kept.fetch_sub(1, std::memory_order_relaxed); }

bool DiskSyncSkipped() {
  // Read at the first sync, not before main: the test programs set the
  // variable in their main.
  static const bool skipped = [] {
    const char* text = std::getenv("GARVENTO_SIN_FSYNC");
    return text != nullptr && std::strcmp(text, "1") == 0;
  }();
  return skipped;
}

int SyncToDisk(int fd) {
  if (SkipSync()) return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
  return ::fsync(fd);
}

int SyncFileSystemToDisk(int fd) {
  if (SkipSync()) return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
  return ::syncfs(fd);
}

}  // namespace engine
