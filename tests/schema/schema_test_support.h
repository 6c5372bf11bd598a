// Helpers of the schema tests: a private folder removed at the end, and the
// engine error code an action raised.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"

namespace schema::testing {

class TempFolder {
 public:
  explicit TempFolder(const char* prefix = "schema") {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The engine code an action raised, 0 when it raised nothing.
template <class F>
engine::TEngineErrorCode ErrorCodeOf(F&& action) {
  try {
    std::forward<F>(action)();
  } catch (const engine::EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace schema::testing
