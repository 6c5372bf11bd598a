// The shell's table session and the parsing of table definitions.
#include "tools/common/text_args.h"
#include "tools/engsh/table_args.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/files/support.h"

namespace engsh {

using tools::ParseNumber;
using tools::Split;

namespace {

// Opens one table for the length of a shell command and turns a table definition from the command
// line into engine descriptors. TTableShell starts the engine, opens the folder or, when
// RemoteTarget gives a target, logs in through ConnectRemote, and leaves a cursor that names the
// table; its destructor takes these down in reverse order. ParseCreateArgs collects the options
// first and resolves field names afterwards, with ParseField and ParseFieldList reporting a
// failure as false plus a message. One table of type names serves both directions: ParseField
// looks up a name, FieldTypeName finds the name for a descriptor.
struct TTypeName {
  const char* name;
  engine::TEngineDataType type;
  engine::TEngineSubType sub_type;
};

// FieldTypeName takes the first match, so "integer" must stay before "int" and "boolean" before
// "bool", or it would return the short form. Subtypes have entries of their own: "autoinc" is
// dtInteger with stAutoInc.
constexpr TTypeName kTypeNames[] = {
    {"string", engine::dtString, engine::stNone},       {"smallint", engine::dtSmallInt, engine::stNone},
    {"integer", engine::dtInteger, engine::stNone},     {"int", engine::dtInteger, engine::stNone},
    {"word", engine::dtWord, engine::stNone},           {"largeint", engine::dtLargeInt, engine::stNone},
    {"float", engine::dtFloat, engine::stNone},         {"bcd", engine::dtBcd, engine::stNone},
    {"boolean", engine::dtBoolean, engine::stNone},     {"bool", engine::dtBoolean, engine::stNone},
    {"date", engine::dtDate, engine::stNone},           {"time", engine::dtTime, engine::stNone},
    {"timestamp", engine::dtTimeStamp, engine::stNone}, {"blob", engine::dtBlob, engine::stNone},
    {"bytes", engine::dtBytes, engine::stNone},         {"varbytes", engine::dtVarBytes, engine::stNone},
    {"autoinc", engine::dtInteger, engine::stAutoInc},  {"money", engine::dtFloat, engine::stMoney},
    {"memo", engine::dtBlob, engine::stMemo},           {"graphic", engine::dtBlob, engine::stGraphic},
};

// Fills `field` from one --field value. "Price:bcd:10:2" splits into four parts and gives dtBcd,
// size 10 and scale 2; a size or scale left out stays 0. Whether the size suits the type is not
// checked here.
bool ParseField(const std::string& text, std::uint16_t field_no, engine::TEngineFieldDesc& field,
                std::string& error) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() < 2 || parts.size() > 4) {
    error = "--field wants NAME:TYPE[:SIZE[:SCALE]], not " + text;
    return false;
  }
  const TTypeName* type = nullptr;
  for (const TTypeName& candidate : kTypeNames) {
    // The comparison is exact, so "String" with a capital is an unknown type.
    if (parts[1] == candidate.name) type = &candidate;
  }
  if (type == nullptr) {
    error = "unknown field type " + parts[1];
    return false;
  }
  unsigned size = 0;
  unsigned scale = 0;
  // The limit of 255 lets size and scale pass through the 8-bit casts below without losing bits.
  if (parts.size() >= 3 && !ParseNumber(parts[2], 255, size)) {
    error = "field size must be a number up to 255: " + parts[2];
    return false;
  }
  if (parts.size() == 4 && !ParseNumber(parts[3], 255, scale)) {
    error = "field scale must be a number up to 255: " + parts[3];
    return false;
  }
  field = engine::MakeFieldDesc(field_no, "", type->type, static_cast<std::uint8_t>(size), type->sub_type,
                                static_cast<std::uint8_t>(scale));
  // The length is checked after conversion because the descriptor holds the engine's form of the
  // name, where a character may take fewer bytes than in UTF-8.
  const std::string name = ToEngine(parts[0]);
  if (name.size() > engine::kMaxNameLength) {
    error = "field name longer than 30 characters: " + parts[0];
    return false;
  }
  engine::PutShortString(field.Name, name);
  return true;
}

// Field names to field numbers (letter case ignored).
bool ParseFieldList(const std::string& list, const std::vector<engine::TEngineFieldDesc>& fields,
                    engine::TEngineIndexDesc& index, std::string& error) {
  const std::vector<std::string> names = Split(list, ',');
  if (names.size() > engine::kMaxIndexFields) {
    error = "an index has at most 16 fields: " + list;
    return false;
  }
  // Clears the whole array, so the entries past FieldCount stay zero.
  std::memset(index.FieldNumbers, 0, sizeof index.FieldNumbers);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string wanted = ToEngine(names[i]);
    const engine::TEngineFieldDesc* found = nullptr;
    for (const engine::TEngineFieldDesc& field : fields) {
      const std::string name = engine::GetShortString(field.Name);
      // Equal lengths are required first, because strncasecmp compares just name.size()
      // characters: without the test "Name" would also match a wanted "NameOld".
      if (name.size() == wanted.size() && strncasecmp(name.c_str(), wanted.c_str(), name.size()) == 0)
        found = &field;
    }
    if (found == nullptr) {
      error = "no field named " + names[i];
      return false;
    }
    // Stores the field's number, which counts from 1, in the order of the list: with fields Id,
    // Name, City the list "city,id" gives 3, 1.
    index.FieldNumbers[i] = found->FieldNo;
  }
  index.FieldCount = static_cast<std::uint8_t>(names.size());
  return true;
}

}  // namespace

// The error_code overload makes a failed lookup, such as a missing path, return false, so the
// caller gets this one message and not a filesystem_error.
void CheckFolder(const std::string& dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) throw std::runtime_error("the folder " + dir + " does not exist");
}

// Target, compression and credentials are set before Connect, and the session parameters go out
// after Login. If a step throws, the unique_ptr destroys the half-open session.
std::unique_ptr<engine::TDataSession> ConnectRemote(const TRemoteTarget& remote) {
  auto session = std::make_unique<engine::TDataSession>();
  session->SetRemote(true);
  session->SetNoCompression(!remote.compress);
  session->RemoteHost = remote.host;
  session->RemotePort = remote.port;
  session->RemoteUser = remote.user;
  session->RemotePassword = remote.password;
  session->Connect();
  session->Login();
  session->SendSessionParams();
  return session;
}

TTableShell::TTableShell(const std::string& dir, const std::string& table) {
  const TRemoteTarget* remote = RemoteTarget();
  // Checked before the engine starts, so a missing folder throws with nothing to stop. A remote
  // DIR is a database name and has no local folder to check.
  if (remote == nullptr) CheckFolder(dir);
  engine::InitializeEngine();
  if (remote == nullptr) {
    session_ = &engine::GetEngineSession();
    directory_ = session_->OpenDirectory("engsh", ToEngine(dir));
  } else {
    // A constructor that throws gets no destructor call, so this branch undoes its own work: the
    // remote session goes first, then the engine stops, and the error travels on.
    try {
      remote_session_ = ConnectRemote(*remote);
      session_ = remote_session_.get();
      // The table password is added before the database is opened and the cursor is made, so the
      // session already has it when the table is used.
      if (!remote->table_password.empty()) session_->AddPassword(remote->table_password);
      directory_ = session_->OpenDirectory(ToEngine(dir), "");
    } catch (...) {
      remote_session_.reset();
      engine::FinalizeEngine();
      throw;
    }
  }
  cursor_ = std::make_unique<engine::TDataCursor>(*directory_);
  cursor_->SetTableName(ToEngine(table));
  if (remote != nullptr) cursor_->SetRemoteBlockSize(kShellRemoteBlockSize);
}

TTableShell::~TTableShell() {
  // An exception leaving a destructor would end the program, so close errors are reported here
  // instead. The order is cursor, directory, logout, since the cursor was built on the directory
  // and the directory belongs to the session.
  try {
    cursor_.reset();
    session_->CloseDirectory(directory_);
    if (remote_session_) remote_session_->Logout();
  } catch (...) {
    ReportCloseError();
  }
  // Outside the try, so that it also runs after a close error; the remote session must be gone
  // before the engine stops.
  remote_session_.reset();
  engine::FinalizeEngine();
}

// Works in two passes: the loop fills the fields and sets the lists aside, then the lists are
// resolved against the complete set of fields. That lets --index or --primary stand before the
// --field options they name. On false, `params` may be partly filled.
bool ParseCreateArgs(const Args& args, std::size_t first, engine::TCreateTableParams& params,
                     std::string& error) {
  std::vector<std::string> primary;
  std::vector<std::string> indexes;
  std::vector<std::string> text;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--overwrite") {
      params.overwrite = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "missing value after " + option;
      return false;
    }
    const std::string& value = args[++i];
    if (option == "--field") {
      // Field numbers are 16-bit and count from 1, so 65535 is the last one that fits; the third
      // --field gets number 3.
      if (params.fields.size() >= 65535) {
        error = "too many fields";
        return false;
      }
      engine::TEngineFieldDesc field{};
      if (!ParseField(value, static_cast<std::uint16_t>(params.fields.size() + 1), field, error))
        return false;
      params.fields.push_back(field);
    } else if (option == "--primary") {
      primary.push_back(value);
    } else if (option == "--index") {
      indexes.push_back(value);
    } else if (option == "--text") {
      text.push_back(value);
    } else if (option == "--lang") {
      const std::vector<std::string> parts = Split(value, ':');
      unsigned language = 0;
      unsigned sort = 0;
      // The sort part is optional: "9" sets language 9 and sort 0, "9:2" sets both.
      if (parts.size() > 2 || !ParseNumber(parts[0], 65535, language) ||
          (parts.size() == 2 && !ParseNumber(parts[1], 65535, sort))) {
        error = "--lang wants ID[:SORT] as numbers up to 65535, not " + value;
        return false;
      }
      params.language_id = static_cast<std::uint16_t>(language);
      params.sort_id = static_cast<std::uint16_t>(sort);
    } else if (option == "--password") {
      params.encrypted = true;
      params.password = ToEngine(value);
    } else if (option == "--description") {
      params.description = ToEngine(value);
    } else {
      error = "unknown option " + option;
      return false;
    }
  }

  if (primary.size() > 1 || text.size() > 1) {
    error = "--primary and --text may be given once";
    return false;
  }
  if (!primary.empty() &&
      !ParseFieldList(primary[0], params.fields, params.indexes[engine::kPrimaryIndexSlot], error)) {
    return false;
  }
  if (!text.empty() &&
      !ParseFieldList(text[0], params.fields, params.indexes[engine::kTextIndexSlot], error)) {
    return false;
  }
  // Slots 1 to 31 hold secondary indexes (32 is the text index's); the
  // engine itself refuses more than 30.
  if (indexes.size() >= engine::kTextIndexSlot) {
    error = "at most 31 indexes";
    return false;
  }
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    std::vector<std::string> parts = Split(indexes[i], ':');
    if (parts.size() < 2) {
      error = "--index wants NAME:F,...[:desc|:nocase|:unique], not " + indexes[i];
      return false;
    }
    // The first --index goes to slot 1, the second to slot 2, in the order given; the slot is
    // reset before it is filled.
    engine::TEngineIndexDesc& index = params.indexes[i + 1];
    index = engine::TEngineIndexDesc{};
    const std::string name = ToEngine(parts[0]);
    if (name.size() > engine::kMaxNameLength) {
      error = "index name longer than 30 characters: " + parts[0];
      return false;
    }
    engine::PutShortString(index.Name, name);
    if (!ParseFieldList(parts[1], params.fields, index, error)) return false;
    // Options add up in any order: "ByCity:City,Name:desc:unique" is split into four parts, and
    // the last two set Descending and Unique.
    for (std::size_t p = 2; p < parts.size(); ++p) {
      if (parts[p] == "desc") {
        index.Descending = 1;
        // "desc" holds for the index as a whole, so the flag is set for all field positions, used
        // or not.
        std::memset(index.FieldDescending, 1, sizeof index.FieldDescending);
      } else if (parts[p] == "nocase") {
        index.CaseInsensitive = 1;
      } else if (parts[p] == "unique") {
        index.Unique = 1;
      } else {
        error = "unknown index option " + parts[p];
        return false;
      }
    }
  }
  params.secondary_index_count = static_cast<std::uint8_t>(indexes.size());
  return true;
}

std::string FieldTypeName(const engine::TEngineFieldDesc& field) {
  for (const TTypeName& candidate : kTypeNames) {
    // The first name of a type is its own; "int" and "bool" only read.
    if (candidate.type == field.DataType && candidate.sub_type == field.SubType) return candidate.name;
  }
  // Second try for a subtype without an entry of its own: it gets the name of its base type, so a
  // dtBlob with such a subtype reads "blob". A type missing from the table falls through to "type
  // N".
  for (const TTypeName& candidate : kTypeNames) {
    if (candidate.type == field.DataType && candidate.sub_type == engine::stNone) return candidate.name;
  }
  return "type " + std::to_string(field.DataType);
}

}  // namespace engsh
