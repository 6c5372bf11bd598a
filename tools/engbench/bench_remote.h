// engbench --remote [--n N] [--lookups L] [--block B] [--compress]: the same
// cursor work locally and through the engine's database server on the
// loopback (started in this process on a port the system picks), over one
// table of N records (CODIGO Integer primary, MATRICULA String(10) unique,
// KM Integer). Output, one line per operation:
//   OPERATION <TAB> local ops/s <TAB> remote ops/s <TAB> ratio (local / remote)
// Operations:
//   lookup_codigo     L point lookups by the primary index (FindKey)
//   full_scan_block1  every record by GetNextRecord, one record per request
//   full_scan_blockB  every record by GetNextRecord, B records per request
// Both sides must read the same records (row count and a sum of their
// values); a disagreement stops the run with exit code 3.
#pragma once

namespace engbench {

// The remote mode's whole run; the process's exit code.
int RunRemoteBench(int argc, char** argv);

}  // namespace engbench
