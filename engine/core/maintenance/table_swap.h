// Replacing a table's files with new ones without ever losing the table.
//
// Restructuring, optimizing and upgrading build a table's new files apart
// (in the session's private folder or under a temporary name) and then put
// them in place of the old ones. That swap is a short journal of renames:
//   1. write the swap marker "<table>.SWP" in the table's folder (the plan:
//      which new file goes where, which old file gets which backup name),
//      flushed to disk;
//   2. rename each old file to its backup name;
//   3. move each new file in (a rename, or a copy + fsync + delete when the
//      new file lies on another file system);
//   4. delete the backups when no backup was asked;
//   5. delete the marker.
// A failure in steps 2-3 puts the old files back and raises the error. A
// process that dies between 1 and 5 leaves the marker behind; the next open
// of the table (RecoverTableSwap) then finishes the swap when every new
// file is already in place, and otherwise rolls it back, so the folder holds
// either the old table or the new one, whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Backup extensions: ".DBK", ".IBK", ".BBK" (restructure, optimize) or
// ".DUP", ".IUP", ".BUP" (upgrade).
enum class TSwapBackupKind { kBackup, kUpgrade };

struct TTableSwapFile {
  // The new file (full path) and the extension it takes: ".DAT", ".IDX" or
  // ".BLB".
  std::string new_path;
  std::string extension;
};

struct TTableSwapPlan {
  // The table's folder (ending in a separator) and name (no extension).
  std::string folder;
  std::string table;
  std::vector<TTableSwapFile> files;
  TSwapBackupKind backup_kind = TSwapBackupKind::kBackup;
  // Old files of the table that have no new counterpart (a blob file the
  // new table no longer needs) are moved to their backup names too.
  bool keep_backup = true;
};

// Runs the swap; raises the engine error (with the table name) after
// putting the old files back when a step fails.
void SwapTableFiles(const TTableSwapPlan& plan);

// Finishes or rolls back a swap a dead process left behind for `table` in
// `folder`; nothing when there is no marker. Called when a table is opened.
void RecoverTableSwap(std::string_view folder, std::string_view table);

// Test seam: called with the step number (1..5 above) after each step;
// a test raises or kills the process there.
using TSwapStepHook = void (*)(int step);
void SetTableSwapStepHook(TSwapStepHook hook);

}  // namespace engine
