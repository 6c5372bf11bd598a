// A remote session reaches the server only through its link
// (engine/core/remote_link.h): the core keeps the registry and the
// transaction state, the link sends. A recording link stands in for the
// remote client here; the real one is checked to be installed by the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {
namespace client_link_test {

// What the recording link was asked, one line per call.
std::vector<std::string>* calls = nullptr;
// OpenDatabase refuses with this code when nonzero.
TEngineErrorCode refuse_open = 0;

// The session builds the link itself through the installed maker, so a test never holds this
// object; it sees the requests through the global `calls` instead. Session, database and
// transaction requests leave a line each, while cursor and table maintenance requests end in an
// engine error, so a test that strays into them fails instead of passing unnoticed.
class TRecordingLink final : public TRemoteLink {
 public:
  void Connect() override { Note("Connect"); }
  void CheckConnected() override { Note("CheckConnected"); }
  void Disconnect() override { Note("Disconnect"); }
  void Login() override { Note("Login"); }
  void Logout() override { Note("Logout"); }
  void SendSessionParams() override { Note("SendSessionParams"); }
  void AddPassword(std::string_view password) override { Note("AddPassword " + std::string(password)); }
  void RemovePassword(std::string_view password) override { Note("RemovePassword " + std::string(password)); }
  void RemoveAllPasswords() override { Note("RemoveAllPasswords"); }
  // The request is noted before the refusal is signalled, so a refused open still shows in the
  // recorded list. The handle is derived from the name's length, which lets a test predict it:
  // "Flota" has 5 characters and gets 40 + 5 = 45.
  std::uint32_t OpenDatabase(std::string_view name) override {
    Note("OpenDatabase " + std::string(name));
    if (refuse_open != 0) SignalEngineError(refuse_open, {.database = name});
    return 40 + static_cast<std::uint32_t>(name.size());
  }
  void CloseDatabase(std::uint32_t handle) override { Note("CloseDatabase " + std::to_string(handle)); }
  void GetUser(std::string_view name, std::string& text1, std::string& text2, bool& flag) override {
    Note("GetUser " + std::string(name));
    text1 = "";
    text2 = "Administrador";
    flag = true;
  }
  void GetTableNames(TDataDirectory& database, std::vector<std::string>& list) override {
    Note("GetTableNames " + std::to_string(database.RemoteHandle));
    list.push_back("VEHICULOS");
  }
  // The `in_memory` flag shows only as a trailing " memory" in the line, and the answer depends on
  // the table name alone.
  bool TableExists(TDataDirectory& database, std::string_view table, bool in_memory) override {
    Note("TableExists " + std::to_string(database.RemoteHandle) + " " + std::string(table) +
         (in_memory ? " memory" : ""));
    return table == "VEHICULOS";
  }
  void StartTransaction(TDataDirectory& database) override {
    Note("StartTransaction " + std::to_string(database.RemoteHandle));
  }
  // Each flag adds its own suffix in a fixed order, so a commit with both set on handle 45 reads
  // "Commit 45 final flush".
  void Commit(TDataDirectory& database, bool final_commit, bool flush) override {
    Note("Commit " + std::to_string(database.RemoteHandle) + (final_commit ? " final" : "") +
         (flush ? " flush" : ""));
  }
  void Rollback(TDataDirectory& database) override {
    Note("Rollback " + std::to_string(database.RemoteHandle));
  }
  std::unique_ptr<TCursorBackend> NewCursorBackend(TDataCursor&) override { Unexpected(); }
  void CreateTable(TDataCursor&, const TCreateTableParams&) override { Unexpected(); }
  void DeleteTable(TDataCursor&) override { Unexpected(); }
  void RenameTable(TDataCursor&, std::string_view) override { Unexpected(); }
  void EmptyTable(TDataCursor&) override { Unexpected(); }
  void BackupTableFiles(TDataCursor&) override { Unexpected(); }
  bool RepairTable(TDataCursor&, bool, bool, bool, bool, bool) override { Unexpected(); }
  void UpgradeTable(TDataCursor&, bool, bool) override { Unexpected(); }
  TDataCursor::TRestructureResult RestructureTable(TDataCursor&,
                                                   const TDataCursor::TRestructureDefinition&) override {
    Unexpected();
  }
  void OptimizeTable(TDataCursor&, std::string_view, bool) override { Unexpected(); }

 private:
  // With no list set the line is dropped. The fixture clears `calls` in TearDown, before its
  // session is destroyed, so a request made during that destruction has nowhere to be written and
  // does no harm.
  static void Note(std::string line) {
    if (calls != nullptr) calls->push_back(std::move(line));
  }
  // Since this never returns, the overrides that must give back a value, such as RestructureTable,
  // can end in it without a return statement.
  [[noreturn]] static void Unexpected() {
    SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "unexpected"});
  }
};

std::unique_ptr<TRemoteLink> MakeRecordingLink(TDataSession&) { return std::make_unique<TRecordingLink>(); }

// Installs a maker for one test and puts the program's own back afterwards.
class TLinkMakerScope {
 public:
  // `saved_` is initialised before the body runs, so it holds the maker that was in place before
  // this one replaced it. Scopes may nest as long as they end in reverse order.
  explicit TLinkMakerScope(TRemoteLinkMaker maker) : saved_(RemoteLinkMaker()) { SetRemoteLinkMaker(maker); }
  ~TLinkMakerScope() { SetRemoteLinkMaker(saved_); }
  TLinkMakerScope(const TLinkMakerScope&) = delete;
  TLinkMakerScope& operator=(const TLinkMakerScope&) = delete;

 private:
  TRemoteLinkMaker saved_;
};

// Gives 0 when the action ends without an exception, so comparing with 0 checks for success. Only
// EEngineError is turned into a code; another exception type passes through to the test.
TEngineErrorCode CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EEngineError& error) {
    return error.ErrorCode();
  }
  return 0;
}

class ClientLinkTest : public ::testing::Test {
 protected:
  // `calls` and `refuse_open` are globals that outlive a test, so both are set afresh here. The
  // session is made remote before the test body sends its first request.
  void SetUp() override {
    calls = &recorded_;
    refuse_open = 0;
    session_.SetRemote(true);
  }
  void TearDown() override { calls = nullptr; }

  // Member order matters: the recording maker is installed before `session_` is built, and on
  // destruction the session goes first, then the maker is put back, and the list goes last.
  std::vector<std::string> recorded_;
  TLinkMakerScope scope_{&MakeRecordingLink};
  TDataSession session_;
};

}  // namespace client_link_test

using client_link_test::ClientLinkTest;
using client_link_test::CodeOf;
using client_link_test::TLinkMakerScope;

TEST(ClientLinkInstall, TheProgramInstallsTheClientAndWithoutItARemoteSessionCannotConnect) {
  // The test program links the remote client, which installs its link at start.
  ASSERT_NE(RemoteLinkMaker(), nullptr);
  // A null maker stands for a program without the remote client; the scope puts the installed one
  // back when the test ends, so later tests are not affected.
  TLinkMakerScope none(nullptr);
  TDataSession session;
  session.SetRemote(true);
  EXPECT_EQ(CodeOf([&] { session.Connect(); }), ENGINE_REMOTECONNECT);
  EXPECT_EQ(CodeOf([&] { session.OpenDirectory("Flota", ""); }), ENGINE_REMOTECONNECT);
  // The failed open must leave no entry behind in the session's registry.
  EXPECT_TRUE(session.Directories().empty());
  // A local session never needs the link.
  TDataSession local;
  EXPECT_EQ(CodeOf([&] { local.AddPassword("clave"); }), 0);
  EXPECT_TRUE(local.HasPassword("clave"));
}

TEST_F(ClientLinkTest, DatabasesAreRegisteredOnlyAfterTheServerOpenedThemAndClosedWithTheirHandle) {
  client_link_test::refuse_open = ENGINE_REMOTENODB;
  EXPECT_EQ(CodeOf([&] { session_.OpenDirectory("Nada", ""); }), ENGINE_REMOTENODB);
  EXPECT_TRUE(session_.Directories().empty());

  client_link_test::refuse_open = 0;
  TDataDirectory* flota = session_.OpenDirectory("Flota", "");
  ASSERT_NE(flota, nullptr);
  EXPECT_EQ(flota->RemoteHandle, 45u);
  // A second open of the same name asks nothing more of the server.
  EXPECT_EQ(session_.OpenDirectory("Flota", ""), flota);
  // Both opens share one directory object, so two closes are needed: the first only lowers the
  // count, and the second empties the registry.
  EXPECT_EQ(flota->RefCount(), 2);
  session_.CloseDirectory(flota);
  session_.CloseDirectory(flota);
  EXPECT_TRUE(session_.Directories().empty());
  // Two opens and two closes of "Flota" give one OpenDatabase and one CloseDatabase line, and the
  // refused "Nada" has no close because it never got a handle.
  const std::vector<std::string> expected = {"CheckConnected",     "OpenDatabase Nada", "CheckConnected",
                                             "OpenDatabase Flota", "CheckConnected",    "CloseDatabase 45"};
  EXPECT_EQ(recorded_, expected);
}

TEST_F(ClientLinkTest, SessionAndDatabaseRequestsReachTheLinkWithTheDatabaseHandle) {
  TDataDirectory* flota = session_.OpenDirectory("Flota", "");
  // Drops the lines of the open itself, so the expected list starts at AddPassword.
  recorded_.clear();
  session_.AddPassword("clave");
  EXPECT_FALSE(session_.HasPassword("clave"));  // a remote session keeps no list
  session_.RemovePassword("clave");
  session_.RemoveAllPasswords();
  std::vector<std::string> names;
  flota->GetTableNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"VEHICULOS"});
  EXPECT_TRUE(flota->TableExists("VEHICULOS", true));
  flota->StartTransaction();
  EXPECT_TRUE(flota->InTransaction());
  flota->Commit(true, true);
  EXPECT_FALSE(flota->InTransaction());
  flota->StartTransaction();
  flota->Rollback();
  EXPECT_FALSE(flota->InTransaction());
  // A request the caller marks as already done on the server is not sent.
  flota->StartTransaction(true);
  // This pair leaves no line: the expected list holds two StartTransaction entries for three
  // starts, and a single Rollback for two.
  flota->Rollback(true);
  std::string text1 = "x", text2;
  bool flag = false;
  session_.GetRemoteUser("ADMIN", text1, text2, flag);
  EXPECT_EQ(text2, "Administrador");
  EXPECT_TRUE(flag);
  const std::vector<std::string> expected = {"AddPassword clave",
                                             "RemovePassword clave",
                                             "RemoveAllPasswords",
                                             "GetTableNames 45",
                                             "TableExists 45 VEHICULOS memory",
                                             "StartTransaction 45",
                                             "Commit 45 final flush",
                                             "StartTransaction 45",
                                             "Rollback 45",
                                             "GetUser ADMIN"};
  EXPECT_EQ(recorded_, expected);
  // Closed after the comparison, so whatever the close sends is not part of the expected list.
  session_.CloseDirectory(flota, true);
}

}  // namespace engine
