// The administration requests (framing in protocol.h), sent to the server's
// administration port. Texts travel as their characters, cut to 255; an
// integer is 4 bytes little-endian, signed; a float or date-time 8 bytes
// (IEEE double; date-times as days since 30 December 1899); a list of texts
// is an integer count followed by one text per entry.
//   GETUSERNAMES (87)       no parameter             reply: list of texts
//   ADDUSER (88)            name, password, description (texts), administrator (byte)
//                                                    reply: none
//   MODIFYUSER (89)         as ADDUSER (an empty password keeps the user's)
//   DELETEUSER (90)         name                     reply: none
//   ADDDBUSER (97)          database, name (texts), rights (byte)   reply: none
//   MODIFYDBUSER (98)       as ADDDBUSER
//   DELETEDBUSER (99)       database, name           reply: none
//   MODIFYCONFIG (101)      flag (byte), value (word), inactivity limit,
//                           clean-up interval, dead-session expiry, maximum
//                           dead sessions (words), temporary folder (text),
//                           authorised, blocked (lists of texts)
//                                                    reply: none
//   GETCONFIG (102)         no parameter             reply: the values of MODIFYCONFIG
//   STARTSERVER (104), STOPSERVER (105)   no parameter, reply: none
//   GETUPTIME (106)         reply: integer seconds serving, -1 stopped
//   GETMEMORYUSAGE (107)    reply: float, MB in use
//   GETMAINPORT (108), GETADMINPORT (109), GETSESSIONS (110),
//   GETCONNECTEDSESSIONS (111)            reply: integer
//   GETSESSIONINFO (112)    session number from 1 (integer; from -1 down,
//                           the administration port's sessions, which
//                           older servers do not find)
//                           reply: found (byte); when not 0: session id
//                           (integer), two date-times, user, address (texts,
//                           the address empty while the client is away),
//                           flag (byte, 0 once logged in), and from server
//                           version 3.08 the last address (text)
//   REMOVESESSION (114)     session id (integer)      reply: result (byte)
//   HOLDCOMMITS (161)       longest wait, ms (u32)    reply: none
//   RELEASECOMMITS (162)    no parameter              reply: result (byte)
//   GETMAINADDRESS (125), GETADMINADDRESS (126)  no parameter, sent only to
//                           servers from version 3.11; reply: text, empty
//                           for every address
// Each checks the connection first, sends with the single reconnect-and-retry
// and raises the server's error reply.
#include "engine/core/remote/client_admin.h"

#include <bit>

#include "engine/core/session.h"

namespace engine::remote {

namespace {

constexpr std::int64_t kLastAddressServerVersion = 30800;
constexpr std::int64_t kAddressesServerVersion = 31100;

std::string_view AdminText(std::string_view text) { return text.substr(0, kMaxShortText); }

// Sends the request begun in `client` and checks its reply.
TParamReader& AdminExchange(TRemoteClient& client) {
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
  return client.Reply();
}

TRemoteClient& AdminBegin(TRemoteClient& client, std::uint16_t code) {
  client.CheckConnected();
  client.StartRequest(code);
  return client;
}

void WriteTextList(TRemoteClient& client, const std::vector<std::string>& list) {
  client.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (const auto& entry : list) client.WriteText(AdminText(entry));
}

void ReadTextList(TParamReader& reply, std::vector<std::string>& list) {
  const std::uint32_t count = reply.ReadU32();
  for (std::uint32_t i = 0; i < count; ++i) list.push_back(reply.ReadText());
}

std::int32_t ReadAdminInteger(TParamReader& reply) { return static_cast<std::int32_t>(reply.ReadU32()); }

double ReadAdminDouble(TParamReader& reply) { return std::bit_cast<double>(reply.ReadI64()); }

std::int32_t AdminIntegerRequest(TRemoteClient& client, std::uint16_t code) {
  return ReadAdminInteger(AdminExchange(AdminBegin(client, code)));
}

void AdminPlainRequest(TRemoteClient& client, std::uint16_t code) { AdminExchange(AdminBegin(client, code)); }

void AdminUserRequest(TRemoteClient& client, std::uint16_t code, std::string_view name, std::string_view password,
                 std::string_view description, bool administrator) {
  AdminBegin(client, code);
  client.WriteText(AdminText(name));
  client.WriteText(AdminText(password));
  client.WriteText(AdminText(description));
  client.WriteBool(administrator);
  AdminExchange(client);
}

void DatabaseUserRequest(TRemoteClient& client, std::uint16_t code, std::string_view database,
                         std::string_view name, const std::uint8_t* rights) {
  AdminBegin(client, code);
  client.WriteText(AdminText(database));
  client.WriteText(AdminText(name));
  if (rights != nullptr) client.WriteU8(*rights);
  AdminExchange(client);
}


}  // namespace

std::int64_t TClientAdministration::ServerVersion() {
  client_.CheckConnected();
  return session_.ServerVersion();
}

void TClientAdministration::GetUserNames(std::vector<std::string>& names) {
  names.clear();
  ReadTextList(AdminExchange(AdminBegin(client_, REQUEST_GETUSERNAMES)), names);
}

void TClientAdministration::AddUser(std::string_view name, std::string_view password, std::string_view description,
                                    bool administrator) {
  AdminUserRequest(client_, REQUEST_ADDUSER, name, password, description, administrator);
}

void TClientAdministration::ModifyUser(std::string_view name, std::string_view password,
                                       std::string_view description, bool administrator) {
  AdminUserRequest(client_, REQUEST_MODIFYUSER, name, password, description, administrator);
}

void TClientAdministration::DeleteUser(std::string_view name) {
  AdminBegin(client_, REQUEST_DELETEUSER);
  client_.WriteText(AdminText(name));
  AdminExchange(client_);
}

void TClientAdministration::AddDatabaseUser(std::string_view database, std::string_view name,
                                            std::uint8_t rights) {
  DatabaseUserRequest(client_, REQUEST_ADDDBUSER, database, name, &rights);
}

void TClientAdministration::ModifyDatabaseUser(std::string_view database, std::string_view name,
                                               std::uint8_t rights) {
  DatabaseUserRequest(client_, REQUEST_MODIFYDBUSER, database, name, &rights);
}

void TClientAdministration::DeleteDatabaseUser(std::string_view database, std::string_view name) {
  DatabaseUserRequest(client_, REQUEST_DELETEDBUSER, database, name, nullptr);
}

void TClientAdministration::ModifyConfig(const TRemoteConfig& config) {
  AdminBegin(client_, REQUEST_MODIFYCONFIG);
  client_.WriteU8(config.flag);
  client_.WriteU16(config.value);
  client_.WriteU16(config.inactivity_limit);
  client_.WriteU16(config.cleanup_interval);
  client_.WriteU16(config.dead_session_expiry);
  client_.WriteU16(config.max_dead_sessions);
  client_.WriteText(AdminText(config.temp_folder));
  WriteTextList(client_, config.authorised);
  WriteTextList(client_, config.blocked);
  AdminExchange(client_);
}

TRemoteConfig TClientAdministration::GetConfig() {
  TParamReader& reply = AdminExchange(AdminBegin(client_, REQUEST_GETCONFIG));
  TRemoteConfig config;
  config.flag = reply.ReadU8();
  config.value = reply.ReadU16();
  config.inactivity_limit = reply.ReadU16();
  config.cleanup_interval = reply.ReadU16();
  config.dead_session_expiry = reply.ReadU16();
  config.max_dead_sessions = reply.ReadU16();
  config.temp_folder = reply.ReadText();
  ReadTextList(reply, config.authorised);
  ReadTextList(reply, config.blocked);
  return config;
}

void TClientAdministration::StartServer() { AdminPlainRequest(client_, REQUEST_STARTSERVER); }

void TClientAdministration::StopServer() { AdminPlainRequest(client_, REQUEST_STOPSERVER); }

std::int32_t TClientAdministration::GetUpTime() { return AdminIntegerRequest(client_, REQUEST_GETUPTIME); }

double TClientAdministration::GetMemoryUsage() {
  return ReadAdminDouble(AdminExchange(AdminBegin(client_, REQUEST_GETMEMORYUSAGE)));
}

std::int32_t TClientAdministration::GetMainPort() { return AdminIntegerRequest(client_, REQUEST_GETMAINPORT); }

std::int32_t TClientAdministration::GetAdminPort() { return AdminIntegerRequest(client_, REQUEST_GETADMINPORT); }

std::int32_t TClientAdministration::GetSessionCount() { return AdminIntegerRequest(client_, REQUEST_GETSESSIONS); }

std::int32_t TClientAdministration::GetConnectedSessionCount() {
  return AdminIntegerRequest(client_, REQUEST_GETCONNECTEDSESSIONS);
}

bool TClientAdministration::GetSessionInfo(std::int32_t number, TRemoteSessionInfo& info) {
  info = TRemoteSessionInfo{};
  const bool with_last_address = ServerVersion() >= kLastAddressServerVersion;
  AdminBegin(client_, REQUEST_GETSESSIONINFO);
  client_.WriteU32(static_cast<std::uint32_t>(number));
  TParamReader& reply = AdminExchange(client_);
  if (reply.ReadU8() == 0) return false;
  info.id = ReadAdminInteger(reply);
  info.first_time = ReadAdminDouble(reply);
  info.second_time = ReadAdminDouble(reply);
  info.user = reply.ReadText();
  info.address = reply.ReadText();
  info.connected = reply.ReadU8() == 0;
  if (with_last_address) info.last_address = reply.ReadText();
  return true;
}

bool TClientAdministration::RemoveSession(std::int32_t id) {
  AdminBegin(client_, REQUEST_REMOVESESSION);
  client_.WriteU32(static_cast<std::uint32_t>(id));
  return AdminExchange(client_).ReadU8() != 0;
}

void TClientAdministration::HoldCommits(std::uint32_t wait_ms) {
  AdminBegin(client_, REQUEST_HOLDCOMMITS);
  client_.WriteU32(wait_ms);
  AdminExchange(client_);
}

bool TClientAdministration::ReleaseCommits() {
  return AdminExchange(AdminBegin(client_, REQUEST_RELEASECOMMITS)).ReadU8() != 0;
}

std::string TClientAdministration::GetMainAddress() {
  if (ServerVersion() < kAddressesServerVersion) return {};
  return AdminExchange(AdminBegin(client_, REQUEST_GETMAINADDRESS)).ReadText();
}

std::string TClientAdministration::GetAdminAddress() {
  if (ServerVersion() < kAddressesServerVersion) return {};
  return AdminExchange(AdminBegin(client_, REQUEST_GETADMINADDRESS)).ReadText();
}

}  // namespace engine::remote
