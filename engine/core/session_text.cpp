/*
 * Cleans up text, spots names with a path part, and turns the spelling of a folder into a
 * comparable key by trimming, normalizing and resolving it in turn.
 */
#include "engine/core/session_text.h"

#include <filesystem>
#include <system_error>

#include "engine/files/file_layer.h"
#include "engine/files/support.h"
#include "engine/files/text/collation.h"

namespace engine::session_text {

std::string Trim(std::string_view text) {
  // The casts below keep bytes from 0x80 up: as negative chars they would compare below a blank
  // and be trimmed.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

bool NamesAFolder(std::string_view name) {
  return name.find_first_of("/\\:") != std::string_view::npos || name.find("..") != std::string_view::npos;
}

std::string CanonicalFolderKey(std::string_view folder) {
  const std::string text = NormalizePathDelimiters(Trim(folder));
  // Blank input gives an empty key, not the current folder.
  if (text.empty()) return {};
  // The system name (UTF-8, letter case as on disk where the folder exists).
  std::filesystem::path path(ResolveDiskPath(text));
  std::error_code ec;
  if (path.is_relative()) {
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (!ec) path = absolute;
  }
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  // When resolving fails, only "." and ".." are folded, by text; links stay.
  if (ec) canonical = path.lexically_normal();
  std::string key = canonical.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

}  // namespace engine::session_text
