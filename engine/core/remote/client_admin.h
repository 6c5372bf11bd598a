// The administration requests of a remote session (remote_admin.h) over
// its transport; wire forms in client_admin.cpp.
#pragma once

#include "engine/core/remote/client.h"
#include "engine/core/remote_admin.h"

namespace engine::remote {

// Turns each administration call into one blocking exchange on the borrowed client: the connection
// is checked, the request begun, its parameters written, and the frame sent before results are
// read in wire order from the client's shared reply reader.
class TClientAdministration final : public TRemoteAdministration {
 public:
  TClientAdministration(TRemoteClient& client, TDataSession& session) : client_(client), session_(session) {}

  // The list is cleared before the request goes out, so an error reply leaves it empty.
  void GetUserNames(std::vector<std::string>& names) override;
  void AddUser(std::string_view name, std::string_view password, std::string_view description,
               bool administrator) override;
  void ModifyUser(std::string_view name, std::string_view password, std::string_view description,
                  bool administrator) override;
  void DeleteUser(std::string_view name) override;
  void AddDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights) override;
  void ModifyDatabaseUser(std::string_view database, std::string_view name, std::uint8_t rights) override;
  void DeleteDatabaseUser(std::string_view database, std::string_view name) override;
  // Fields are written in the order GetConfig reads them; change both together.
  void ModifyConfig(const TRemoteConfig& config) override;
  TRemoteConfig GetConfig() override;
  void StartServer() override;
  void StopServer() override;
  std::int32_t GetUpTime() override;
  double GetMemoryUsage() override;
  std::int32_t GetMainPort() override;
  std::int32_t GetAdminPort() override;
  std::int32_t GetSessionCount() override;
  std::int32_t GetConnectedSessionCount() override;
  // `info` is reset first, so false leaves it at its defaults; a negative number travels as two's
  // complement, -1 as 0xFFFFFFFF.
  bool GetSessionInfo(std::int32_t number, TRemoteSessionInfo& info) override;
  bool RemoveSession(std::int32_t id) override;
  // Empty also when the server is older than 31100, as nothing is sent then.
  std::string GetMainAddress() override;
  void HoldCommits(std::uint32_t wait_ms) override;
  bool ReleaseCommits() override;
  std::string GetAdminAddress() override;

 private:
  // The server's version (after reconnecting a dropped connection).
  std::int64_t ServerVersion();

  // Held by reference, so client and session must outlive this object.
  TRemoteClient& client_;
  TDataSession& session_;
};

}  // namespace engine::remote
