// Where a table of a remote session takes its state from the server's
// replies. Such a table holds no files: only the data file's header and
// descriptors, the index file's header and the blob file's header, as the
// open block of a cursor request delivered them, and the counts that every
// position block refreshes. The server writes both blocks in
// engine/core/remote/server/server_cursor_blocks.cpp.
#include <cstring>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

// Servers from this version on send the ReadOnly byte first.
constexpr std::int64_t kReadOnlyStateVersion = 30800;

bool ReadFlag(const TReplyParamReader& read) {
  std::uint8_t value = 0;
  read(&value, 1);
  return value != 0;
}

}  // namespace

void TDataTable::ReadRemoteState(const TReplyParamReader& read) {
  if (Session().ServerVersion() >= kReadOnlyStateVersion) read_only_ = ReadFlag(read);
  read_only_files_ = ReadFlag(read);
  if (read_only_files_) read_only_ = true;
  data_file_->ReadRemoteHeader(read);
  std::vector<std::uint8_t> bytes(kIndexHeaderSize);
  read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  index_file_->ReadRemoteHeader(bytes);
  bytes.resize(kBlobHeaderSize);
  read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  blob_file_->ReadRemoteHeader(bytes.data(), bytes.size());
}

void TDataTable::SetRemoteCounts(std::int32_t slots, std::int32_t last_auto_inc, double last_update,
                                 std::int32_t record_count) {
  data_file_->SetRemoteCounts(slots, last_auto_inc, last_update);
  if (record_count < 0) Fail(ENGINE_HEADERCORRUPT);
  index_file_->ReadRemoteRecordCount(record_count);
}

std::uint64_t TDataTable::FieldLayoutStamp() const {
  // FNV-1a (64 bits) over the descriptors' bytes.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint16_t position = 1; position <= data_file_->GetFieldCount(); ++position) {
    const TEngineFieldDesc desc = data_file_->GetFieldDesc(position);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&desc);
    for (std::size_t i = 0; i < sizeof desc; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  }
  return hash == 0 ? 1 : hash;
}

}  // namespace engine
