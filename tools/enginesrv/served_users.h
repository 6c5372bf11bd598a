// EngineSrv's users: the list EngineSrv.users (user_list.h) as the server
// checks logins and rights against it and as the administration requests
// change it. A change is made on a copy, stored (the file replaced whole)
// and only then kept, so a failed store refuses the change and the list in
// memory stays as it was; logins see a kept change at once. A user given
// on the command line (--user) is for this run only: it logs in, but the
// administration neither lists, changes nor stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/user_list.h"

namespace enginesrv {

class TServedUsers final : public engine::remote::TUserAdministration {
 public:
  // `path`: the user list file.
  explicit TServedUsers(std::string path) : path_(std::move(path)) {}
  // Reads the file; false when it is damaged (a missing file is an empty
  // list).
  bool Load();
  // Adds the run-only user; false when the name or password is not
  // acceptable.
  bool AddRunOnlyUser(const std::string& name, const std::string& password);
  std::size_t Count() const;

  bool Check(const std::string& name, const std::string& password) const;
  std::optional<engine::remote::TServerUser> Lookup(const std::string& name) const;
  std::uint8_t RightsOn(const std::string& name, const std::string& database) const;

  std::vector<std::string> Names() override;
  std::uint16_t Add(const std::string& name, const std::string& password, const std::string& description,
                    bool administrator) override;
  std::uint16_t Modify(const std::string& name, const std::string& password, const std::string& description,
                       bool administrator) override;
  std::uint16_t Remove(const std::string& name) override;
  std::uint16_t SetRights(const std::string& name, const std::string& database, std::uint8_t rights) override;

 private:
  // Runs `change` on a copy of the list (its result: 0 or a refusal's
  // code), stores the copy and keeps it.
  template <typename TChange>
  std::uint16_t Change(TChange change);
  // The entry of `name` in the stored list, else the run-only one.
  const engine::remote::TUserEntry* Find(const std::string& name) const;

  std::string path_;
  mutable std::shared_mutex mutex_;
  engine::remote::TUserList users_;
  engine::remote::TUserList run_only_;
};

}  // namespace enginesrv
