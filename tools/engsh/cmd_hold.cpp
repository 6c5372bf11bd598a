// engsh hold DIR TABLE SECONDS [--exclusive]: keeps the table open for a
// while (to try locks by hand). Prints "holding TABLE" once it is open.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() < 3 || args.size() > 4) return Usage("hold");
  const bool exclusive = args.size() == 4 && args[3] == "--exclusive";
  if (args.size() == 4 && !exclusive) return Usage("hold");
  unsigned seconds = 0;
  const std::string& text = args[2];
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || seconds > 86400)
    return Usage("hold");

  TTableShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  cursor.SetExclusive(exclusive);
  cursor.Open();
  std::printf("holding %s\n", args[1].c_str());
  std::fflush(stdout);
  ::sleep(seconds);
  cursor.Close();
  return 0;
}

}  // namespace
ENGSH_COMMAND("hold", "hold DIR TABLE SECONDS [--exclusive]",
              "keeps the table open for SECONDS; prints \"holding TABLE\" once it is open", Run);
}  // namespace engsh
