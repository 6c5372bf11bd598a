// engsh words [--wildcards] [--lang LANGID] [--sort SORTID] TEXT: the words a
// text index takes from TEXT under the default word rules, one per line in
// the collation's order, each followed by a tab and its count.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/files/text/collation.h"
#include "engine/files/text/words.h"
#include "tools/common/text_args.h"
#include "tools/engsh/engsh.h"

namespace engsh {

using tools::ParseId;

namespace {

// Options and TEXT may come in any order. Whatever is not one of the three options counts as TEXT,
// and a second such argument is a usage mistake, so a text of several words has to arrive as one
// argument.
int Run(const Args& args) {
  bool wildcards = false;
  std::uint16_t language_id = 0;
  std::uint16_t sort_id = 0;
  std::optional<std::string> text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--wildcards") {
      wildcards = true;
    } else if (arg == "--lang" || arg == "--sort") {
      // An option at the very end and a value ParseId cannot read both leave `id` empty and share
      // one message.
      const auto id = i + 1 < args.size() ? ParseId(args[i + 1]) : std::nullopt;
      if (!id) {
        std::fprintf(stderr, "engsh words: %s needs a number from 0 to 65535\n", arg.c_str());
        return 2;
      }
      (arg == "--lang" ? language_id : sort_id) = *id;
      // Steps over the value, which would otherwise be read as TEXT on the next pass.
      ++i;
    } else if (!text) {
      text = arg;
    } else {
      return Usage("words");
    }
  }
  if (!text) return Usage("words");
  const std::string engine_text = ToEngine(*text);
  // The round trip finds characters the engine's code page cannot hold: they do not come back as
  // they were, so the two texts differ.
  if (FromEngine(engine_text) != *text) {
    std::fprintf(stderr, "engsh words: the text must use Windows-1252 characters only\n");
    return 2;
  }
  // Language 0 skips the lookup, whatever sort order was given with it.
  if (language_id != 0 && !engine::IsLocaleInstalled(engine::MakeLocaleId(language_id, sort_id))) {
    std::fprintf(stderr, "engsh words: language 0x%04X with sort order %u is not available\n", language_id,
                 static_cast<unsigned>(sort_id));
    return 1;
  }
  engine::TLanguageStringList stop_words(language_id, sort_id);
  engine::TCharSet spaces;
  engine::TCharSet includes;
  // Fills the two character sets that the split below reads, so it has to run first.
  engine::InitTextIndexDefaults(stop_words, spaces, includes);
  engine::TLanguageStringList words(language_id, sort_id);
  engine::SplitTextIndexWords(engine_text, words, wildcards, includes, spaces);
  for (const auto& item : words.Items()) {
    std::printf("%s\t%u\n", FromEngine(item.text).c_str(), static_cast<unsigned>(item.value));
  }
  return 0;
}

}  // namespace
ENGSH_COMMAND("words", "words [--wildcards] [--lang LANGID] [--sort SORTID] TEXT",
              "prints the words a text index takes from TEXT, each with a tab and its count", Run);
}  // namespace engsh
