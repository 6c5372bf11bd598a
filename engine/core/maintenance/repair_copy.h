// The copy of a table's files that a repair keeps before it changes
// anything, so that whatever it changes can be had back.
//
// The copy is a folder beside the table, "<table>.RPR-<yyyymmdd-hhmmss>"
// ("-2", "-3" ... after it when that name is taken), holding the table's
// ".DAT", ".IDX" and ".BLB" files (those that exist) byte for byte under
// their own names, each flushed to disk: the folder opens as a database
// holding the table as it was.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TKeptTableCopy {
 public:
  // Copies the files of `table` in `folder` (ending in a separator); on a
  // failure removes what it made and raises the engine error.
  TKeptTableCopy(std::string_view folder, std::string_view table);
  // The copy stays unless Discard was called.
  ~TKeptTableCopy() = default;
  TKeptTableCopy(const TKeptTableCopy&) = delete;
  TKeptTableCopy& operator=(const TKeptTableCopy&) = delete;

  // The copy's folder, ending in a separator.
  const std::string& Path() const { return path_; }
  // Removes the copy (the run changed nothing worth keeping it for).
  void Discard() noexcept;

 private:
  std::string path_;
};

}  // namespace engine
