// engsh hdr-blb [--block N] [--encrypted] FILE.BLB: every field of a blob
// file's header, "Name: value" per line, then the block size (from --block,
// default 512: the size lives in the table's data file) and the block count
// the header gives. The header is shown whatever its version.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/storage_settings.h"
#include "engine/files/support.h"
#include "tools/engsh/engsh.h"
#include "tools/engsh/shell_table.h"

namespace engsh {
namespace {



int Run(const Args& args) {
  long block_size = engine::kDefaultBlobBlockSize;
  bool encrypted = false;
  std::string file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--block" && i + 1 < args.size()) {
      char* end = nullptr;
      block_size = std::strtol(args[++i].c_str(), &end, 10);
      if (end == nullptr || *end != '\0' || block_size <= engine::kBlobBlockHeaderSize ||
          block_size > 65535) {
        return Usage("hdr-blb");
      }
    } else if (args[i] == "--encrypted") {
      encrypted = true;
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      return Usage("hdr-blb");
    }
  }
  if (file.empty()) return Usage("hdr-blb");

  TShellSupportLibrary library;
  TShellTable table(ToEngine(file), encrypted);
  engine::TBlobFile blob(table);
  blob.SetBlockSize(static_cast<std::uint16_t>(block_size));
  blob.SetFileName(ToEngine(file));
  // The base open and a plain header read: a header of another version is
  // shown too.
  blob.engine::TFileHandler::Open();
  blob.ReadHeader();

  const auto& image = blob.HeaderImage();
  std::int32_t reserved4 = 0;
  for (int i = 3; i >= 0; --i)
    reserved4 = static_cast<std::int32_t>((static_cast<std::uint32_t>(reserved4) << 8) | image[4 + i]);
  int reserved_tail = 0;
  for (std::size_t i = 18; i < image.size(); ++i) reserved_tail += image[i] != 0 ? 1 : 0;

  std::printf("ChangeCount: %d\n", blob.GetChangeCount());
  std::printf("Reserved4: %d\n", reserved4);
  std::printf("Version: %u\n", static_cast<unsigned>(blob.GetVersion()));
  std::printf("FreeBlock: %d\n", blob.GetFreeBlock());
  std::printf("NextBlock: %d\n", blob.GetNextBlock());
  std::printf("HeaderChanged: %u\n", static_cast<unsigned>(blob.StoredHeaderChanged()));
  std::printf("Reserved18: %d non-zero bytes\n", reserved_tail);
  std::printf("BlockSize: %u\n", static_cast<unsigned>(blob.BlockSize()));
  std::printf("BlockCount: %d\n", blob.GetBlockCount());
  return 0;
}

}  // namespace
ENGSH_COMMAND("hdr-blb", "hdr-blb [--block N] [--encrypted] FILE.BLB",
              "prints every header field of a blob file, then its block size and block count", Run);
}  // namespace engsh
