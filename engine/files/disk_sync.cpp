// Durable writes and the tests' switch to skip them (disk_sync.h).
#include "engine/files/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace engine {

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
  if (DiskSyncSkipped()) return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
  return ::fsync(fd);
}

int SyncFileSystemToDisk(int fd) {
  if (DiskSyncSkipped()) return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
  return ::syncfs(fd);
}

}  // namespace engine
