// engsh hdr-dat FILE.DAT: every header field of a data file, one
// "Name: value" per line, then each field descriptor. The file is opened
// shared and only read.
#include <cstdio>
#include <string>

#include "engine/core/storage/data_file.h"
#include "engine/files/support.h"
#include "tools/engsh/engsh.h"
#include "tools/engsh/shell_table.h"

namespace engsh {
namespace {


void Line(const char* name, const std::string& value) { std::printf("%s: %s\n", name, value.c_str()); }
void Line(const char* name, long long value) { std::printf("%s: %lld\n", name, value); }

int Run(const Args& args) {
  if (args.size() != 1) return Usage("hdr-dat");
  TShellSupportLibrary library;
  const std::string path = ToEngine(args[0]);
  TShellTable table(path);
  engine::TDataFile file(table);
  file.SetFileName(path);
  file.Open();

  Line("ChangeCount", file.GetChangeCount());
  Line("BlobBlockSize", file.GetBlobBlockSize());
  Line("Version", file.GetVersion());
  Line("FreeSlot", file.GetFreeSlot());
  Line("NextSlot", file.GetNextSlot());
  Line("LastAutoInc", file.GetLastAutoInc());
  Line("RecordSize", file.GetRecordSize());
  Line("FieldCount", file.GetFieldCount());
  Line("BlobFieldCount", file.GetBlobFieldCount());
  char updated[64];
  std::snprintf(updated, sizeof updated, "%.6f", file.GetLastUpdated());
  Line("LastUpdated", updated);
  Line("Description", FromEngine(file.GetDescription()));
  Line("Encrypted", file.IsEncrypted() ? 1 : 0);
  Line("Password", FromEngine(file.GetPassword()));
  Line("LanguageId", file.GetLanguageId());
  Line("SortId", file.GetSortId());
  Line("UserMajorVersion", file.GetUserMajorVersion());
  Line("UserMinorVersion", file.GetUserMinorVersion());
  Line("LastBlobStamp", file.GetLastBlobStamp());
  Line("EngineVersion", static_cast<long long>(file.GetEngineVersion()));
  Line("RecordSlotCount", file.GetRecordSlotCount());

  for (std::uint16_t slot = 1; slot <= file.GetFieldCount(); ++slot) {
    const engine::TEngineFieldDesc f = file.GetFieldDesc(slot);
    std::printf(
        "Field %u: Name=%s Type=%u SubType=%u Size=%u Decimals=%u PhysicalSize=%u Offset=%u Required=%u "
        "Min=%s Max=%s Default=%s\n",
        f.FieldNo, FromEngine(engine::GetShortString(f.Name)).c_str(), f.DataType, f.SubType, f.Size, f.Decimals,
        f.PhysicalSize, f.Offset, f.Required, FromEngine(engine::GetShortString(f.MinValue)).c_str(),
        FromEngine(engine::GetShortString(f.MaxValue)).c_str(),
        FromEngine(engine::GetShortString(f.DefaultValue)).c_str());
  }
  file.Close();
  return 0;
}

}  // namespace
ENGSH_COMMAND("hdr-dat", "hdr-dat FILE.DAT",
              "prints every header field of a data file, then each field descriptor", Run);
}  // namespace engsh
