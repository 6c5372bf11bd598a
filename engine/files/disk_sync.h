// The one place the engine asks the system to put a file's (or a folder's)
// changes on the disk: every fsync (and syncfs) of the engine and the
// schema's copies and backups goes through SyncToDisk (SyncFileSystemToDisk).
//
// The test switch: GARVENTO_SIN_FSYNC=1 in the environment makes SyncToDisk
// check the descriptor and return at once, without the system call. The
// test programs' main sets it (tests/test_main.cpp, tests/ui_test_main.cpp),
// and the programs a test starts (engsh, EngineSrv, GarventoMU) inherit it;
// no program of the system sets it, and a user's environment should not.
// On the test machines an fsync waits for the disk (for every other program
// writing to it too), which made most of the tests' wall time.
//
// Why no test loses anything by it, the crash tests included: fsync matters
// only when the machine itself stops (a power cut, a kernel crash), which no
// test can cause. A killed process (SIGKILL at a fault point, a killed
// server or program) leaves its writes in the system's page cache, where
// the next opener reads them exactly as it would read them from the disk,
// so with or without the call the survivors find the same bytes. The order
// in which other processes see the changes is the order of the write,
// rename and unlink calls, not of the syncs. The fault points are passed
// before the flush (TPhysicalFile::Flush), so an armed run counts and dies
// at the same points either way. The full-disk tests run on a tmpfs, whose
// fsync does nothing anyway. The only thing skipped is the system's answer
// to the sync itself (EIO from a failing disk), which no test provokes; a
// test of the sync itself (the pages it leaves clean) keeps the syncs of its
// process with a TDiskSyncKept.
#pragma once

namespace engine {

// fsync(fd): 0, or -1 with errno set. Under the test switch, 0 for an open
// descriptor and -1 (EBADF) for a closed one.
int SyncToDisk(int fd);
// syncfs(fd): every change of the file system `fd` lies on, likewise.
int SyncFileSystemToDisk(int fd);
// Whether the test switch is on (read once, at the first call).
bool DiskSyncSkipped();

// While one lives, this process syncs under the test switch too: for the
// tests that check the sync itself (no page of a flushed file left dirty).
class TDiskSyncKept {
 public:
  TDiskSyncKept();
  ~TDiskSyncKept();
  TDiskSyncKept(const TDiskSyncKept&) = delete;
  TDiskSyncKept& operator=(const TDiskSyncKept&) = delete;
};

}  // namespace engine
