// TDataCursor and its local backend: the data file header of a table the
// cursor has not opened, read straight from the table's data file.
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/session.h"
#include "engine/files/file_layer.h"
#include "engine/files/scrambler.h"
#include "engine/files/support.h"

namespace engine {

namespace {

constexpr std::size_t kPasswordChars = 15;
constexpr std::size_t kVersionOffset = offsetof(TDataFileHeader, Version);
constexpr std::size_t kEncryptedOffset = offsetof(TDataFileHeader, Encrypted);
constexpr std::size_t kPasswordOffset = offsetof(TDataFileHeader, Password);

}  // namespace

std::array<std::uint8_t, kDataHeaderSize> TLocalCursorBackend::ClosedDataHeader() {
  std::array<std::uint8_t, kDataHeaderSize> bytes{};
  try {
    TFileHandler file;
    file.SetFileName(cursor_.directory_->DirectoryPath() +
                     ChangeOrAddFileExt(cursor_.table_name_, ".DAT", ".DAT"));
    file.SetInMemory(cursor_.in_memory_);
    file.Open();
    {
      TFileObjectLock hold = file.LockFile();
      file.Seek(kSeekFromBeginning, 0);
      file.Read(bytes.data(), static_cast<std::int32_t>(kDataHeaderSize));
    }
    file.Close();
  } catch (const EEngineError& e) {
    // The file's own name is no table name: name the table and its database.
    cursor_.Fail(e.ErrorCode());
  }

  if (bytes[kVersionOffset] != kDataFileVersion) {
    const std::uint8_t version = bytes[kVersionOffset];
    bytes.fill(0);
    bytes[kVersionOffset] = version;
    return bytes;
  }
  if (bytes[kEncryptedOffset] != 0) {
    // The stored password's characters are scrambled with the header key.
    const std::size_t length = std::min<std::size_t>(bytes[kPasswordOffset], kPasswordChars);
    UnscrambleBlock(bytes.data() + kPasswordOffset + 1, static_cast<std::uint32_t>(length), kHeaderScrambleKey);
    const std::string password = TDataCursor::StoredPassword(bytes);
    while (!cursor_.Session().HasPassword(password)) {
      if (!cursor_.DoPasswordRequest()) cursor_.Fail(ENGINE_NOTSUFFTABLERIGHTS);
    }
  }
  return bytes;
}

std::string TDataCursor::StoredPassword(const std::array<std::uint8_t, kDataHeaderSize>& bytes) {
  const std::size_t length = std::min<std::size_t>(bytes[kPasswordOffset], kPasswordChars);
  return std::string(reinterpret_cast<const char*>(bytes.data()) + kPasswordOffset + 1, length);
}

}  // namespace engine
