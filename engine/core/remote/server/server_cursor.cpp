// The server's side of the cursor lifecycle, the table values a cursor
// reports and the position every cursor request starts from. The wire forms
// are described where the client sends them: the position prefix and block
// in engine/core/remote/remote_cursor_exchange.cpp, the lifecycle requests and the
// open block in engine/core/remote/remote_cursor_lifecycle.cpp.
#include "engine/core/remote/server/server_cursor.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/compression.h"
#include "engine/files/text/words.h"

namespace engine::remote {

// (An element of GETNEXTRECORD, whose prefix would say "before the first".)
std::vector<std::uint8_t> FirstRecordElement(TDataCursor& cursor) {
  std::vector<std::uint8_t> first;
  cursor.SetToBegin();
  cursor.StepRecords(true, 1, nullptr, [&](TEngineErrorCode result) {
    const TPositionWriter position(cursor);
    const std::size_t record_size = result == 0 ? cursor.RecordSize() : 0;
    first.resize((4 + 2) + position.Size() + 4 + record_size);
    const std::uint8_t code[2] = {static_cast<std::uint8_t>(result), static_cast<std::uint8_t>(result >> 8)};
    std::uint8_t* at = PutWireParam(first.data(), code, sizeof code);
    at = position.Put(at);
    PutWireParam(at, cursor.GetRecordBuffer(), record_size);
  });
  return first;
}

namespace {

// The widest key a position prefix carries.
constexpr std::size_t kPrefixKeyCapacity = 523;

std::uint32_t AddCursor(TServerSession& session, std::unique_ptr<TDataCursor> cursor) {
  const std::uint32_t handle = session.next_handle++;
  session.cursors[handle] = std::move(cursor);
  return handle;
}

void CreateCursor(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataDirectory& database = DatabaseOf(session, request.ReadU32());
  reply.WriteU32(AddCursor(session, std::make_unique<TDataCursor>(database)));
}

void OpenCursor(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  const std::uint32_t handle = request.ReadU32();
  const std::string table_name = request.ReadText();
  const bool exclusive = request.ReadBool();
  const bool read_only = request.ReadBool();
  const bool in_memory = request.ReadBool();
  // From 3.28 a client says which state of the table it holds, and handle 0
  // asks for a new cursor on the database that follows.
  std::optional<std::uint64_t> offered;
  if (request.BytesLeft() > 0) offered = static_cast<std::uint64_t>(request.ReadI64());
  std::unique_ptr<TDataCursor> made;
  std::optional<std::uint8_t> index_number;
  if (handle == 0) {
    if (!offered) BadRequest("unknown cursor handle");
    made = std::make_unique<TDataCursor>(DatabaseOf(session, request.ReadU32()));
    // From 3.29: the index to make current with the open.
    if (request.BytesLeft() > 0) index_number = request.ReadU8();
  }
  TDataCursor& cursor = made ? *made : CursorOf(session, handle);
  CheckTableName(table_name);
  if (exclusive) CheckExclusiveOpenRights(session, cursor.Directory());
  cursor.SetTableName(table_name);
  cursor.SetExclusive(exclusive);
  cursor.SetReadOnly(read_only);
  cursor.SetInMemory(in_memory);
  cursor.Open();
  if (index_number) cursor.SetIndexNumber(*index_number);
  // A cursor made here is the session's once it opened; a failed open
  // leaves nothing behind.
  if (made) reply.WriteU32(AddCursor(session, std::move(made)));
  WriteOpenBlock(session, cursor, reply, offered);
}

// Several opens in one request (wire form in client_open_ahead.cpp). A
// table that does not open (missing, no rights, unknown index) is reported
// as not opened and leaves nothing behind; the others go on.
void OpenCursors(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataDirectory& database = DatabaseOf(session, request.ReadU32());
  const std::uint32_t count = request.ReadU32();
  if (count > kMaxOpensAhead) BadRequest("too many opens in one request");
  // The whole request is read before anything opens: a short one opens
  // nothing.
  struct TWanted {
    std::string table_name;
    bool read_only;
    std::uint64_t offered;
    std::string index_name;
  };
  std::vector<TWanted> wanted;
  for (std::uint32_t i = 0; i < count; ++i) {
    TWanted table;
    table.table_name = request.ReadText();
    table.read_only = request.ReadBool();
    table.offered = static_cast<std::uint64_t>(request.ReadI64());
    table.index_name = request.ReadText();
    wanted.push_back(std::move(table));
  }
  TFrameBuilder block;
  for (const auto& [table_name, read_only, offered, index_name] : wanted) {
    std::uint32_t handle = 0;
    bool state_present = false;
    std::vector<std::uint8_t> first;
    try {
      CheckTableName(table_name);
      auto made = std::make_unique<TDataCursor>(database);
      made->SetTableName(table_name);
      made->SetReadOnly(read_only);
      made->Open();
      if (!index_name.empty()) made->SetIndexName(index_name);
      state_present = made->Table()->UseCount() == 1;
      block.Begin(0);
      WriteOpenBlock(session, *made, block, offered);
      block.End(false);
      first = FirstRecordElement(*made);
      handle = AddCursor(session, std::move(made));
    } catch (const std::exception&) {
      // Not opened: nothing of it stays (its own open will tell why).
      reply.WriteBool(false);
      continue;
    }
    reply.WriteBool(true);
    reply.WriteU32(handle);
    reply.WriteBool(state_present);
    const std::span<const std::uint8_t> frame = block.Frame();
    reply.WriteParam(frame.data() + kFrameHeaderSize, frame.size() - kFrameHeaderSize);
    reply.WriteParam(first.data(), first.size());
  }
}

// QUERYBLOCK (wire form in engine/core/remote/remote_cursor_query.cpp): a
// query's cursor opened (or named), its filter added active, its first
// block read, and the cursor freed when that block reached the view's end
// and the client lets it go. A request that fails leaves nothing of it
// behind: the cursor goes (made here or named), so both ends agree that
// the server holds no cursor for it.
void QueryBlock(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  const std::uint8_t parts = request.ReadU8();
  std::uint32_t handle = 0;
  if ((parts & kQueryBlockOpens) != 0) {
    const std::string table_name = request.ReadText();
    const bool read_only = request.ReadBool();
    auto made = std::make_unique<TDataCursor>(DatabaseOf(session, request.ReadU32()));
    const std::uint8_t index_number = request.ReadU8();
    const auto layout = static_cast<std::uint64_t>(request.ReadI64());
    const auto offered = static_cast<std::uint64_t>(request.ReadI64());
    CheckTableName(table_name);
    made->SetTableName(table_name);
    made->SetReadOnly(read_only);
    made->Open();
    // The client prepared its filter and reads its records in the layout it
    // holds: another one (the table restructured meanwhile) is not read, and
    // the client runs its query again from the table's new state.
    if (made->Table()->FieldLayoutStamp() != layout) {
      reply.WriteU8(1);
      return;
    }
    made->SetIndexNumber(index_number);
    TDataCursor& cursor = *made;
    handle = AddCursor(session, std::move(made));
    try {
      reply.WriteU8(0);
      reply.WriteU32(handle);
      // Whether the table state is in the open block (WriteOpenBlock):
      // the client may count cursors of the table that it has not sent.
      reply.WriteBool(cursor.Table()->UseCount() == 1);
      WriteOpenBlock(session, cursor, reply, offered);
    } catch (...) {
      session.cursors.erase(handle);
      throw;
    }
  } else {
    handle = request.ReadU32();
  }
  TDataCursor& cursor = CursorOf(session, handle);
  try {
    if ((parts & kQueryBlockFilters) != 0) AddExpressionFilterTo(cursor, request, reply);
    SeatCursorAt(cursor, request);
    const TEngineErrorCode result = ReadBlockAt(cursor, request, reply);
    const bool freed = (parts & kQueryBlockFrees) != 0 && result != 0;
    reply.WriteBool(freed);
    if (freed) session.cursors.erase(handle);
  } catch (...) {
    session.cursors.erase(handle);
    throw;
  }
}

void CloneCursor(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = SeatCursor(session, request);
  std::unique_ptr<TDataCursor> clone = cursor.Clone();
  TDataCursor& added = *clone;
  reply.WriteU32(AddCursor(session, std::move(clone)));
  WriteOpenBlock(session, added, reply);
}

void FreeCursor(TServerSession& session, TParamReader& request) {
  const std::uint32_t handle = request.ReadU32();
  CursorOf(session, handle);
  // Taken out of the map first: the cursor's destructor may raise nothing,
  // and the handle is gone whatever it does.
  std::unique_ptr<TDataCursor> cursor = std::move(session.cursors[handle]);
  session.cursors.erase(handle);
}

void DataHeader(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  const std::string table_name = request.ReadText();
  const bool in_memory = request.ReadBool();
  CheckTableName(table_name);
  if (!cursor.Active()) {
    cursor.SetTableName(table_name);
    cursor.SetInMemory(in_memory);
  }
  const auto header = cursor.GetDataHeader();
  reply.WriteParam(header.data(), header.size());
}

void TextIndexParams(TServerSession& session, TParamReader& request, TFrameBuilder& reply) {
  TDataCursor& cursor = CursorOf(session, request.ReadU32());
  const TLanguageStringList& words = cursor.GetStopWords();
  reply.WriteU32(static_cast<std::uint32_t>(words.Count()));
  for (const auto& item : words.Items()) reply.WriteText(item.text);
  reply.WriteText(CharSetToText(cursor.GetSpaceChars()));
  reply.WriteText(CharSetToText(cursor.GetIncludeChars()));
}

}  // namespace

TDataDirectory& DatabaseOf(TServerSession& session, std::uint32_t handle) {
  auto found = session.databases.find(handle);
  if (found == session.databases.end()) BadRequest("unknown database handle");
  CheckRequestRights(session, *found->second);
  if (session.request_rights != 0) CheckWorkNotLost(session, *found->second);
  return *found->second;
}

TDataCursor& CursorOf(TServerSession& session, std::uint32_t handle) {
  auto found = session.cursors.find(handle);
  if (found == session.cursors.end() || !found->second) BadRequest("unknown cursor handle");
  CheckRequestRights(session, found->second->Directory());
  if (session.request_rights != 0) CheckWorkNotLost(session, found->second->Directory());
  return *found->second;
}

TDataCursor& SeatCursor(TServerSession& session, TParamReader& request) {
  return SeatCursorAt(CursorOf(session, request.ReadU32()), request);
}

TDataCursor& SeatCursorAt(TDataCursor& cursor, TParamReader& request) {
  const std::span<const std::uint8_t> key = request.ReadSpan(kPrefixKeyCapacity);
  const bool bof = request.ReadBool();
  const bool eof = request.ReadBool();
  if (!cursor.Active()) return cursor;
  if (bof || eof) {
    if (bof && cursor.Bof() && eof == cursor.Eof()) return cursor;
    if (!bof && eof && cursor.Eof() && !cursor.Bof()) return cursor;
    // Before the first record, or after the last: wherever those records
    // are now.
    if (bof) {
      cursor.SetToBegin();
    } else {
      cursor.SetToEnd();
    }
    return cursor;
  }
  if (key.size() != cursor.GetBookmarkSize()) BadRequest("position key of the wrong size");
  // The key is used in place; the cursor compares and seeks only its own
  // key size of it, which the check above made the parameter's.
  if (!cursor.Bof() && !cursor.Eof()) {
    std::array<std::uint8_t, kPrefixKeyCapacity> current;
    cursor.GetBookmark(current.data());
    if (cursor.CompareBookmarks(current.data(), key.data()) == 0) return cursor;
  }
  // On the record of that key, or the nearest one when it went meanwhile.
  cursor.SetToBookmark(key.data(), false, false);
  return cursor;
}

TPositionWriter::TPositionWriter(TDataCursor& cursor)
    : cursor_(cursor), table_(cursor.Table()), key_size_(0) {
  if (table_ == nullptr) BadRequest("cursor not open");
  const TDataCursor& view = cursor;
  key_size_ = view.GetBookmarkSize();
  if (key_size_ > kPrefixKeyCapacity) BadRequest("key too wide");
}

std::uint8_t* TPositionWriter::Put(std::uint8_t* at) const {
  const TDataCursor& view = cursor_;
  const TDataFile& data = table_->DataFile();
  const double last_update = data.GetLastUpdated() + kLastUpdatedDelta;
  // The key goes after the numbers; the cursor reports them with it.
  std::uint8_t* const key = at + 6 * (4 + 4) + (4 + 8);
  PutWireU32(key, key_size_);
  std::memset(key + 4, 0, key_size_);
  const TCursorPositionNumbers numbers = view.GetPositionNumbers(key + 4);
  at = PutWireParamU32(at, static_cast<std::uint32_t>(numbers.record_number));
  at = PutWireParamU32(at, static_cast<std::uint32_t>(numbers.physical_record_number));
  at = PutWireParamU32(at, static_cast<std::uint32_t>(numbers.record_count));
  at = PutWireParamU32(at, static_cast<std::uint32_t>(data.GetRecordSlotCount()));
  at = PutWireParamU32(at, static_cast<std::uint32_t>(data.GetLastAutoInc()));
  at = PutWireParam(at, &last_update, sizeof last_update);
  at = PutWireParamU32(at, static_cast<std::uint32_t>(table_->GetRecordCount()));
  at += 4 + key_size_;
  at = PutWireParamU8(at, view.Bof() ? 1 : 0);
  return PutWireParamU8(at, view.Eof() ? 1 : 0);
}

void WriteCursorPosition(TDataCursor& cursor, TFrameBuilder& reply) {
  const TPositionWriter position(cursor);
  position.Put(reply.Extend(position.Size()));
}

void WriteOpenBlock(const TServerSession& session, TDataCursor& cursor, TFrameBuilder& reply,
                    std::optional<std::uint64_t> offered) {
  TDataTable& table = *cursor.Table();
  // The client reads the table state for the first cursor of the table
  // (see the open block in remote_cursor_lifecycle.cpp); both sides count
  // the same cursors, since every client cursor has its cursor here.
  if (table.UseCount() == 1) {
    // The state's parameters, stamped before they go (or stay).
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> lengths;
    // Grown, then copied into (a range insert here makes g++ 12 at -O3
    // see a write past an empty buffer that cannot happen).
    const auto add = [&](const void* data, std::size_t length) {
      const std::size_t at = bytes.size();
      bytes.resize(at + length);
      if (length != 0) std::memcpy(bytes.data() + at, data, length);
      lengths.push_back(length);
    };
    const std::uint8_t read_only = table.ReadOnly() ? 1 : 0;
    const std::uint8_t read_only_files = table.ReadOnlyFiles() ? 1 : 0;
    add(&read_only, 1);
    add(&read_only_files, 1);
    const TDataFile& data = table.DataFile();
    const auto header = data.CopyHeader();
    add(header.data(), header.size());
    for (std::uint16_t position = 1; position <= data.GetFieldCount(); ++position) {
      const TEngineFieldDesc desc = data.GetFieldDesc(position);
      add(&desc, sizeof desc);
    }
    add(&table.IndexFile().Header(), kIndexHeaderSize);
    const auto& blob_header = table.BlobFile().HeaderImage();
    add(blob_header.data(), blob_header.size());
    const bool held =
        offered && *offered != 0 && (*offered == kNoStateWanted || *offered == TableStateStamp(bytes));
    if (offered) reply.WriteU8(held ? 0 : 1);
    if (!held && session.version >= kPackedStateServerVersion) {
      const TCompressedBytes packed = CompressBuffer(bytes.data(), bytes.size());
      reply.WriteParam(packed.data(), packed.size());
    } else if (!held) {
      std::size_t at = 0;
      for (const std::size_t length : lengths) {
        reply.WriteParam(bytes.data() + at, length);
        at += length;
      }
    }
  }
  WriteCursorPosition(cursor, reply);
  reply.WriteU8(cursor.IndexNumber());
}

bool ServeCursorRequest(TServerSession& session, const TServerOptions& /*options*/, std::uint16_t code,
                        TParamReader& request, TFrameBuilder& reply) {
  switch (code) {
    case REQUEST_CREATECURSOR:
      CreateCursor(session, request, reply);
      return true;
    case REQUEST_OPENCURSOR:
      OpenCursor(session, request, reply);
      return true;
    case REQUEST_OPENCURSORS:
      OpenCursors(session, request, reply);
      return true;
    case REQUEST_QUERYBLOCK:
      QueryBlock(session, request, reply);
      return true;
    case REQUEST_CLOSECURSOR:
      CursorOf(session, request.ReadU32()).Close();
      return true;
    case REQUEST_FREECURSOR:
      FreeCursor(session, request);
      return true;
    case REQUEST_CLONECURSOR:
      CloneCursor(session, request, reply);
      return true;
    case REQUEST_REFRESH: {
      TDataCursor& cursor = SeatCursor(session, request);
      cursor.Refresh();
      WriteCursorPosition(cursor, reply);
      return true;
    }
    case REQUEST_SUPPRESSAUTOINC: {
      TDataCursor& cursor = CursorOf(session, request.ReadU32());
      cursor.SetSuppressAutoInc(request.ReadBool());
      return true;
    }
    case REQUEST_GETDATAHEADER:
      DataHeader(session, request, reply);
      return true;
    case REQUEST_TEXTINDEXPARAMS:
      TextIndexParams(session, request, reply);
      return true;
    default:
      return ServeCursorNavigation(session, code, request, reply);
  }
}

}  // namespace engine::remote
