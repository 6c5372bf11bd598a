// The server's administration port against the EngineSrv program: a server
// folder with an administrator (Admin), the application's user
// (UsrAplicacion) and a reader (consulta); sessions on the administration
// port and on the data port.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/user_list.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_session.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

#ifdef ENGINESRV_PATH

namespace engine::remote {
namespace server_admin_test {

using engine::testing::ErrorCodeOf;
using engine::testing::TServerProcess;
using storage_testing::TempDir;

constexpr const char* kAdminPassword = "clave-del-admin";
constexpr const char* kAppPassword = "clave-de-la-aplicacion";
constexpr const char* kReaderPassword = "clave-de-consulta";

// Asks `condition` until it holds, for at most 10 seconds.
bool WaitFor(const std::function<bool()>& condition) {
  // The steady clock keeps the limit right even if the system time is changed meanwhile. The
  // condition is asked before the deadline is looked at, so it gets at least one try, and one that
  // holds at once costs no wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Binary mode keeps the bytes as stored, which the before-and-after comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ServerAdminTest : public ::testing::Test {
 protected:
  // The user list is saved before the server starts, so it is there when the program reads its
  // folder. The rights are a byte with one bit per right: 15 sets the first four (1 + 2 + 4 + 8),
  // 1 only the first.
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    folder_ = dir_.Path("servidor");
    std::string error;
    ASSERT_TRUE(PrepareServerFolder(folder_, error)) << error;
    TUserList users;
    ASSERT_TRUE(users.SetUser("Admin", kAdminPassword, true, kRightsAll, "Administrador"));
    ASSERT_TRUE(users.SetUser("UsrAplicacion", kAppPassword, false, 15, "Usuario de la aplicacion"));
    ASSERT_TRUE(users.SetUser("consulta", kReaderPassword, false, 1, "Solo lectura"));
    ASSERT_TRUE(users.Save(UsersFile()));
    Start();
  }

  // Kept apart from SetUp so that a test can start the program again on the same folder. The ports
  // are asked of each new process and never written as constants, since another run may get
  // others.
  void Start() {
    server_ = std::make_unique<TServerProcess>(ENGINESRV_PATH, std::vector<std::string>{"--folder", folder_});
    ASSERT_GT(server_->Port(), 0);
    ASSERT_GT(server_->AdminPort(), 0);
  }

  std::string UsersFile() const { return folder_ + "/EngineSrv.users"; }

  // A logged-in session on `port`.
  std::unique_ptr<TDataSession> Session(int port, const std::string& user, const std::string& password) {
    // The remote settings are filled in before Connect uses them. A refusal leaves this function
    // as an exception, which destroys the half-made session, so tests can wrap the call in
    // ErrorCodeOf or simply make it to prove that a login works.
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = port;
    session->RemoteWaitTime = 5;
    session->RemoteUser = user;
    session->RemotePassword = password;
    session->Connect();
    session->Login();
    return session;
  }
  std::unique_ptr<TDataSession> Admin() { return Session(server_->AdminPort(), "Admin", kAdminPassword); }

  // Members are destroyed in reverse order, so the server process goes before the folder it works
  // in. Keep server_ after dir_.
  TempDir dir_{"server_admin"};
  std::string folder_;
  std::unique_ptr<TServerProcess> server_;
};

// Every administration request but GETUSER, run on `session`; each returns
// the engine error it raised (0: none).
std::vector<std::pair<std::string, TEngineErrorCode>> RunEveryRequest(TDataSession& session) {
  std::vector<std::string> names;
  TRemoteSessionInfo info;
  TRemoteConfig config;
  // These values matter when GETCONFIG is refused and `config` is not replaced. MODIFYCONFIG then
  // still sends a plausible configuration, so its refusal comes from the lack of rights and not
  // from its contents.
  config.authorised = {"*"};
  config.dead_session_expiry = 300;
  config.max_dead_sessions = 10;
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"GETUSERNAMES", [&] { session.GetRemoteUserNames(names); }},
      {"ADDUSER", [&] { session.AddRemoteUser("nuevo", "clave-nueva", "Nuevo", false); }},
      {"MODIFYUSER", [&] { session.ModifyRemoteUser("nuevo", "", "Cambiado", false); }},
      {"ADDDBUSER", [&] { session.AddRemoteDatabaseUser("DbGarvento", "nuevo", 3); }},
      {"MODIFYDBUSER", [&] { session.ModifyRemoteDatabaseUser("DbGarvento", "nuevo", 11); }},
      {"DELETEDBUSER", [&] { session.DeleteRemoteDatabaseUser("DbGarvento", "nuevo"); }},
      {"DELETEUSER", [&] { session.DeleteRemoteUser("nuevo"); }},
      {"GETCONFIG", [&] { config = session.GetRemoteConfig(); }},
      {"MODIFYCONFIG", [&] { session.ModifyRemoteConfig(config); }},
      {"STOPSERVER", [&] { session.StopRemoteServer(); }},
      {"STARTSERVER", [&] { session.StartRemoteServer(); }},
      {"GETUPTIME", [&] { session.GetRemoteUpTime(); }},
      {"GETMEMORYUSAGE", [&] { session.GetRemoteMemoryUsage(); }},
      {"GETMAINPORT", [&] { session.GetRemoteMainPort(); }},
      {"GETADMINPORT", [&] { session.GetRemoteAdminPort(); }},
      {"GETSESSIONS", [&] { session.GetRemoteSessionCount(); }},
      {"GETCONNECTEDSESSIONS", [&] { session.GetRemoteConnectedSessionCount(); }},
      {"GETSESSIONINFO", [&] { session.GetRemoteSessionInfo(1, info); }},
      {"REMOVESESSION", [&] { session.RemoveRemoteSession(12345); }},
      {"GETMAINADDRESS", [&] { session.GetRemoteMainAddress(); }},
      {"GETADMINADDRESS", [&] { session.GetRemoteAdminAddress(); }},
  };
  std::vector<std::pair<std::string, TEngineErrorCode>> results;
  // Each request is caught on its own, so a refusal does not keep the later ones from being tried.
  for (const auto& [name, request] : requests) results.emplace_back(name, ErrorCodeOf(request));
  return results;
}

TEST_F(ServerAdminTest, EachPortServesItsOwnRequestsAndOnlyToAnAdministrator) {
  auto admin = Admin();
  for (const auto& [name, code] : RunEveryRequest(*admin)) EXPECT_EQ(code, 0) << name;
  std::string text1, description;
  bool administrator = false;
  admin->GetRemoteUser("consulta", text1, description, administrator);
  EXPECT_EQ(description, "Solo lectura");
  EXPECT_FALSE(administrator);

  // A reader on the administration port: refused each, nothing changes.
  const std::string users_before = ReadAll(UsersFile());
  const std::string config_before = ReadAll(folder_ + "/EngineSrv.config");
  auto reader = Session(server_->AdminPort(), "consulta", kReaderPassword);
  for (const auto& [name, code] : RunEveryRequest(*reader)) EXPECT_EQ(code, ENGINE_REMOTENOTADMIN) << name;
  // GETUSER is the exception kept out of the list: a user who is no administrator may ask about
  // himself, but asking about another is refused.
  reader->GetRemoteUser("consulta", text1, description, administrator);
  EXPECT_FALSE(administrator);
  EXPECT_EQ(ErrorCodeOf([&] { reader->GetRemoteUser("Admin", text1, description, administrator); }),
            ENGINE_REMOTENOTADMIN);
  EXPECT_EQ(ReadAll(UsersFile()), users_before);
  EXPECT_EQ(ReadAll(folder_ + "/EngineSrv.config"), config_before);
  EXPECT_GE(admin->GetRemoteUpTime(), 0) << "the reader's STOPSERVER stopped serving";

  // The data port refuses them all, even to the administrator; GETUSER is
  // served as before.
  auto data = Session(server_->Port(), "Admin", kAdminPassword);
  // The code differs from the reader's on purpose. Here the request itself is not served on this
  // port, whoever sends it, while on the administration port it is the user who lacks the right.
  for (const auto& [name, code] : RunEveryRequest(*data)) EXPECT_EQ(code, ENGINE_REMOTEINVREQUEST) << name;
  data->GetRemoteUser("Admin", text1, description, administrator);
  EXPECT_TRUE(administrator);
  // And the administration port serves no data.
  EXPECT_EQ(ErrorCodeOf([&] { admin->OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTEINVREQUEST);

  // What the status page shows.
  EXPECT_EQ(admin->GetRemoteMainPort(), server_->Port());
  EXPECT_EQ(admin->GetRemoteAdminPort(), server_->AdminPort());
  EXPECT_EQ(admin->GetRemoteMainAddress(), "127.0.0.1");
  EXPECT_EQ(admin->GetRemoteAdminAddress(), "127.0.0.1");
  EXPECT_GT(admin->GetRemoteMemoryUsage(), 0.0);
}

TEST_F(ServerAdminTest, UserChangesAreStoredAtOnceAndKeepAnAdministrator) {
  auto admin = Admin();
  admin->AddRemoteUser("mecanico", "clave-mecanico", "Juan Perez", false);
  admin->AddRemoteDatabaseUser("DbGarvento", "mecanico", 11);
  const std::string users = ReadAll(UsersFile());
  // The leading line break ties the name to the start of a line. The $y$ after the colon is the
  // prefix of a crypt hash, and the next check looks for the end of the same line: no
  // administrator, rights 11, then the description.
  EXPECT_NE(users.find("\nmecanico:$y$"), std::string::npos);
  EXPECT_NE(users.find(":0:11:Juan Perez\n"), std::string::npos);
  EXPECT_EQ(users.find("clave-mecanico"), std::string::npos) << "a password stored in clear";
  std::vector<std::string> names;
  admin->GetRemoteUserNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Admin", "UsrAplicacion", "consulta", "mecanico"}));

  // He logs in at once; an empty password on a change keeps his.
  admin->ModifyRemoteUser("mecanico", "", "Juan Perez Gil", false);
  // Logging in on the data port with the first password shows both that the new user needs no
  // restart and that the change just made kept it.
  auto mecanico = Session(server_->Port(), "mecanico", "clave-mecanico");
  TDataDirectory* database = mecanico->OpenDirectory("DbGarvento", "");
  EXPECT_NE(database, nullptr);

  // Refusals, each leaving the file as it was.
  const std::string before = ReadAll(UsersFile());
  struct TRefusal {
    const char* what;
    std::function<void()> request;
    TEngineErrorCode code;
  };
  // The codes separate the reasons: a name already taken, a user that cannot be stored, one that
  // does not exist, a database not served. The colon in `pe:pe` would break the users file, where
  // it separates the fields. Admin is the only administrator at this point, so demoting and
  // removing him are both refused.
  const std::vector<TRefusal> refusals = {
      {"taken name", [&] { admin->AddRemoteUser("consulta", "otra-clave", "", false); }, ENGINE_REMOTEDUPUSER},
      {"no password", [&] { admin->AddRemoteUser("pepe", "", "", false); }, ENGINE_REMOTEINVUSER},
      {"bad name", [&] { admin->AddRemoteUser("pe:pe", "clave", "", false); }, ENGINE_REMOTEINVUSER},
      {"unknown user", [&] { admin->ModifyRemoteUser("nadie", "", "", false); }, ENGINE_REMOTENOUSER},
      {"unknown rights", [&] { admin->ModifyRemoteDatabaseUser("DbGarvento", "nadie", 1); }, ENGINE_REMOTENOUSER},
      {"other database", [&] { admin->AddRemoteDatabaseUser("Otra", "mecanico", 1); }, ENGINE_REMOTENODB},
      {"last administrator demoted", [&] { admin->ModifyRemoteUser("Admin", "", "", false); },
       ENGINE_REMOTELASTADMIN},
      {"last administrator removed", [&] { admin->DeleteRemoteUser("Admin"); }, ENGINE_REMOTELASTADMIN},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(ErrorCodeOf(refusal.request), refusal.code) << refusal.what;
    // Compared after every request and not once at the end, so that a change that slipped through
    // is reported under the case that made it.
    EXPECT_EQ(ReadAll(UsersFile()), before) << refusal.what;
  }

  // With a second administrator the first may go; administrators keep
  // every right whatever byte they are given.
  admin->AddRemoteUser("jefe", "clave-jefe", "", true);
  // Asks for the byte 1, yet the line must end in 1 (administrator), 127 (all seven rights) and an
  // empty description.
  admin->ModifyRemoteDatabaseUser("DbGarvento", "jefe", 1);
  EXPECT_NE(ReadAll(UsersFile()).find("jefe:$y$"), std::string::npos);
  EXPECT_NE(ReadAll(UsersFile()).find(":1:127:\n"), std::string::npos);
  admin->DeleteRemoteDatabaseUser("DbGarvento", "mecanico");
  // Taking the database rights away leaves the user in place with the byte 0. The description
  // found here is the changed one, so that earlier modification was stored too.
  EXPECT_NE(ReadAll(UsersFile()).find(":0:0:Juan Perez Gil\n"), std::string::npos);
  admin->DeleteRemoteUser("mecanico");
  // Refused (11287), the session gives up for want of a login handler.
  EXPECT_THROW(Session(server_->Port(), "mecanico", "clave-mecanico"), ERemoteLoginAborted);
}

TEST_F(ServerAdminTest, StoppingEndsDataSessionsAndRefusesLoginsUntilStarted) {
  auto admin = Admin();
  // A transaction needs the modify right: the application's user holds one.
  auto writer = Session(server_->Port(), "UsrAplicacion", kAppPassword);
  TDataDirectory* database = writer->OpenDirectory("DbGarvento", "");
  ASSERT_NE(database, nullptr);
  // Left open on purpose, so that stopping the server has to end a session in the middle of a
  // transaction.
  database->StartTransaction();
  // The reader's client goes away without logging out: its session waits
  // for it.
  auto gone = Session(server_->Port(), "consulta", kReaderPassword);
  // Disconnect without Logout drops the connection but not the session: the total below is still 2
  // while the connected ones fall to 1.
  gone->Disconnect();

  ASSERT_EQ(admin->GetRemoteSessionCount(), 2);
  // The server learns of the lost connection in its own time, so the count is polled and not
  // compared once.
  EXPECT_TRUE(WaitFor([&] { return admin->GetRemoteConnectedSessionCount() == 1; }));
  // Keyed by user name because the test does not rely on which session gets number 1. Valid
  // numbers run from 1 to the count; with two sessions, 3 returns false and leaves the information
  // empty.
  std::map<std::string, TRemoteSessionInfo> sessions;
  for (int number = 1; number <= 2; ++number) {
    TRemoteSessionInfo info;
    ASSERT_TRUE(admin->GetRemoteSessionInfo(number, info));
    sessions[info.user] = info;
  }
  TRemoteSessionInfo info;
  EXPECT_FALSE(admin->GetRemoteSessionInfo(3, info));
  EXPECT_TRUE(info.user.empty());
  EXPECT_EQ(sessions["UsrAplicacion"].address, "127.0.0.1");
  EXPECT_TRUE(sessions["UsrAplicacion"].connected);
  // A session whose client is away has no present address, yet it still tells where the client was
  // last seen.
  EXPECT_EQ(sessions["consulta"].address, "");
  EXPECT_EQ(sessions["consulta"].last_address, "127.0.0.1");
  EXPECT_GT(sessions["UsrAplicacion"].first_time, 40000.0);
  EXPECT_GE(sessions["UsrAplicacion"].second_time, sessions["UsrAplicacion"].first_time);

  admin->StopRemoteServer();
  // While the server is stopped the up time reads -1. That is why the other tests take a value of
  // 0 or more as proof that it is serving.
  EXPECT_EQ(admin->GetRemoteUpTime(), -1);
  EXPECT_EQ(admin->GetRemoteSessionCount(), 0);
  EXPECT_EQ(admin->GetRemoteConnectedSessionCount(), 0);
  // Any error will do: what matters is that the session ended by the stop can no longer act on its
  // transaction.
  EXPECT_NE(ErrorCodeOf([&] { database->Rollback(); }), 0) << "the ended session still answers";
  EXPECT_EQ(ErrorCodeOf([&] { Session(server_->Port(), "consulta", kReaderPassword); }), ENGINE_REMOTENOLOGIN);
  // The administration port keeps serving.
  Admin();

  admin->StartRemoteServer();
  EXPECT_GE(admin->GetRemoteUpTime(), 0);
  auto again = Session(server_->Port(), "consulta", kReaderPassword);
  // One, not three: the sessions ended by the stop do not come back when serving starts again.
  ASSERT_EQ(admin->GetRemoteSessionCount(), 1);
  ASSERT_TRUE(admin->GetRemoteSessionInfo(1, info));
  EXPECT_TRUE(admin->RemoveRemoteSession(info.id));
  // The second removal of the same id finds nothing and says so with false. The client object
  // still exists on this side, but its next request must fail.
  EXPECT_FALSE(admin->RemoveRemoteSession(info.id));
  EXPECT_NE(ErrorCodeOf([&] { again->OpenDirectory("DbGarvento", ""); }), 0);
  EXPECT_EQ(admin->GetRemoteSessionCount(), 0);
}

// The administration port's sessions are listed too (numbers from -1
// down), apart from the data sessions the counts give, and an
// administrator can end one.
TEST_F(ServerAdminTest, TheAdministrationPortsSessionsAreListedApart) {
  auto admin = Admin();
  auto other = Admin();
  auto reader = Session(server_->Port(), "consulta", kReaderPassword);
  EXPECT_EQ(admin->GetRemoteSessionCount(), 1);
  std::vector<TRemoteSessionInfo> listed;
  // Negative numbers are asked for until one is not found, as no count covers these sessions. The
  // assertion bounds the loop should the server never answer false.
  for (int number = -1;; --number) {
    TRemoteSessionInfo info;
    if (!admin->GetRemoteSessionInfo(number, info)) break;
    listed.push_back(info);
    ASSERT_GT(number, -10);
  }
  // The two administration sessions only; the reader's, on the data port, is found under number 1
  // instead. Number 0 belongs to neither list.
  ASSERT_EQ(listed.size(), 2u);
  for (const TRemoteSessionInfo& info : listed) {
    EXPECT_EQ(info.user, "Admin");
    EXPECT_EQ(info.address, "127.0.0.1");
    EXPECT_TRUE(info.connected);
  }
  EXPECT_NE(listed[0].id, listed[1].id);
  TRemoteSessionInfo data;
  ASSERT_TRUE(admin->GetRemoteSessionInfo(1, data));
  EXPECT_EQ(data.user, "consulta");
  TRemoteSessionInfo none;
  EXPECT_FALSE(admin->GetRemoteSessionInfo(0, none));

  // The other administration session is ended; the list then holds one.
  const auto mine = static_cast<std::int32_t>(admin->RemoteClient().EarlierSession().id);
  const std::int32_t theirs = listed[0].id == mine ? listed[1].id : listed[0].id;
  ASSERT_TRUE(listed[0].id == mine || listed[1].id == mine);
  // Not its own.
  EXPECT_FALSE(admin->RemoveRemoteSession(mine));
  EXPECT_TRUE(admin->RemoveRemoteSession(theirs));
  TRemoteSessionInfo left;
  // The remaining session is again at -1 whichever entry was removed: the numbers are positions in
  // the list, so a session has to be remembered by its id.
  ASSERT_TRUE(admin->GetRemoteSessionInfo(-1, left));
  EXPECT_EQ(left.id, mine);
  EXPECT_FALSE(admin->GetRemoteSessionInfo(-2, left));
}

// A backup's hold of the data port's writes: it waits for an open
// transaction (and gives up in time, holding nothing), then a writer waits
// its lock wait and is told 10249; released by the holder, or by its
// session's end, the writes go on.
TEST_F(ServerAdminTest, AHoldForABackupWaitsForTransactionsAndHoldsWritesUntilLetGo) {
  auto admin = Admin();
  auto writer = Session(server_->Port(), "UsrAplicacion", kAppPassword);
  // A short lock wait keeps the test quick and still measurable: 2 times 60 is 120, above the 100
  // milliseconds that the refused transaction must take at the least.
  writer->SetLockRetryCount(2);
  writer->SetLockWaitTime(60);
  TDataDirectory* database = writer->OpenDirectory("DbGarvento", "");
  ASSERT_NE(database, nullptr);
  database->StartTransaction();
  // The open transaction keeps the hold from being granted within its limit. The commit after it
  // must go through, which it could not if the failed attempt had left part of a hold behind.
  EXPECT_EQ(ErrorCodeOf([&] { admin->HoldRemoteCommits(100); }), ENGINE_LOCKTIMEOUT);
  database->Commit();

  admin->HoldRemoteCommits(2000);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorCodeOf([&] { database->StartTransaction(); }), ENGINE_LOCKTIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
  // A reader of the data port is no administrator of the hold.
  auto reader = Session(server_->AdminPort(), "consulta", kReaderPassword);
  EXPECT_EQ(ErrorCodeOf([&] { reader->ReleaseRemoteCommits(); }), ENGINE_REMOTENOTADMIN);
  // True means that there was a hold to release, so the reader's refused attempt just before had
  // not let it go.
  EXPECT_TRUE(admin->ReleaseRemoteCommits());
  database->StartTransaction();
  database->Commit();

  admin->HoldRemoteCommits(2000);
  // The second hold is never released by name. Starting and committing a transaction right after
  // the logout shows that it ended with the session; an exception from either call fails the test.
  admin->Logout();
  database->StartTransaction();
  database->Commit();
}

TEST_F(ServerAdminTest, ConfigurationIsStoredApartAndItsAddressListsGuardTheDataPort) {
  // The ini is only read by the server. It is compared after the changes to show that they were
  // stored elsewhere.
  const std::string ini_before = ReadAll(folder_ + "/EngineSrv.ini");
  auto admin = Admin();
  TRemoteConfig config = admin->GetRemoteConfig();
  EXPECT_EQ(config.dead_session_expiry, 300) << "the ini's Session Timeout";
  EXPECT_EQ(config.authorised, std::vector<std::string>{"*"});
  EXPECT_TRUE(config.blocked.empty());

  // A wrong address is refused and nothing changes.
  TRemoteConfig wrong = config;
  // The first number is above 255, so this is no IPv4 address. The whole change must be refused,
  // which is why the list is read again afterwards.
  wrong.authorised = {"300.1.1.1"};
  EXPECT_EQ(ErrorCodeOf([&] { admin->ModifyRemoteConfig(wrong); }), ENGINE_REMOTEINVREQUEST);
  EXPECT_EQ(admin->GetRemoteConfig().authorised, std::vector<std::string>{"*"});

  // The largest value that fits in 16 bits, to show that it comes back without being cut or turned
  // negative.
  config.inactivity_limit = 65535;
  config.temp_folder = "/tmp/garvento";
  // The blank and the empty entries are dropped when the list is stored, so one address is read
  // back. It is not this machine's, so the data port must now refuse the login below.
  config.authorised = {"192.168.1.5", " ", ""};
  admin->ModifyRemoteConfig(config);
  const TRemoteConfig read = admin->GetRemoteConfig();
  EXPECT_EQ(read.inactivity_limit, 65535);
  EXPECT_EQ(read.temp_folder, "/tmp/garvento");
  EXPECT_EQ(read.authorised, std::vector<std::string>{"192.168.1.5"});
  EXPECT_EQ(ReadAll(folder_ + "/EngineSrv.ini"), ini_before);

  EXPECT_EQ(ErrorCodeOf([&] { Session(server_->Port(), "consulta", kReaderPassword); }),
            ENGINE_REMOTEADDRESSBLOCK);
  Admin();  // the administration port always takes this machine

  // Kept across a restart; a blocked address wins over "*".
  server_.reset();
  Start();
  admin = Admin();
  EXPECT_EQ(admin->GetRemoteConfig().authorised, std::vector<std::string>{"192.168.1.5"});
  config.authorised = {"*"};
  config.blocked = {"127.000.000.001"};
  admin->ModifyRemoteConfig(config);
  EXPECT_EQ(ErrorCodeOf([&] { Session(server_->Port(), "consulta", kReaderPassword); }),
            ENGINE_REMOTEADDRESSBLOCK);
  config.blocked.clear();
  admin->ModifyRemoteConfig(config);
  Session(server_->Port(), "consulta", kReaderPassword);
}

// The dataset session's side: the rights set as its byte, texts cut to 255
// characters, and a local session that sends nothing.
TEST_F(ServerAdminTest, TheDatasetSessionEncodesRightsAndCutsTexts) {
  using TRights = TEngineSession::TDatabaseRights;
  // The set holds seven rights, one bit each, so all of them give 1 + 2 + 4 + 8 + 16 + 32 + 64 =
  // 127. Positions 0, 1 and 3 give 1 + 2 + 8 = 11.
  EXPECT_EQ(TEngineSession::EncodeDatabaseRights(TRights().set()), 127);
  EXPECT_EQ(TEngineSession::EncodeDatabaseRights(TRights().set(0).set(1).set(3)), 11);
  EXPECT_EQ(TEngineSession::EncodeDatabaseRights(TRights()), 0);

  TEngineSession admin;
  admin.SetSessionName("AdministracionPrueba");
  admin.SetSessionType(TEngineSessionType::stRemote);
  admin.SetRemotePort(server_->AdminPort());
  admin.SetRemoteUser("Admin");
  admin.SetRemotePassword(kAdminPassword);
  admin.Open();
  admin.AddRemoteUser("largo", "clave-larga", std::string(300, 'd'), false);
  admin.ModifyRemoteDatabaseUser("DbGarvento", "largo", TRights().set(0).set(1).set(3));
  std::string text1, description;
  // Starts as true so that the false expected below must have been written by the call. The
  // prefilled `info` and `names` further down serve the same purpose for results that have to be
  // emptied.
  bool administrator = true;
  // Asked through the inner engine session, to see what the server stored and not what the dataset
  // session was given.
  admin.EngineSession().GetRemoteUser("largo", text1, description, administrator);
  EXPECT_EQ(description, std::string(255, 'd'));
  EXPECT_FALSE(administrator);
  EXPECT_NE(ReadAll(UsersFile()).find(":0:11:ddd"), std::string::npos);
  TRemoteSessionInfo info;
  info.user = "x";
  EXPECT_FALSE(admin.GetRemoteSessionInfo(7, info));
  EXPECT_TRUE(info.user.empty() && info.address.empty() && info.last_address.empty());
  admin.Close();

  // No session type is set, so this one stays local. Each administration call must then return its
  // empty result (no names, 0, false, an empty list) without raising an error.
  TEngineSession local;
  local.SetSessionName("LocalPrueba");
  local.Open();
  std::vector<std::string> names{"queda"};
  local.GetRemoteUserNames(names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(local.GetRemoteUpTime(), 0);
  EXPECT_FALSE(local.RemoveRemoteSession(1));
  EXPECT_TRUE(local.GetRemoteConfig().authorised.empty());
}

// In the server's own process: every change is logged once, without the
// password, and a store that fails refuses the change.
class TUsuariosRegistrados final : public TUserAdministration {
 public:
  std::vector<std::string> Names() override { return {"Admin"}; }
  std::uint16_t Add(const std::string&, const std::string& password, const std::string&, bool) override {
    // The password is noted before the result is decided, so a refused addition is recorded as
    // well. That gives the test the full list of passwords that reached the store and must not
    // appear in the log.
    claves.push_back(password);
    return fallar ? ENGINE_REMOTEUNKNOWN : 0;
  }
  std::uint16_t Modify(const std::string&, const std::string& password, const std::string&, bool) override {
    claves.push_back(password);
    return 0;
  }
  std::uint16_t Remove(const std::string&) override { return 0; }
  std::uint16_t SetRights(const std::string&, const std::string&, std::uint8_t) override { return 0; }
  std::vector<std::string> claves;
  bool fallar = false;
};

TEST(ServerAdminLogTest, ChangesAreLoggedOnceAndPasswordsNever) {
  TempDir dir("server_admin_log");
  ASSERT_TRUE(dir.Ok());
  // Shared between the test and the server, so the test can make the store fail and read what it
  // received while the server goes on using it.
  auto usuarios = std::make_shared<TUsuariosRegistrados>();
  // The log function may be called from the server's threads while the test runs, so each added
  // line takes the lock.
  std::mutex mutex;
  std::vector<std::string> lineas;
  TServerOptions options;
  // Port 0 lets the system choose a free one, so runs side by side do not collide; the
  // administration port is asked of the server once it has started.
  options.port = 0;
  options.admin_port = 0;
  options.administration = true;
  options.local_channel = false;
  options.databases = {{"DbGarvento", dir.Path()}};
  options.login_check = [](const std::string& user, const std::string& password) {
    return user == "Admin" && password == kAdminPassword;
  };
  // Admin is the only user known here, and the true marks him as administrator. Without it his
  // requests below would be refused.
  options.user_lookup = [](const std::string& name) -> std::optional<TServerUser> {
    if (name != "Admin") return std::nullopt;
    return TServerUser{"", true};
  };
  options.user_administration = usuarios;
  // Captured by reference, so that the test can turn the saving of the configuration into a
  // failure while the server is running.
  bool guardar = true;
  options.save_config = [&](const TServerConfig&) { return guardar; };
  options.log = [&](const std::string& linea) {
    std::lock_guard lock(mutex);
    lineas.push_back(linea);
  };
  TEngineServer server(options);
  ASSERT_TRUE(server.Start());
  ASSERT_NE(server.AdminPort(), 0);
  auto admin = std::make_unique<TDataSession>();
  admin->SetRemote(true);
  admin->RemotePort = server.AdminPort();
  admin->RemoteWaitTime = 5;
  admin->RemoteUser = "Admin";
  admin->RemotePassword = kAdminPassword;
  admin->Connect();
  admin->Login();
  admin->AddRemoteUser("mecanico", "clave-secreta-1", "", false);
  admin->ModifyRemoteUser("mecanico", "clave-secreta-2", "", false);
  usuarios->fallar = true;
  // The code returned by the store must reach the client unchanged, and the log may hold no line
  // for this user.
  EXPECT_EQ(ErrorCodeOf([&] { admin->AddRemoteUser("otro", "clave-secreta-3", "", false); }), ENGINE_REMOTEUNKNOWN);
  TRemoteConfig config = admin->GetRemoteConfig();
  config.inactivity_limit = 10;
  guardar = false;
  EXPECT_EQ(ErrorCodeOf([&] { admin->ModifyRemoteConfig(config); }), ENGINE_REMOTEUNKNOWN);
  EXPECT_EQ(admin->GetRemoteConfig().inactivity_limit, 0) << "an unstored configuration was applied";
  admin->Logout();
  // The server is stopped before the lines are read, which is why the loop below goes through them
  // without the lock.
  server.Stop();
  EXPECT_EQ(usuarios->claves, (std::vector<std::string>{"clave-secreta-1", "clave-secreta-2", "clave-secreta-3"}));
  int cambios = 0;
  for (const std::string& linea : lineas) {
    EXPECT_EQ(linea.find("clave-secreta"), std::string::npos) << linea;
    EXPECT_EQ(linea.find(kAdminPassword), std::string::npos) << linea;
    // One addition and one modification were made for this user, so exactly two lines must name
    // him: fewer means a change went unlogged, more that one was logged twice.
    if (linea.find("administration: user mecanico") != std::string::npos) ++cambios;
    EXPECT_EQ(linea.find("user otro"), std::string::npos) << "a refused change was logged as made: " << linea;
  }
  EXPECT_EQ(cambios, 2);
}

}  // namespace server_admin_test
}  // namespace engine::remote

#endif  // ENGINESRV_PATH
