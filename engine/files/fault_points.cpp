// The crash points of the disk file layer (fault_points.h).
#include "engine/files/fault_points.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace fault_detail {
namespace {

std::int64_t g_kill_at = 0;
std::int64_t g_passed = 0;

std::int64_t EnvironmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return end != nullptr && *end == '\0' && value > 0 ? value : 0;
}

// Reads the environment before main: a test process that sets the variables
// for the programs it starts does not arm itself.
struct TEnvironmentArming {
  TEnvironmentArming() {
    g_kill_at = EnvironmentNumber("GARVENTO_FAULT_AT");
    if (const char* path = std::getenv("GARVENTO_FAULT_COUNT"); path != nullptr && *path != '\0') {
      count_path = path;
    }
    g_armed = g_kill_at > 0 || !count_path.empty();
  }
  ~TEnvironmentArming() {
    if (count_path.empty()) return;
    if (FILE* out = std::fopen(count_path.c_str(), "w")) {
      std::fprintf(out, "%lld\n", static_cast<long long>(g_passed));
      std::fclose(out);
    }
  }
  std::string count_path;
};

}  // namespace

bool g_armed = false;

namespace {
TEnvironmentArming g_environment_arming;
}  // namespace

void Pass() {
  ++g_passed;
  if (g_passed == g_kill_at) ::kill(::getpid(), SIGKILL);
}

}  // namespace fault_detail

void SetFaultPoint(std::int64_t kill_at) {
  fault_detail::g_kill_at = kill_at;
  fault_detail::g_passed = 0;
  fault_detail::g_armed = true;
}

std::int64_t FaultPointsPassed() { return fault_detail::g_passed; }

}  // namespace engine
