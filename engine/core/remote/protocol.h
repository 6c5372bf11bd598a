// The wire protocol between a remote session and the database server: the
// request codes and their names, the frame, the parameter encoding and the
// compression of bodies. Client (client.h) and server (server/) both build
// and read frames only through this file.
//
// Frame (requests and replies alike; little-endian, no padding):
//   offset 0, 4 bytes  total length of the frame, these 10 header bytes
//                      included (unsigned 32-bit)
//   offset 4, 2 bytes  request code (request) or result code (reply)
//   offset 6, 4 bytes  body length as sent (unsigned 32-bit)
//   offset 10          the body
// A sound frame has total length = 10 + body length; nothing else in the
// frame checks it (no checksum, sequence number or session field).
//
// Body: a sequence of parameters, each a 4-byte unsigned length followed by
// that many bytes (length 0 is allowed). Texts travel as their characters
// without a length byte; numbers as their little-endian bytes (1, 2, 4 or 8,
// as each request says); booleans as one byte (0 or 1).
//
// Compression: when a session compresses (the client's NoCompression flag
// clear) and no handshake is running, the whole parameter sequence is
// replaced by its zlib stream (level 9) and the header counts the
// compressed bytes. The connect and reconnect exchanges always travel plain.
// Nothing in a frame says whether it is compressed: both ends know it from
// the handshake.
//
// Result codes of replies: 0 success, 11284 a server callback during a cursor
// request, anything else an engine error whose six context texts (user,
// database, table, field, index, detail) form the body.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::remote {

// ---- Versions and limits -------------------------------------------------------

// Engine versions are the version times 10000 (3.03 is 30300).
inline constexpr std::int64_t kClientVersion = 33800;
inline constexpr std::int64_t kServerVersion = 33800;
// From this version on OPENCURSOR may carry the table state the client
// holds (remote_cursor_lifecycle.cpp).
inline constexpr std::int64_t kStateCacheServerVersion = 32800;
// From this version on OPENCURSOR with cursor handle 0 makes the cursor too
// (one round trip instead of CREATECURSOR and OPENCURSOR).
inline constexpr std::int64_t kOpenCreatesServerVersion = 32800;
// From this version on the server takes OPENCURSORS: several opens in one
// request (engine/core/remote/client_open_ahead.cpp). A client never sends
// it to an older server, which would refuse it as an unknown request.
inline constexpr std::int64_t kOpenAheadServerVersion = 32900;
// From this version on ADDEXPRFILTER may make its filter active at once
// (remote_cursor_filters.cpp): one request instead of two.
inline constexpr std::int64_t kActiveFilterServerVersion = 32900;
// From this version on OPENCURSOR (handle 0) may name the index number to
// make current with the open (remote_cursor_lifecycle.cpp).
inline constexpr std::int64_t kOpenIndexServerVersion = 32900;
// From this version on the server takes QUERYBLOCK: a query's cursor
// opened, filtered and read from its start in one request, freed by the
// server when that block holds the whole result (remote_cursor_query.cpp).
inline constexpr std::int64_t kQueryBlockServerVersion = 33000;
// The parts a QUERYBLOCK request carries (its first parameter, a set of
// these bits).
inline constexpr std::uint8_t kQueryBlockOpens = 1;
inline constexpr std::uint8_t kQueryBlockFilters = 2;
inline constexpr std::uint8_t kQueryBlockFrees = 4;
// From this version on the server takes BATCH: a sequence of requests in
// one frame and one reply. The client sends with its next request the
// requests that need no answer (frees and closes of cursors), which wait in
// its queue until then (client_batch.cpp).
inline constexpr std::int64_t kBatchServerVersion = 33100;
// From this version on the server takes READABSOLUTERECORDBLOCK: a move to
// a record number and the block after it in one request
// (remote_cursor_navigation.cpp).
inline constexpr std::int64_t kAbsoluteBlockServerVersion = 33200;
// From this version on an ADDEXPRFILTER that makes its filter active may
// ask for the first row of the filtered view with it
// (remote_cursor_filters.cpp).
inline constexpr std::int64_t kFilterFirstRowServerVersion = 33200;
// From this version on GETCURRECORD may ask for the record without sending
// one (and, with the lock, without the change test), and MODIFYRECORD may
// ask for the record as stored with its reply (remote_cursor_records.cpp).
inline constexpr std::int64_t kRecordBackServerVersion = 33200;
// From this version on a BATCH may carry requests that each want their
// reply (client_batch.cpp, TRemoteClient::Gather), and a carried request
// may name, by kBatchMadeCursor as its first parameter, the cursor an
// earlier request of the same batch made (server/server_batch.cpp).
inline constexpr std::int64_t kBatchCursorServerVersion = 33300;
inline constexpr std::uint32_t kBatchMadeCursor = 0xFFFFFFFFu;
// From this version on READRECORDBLOCK, READABSOLUTERECORDBLOCK and
// QUERYBLOCK may end with the byte ranges of the record that their block
// carries (a cursor that reads a few fields: remote_cursor_block_fields.cpp).
inline constexpr std::int64_t kBlockFieldsServerVersion = 33400;
// From this version on MODIFYRECORD may carry, last, the record as the
// client read it: the server locks the record, tests it against that copy
// and writes, in one request (an edit whose lock goes with its post,
// remote_cursor_records.cpp). An older server would write without the lock:
// it is never sent one.
inline constexpr std::int64_t kLockAtPostServerVersion = 33500;
// From this version on SETTOBOOKMARK and SETTORECNO may ask for the record
// the cursor arrives on and the rows of the view around it, which their
// reply then carries (a grid moved to a record reads the rows it shows
// without a request of its own: remote_cursor_navigation.cpp).
inline constexpr std::int64_t kRowsAroundServerVersion = 33600;
// The most rows around a position one such reply carries.
inline constexpr std::int32_t kMostRowsAround = 256;
// From this version on a table state an open block carries goes as one
// parameter, the zlib stream of the state's bytes (mostly the unused room
// of fixed-size descriptors), when both ends speak it: the server notes the
// version the client spoke at connect (remote_cursor_lifecycle.cpp).
inline constexpr std::int64_t kPackedStateServerVersion = 33700;
// From this version on a MODIFYRECORD whose lock goes with it may carry,
// instead of the new record and the record as the client read it, the
// digest of the record as read and the bytes the edit changed in it: the
// server reads its own record, refuses the write when the digests differ
// and otherwise writes its record with the changes, after the usual lock
// and change test (remote_cursor_records.cpp).
inline constexpr std::int64_t kRecordChangesServerVersion = 33800;
// The most opens one OPENCURSORS carries.
inline constexpr std::uint32_t kMaxOpensAhead = 512;
// What a client assumes of a server whose connect reply carries no version.
inline constexpr std::int64_t kOldestServerVersion = 30300;
// Servers from this version on take the lock protocol in the session
// parameters.
inline constexpr std::int64_t kLockProtocolServerVersion = 30400;

inline constexpr std::size_t kFrameHeaderSize = 10;
// Buffers grow in steps of this many bytes and never shrink while their
// owner lives, so steady traffic allocates nothing.
inline constexpr std::size_t kBufferStep = 32768;
// Sends and reads move at most this many bytes per call.
inline constexpr std::size_t kSocketChunk = 65536;
// The largest frame either side accepts from its peer, and the largest body
// an inflated frame may grow to. A peer announcing more is treated as a lost
// connection: a reader cannot resynchronise on a stream it does not trust.
inline constexpr std::uint32_t kMaxFrameLength = 64u << 20;
inline constexpr std::size_t kMaxInflatedBody = 256u << 20;
// Texts read into the engine's short strings hold at most 255 characters.
inline constexpr std::size_t kMaxShortText = 255;
// An error reply carries this many context texts.
inline constexpr int kErrorReplyTexts = 6;
// The bytes of the secret a login's reply gives the client, which a
// reconnect must show to resume its session (client_login.cpp).
inline constexpr std::size_t kSessionSecretSize = 16;

// ---- Request codes ----------------------------------------------------------------

// Every request code by name (0 to 141; 117 to 119 unused); the same
// numbering is the name table of GetRequestName.
enum TRemoteRequestCode : std::uint16_t {
  REQUEST_RECONNECT = 0,
  REQUEST_LOGIN = 1,
  REQUEST_LOGOUT = 2,
  REQUEST_SESSIONPARAMS = 3,
  REQUEST_GETTABLENAMES = 4,
  REQUEST_OPENDATADIR = 5,
  REQUEST_CLOSEDATADIR = 6,
  REQUEST_ADDPASSWORD = 7,
  REQUEST_DELPASSWORD = 8,
  REQUEST_DELALLPASSWORDS = 9,
  REQUEST_GETDBNAMES = 10,
  REQUEST_STARTTXN = 11,
  REQUEST_COMMITTXN = 12,
  REQUEST_ROLLBACKTXN = 13,
  REQUEST_CREATECURSOR = 14,
  REQUEST_OPENCURSOR = 15,
  REQUEST_CLOSECURSOR = 16,
  REQUEST_CLONECURSOR = 17,
  REQUEST_FREECURSOR = 18,
  REQUEST_SETINDEXNAME = 19,
  REQUEST_SETTOBEGIN = 20,
  REQUEST_SETTOEND = 21,
  REQUEST_SETTORECNO = 22,
  REQUEST_SETTOCURSOR = 23,
  REQUEST_GETCURRECORD = 24,
  REQUEST_CLONECURRECORD = 25,
  REQUEST_GETNEXTRECORD = 26,
  REQUEST_GETPRIORRECORD = 27,
  REQUEST_APPENDRECORD = 28,
  REQUEST_MODIFYRECORD = 29,
  REQUEST_DELETERECORD = 30,
  REQUEST_FLUSHBUFFERS = 31,
  REQUEST_FLUSHOSBUFFERS = 32,
  REQUEST_REFRESH = 33,
  REQUEST_SETTOBOOKMARK = 34,
  REQUEST_FIND = 35,
  REQUEST_SETRANGE = 36,
  REQUEST_RESETRANGE = 37,
  REQUEST_TABLEISLOCKED = 38,
  REQUEST_RECORDISLOCKED = 39,
  REQUEST_WRITELOCKTABLE = 40,
  REQUEST_WRITEUNLOCKTABLE = 41,
  REQUEST_WRITEUNLOCKRECORD = 42,
  REQUEST_LOCKSEMAPHORE = 43,
  REQUEST_UNLOCKSEMAPHORE = 44,
  REQUEST_GETDATAHEADER = 45,
  REQUEST_TABLEEXISTS = 46,
  REQUEST_PROGRESSCALLBACK = 47,
  REQUEST_CREATETABLE = 48,
  REQUEST_RESTRUCTURETABLE = 49,
  REQUEST_REPAIRTABLE = 50,
  REQUEST_UPGRADETABLE = 51,
  REQUEST_EMPTYTABLE = 52,
  REQUEST_DELETETABLE = 53,
  REQUEST_RENAMETABLE = 54,
  REQUEST_OPTIMIZETABLE = 55,
  REQUEST_COPYTABLE = 56,
  REQUEST_ADDPRIMARYINDEX = 57,
  REQUEST_ADDSECONDARYINDEX = 58,
  REQUEST_DELETEINDEX = 59,
  REQUEST_DELETEALLINDEXES = 60,
  REQUEST_SUPPRESSAUTOINC = 61,
  REQUEST_OPENBLOB = 62,
  REQUEST_FREEBLOB = 63,
  REQUEST_FREEALLBLOBS = 64,
  REQUEST_GETBLOB = 65,
  REQUEST_PUTBLOB = 66,
  REQUEST_TRUNCATEBLOB = 67,
  REQUEST_GETBLOBSIZE = 68,
  REQUEST_ADDEXPRFILTER = 69,
  REQUEST_ADDCALLBACKFILTER = 70,
  REQUEST_DROPFILTER = 71,
  REQUEST_ACTIVATEFILTER = 72,
  REQUEST_DEACTIVATEFILTER = 73,
  REQUEST_GETFILTEROPTIMIZELEVEL = 74,
  REQUEST_CALLBACKRESPONSE = 75,
  REQUEST_CREATESTMT = 76,
  REQUEST_PREPARESTMT = 77,
  REQUEST_SETSTMTPARAMS = 78,
  REQUEST_EXECUTESTMT = 79,
  REQUEST_FREESTMT = 80,
  REQUEST_SAVERESULT = 81,
  REQUEST_CONNECTPARAMS = 82,
  REQUEST_BEGINBUFFERLOAD = 83,
  REQUEST_ENDBUFFERLOAD = 84,
  REQUEST_BEGINBUFFERSAVE = 85,
  REQUEST_ENDBUFFERSAVE = 86,
  REQUEST_GETUSERNAMES = 87,
  REQUEST_ADDUSER = 88,
  REQUEST_MODIFYUSER = 89,
  REQUEST_DELETEUSER = 90,
  REQUEST_GETUSER = 91,
  REQUEST_ADDDB = 92,
  REQUEST_MODIFYDB = 93,
  REQUEST_DELETEDB = 94,
  REQUEST_GETDB = 95,
  REQUEST_GETDBUSERNAMES = 96,
  REQUEST_ADDDBUSER = 97,
  REQUEST_MODIFYDBUSER = 98,
  REQUEST_DELETEDBUSER = 99,
  REQUEST_GETDBUSER = 100,
  REQUEST_MODIFYCONFIG = 101,
  REQUEST_GETCONFIG = 102,
  REQUEST_GETLOG = 103,
  REQUEST_STARTSERVER = 104,
  REQUEST_STOPSERVER = 105,
  REQUEST_GETUPTIME = 106,
  REQUEST_GETMEMORYUSAGE = 107,
  REQUEST_GETMAINPORT = 108,
  REQUEST_GETADMINPORT = 109,
  REQUEST_GETSESSIONS = 110,
  REQUEST_GETCONNECTEDSESSIONS = 111,
  REQUEST_GETSESSIONINFO = 112,
  REQUEST_DISCONNECTSESSION = 113,
  REQUEST_REMOVESESSION = 114,
  REQUEST_IMPORTTABLE = 115,
  REQUEST_EXPORTTABLE = 116,
  REQUEST_TEXTINDEXPARAMS = 120,
  REQUEST_BACKUPTABLE = 121,
  REQUEST_RESTORETABLE = 122,
  REQUEST_READRECORDBLOCK = 123,
  REQUEST_CANCELRECORD = 124,
  REQUEST_GETMAINADDRESS = 125,
  REQUEST_GETADMINADDRESS = 126,
  REQUEST_GETSERVERNAME = 127,
  REQUEST_SETTORECBUF = 128,
  REQUEST_READNEXTRECORDBLOCK = 129,
  REQUEST_READPRIORRECORDBLOCK = 130,
  REQUEST_READFIRSTRECORDBLOCK = 131,
  REQUEST_READLASTRECORDBLOCK = 132,
  REQUEST_READABSOLUTERECORDBLOCK = 133,
  REQUEST_READBOOKMARKRECORDBLOCK = 134,
  REQUEST_REFRESHRECORDBLOCK = 135,
  REQUEST_ADDRECORDBLOCK = 136,
  REQUEST_UPDATERECORDBLOCK = 137,
  REQUEST_DELETERECORDBLOCK = 138,
  REQUEST_OPENCURSORS = 139,
  REQUEST_QUERYBLOCK = 140,
  REQUEST_BATCH = 141,
};

// Requests kept apart from the numbered run above (a newer step of the
// protocol adds its own there): a server that does not know one answers
// 11299, which the client takes as "not known here".
//   TXNOUTCOME: the outcome of an earlier session's last commit
//   (server_outcome.cpp).
inline constexpr std::uint16_t REQUEST_TXNOUTCOME = 160;
//   HOLDCOMMITS, RELEASECOMMITS: the administration port's hold of the data
//   port's writes while a backup copies (server_admin.cpp).
inline constexpr std::uint16_t REQUEST_HOLDCOMMITS = 161;
inline constexpr std::uint16_t REQUEST_RELEASECOMMITS = 162;

// The short name of a request code ("REQUEST_LOGIN"); empty for 117 to 119
// and above 141, which are never sent.
std::string GetRequestName(std::uint16_t code);

// ---- Frame header -----------------------------------------------------------------

struct TFrameHeader {
  std::uint32_t total_length = 0;
  std::uint16_t code = 0;
  std::uint32_t body_length = 0;
};

void WriteFrameHeader(std::uint8_t* at, const TFrameHeader& header);
TFrameHeader ReadFrameHeader(const std::uint8_t* at);
// True when a reader may take the frame: total = 10 + body and total within
// `max_total`.
bool FrameHeaderSound(const TFrameHeader& header, std::uint32_t max_total = kMaxFrameLength);

// Grows `buffer` to hold at least `size` bytes, in kBufferStep steps; never
// shrinks it.
void GrowBuffer(std::vector<std::uint8_t>& buffer, std::size_t size);

// Little-endian 32-bit numbers, as every length and number on the wire.
inline void PutWireU32(std::uint8_t* at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline std::uint32_t GetWireU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Writes one parameter at `at` (its 4-byte length, then the bytes) and
// returns where the next one goes; the room is the caller's
// (TFrameBuilder::Extend).
inline std::uint8_t* PutWireParam(std::uint8_t* at, const void* data, std::size_t length) {
  PutWireU32(at, length);
  if (length != 0) std::memcpy(at + 4, data, length);
  return at + 4 + length;
}
inline std::uint8_t* PutWireParamU32(std::uint8_t* at, std::uint32_t value) {
  PutWireU32(at, 4);
  PutWireU32(at + 4, value);
  return at + 8;
}
inline std::uint8_t* PutWireParamU8(std::uint8_t* at, std::uint8_t value) {
  PutWireU32(at, 1);
  at[4] = value;
  return at + 5;
}

// The stamp of a table state as an open block carries it: FNV-1a (64 bits)
// over the parameters' bytes in order, their lengths left out. Client and
// server stamp the same bytes; 0 is never a stamp (it says "none held").
// An OPENCURSOR offering kNoStateWanted (from 3.33) asks for no state: the
// server answers as if the client held its own (flag 0), for a caller that
// reads nothing of the table's layout (record counts, client_database.cpp);
// it is never a stamp either.
inline constexpr std::uint64_t kNoStateWanted = ~0ull;
inline std::uint64_t TableStateStamp(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash == 0 || hash == kNoStateWanted ? 1 : hash;
}

// ---- A record as read, and what an edit changed in it ------------------------------

// SHA-256 of a record: what a write whose lock goes with it says of the
// record as the client read it (the server compares it with its own).
inline constexpr std::size_t kRecordDigestSize = 32;
std::array<std::uint8_t, kRecordDigestSize> RecordDigest(std::span<const std::uint8_t> record);

// The changes from `read` to `record` (same size) as runs: offset (u32),
// length (u32), the bytes. Runs less than a few bytes apart go as one.
std::vector<std::uint8_t> RecordChanges(std::span<const std::uint8_t> read, std::span<const std::uint8_t> record);
// Writes `changes` into `record`; false (and `record` in part written) when
// a run is cut short or falls outside the record.
bool ApplyRecordChanges(std::span<const std::uint8_t> changes, std::span<std::uint8_t> record);

// ---- Building a frame ---------------------------------------------------------------

// One request or reply under construction in a buffer that lives as long as
// its owner. Begin, parameters, End; then Frame() is what goes on the wire.
class TFrameBuilder {
 public:
  void Begin(std::uint16_t code);
  std::uint16_t Code() const { return header_.code; }
  void SetCode(std::uint16_t code) { header_.code = code; }
  // Appends one parameter: its 4-byte length, then the bytes. Inline: a
  // reply of a record block writes a dozen small parameters per record.
  void WriteParam(const void* data, std::size_t length) {
    if (length > kMaxFrameLength - 4) FrameTooLarge();
    PutWireParam(Extend(4 + length), data, length);
  }
  // Adds `length` bytes to the body and returns where they start, for the
  // caller to fill with whole parameters (PutWireParam...): a reply that
  // writes several parameters at once checks its room once. The place is
  // valid until the next write.
  std::uint8_t* Extend(std::size_t length) {
    const std::size_t end = write_position_ + length;
    // A frame the peer would refuse is never built.
    if (length > kMaxFrameLength || end > kMaxFrameLength) FrameTooLarge();
    if (end > buffer_.size()) GrowBuffer(buffer_, end);
    std::uint8_t* at = buffer_.data() + write_position_;
    write_position_ = end;
    header_.body_length = static_cast<std::uint32_t>(end - kFrameHeaderSize);
    return at;
  }
  void WriteU8(std::uint8_t value) { WriteParam(&value, 1); }
  void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
  void WriteU16(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    WriteParam(bytes, 2);
  }
  void WriteU32(std::uint32_t value) {
    std::uint8_t bytes[4];
    PutWireU32(bytes, value);
    WriteParam(bytes, 4);
  }
  void WriteI64(std::int64_t value) {
    std::uint8_t bytes[8];
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    WriteParam(bytes, 8);
  }
  void WriteText(std::string_view text) { WriteParam(text.data(), text.size()); }
  // Completes the frame; `compress` replaces the body by its zlib stream
  // (15001 when that fails).
  void End(bool compress);
  const TFrameHeader& Header() const { return header_; }
  // The complete frame after End.
  std::span<const std::uint8_t> Frame() const { return {buffer_.data(), header_.total_length}; }
  // The whole buffer (its capacity may exceed the frame).
  std::vector<std::uint8_t>& Buffer() { return buffer_; }
  const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

 private:
  [[noreturn]] static void FrameTooLarge();

  std::vector<std::uint8_t> buffer_;
  TFrameHeader header_;
  std::size_t write_position_ = 0;
};

// ---- Reading a frame -------------------------------------------------------------------

// Takes a received frame in `buffer` (header already checked as sound):
// when `compressed`, inflates the body (at most `max_body` bytes; 15002
// otherwise) and rewrites the buffer as header plus plain body. Returns the
// header as it now stands.
TFrameHeader DecodeFrame(std::vector<std::uint8_t>& buffer, bool compressed,
                         std::size_t max_body = kMaxInflatedBody);

// Reads the parameters of a decoded frame's body in order. Every read is
// bounds-checked: fewer than 4 bytes left, fewer than the announced length,
// or a parameter longer than the caller's room raise 15002 and read nothing.
class TParamReader {
 public:
  TParamReader() = default;
  explicit TParamReader(std::span<const std::uint8_t> body) : body_(body) {}
  void Reset(std::span<const std::uint8_t> body) {
    body_ = body;
    position_ = 0;
  }
  // The next parameter's bytes where they lie in the body (at most
  // `capacity` of them), valid as long as the body.
  std::span<const std::uint8_t> ReadSpan(std::size_t capacity) {
    const std::size_t length = PeekLength();
    if (length > capacity) ShortParameter();
    const std::span<const std::uint8_t> bytes = body_.subspan(position_ + 4, length);
    position_ += 4 + length;
    return bytes;
  }
  // Copies the next parameter into `destination` (room for `capacity`
  // bytes) and returns its length.
  std::size_t ReadParam(void* destination, std::size_t capacity) {
    const std::size_t length = PeekLength();
    if (length > capacity) ShortParameter();
    if (length != 0) std::memcpy(destination, body_.data() + position_ + 4, length);
    position_ += 4 + length;
    return length;
  }
  // The next parameter, which must be exactly `length` bytes wide.
  void ReadExact(void* destination, std::size_t length) {
    if (PeekLength() != length) ShortParameter();
    if (length != 0) std::memcpy(destination, body_.data() + position_ + 4, length);
    position_ += 4 + length;
  }
  std::uint8_t ReadU8() {
    std::uint8_t value = 0;
    ReadExact(&value, 1);
    return value;
  }
  bool ReadBool() { return ReadU8() != 0; }
  std::uint16_t ReadU16() {
    std::uint8_t bytes[2];
    ReadExact(bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  std::uint32_t ReadU32() {
    std::uint8_t bytes[4];
    ReadExact(bytes, 4);
    return GetWireU32(bytes);
  }
  std::int64_t ReadI64() {
    std::uint8_t bytes[8];
    ReadExact(bytes, 8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    return static_cast<std::int64_t>(bits);
  }
  // A text of at most `capacity` characters.
  std::string ReadText(std::size_t capacity = kMaxShortText);
  // Skips the next parameter; returns its length.
  std::size_t SkipParam();
  std::size_t BytesLeft() const { return body_.size() - position_; }

 private:
  // Length of the next parameter, checked against what is left.
  std::size_t PeekLength() const {
    if (BytesLeft() < 4) ShortParameter();
    const std::size_t length = GetWireU32(body_.data() + position_);
    if (BytesLeft() - 4 < length) ShortParameter();
    return length;
  }
  [[noreturn]] static void ShortParameter();

  std::span<const std::uint8_t> body_;
  std::size_t position_ = 0;
};

}  // namespace engine::remote
