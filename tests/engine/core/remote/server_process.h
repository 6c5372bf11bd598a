// EngineSrv in a child process for tests: started with the given arguments
// and "--port 0 --admin-port 0" (unless `pick_ports` is false: the ports
// of its EngineSrv.ini), its standard error silenced; the ports are
// read from the lines "listening on ADDRESS:PORT" and "administration on
// ADDRESS:PORT" it prints. Ended with SIGTERM when the
// holder goes. Port() is 0 when the program did not start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace engine::testing {

class TServerProcess {
 public:
  TServerProcess(const std::string& program, std::vector<std::string> args, bool pick_ports = true) {
    int out[2];
    if (::pipe(out) != 0) return;
    args.insert(args.begin(), program);
    if (pick_ports) args.insert(args.end(), {"--port", "0", "--admin-port", "0"});
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      // The session log goes nowhere: the test reads only the port line.
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
    char line[256] = {};
    while (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
      const std::string text(line);
      if (text.find("administration on ") != std::string::npos) {
        admin_port_ = std::stoi(text.substr(text.rfind(':') + 1));
        break;
      }
      if (text.find("administration not offered") != std::string::npos) break;
      if (text.find("listening on ") != std::string::npos) port_ = std::stoi(text.substr(text.rfind(':') + 1));
    }
  }
  ~TServerProcess() {
    Stop();
    if (output_ != nullptr) std::fclose(output_);
  }
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;
  int Port() const { return port_; }
  // The administration port; 0 when it is not served.
  int AdminPort() const { return admin_port_; }
  // True while the program runs (it has not ended, by itself or a signal).
  bool Running() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }
  // Ends the program with SIGTERM and returns its wait status (that of the
  // first call on later calls); a clean stop is exit status 0.
  int Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int admin_port_ = 0;
  int status_ = -1;
  FILE* output_ = nullptr;
};

}  // namespace engine::testing
