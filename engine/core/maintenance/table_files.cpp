// Deleting, renaming, backing up and emptying a table's files through a
// cursor that names the table.
#include <array>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/create_table_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/session_text.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {
namespace {

constexpr std::string_view kDataExtension = ".DAT";
constexpr std::array<std::string_view, 3> kTableExtensions = {".DAT", ".IDX", ".BLB"};

std::string_view WithoutBlanks(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(start, end - start);
}

// The names a table's files have (the database folder and the table name),
// or get when the table takes a new name (a qualified name, or any name of
// an in-memory table, as it is); the extension replaces ".DAT" or is
// appended.
struct TTableFileNames {
  std::array<std::string, 3> paths;

  TTableFileNames(const TDataDirectory& directory, std::string_view name, bool in_memory, bool new_name) {
    const bool as_is = new_name && (in_memory || IsQualifiedPath(name));
    const std::string base = as_is ? std::string(name) : directory.DirectoryPath() + std::string(name);
    for (std::size_t i = 0; i < paths.size(); ++i)
      paths[i] = ChangeOrAddFileExt(base, kDataExtension, kTableExtensions[i]);
  }
};

// Reads the header of a closed cursor's table: 11010 for a missing table,
// and an encrypted table needs its password, as for opening it.
void RequireReadableTable(TDataCursor& cursor) {
  cursor.CheckClosed();
  cursor.GetDataHeader();
}

}  // namespace

void DeleteTable(TDataCursor& cursor) {
  RequireReadableTable(cursor);
  if (cursor.IsRemote()) return cursor.Session().RemoteLink().DeleteTable(cursor);
  const std::int32_t result = cursor.Directory().DeleteTableFiles(cursor.TableName(), cursor.InMemory());
  if (result < 0) cursor.Fail(static_cast<TEngineErrorCode>(-result));
}

void CheckPlainTableName(std::string_view name, std::string_view database) {
  if (session_text::NamesAFolder(name)) SignalEngineError(ENGINE_OSEACCES, {.database = database, .table = name});
}

void RenameTable(TDataCursor& cursor, std::string_view new_name) {
  RequireReadableTable(cursor);
  TDataDirectory& directory = cursor.Directory();
  const std::string database = directory.GetDisplayName();
  if (WithoutBlanks(new_name).empty()) cursor.Fail(ENGINE_OSENOENT, {.detail = "the new table name is empty"});
  if (cursor.IsRemote()) return cursor.Session().RemoteLink().RenameTable(cursor, new_name);

  const bool in_memory = cursor.InMemory();
  const TTableFileNames sources(directory, cursor.TableName(), in_memory, false);
  const TTableFileNames targets(directory, new_name, in_memory, true);
  // Every file of the new name is looked for before anything moves: a
  // table, or a stray index or blob file, of that name is never replaced.
  for (const std::string& target : targets.paths) {
    if (FileExistsEx(target, in_memory)) {
      SignalEngineError(ENGINE_TABLEEXISTS, {.database = database, .table = new_name, .detail = target});
    }
  }

  std::int32_t result = 0;
  try {
    result = directory.RenameTableFiles(cursor.TableName(), new_name, in_memory, false);
  } catch (...) {
    // Some of the files may carry the new name already: those files take
    // their old name back, so the table stays whole under its old name.
    for (std::size_t i = 0; i < kTableExtensions.size(); ++i) {
      if (FileExistsEx(targets.paths[i], in_memory) && !FileExistsEx(sources.paths[i], in_memory)) {
        FileRegistry()->RenameFile(targets.paths[i], in_memory, sources.paths[i]);
      }
    }
    throw;
  }
  if (result < 0) cursor.Fail(static_cast<TEngineErrorCode>(-result));
}

void BackupTableFiles(TDataCursor& cursor) {
  cursor.CheckClosed();
  if (cursor.IsRemote()) return cursor.Session().RemoteLink().BackupTableFiles(cursor);
  const std::int32_t result =
      cursor.Directory().RenameTableFiles(cursor.TableName(), cursor.TableName(), cursor.InMemory(), true);
  if (result < 0) cursor.Fail(static_cast<TEngineErrorCode>(-result));
}

void EmptyTable(TDataCursor& cursor) {
  // A closed cursor holds no use of the table, exclusive or not.
  if (!cursor.Active()) cursor.Fail(ENGINE_NEEDEXCLACCESS);
  cursor.CheckExclusive();
  cursor.CheckWritable();
  if (cursor.IsRemote()) return cursor.Session().RemoteLink().EmptyTable(cursor);

  // The settings live in the index file, which is about to be emptied: the
  // cursor takes them first and writes them back when it closes.
  cursor.LoadTextIndexParams();
  const TLanguageStringList stop_words = cursor.GetStopWords();
  const TCharSet space_chars = cursor.GetSpaceChars();
  const TCharSet include_chars = cursor.GetIncludeChars();
  cursor.Table()->EmptyTable();
  cursor.SetTextIndexParams(&stop_words, space_chars, include_chars);
  cursor.Refresh();
}

}  // namespace engine
