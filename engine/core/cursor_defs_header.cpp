// TDataCursor: the table header values a cursor reports, from the open
// table or, for a closed cursor, from the stored data file header.
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/scrambler.h"

namespace engine {

namespace {

// Answers questions about a table's header in two ways. An open cursor asks its data file or uses
// its own fields; a closed one gets the raw header bytes from the backend, and the getters copy
// them into a header record to pick out one value. Each call on a closed cursor fetches the header
// anew. Versions of several tables can be collected in one call, which requires the cursor to be
// closed.
constexpr std::size_t kDescriptionChars = 50;
// Bytes of a blob block that are not data.
constexpr std::uint16_t kBlobBlockOverhead = 18;

TDataFileHeader HeaderRecord(const std::array<std::uint8_t, kDataHeaderSize>& bytes) {
  TDataFileHeader header{};
  std::memcpy(&header, bytes.data(), kDataHeaderSize);
  return header;
}

}  // namespace

// On a closed cursor the local backend may ask for a password here and fail without one. For a
// file of another format version it returns zeros except for the version byte, so the other
// getters then report 0 or empty text.
std::array<std::uint8_t, kDataHeaderSize> TDataCursor::GetDataHeader() {
  if (active_) return OpenTable().DataFile().CopyHeader();
  return backend_->ClosedDataHeader();
}

std::int32_t TDataCursor::GetLastAutoIncValue() {
  if (active_) return OpenTable().DataFile().GetLastAutoInc();
  return HeaderRecord(GetDataHeader()).LastAutoInc;
}

std::uint16_t TDataCursor::GetBlobBlockSize() {
  if (active_) return OpenTable().DataFile().GetBlobBlockSize();
  // Only the low 16 bits of the stored size are kept.
  return static_cast<std::uint16_t>(HeaderRecord(GetDataHeader()).BlobBlockSize & 0xFFFFu);
}

// A block size of 512 leaves 494 data bytes.
std::uint16_t TDataCursor::GetBlobBlockDataSize() {
  const std::uint16_t size = GetBlobBlockSize();
  // A stored size of 0 (or a damaged one below the overhead) has no data bytes.
  return size > kBlobBlockOverhead ? static_cast<std::uint16_t>(size - kBlobBlockOverhead) : 0;
}

std::uint16_t TDataCursor::GetLocaleId() {
  // While active, the cursor's own setting is reported, not the value in the table header.
  if (active_) return language_id_;
  return HeaderRecord(GetDataHeader()).LanguageId;
}

std::uint16_t TDataCursor::GetSortId() {
  if (active_) return sort_id_;
  return HeaderRecord(GetDataHeader()).SortId;
}

std::uint16_t TDataCursor::GetUserMajorVersion() {
  if (active_) return OpenTable().DataFile().GetUserMajorVersion();
  return HeaderRecord(GetDataHeader()).UserMajorVersion;
}

std::uint16_t TDataCursor::GetUserMinorVersion() {
  if (active_) return OpenTable().DataFile().GetUserMinorVersion();
  return HeaderRecord(GetDataHeader()).UserMinorVersion;
}

// The result has one entry per name, in the order given, and an entry is empty where no header
// could be obtained.
std::vector<std::optional<std::uint16_t>> TDataCursor::GetUserMajorVersions(const std::vector<std::string>& tables) {
  CheckClosed();
  std::vector<std::string> names;
  names.reserve(tables.size());
  for (const std::string& table : tables) names.push_back(ExtractFileNameNoExt(table, ".DAT"));
  std::vector<std::optional<std::uint16_t>> versions;
  versions.reserve(names.size());
  // The backend may deliver all headers in one go; if it returns nothing, the names are read one
  // at a time below.
  if (const auto headers = backend_->ClosedDataHeaders(names)) {
    for (const auto& header : *headers) {
      // The header record is packed: its field is copied out, never bound.
      versions.push_back(header ? std::optional(static_cast<std::uint16_t>(HeaderRecord(*header).UserMajorVersion))
                                : std::nullopt);
    }
    return versions;
  }
  // ClosedDataHeader reads the table named by table_name_, so each name is put there in turn and
  // the cursor's own must come back on every way out.
  const std::string own = table_name_;
  try {
    for (const std::string& name : names) {
      table_name_ = name;
      try {
        versions.push_back(static_cast<std::uint16_t>(HeaderRecord(backend_->ClosedDataHeader()).UserMajorVersion));
      } catch (const EEngineError&) {
        // An engine error costs only this entry: if the second of three tables cannot be read, the
        // result is value, empty, value. Other exceptions reach the outer handler, which restores
        // the name and passes them on.
        versions.push_back(std::nullopt);
      }
    }
  } catch (...) {
    table_name_ = own;
    throw;
  }
  table_name_ = own;
  return versions;
}

std::string TDataCursor::GetTableVersion() {
  if (active_) return TableVersionText(OpenTable().DataFile().GetVersion());
  return TableVersionText(HeaderRecord(GetDataHeader()).Version);
}

std::string TDataCursor::GetDescription() {
  if (active_) return OpenTable().DataFile().GetDescription();
  const TDataFileHeader header = HeaderRecord(GetDataHeader());
  std::string text = GetShortString(header.Description);
  // The text is cut before unscrambling, because its size decides how many bytes are unscrambled
  // in place.
  if (text.size() > kDescriptionChars) text.resize(kDescriptionChars);
  if (header.Encrypted != 0) {
    UnscrambleBlock(text.data(), static_cast<std::uint32_t>(text.size()), kHeaderScrambleKey);
  }
  return text;
}

bool TDataCursor::GetEncrypted() {
  if (active_) return OpenTable().DataFile().IsEncrypted();
  return HeaderRecord(GetDataHeader()).Encrypted != 0;
}

std::string TDataCursor::GetPassword() {
  if (active_) return OpenTable().DataFile().GetPassword();
  const std::array<std::uint8_t, kDataHeaderSize> bytes = GetDataHeader();
  const TDataFileHeader header = HeaderRecord(bytes);
  if (header.Encrypted == 0) return {};
  // The local backend has already unscrambled the password inside these bytes, so it is only cut
  // out here; unscrambling it again would spoil it.
  return StoredPassword(bytes);
}

}  // namespace engine
