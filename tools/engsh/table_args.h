// What the table commands of the shell share: an engine session with a
// database on a folder and a cursor on one table, for the command's length,
// and the parsing of table definitions from the command line.
#pragma once

#include <memory>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/session.h"
#include "tools/engsh/engsh.h"

namespace engsh {

// A remote session of the shell's own, connected to the server of `remote`
// and logged in (the engine must be started).
std::unique_ptr<engine::TDataSession> ConnectRemote(const TRemoteTarget& remote);

// The engine started, the folder DIR opened as a database and a closed
// cursor naming TABLE (both UTF-8). Everything is closed and stopped again
// when it goes, the cursor first. Under --remote DIR is the server's
// database name: a remote session of the shell's own logs in to the server
// and opens that database; its cursor reads records in blocks.
class TTableShell {
 public:
  TTableShell(const std::string& dir, const std::string& table);
  ~TTableShell();
  TTableShell(const TTableShell&) = delete;
  TTableShell& operator=(const TTableShell&) = delete;

  engine::TDataSession& Session() const { return *session_; }
  engine::TDataDirectory& Directory() const { return *directory_; }
  engine::TDataCursor& Cursor() const { return *cursor_; }

 private:
  engine::TDataSession* session_ = nullptr;
  // The remote session under --remote (session_ points to it).
  std::unique_ptr<engine::TDataSession> remote_session_;
  engine::TDataDirectory* directory_ = nullptr;
  std::unique_ptr<engine::TDataCursor> cursor_;
};

// A local DIR must be an existing folder: std::runtime_error "the folder
// DIR does not exist" otherwise (the engine would take any name).
void CheckFolder(const std::string& dir);

// Records per next/prior request of a remote shell cursor.
inline constexpr std::int32_t kShellRemoteBlockSize = 200;

// Reads the options of "create" from args[first] on into `params`:
//   --field NAME:TYPE[:SIZE[:SCALE]]  (repeated, in record order)
//   --primary F,...                   (field names)
//   --index NAME:F,...[:desc|:nocase|:unique]...
//   --text F,...                      (text-indexed String and Memo fields)
//   --lang ID[:SORT]  --password TEXT  --description TEXT  --overwrite
// TYPE: string, smallint, integer (int), word, largeint, float, bcd,
// boolean (bool), date, time, timestamp, blob, bytes, varbytes, or the
// subtypes autoinc, money, memo, graphic. False with a message in `error`
// for anything it cannot read; the engine checks the definition itself.
bool ParseCreateArgs(const Args& args, std::size_t first, engine::TCreateTableParams& params,
                     std::string& error);

// The lower-case type name of a field ("autoinc", "memo", ..., or "type N").
std::string FieldTypeName(const engine::TEngineFieldDesc& field);

}  // namespace engsh
