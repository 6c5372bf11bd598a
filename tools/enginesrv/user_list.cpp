// The server's user list (format in user_list.h).
#include "tools/enginesrv/user_list.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace enginesrv {

namespace {

// Keeps names and salted hashes in a map, reads and writes them as text lines, and checks
// passwords by hashing them again. SetUser makes a fresh salt and stores the resulting hash; Check
// feeds that stored hash back as the setting, so the same salt and cost apply. Load and SetUser
// share the name rule here, because a colon or line break inside a name would break the NAME:HASH
// line that Save writes.
bool AcceptableName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find_first_of(":\r\n") == std::string::npos;
}

// crypt_r's work area is large; one per call, zeroed afterwards.
struct TCryptArea {
  TCryptArea() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
  // Unlike a plain memset before the memory is freed, explicit_bzero is not optimised away.
  ~TCryptArea() { explicit_bzero(data.get(), sizeof(crypt_data)); }
  std::unique_ptr<crypt_data> data;
};

std::string Hash(const std::string& password, const char* setting) {
  TCryptArea area;
  const char* hashed = ::crypt_r(password.c_str(), setting, area.data.get());
  // crypt_r can report failure by a string starting with '*' as well as by null; both become an
  // empty result.
  if (hashed == nullptr || hashed[0] == '*') return {};
  return hashed;
}

// Compares without stopping at the first difference.
bool SameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differing bits pile up in one byte: 'a' against 'b' leaves 3, and later equal bytes cannot
  // clear it.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

bool TUserList::Load(const std::string& path) {
  // Cleared before opening, so a failed load does not keep the former users.
  hashes_.clear();
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = line.substr(0, colon);
    const std::string hash = line.substr(colon + 1);
    if (!AcceptableName(name) || hash.size() < 3 || hash[0] != '$') return false;
    // For a name listed twice, the later line wins.
    hashes_[name] = hash;
  }
  return true;
}

bool TUserList::Save(const std::string& path) const {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string text = "# EngineSrv users: name:salted hash\n";
  for (const auto& [name, hash] : hashes_) text += name + ":" + hash + "\n";
  // A short write counts as failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // The rename comes last, once the data is written and synced, so the old file stays in place
  // until a complete one can take over.
  if (!written || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool TUserList::SetUser(const std::string& name, const std::string& password) {
  if (!AcceptableName(name) || password.empty()) return false;
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // Count 0 asks for the default cost, and the null random bytes make the library draw the salt
  // from the system.
  if (::crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return false;
  const std::string hash = Hash(password, setting);
  if (hash.empty()) return false;
  hashes_[name] = hash;
  return true;
}

bool TUserList::Check(const std::string& name, const std::string& password) const {
  const auto found = hashes_.find(name);
  if (found == hashes_.end() || password.empty()) return false;
  return SameBytes(Hash(password, found->second.c_str()), found->second);
}

std::optional<std::string> ReadPasswordFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string line;
  // An empty file yields an empty string, not nullopt.
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace enginesrv
