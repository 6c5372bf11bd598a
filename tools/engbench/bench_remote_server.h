// The database server of engbench's remote runs: the program EngineSrv in a
// child process, on the loopback, serving the run's folder as the database
// "DbGarvento" on a port the system picks (EngineSrv --port 0 prints the one
// it got), to the run's one user (kBenchUser), whose password reaches it in
// a file of the run (mode 0600), not on its command line. Its session log goes to
// EngineSrv.log in the run's server folder and is shown when it does not
// start.
//
// The child is always stopped: by Stop or the destructor (SIGTERM, waited
// for at most kStopSeconds, then SIGKILL), so also when the run ends in an
// error; and, should engbench itself die, the system sends it SIGTERM.
//
// EngineSrv is looked for in the environment variable ENGBENCH_ENGINESRV,
// then where the build puts it (engbench's folder's ../enginesrv), then
// beside engbench.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engbench {

inline constexpr const char* kBenchUser = "bench";
inline constexpr const char* kBenchPassword = "bench-loopback";

class TBenchServer {
 public:
  // Starts EngineSrv over `data_folder`, with its own files in
  // `work_folder`/EngineSrv, on the processors `cpus` (empty: those of this
  // process), taking up to `sessions_per_user` connections of the run's
  // user (0: the server's own limit; its EngineSrv.ini says so); raises
  // std::runtime_error (the log attached) when it does not start listening
  // within kStartSeconds.
  // With `tcp_only` the server offers no same-machine channel
  // (local_channel.h): its clients connect over TCP.
  TBenchServer(const std::string& data_folder, const std::string& work_folder, const std::vector<int>& cpus = {},
               std::size_t sessions_per_user = 0, bool tcp_only = false);
  ~TBenchServer() { Stop(); }
  TBenchServer(const TBenchServer&) = delete;
  TBenchServer& operator=(const TBenchServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // The server's process id (-1 once it was stopped).
  pid_t Pid() const { return pid_; }
  // Ends the server and waits for it; true when it ended in order (exit
  // code 0). Later calls do nothing and return the same.
  bool Stop();

  static constexpr int kStartSeconds = 20;
  static constexpr int kStopSeconds = 20;

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  bool stopped_in_order_ = false;
};

// The EngineSrv program to start (see the top of this file); empty when
// none is found.
std::string FindEngineSrv();

// Waits for the child `pid` to end until `deadline`, then kills it
// (SIGKILL) and reaps it; true when it ended by itself with exit code 0.
bool WaitForChild(pid_t pid, std::chrono::steady_clock::time_point deadline);

}  // namespace engbench
