// The shared parts of the record commands (records_shell.h).
#include "tools/engsh/records_shell.h"

#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/base/errors.h"

namespace engsh {

// Parses options, opens one table and moves field values between text and record buffers for the
// record commands. A command body runs inside RunRecordCommand, which turns usage and value errors
// into a message and exit code 2. The caller owns the record buffers, while the helpers of one
// TRecordShell work on a single cursor, so a helper that changes its index, range or position
// changes it for the whole command. A blob value goes through a buffer opened on the record and
// has to stay open until the record is posted. Editing commands collect physical record numbers,
// go to each one and read it before changing it.
int RunRecordCommand(const char* name, const Args& args, const std::function<int(const Args&)>& body) {
  try {
    return body(args);
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "engsh %s: %s\n", name, e.what());
    return Usage(name);
  } catch (const EValueError& e) {
    std::fprintf(stderr, "engsh %s: %s\n", name, e.what());
    return 2;
  }
}

// The pointer leads into `values`, so it holds only while this object lives and no option is
// added. Null means the option was not given, which differs from an empty value.
const std::string* TRecordOptions::Value(const std::string& option) const {
  for (const auto& [name, value] : values) {
    if (name == option) return &value;
  }
  return nullptr;
}

bool TRecordOptions::Flag(const std::string& option) const {
  for (const std::string& flag : flags) {
    if (flag == option) return true;
  }
  return false;
}

TRecordOptions ReadRecordOptions(const Args& args, std::size_t first, const std::vector<std::string>& with_value,
                                 const std::vector<std::string>& without_value) {
  auto named = [](const std::vector<std::string>& list, const std::string& arg) {
    for (const std::string& option : list) {
      if (option == arg) return true;
    }
    return false;
  };
  TRecordOptions options;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--index" is taken even when the caller does not list it, and it goes to `index`, never to
    // `values`. The argument after an option is consumed as its value whatever it looks like:
    // "--seed --n" gives --seed the value "--n".
    if (arg == "--index" || named(with_value, arg)) {
      if (i + 1 >= args.size()) throw EUsageError("missing value after " + arg);
      if ((arg == "--index" && options.index) || options.Value(arg) != nullptr) {
        throw EUsageError(arg + " may be given once");
      }
      if (arg == "--index") {
        options.index = args[++i];
      } else {
        options.values.emplace_back(arg, args[++i]);
      }
    } else if (named(without_value, arg)) {
      options.flags.push_back(arg);
    } else {
      // An unknown option is no error here; it lands in `rest`, and the caller has to refuse what
      // it does not expect, as Gen does.
      options.rest.push_back(arg);
    }
  }
  return options;
}

std::uint64_t OptionNumber(const std::string& option, const std::string& text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no blanks and, for an unsigned type, no sign, and it reports overflow through
  // `ec`. The test of `end` refuses trailing text: "12x" parses as 12 but stops at the x.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max) {
    throw EUsageError(option + " wants a whole number up to " + std::to_string(max) + ", not " + text);
  }
  return value;
}

TRecordShell::TRecordShell(const std::string& dir, const std::string& table, bool exclusive)
    : shell_(dir, table) {
  // The mode has to be set before Open for the table to be opened with it. If Open throws, the
  // destructor of this class does not run, only that of shell_.
  Cursor().SetExclusive(exclusive);
  Cursor().Open();
}

TRecordShell::~TRecordShell() {
  // This may run while another exception unwinds the stack, and an exception leaving a destructor
  // ends the program.
  try {
    Cursor().Close();
  } catch (...) {
    // The shell's own teardown closes what is left.
  }
}

const engine::TEngineFieldDesc& TRecordShell::Field(const std::string& name) const {
  const std::string wanted = ToEngine(name);
  for (const engine::TEngineFieldDesc& field : Fields()) {
    const std::string own = engine::GetShortString(field.Name);
    // The sizes are compared first because strncasecmp looks at own.size() characters only;
    // without that, a field "Motor" would answer to "MotorNo".
    if (own.size() == wanted.size() && strncasecmp(own.c_str(), wanted.c_str(), own.size()) == 0) return field;
  }
  throw EUsageError("no field named " + name);
}

std::vector<std::uint8_t> TRecordShell::NewBuffer() const {
  return std::vector<std::uint8_t>(Cursor().RecordSize(), 0);
}

void TRecordShell::UseIndex(const std::optional<std::string>& name) {
  Cursor().SetIndexName(name ? ToEngine(*name) : std::string());
}

std::vector<engine::TEngineFieldDesc> TRecordShell::KeyFields() const {
  std::vector<engine::TEngineFieldDesc> fields;
  if (Cursor().IndexNumber() == engine::kPhysicalOrderIndex) return fields;
  const engine::TEngineIndexDesc index = Cursor().GetIndexDef(Cursor().IndexNumber());
  for (std::size_t i = 0; i < index.FieldCount && i < engine::kMaxIndexFields; ++i) {
    fields.push_back(Cursor().FindFieldDefByNumber(index.FieldNumbers[i]));
  }
  return fields;
}

std::vector<std::uint8_t> TRecordShell::KeyRecord(const std::vector<std::string>& values) const {
  const std::vector<engine::TEngineFieldDesc> key_fields = KeyFields();
  if (values.size() > key_fields.size()) {
    throw EUsageError(std::to_string(values.size()) + " key values for an index of " +
                      std::to_string(key_fields.size()) + " fields");
  }
  // Key fields beyond the given values stay zero-filled, not NULL, so the number of values has to
  // go along with the buffer, as in RangeOnKey.
  std::vector<std::uint8_t> record = NewBuffer();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const engine::TEngineFieldDesc& field = key_fields[i];
    if (field.DataType == engine::dtBlob) throw EUsageError("a blob field cannot be a key value");
    if (values[i].empty()) {
      Cursor().PutField(field.FieldNo, record.data(), false, false, nullptr);
    } else {
      const std::vector<std::uint8_t> value = ParseFieldValue(field, values[i]);
      Cursor().PutField(field.FieldNo, record.data(), false, false, value.data());
    }
  }
  return record;
}

void TRecordShell::RangeOnKey(const std::vector<std::string>& values) {
  // With no values a range set earlier stays as it is, and physical order is accepted.
  if (values.empty()) return;
  if (Cursor().IndexNumber() == engine::kPhysicalOrderIndex) throw EUsageError("physical order has no key");
  const std::vector<std::uint8_t> key = KeyRecord(values);
  const auto count = static_cast<std::int32_t>(values.size());
  // The same key serves as both bounds, and `count` limits the comparison to the leading fields.
  // On an index of three fields, two values select the records equal in the first two, with
  // anything in the third.
  Cursor().SetRange(false, key.data(), count, key.data(), count);
}

void TRecordShell::PutText(const engine::TEngineFieldDesc& field, std::uint8_t* record, const std::string& text) {
  if (engine::IsAutoIncField(field)) {
    throw EUsageError(FieldName(field) + " is an auto-increment field; the engine gives its value");
  }
  if (field.DataType == engine::dtBlob) {
    WriteBlob(field, record, text.empty() ? std::vector<std::uint8_t>() : ParseBlobValue(field, text));
  } else if (text.empty()) {
    Cursor().PutField(field.FieldNo, record, false, false, nullptr);
  } else {
    const std::vector<std::uint8_t> value = ParseFieldValue(field, text);
    Cursor().PutField(field.FieldNo, record, false, false, value.data());
  }
}

bool TRecordShell::IsAssignment(const std::string& arg) const {
  // The first "=" splits the argument, so a value may hold more of them: "Note=a=b" stores "a=b"
  // in Note.
  const std::size_t equals = arg.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  try {
    Field(arg.substr(0, equals));
    return true;
  } catch (const EUsageError&) {
    return false;
  }
}

void TRecordShell::Assign(std::uint8_t* record, const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) throw EUsageError("FIELD=VALUE wanted, not " + assignment);
  PutText(Field(assignment.substr(0, equals)), record, assignment.substr(equals + 1));
}

std::vector<std::uint8_t> TRecordShell::ReadBlob(const engine::TEngineFieldDesc& field, std::uint8_t* record) {
  engine::TDataCursor& cursor = Cursor();
  bool is_null = true;
  // Without a target buffer, GetField only tells whether the field is NULL; a NULL blob is never
  // opened.
  cursor.GetField(field.FieldNo, record, is_null, nullptr);
  if (is_null) return {};
  const std::string name = engine::GetShortString(field.Name);
  std::int32_t size = 0;
  cursor.CheckBlobError(cursor.OpenBlob(field.FieldNo, record, 1, false, false, size), name);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max(size, 0)));
  std::int32_t count = 0;
  const engine::TEngineErrorCode read =
      data.empty() ? 0 : cursor.GetBlob(field.FieldNo, record, 0, data.data(), size, count);
  // The buffer goes whatever the read gave; the read's error comes first.
  const engine::TEngineErrorCode freed = cursor.FreeBlob(field.FieldNo, record, false, false);
  cursor.CheckBlobError(read, name);
  cursor.CheckBlobError(freed, name);
  // Keeps only the bytes GetBlob reported. The max matters because a negative count cast to size_t
  // would become a huge size.
  data.resize(static_cast<std::size_t>(std::max(count, 0)));
  return data;
}

void TRecordShell::WriteBlob(const engine::TEngineFieldDesc& field, std::uint8_t* record,
                             const std::vector<std::uint8_t>& data) {
  engine::TDataCursor& cursor = Cursor();
  const std::string name = engine::GetShortString(field.Name);
  std::int32_t size = 0;
  cursor.CheckBlobError(cursor.OpenBlob(field.FieldNo, record, 2, false, false, size), name);
  // Emptying the blob first keeps no tail of the old value: 30 bytes written over 100 would
  // otherwise leave the last 70. The blob is not freed here, since the post still needs it; the
  // caller keeps a TBlobRelease alive around the post, as Gen does for each record.
  cursor.CheckBlobError(cursor.TruncateBlob(field.FieldNo, record, 0), name);
  if (data.size() > static_cast<std::size_t>(INT32_MAX)) throw EValueError(FieldName(field) + ": value too long");
  if (!data.empty()) {
    cursor.CheckBlobError(
        cursor.PutBlob(field.FieldNo, record, 0, data.data(), static_cast<std::int32_t>(data.size())), name);
  }
}

std::string TRecordShell::HeaderLine() const {
  std::string line;
  for (const engine::TEngineFieldDesc& field : Fields()) {
    if (!line.empty()) line += '\t';
    line += FieldName(field);
  }
  return line;
}

std::string TRecordShell::ValueText(const engine::TEngineFieldDesc& field, std::uint8_t* record) {
  if (field.DataType == engine::dtBlob) {
    bool is_null = true;
    Cursor().GetField(field.FieldNo, record, is_null, nullptr);
    return is_null ? std::string() : FormatBlobValue(field, ReadBlob(field, record));
  }
  // At least 8 zeroed bytes reach FormatFieldValue, even for a field of 2 physical bytes.
  std::vector<std::uint8_t> value(std::max<std::size_t>(field.PhysicalSize, 8), 0);
  bool is_null = true;
  Cursor().GetField(field.FieldNo, record, is_null, value.data());
  return is_null ? std::string() : FormatFieldValue(field, value);
}

std::string TRecordShell::RecordLine(std::uint8_t* record) {
  std::string line;
  // A flag is needed because the first value may be empty: testing line.empty() would drop the tab
  // after a leading NULL and shift the columns against the header.
  bool first = true;
  for (const engine::TEngineFieldDesc& field : Fields()) {
    if (!first) line += '\t';
    first = false;
    line += ValueText(field, record);
  }
  return line;
}

TBlobRelease::~TBlobRelease() {
  try {
    cursor_.FreeAllBlobs(true);
  } catch (...) {
    // Nothing more to release at the end of a command.
  }
}

std::vector<std::int32_t> CollectRecords(engine::TDataCursor& cursor, std::size_t limit) {
  std::vector<std::int32_t> records;
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  // The limit is tested before the read, so no record is fetched beyond it.
  while (records.size() < limit && cursor.GetNextRecord(record.data()) == 0) {
    records.push_back(cursor.PhysicalRecNo());
  }
  return records;
}

bool GoToRecord(engine::TDataCursor& cursor, std::int32_t physical_record) {
  // The range goes before the index changes, because its key belongs to the index it was set on.
  // Neither is restored afterwards, so a caller that needs them must set them again.
  if (cursor.RangeActive()) cursor.ResetRange();
  if (cursor.IndexNumber() != engine::kPhysicalOrderIndex) cursor.SetIndexNumber(engine::kPhysicalOrderIndex);
  std::uint8_t bookmark[sizeof physical_record];
  // In physical order the bookmark is just the bytes of the record number.
  std::memcpy(bookmark, &physical_record, sizeof physical_record);
  return cursor.SetToBookmark(bookmark);
}

bool ReadCurrent(engine::TDataCursor& cursor, std::uint8_t* record, bool lock) {
  if (cursor.GetCurrentRecord(record) != 0) return false;
  // Without `lock` the first read is enough. With it, a failed second read also gives false, so
  // the caller must not edit the record then.
  return !lock || cursor.GetCurrentRecord(record, true) == 0;
}

}  // namespace engsh
