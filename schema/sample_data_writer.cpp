// Writing sample rows through the engine's cursor, one table open at a time.
#include "schema/sample_data_writer.h"

#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "schema/field_values.h"
#include "schema/schema.h"

namespace schema::sample {
// Writes and looks up rows through short-lived cursors over one directory that stays open as long
// as the object. The constructor registers the table password with the session before opening the
// directory, and the destructor undoes both in reverse. Append and Remove open their table
// exclusively, while the lookups share Walk, which reads records until a callback says stop. A
// code of 0 stands for "not found" in the lookups by value, so they rely on real codes being
// non-zero.
TSampleTables::TSampleTables(engine::TDataSession& session, const std::string& folder,
                             const std::string& password)
    : session_(session), password_(password) {
  // A password the session already holds is left alone and password_added_ stays false, so neither
  // the catch below nor the destructor takes it away from its other users.
  if (!session_.HasPassword(password_)) {
    session_.AddPassword(password_);
    password_added_ = true;
  }
  // The destructor does not run for an object whose constructor throws, so the password has to be
  // dropped here before the error goes on.
  try {
    directory_ = session_.OpenDirectory("DatosPrueba", engine::Utf8ToAnsi(folder));
  } catch (...) {
    if (password_added_) session_.RemovePassword(password_);
    throw;
  }
}

// An exception leaving a destructor would end the program, so a failed close is swallowed. The
// password is removed outside the try, after the directory, and so goes even when closing fails.
TSampleTables::~TSampleTables() {
  try {
    session_.CloseDirectory(directory_);
  } catch (...) {
    // The rows are written; closing adds nothing to report.
  }
  if (password_added_) session_.RemovePassword(password_);
}

// Fills one record buffer field by field and appends it at the end, so an unknown field name
// throws before any record is appended.
std::int32_t TSampleTables::Append(const std::string& table, const TRow& row) {
  const std::string ansi_table = engine::Utf8ToAnsi(table);
  engine::TDataCursor cursor(*directory_);
  cursor.SetTableName(ansi_table);
  cursor.SetExclusive(true);
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize());
  cursor.InitRecord(record.data());
  const engine::TEngineFieldDesc flag = cursor.FindFieldDefByName("fPrueba");
  const std::uint16_t yes = 1;
  cursor.PutField(flag.FieldNo, record.data(), false, false, &yes);
  for (const auto& [name, value] : row) {
    const engine::TEngineFieldDesc field = cursor.FindFieldDefByName(engine::Utf8ToAnsi(name));
    const auto* text = std::get_if<std::string>(&value);
    // Only a text value in a memo field takes this path; other values, and text in ordinary
    // fields, go through FieldBytes.
    if (text != nullptr && field.DataType == engine::dtBlob) {
      // A memo: its text goes into the blob file, the record keeps the
      // reference.
      constexpr std::uint8_t kBlobOpenWrite = 2;
      const std::string ansi = engine::Utf8ToAnsi(*text);
      std::int32_t size = 0;
      cursor.CheckBlobError(cursor.OpenBlob(field.FieldNo, record.data(), kBlobOpenWrite, false, false, size),
                            name);
      // Cutting the blob to length 0 first means the text put at offset 0 is its whole content.
      cursor.CheckBlobError(cursor.TruncateBlob(field.FieldNo, record.data(), 0), name);
      cursor.CheckBlobError(cursor.PutBlob(field.FieldNo, record.data(), 0, ansi.data(),
                                           static_cast<std::int32_t>(ansi.size())),
                            name);
      continue;
    }
    const std::vector<std::uint8_t> bytes = FieldBytes(value, field, ansi_table);
    cursor.PutField(field.FieldNo, record.data(), false, false, bytes.data());
  }
  cursor.AppendRecord(record.data(), false);
  // The code comes from the same buffer that AppendRecord was given, so it is read after the
  // append.
  const std::int32_t id = engine::GetRecordId(record);
  cursor.Close();
  return id;
}

namespace {

// Walks `table` in physical order until `stop` returns true for a record;
// `stop` gets the cursor and the record buffer.
template <class F>
void Walk(engine::TDataDirectory& directory, const std::string& table, F&& stop) {
  engine::TDataCursor cursor(directory);
  cursor.SetTableName(engine::Utf8ToAnsi(table));
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize());
  cursor.SetToBegin();
  // A result of 0 means a record was read; anything else ends the walk, so an empty table never
  // calls `stop`.
  while (cursor.GetNextRecord(record.data()) == 0) {
    if (stop(cursor, record)) break;
  }
  cursor.Close();
}

}  // namespace

// Scans by itself instead of using Walk because the delete needs the exclusive cursor. It ends at
// the first match.
bool TSampleTables::Remove(const std::string& table, std::int32_t code) {
  engine::TDataCursor cursor(*directory_);
  cursor.SetTableName(engine::Utf8ToAnsi(table));
  cursor.SetExclusive(true);
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize());
  bool removed = false;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    if (engine::GetRecordId(record) != code) continue;
    cursor.DeleteRecord(record.data(), false);
    removed = true;
    break;
  }
  cursor.Close();
  return removed;
}

std::int32_t TSampleTables::CodeOfRate(const std::string& table, const std::string& field, double value) {
  std::int32_t code = 0;
  Walk(*directory_, table, [&](engine::TDataCursor& cursor, const std::vector<std::uint8_t>& record) {
    const engine::TEngineFieldDesc rate = cursor.FindFieldDefByName(engine::Utf8ToAnsi(field));
    bool is_null = true;
    double read = 0;
    cursor.GetField(rate.FieldNo, record.data(), is_null, &read);
    // The comparison is exact: a stored 21.0 matches 21.0, but a computed 0.1 + 0.2 would not
    // match 0.3. The null test keeps an empty field from matching 0.
    if (!is_null && read == value) code = engine::GetRecordId(record);
    return code != 0;
  });
  return code;
}

std::int32_t TSampleTables::CodeOfText(const std::string& table, const std::string& field,
                                       const std::string& text) {
  std::int32_t code = 0;
  Walk(*directory_, table, [&](engine::TDataCursor& cursor, const std::vector<std::uint8_t>& record) {
    const engine::TEngineFieldDesc desc = cursor.FindFieldDefByName(engine::Utf8ToAnsi(field));
    // The extra zero byte keeps the text terminated when it fills the field: a size of 20 gives a
    // buffer of 21.
    std::vector<char> value(desc.PhysicalSize + 1u, 0);
    bool is_null = true;
    cursor.GetField(desc.FieldNo, record.data(), is_null, value.data());
    if (!is_null && engine::AnsiToUtf8(value.data()) == text) code = engine::GetRecordId(record);
    return code != 0;
  });
  return code;
}

double TSampleTables::FirstNumber(const std::string& table, const std::string& field) {
  double number = 0;
  Walk(*directory_, table, [&](engine::TDataCursor& cursor, const std::vector<std::uint8_t>& record) {
    const engine::TEngineFieldDesc desc = cursor.FindFieldDefByName(engine::Utf8ToAnsi(field));
    std::vector<std::uint8_t> value(desc.PhysicalSize + 1u, 0);
    bool is_null = true;
    cursor.GetField(desc.FieldNo, record.data(), is_null, value.data());
    // Both returns are true, so only the first record is looked at; a null there leaves the result
    // at 0 rather than trying the next row.
    if (is_null) return true;
    if (desc.DataType == engine::dtFloat) {
      std::memcpy(&number, value.data(), sizeof number);
    } else if (desc.DataType == engine::dtSmallInt) {
      std::int16_t small = 0;
      std::memcpy(&small, value.data(), sizeof small);
      number = small;
    } else {
      // Every type other than Float and SmallInt is read as a 32-bit integer, so callers must name
      // a numeric field.
      std::int32_t whole = 0;
      std::memcpy(&whole, value.data(), sizeof whole);
      number = whole;
    }
    return true;
  });
  return number;
}

}  // namespace schema::sample
