// EngineSrv's users (behaviour in served_users.h).
#include "tools/enginesrv/served_users.h"

#include <strings.h>
#include <unistd.h>

#include <mutex>

#include "engine/base/errors.h"

namespace enginesrv {

using engine::remote::TUserEntry;
using engine::remote::TUserList;

// Answers login and rights questions from two user lists, one stored on disk and one for this run,
// and applies administration changes to the stored one. Readers take the mutex shared and writers
// exclusively; public calls lock for themselves, so none may call another while holding it. A
// stored entry hides a run-only one of the same name. Add, Modify, Remove and SetRights pass a
// lambda to Change, which runs it on a copy, saves that and then replaces the stored list.
bool TServedUsers::Load() {
  std::unique_lock lock(mutex_);
  if (::access(path_.c_str(), F_OK) != 0) return true;
  return users_.Load(path_);
}

bool TServedUsers::AddRunOnlyUser(const std::string& name, const std::string& password) {
  std::unique_lock lock(mutex_);
  return run_only_.SetUser(name, password);
}

// A name present in both lists counts twice.
std::size_t TServedUsers::Count() const {
  std::shared_lock lock(mutex_);
  return users_.Count() + run_only_.Count();
}

// Takes no lock: the caller must hold mutex_ and drop the pointer before releasing it, since a
// later change replaces users_.
const TUserEntry* TServedUsers::Find(const std::string& name) const {
  const TUserEntry* user = users_.Find(name);
  return user != nullptr ? user : run_only_.Find(name);
}

bool TServedUsers::Check(const std::string& name, const std::string& password) const {
  std::shared_lock lock(mutex_);
  // The name alone picks the list, so a wrong password for a stored user is not retried against a
  // run-only namesake.
  return users_.Find(name) != nullptr ? users_.Check(name, password) : run_only_.Check(name, password);
}

std::optional<engine::remote::TServerUser> TServedUsers::Lookup(const std::string& name) const {
  std::shared_lock lock(mutex_);
  const TUserEntry* user = Find(name);
  if (user == nullptr) return std::nullopt;
  return engine::remote::TServerUser{user->description, user->admin};
}

std::uint8_t TServedUsers::RightsOn(const std::string& name, const std::string& database) const {
  std::shared_lock lock(mutex_);
  return users_.Find(name) != nullptr ? users_.RightsOn(name, database) : run_only_.RightsOn(name, database);
}

std::vector<std::string> TServedUsers::Names() {
  std::shared_lock lock(mutex_);
  return users_.Names();
}

template <typename TChange>
std::uint16_t TServedUsers::Change(TChange change) {
  // Held across copy, change and save, so two changes cannot start from the same list and lose
  // one. The lambda must therefore use only the list it is given.
  std::unique_lock lock(mutex_);
  TUserList changed = users_;
  if (const std::uint16_t refused = change(changed); refused != 0) return refused;
  if (!changed.Save(path_)) return engine::ENGINE_REMOTEUNKNOWN;
  users_ = std::move(changed);
  return 0;
}

std::uint16_t TServedUsers::Add(const std::string& name, const std::string& password,
                                const std::string& description, bool administrator) {
  return Change([&](TUserList& users) -> std::uint16_t {
    if (users.Find(name) != nullptr) return engine::ENGINE_REMOTEDUPUSER;
    const std::uint8_t rights = administrator ? engine::remote::kRightsAll : 0;
    return users.SetUser(name, password, administrator, rights, description) ? 0 : engine::ENGINE_REMOTEINVUSER;
  });
}

std::uint16_t TServedUsers::Modify(const std::string& name, const std::string& password,
                                   const std::string& description, bool administrator) {
  return Change([&](TUserList& users) -> std::uint16_t {
    const TUserEntry* user = users.Find(name);
    if (user == nullptr) return engine::ENGINE_REMOTENOUSER;
    // With one administrator left, only the demotion is refused; a new description with
    // administrator still true passes.
    if (user->admin && !administrator && users.AdministratorCount() == 1) return engine::ENGINE_REMOTELASTADMIN;
    return users.ModifyUser(name, password, administrator, description) ? 0 : engine::ENGINE_REMOTEINVUSER;
  });
}

std::uint16_t TServedUsers::Remove(const std::string& name) {
  return Change([&](TUserList& users) -> std::uint16_t {
    const TUserEntry* user = users.Find(name);
    // A run-only name ends here too, as the copy holds stored users only.
    if (user == nullptr) return engine::ENGINE_REMOTENOUSER;
    if (user->admin && users.AdministratorCount() == 1) return engine::ENGINE_REMOTELASTADMIN;
    users.Remove(name);
    return 0;
  });
}

std::uint16_t TServedUsers::SetRights(const std::string& name, const std::string& database, std::uint8_t rights) {
  if (::strcasecmp(database.c_str(), engine::remote::kServedDatabase) != 0) return engine::ENGINE_REMOTENODB;
  return Change([&](TUserList& users) -> std::uint16_t {
    return users.SetRights(name, rights) ? 0 : engine::ENGINE_REMOTENOUSER;
  });
}

}  // namespace enginesrv
