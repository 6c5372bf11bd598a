// The server's side of the table maintenance requests: creating, deleting,
// renaming, emptying, restructuring, optimizing, verifying, repairing and
// upgrading tables. Their wire forms are described where the client sends
// them (engine/core/remote/client_create_table.cpp,
// client_restructure.cpp, client_verify.cpp).
//
// Each request names a cursor the client made with CREATECURSOR; the
// server runs the local operation on that cursor in the session's engine.
// The client has checked its cursor (closed, exclusive, writable) before it
// sent anything, so the server's cursor takes the request's table name and
// in-memory flag and is made exclusive and writable for the operation; its
// own settings come back when the request ends.
//
// While the operation runs, its progress, log lines and data-lost questions
// go to the client as server callbacks (reply code 11284, the kind first):
//   2 repair progress  text, u16 percent      3 repair log    text
//   6 optimize progress u16 percent           7 restructure progress u16
//   8 data lost  u8 cause, text, u8 continue, u8 stop asking; the client
//     answers CALLBACKRESPONSE with the two flags (one byte each)
//   9 upgrade progress text, u16 percent      10 upgrade log  text
// and only those the client asked for. Without a channel to the client
// nothing is sent and every loss is accepted.
//
// Table names reach file names: a name (or a new name) with a folder
// separator, a drive colon or ".." is refused before anything runs.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/remote/server/server_cursor.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"

namespace engine::remote {

namespace {

// Callback kinds of the table operations.
enum TCallbackKind : std::uint16_t {
  kRepairProgress = 2,
  kRepairLog = 3,
  kOptimizeProgress = 6,
  kRestructureProgress = 7,
  kDataLost = 8,
  kUpgradeProgress = 9,
  kUpgradeLog = 10,
};

std::string_view Cut(std::string_view text) { return text.substr(0, kMaxShortText); }

// ---- The cursor of a request -------------------------------------------------------------

// The server's cursor set up for one table request, its own settings given
// back when the request ends (the operations leave it closed).
class TRequestCursor {
 public:
  TRequestCursor(TServerSession& session, std::uint32_t handle, std::string_view name, bool in_memory,
                 bool temporary = false)
      : cursor_(CursorOf(session, handle)),
        name_(cursor_.TableName()),
        in_memory_(cursor_.InMemory()),
        exclusive_(cursor_.Exclusive()),
        read_only_(cursor_.ReadOnly()),
        temporary_(cursor_.Temporary()) {
    CheckTableName(name);
    cursor_.CheckClosed();
    cursor_.SetTableName(name);
    cursor_.SetInMemory(in_memory);
    cursor_.SetExclusive(true);
    cursor_.SetReadOnly(false);
    cursor_.SetTemporary(temporary);
  }
  ~TRequestCursor() {
    try {
      cursor_.SetTableName(name_);
      cursor_.SetInMemory(in_memory_);
      cursor_.SetExclusive(exclusive_);
      cursor_.SetReadOnly(read_only_);
      cursor_.SetTemporary(temporary_);
    } catch (...) {
      // Still open after a failure: the client's next OPENCURSOR or
      // CLOSECURSOR sets it right.
    }
  }
  TRequestCursor(const TRequestCursor&) = delete;
  TRequestCursor& operator=(const TRequestCursor&) = delete;

  TDataCursor& operator*() const { return cursor_; }
  TDataCursor* operator->() const { return &cursor_; }

 private:
  TDataCursor& cursor_;
  std::string name_;
  bool in_memory_;
  bool exclusive_;
  bool read_only_;
  bool temporary_;
};

// ---- Callbacks to the client --------------------------------------------------------------

// Sends the callbacks of one request through the session's channel (looked
// up at each call: the connection sets it while the request runs).
class TClientCallbacks {
 public:
  explicit TClientCallbacks(TServerSession& session) : session_(session) {}

  void Progress(std::uint16_t kind, std::uint16_t percent) {
    if (!Begin(kind)) return;
    frame_.WriteU16(percent);
    session_.callback->Send(frame_, nullptr);
  }
  void SteppedProgress(std::uint16_t kind, std::string_view step, std::uint16_t percent) {
    if (!Begin(kind)) return;
    frame_.WriteText(Cut(step));
    frame_.WriteU16(percent);
    session_.callback->Send(frame_, nullptr);
  }
  void Log(std::uint16_t kind, std::string_view line) {
    if (!Begin(kind)) return;
    frame_.WriteText(Cut(line));
    session_.callback->Send(frame_, nullptr);
  }
  // Asks the client; its answer replaces both flags.
  void DataLost(TDataLossCause cause, std::string_view context, bool& continue_restructure, bool& stop_asking) {
    if (!Begin(kDataLost)) return;
    frame_.WriteU8(static_cast<std::uint8_t>(cause));
    frame_.WriteText(Cut(context));
    frame_.WriteBool(continue_restructure);
    frame_.WriteBool(stop_asking);
    TParamReader answer;
    session_.callback->Send(frame_, &answer);
    continue_restructure = answer.ReadBool();
    stop_asking = answer.ReadBool();
  }

 private:
  bool Begin(std::uint16_t kind) {
    if (session_.callback == nullptr) return false;
    frame_.Begin(ENGINE_REMOTECALLBACK);
    frame_.WriteU16(kind);
    return true;
  }

  TServerSession& session_;
  TFrameBuilder frame_;
};

// The handlers a request installs on its cursor, emptied when it ends.
class THandlersHold {
 public:
  explicit THandlersHold(TDataCursor& cursor) : cursor_(cursor) {}
  ~THandlersHold() {
    cursor_.SetRepairProgressHandler(nullptr);
    cursor_.SetRepairLogHandler(nullptr);
    cursor_.SetUpgradeProgressHandler(nullptr);
    cursor_.SetUpgradeLogHandler(nullptr);
    cursor_.SetOptimizeProgressHandler(nullptr);
    cursor_.SetRestructureProgressHandler(nullptr);
    cursor_.SetDataLostHandler(nullptr);
  }
  THandlersHold(const THandlersHold&) = delete;
  THandlersHold& operator=(const THandlersHold&) = delete;

 private:
  TDataCursor& cursor_;
};

TProgressCallback ProgressTo(TClientCallbacks& callbacks, std::uint16_t kind) {
  return [&callbacks, kind](TDataCursor&, std::uint16_t percent) {
    callbacks.Progress(kind, percent);
    return true;
  };
}

TSteppedProgressCallback SteppedProgressTo(TClientCallbacks& callbacks, std::uint16_t kind) {
  return [&callbacks, kind](TDataCursor&, std::string_view step, std::uint16_t percent) {
    callbacks.SteppedProgress(kind, step, percent);
    return true;
  };
}

TLogCallback LogTo(TClientCallbacks& callbacks, std::uint16_t kind) {
  return [&callbacks, kind](TDataCursor&, std::string_view line) {
    callbacks.Log(kind, line);
    return true;
  };
}

// ---- Definitions ------------------------------------------------------------------------

// The fields, indexes and text-index settings of CREATETABLE and
// RESTRUCTURETABLE, up to allow-empty-primary-index.
struct TDefinitionParams {
  std::vector<TEngineFieldDesc> fields;
  std::uint8_t secondary_index_count = 0;
  std::array<TEngineIndexDesc, kIndexSlotCount> indexes{};
  std::optional<std::vector<std::string>> stop_words;
  TCharSet space_chars;
  TCharSet include_chars;
  bool allow_empty_primary = true;
};

TDefinitionParams ReadDefinitionParams(TParamReader& request) {
  TDefinitionParams definition;
  const std::uint16_t field_count = request.ReadU16();
  // Each descriptor is a parameter of its own: a count the request cannot
  // hold is refused before anything is reserved.
  if (field_count > request.BytesLeft() / sizeof(TEngineFieldDesc)) BadRequest("malformed field descriptors");
  definition.fields.resize(field_count);
  for (TEngineFieldDesc& field : definition.fields) request.ReadExact(&field, sizeof field);

  definition.secondary_index_count = request.ReadU8();
  // The definition checks refuse more than 30; more than the slots before
  // the text index cannot even be read.
  if (definition.secondary_index_count >= kTextIndexSlot) BadRequest("malformed index descriptors");
  for (std::size_t slot = 0; slot <= definition.secondary_index_count; ++slot) {
    request.ReadExact(&definition.indexes[slot], sizeof(TEngineIndexDesc));
  }

  // A client that took this server for one before 3.04 sends neither the
  // text index nor its settings: the next parameter is then the one-byte
  // allow-empty-primary-index flag.
  TEngineIndexDesc text_index{};
  const std::size_t length = request.ReadParam(&text_index, sizeof text_index);
  if (length == 1) {
    definition.allow_empty_primary = reinterpret_cast<const std::uint8_t*>(&text_index)[0] != 0;
    return definition;
  }
  if (length != sizeof text_index) BadRequest("malformed text index descriptor");
  definition.indexes[kTextIndexSlot] = text_index;

  std::int32_t word_count = 0;
  request.ReadExact(&word_count, sizeof word_count);
  if (word_count < -1 || (word_count > 0 && static_cast<std::size_t>(word_count) > request.BytesLeft() / 4)) {
    BadRequest("malformed stop word list");
  }
  if (word_count >= 0) {
    definition.stop_words.emplace();
    definition.stop_words->reserve(static_cast<std::size_t>(word_count));
    for (std::int32_t i = 0; i < word_count; ++i) definition.stop_words->push_back(request.ReadText());
  }
  definition.space_chars = TextToCharSet(request.ReadText());
  definition.include_chars = TextToCharSet(request.ReadText());
  definition.allow_empty_primary = request.ReadBool();
  return definition;
}

// ---- The requests --------------------------------------------------------------------------

void CreateTableRequest(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const bool temporary = request.ReadBool();
  TCreateTableParams params;
  params.language_id = request.ReadU16();
  params.sort_id = request.ReadU16();
  params.user_major_version = request.ReadU16();
  params.user_minor_version = request.ReadU16();
  params.encrypted = request.ReadBool();
  params.password = request.ReadText();
  params.description = request.ReadText();
  params.blob_block_size = request.ReadU16();
  TDefinitionParams definition = ReadDefinitionParams(request);
  params.fields = std::move(definition.fields);
  params.secondary_index_count = definition.secondary_index_count;
  params.indexes = definition.indexes;
  params.stop_words = std::move(definition.stop_words);
  params.space_chars = definition.space_chars;
  params.include_chars = definition.include_chars;
  params.allow_empty_primary = definition.allow_empty_primary;
  params.overwrite = request.ReadBool();

  const TRequestCursor cursor(session, handle, name, in_memory, temporary);
  CreateTable(*cursor, params);
}

void DeleteTableRequest(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const TRequestCursor cursor(session, handle, name, in_memory);
  DeleteTable(*cursor);
}

void RenameTableRequest(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const std::string new_name = request.ReadText();
  // The local form takes a qualified new name as a place to move the files
  // to; a client may only rename inside the database.
  CheckTableName(new_name);
  const TRequestCursor cursor(session, handle, name, in_memory);
  RenameTable(*cursor, new_name);
}

void EmptyTableRequest(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  // The client's cursor is open: so is this one, as the client opened it.
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  EmptyTable(cursor);
  WriteCursorPosition(cursor, reply);
}

void RestructureTableRequest(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  TDataCursor::TRestructureDefinition restructure;
  restructure.language_id = request.ReadU16();
  restructure.sort_id = request.ReadU16();
  restructure.user_major_version = request.ReadU16();
  restructure.user_minor_version = request.ReadU16();
  restructure.encrypted = request.ReadBool();
  restructure.password = request.ReadText();
  restructure.description = request.ReadText();
  restructure.blob_block_size = request.ReadU16();
  TDefinitionParams definition = ReadDefinitionParams(request);
  restructure.fields = std::move(definition.fields);
  restructure.secondary_index_count = definition.secondary_index_count;
  restructure.indexes = definition.indexes;
  restructure.keep_stop_words = !definition.stop_words.has_value();
  if (definition.stop_words) restructure.stop_words = std::move(*definition.stop_words);
  restructure.space_chars = definition.space_chars;
  restructure.include_chars = definition.include_chars;
  restructure.allow_empty_primary = definition.allow_empty_primary;
  request.ReadExact(&restructure.last_auto_inc, sizeof restructure.last_auto_inc);
  restructure.no_backup = request.ReadBool();
  const bool progress_wanted = request.ReadBool();
  const bool data_lost_wanted = request.ReadBool();

  const TRequestCursor cursor(session, handle, name, in_memory);
  const THandlersHold hold(*cursor);
  TClientCallbacks callbacks(session);
  if (progress_wanted) cursor->SetRestructureProgressHandler(ProgressTo(callbacks, kRestructureProgress));
  if (data_lost_wanted) {
    cursor->SetDataLostHandler([&callbacks](TDataCursor&, TDataLossCause cause, std::string_view context,
                                            bool& continue_restructure, bool& stop_asking) {
      callbacks.DataLost(cause, context, continue_restructure, stop_asking);
    });
  }
  const TDataCursor::TRestructureResult result = cursor->RestructureTable(restructure);
  reply.WriteU8(static_cast<std::uint8_t>(result.way));
  reply.WriteBool(result.stopped);
  reply.WriteParam(&result.losses, sizeof result.losses);
}

void OptimizeTableRequest(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const std::string index_name = request.ReadText();
  const bool no_backup = request.ReadBool();
  const bool progress_wanted = request.ReadBool();

  const TRequestCursor cursor(session, handle, name, in_memory);
  const THandlersHold hold(*cursor);
  TClientCallbacks callbacks(session);
  if (progress_wanted) cursor->SetOptimizeProgressHandler(ProgressTo(callbacks, kOptimizeProgress));
  cursor->OptimizeTable(index_name, no_backup);
}

void RepairTableRequest(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const bool verify_only = request.ReadBool();
  const bool upgrade_mode = request.ReadBool();
  const bool progress_wanted = request.ReadBool();
  const bool log_wanted = request.ReadBool();
  // Sent by clients that know this server is 3.08 or later.
  const bool force_rebuild = request.BytesLeft() > 0 && request.ReadBool();

  const TRequestCursor cursor(session, handle, name, in_memory);
  const THandlersHold hold(*cursor);
  TClientCallbacks callbacks(session);
  if (progress_wanted) cursor->SetRepairProgressHandler(SteppedProgressTo(callbacks, kRepairProgress));
  if (log_wanted) cursor->SetRepairLogHandler(LogTo(callbacks, kRepairLog));
  const bool sound =
      cursor->VerifyOrRepairTable(verify_only, upgrade_mode, progress_wanted, log_wanted, force_rebuild);
  reply.WriteU8(sound ? 1 : 0);
}

void UpgradeTableRequest(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  const std::string name = request.ReadText();
  const bool in_memory = request.ReadBool();
  const bool progress_wanted = request.ReadBool();
  const bool log_wanted = request.ReadBool();

  const TRequestCursor cursor(session, handle, name, in_memory);
  const THandlersHold hold(*cursor);
  TClientCallbacks callbacks(session);
  // The repair that ends an upgrade reports through these too.
  if (progress_wanted) cursor->SetUpgradeProgressHandler(SteppedProgressTo(callbacks, kUpgradeProgress));
  if (log_wanted) cursor->SetUpgradeLogHandler(LogTo(callbacks, kUpgradeLog));
  cursor->UpgradeTable(progress_wanted, log_wanted);
}

}  // namespace

bool ServeTableRequest(TServerSession& session, const TServerOptions& /*options*/, std::uint16_t code,
                       TParamReader& request, TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_CREATETABLE:
      CreateTableRequest(session, request);
      return true;
    case REQUEST_DELETETABLE:
      DeleteTableRequest(session, request);
      return true;
    case REQUEST_RENAMETABLE:
      RenameTableRequest(session, request);
      return true;
    case REQUEST_EMPTYTABLE:
      EmptyTableRequest(session, request, reply);
      return true;
    case REQUEST_RESTRUCTURETABLE:
      RestructureTableRequest(session, request, reply);
      return true;
    case REQUEST_OPTIMIZETABLE:
      OptimizeTableRequest(session, request);
      return true;
    case REQUEST_REPAIRTABLE:
      RepairTableRequest(session, request, reply);
      return true;
    case REQUEST_UPGRADETABLE:
      UpgradeTableRequest(session, request);
      return true;
    default:
      return false;
  }
}

}  // namespace engine::remote
