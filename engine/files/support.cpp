// Start and stop of the support library, machine facts and small routines.
#include "engine/files/support.h"

#include "engine/files/bitmap.h"
#include "engine/files/expr/tokens.h"
#include "engine/files/text/collation.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/errors.h"
#include "engine/files/file_layer.h"
#include "engine/files/file_names.h"
#include "engine/files/text/codepage.h"

namespace engine {
namespace {

bool g_started = false;
bool g_windows95 = false;

// "major.minor..." of the kernel release, or false.
bool KernelRelease(std::int64_t& major, std::int64_t& minor, std::string& minor_digits) {
  // For a release of "5.15.0-generic" this gives major 5, minor 15 and the digits "15". The digits
  // are also kept as text because GetOSVersionValue reads them as decimal places, where a leading
  // zero counts.
  struct utsname info;
  if (::uname(&info) != 0) return false;
  const char* p = info.release;
  char* end = nullptr;
  major = std::strtol(p, &end, 10);
  // No digits at the start means no version can be read. A missing minor part is no failure: it
  // leaves minor at 0 and minor_digits empty.
  if (end == p) return false;
  minor = 0;
  minor_digits.clear();
  if (*end == '.') {
    for (const char* q = end + 1; *q >= '0' && *q <= '9'; ++q) minor_digits += *q;
  }
  if (!minor_digits.empty()) minor = std::strtol(minor_digits.c_str(), nullptr, 10);
  return true;
}

}  // namespace

// ---- Start and stop -------------------------------------------------------

void InitializeSupportLibrary() {
  if (g_started) return;
  g_windows95 = GetOSVersionValue() == 40000 && GetOSPlatformId() == kPlatformConsumer;
  // The process-wide objects, in this order; the stop frees them in reverse.
  InitializeExpTokenPool();
  InitializeBitmapPool();
  InitializeCollations();  // the collation map cache and the format-settings lock
  CreateFileRegistry();
  // Set last, so an exception from one of the steps above leaves the library marked as not
  // started.
  g_started = true;
}

void FinalizeSupportLibrary() {
  if (!g_started) return;
  DestroyFileRegistry();  // closes every handle and drops every in-memory file
  FinalizeCollations();
  FinalizeBitmapPool();
  FinalizeExpTokenPool();
  g_started = false;
}

bool SupportLibraryStarted() { return g_started; }

bool IsWindows95() { return g_windows95; }

// ---- Files and names ------------------------------------------------------

namespace {
TFileList& StartedRegistry() {
  TFileList* registry = FileRegistry();
  // The code relies on SignalEngineError not returning, as the next line dereferences the pointer.
  if (registry == nullptr) SignalEngineError(ENGINE_NOTINITIALIZED);
  return *registry;
}
}  // namespace

void ListFiles(std::vector<std::string>& list, std::string_view mask, bool in_memory, bool with_extensions) {
  StartedRegistry().ListFiles(in_memory, mask, list, with_extensions);
}

bool FileExistsEx(std::string_view name, bool in_memory) {
  return StartedRegistry().FileExists(name, in_memory);
}

// Reserves the name as well as choosing it: on return there is either a registry entry or an empty
// file on disk, which the caller then owns. With process id 1234 and extension ".tmp" the tries
// are "1234_0.tmp", "1234_1.tmp" and so on; the extension must bring its own dot.
std::string MakeUniqueFileName(std::string_view folder, std::string_view extension, bool in_memory) {
  TFileList& registry = StartedRegistry();
  const std::string prefix =
      IncludeTrailingBackslash(folder) + std::to_string(GetCurrentProcessIdValue()) + "_";
  constexpr int kMaxAttempts = 1000000;
  for (int counter = 0; counter < kMaxAttempts; ++counter) {
    const std::string name = prefix + std::to_string(counter) + std::string(extension);
    if (in_memory) {
      if (registry.ReserveMemoryFile(name)) return name;
      continue;
    }
    if (registry.FileExists(name, false)) continue;
    // The exclusive create is what makes the name ours: another process
    // that got here first makes it fail with EEXIST and we go on counting.
    const int fd = ::open(ResolveDiskPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno == EEXIST) continue;
    // An error other than EEXIST, such as a missing folder, would meet the next number too, so it
    // is reported at once instead of counting on.
    SetLastOSError(errno);
    SignalEngineError(static_cast<TEngineErrorCode>(OSErrorToEngineError()), {.table = name});
  }
  // Reached only when all the attempts found their names taken.
  SetLastOSError(EEXIST);
  errno = EEXIST;
  SignalEngineError(ENGINE_OSUNKNOWN, {.table = prefix});
}

std::string GetCurrentDirText() {
  std::string buffer(4096, '\0');
  // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and on. Any other
  // error gives an empty text.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  // Drops the unused zero bytes after the path, which would otherwise count as part of the string.
  buffer.resize(std::strlen(buffer.c_str()));
  return Utf8ToAnsi(buffer);
}

std::string GetTempDirText() {
  const char* dir = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty is treated like one that is not set.
  std::string path = (dir != nullptr && *dir != '\0') ? std::string(dir) : std::string("/tmp");
  return IncludeTrailingBackslash(Utf8ToAnsi(path));
}

std::string GetComputerNameText() {
  char name[256] = {};
  // The last byte is held back and stays zero, because gethostname need not terminate a name it
  // had to cut.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  std::string text = Utf8ToAnsi(name);
  // The limit applies to the converted text: "database-server-01" becomes "database-server".
  if (text.size() > 15) text.resize(15);
  return text;
}

std::int64_t GetOSVersionValue() {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::string minor_digits;
  if (!KernelRelease(major, minor, minor_digits)) return 0;
  // "major.minor" read as a decimal number: 5.15 -> 5.15, 4.1 -> 4.1.
  std::int64_t fraction = 0;
  // Each digit of the minor part is a decimal place: 5.15 gives 50000 + 1000 + 500 = 51500, and
  // 4.0 gives 40000. Digits after the fourth are ignored. An unreadable release has already
  // returned 0.
  std::int64_t scale = 1000;
  for (std::size_t i = 0; i < minor_digits.size() && i < 4; ++i, scale /= 10)
    fraction += (minor_digits[i] - '0') * scale;
  return major * 10000 + fraction;
}

std::int32_t GetOSPlatformId() {
  struct utsname info;
  return ::uname(&info) == 0 ? kPlatformNT : 0;
}

std::uint32_t GetCurrentProcessIdValue() { return static_cast<std::uint32_t>(::getpid()); }

// The kernel's thread id, which differs from the pthread_self value; in the main thread it equals
// the process id.
std::uint32_t GetCurrentThreadIdValue() { return static_cast<std::uint32_t>(::gettid()); }

// Counts on a monotonic clock, so changes to the system time do not affect it. The 32-bit value
// wraps after about 49.7 days; an unsigned 32-bit difference of two readings stays right across
// one wrap.
std::uint32_t GetTickCountValue() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

// ---- Buffers --------------------------------------------------------------

void ResizeBuffer(std::int64_t new_size, std::int32_t granularity, TEngineBuffer& buffer) {
  // A size of zero or less frees the buffer; this is the only path that makes it smaller.
  if (new_size < 1) {
    FreeMemAndNil(buffer);
    return;
  }
  if (granularity < 1) granularity = 1;
  // Rounds up to whole blocks: 1000 bytes at granularity 512 are 1 + 1 = 2 blocks, so 1024 bytes.
  // Adding the remainder's block separately avoids the overflow that new_size + granularity - 1
  // could cause.
  const std::int64_t blocks = new_size / granularity + (new_size % granularity != 0 ? 1 : 0);
  std::int64_t rounded;
  // The overflow test must come first, since `rounded` is meaningful for the size comparison only
  // when the product fitted.
  if (__builtin_mul_overflow(blocks, static_cast<std::int64_t>(granularity), &rounded) ||
      static_cast<std::uint64_t>(rounded) > buffer.max_size()) {
    errno = ENOMEM;
    SignalEngineError(ENGINE_OSENOMEM);
  }
  // A buffer that is already large enough is left alone, contents included, so its size may exceed
  // the request.
  if (static_cast<std::int64_t>(buffer.size()) >= rounded) return;
  try {
    // Growing keeps the existing bytes and fills the new ones with zero. It may move the storage,
    // so pointers into the buffer must be fetched again.
    buffer.resize(static_cast<std::size_t>(rounded), 0);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    SignalEngineError(ENGINE_OSENOMEM);
  } catch (const std::length_error&) {
    errno = ENOMEM;
    SignalEngineError(ENGINE_OSENOMEM);
  }
}

// The count type limits one call to 255 bytes. With a count of 0 the pointer is not used, so it
// may be null.
void ZeroBytes(void* buffer, std::uint8_t count) {
  if (count > 0) std::memset(buffer, 0, count);
}

// ---- Table format versions ------------------------------------------------

std::string TableVersionText(std::uint8_t version) {
  static const char* const kTexts[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00"};
  // The version is an index into the table, so 3 gives "1.08"; 6 and above give an empty text. The
  // bound must grow with the table.
  return version < 6 ? kTexts[version] : "";
}

}  // namespace engine
