/*
 * Makes a new time-stamped folder beside a table, copies the table's files into it and syncs both
 * folders. A failure after the folder is made removes it before the error goes on.
 */
#include "engine/core/maintenance/repair_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/maintenance/restructure_internal.h"

namespace engine {
namespace {

std::string StampText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, length);
}

}  // namespace

TKeptTableCopy::TKeptTableCopy(std::string_view folder, std::string_view table) {
  using namespace swap_detail;
  const std::string base = std::string(folder) + std::string(table) + ".RPR-" + StampText();
  std::string path = base;
  // mkdir itself tests whether the name is free, so two runs within one second cannot share a
  // folder.
  for (int n = 2; ::mkdir(path.c_str(), 0777) != 0; ++n) {
    if (errno != EEXIST || n > 1000) RaiseFileError(errno, folder, table, "create folder", path);
    path = base + "-" + std::to_string(n);
  }
  // Set only once the folder exists: Discard removes whatever path_ names, and does nothing while
  // it is empty.
  path_ = path + "/";
  try {
    for (std::size_t kind = 0; kind < kSwapFileKinds; ++kind) {
      const std::string source = OwnPath(folder, table, kind);
      if (!PathExists(source)) continue;
      CopyFile(source, OwnPath(path_, table, kind), folder, table);
    }
    SyncFolder(path_, table);
    // The new folder's own entry lives in the parent, so that is synced too.
    SyncFolder(folder, table);
  } catch (...) {
    Discard();
    throw;
  }
}

void TKeptTableCopy::Discard() noexcept {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

}  // namespace engine
