// The server's user list and folder (formats in user_list.h).
#include "engine/core/remote/server/user_list.h"

#include <crypt.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine::remote {

namespace {

// Both Load and SetUser ask this: a ':' or a line break inside a name would shift the fields or
// split the line when the list is read again. The length is counted in bytes.
bool AcceptableName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find_first_of(":\r\n") == std::string::npos;
}

// A new name shows in the log and the user list as it is: no control
// characters.
bool PrintableName(const std::string& name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control
    // character; as unsigned, the 0xC3 of a UTF-8 letter is accepted.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// crypt_r's work area is large; one per call, zeroed afterwards.
struct TCryptArea {
  TCryptArea() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
  // explicit_bzero, unlike memset, is not dropped by the optimizer although the memory is freed
  // right after.
  ~TCryptArea() { explicit_bzero(data.get(), sizeof(crypt_data)); }
  std::unique_ptr<crypt_data> data;
};

// `setting` is either a new one from NewHash or a whole stored hash: crypt_r takes method and salt
// from its beginning, so the same password yields the same string again.
std::string Hash(const std::string& password, const char* setting) {
  TCryptArea area;
  const char* hashed = ::crypt_r(password.c_str(), setting, area.data.get());
  // crypt_r reports failure by null or by a string starting with '*', depending on the library;
  // both become the empty string that callers test for.
  if (hashed == nullptr || hashed[0] == '*') return {};
  // The result points into `area`, so it is copied into the returned string before the area is
  // wiped.
  return hashed;
}

// A fresh salted hash of `password`; empty when hashing fails.
std::string NewHash(const std::string& password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // With null and 0 for the random bytes the library draws the salt from the system itself; the
  // count 0 selects its default cost.
  if (::crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
  return Hash(password, setting);
}

// Compares without stopping at the first difference.
bool SameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Each differing bit stays set in `difference`, so the loop takes as long for a mismatch in the
  // first byte as in the last.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// "0".."255" in decimal, nothing else.
bool ReadByte(const std::string& text, std::uint8_t& value) {
  // Three digits at most keep `number` within 999; "256" gets through the loop and is refused
  // after it, "007" reads as 7.
  if (text.empty() || text.size() > 3) return false;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 255) return false;
  value = static_cast<std::uint8_t>(number);
  return true;
}

// One line after its name: HASH, HASH:ADMIN:RIGHTS or
// HASH:ADMIN:RIGHTS:DESCRIPTION.
bool ReadEntry(const std::string& rest, TUserEntry& user) {
  // Example: "$y$abc:0:5:till: front" gives the hash "$y$abc", no administrator, rights 5 and the
  // description "till: front"; only the first three colons separate, later ones belong to the
  // description.
  const auto colon = rest.find(':');
  user.hash = rest.substr(0, colon);
  if (user.hash.size() < 3 || user.hash[0] != '$') return false;
  // `user` keeps the defaults of TUserEntry here: administrator with every right.
  if (colon == std::string::npos) return true;  // an administrator, as before the rights existed
  const std::string flags = rest.substr(colon + 1);
  const auto second = flags.find(':');
  if (second == std::string::npos) return false;
  const std::string admin = flags.substr(0, second);
  if (admin != "0" && admin != "1") return false;
  user.admin = admin == "1";
  const std::string tail = flags.substr(second + 1);
  const auto third = tail.find(':');
  if (third != std::string::npos) user.description = tail.substr(third + 1);
  return ReadByte(tail.substr(0, third), user.rights);
}

}  // namespace

bool TUserList::Load(const std::string& path) {
  users_.clear();
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the '\n'; a list saved with CRLF line ends would otherwise carry the
    // '\r' into the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = line.substr(0, colon);
    TUserEntry user;
    if (!AcceptableName(name) || !ReadEntry(line.substr(colon + 1), user)) return false;
    // When a name occurs twice, the later line wins.
    users_[name] = user;
  }
  return true;
}

bool ReplaceFileWhole(const std::string& path, const std::string& text, unsigned mode) {
  // The temporary file lies in the same folder, since rename replaces a file in one step only
  // within one file system.
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // A short write counts as a failure, it is not continued.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Flushed before the rename, so that `path` does not come to name text that has not reached the
  // disk.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!written || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool TUserList::Save(const std::string& path) const {
  std::string text = "# EngineSrv users: name:salted hash:administrator:rights:description\n";
  for (const auto& [name, user] : users_) {
    text += name + ":" + user.hash + ":" + (user.admin ? "1" : "0") + ":" + std::to_string(user.rights) + ":" +
            user.description + "\n";
  }
  return ReplaceFileWhole(path, text, 0600);
}

bool TUserList::SetUser(const std::string& name, const std::string& password, bool admin, std::uint8_t rights,
                        const std::string& description) {
  if (!AcceptableName(name) || !PrintableName(name) || password.empty() ||
      description.find_first_of("\r\n") != std::string::npos)
    return false;
  // Hashed before the map is touched: a failure leaves an existing user as it was.
  const std::string hash = NewHash(password);
  if (hash.empty()) return false;
  users_[name] = TUserEntry{hash, admin, admin ? kRightsAll : rights, description};
  return true;
}

bool TUserList::ModifyUser(const std::string& name, const std::string& password, bool admin,
                           const std::string& description) {
  const auto found = users_.find(name);
  if (found == users_.end() || description.find_first_of("\r\n") != std::string::npos) return false;
  // Changes are made on a copy and stored at the end, so a failed hash leaves the entry untouched.
  TUserEntry changed = found->second;
  if (!password.empty()) {
    changed.hash = NewHash(password);
    if (changed.hash.empty()) return false;
  }
  changed.admin = admin;
  // Taking the administrator flag away leaves the rights byte as it stands; SetRights narrows it
  // afterwards.
  if (admin) changed.rights = kRightsAll;
  changed.description = description;
  found->second = changed;
  return true;
}

bool TUserList::SetRights(const std::string& name, std::uint8_t rights) {
  const auto found = users_.find(name);
  if (found == users_.end()) return false;
  found->second.rights = found->second.admin ? kRightsAll : rights;
  return true;
}

bool TUserList::Remove(const std::string& name) { return users_.erase(name) != 0; }

std::vector<std::string> TUserList::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, user] : users_) names.push_back(name);
  return names;
}

std::size_t TUserList::AdministratorCount() const {
  return static_cast<std::size_t>(
      std::count_if(users_.begin(), users_.end(), [](const auto& entry) { return entry.second.admin; }));
}

bool TUserList::Check(const std::string& name, const std::string& password) const {
  const auto found = users_.find(name);
  if (found == users_.end() || password.empty()) return false;
  // The stored hash serves as the setting. If hashing fails, the empty result differs in length
  // from the stored hash and the check fails.
  return SameBytes(Hash(password, found->second.hash.c_str()), found->second.hash);
}

// The pointer leads into the map: it holds until the user is removed or Load clears the list, and
// a later SetUser or ModifyUser changes what it shows.
const TUserEntry* TUserList::Find(const std::string& name) const {
  const auto found = users_.find(name);
  return found == users_.end() ? nullptr : &found->second;
}

std::uint8_t TUserList::RightsOn(const std::string& name, const std::string& database) const {
  const TUserEntry* user = Find(name);
  if (user == nullptr) return 0;
  // Decided before the database name is looked at, so an administrator gets every right for any
  // name passed.
  if (user->admin) return kRightsAll;
  return ::strcasecmp(database.c_str(), kServedDatabase) == 0 ? user->rights : 0;
}

std::optional<std::string> ReadPasswordFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string line;
  // An empty file leaves `line` empty: the caller gets an empty string, not nullopt.
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string ServerPath(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return folder + "/" + name;
}

bool PrepareServerFolder(const std::string& folder, std::string& error) {
  // A folder that already exists is fine, so this can run at every start; missing parent folders
  // are not created.
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    error = "cannot create " + folder;
    return false;
  }
  const std::string data = ServerPath(folder, kServerDataFolder);
  if (::mkdir(data.c_str(), 0755) != 0 && errno != EEXIST) {
    error = "cannot create " + data;
    return false;
  }
  const std::string ini = ServerPath(folder, kServerSettingsFile);
  // Settings already there are never overwritten.
  if (::access(ini.c_str(), F_OK) != 0) {
    std::ofstream out(ini);
    out << "[Server Parameters]\nServer Address=127.0.0.1\nServer Port=12005\n"
           "Administration Address=127.0.0.1\nAdministration Port=12006\nSession Timeout=300\n"
           "Max Connections=256\nMax Connections Before Login=64\nLogin Timeout=10\n\n"
           "[Databases]\n";
    // Closed before the test, because buffered text may fail to be written only at this point.
    out.close();
    if (!out) {
      error = "cannot write " + ini;
      return false;
    }
  }
  return true;
}

}  // namespace engine::remote
