// Support routines shared by the whole engine: the start and stop of the
// support library, path and file-name handling, unique scratch-file names,
// folders and machine facts, growable buffers, numeric limits, character
// classes of names and the text of a table format version.
//
// Paths use the platform delimiter "/"; the routines named after the
// backslash keep their names and work with that delimiter.
// Engine texts are Windows-1252 bytes held in std::string.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---- Start and stop -------------------------------------------------------

// Creates the process-wide objects of the support library (the file registry
// among them). A second call while started does nothing.
void InitializeSupportLibrary();
// Frees them in the reverse order; every in-memory file is lost and every
// operating-system handle the file layer still holds is closed.
void FinalizeSupportLibrary();
bool SupportLibraryStarted();
// True when the operating system is the old 4.0 consumer platform; that
// platform does not exist here, so this is always false.
bool IsWindows95();

// ---- Paths and file names -------------------------------------------------

std::string PathDelimiterText();       // "/": the platform's path delimiter
std::string AltPathDelimiterText();    // "\": the delimiter of foreign paths
std::string DriveDelimiterText();      // ":"
std::string ExtensionDelimiterText();  // "."

// Every "\" turned into the platform delimiter "/".
std::string NormalizePathDelimiters(std::string_view path);
// The trimmed path with "/" appended when it is not empty and lacks one.
std::string IncludeTrailingBackslash(std::string_view path);
// The trimmed path without one delimiter at its end, or at its start.
std::string StripOneTrailingBackslash(std::string_view path);
std::string StripOneLeadingBackslash(std::string_view path);
// The trimmed path without all delimiters at its end, start, or both ends.
std::string StripTrailingBackslashes(std::string_view path);
std::string StripLeadingBackslashes(std::string_view path);
std::string StripBackslashes(std::string_view path);
// True when the path is empty or contains ":" or the delimiter.
bool IsQualifiedPath(std::string_view path);
// The name without its extension (from the last "." after the last
// delimiter). With `extension` (dot included) only when the name's extension
// equals it, ignoring case.
std::string RemoveFileExt(std::string_view name, std::string_view extension = {});
// The trimmed name with its extension replaced by `new_ext` when it equals
// `old_ext` (ignoring case), otherwise with `new_ext` appended.
std::string ChangeOrAddFileExt(std::string_view name, std::string_view old_ext, std::string_view new_ext);
// The file-name part of the path (after the last delimiter or ":") passed
// through RemoveFileExt.
std::string ExtractFileNameNoExt(std::string_view path, std::string_view extension = {});

// ---- Files and names ------------------------------------------------------

// The names of the in-memory or disk files that match the mask.
void ListFiles(std::vector<std::string>& list, std::string_view mask, bool in_memory, bool with_extensions);
// Whether the named in-memory or disk file exists.
bool FileExistsEx(std::string_view name, bool in_memory);
// A name no file has yet: IncludeTrailingBackslash(folder) + the process id
// + "_" + a counter from 0 + `extension`. The name is reserved before it is
// returned: a disk file is created empty with an exclusive create (so two
// processes or threads never get the same name), an in-memory file is
// registered empty. The caller creates the file over it or deletes it.
// A folder that cannot take the file raises its mapped error (11010, 11013).
std::string MakeUniqueFileName(std::string_view folder, std::string_view extension, bool in_memory);

// The current folder and the temporary folder (TMPDIR, else /tmp), the
// latter with a trailing delimiter. Never cut: a cut path names another
// folder.
std::string GetCurrentDirText();
std::string GetTempDirText();
// The host name, at most 15 characters.
std::string GetComputerNameText();
// The kernel release "major.minor" read as a number, in units of 1/10000
// (the engine's currency scale): release 5.15 gives 51500.
std::int64_t GetOSVersionValue();
// Platform ids: 2 is the family of full protected operating systems (every
// platform this engine runs on reports it); 1, the old consumer family, is
// never reported. 0 when the system cannot be queried.
inline constexpr std::int32_t kPlatformConsumer = 1;
inline constexpr std::int32_t kPlatformNT = 2;
std::int32_t GetOSPlatformId();
std::uint32_t GetCurrentProcessIdValue();
std::uint32_t GetCurrentThreadIdValue();
// Milliseconds of a monotonic clock, wrapping at 32 bits.
std::uint32_t GetTickCountValue();

// ---- Buffers --------------------------------------------------------------

// An engine buffer: its size is its capacity.
using TEngineBuffer = std::vector<std::uint8_t>;

// A size below 1 releases the buffer. Otherwise the size is rounded up to a
// multiple of `granularity`; a buffer already that large stays as it is (a
// buffer never shrinks), else it grows and the added bytes are zero.
// Memory exhaustion raises 11016.
void ResizeBuffer(std::int64_t new_size, std::int32_t granularity, TEngineBuffer& buffer);
// Releases the buffer or object and leaves the variable empty.
inline void FreeMemAndNil(TEngineBuffer& buffer) { TEngineBuffer().swap(buffer); }
template <class T, class D>
void FreeMemAndNil(std::unique_ptr<T, D>& pointer) {
  pointer.reset();
}
// Fills `count` bytes with 0.
void ZeroBytes(void* buffer, std::uint8_t count);
// Makes `destination` a copy of the source's item pointers (shared, not
// copied objects).
template <class T>
void CopyListItems(const std::vector<T*>& source, std::vector<T*>& destination) {
  destination.reserve(source.capacity());
  destination.assign(source.begin(), source.end());
}

// ---- Minimum and maximum of each numeric type ------------------------------

constexpr std::int32_t MaxInt() { return std::numeric_limits<std::int32_t>::max(); }
constexpr std::int32_t MinInt() { return std::numeric_limits<std::int32_t>::min(); }
constexpr std::int64_t MaxInt64() { return std::numeric_limits<std::int64_t>::max(); }
constexpr std::int64_t MinInt64() { return std::numeric_limits<std::int64_t>::min(); }
constexpr std::uint16_t MaxWord() { return std::numeric_limits<std::uint16_t>::max(); }
constexpr std::uint16_t MinWord() { return 0; }
constexpr std::int16_t MaxSmallInt() { return std::numeric_limits<std::int16_t>::max(); }
constexpr std::int16_t MinSmallInt() { return std::numeric_limits<std::int16_t>::min(); }
// Currency values are 64-bit integers in units of 1/10000.
constexpr std::int64_t MaxCurrency() { return std::numeric_limits<std::int64_t>::max(); }
constexpr std::int64_t MinCurrency() { return std::numeric_limits<std::int64_t>::min(); }
// The widest float: MinFloat is the lowest finite value, not the smallest
// positive one, like every other pair here.
constexpr long double MaxFloat() { return std::numeric_limits<long double>::max(); }
constexpr long double MinFloat() { return std::numeric_limits<long double>::lowest(); }
constexpr std::uint8_t MaxByte() { return std::numeric_limits<std::uint8_t>::max(); }
// Minus the value; the lowest value, which has no positive counterpart,
// stays itself (two's-complement wrap, no undefined behaviour).
constexpr std::int32_t NegateInt(std::int32_t value) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
}

// ---- Character classes of names -------------------------------------------

constexpr bool IsIdentStartChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}
constexpr bool IsDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsIdentChar(unsigned char c) { return IsIdentStartChar(c) || IsDigitChar(c); }
// "!", "$" and "@".
constexpr bool IsNameSpecialChar(unsigned char c) { return c == 33 || c == 36 || c == 64; }

// ---- Table format versions ------------------------------------------------

// 0 "1.00", 1 "1.02", 2 "1.04", 3 "1.08", 4 "2.00", 5 "3.00"; else "".
std::string TableVersionText(std::uint8_t version);

}  // namespace engine
