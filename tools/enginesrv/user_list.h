// The server's users: a text file "EngineSrv.users" in the server folder,
// one user a line as NAME:HASH, where HASH is a salted yescrypt hash made by
// the system's crypt_r ("$y$..."). Clear-text passwords are never written,
// logged or kept beyond the check. Lines starting with '#' are comments.
// A name is 1 to 255 characters without ':' or line breaks.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace enginesrv {

class TUserList {
 public:
  // False when the file cannot be read or holds a malformed line.
  bool Load(const std::string& path);
  // Writes the file (mode 0600), replacing it; false on failure.
  bool Save(const std::string& path) const;
  // Adds or replaces a user; false when the name is not acceptable or the
  // password is empty or hashing fails.
  bool SetUser(const std::string& name, const std::string& password);
  // True when the user exists and the password matches its hash.
  bool Check(const std::string& name, const std::string& password) const;
  std::size_t Count() const { return hashes_.size(); }

 private:
  std::map<std::string, std::string> hashes_;
};

// The first line of a password file, without its line break; nothing when
// the file cannot be read.
std::optional<std::string> ReadPasswordFile(const std::string& path);

}  // namespace enginesrv
