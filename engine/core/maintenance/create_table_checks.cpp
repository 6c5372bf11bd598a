// The checks of a new table's definition: the table values, then each field,
// then each index. The first problem raises; what was edited before stays.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/expr/convert.h"
#include "engine/files/support.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

// Blanks and control characters off both ends.
std::string_view TrimBlanks(std::string_view text) {
  // Bytes are compared as unsigned, so those from 128 up count as text, not as control characters.
  // The result is a view into `text`, so callers copy or use it before a temporary argument ends;
  // text of blanks only gives an empty view.
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(start, end - start);
}

std::string UpperText(std::string_view text) {
  std::string upper(text);
  // Upper-cased with fixed locale arguments 0, 0 rather than the table's language, so whether two
  // names clash does not depend on language_id.
  UpperCaseLocale(0, 0, upper);
  return upper;
}

// The types whose Size the caller chooses; CheckField range-checks it for these and zeroes it for
// the others.
bool IsSizedType(std::uint8_t type) { return type == dtString || type == dtBytes || type == dtVarBytes; }

// The type codes a table field may have.
bool IsTableFieldType(std::uint8_t type) {
  // The parameter is the raw byte of the descriptor, so it can hold a value outside the
  // enumeration; such codes reach the default and are refused.
  switch (type) {
    case dtString:
    case dtDate:
    case dtBlob:
    case dtBoolean:
    case dtSmallInt:
    case dtInteger:
    case dtFloat:
    case dtBcd:
    case dtBytes:
    case dtTime:
    case dtTimeStamp:
    case dtWord:
    case dtVarBytes:
    case dtLargeInt:
      return true;
    default:
      return false;
  }
}

// Does not return: callers rely on this when they dereference a FindField result right after the
// null test.
[[noreturn]] void Fail(TEngineErrorCode code, const TDefinitionContext& context, std::string_view field = {},
                       std::string_view index = {}) {
  SignalEngineError(code,
                    {.database = context.database, .table = context.table, .field = field, .index = index});
}

// Takes the whole list, not one field, because names and numbers must be unique across it. The
// name comes first so that the later errors can carry its trimmed form.
void CheckField(std::span<TEngineFieldDesc> fields, std::size_t position, const TFieldCheckOptions& options,
                const TDefinitionContext& context) {
  TEngineFieldDesc& field = fields[position];

  // 1-2. The name: trimmed, cut to 30 and stored back, then its form.
  const std::string name(TrimBlanks(GetShortString(field.Name)).substr(0, kMaxNameLength));
  // Written back before the form is tested, so even a refused name stays trimmed in the caller's
  // descriptor: "  Id " becomes "Id".
  PutShortString(field.Name, name);
  if (name.empty() || !IsIdentStartChar(static_cast<unsigned char>(name[0])) ||
      UpperText(name).size() > kMaxNameLength) {
    Fail(ENGINE_INVALIDFIELDNAME, context, name);
  }

  // 3. Unique names, ignoring case.
  const std::string upper = UpperText(name);
  // Fields after this one are not yet trimmed or cut, hence the trimming here. Each pair is
  // compared twice, once from either side, so two names that become equal only through cutting are
  // caught when the later field is checked.
  for (std::size_t other = 0; other < fields.size(); ++other) {
    if (other == position) continue;
    if (UpperText(TrimBlanks(GetShortString(fields[other].Name))) == upper) {
      Fail(ENGINE_INVALIDFIELDNAME, context, name);
    }
  }

  // 4. Unique field numbers.
  for (std::size_t other = 0; other < fields.size(); ++other) {
    if (other != position && fields[other].FieldNo == field.FieldNo)
      Fail(ENGINE_INVALIDFLDTYPE, context, name);
  }

  // 5-6. The type and its size. Codes outside the engine's types would make
  // fields that no value can be read from or written to.
  if (field.DataType == dtNone || !IsTableFieldType(field.DataType))
    Fail(ENGINE_INVALIDFLDTYPE, context, name);
  if (IsSizedType(field.DataType)) {
    if (field.Size < 1 || field.Size > kMaxFieldSize) Fail(ENGINE_INVALIDFLDTYPE, context, name);
  } else {
    // A leftover Size on, say, an integer field must not reach the physical size computed below.
    field.Size = 0;
  }

  // 7. Minimum, maximum and default texts.
  const auto type = static_cast<TEngineDataType>(field.DataType);
  // What counts as a valid constant depends on the type, so this has to follow the type check.
  if (!IsValidSqlConstant(GetShortString(field.MinValue), type) ||
      !IsValidSqlConstant(GetShortString(field.MaxValue), type) ||
      !IsValidSqlConstant(GetShortString(field.DefaultValue), type)) {
    Fail(ENGINE_INVALIDVCHKSTRUCT, context, name);
  }

  // 8. Computed columns.
  if (field.Computed != 0 && !options.allow_computed) Fail(ENGINE_INVALIDFLDTYPE, context, name);

  // 9. Decimals and the physical size. A BCD keeps at most 32 places.
  if (field.DataType != dtBcd) field.Decimals = 0;
  // Other types had their decimals zeroed just above, so only a BCD can fail: 33 places are
  // refused there, while a float with 33 simply ends up with 0.
  if (field.Decimals > kMaxBcdDecimals) Fail(ENGINE_INVALIDFLDTYPE, context, name);
  // Needs the final Size, after the range check or the reset to 0. Index key sizes and the record
  // layout are worked out from the checked descriptors later.
  field.PhysicalSize = static_cast<std::uint8_t>(PhysicalSizeFor(field.DataType, field.Size));
  field.PhysicalDecimals = field.Decimals;
}

// The key field numbers of an index: read in order up to the first 0; a
// later non-zero number after a 0 is refused.
std::size_t ListedKeyFields(const TEngineIndexDesc& index, const TDefinitionContext& context,
                            std::string_view index_name) {
  std::size_t count = 0;
  while (count < kMaxIndexFields && index.FieldNumbers[count] != 0) ++count;
  // Numbers {3, 1, 0, 0, ...} give a count of 2, but {3, 0, 1, ...} raises, since the 1 would
  // otherwise be dropped silently. With all 16 places used this loop has nothing to do.
  for (std::size_t i = count; i < kMaxIndexFields; ++i) {
    if (index.FieldNumbers[i] != 0) Fail(ENGINE_INVALIDIDXDESC, context, "0", index_name);
  }
  return count;
}

// Searches by FieldNo, because a field's number need not equal its position. The pointer refers
// into the caller's list; nullptr means no such field.
const TEngineFieldDesc* FindField(std::span<const TEngineFieldDesc> fields, std::uint16_t field_no) {
  for (const TEngineFieldDesc& field : fields) {
    if (field.FieldNo == field_no) return &field;
  }
  return nullptr;
}

void ClearPages(TEngineIndexDesc& index) {
  index.RootPage = 0;
  index.FreePage = 0;
  index.DataRootPage = 0;
}

// Keeps the first `count` key fields; the numbers after them become 0.
void CutKeyFields(TEngineIndexDesc& index, std::size_t count) {
  // Also wipes numbers that were listed but not accepted, so that FieldNumbers and FieldCount
  // agree.
  for (std::size_t i = count; i < kMaxIndexFields; ++i) index.FieldNumbers[i] = 0;
  index.FieldCount = static_cast<std::uint8_t>(count);
}

// Handles the primary index and the secondary ones. The differences: a primary has its name and
// uniqueness forced, and with allow_empty_primary it may end up with fewer key fields than listed,
// or none.
void CheckIndex(std::span<const TEngineFieldDesc> fields, TEngineIndexDesc& index, bool primary,
                bool allow_empty_primary, const TDefinitionContext& context) {
  std::string name;
  if (primary) {
    // The primary index is stored without a name, whatever the caller gave; the replacement name
    // below serves error messages only.
    PutShortString(index.Name, "");
    index.Unique = 1;
    name = kPrimaryIndexErrorName;
  } else {
    name = TrimBlanks(GetShortString(index.Name));
    PutShortString(index.Name, name);
    const std::string upper = UpperText(name);
    if (upper.empty() || !IsIdentStartChar(static_cast<unsigned char>(upper[0]))) {
      Fail(ENGINE_INVALIDINDEXNAME, context, {}, name);
    }
  }
  // A compression code the index pages do not know.
  if (index.Compression > icFull) Fail(ENGINE_INVALIDIDXDESC, context, {}, name);

  const std::size_t listed = ListedKeyFields(index, context, name);
  std::size_t used = 0;
  std::uint32_t key_size = 0;
  // `used` counts the accepted fields and can stay below `listed` only through the break for a
  // primary index.
  for (; used < listed; ++used) {
    const std::uint16_t field_no = index.FieldNumbers[used];
    const TEngineFieldDesc* field = FindField(fields, field_no);
    if (field == nullptr) {
      // With the list {1, 7, 2} and no field 7, the loop stops with used = 1: field 2 is dropped
      // too, although it exists, and the index keeps field 1 alone.
      if (primary && allow_empty_primary) break;
      Fail(ENGINE_INVALIDIDXDESC, context, std::to_string(field_no), name);
    }
    if (field->DataType == dtBlob) Fail(ENGINE_SEARCHCOLREQD, context, GetShortString(field->Name), name);
    // Each key field costs its key size plus one byte: fields of 4 and 10 bytes give 5 + 11 = 16.
    // The sum is 32 bits wide, so it is tested against the limit before being narrowed to 16.
    key_size += KeyFieldSize(*field) + 1u;
  }
  if (key_size > kMaxKeySize) Fail(ENGINE_INVALIDKEY, context, {}, name);
  // A sum of 0 means no field was accepted, as each accepted one adds at least 1. Only a primary
  // index with allow_empty_primary may pass like that.
  if (key_size == 0 && (!primary || !allow_empty_primary)) Fail(ENGINE_INVALIDKEY, context, {}, name);
  // Entries of a non-unique index take 4 bytes more, so the 16 above becomes 20. This comes after
  // both tests: the limit applies to the field part alone, and an empty key is still recognised as
  // 0.
  if (index.Unique == 0) key_size += 4;

  // A list ended early by a missing field keeps only the fields found.
  CutKeyFields(index, used);
  index.KeySize = static_cast<std::uint16_t>(key_size);
  ClearPages(index);
  // A new table's indexes are stored ones.
  index.Temporary = 0;
  index.DropFlag = 0;
}

// Unlike CheckIndex, this sums no key size and accepts an empty list, which means a table without
// text-indexed fields. A missing field is an error here, not an early end of the list.
void CheckTextIndex(std::span<const TEngineFieldDesc> fields, TEngineIndexDesc& index,
                    const TDefinitionContext& context) {
  const std::string name(kTextIndexName);
  const std::size_t listed = ListedKeyFields(index, context, name);
  for (std::size_t i = 0; i < listed; ++i) {
    const std::uint16_t field_no = index.FieldNumbers[i];
    const TEngineFieldDesc* field = FindField(fields, field_no);
    if (field == nullptr) Fail(ENGINE_INVALIDIDXDESC, context, std::to_string(field_no), name);
    // Only strings and memo blobs hold words to index; a blob of another subtype is refused.
    const bool text = field->DataType == dtString || (field->DataType == dtBlob && field->SubType == stMemo);
    if (!text) Fail(ENGINE_SEARCHCOLREQD, context, GetShortString(field->Name), name);
  }
  // From here on the caller's values are overwritten with the fixed ones of a text index. All
  // checks are done by now, so a refused text index keeps its descriptor unchanged.
  PutShortString(index.Name, kTextIndexName);
  CutKeyFields(index, listed);
  index.KeySize = kTextKeySize;
  index.Compression = icFull;
  index.Unique = 0;
  index.Temporary = 0;
  index.DropFlag = 0;
  ClearPages(index);
}

}  // namespace

void ValidateFieldDefs(std::span<TEngineFieldDesc> fields, const TFieldCheckOptions& options,
                       const TDefinitionContext& context) {
  // The layout below waits until every field has passed, because it needs the physical sizes
  // filled in by this loop.
  for (std::size_t i = 0; i < fields.size(); ++i) CheckField(fields, i, options, context);
  // 10. Offsets: AutoInc at the record id, computed columns none, the others
  // one after the other from 9. A record past 65535 bytes is refused by the
  // data file (9477) before anything is written.
  if (options.assign_offsets) LayOutRecord(fields, context.table);
}

void ValidateIndexDefs(std::span<const TEngineFieldDesc> fields, std::uint8_t secondary_index_count,
                       std::span<TEngineIndexDesc, kIndexSlotCount> indexes, bool allow_empty_primary,
                       const TDefinitionContext& context) {
  if (secondary_index_count > kMaxSecondaryIndexes) Fail(ENGINE_INDEXLIMIT, context);
  CheckIndex(fields, indexes[kPrimaryIndexSlot], true, allow_empty_primary, context);
  // Slots above secondary_index_count, apart from the text index, are neither checked nor edited.
  for (std::size_t slot = 1; slot <= secondary_index_count; ++slot) {
    CheckIndex(fields, indexes[slot], false, allow_empty_primary, context);
    const std::string name = GetShortString(indexes[slot].Name);
    // This slot's name was trimmed by CheckIndex, but later slots have not been through it yet, so
    // the other name is trimmed for the comparison.
    for (std::size_t other = 1; other <= secondary_index_count; ++other) {
      if (other == slot) continue;
      if (UpperText(TrimBlanks(GetShortString(indexes[other].Name))) == UpperText(name)) {
        Fail(ENGINE_INDEXEXISTS, context, {}, name);
      }
    }
  }
  CheckTextIndex(fields, indexes[kTextIndexSlot], context);
}

void ValidateTableDefinition(TCreateTableParams& definition, std::int32_t auto_inc_value,
                             const TDefinitionContext& context, bool allow_computed) {
  // Without encryption the password is left as it is, unchecked. With it, the trimmed text is
  // stored only after passing the length test, so "  abc " is kept as "abc" and blanks alone are
  // refused.
  if (definition.encrypted) {
    // Stored as checked: blanks around it are not part of the password.
    const std::string password(TrimBlanks(definition.password));
    if (password.empty() || password.size() > kMaxPasswordLength) Fail(ENGINE_INVALIDPASSWORD, context);
    definition.password = password;
  }
  if (definition.language_id != 0 &&
      !IsLocaleInstalled(MakeLocaleId(definition.language_id, definition.sort_id))) {
    Fail(ENGINE_CANNOTLOADLDDRV, context);
  }
  // An auto-increment value of -1 is still accepted; -2 and below are refused with the same error
  // as too many fields.
  if (definition.fields.size() > kMaxDataFields || auto_inc_value < -1) Fail(ENGINE_FLDLIMIT, context);
  // A count of 31 or 32 passes here but is refused by ValidateIndexDefs with the same error, by
  // which time the field descriptors have been edited.
  if (definition.secondary_index_count > kMaxAnnouncedIndexes) Fail(ENGINE_INDEXLIMIT, context);
  if (definition.blob_block_size < kMinBlobBlockSize) Fail(ENGINE_BLOBLIMIT, context);
  ValidateFieldDefs(definition.fields, {.allow_computed = allow_computed, .assign_offsets = true}, context);
  // Must follow the field check: key sizes are computed from field types and sizes that are valid
  // only after it.
  ValidateIndexDefs(definition.fields, definition.secondary_index_count, definition.indexes,
                    definition.allow_empty_primary, context);
}

// ---- Building descriptors ------------------------------------------------------------

TEngineFieldDesc MakeFieldDesc(std::uint16_t field_no, std::string_view name, TEngineDataType type,
                               std::uint8_t size, TEngineSubType sub_type, std::uint8_t decimals) {
  // Starts zeroed and checks nothing: physical size and offset stay 0 until ValidateFieldDefs
  // fills them in.
  TEngineFieldDesc field{};
  field.FieldNo = field_no;
  PutShortStringCut(field.Name, name);
  field.DataType = type;
  field.SubType = sub_type;
  field.Size = size;
  field.Decimals = decimals;
  return field;
}

TEngineIndexDesc MakeIndexDesc(std::string_view name, std::span<const std::uint16_t> field_numbers,
                               bool unique, bool descending, bool case_insensitive) {
  TEngineIndexDesc index{};
  PutShortStringCut(index.Name, name);
  // Field numbers past the 16th are dropped without an error; unused places stay 0, which marks
  // the end of the list for ListedKeyFields.
  const std::size_t count = std::min(field_numbers.size(), kMaxIndexFields);
  for (std::size_t i = 0; i < count; ++i) index.FieldNumbers[i] = field_numbers[i];
  index.FieldCount = static_cast<std::uint8_t>(count);
  index.Unique = unique ? 1 : 0;
  index.Descending = descending ? 1 : 0;
  index.CaseInsensitive = case_insensitive ? 1 : 0;
  // Fills the whole array, including places past `count`, so one `descending` argument applies to
  // every key field.
  if (descending) std::memset(index.FieldDescending, 1, sizeof index.FieldDescending);
  return index;
}

}  // namespace engine
