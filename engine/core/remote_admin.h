// The administration requests of a remote session connected to the
// server's administration port (the client's side: client_admin.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The server's configuration as the administration requests carry it.
struct TRemoteConfig {
  std::uint8_t flag = 0;
  std::uint16_t value = 0;
  std::uint16_t inactivity_limit = 0;
  std::uint16_t cleanup_interval = 0;
  std::uint16_t dead_session_expiry = 0;
  std::uint16_t max_dead_sessions = 0;
  std::string temp_folder;
  std::vector<std::string> authorised;
  std::vector<std::string> blocked;
};

// One session of the server as GETSESSIONINFO tells it.
struct TRemoteSessionInfo {
  std::int32_t id = 0;
  // Days since 30 December 1899.
  double first_time = 0;
  double second_time = 0;
  std::string user;
  std::string address;
  // The reply's flag byte is 0.
  bool connected = false;
  // Empty below server version 3.08.
  std::string last_address;
};

class TRemoteAdministration {
 public:
  virtual ~TRemoteAdministration() = default;
  virtual void GetUserNames(std::vector<std::string>& names) = 0;
  virtual void AddUser(std::string_view name, std::string_view password, std::string_view description,
                       bool administrator) = 0;
  virtual void ModifyUser(std::string_view name, std::string_view password, std::string_view description,
                          bool administrator) = 0;
  virtual void DeleteUser(std::string_view name) = 0;
  virtual void AddDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights) = 0;
  virtual void ModifyDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights) = 0;
  virtual void DeleteDatabaseUser(std::string_view database, std::string_view name) = 0;
  virtual void ModifyConfig(const TRemoteConfig& config) = 0;
  virtual TRemoteConfig GetConfig() = 0;
  virtual void StartServer() = 0;
  virtual void StopServer() = 0;
  virtual std::int32_t GetUpTime() = 0;
  virtual double GetMemoryUsage() = 0;
  virtual std::int32_t GetMainPort() = 0;
  virtual std::int32_t GetAdminPort() = 0;
  virtual std::int32_t GetSessionCount() = 0;
  virtual std::int32_t GetConnectedSessionCount() = 0;
  // False when the server has no session `number` (info then left empty).
  virtual bool GetSessionInfo(std::int32_t number, TRemoteSessionInfo& info) = 0;
  virtual bool RemoveSession(std::int32_t id) = 0;
  // Empty below server version 3.11.
  virtual std::string GetMainAddress() = 0;
  virtual std::string GetAdminAddress() = 0;
  // Holds the data port's writes for a backup, waiting up to `wait_ms` for
  // running transactions to end (10249 when they did not: nothing held);
  // Release lets them go (false when this session held nothing).
  virtual void HoldCommits(std::uint32_t wait_ms) = 0;
  virtual bool ReleaseCommits() = 0;
};

}  // namespace engine
