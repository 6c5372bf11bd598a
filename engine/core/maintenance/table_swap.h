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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Backup extensions: ".DBK", ".IBK", ".BBK" (restructure, optimize),
// ".DUP", ".IUP", ".BUP" (upgrade) or ".DRB", ".IRB", ".BRB" (repair).
// The values are stored in the swap marker.
enum class TSwapBackupKind : std::uint8_t { kBackup = 0, kUpgrade = 1, kRepair = 2 };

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
  // new table no longer needs) are moved to their backup names too, unless
  // `keep_unlisted`: then only the listed kinds are replaced and the plan
  // need not hold a data file (a repair swaps in a new index file alone).
  bool keep_backup = true;
  bool keep_unlisted = false;
};

// Runs the swap; raises the engine error (with the table name) after
// putting the old files back when a step fails.
void SwapTableFiles(const TTableSwapPlan& plan);

// Finishes or rolls back a swap a dead process left behind for `table` in
// `folder`; nothing when there is no marker. Called when a table is opened.
void RecoverTableSwap(std::string_view folder, std::string_view table);

// The work table of `table`: "<table>~WRK". Restructure and optimize build
// a disk table's new files under this name beside it, and a repair builds
// a new index file as "<table>~WRK.IDX", so that a dead process leaves no
// files anywhere else.
std::string WorkTableName(std::string_view table);

// Removes the work table files ("<table>~WRK" with ".DAT", ".IDX", ".BLB")
// a dead process left in `folder`; called when the table is opened (a
// live restructure, optimize or repair holds the table exclusively, so no
// one opens it meanwhile). A file another process holds open stays.
void RemoveStaleWorkFiles(std::string_view folder, std::string_view table);

// Test seam: called with the step number (1..5 above) after each step;
// a test raises or kills the process there.
using TSwapStepHook = void (*)(int step);
void SetTableSwapStepHook(TSwapStepHook hook);

}  // namespace engine
