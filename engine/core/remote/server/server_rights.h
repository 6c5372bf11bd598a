// What a server user may do with a served database, checked for every
// request of the data port.
//
// Each user has a rights byte per database (the user list's RIGHTS field,
// user_list.h; administrators have 127, every bit):
//   bit 0 (1)   read: open the database and its tables, table names, move
//               through records, read records and blobs, keys, ranges,
//               filters, committing and rolling back a transaction; an SQL
//               SELECT needs nothing more
//   bit 1 (2)   create: append records (SQL INSERT)
//   bit 2 (4)   modify: modify records (SQL UPDATE), take a record lock
//               (GETCURRECORD with its lock flag) and start a transaction
//               (STARTTXN): both keep every writer out while they last, so
//               a user who may only read never blocks one
//   bit 3 (8)   delete: delete records and empty tables (SQL DELETE)
//   bit 4 (16)  tables: create, delete and rename tables
//   bit 5 (32)  structure: restructure and upgrade tables, add and delete
//               indexes
//   bit 6 (64)  maintenance: optimize, verify and repair tables (each takes
//               the table to itself while it runs)
// So creating, deleting, renaming, restructuring, optimizing, repairing and
// upgrading tables and changing indexes are for administrators unless a
// user's byte says otherwise. Writing a blob value (PUTBLOB, TRUNCATEBLOB)
// changes only the cursor's copy of it until the record is appended or
// modified, so it needs create or modify; the write itself is checked as an
// append or a modification. Closing and freeing cursors, blobs and filters
// needs nothing. Opening a table exclusively takes it from every other
// user until it is closed, so reading is not enough for it: it needs one of
// the rights whose operations take a table to themselves (delete: emptying;
// tables, structure, maintenance). A user with no rights on a database (no entry, or a byte
// without the read bit) cannot open it; each session's own "Memory"
// database is its own to do anything with.
//
// A refused request raises 11288 ENGINE_REMOTENOTAUTH with the user and the
// database (the client adds the server) before anything of it ran, so it
// changes nothing. SQL statements run in the client over the record
// requests: an UPDATE by a user without the modify right is refused at its
// first record, before any row changed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/remote/rights.h"

namespace engine {
class TDataDirectory;
}

namespace engine::remote {

struct TServerSession;

// The rights a request needs: every bit of the result, except
// kRightWriteBlob, where one of its two is enough; 0 needs none. Requests
// not known here need every right.
std::uint8_t RequiredRights(std::uint16_t code);

// A database open in a session: the name it is served under and the
// session user's rights on it.
struct TDatabaseGrant {
  std::string name;
  std::uint8_t rights = 0;
};

// Raises 11288 when the request running in `session` needs rights its user
// lacks on `database` (a database the session did not open through the
// server has none).
void CheckRequestRights(const TServerSession& session, const TDataDirectory& database);

// Raises 11288 when the session's user may not take a record lock in
// `database` (the modify right).
void CheckLockRights(const TServerSession& session, const TDataDirectory& database);

// Raises 11288 when the session's user may not open a table of `database`
// exclusively.
void CheckExclusiveOpenRights(const TServerSession& session, const TDataDirectory& database);

// Raises 11288 for the database `name` when `rights` does not let a user
// open it.
void CheckOpenRights(const TServerSession& session, const std::string& name, std::uint8_t rights);

}  // namespace engine::remote
