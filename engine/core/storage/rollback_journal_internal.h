// The journal file's layout (described at the top of rollback_journal.cpp)
// as the writer and the recovery share it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/storage/rollback_journal.h"

namespace engine::journal_detail {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'G', 'V', 'J', 'R', 'N', 'L', '\r', '\n'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kFixedHeaderSize = 48;  // up to the name's length
inline constexpr std::size_t kMaxNameLength = 255;
// The most bytes of the name of the transaction journal a header names.
inline constexpr std::size_t kMaxTransactionNameLength = 1024;
inline constexpr std::size_t kImageHeaderSize = 20;
// Images of larger regions are split into pieces of at most this size.
inline constexpr std::int32_t kMaxImageBytes = 65536;

// The header of a journal file as read back.
struct TJournalHeader {
  std::uint32_t nonce = 0;
  std::array<std::int64_t, kJournalFileCount> old_lengths{};
  std::string table_name;
  // The transaction journal named (its name as recorded), "" for none.
  std::string transaction;
  std::int64_t size = 0;  // bytes, checksum included: where the images start
};

std::uint32_t Checksum(std::uint32_t seed, const std::uint8_t* bytes, std::size_t count);
// The journal is little-endian: on a little-endian machine a field is one
// copy, elsewhere it is put together byte by byte.
template <class T>
inline void PutLittle(std::uint8_t* at, T value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &value, sizeof value);
  } else {
    for (std::size_t i = 0; i < sizeof value; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

template <class T>
inline T GetLittle(const std::uint8_t* at) {
  T value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, at, sizeof value);
  } else {
    for (std::size_t i = sizeof value; i-- > 0;) value = static_cast<T>((value << 8) | at[i]);
  }
  return value;
}

inline void PutU32(std::uint8_t* at, std::uint32_t value) { PutLittle(at, value); }
inline void PutI64(std::uint8_t* at, std::int64_t value) { PutLittle(at, static_cast<std::uint64_t>(value)); }
inline std::uint32_t GetU32(const std::uint8_t* at) { return GetLittle<std::uint32_t>(at); }
inline std::int64_t GetI64(const std::uint8_t* at) { return static_cast<std::int64_t>(GetLittle<std::uint64_t>(at)); }

// The most bytes a header takes.
inline constexpr std::size_t kMostHeaderBytes = kFixedHeaderSize + 2 + kMaxNameLength + kMaxTransactionNameLength + 4;

// Checks the header in the first `got` bytes of a journal file; false for
// an empty, torn or unknown one.
bool ParseJournalHeader(const std::uint8_t* bytes, std::size_t got, TJournalHeader& header);
// Reads and checks the header. `size`, when known (>= 0), is the file's:
// no more is asked for than it holds (one read call).
bool ReadJournalHeader(TFileHandler& journal, TJournalHeader& header, std::int64_t size = -1);

// Writes every whole image of the journal back into its file and cuts each
// file to its old length, reading the images up to the first torn one (a
// torn image was never followed by a change of the table). A missing file
// (null or closed) of an image or a length stops with 12035. Flushes the
// files changed.
void ApplyJournal(TFileHandler& journal, const TJournalHeader& header, const TJournalFiles& files);
// The same from a journal's bytes held in memory.
void ApplyJournalBytes(const std::vector<std::uint8_t>& journal, const TJournalHeader& header,
                       const TJournalFiles& files);

}  // namespace engine::journal_detail
