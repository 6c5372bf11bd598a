// What the record commands of the shell share: an open cursor on one table,
// field lookup by name, the current index and its key fields, key values
// given as text, FIELD=VALUE assignments, blob values, and the tab-separated
// record lines (value forms in value_text.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/engsh/table_args.h"
#include "tools/engsh/value_text.h"

namespace engsh {

// A command-line mistake found by a record command (printed, exit code 2).
class EUsageError : public std::runtime_error {
 public:
  explicit EUsageError(const std::string& message) : std::runtime_error(message) {}
};

// Runs a record command: value and usage mistakes are printed to stderr as
// "engsh NAME: message" with exit code 2; engine errors go on to main.
int RunRecordCommand(const char* name, const Args& args, const std::function<int(const Args&)>& body);

// Reads "--index NAME" (and the other options the caller names) out of the
// arguments after DIR and TABLE; what is left stays in order.
struct TRecordOptions {
  std::optional<std::string> index;  // absent: the primary index
  std::vector<std::pair<std::string, std::string>> values;  // other options with a value
  std::vector<std::string> flags;                           // options without a value
  std::vector<std::string> rest;
  const std::string* Value(const std::string& option) const;
  bool Flag(const std::string& option) const;
};
TRecordOptions ReadRecordOptions(const Args& args, std::size_t first, const std::vector<std::string>& with_value,
                                 const std::vector<std::string>& without_value);

// A whole unsigned number of an option (EUsageError otherwise).
std::uint64_t OptionNumber(const std::string& option, const std::string& text, std::uint64_t max);

class TRecordShell {
 public:
  // Opens TABLE of the folder DIR (UTF-8); exclusive when asked.
  TRecordShell(const std::string& dir, const std::string& table, bool exclusive = false);
  // Closes the table quietly when Close did not run (a command that
  // failed already): call Close before reporting success, so that a
  // failure to write the table at its close is the command's error.
  ~TRecordShell();
  // Closes the table (an exclusive one writes its buffers now); raises
  // what the close met.
  void Close() { Cursor().Close(); }
  TRecordShell(const TRecordShell&) = delete;
  TRecordShell& operator=(const TRecordShell&) = delete;

  engine::TDataCursor& Cursor() const { return shell_.Cursor(); }
  engine::TDataDirectory& Directory() const { return shell_.Directory(); }
  const std::vector<engine::TEngineFieldDesc>& Fields() const { return Cursor().FieldDefs(); }
  // By name, letter case ignored (UTF-8); EUsageError when there is none.
  const engine::TEngineFieldDesc& Field(const std::string& name) const;
  // A new record buffer: the record size, zero-filled.
  std::vector<std::uint8_t> NewBuffer() const;

  // Makes the index current ("" or absent: the primary index).
  void UseIndex(const std::optional<std::string>& name);
  // The current index's key fields in key order (none in physical order).
  std::vector<engine::TEngineFieldDesc> KeyFields() const;
  // A record buffer holding `values` in the leading key fields. EUsageError
  // for more values than the key has; EValueError for a value that does not
  // fit its field (an empty text is NULL).
  std::vector<std::uint8_t> KeyRecord(const std::vector<std::string>& values) const;
  // Restricts the cursor to the records whose leading key fields equal
  // `values` (all records when there are none).
  void RangeOnKey(const std::vector<std::string>& values);

  // Stores the text value of one field into `record` (empty text: NULL; a
  // Blob field gets its data through a blob of the record).
  void PutText(const engine::TEngineFieldDesc& field, std::uint8_t* record, const std::string& text);
  // "FIELD=VALUE" -> true when FIELD names a field of the table.
  bool IsAssignment(const std::string& arg) const;
  void Assign(std::uint8_t* record, const std::string& assignment);

  // The whole value of a Blob field of `record` (empty when NULL).
  std::vector<std::uint8_t> ReadBlob(const engine::TEngineFieldDesc& field, std::uint8_t* record);
  // Replaces the value of a Blob field of `record`; it is written when the
  // record is posted.
  void WriteBlob(const engine::TEngineFieldDesc& field, std::uint8_t* record, const std::vector<std::uint8_t>& data);

  // The header line (field names) and the line of one record, tab-separated,
  // without the line end.
  std::string HeaderLine() const;
  std::string RecordLine(std::uint8_t* record);
  // One field's text (empty for NULL).
  std::string ValueText(const engine::TEngineFieldDesc& field, std::uint8_t* record);

 private:
  TTableShell shell_;
};

// Frees every blob buffer of the cursor when it goes: after a post, and
// after a failed one, no buffer of the command's record stays open.
class TBlobRelease {
 public:
  explicit TBlobRelease(engine::TDataCursor& cursor) : cursor_(cursor) {}
  ~TBlobRelease();
  TBlobRelease(const TBlobRelease&) = delete;
  TBlobRelease& operator=(const TBlobRelease&) = delete;

 private:
  engine::TDataCursor& cursor_;
};

// The records the cursor's current view holds, in its order, as bookmarks
// of physical order (the physical record numbers): the commands that change
// records collect them first, so that a change of a key field cannot move a
// record under the walk.
std::vector<std::int32_t> CollectRecords(engine::TDataCursor& cursor, std::size_t limit = SIZE_MAX);
// Switches to physical order and stands on the record; false when it is
// gone.
bool GoToRecord(engine::TDataCursor& cursor, std::int32_t physical_record);
// Reads the current record into `record` and, with `lock`, starts its edit:
// the edit's change test compares the stored record with the copy read
// just before. False when there is no current record.
bool ReadCurrent(engine::TDataCursor& cursor, std::uint8_t* record, bool lock);

}  // namespace engsh
