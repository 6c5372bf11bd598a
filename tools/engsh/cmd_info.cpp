// engsh info DIR TABLE: the table as the engine sees it: header values,
// record size and count, each field, each index (the internal ones too) and
// the text-index settings (character sets as ranges of codes). One
// "Name: value" per line.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/string_warnings.h"
#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

// Opens one table through the shell, takes a copy of its header and prints what the cursor, that
// copy and the index file report. Run drives it all, from Open through the header values, fields
// and indexes to the text settings, then Close. FieldNames and CodeRanges turn index field numbers
// and character sets into text, and PrintIndex gives the primary, secondary and internal indexes
// one common line format. Engine text goes through FromEngine before it is printed.
void Line(const char* name, const std::string& value) { std::printf("%s: %s\n", name, value.c_str()); }
// Integers of other widths convert to long long here, so %lld fits whatever integer a getter
// returns.
void Line(const char* name, long long value) { std::printf("%s: %lld\n", name, value); }

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string FieldNames(const engine::TDataCursor& cursor, const engine::TEngineIndexDesc& index) {
  std::string names;
  // The second bound stops the loop at kMaxIndexFields even when the descriptor's count is larger.
  for (std::size_t i = 0; i < index.FieldCount && i < engine::kMaxIndexFields; ++i) {
    if (!names.empty()) names += ",";
    const std::uint16_t field_no = index.FieldNumbers[i];
    // The number stays as a fallback: if no field has number 7, the list shows "#7" instead of
    // dropping the entry.
    std::string name = "#" + std::to_string(field_no);
    for (const engine::TEngineFieldDesc& field : cursor.FieldDefs()) {
      if (field.FieldNo == field_no) name = engine::GetShortString(field.Name);
    }
    names += name;
  }
  return FromEngine(names);
}
GARVENTO_STRING_RESTRICT_ON

// The members as ranges of character codes ("1-32,42-47,92").
// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string CodeRanges(const engine::TCharSet& set) {
  std::string text;
  // The counter is wider than a byte because an 8-bit one would wrap from 255 to 0 and never end
  // the loop.
  for (unsigned c = 0; c < 256; ++c) {
    if (!set.Contains(static_cast<std::uint8_t>(c))) continue;
    // Stretches the run while the next code is also a member. The test against 255 must come
    // first, since 256 cast to a byte is 0 and would test the wrong code. With members 65, 66, 67
    // and 95, last stops at 67 and the text becomes "65-67,95".
    unsigned last = c;
    while (last < 255 && set.Contains(static_cast<std::uint8_t>(last + 1))) ++last;
    if (!text.empty()) text += ",";
    text += std::to_string(c);
    if (last > c) text += "-" + std::to_string(last);
    // Resumes after the run; the loop's own increment then steps to last + 1.
    c = last;
  }
  return text;
}
GARVENTO_STRING_RESTRICT_ON

void PrintIndex(const engine::TDataCursor& cursor, const std::string& name,
                const engine::TEngineIndexDesc& index) {
  std::printf("Index %s: Fields=%s KeySize=%u Unique=%u Descending=%u CaseInsensitive=%u Compression=%u\n",
              name.c_str(), FieldNames(cursor, index).c_str(), index.KeySize, index.Unique, index.Descending,
              index.CaseInsensitive, index.Compression);
}

int Run(const Args& args) {
  if (args.size() != 2) return Usage("info");
  TTableShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  cursor.Open();
  const std::array<std::uint8_t, engine::kDataHeaderSize> bytes = cursor.GetDataHeader();
  engine::TDataFileHeader header{};
  // Copies sizeof header bytes, so the struct must never be larger than the kDataHeaderSize array.
  std::memcpy(&header, bytes.data(), sizeof header);
  engine::TDataTable& table = *cursor.Table();
  const engine::TIndexFile& index_file = table.IndexFile();

  Line("Table", FromEngine(cursor.TableName()));
  Line("Version", cursor.GetTableVersion());
  Line("Description", FromEngine(cursor.GetDescription()));
  Line("Encrypted", cursor.GetEncrypted() ? 1 : 0);
  Line("LanguageId", cursor.GetLocaleId());
  Line("SortId", cursor.GetSortId());
  Line("UserMajorVersion", cursor.GetUserMajorVersion());
  Line("UserMinorVersion", cursor.GetUserMinorVersion());
  Line("BlobBlockSize", cursor.GetBlobBlockSize());
  Line("LastAutoInc", cursor.GetLastAutoIncValue());
  Line("LastBlobStamp", header.LastBlobStamp);
  Line("ChangeCount", header.ChangeCount);
  Line("NextSlot", header.NextSlot);
  Line("FreeSlot", header.FreeSlot);
  Line("RecordSize", cursor.RecordSize());
  Line("FieldCount", cursor.FieldCount());
  Line("RecordCount", table.GetRecordCount());

  for (const engine::TEngineFieldDesc& field : cursor.FieldDefs()) {
    std::printf("Field %u: %s %s Size=%u Decimals=%u PhysicalSize=%u Offset=%u Required=%u\n", field.FieldNo,
                FromEngine(engine::GetShortString(field.Name)).c_str(), FieldTypeName(field).c_str(),
                field.Size, field.Decimals, field.PhysicalSize, field.Offset, field.Required);
  }

  // The primary slot's descriptor is read only when the table has a primary index.
  if (index_file.GetNoPrimaryIndex()) {
    std::printf("Index Primary: none\n");
  } else {
    PrintIndex(cursor, "Primary", index_file.GetIndexDesc(engine::kPrimaryIndexSlot));
  }
  // Secondary slots count from 1, so the bound is inclusive: a count of 3 prints slots 1, 2 and 3,
  // and 0 prints none.
  for (std::size_t slot = 1; slot <= index_file.GetIndexCount(); ++slot) {
    const engine::TEngineIndexDesc index = index_file.GetIndexDesc(slot);
    PrintIndex(cursor, FromEngine(engine::GetShortString(index.Name)), index);
  }
  // These two slots are named outright because the loop above covers just the counted ones.
  for (std::size_t slot : {engine::kRecordIdIndexSlot, engine::kTextIndexSlot}) {
    const engine::TEngineIndexDesc index = index_file.GetIndexDesc(slot);
    PrintIndex(cursor, FromEngine(engine::GetShortString(index.Name)), index);
  }

  const engine::TLanguageStringList& words = cursor.GetStopWords();
  std::string list;
  for (std::size_t i = 0; i < words.Count(); ++i) list += (i == 0 ? "" : ",") + words[i];
  // The count tells an empty list from a single empty word, which both leave the StopWords value
  // blank.
  Line("StopWordCount", static_cast<long long>(words.Count()));
  Line("StopWords", FromEngine(list));
  Line("SpaceChars", CodeRanges(cursor.GetSpaceChars()));
  Line("IncludeChars", CodeRanges(cursor.GetIncludeChars()));
  cursor.Close();
  return 0;
}

}  // namespace
ENGSH_COMMAND("info", "info DIR TABLE",
              "prints the table as the engine sees it: header, fields, indexes, text-index settings", Run);
}  // namespace engsh
