// engsh collate LANGID SORTID TEXT1 TEXT2 [--nocase]: -1, 0 or 1 as a table
// with that language and sort order compares the two texts (case-sensitive
// unless --nocase).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/files/text/collation.h"
#include "tools/common/text_args.h"
#include "tools/engsh/engsh.h"

namespace engsh {

using tools::ParseId;

namespace {

// The text in the engine's character set, or nothing when it has characters
// that set cannot hold.
std::optional<std::string> EngineText(const std::string& utf8) {
  std::string text = ToEngine(utf8);
  if (FromEngine(text) != utf8) return std::nullopt;
  return text;
}

int Run(const Args& args) {
  bool no_case = false;
  Args positional;
  for (const auto& arg : args) {
    if (arg == "--nocase") {
      no_case = true;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 4) return Usage("collate");
  const auto language_id = ParseId(positional[0]);
  const auto sort_id = ParseId(positional[1]);
  if (!language_id || !sort_id) {
    std::fprintf(stderr, "engsh collate: LANGID and SORTID must be numbers from 0 to 65535\n");
    return 2;
  }
  const auto first = EngineText(positional[2]);
  const auto second = EngineText(positional[3]);
  if (!first || !second) {
    std::fprintf(stderr, "engsh collate: the texts must use Windows-1252 characters only\n");
    return 2;
  }
  const int result = engine::CompareTextLocale(*language_id, *sort_id, *first, no_case, 0, *second);
  if (result == engine::kCompareFailed) {
    std::fprintf(stderr, "engsh collate: no collation for language 0x%04X with sort order %u\n", *language_id,
                 static_cast<unsigned>(*sort_id));
    return 1;
  }
  std::printf("%d\n", result);
  return 0;
}

}  // namespace
ENGSH_COMMAND("collate", "collate LANGID SORTID TEXT1 TEXT2 [--nocase]",
              "prints -1, 0 or 1: how a table of that language and sort order orders TEXT1 against TEXT2", Run);
}  // namespace engsh
