// The engine session: settings, passwords, the database registry with its
// folder keys, and the engine's start and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace {

// Pins what a session reports before any setter has run, so a default changed by accident shows up
// here and not in a distant test.
TEST(SessionSettingsTest, DefaultsOfANewSession) {
  TDataSession session;
  EXPECT_FALSE(session.ServerSide());
  EXPECT_FALSE(session.IsRemote());
  EXPECT_EQ(session.ProgressSteps(), 20);
  EXPECT_EQ(session.LockRetryCount(), 15);
  EXPECT_EQ(session.LockWaitTime(), 100);
  EXPECT_EQ(session.LockProtocol(), kLockPessimistic);
  EXPECT_TRUE(session.NoCompression());
  EXPECT_FALSE(session.ForceBufferFlush());
  EXPECT_FALSE(session.StrictChangeDetection());
  EXPECT_EQ(session.RemoteAddress, "127.0.0.1");
  EXPECT_EQ(session.RemotePort, 12005);
  EXPECT_EQ(session.RemoteWaitTime, 300);
  EXPECT_EQ(session.FileLockAttempts(), 32767);
  // The current folder is reported with its trailing separator, so the working folder's text needs
  // one added before the two can be equal.
  EXPECT_EQ(session.CurrentDir(), IncludeTrailingBackslash(GetCurrentDirText()));
  EXPECT_EQ(session.GetPrivateDir(), GetTempDirText());
  const TStorageSettings& settings = session.StorageSettings();
  EXPECT_EQ(settings.MaxDataBufferSize, 16384u);
  EXPECT_EQ(settings.MaxDataBufferCount, 8192u);
  EXPECT_EQ(settings.MaxIndexBufferSize, 16384u);
  EXPECT_EQ(settings.MaxBlobBufferSize, 32768u);
  EXPECT_EQ(settings.MaxBlobBufferCount, 8192u);
  EXPECT_TRUE(session.Directories().empty());
  EXPECT_TRUE(session.Passwords().empty());
}

TEST(SessionSettingsTest, ProgressPercentStep) {
  struct Case {
    std::uint16_t steps;
    std::uint16_t percent;
  };
  // The step is the whole part of 100 / steps: 100 / 3 gives 33, and 100 / 101 gives 0. With 0
  // steps there is nothing to divide by, and the answer is 100, the same as for 1 step.
  for (const Case& c : {Case{0, 100}, Case{20, 5}, Case{3, 33}, Case{1, 100}, Case{100, 1}, Case{101, 0}}) {
    TDataSession session;
    session.SetProgressSteps(c.steps);
    EXPECT_EQ(session.GetProgressPercentStep(), c.percent) << c.steps;
  }
}

TEST(SessionSettingsTest, PrivateFolderFallsBackToCurrentFolder) {
  TDataSession session;
  // None of these folders is created by the test: the setter works on the text alone. It drops the
  // blanks at both ends, and the getter answers with one trailing slash.
  session.SetPrivateDir("  /srv/flota/tmp  ");
  EXPECT_EQ(session.GetPrivateDir(), "/srv/flota/tmp/");
  // Backslashes are turned into slashes, and the one already at the end is not doubled.
  session.SetPrivateDir("\\srv\\otra\\");
  EXPECT_EQ(session.GetPrivateDir(), "/srv/otra/");
  session.SetPrivateDir("");
  // PrivateDir gives the stored text, here empty, while GetPrivateDir resolves it. Once emptied by
  // hand, it resolves to the current folder and not to the temporary folder a new session reports.
  EXPECT_EQ(session.PrivateDir(), "");
  EXPECT_EQ(session.GetPrivateDir(), session.CurrentDir());
  // A long folder is kept whole.
  const std::string deep = "/srv/" + std::string(300, 'd');
  // The folder is 305 characters long, more than a length kept in one byte could count.
  session.SetPrivateDir(deep);
  EXPECT_EQ(session.GetPrivateDir(), deep + "/");
}

TEST(SessionSettingsTest, BufferLimitsReachTheSharedSettings) {
  TDataSession session;
  // One value lies below the default of 16384 and one above it. 65536 is also one more than 16
  // bits can hold, so a narrower field would show up as 0.
  session.SetMaxDataBufferSize(4096);
  session.SetMaxIndexBufferSize(65536);
  session.SetForceBufferFlush(true);
  session.SetStrictChangeDetection(true);
  EXPECT_EQ(session.StorageSettings().MaxDataBufferSize, 4096u);
  EXPECT_EQ(session.StorageSettings().MaxIndexBufferSize, 65536u);
  EXPECT_TRUE(session.StorageSettings().ForceBufferFlush);
  EXPECT_TRUE(session.StorageSettings().StrictChangeDetection);
}

// Passwords are compared exactly, case included. An empty one and a repeated one are dropped
// without an error, so the count grows only for a new spelling.
TEST(SessionPasswordTest, LocalListKeepsDistinctNonEmptyEntries) {
  TDataSession session;
  session.AddPassword("");
  EXPECT_TRUE(session.Passwords().empty());
  session.AddPassword("Garvento1");
  session.AddPassword("Garvento1");
  EXPECT_EQ(session.Passwords().size(), 1u);
  session.AddPassword("GARVENTO1");
  EXPECT_EQ(session.Passwords().size(), 2u);
  EXPECT_TRUE(session.HasPassword("Garvento1"));
  EXPECT_TRUE(session.HasPassword("GARVENTO1"));
  EXPECT_FALSE(session.HasPassword("garvento1"));

  session.RemovePassword("garvento1");  // no match: nothing
  EXPECT_EQ(session.Passwords().size(), 2u);
  // Only the exact spelling goes; the entry that differs in case alone stays.
  session.RemovePassword("Garvento1");
  EXPECT_FALSE(session.HasPassword("Garvento1"));
  EXPECT_TRUE(session.HasPassword("GARVENTO1"));
  session.AddPassword("otra");
  session.RemoveAllPasswords();
  EXPECT_TRUE(session.Passwords().empty());
}

TEST(SessionPasswordTest, RemoteSessionKeepsNoListAndSendsRequests) {
  TDataSession session;
  session.SetRemote(true);
  // Nothing listens on port 1: every request fails to connect.
  session.RemotePort = 1;
  EXPECT_TRUE(session.IsRemote());
  EXPECT_EQ(ErrorCodeOf([&] { session.AddPassword("clave"); }), ENGINE_REMOTECONNECT);
  // The failed request left nothing behind in the session, so a refused password is not taken for
  // a known one.
  EXPECT_FALSE(session.HasPassword("clave"));
  // The connection fails before anything is registered, so the registry holds no entry for a
  // database that was never opened.
  EXPECT_EQ(ErrorCodeOf([&] { session.OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTECONNECT);
  EXPECT_TRUE(session.Directories().empty());
  // A result set the server already holds is registered by name, nothing sent.
  TDataDirectory* held = session.OpenDirectory("DbGarvento", "", true);
  ASSERT_NE(held, nullptr);
  // The name is matched without its outer blanks and without regard to case, so this finds the
  // first entry and only raises its count to 2.
  EXPECT_EQ(session.OpenDirectory(" dbgarvento ", "", true), held);
  EXPECT_EQ(held->RefCount(), 2);
  EXPECT_EQ(held->GetDisplayName(), "DbGarvento");
  // Two opens need two closes. The true goes with both, as it did with the opens: nothing may be
  // sent here, because on port 1 a request would throw and fail the test.
  session.CloseDirectory(held, true);
  session.CloseDirectory(held, true);
  EXPECT_TRUE(session.Directories().empty());
}

// The fixture has already opened its own folder as "Flota", which is database_ with a count of 1.
// The sizes and counts expected below include that entry.
class SessionRegistryTest : public TableTest {};

TEST_F(SessionRegistryTest, MemoryDatabaseIsSharedAndCounted) {
  TDataDirectory* first = session_->OpenDirectory("Memory", "");
  // Another case of the name and a folder of blanks still mean the same in-memory database, so
  // this is a second reference and not a second entry.
  TDataDirectory* second = session_->OpenDirectory("MEMORY", "  ");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->RefCount(), 2);
  EXPECT_EQ(first->DirectoryPath(), "");
  EXPECT_TRUE(first->IsMemoryDatabase());
  EXPECT_NE(first, database_);
  session_->CloseDirectory(first);
  // The first close only lowers the count from 2 to 1, so both entries, the fixture's and this
  // one, are still registered.
  ASSERT_EQ(session_->Directories().size(), 2u);
  EXPECT_EQ(first->RefCount(), 1);
  // This close takes the count to 0 and the entry leaves the registry, so neither first nor second
  // may be used after it.
  session_->CloseDirectory(first);
  EXPECT_EQ(session_->Directories().size(), 1u);
  session_->CloseDirectory(nullptr);  // nothing
  EXPECT_EQ(session_->Directories().size(), 1u);
}

TEST_F(SessionRegistryTest, TwoNamesOverOneFolderShareTheDatabase) {
  TDataDirectory* other = session_->OpenDirectory("Maestro", dir_.Path());
  EXPECT_EQ(other, database_);
  EXPECT_EQ(database_->RefCount(), 2);
  // The name given by the first open stays; the second name is not taken over. For a local
  // database the display name is the folder, whereas the remote one above shows its name.
  EXPECT_EQ(database_->DatabaseName(), "Flota");
  EXPECT_EQ(database_->DirectoryPath(), dir_.Path() + "/");
  EXPECT_EQ(database_->GetDisplayName(), dir_.Path() + "/");
}

TEST_F(SessionRegistryTest, EmptyFolderMeansTheCurrentFolder) {
  // The session's current folder is pointed at the fixture's folder, so an empty folder has to
  // lead to the database already open there. Only the name "Memory" gives an empty folder another
  // meaning.
  session_->SetCurrentDir(dir_.Path());
  TDataDirectory* by_default = session_->OpenDirectory("Local", "");
  EXPECT_EQ(by_default, database_);
  EXPECT_EQ(database_->RefCount(), 2);
}

TEST_F(SessionRegistryTest, OneFolderNamedManyWaysIsOneDatabase) {
  const std::string base = dir_.Path();
  ASSERT_TRUE(std::filesystem::create_directory(base + "/datos"));
  ASSERT_TRUE(std::filesystem::create_directory(base + "/otros"));
  // A link has different text but leads to the same folder, so comparing cleaned-up paths would
  // not be enough to pass the two link spellings below.
  std::filesystem::create_directory_symlink(base + "/datos", base + "/enlace");
  TDataDirectory* datos = session_->OpenDirectory("A", base + "/datos");
  const std::string spellings[] = {
      base + "/datos/", base + "//datos",  base + "/./datos",        base + "/otros/../datos",
      base + "/enlace", base + "/enlace/", "  " + base + "/datos  ", base + "\\datos\\",
  };
  for (const std::string& spelling : spellings) {
    EXPECT_EQ(session_->OpenDirectory("B", spelling), datos) << spelling;
  }
  // The open under "A" counts 1 and the eight spellings add one each, which makes 9.
  EXPECT_EQ(datos->RefCount(), 1 + std::size(spellings));
  // A relative spelling from the folder above.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it has to be put back below before other
  // tests run. The checks in between are EXPECT and not ASSERT, so a failed one still reaches that
  // line.
  std::filesystem::current_path(base);
  EXPECT_EQ(session_->OpenDirectory("C", "datos"), datos);
  EXPECT_EQ(session_->OpenDirectory("C", "./otros/../datos/"), datos);
  std::filesystem::current_path(previous);
}

TEST_F(SessionRegistryTest, DifferentFoldersNeverCollapse) {
  const std::string base = dir_.Path();
  ASSERT_TRUE(std::filesystem::create_directory(base + "/datos"));
  // This needs a file system that tells case apart; on another one the folder would already exist
  // and the assertion would stop the test.
  ASSERT_TRUE(std::filesystem::create_directory(base + "/Datos"));
  ASSERT_TRUE(std::filesystem::create_directory(base + "/datos2"));
  TDataDirectory* lower = session_->OpenDirectory("A", base + "/datos");
  // The name "A" is used for every open here, so the folder alone decides which database is meant.
  TDataDirectory* upper = session_->OpenDirectory("A", base + "/Datos");
  TDataDirectory* longer = session_->OpenDirectory("A", base + "/datos2");
  TDataDirectory* parent = session_->OpenDirectory("A", base + "/datos/..");
  EXPECT_NE(lower, upper);
  EXPECT_NE(lower, longer);
  EXPECT_NE(upper, longer);
  EXPECT_EQ(parent, database_);
  // These are the fixture's folder, datos, Datos and datos2. The path through ".." led back to the
  // first and added no entry.
  EXPECT_EQ(session_->Directories().size(), 4u);
}

TEST_F(SessionRegistryTest, ClosingTheLastReferenceFreesTheDatabaseAndItsTables) {
  CreateTable(*database_, "MATRICULAS", false);
  TDataTable* table = OpenShared(*database_, "MATRICULAS");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->DataFile().IsOpen());
  // This was the only reference to the database, so it is freed although a table of it is still
  // open. Both table and database_ point to freed objects from here on.
  session_->CloseDirectory(database_);
  EXPECT_TRUE(session_->Directories().empty());
  // The files were closed: an exclusive open elsewhere succeeds.
  TDataDirectory* again = session_->OpenDirectory("Flota", dir_.Path());
  TDataTable* exclusive = OpenShared(*again, "MATRICULAS", false, true);
  ASSERT_NE(exclusive, nullptr);
  EXPECT_TRUE(exclusive->Exclusive());
}

TEST(EngineStartTest, CurrentSessionExistsOnlyWhileStarted) {
  // Run with the rest of the program in one process, an earlier test may
  // have left the engine started: stop it here and start it again after.
  struct TStartedBefore {
    // The member is initialized before the constructor's body runs, so it records the state found
    // and not the one FinalizeEngine leaves. The destructor restores that state even when an
    // ASSERT returns early.
    bool started = EngineInitialized();
    TStartedBefore() { if (started) FinalizeEngine(); }
    ~TStartedBefore() { if (started) InitializeEngine(); }
  } started_before;
  ASSERT_FALSE(EngineInitialized());
  EXPECT_EQ(storage_testing::ErrorCodeOf([] { GetEngineSession(); }), ENGINE_NOTINITIALIZED);
  InitializeEngine();
  EXPECT_TRUE(EngineInitialized());
  EXPECT_TRUE(SupportLibraryStarted());
  TDataSession& global = GetEngineSession();
  InitializeEngine();  // nothing the second time
  EXPECT_EQ(&GetEngineSession(), &global);

  std::unique_ptr<TDataSession> own;
  CreateEngineSession(own);
  ASSERT_TRUE(own);
  SetCurrentEngineSession(own.get());
  EXPECT_EQ(&GetEngineSession(), own.get());
  // Freeing the session that is current must not leave a dangling pointer behind: the caller's
  // pointer is emptied and the global session becomes current again.
  FreeEngineSession(own);
  EXPECT_FALSE(own);
  EXPECT_EQ(&GetEngineSession(), &global);

  // A caller's session made current is not freed by the stop.
  std::unique_ptr<TDataSession> kept = std::make_unique<TDataSession>();
  // This session belongs to the test and not to the engine, so the stop may only forget it. It is
  // declared after started_before and therefore destroyed first, before the engine could be
  // started again.
  SetCurrentEngineSession(kept.get());
  FinalizeEngine();
  EXPECT_FALSE(EngineInitialized());
  EXPECT_FALSE(SupportLibraryStarted());
  EXPECT_EQ(storage_testing::ErrorCodeOf([] { GetEngineSession(); }), ENGINE_NOTINITIALIZED);
  kept->AddPassword("sigue");
  EXPECT_TRUE(kept->HasPassword("sigue"));
  FinalizeEngine();  // nothing when stopped
}

}  // namespace
}  // namespace engine::table_testing
