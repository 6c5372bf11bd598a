// engsh hdr-idx [--encrypted] FILE.IDX: every header field of an index file,
// one "Name: value" per line, then each used descriptor slot (the primary
// index, the secondary indexes, "Sys Deleted" and "Sys Text"). The file is
// opened shared and only read. An encrypted table's index file needs
// --encrypted (the flag lives in the data file).
#include <cstdio>
#include <string>

#include "engine/core/storage/index_file.h"
#include "engine/files/string_warnings.h"
#include "engine/files/support.h"
#include "tools/engsh/engsh.h"
#include "tools/engsh/shell_table.h"

namespace engsh {
namespace {


void Line(const char* name, long long value) { std::printf("%s: %lld\n", name, value); }

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string List(const std::uint8_t* values, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}
GARVENTO_STRING_RESTRICT_ON

std::string List(const std::uint16_t* values, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
void PrintSlot(std::size_t slot, const engine::TEngineIndexDesc& d) {
  std::printf(
      "Slot %zu: Name=%s KeySize=%u Descending=%u CaseInsensitive=%u Unique=%u Compression=%u FieldCount=%u "
      "Fields=%s FieldDescending=%s RootPage=%d FreePage=%d DataRootPage=%d NoKeyCounts=%u Temporary=%u\n",
      slot, FromEngine(engine::GetShortString(d.Name)).c_str(), d.KeySize, d.Descending, d.CaseInsensitive, d.Unique,
      d.Compression, d.FieldCount, List(d.FieldNumbers, engine::kMaxIndexFields).c_str(),
      List(d.FieldDescending, engine::kMaxIndexFields).c_str(), d.RootPage, d.FreePage, d.DataRootPage,
      d.NoKeyCounts, d.Temporary);
}
GARVENTO_STRING_RESTRICT_ON

int Run(const Args& args) {
  bool encrypted = false;
  Args files;
  for (const std::string& arg : args) {
    if (arg == "--encrypted") {
      encrypted = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1) return Usage("hdr-idx");
  TShellSupportLibrary library;
  const std::string path = ToEngine(files[0]);
  TShellTable table(path, encrypted);
  engine::TIndexFile file(table);
  file.SetFileName(path);
  file.Open();

  const engine::TIndexFileHeader& h = file.Header();
  Line("ChangeCount", h.ChangeCount);
  Line("Version", h.Version);
  Line("NextPage", h.NextPage);
  Line("IndexCount", h.IndexCount);
  Line("RecordCount", h.RecordCount);
  Line("NoPrimaryIndex", h.NoPrimaryIndex);
  Line("HeaderChanged", h.HeaderChanged);
  Line("PageCount", file.GetPageCount());
  Line("FileSize", file.GetSize());

  const std::size_t top = h.IndexCount <= engine::kMaxSecondaryIndexes ? h.IndexCount : engine::kMaxSecondaryIndexes;
  for (std::size_t slot = 0; slot <= top; ++slot) PrintSlot(slot, h.Slots[slot]);
  PrintSlot(engine::kRecordIdIndexSlot, h.Slots[engine::kRecordIdIndexSlot]);
  PrintSlot(engine::kTextIndexSlot, h.Slots[engine::kTextIndexSlot]);
  file.Close();
  return 0;
}

}  // namespace
ENGSH_COMMAND("hdr-idx", "hdr-idx [--encrypted] FILE.IDX",
              "prints every header field of an index file, then each index descriptor", Run);
}  // namespace engsh
