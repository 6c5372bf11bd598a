// engsh: the engine's command-line shell. Each subcommand lives in its own
// file and registers itself with ENGSH_COMMAND; all of them stay thin over the
// engine's API. Arguments and output are UTF-8; engine texts are converted at
// this boundary.
#pragma once

#include <string>
#include <vector>

namespace engsh {

using Args = std::vector<std::string>;  // arguments after the subcommand name
using CommandFn = int (*)(const Args& args);

// `usage` is the command line after "engsh"; `prints` says what the
// command prints (both shown by engsh --help).
struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, const char* prints, CommandFn fn);
};

#define ENGSH_COMMAND(name, usage, prints, fn) \
  static ::engsh::CommandRegistrar engsh_reg_##fn(name, usage, prints, fn)

// UTF-8 argument -> engine text, engine text -> UTF-8 output.
std::string ToEngine(const std::string& utf8);
std::string FromEngine(const std::string& ansi);

// Runs another registered subcommand (2 with a message when there is none).
int RunCommand(const std::string& name, const Args& args);

// Prints "usage: engsh <usage>" to stderr and returns 2.
int Usage(const char* name);

// `engsh --remote HOST:PORT [--user U --password-file F] [--compress]
// COMMAND DATABASE ...`: the commands that work on a folder open the
// database of that name on the server instead (the password file holds the
// password on its first line; --compress sends compressed bodies).
struct TRemoteTarget {
  std::string host;
  int port = 0;
  std::string user;
  std::string password;
  bool compress = false;
  // The password of --table-password-file, for the remote session too.
  std::string table_password;
};
// The target of --remote; null for local work.
const TRemoteTarget* RemoteTarget();

// A shell that fails to close what it opened (a session, a folder, the
// remote logout) at the end of a command reports it here: the message goes
// to stderr and the command, had it succeeded, exits 1, since what it
// wrote may not have reached the files. Called from destructors; never
// throws.
void ReportCloseError(const char* what) noexcept;
void ReportCloseError() noexcept;  // inside a catch block: the caught error
bool CloseFailed();

}  // namespace engsh
