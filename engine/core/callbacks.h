// The routines the engine calls back in its callers (the SQL engine and the
// dataset layer): password and login questions, trace lines, progress and
// log lines of long table operations, the data-lost question of
// restructuring, and the record-sort callbacks of grouping.
//
// Each slot is a std::function; the caller's owner object is whatever the
// function captures. An empty slot means "not set": the engine then does
// what it does without a caller (no question asked, no report made).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TDataCursor;

// Why restructuring could not carry a record or value over.
enum class TDataLossCause : std::uint8_t {
  dlUnknown = 0,            // appending a record failed with any other error
  dlKeyViolation = 1,       // a unique key is taken; context: the index name
  dlValidityCheckFail = 2,  // minimum, maximum or required check; context: the field name
  dlFieldDeletion = 3,      // the old field has no field with its number; context: its name
  dlFieldConversion = 4,    // a value does not fit the new type, size or decimals; context: its name
};

// ---- Session callbacks ----------------------------------------------------

// Asked for the remote user name and password (each at most 255
// characters; longer answers are cut by the caller). True: try them; false:
// give up.
using TRemoteLoginCallback = std::function<bool(std::string& user_name, std::string& password)>;
// One trace line of the remote client; always answers true.
using TRemoteTraceCallback = std::function<bool(std::string_view line)>;

// ---- Cursor callbacks -----------------------------------------------------

// The table is encrypted and the session lacks its password. True: the
// session may hold it now, look again; false: give up.
using TPasswordRequestCallback = std::function<bool(TDataCursor& cursor)>;
// Step text and percentage of a repair or upgrade.
using TSteppedProgressCallback =
    std::function<bool(TDataCursor& cursor, std::string_view step, std::uint16_t percent)>;
// One log line of a repair or upgrade.
using TLogCallback = std::function<bool(TDataCursor& cursor, std::string_view line)>;
// Percentage of an index build, optimise or restructure.
using TProgressCallback = std::function<bool(TDataCursor& cursor, std::uint16_t percent)>;
// A value or record is about to be lost. `continue_restructure` starts true
// and `stop_asking` false; setting stop_asking makes the last answer hold
// for every later loss.
using TDataLostCallback =
    std::function<void(TDataCursor& cursor, TDataLossCause cause, std::string_view context,
                       bool& continue_restructure, bool& stop_asking)>;

// The cursor's slots, in the order of the table component's events. Index,
// copy, import and export progress are never set by this system.
struct TCursorCallbacks {
  TPasswordRequestCallback password_request;
  TSteppedProgressCallback repair_progress;
  TLogCallback repair_log;
  TSteppedProgressCallback upgrade_progress;
  TLogCallback upgrade_log;
  TProgressCallback index_progress;
  TProgressCallback copy_progress;
  TProgressCallback optimize_progress;
  TProgressCallback restructure_progress;
  TDataLostCallback data_lost;
  TProgressCallback import_progress;
  TProgressCallback export_progress;

  // Every slot empty (the cursor's close does this).
  void Clear() { *this = TCursorCallbacks{}; }
};

// ---- Record sort callbacks ------------------------------------------------
// Each receives the caller's data first and record buffers as they lie in
// the sort's buffers.

// Starts a group (`start` true: `a` is the previous group record or, for
// the first record, the record itself; `b` opens the new group) or adds
// record `a` into the group record `b` (`start` false).
using TCombineRecordsCallback =
    std::function<void(void* caller_data, bool start, std::uint8_t* a, std::uint8_t* b)>;
// Completes a group record (averages and the like) before it is judged.
// `flag` is always 0 and `same` is `record` again.
using TFinishGroupCallback =
    std::function<void(void* caller_data, std::uint8_t flag, std::uint8_t* record, std::uint8_t* same)>;
// Whether to keep a finished group record (false takes it back out).
using TKeepRecordCallback =
    std::function<bool(void* caller_data, std::uint8_t flag, std::uint8_t* record, std::uint8_t* same)>;

}  // namespace engine
