// Small text helpers shared by the session, database and open-table code.
#pragma once

#include <string>
#include <string_view>

#include "engine/files/text/collation.h"

namespace engine::session_text {

// The text without leading and trailing blanks and control characters.
std::string Trim(std::string_view text);
// Equal ignoring letter case (Windows-1252 rules): the text layer's.
using engine::SameTextNoCase;
// True when a table name holds a folder: a path delimiter ('/' or '\'), a
// drive colon or "..". Such a name would reach files outside its database's
// folder; the server, SQL statements and renames refuse it.
bool NamesAFolder(std::string_view name);
// The registry key of a folder: the absolute path with symbolic links,
// "." and ".." resolved (as far as the folder exists), without a trailing
// delimiter except for the root. Two spellings of one folder give one key;
// two folders never do.
std::string CanonicalFolderKey(std::string_view folder);

}  // namespace engine::session_text
