// The way back of a failed swap, the recovery of a swap a dead process
// left behind (the marker layout is described in table_swap.cpp) and the
// removal of the work files a dead process left.
//
// Which way a dead swap goes is read from the files, not guessed: a new
// file is in place when the table's name of its kind exists and the old
// file of that kind (when the table had one) has its backup name. Backup
// names are freed before the marker is written, so a backup name that
// exists during the swap holds the old file. With every new file in place
// (or the marker's phase 2) the swap is finished; otherwise it is undone.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {
namespace swap_detail {

bool NewFileInPlace(std::string_view folder, std::string_view table, const TSwapMarker& marker, std::size_t kind) {
  if (!PathExists(OwnPath(folder, table, kind))) return false;
  if ((marker.old_files & (1u << kind)) == 0) return true;
  return PathExists(BackupPath(folder, table, kind, marker.backup_kind));
}

void RollBack(std::string_view folder, std::string_view table, const TSwapMarker& marker) {
  for (const auto& [kind, source] : marker.new_files) {
    RemovePath(CopyPath(folder, table, kind), folder, table);
    if (!NewFileInPlace(folder, table, marker, kind)) continue;
    const std::string target = OwnPath(folder, table, kind);
    // The new file goes back where it came from when it can; otherwise it
    // is dropped (the old table is what comes back).
    if (PathExists(source) || ::rename(target.c_str(), source.c_str()) != 0)
      RemovePath(target, folder, table);
  }
  for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
    if ((marker.old_files & (1u << k)) == 0) continue;
    const std::string backup = BackupPath(folder, table, k, marker.backup_kind);
    const std::string own = OwnPath(folder, table, k);
    if (PathExists(backup) && !PathExists(own)) RenamePath(backup, own, folder, table);
  }
  SyncFolder(folder, table);
  RemovePath(MarkerPath(folder, table), folder, table);
  SyncFolder(folder, table);
}

void RollForward(std::string_view folder, std::string_view table, const TSwapMarker& marker) {
  for (const auto& [kind, source] : marker.new_files) RemovePath(CopyPath(folder, table, kind), folder, table);
  if (!marker.keep_backup) {
    for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
      if ((marker.old_files & (1u << k)) != 0)
        RemovePath(BackupPath(folder, table, k, marker.backup_kind), folder, table);
    }
  }
  SyncFolder(folder, table);
  RemovePath(MarkerPath(folder, table), folder, table);
  SyncFolder(folder, table);
}

}  // namespace swap_detail

using namespace swap_detail;

std::string WorkTableName(std::string_view table) { return ChangeOrAddFileExt(table, ".DAT", "~WRK"); }

void RemoveStaleWorkFiles(std::string_view folder, std::string_view table) {
  const std::string work = WorkTableName(table);
  for (std::size_t kind = 0; kind < kSwapFileKinds; ++kind) {
    const std::string path = OwnPath(folder, work, kind);
    if (!PathExists(path) || FileRegistry() == nullptr) continue;
    // Refused while any handle (of this or another process) has it open.
    FileRegistry()->DeleteFile(path, false);
  }
}

void RecoverTableSwap(std::string_view folder, std::string_view table) {
  const std::string path = MarkerPath(folder, table);
  if (!PathExists(path)) return;
  TMarkerHold hold;
  if (!hold.Acquire(path, false, folder, table)) {
    if (!PathExists(path)) return;  // the swap ended meanwhile
    SignalEngineError(ENGINE_OSEACCES,
                      {.database = folder, .table = table, .detail = "the table's files are being replaced"});
  }
  // The swap may have ended between the look and the lock: only the file
  // that still has the marker's name counts.
  struct stat held {};
  struct stat named {};
  if (::fstat(hold.Descriptor(), &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
      held.st_dev != named.st_dev) {
    return;
  }
  TSwapMarker marker;
  if (!DecodeMarker(ReadAll(hold.Descriptor(), folder, table, path), marker)) {
    // Not whole: the process died while writing it, before any file moved.
    RemovePath(path, folder, table);
    SyncFolder(folder, table);
    return;
  }
  bool forward = marker.phase == kPhaseInPlace;
  if (!forward) {
    forward = true;
    for (const auto& entry : marker.new_files) forward = forward && NewFileInPlace(folder, table, marker, entry.first);
    // Old files without a new counterpart must have reached their backup
    // names too (step 2 ends before step 3 begins, so this holds whenever
    // a new file is in place; checked all the same).
    for (std::size_t k = 0; k < kSwapFileKinds && forward; ++k) {
      if ((marker.old_files & (1u << k)) != 0)
        forward = PathExists(BackupPath(folder, table, k, marker.backup_kind)) || marker.phase == kPhaseInPlace;
    }
  }
  if (forward) {
    RollForward(folder, table, marker);
  } else {
    RollBack(folder, table, marker);
  }
}

}  // namespace engine
