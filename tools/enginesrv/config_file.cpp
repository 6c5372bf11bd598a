// EngineSrv's configuration file (format in config_file.h).
#include "tools/enginesrv/config_file.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/remote/server/user_list.h"
#include "tools/enginesrv/ini_file.h"

namespace enginesrv {

namespace {

// Turns the settings of a TServerConfig into the text of one section and back. Reading starts from
// a copy of the caller's defaults and lays over it each recognised line that TIniFile hands out in
// file order, so a later line overrides an earlier one. Writing builds the whole text in memory
// and passes it on in one call. The names in the two functions must match, or a setting written by
// one is skipped by the other.
constexpr const char* kSection = "Configuration";

bool Same(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The whole text must be a decimal number from 0 to 65535: "300" gives 300, while "", "12x", "-1"
// and "65536" give the fallback.
std::uint16_t Word(const std::string& text, std::uint16_t fallback) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= 0 && value <= 65535 ? static_cast<std::uint16_t>(value) : fallback;
}

}  // namespace

std::optional<engine::remote::TServerConfig> ReadServerConfig(const std::string& path,
                                                              const engine::remote::TServerConfig& defaults) {
  TIniFile file;
  if (!file.Load(path)) return std::nullopt;
  engine::remote::TServerConfig config = defaults;
  bool lists_given = false;
  for (const auto& [name, value] : file.Section(kSection)) {
    // Unlike the numbers below, unreadable text gives 0 here, not the default; 256 to 65535 become
    // 255.
    if (Same(name, "Flag")) config.flag = static_cast<std::uint8_t>(std::min<std::uint16_t>(Word(value, 0), 255));
    if (Same(name, "Value")) config.value = Word(value, config.value);
    if (Same(name, "Inactivity Limit")) config.inactivity_limit = Word(value, config.inactivity_limit);
    if (Same(name, "Cleanup Interval")) config.cleanup_interval = Word(value, config.cleanup_interval);
    if (Same(name, "Dead Session Expiry")) config.dead_session_expiry = Word(value, config.dead_session_expiry);
    if (Same(name, "Max Dead Sessions")) config.max_dead_sessions = Word(value, config.max_dead_sessions);
    if (Same(name, "Temporary Folder")) config.temp_folder = value;
    const bool authorised = Same(name, "Authorised");
    if (authorised || Same(name, "Blocked")) {
      // The first line of either list empties both default lists, once. A file with only Blocked
      // lines therefore ends with no authorised address.
      if (!lists_given) config.authorised.clear(), config.blocked.clear(), lists_given = true;
      auto& list = authorised ? config.authorised : config.blocked;
      // An empty value adds nothing but has already cleared the defaults above; entries beyond the
      // limit are dropped silently.
      if (!value.empty() && list.size() < engine::remote::kMaxConfigAddresses) list.push_back(value);
    }
  }
  return config;
}

bool WriteServerConfig(const std::string& path, const engine::remote::TServerConfig& config) {
  std::string text = "[Configuration]\n";
  text += "Flag=" + std::to_string(config.flag) + "\n";
  text += "Value=" + std::to_string(config.value) + "\n";
  text += "Inactivity Limit=" + std::to_string(config.inactivity_limit) + "\n";
  text += "Cleanup Interval=" + std::to_string(config.cleanup_interval) + "\n";
  text += "Dead Session Expiry=" + std::to_string(config.dead_session_expiry) + "\n";
  text += "Max Dead Sessions=" + std::to_string(config.max_dead_sessions) + "\n";
  text += "Temporary Folder=" + config.temp_folder + "\n";
  // An empty entry keeps an empty list apart from a file without lists.
  if (config.authorised.empty()) text += "Authorised=\n";
  for (const auto& address : config.authorised) text += "Authorised=" + address + "\n";
  for (const auto& address : config.blocked) text += "Blocked=" + address + "\n";
  return engine::remote::ReplaceFileWhole(path, text, 0644);
}

}  // namespace enginesrv
