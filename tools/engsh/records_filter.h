// The filter of "engsh dump": a filter text made an active filter of the
// shell's cursor, and the optimiser's account of it.
#pragma once

#include <string>

#include "tools/engsh/records_shell.h"

namespace engsh {

struct TFilterOptions {
  std::string text;        // UTF-8, as given on the command line
  bool no_case = false;    // = and <> against texts ignore case
  bool explain = false;    // print the rated tree before the records
  bool no_index = false;   // every record is tested, no index is used
};

// Adds the filter to the shell's cursor and activates it; with `explain`
// prints one line per node of the prepared tree: its level (0 nothing, 1
// part, 2 all answered by indexes), the estimated matches and cost, and the
// index that answers it.
void ApplyFilter(TRecordShell& shell, const TFilterOptions& options);

}  // namespace engsh
