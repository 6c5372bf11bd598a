// Rights of the server's requests (the bits and what they allow: server_rights.h).
#include "engine/core/remote/server/server_rights.h"

#include "engine/base/errors.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

// Maps each request code to the rights byte it needs and compares such bytes with what the
// session's user holds, raising an engine error on a shortfall. RequiredRights looks only at the
// code. CheckRequestRights takes the needed byte from session.request_rights, so that field must
// be set for the running request before the check. The lock and exclusive-open checks pass fixed
// masks through the same CheckRights, while CheckOpenRights tests a byte handed to it and reads no
// grant.
std::uint8_t RequiredRights(std::uint16_t code) {
  switch (code) {
    // The session itself, and giving things back.
    case REQUEST_LOGIN:
    case REQUEST_LOGOUT:
    case REQUEST_SESSIONPARAMS:
    case REQUEST_GETUSER:
    case REQUEST_TXNOUTCOME:
    case REQUEST_ADDPASSWORD:
    case REQUEST_DELPASSWORD:
    case REQUEST_DELALLPASSWORDS:
    case REQUEST_CLOSEDATADIR:
    case REQUEST_CLOSECURSOR:
    case REQUEST_FREECURSOR:
    case REQUEST_FREEBLOB:
    case REQUEST_FREEALLBLOBS:
    case REQUEST_DROPFILTER:
    case REQUEST_DEACTIVATEFILTER:
    case REQUEST_WRITEUNLOCKRECORD:
    case REQUEST_CANCELRECORD:
      return 0;
    // Reading (OPENDATADIR is checked by the database's name).
    case REQUEST_OPENDATADIR:
    case REQUEST_GETTABLENAMES:
    case REQUEST_TABLEEXISTS:
    case REQUEST_COMMITTXN:
    case REQUEST_ROLLBACKTXN:
    case REQUEST_CREATECURSOR:
    case REQUEST_OPENCURSOR:
    case REQUEST_OPENCURSORS:
    case REQUEST_QUERYBLOCK:
    case REQUEST_CLONECURSOR:
    case REQUEST_REFRESH:
    case REQUEST_SUPPRESSAUTOINC:
    case REQUEST_GETDATAHEADER:
    case REQUEST_TEXTINDEXPARAMS:
    case REQUEST_SETTOBEGIN:
    case REQUEST_SETTOEND:
    case REQUEST_SETTORECNO:
    case REQUEST_SETTOCURSOR:
    case REQUEST_GETNEXTRECORD:
    case REQUEST_GETPRIORRECORD:
    case REQUEST_READRECORDBLOCK:
    case REQUEST_READABSOLUTERECORDBLOCK:
    // Read is enough for the code alone; taking a record lock is tested apart, by CheckLockRights.
    case REQUEST_GETCURRECORD:
    case REQUEST_CLONECURRECORD:
    case REQUEST_FLUSHBUFFERS:
    case REQUEST_SETINDEXNAME:
    case REQUEST_FIND:
    case REQUEST_SETRANGE:
    case REQUEST_RESETRANGE:
    case REQUEST_SETTOBOOKMARK:
    case REQUEST_OPENBLOB:
    case REQUEST_GETBLOB:
    case REQUEST_GETBLOBSIZE:
    case REQUEST_ADDEXPRFILTER:
    case REQUEST_ADDCALLBACKFILTER:
    case REQUEST_ACTIVATEFILTER:
    case REQUEST_GETFILTEROPTIMIZELEVEL:
      return kRightRead;
    // Records.
    case REQUEST_APPENDRECORD:
      return kRightCreate;
    case REQUEST_MODIFYRECORD:
    // A transaction holds its tables' write byte until it ends.
    case REQUEST_STARTTXN:
      return kRightModify;
    case REQUEST_PUTBLOB:
    case REQUEST_TRUNCATEBLOB:
      return kRightWriteBlob;
    case REQUEST_DELETERECORD:
    case REQUEST_EMPTYTABLE:
      return kRightDelete;
    // Tables.
    case REQUEST_CREATETABLE:
    case REQUEST_DELETETABLE:
    case REQUEST_RENAMETABLE:
      return kRightTables;
    case REQUEST_RESTRUCTURETABLE:
    case REQUEST_UPGRADETABLE:
    case REQUEST_ADDSECONDARYINDEX:
    case REQUEST_DELETEINDEX:
      return kRightStructure;
    case REQUEST_OPTIMIZETABLE:
    case REQUEST_REPAIRTABLE:
      return kRightMaintenance;
    default:
      // A code without a case of its own demands every bit, so a new request stays closed to users
      // with partial rights until it is listed above.
      return kRightsAll;
  }
}

namespace {

[[noreturn]] void NotAuthorized(const TServerSession& session, const std::string& database) {
  SignalEngineError(ENGINE_REMOTENOTAUTH, {.user = session.user, .database = database});
}

// Raises 11288 unless the user holds `needed` on `database`: every bit of
// it, or one of them for the either-or sets.
void CheckRights(const TServerSession& session, const TDataDirectory& database, std::uint8_t needed) {
  const auto found = session.grants.find(&database);
  // Without a grant there is no served name to report, so the error carries an empty database
  // name. NotAuthorized does not return, which keeps the uses of found below valid.
  if (found == session.grants.end()) NotAuthorized(session, {});
  const std::uint8_t held = found->second.rights & needed;
  // The either-or sets are recognised by their exact value: a mask that adds another bit to one of
  // them would again need every bit.
  const bool any = needed == kRightWriteBlob || needed == kRightExclusive;
  // With rights 3 (read and create), a blob write needing 2 or 4 keeps 3 & 6 = 2 and passes; a
  // modification needing 4 keeps 0 and is refused.
  const bool allowed = any ? held != 0 : held == needed;
  if (!allowed) NotAuthorized(session, found->second.name);
}

}  // namespace

void CheckRequestRights(const TServerSession& session, const TDataDirectory& database) {
  // Leaves before the grant lookup, which would refuse a database without an entry even when
  // nothing is needed.
  if (session.request_rights == 0) return;
  CheckRights(session, database, session.request_rights);
}

void CheckLockRights(const TServerSession& session, const TDataDirectory& database) {
  CheckRights(session, database, kRightModify);
}

void CheckExclusiveOpenRights(const TServerSession& session, const TDataDirectory& database) {
  CheckRights(session, database, kRightExclusive);
}

// Works from the name and byte alone, so it can run before the session has a grant for the
// database.
void CheckOpenRights(const TServerSession& session, const std::string& name, std::uint8_t rights) {
  if ((rights & kRightRead) == 0) NotAuthorized(session, name);
}

}  // namespace engine::remote
