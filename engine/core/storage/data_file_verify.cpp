// TDataFile: the header checks of a table's first open (ValidateHeader) and
// of verify and repair (VerifyHeader).
//
// Both run the same checks over a copy of the header and the descriptors.
// ValidateHeader stops at the first problem with 8961; VerifyHeader reports
// every problem as one log line and, when repairing, fixes the copy, which
// then replaces the in-memory header and descriptors (the caller writes
// them). The only change made on disk is cutting a partial slot off the end
// of the file. A repair never re-derives the record layout (field places,
// sizes, the record length) from a header that fails these checks:
// RequireSoundLayout stops it with 8961 before anything changes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/files/expr/convert.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

bool IsSizedType(std::uint8_t type) { return type == dtString || type == dtBytes || type == dtVarBytes; }

std::string Trimmed(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  return std::string(text.substr(start, end - start));
}

std::string UpperText(std::string_view text) {
  std::string s(text);
  UpperCaseLocale(0, 0, s);
  return s;
}

void SetName(TEngineFieldDesc& desc, std::string_view name) {
  PutShortString(desc.Name, name.substr(0, kMaxNameLength));
}

// Recomputes PhysicalSize and PhysicalDecimals; returns the physical size,
// which may be 256 for a damaged String size (the byte then holds 255).
std::uint16_t RecomputePhysical(TEngineFieldDesc& desc) {
  const std::uint16_t physical = PhysicalSizeFor(desc.DataType, desc.Size);
  desc.PhysicalSize = static_cast<std::uint8_t>(std::min<std::uint16_t>(physical, 255));
  desc.PhysicalDecimals = desc.Decimals;
  return physical;
}

// What mending a problem would take: nothing can mend it; a fix of the
// header alone; or a fix that would move where fields lie in a record (a
// repair never makes one: the header is the only description of the
// layout, and a damaged header would have every record re-read at a wrong
// stride).
enum class TFixKind { kNone, kHeader, kLayout };

// One problem: the verify-only text, how it would be fixed, and the fix.
using TProblemSink = std::function<void(const std::string& line, TFixKind kind, const std::function<void()>& fix)>;

struct TCheckInput {
  std::int64_t file_size = 0;
};

struct TCheckResult {
  std::int64_t truncate_to = -1;  // the file length a repair cuts to, -1: none
};

// The checks shared by ValidateHeader and VerifyHeader, in their order.
// ("_" + name and the like trip the compiler's false -Wrestrict,
// string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
TCheckResult CheckHeader(TDataFileHeader& header, std::vector<TEngineFieldDesc>& fields, const TCheckInput& input,
                         const TProblemSink& problem) {
  TCheckResult result;
  for (TEngineFieldDesc& desc : fields) RecomputePhysical(desc);

  std::uint32_t running = kFirstFieldOffset;
  std::uint16_t blob_fields = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    TEngineFieldDesc& desc = fields[i];
    const auto position = static_cast<std::uint16_t>(i + 1);
    const std::string n = std::to_string(desc.FieldNo);
    auto name = [&desc] { return GetShortString(desc.Name); };
    auto field_line = [&](const char* what) { return std::string(what) + " for field " + name() + " in table header"; };

    if (Trimmed(name()).empty()) {
      problem("Invalid field name (blank) for field # " + n + " in table header", TFixKind::kHeader,
              [&] { SetName(desc, "Repaired_Fld" + n); });
    } else if (!IsIdentStartChar(static_cast<unsigned char>(UpperText(name())[0]))) {
      problem(field_line("Invalid field name (first character)"), TFixKind::kHeader, [&] { SetName(desc, "_" + name()); });
    }
    if (static_cast<unsigned char>(desc.Name[0]) > kMaxNameLength) {
      problem(field_line("Invalid field name (too long)"), TFixKind::kHeader, [&] { SetName(desc, name()); });
    }
    const std::string key = UpperText(Trimmed(name()));
    const bool duplicate = std::any_of(fields.begin(), fields.end(), [&](const TEngineFieldDesc& other) {
      return &other != &desc && UpperText(Trimmed(GetShortString(other.Name))) == key;
    });
    // The number goes behind "_": a name starting with a digit would fail
    // the first-character check at the next verify.
    if (duplicate)
      problem(field_line("Invalid field name (duplicate)"), TFixKind::kHeader, [&] { SetName(desc, "_" + n + name()); });

    if (desc.DataType == dtNone) problem(field_line("Invalid field data type (Unknown)"), TFixKind::kLayout, {});
    if (IsSizedType(desc.DataType)) {
      if (desc.Size > kMaxFieldSize) {
        problem(field_line("Invalid field length") + " (" + std::to_string(desc.Size) + ")", TFixKind::kLayout, [&] {
          desc.Size = kMaxFieldSize;
          RecomputePhysical(desc);
        });
      } else if (desc.Size == 0) {
        problem(field_line("Invalid field length") + " (0)", TFixKind::kLayout, {});
      }
    } else if (desc.Size != 0) {
      problem(field_line("Invalid field length"), TFixKind::kHeader, [&] {
        desc.Size = 0;
        RecomputePhysical(desc);
      });
    }
    const auto type = static_cast<TEngineDataType>(desc.DataType);
    if (!IsValidSqlConstant(GetShortString(desc.DefaultValue), type))
      problem("Invalid default value for field " + name() + " in table header", TFixKind::kHeader,
              [&] { PutShortString(desc.DefaultValue, ""); });
    if (!IsValidSqlConstant(GetShortString(desc.MinValue), type))
      problem("Invalid minimum value for field " + name() + " in table header", TFixKind::kHeader,
              [&] { PutShortString(desc.MinValue, ""); });
    if (!IsValidSqlConstant(GetShortString(desc.MaxValue), type))
      problem("Invalid maximum value for field " + name() + " in table header", TFixKind::kHeader,
              [&] { PutShortString(desc.MaxValue, ""); });
    if (desc.Decimals != 0 && desc.DataType != dtBcd)
      problem(field_line("Invalid field decimals"), TFixKind::kHeader, [&] {
        desc.Decimals = 0;
        desc.PhysicalDecimals = 0;
      });

    // A computed field has no place in a stored record.
    const std::uint16_t physical = PhysicalSizeFor(desc.DataType, desc.Size);
    if (IsAutoIncField(desc)) {
      if (desc.Offset != kRecordIdOffset)
        problem(field_line("Invalid field offset"), TFixKind::kLayout, [&] { desc.Offset = kRecordIdOffset; });
    } else if (desc.Computed == 0) {
      const auto expected = static_cast<std::uint16_t>(std::min<std::uint32_t>(running, 0xFFFF));
      if (desc.Offset != running) problem(field_line("Invalid field offset"), TFixKind::kLayout, [&desc, expected] { desc.Offset = expected; });
      running += physical + 1u;
    }
    if (desc.FieldNo != position)
      problem(field_line("Invalid field number"), TFixKind::kHeader, [&desc, position] { desc.FieldNo = position; });
    if (desc.DataType == dtBlob) ++blob_fields;
  }

  if (header.RecordSize != running) {
    const auto fixed = static_cast<std::uint16_t>(std::min<std::uint32_t>(running, 0xFFFF));
    problem("Invalid physical record length in table header", TFixKind::kLayout, [&header, fixed] { header.RecordSize = fixed; });
  }
  // Slots are counted with the record size the descriptors give (what a
  // repair sets), never with a damaged one.
  const std::int64_t slot_size = std::min<std::uint32_t>(running, 0xFFFF);
  const std::int64_t area_start = kDataHeaderSize + static_cast<std::int64_t>(kFieldDescSize) * fields.size();
  const std::int64_t area = std::max<std::int64_t>(0, input.file_size - area_start);
  const std::int64_t remainder = area % slot_size;
  if (remainder != 0) {
    problem("Physical records not aligned on even record size boundaries", TFixKind::kHeader,
            [&result, &input, remainder] { result.truncate_to = input.file_size - remainder; });
  }
  const std::int64_t slots = area / slot_size;
  if (header.NextSlot != slots + 1) {
    const auto fixed = static_cast<std::int32_t>(std::min<std::int64_t>(slots + 1, kMaxRecordSlots + 1));
    problem("Physical record count not correct", TFixKind::kHeader, [&header, fixed] { header.NextSlot = fixed; });
  }
  if (header.FreeSlot < 0 || header.FreeSlot > slots)
    problem("Invalid next free record pointer", TFixKind::kHeader, [&header] { header.FreeSlot = 0; });
  if (header.BlobFieldCount != blob_fields)
    problem("Invalid BLOB field count in table header", TFixKind::kHeader, [&header, blob_fields] { header.BlobFieldCount = blob_fields; });
  return result;
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace

void TDataFile::ValidateHeader() {
  CheckVersion();
  if (header_.LanguageId != 0 && !IsLocaleInstalled(MakeLocaleId(header_.LanguageId, header_.SortId)))
    table_->Fail(ENGINE_CANNOTLOADLDDRV);
  if (header_.FieldCount != descriptors_.size()) table_->Fail(ENGINE_HEADERCORRUPT);
  TDataFileHeader header = header_;
  std::vector<TEngineFieldDesc> fields = descriptors_;
  bool failed = false;
  CheckHeader(header, fields, {.file_size = GetSize()},
              [&failed](const std::string&, TFixKind, const std::function<void()>&) { failed = true; });
  if (failed) table_->Fail(ENGINE_HEADERCORRUPT);
  // Keep the recomputed physical sizes.
  SetDescriptors(std::move(fields));
}

void TDataFile::RequireSoundLayout(TFileCursor* cursor) {
  if (header_.FieldCount != descriptors_.size()) table_->Fail(ENGINE_HEADERCORRUPT);
  TDataFileHeader header = header_;
  std::vector<TEngineFieldDesc> fields = descriptors_;
  std::vector<std::string> lines;
  bool layout_damaged = false;
  CheckHeader(header, fields, {.file_size = GetSize()},
              [&](const std::string& line, TFixKind kind, const std::function<void()>&) {
                if (kind != TFixKind::kLayout) return;
                layout_damaged = true;
                lines.push_back(line + ", error cannot be fixed");
              });
  if (!layout_damaged) return;
  if (cursor != nullptr) {
    for (const std::string& line : lines) cursor->DoRepairLog(line);
    cursor->DoRepairLog("Record layout in table header is damaged, repair stopped before changing the table");
  }
  table_->Fail(ENGINE_HEADERCORRUPT, {.detail = "the record layout in the table header is damaged"});
}

bool TDataFile::VerifyHeader(TFileCursor* cursor, bool verify_only) {
  if (header_.FieldCount != descriptors_.size()) table_->Fail(ENGINE_HEADERCORRUPT);
  // A repair never lays the records out again: RequireSoundLayout stops it
  // first.
  if (!verify_only) RequireSoundLayout(cursor);
  TDataFileHeader header = header_;
  std::vector<TEngineFieldDesc> fields = descriptors_;
  bool passed = true;
  const TCheckResult result = CheckHeader(
      header, fields, {.file_size = GetSize()},
      [&](const std::string& line, TFixKind kind, const std::function<void()>& fix) {
        passed = false;
        std::string text = line;
        if (!verify_only) {
          text += kind == TFixKind::kHeader ? ", error fixed" : ", error cannot be fixed";
          if (kind == TFixKind::kHeader && fix) fix();
        }
        if (cursor != nullptr) cursor->DoRepairLog(text);
      });
  if (verify_only) return passed;

  if (result.truncate_to >= 0) {
    WriteAt(result.truncate_to, nullptr, 0);
    if (table_->Settings().ForceBufferFlush) Flush();
  }
  header.Version = kDataFileVersion;
  header.FreeSlot = 0;
  header.HeaderChanged = 1;
  header_ = header;
  SetDescriptors(std::move(fields));
  descriptors_changed_ = true;
  const std::uint32_t record_size = header_.RecordSize;
  records_per_block_ = std::max<std::int32_t>(1, static_cast<std::int32_t>(kReadBlockBytes / std::max(record_size, 1u)));
  ComputeBufferLimit();
  return passed;
}

}  // namespace engine
