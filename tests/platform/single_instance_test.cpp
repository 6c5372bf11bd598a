#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr char kHelperEnv[] = "GARVENTO_SINGLE_INSTANCE_PRODUCT";

// A product name of its own per test; its lock file is removed at the end.
struct UniqueProductName {
  QString name = QStringLiteral("GarventoPrueba%1x%2").arg(getpid()).arg(std::rand());
  ~UniqueProductName() { QFile::remove(platform::TSingleInstance(name).SocketPath() + QStringLiteral(".lock")); }
  operator QString() const { return name; }
};

// Runs this binary as a second start of the product; its exit code.
int RunSecondStart(const QString& product) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kHelperEnv, product);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceHelper.SecondStart"});
  // Serve the primary's socket while the helper runs.
  QElapsedTimer t;
  t.start();
  while (p.state() != QProcess::NotRunning && t.elapsed() < 15000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    p.waitForFinished(10);
  }
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(2000);
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Helper mode: only does something when started by the test below.
TEST(SingleInstanceHelper, SecondStart) {
  const char* product = std::getenv(kHelperEnv);
  if (!product) GTEST_SKIP() << "runs only as the second start of SingleInstance tests";
  platform::TSingleInstance guard(QString::fromUtf8(product));
  const bool primary = guard.Start();
  std::fflush(nullptr);
  _exit(primary ? 3 : 0);
}

TEST(SingleInstance, SecondStartWakesTheFirstAndEnds) {
  const UniqueProductName product;
  platform::TSingleInstance first(product);
  ASSERT_TRUE(first.Start());
  EXPECT_TRUE(first.IsPrimary());
  QWidget window;
  window.showMinimized();
  first.SetMainWindow(&window);
  int requests = 0;
  QObject::connect(&first, &platform::TSingleInstance::activationRequested, [&] { ++requests; });

  EXPECT_EQ(RunSecondStart(product), 0);
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST(SingleInstance, StartsAloneAndAfterAPreviousCopyEnded) {
  const UniqueProductName product;
  {
    platform::TSingleInstance first(product);
    ASSERT_TRUE(first.Start());
  }
  // The first copy is gone: the next start becomes primary, and a helper then
  // finds this one.
  platform::TSingleInstance again(product);
  EXPECT_TRUE(again.Start());
  EXPECT_EQ(RunSecondStart(product), 0);
}

TEST(SingleInstance, LeftoverSocketOfACrashedCopyIsTakenOver) {
  const UniqueProductName product;
  platform::TSingleInstance probe(product);
  // A plain file where the socket would be stands for what a crash leaves.
  QFile leftover(probe.SocketPath());
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  EXPECT_TRUE(probe.Start());
  EXPECT_EQ(RunSecondStart(product), 0);
}

TEST(SingleInstance, DifferentProductsDoNotMeet) {
  const UniqueProductName pa, pb;
  platform::TSingleInstance a(pa);
  platform::TSingleInstance b(pb);
  EXPECT_TRUE(a.Start());
  EXPECT_TRUE(b.Start());
  EXPECT_NE(a.SocketPath(), b.SocketPath());
}

}  // namespace
