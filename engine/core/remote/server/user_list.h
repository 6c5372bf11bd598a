// The server's users and its folder.
//
// User list: a text file "EngineSrv.users" in the server folder, one user a
// line as
//   NAME:HASH[:ADMIN:RIGHTS[:DESCRIPTION]]
// HASH is a salted yescrypt hash made by the system's crypt_r ("$y$...");
// ADMIN is 1 for a server administrator, else 0; RIGHTS is the user's rights
// byte on the served database "DbGarvento", written in decimal:
//   bit 0 (1) read, 1 (2) create records, 2 (4) modify records,
//   3 (8) delete records and empty tables, 4 (16) create, delete and rename
//   tables, 5 (32) restructure and upgrade tables and change indexes,
//   6 (64) optimize, verify and repair tables; 127 every right
// (what each bit allows in detail: server_rights.h). An administrator has
// 127 on every served database whatever RIGHTS says; any other user has
// rights on "DbGarvento" only, and none there when RIGHTS is 0. A line
// without the last two fields (as lists made before they existed) is an
// administrator; DESCRIPTION is free text up to the line end (what GETUSER
// tells of the user). Clear-text passwords are never written, logged or kept
// beyond the check. Lines starting with '#' are comments. A name is 1 to 255
// characters without ':' or line breaks. The file is replaced whole (mode
// 0600, written to "EngineSrv.users.new" and renamed over it).
//
// Server folder: EngineSrv.ini (the settings, written with their defaults
// when missing), EngineSrv.users and the folder Datos served as "DbGarvento".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/remote/rights.h"

namespace engine::remote {

inline constexpr const char* kServerSettingsFile = "EngineSrv.ini";
inline constexpr const char* kServerUsersFile = "EngineSrv.users";
inline constexpr const char* kServerDataFolder = "Datos";

// The database a user's RIGHTS byte is for.
inline constexpr const char* kServedDatabase = "DbGarvento";

struct TUserEntry {
  std::string hash;
  bool admin = true;
  std::uint8_t rights = kRightsAll;
  std::string description;
};

class TUserList {
 public:
  // False when the file cannot be read or holds a malformed line.
  bool Load(const std::string& path);
  // Writes the file (mode 0600), replacing it; false on failure.
  bool Save(const std::string& path) const;
  // Adds or replaces a user; false when the name is not acceptable or the
  // password is empty or hashing fails. An administrator always has every
  // right.
  bool SetUser(const std::string& name, const std::string& password, bool admin = true,
               std::uint8_t rights = kRightsAll, const std::string& description = {});
  // Changes an existing user; an empty password keeps its hash. False when
  // there is no such user, the description is not acceptable or hashing
  // fails.
  bool ModifyUser(const std::string& name, const std::string& password, bool admin, const std::string& description);
  // Sets an existing user's RIGHTS byte (an administrator keeps every
  // right); false when there is no such user.
  bool SetRights(const std::string& name, std::uint8_t rights);
  // False when there is no such user.
  bool Remove(const std::string& name);
  std::vector<std::string> Names() const;
  std::size_t AdministratorCount() const;
  // True when the user exists and the password matches its hash.
  bool Check(const std::string& name, const std::string& password) const;
  // The user's entry, null when there is none.
  const TUserEntry* Find(const std::string& name) const;
  // The user's rights byte on the database served as `database` (compared
  // ignoring case); 0 for an unknown user or a database without rights.
  std::uint8_t RightsOn(const std::string& name, const std::string& database) const;
  std::size_t Count() const { return users_.size(); }

 private:
  std::map<std::string, TUserEntry> users_;
};

// The first line of a password file, without its line break; nothing when
// the file cannot be read.
std::optional<std::string> ReadPasswordFile(const std::string& path);

// Makes `folder` a server folder: the folder and its Datos, and
// EngineSrv.ini with the default settings (this machine only, port 12005,
// administration port 12006, sessions wait 300 seconds, at most 256
// connections of which 64 not logged in, 10 seconds to log in) when it has
// none.
// False with a message in `error` on failure.
bool PrepareServerFolder(const std::string& folder, std::string& error);

// Replaces the file `path` by `text`: written to "PATH.new" (with `mode`),
// flushed to disk and renamed over it; false (and the file as it was) on
// failure.
bool ReplaceFileWhole(const std::string& path, const std::string& text, unsigned mode);

// `name` within `folder` ("folder/name"), or `name` itself when absolute.
std::string ServerPath(const std::string& folder, const std::string& name);

}  // namespace engine::remote
