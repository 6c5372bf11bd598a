// engbench --remote --clients N [--seconds S] [--n N] [--increments P]
// [--server-cpus C,...] [--tcp]: a
// load on the engine's database server. The server (EngineSrv in a child
// process: bench_remote_server.h) runs on the loopback over one table of N
// records (the remote mode's table: bench_remote.h); N client processes
// (this program started again) each open a remote session (a few log in at
// a time, as the server takes only so many connections of one address
// before their login; the server takes N connections of the run's user)
// and, all starting together once every one has logged in, for S seconds
// (default 30), send one request after the other: point lookups by
// CODIGO and, P % of the time (default 20; 0 for lookups alone), increments
// of a record's KM by 1 (record locked, read, changed, written). Then it
// prints
//   settings: clients=N seconds=S n=N increments=P% port=PORT way=WAY
// (WAY: the same-machine channel the clients take by default, local_channel.h,
// or with --tcp "tcp": the server offers no channel)
//   load <TAB> requests/s <TAB> lookups/s <TAB> increments/s <TAB> p50 ms <TAB> p99 ms <TAB> max ms <TAB> refused
//   server_cpu <TAB> ms <TAB> us/request (the server's processor time, user
//     and system, from the clients' start to their end (their logins and
//     logouts outside it), and per request: what its threads
//     spend waking and waiting for each other shows as a cost per request
//     that grows with the clients; left out when /proc cannot be read)
//   kind <TAB> timed <TAB> p50 ms <TAB> p90 ms <TAB> p99 ms <TAB> max ms
//   latency_KIND <TAB> ... (one line per kind, columns as named)
//   sum_check <TAB> start <TAB> increments acknowledged <TAB> end <TAB> ok|LOST
// The kinds: lookup (one lookup); increment (its lookup, lock and write
// together, refused ones too); increment_lock and increment_write (the
// request that locks and reads the record, and the one that writes it, of
// the increments acknowledged). The load line's latencies are of lookups
// and increments together.
// Increments refused are counted apart (not acknowledged, not retried): a
// record lock not granted in time, or, far more often under many clients,
// the change test of the lock (8708: another client incremented the record
// between this client's lookup and its lock; one client's look-up and lock
// are two requests apart, and a client process waiting for a processor
// widens that gap). The sum of KM at the end (read after the server stopped)
// must equal the sum at the start plus the increments acknowledged;
// otherwise the run ends with exit code 3. A client that has not ended
// 60 s after its time is killed (exit code 1).
//
// --server-cpus runs the server on those processors and the clients where
// this program runs: on a shared machine
//   taskset -c 4-7 engbench --remote --clients 50 --server-cpus 2,3
// keeps the server's threads from waiting behind its own clients.
//
// Profiling the server under the load (an optimised build with symbols):
//   build/tools/engbench/engbench --remote --clients 10 --seconds 15 &
//   sleep 3
//   perf record --call-graph dwarf,16384 -F 500 -o load.data -p "$(pgrep -nx EngineSrv)" -- sleep 5
//   perf report -i load.data --children --percent-limit 3 --stdio -g none
// That shows where the server's threads spend their processor time; time
// spent waiting for each other's locks shows as the wait functions
// (TAbstractFile::WaitForRange, futex waits) and as a throughput that does
// not grow with the clients. System calls of the server and clients:
//   strace -f -c -o load.strace build/tools/engbench/engbench --remote --clients 10 --seconds 10
// and the threads of the server waiting for each other (context switches
// by where they happened):
//   perf record -e sched:sched_switch --call-graph dwarf -p "$(pgrep -nx EngineSrv)" -- sleep 3
// Cost per request of the server (divide by requests/s times the seconds
// counted), steadier than the rates on a busy machine:
//   perf stat -e task-clock,context-switches,syscalls:sys_enter_futex -p "$(pgrep -nx EngineSrv)" -- sleep 5
// and who calls futex (waits and wake-ups, grouped by the engine functions
// that made them):
//   perf record -e syscalls:sys_enter_futex --call-graph dwarf,8192 -p "$(pgrep -nx EngineSrv)" -- sleep 1
//   perf script | grep -A6 sys_enter_futex | grep engine:: | sort | uniq -c | sort -rn | head
// With other servers running, name this run's one by its path (pgrep -n -f
// /path/to/EngineSrv). --increments 0 leaves the lookups alone: what their
// read locks cost without a writer.
#pragma once

namespace engbench {

// The parent's whole run; the process's exit code.
int RunLoadBench(int argc, char** argv);
// One client process (started by RunLoadBench with "--load-client").
int RunLoadClient(int argc, char** argv);

}  // namespace engbench
