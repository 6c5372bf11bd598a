// One unit of work over three tables (an order's header row, its lines and
// a stock decrement), committed as one transaction, killed (SIGKILL) at
// each change on disk of its commit: locally, and in a server that runs
// the commit for a remote client. Whatever the kill point, the next opener
// finds every table as before the unit of work or every table as after it:
// each header has its lines and their total, no line lacks its header, and
// the stock is its start minus every line. A failed commit (a full folder
// here: the journal cannot be made) leaves nothing, so running the same
// unit of work again decrements the stock once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/files/fault_points.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/order_tables.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

#ifdef ENGINESRV_PATH
#include "engine/core/remote/server/server.h"
#endif

namespace engine::testing {
namespace transaction_crash_test {

using namespace order_tables;
using storage_testing::TempDir;

// Fewer runs under the sanitizers, whose runs are slower (every phase of
// the commit still among them).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t kMostPoints = 12;
#else
constexpr std::int64_t kMostPoints = 1000;
#endif

// The kill points of a commit of `changes` changes: all of them, or an
// even sample with the first and last ones.
std::vector<std::int64_t> KillPoints(std::int64_t changes) {
  std::vector<std::int64_t> points;
  const std::int64_t stride = std::max<std::int64_t>(1, changes / kMostPoints);
  for (std::int64_t k = 1; k <= changes; k += stride) points.push_back(k);
  if (points.back() != changes) points.push_back(changes);
  return points;
}

// The counts of one harness run: kills that left every table as before,
// as after, or torn.
struct TTally {
  int before = 0;
  int after = 0;
  int torn = 0;
  int orphans = 0;  // transaction journals no table journal named
};

// A child that saves order 2 on the copy in `work`, armed to die at change
// `kill_at` of the commit (0: counts the changes of the commit and of the
// tables' close, into the file `count`).
int SaveOrderArmed(const std::string& work, std::int64_t kill_at, const std::string& count = {}) {
  FinalizeSupportLibrary();
  InitializeSupportLibrary();
  {
    TDataSession session;
    TDataDirectory* database = session.OpenDirectory("ALMACEN", work + "/");
    SaveOrder(*database, 2, [kill_at] { SetFaultPoint(kill_at); });
  }
  if (!count.empty()) std::ofstream(count) << FaultPointsPassed() << "\n";
  return 0;
}

std::int64_t ReadCount(const std::string& path) {
  std::ifstream in(path);
  std::int64_t count = 0;
  in >> count;
  return count;
}

class TransactionCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    start_ = dir_.Path("start");
    work_ = dir_.Path("work");
    ASSERT_TRUE(MakeTables(start_));
    InitializeSupportLibrary();
    {
      TDataSession session;
      SaveOrder(*session.OpenDirectory("ALMACEN", start_ + "/"), 1);
    }
    const TOrders first = ReadOrders(start_);
    ASSERT_TRUE(first.whole && first.orders == 1) << first.why;
  }
  void TearDown() override { FinalizeSupportLibrary(); }

  // Judges the work folder after a kill, as `read` finds it (by default a
  // local session's opener).
  void Judge(TTally& tally, std::int64_t k, bool verify, const std::function<TOrders()>& read = {}) {
    SCOPED_TRACE("killed at change " + std::to_string(k));
    const TOrders found = read ? read() : ReadOrders(work_);
    if (!found.whole) {
      ++tally.torn;
      ADD_FAILURE() << found.why;
    } else if (found.orders == 1) {
      ++tally.before;
    } else if (found.orders == 2) {
      ++tally.after;
    } else {
      ADD_FAILURE() << found.orders << " orders";
    }
    if (verify) TablesVerify(work_);
    // A transaction journal stays only when the kill came before any table
    // journal named it (nothing to roll back: it is left as it is).
    for (const auto& entry : std::filesystem::directory_iterator(work_)) {
      if (entry.path().extension() == ".TXJ") ++tally.orphans;
    }
  }

  TempDir dir_{"txn_crash"};
  std::string start_;
  std::string work_;
};

TEST_F(TransactionCrashTest, AKillAtAnyChangeOfTheCommitLeavesEveryTableBeforeOrEveryTableAfter) {
  CopyFolder(start_, work_);
  ASSERT_EQ(RunForked([&] { return SaveOrderArmed(work_, 0, dir_.Path("count")); }, [] {}), 0);
  const std::int64_t changes = ReadCount(dir_.Path("count"));
  ASSERT_GT(changes, 6);
  const TOrders after = ReadOrders(work_);
  ASSERT_TRUE(after.whole && after.orders == 2) << after.why;

  TTally tally;
  for (const std::int64_t k : KillPoints(changes)) {
    CopyFolder(start_, work_);
    // The data header's last-update stamp reads the clock: a run may save
    // an image fewer than the counting run and end before the point.
    std::filesystem::remove(dir_.Path("count"));
    const int status = RunForked([&] { return SaveOrderArmed(work_, k, dir_.Path("count")); }, [] {});
    if (status == 0) {
      ASSERT_LT(ReadCount(dir_.Path("count")), k) << "not killed";
    } else {
      ASSERT_EQ(status, -1) << "neither killed nor whole at " << k;
    }
    Judge(tally, k, k % 5 == 0 || k == changes);
    if (HasFailure()) break;
  }
  std::printf("local commit over three tables: %lld changes; %d as before, %d as after, %d torn, %d orphans\n",
              static_cast<long long>(changes), tally.before, tally.after, tally.torn, tally.orphans);
  EXPECT_EQ(tally.torn, 0);
  EXPECT_GT(tally.before, 0);
  EXPECT_GT(tally.after, 0);
}

// A commit that fails part-way (the lines' journal cannot be made: a
// folder has its name) tells the caller and leaves nothing of the unit of
// work in any table, also in the stock written before: saving the same
// order again, once the journal can be made, saves it once.
TEST_F(TransactionCrashTest, AFailedCommitLeavesNothingAndTheRetrySavesOnce) {
  CopyFolder(start_, work_);
  {
    TDataSession session;
    TDataDirectory* database = session.OpenDirectory("ALMACEN", work_ + "/");
    std::filesystem::create_directory(work_ + "/LINEAS.JNL");
    EXPECT_THROW(SaveOrder(*database, 2), EEngineError);
    EXPECT_FALSE(database->InTransaction());
    const TOrders failed = ReadOrders(work_);
    EXPECT_TRUE(failed.whole) << failed.why;
    EXPECT_EQ(failed.orders, 1);
    std::filesystem::remove(work_ + "/LINEAS.JNL");
    SaveOrder(*database, 2);
  }
  const TOrders found = ReadOrders(work_);
  EXPECT_TRUE(found.whole) << found.why;
  EXPECT_EQ(found.orders, 2);
  TablesVerify(work_);
}

#ifdef ENGINESRV_PATH

constexpr const char* kUser = "jefe";
constexpr const char* kPassword = "clave-de-prueba";

// A server in a child process, serving the folder: it arms its fault
// points when the test writes the kill point into its pipe (0: counts,
// and writes back the changes it passed when asked with a second byte).
class TArmedServer {
 public:
  explicit TArmedServer(const std::string& folder) {
    // A question to a server that died fails instead of ending the test.
    ::signal(SIGPIPE, SIG_IGN);
    int to_child[2];
    int from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(to_child[1]);
      ::close(from_child[0]);
      ::alarm(20);
      ::_exit(Serve(folder, to_child[0], from_child[1]));
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    to_child_ = to_child[1];
    from_child_ = from_child[0];
    std::uint16_t port = 0;
    if (::read(from_child_, &port, sizeof port) == sizeof port) port_ = port;
  }
  ~TArmedServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(to_child_);
    ::close(from_child_);
  }
  TArmedServer(const TArmedServer&) = delete;
  TArmedServer& operator=(const TArmedServer&) = delete;

  int Port() const { return port_; }
  void Arm(std::int64_t kill_at) {
    ASSERT_EQ(::write(to_child_, &kill_at, sizeof kill_at), static_cast<ssize_t>(sizeof kill_at));
    char done = 0;
    ASSERT_EQ(::read(from_child_, &done, 1), 1);
  }
  // The changes passed since Arm(0).
  std::int64_t Passed() {
    const std::int64_t ask = -1;
    std::int64_t passed = -1;
    if (::write(to_child_, &ask, sizeof ask) != static_cast<ssize_t>(sizeof ask)) return -1;
    if (::read(from_child_, &passed, sizeof passed) != static_cast<ssize_t>(sizeof passed)) return -1;
    return passed;
  }
  // True when the server died of its armed kill.
  bool Killed() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return false;
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  static int Serve(const std::string& folder, int commands, int answers) {
    FinalizeSupportLibrary();
    InitializeSupportLibrary();
    remote::TServerOptions options;
    options.port = 0;
    options.databases = {{"ALMACEN", folder}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return user == kUser && password == kPassword;
    };
    options.login_delay_ms = 0;
    remote::TEngineServer server(options);
    if (!server.Start()) return 3;
    const std::uint16_t port = server.Port();
    if (::write(answers, &port, sizeof port) != sizeof port) return 4;
    for (;;) {
      std::int64_t command = 0;
      if (::read(commands, &command, sizeof command) != sizeof command) return 0;
      if (command >= 0) {
        SetFaultPoint(command);
        const char done = 1;
        if (::write(answers, &done, 1) != 1) return 5;
      } else {
        const std::int64_t passed = FaultPointsPassed();
        if (::write(answers, &passed, sizeof passed) != sizeof passed) return 6;
      }
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  int to_child_ = -1;
  int from_child_ = -1;
};

void LogIn(TDataSession& session, const TArmedServer& server) {
  session.SetRemote(true);
  session.RemotePort = server.Port();
  session.RemoteWaitTime = 1;
  session.RemoteUser = kUser;
  session.RemotePassword = kPassword;
  session.Connect();
  session.Login();
}

// Saves order 2 through a client of `server`, which is armed at `kill_at`
// right before the commit; false when the commit failed (the server died).
bool SaveOrderRemotely(TArmedServer& server, std::int64_t kill_at) {
  TDataSession session;
  LogIn(session, server);
  TDataDirectory* database = session.OpenDirectory("ALMACEN", "");
  try {
    SaveOrder(*database, 2, [&] { server.Arm(kill_at); });
  } catch (const EEngineError&) {
    return false;
  }
  return true;
}

TEST_F(TransactionCrashTest, AServerKilledAtAnyChangeOfTheCommitLeavesEveryTableBeforeOrEveryTableAfter) {
  CopyFolder(start_, work_);
  std::int64_t changes = 0;
  {
    TArmedServer server(work_);
    ASSERT_GT(server.Port(), 0);
    ASSERT_TRUE(SaveOrderRemotely(server, 0));
    changes = server.Passed();
  }
  ASSERT_GT(changes, 6);
  const TOrders after = ReadOrders(work_);
  ASSERT_TRUE(after.whole && after.orders == 2) << after.why;

  TTally tally;
  for (const std::int64_t k : KillPoints(changes)) {
    CopyFolder(start_, work_);
    {
      TArmedServer server(work_);
      ASSERT_GT(server.Port(), 0);
      // The server dies before its reply to the commit, or in the tables'
      // close after it.
      SaveOrderRemotely(server, k);
      const std::int64_t passed = server.Passed();
      if (passed >= 0) {
        ASSERT_LT(passed, k) << "not killed";
      } else {
        ASSERT_TRUE(server.Killed()) << "not killed at " << k;
      }
    }
    // Every other time the next server is the opener that finds the
    // journals the dead one left.
    if (k % 2 == 0) {
      Judge(tally, k, k % 5 == 0 || k == changes, [&] {
        TArmedServer next(work_);
        TDataSession session;
        LogIn(session, next);
        return ReadOrders(*session.OpenDirectory("ALMACEN", ""));
      });
    } else {
      Judge(tally, k, k % 5 == 0 || k == changes);
    }
    if (HasFailure()) break;
  }
  std::printf("server commit over three tables: %lld changes; %d as before, %d as after, %d torn, %d orphans\n",
              static_cast<long long>(changes), tally.before, tally.after, tally.torn, tally.orphans);
  EXPECT_EQ(tally.torn, 0);
  EXPECT_GT(tally.before, 0);
  EXPECT_GT(tally.after, 0);
}

#endif  // ENGINESRV_PATH

}  // namespace transaction_crash_test
}  // namespace engine::testing
