// Frames and parameters of the remote protocol (format at the top of
// protocol.h).
#include "engine/core/remote/protocol.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/base/errors.h"
#include "engine/files/compression.h"

namespace engine::remote {

namespace {

// Index = request code; codes 117 to 119 have no name.
constexpr std::array<const char*, 142> kRequestNames = {
    "RECONNECT",
    "LOGIN",
    "LOGOUT",
    "SESSIONPARAMS",
    "GETTABLENAMES",
    "OPENDATADIR",
    "CLOSEDATADIR",
    "ADDPASSWORD",
    "DELPASSWORD",
    "DELALLPASSWORDS",
    "GETDBNAMES",
    "STARTTXN",
    "COMMITTXN",
    "ROLLBACKTXN",
    "CREATECURSOR",
    "OPENCURSOR",
    "CLOSECURSOR",
    "CLONECURSOR",
    "FREECURSOR",
    "SETINDEXNAME",
    "SETTOBEGIN",
    "SETTOEND",
    "SETTORECNO",
    "SETTOCURSOR",
    "GETCURRECORD",
    "CLONECURRECORD",
    "GETNEXTRECORD",
    "GETPRIORRECORD",
    "APPENDRECORD",
    "MODIFYRECORD",
    "DELETERECORD",
    "FLUSHBUFFERS",
    "FLUSHOSBUFFERS",
    "REFRESH",
    "SETTOBOOKMARK",
    "FIND",
    "SETRANGE",
    "RESETRANGE",
    "TABLEISLOCKED",
    "RECORDISLOCKED",
    "WRITELOCKTABLE",
    "WRITEUNLOCKTABLE",
    "WRITEUNLOCKRECORD",
    "LOCKSEMAPHORE",
    "UNLOCKSEMAPHORE",
    "GETDATAHEADER",
    "TABLEEXISTS",
    "PROGRESSCALLBACK",
    "CREATETABLE",
    "RESTRUCTURETABLE",
    "REPAIRTABLE",
    "UPGRADETABLE",
    "EMPTYTABLE",
    "DELETETABLE",
    "RENAMETABLE",
    "OPTIMIZETABLE",
    "COPYTABLE",
    "ADDPRIMARYINDEX",
    "ADDSECONDARYINDEX",
    "DELETEINDEX",
    "DELETEALLINDEXES",
    "SUPPRESSAUTOINC",
    "OPENBLOB",
    "FREEBLOB",
    "FREEALLBLOBS",
    "GETBLOB",
    "PUTBLOB",
    "TRUNCATEBLOB",
    "GETBLOBSIZE",
    "ADDEXPRFILTER",
    "ADDCALLBACKFILTER",
    "DROPFILTER",
    "ACTIVATEFILTER",
    "DEACTIVATEFILTER",
    "GETFILTEROPTIMIZELEVEL",
    "CALLBACKRESPONSE",
    "CREATESTMT",
    "PREPARESTMT",
    "SETSTMTPARAMS",
    "EXECUTESTMT",
    "FREESTMT",
    "SAVERESULT",
    "CONNECTPARAMS",
    "BEGINBUFFERLOAD",
    "ENDBUFFERLOAD",
    "BEGINBUFFERSAVE",
    "ENDBUFFERSAVE",
    "GETUSERNAMES",
    "ADDUSER",
    "MODIFYUSER",
    "DELETEUSER",
    "GETUSER",
    "ADDDB",
    "MODIFYDB",
    "DELETEDB",
    "GETDB",
    "GETDBUSERNAMES",
    "ADDDBUSER",
    "MODIFYDBUSER",
    "DELETEDBUSER",
    "GETDBUSER",
    "MODIFYCONFIG",
    "GETCONFIG",
    "GETLOG",
    "STARTSERVER",
    "STOPSERVER",
    "GETUPTIME",
    "GETMEMORYUSAGE",
    "GETMAINPORT",
    "GETADMINPORT",
    "GETSESSIONS",
    "GETCONNECTEDSESSIONS",
    "GETSESSIONINFO",
    "DISCONNECTSESSION",
    "REMOVESESSION",
    "IMPORTTABLE",
    "EXPORTTABLE",
    nullptr,
    nullptr,
    nullptr,
    "TEXTINDEXPARAMS",
    "BACKUPTABLE",
    "RESTORETABLE",
    "READRECORDBLOCK",
    "CANCELRECORD",
    "GETMAINADDRESS",
    "GETADMINADDRESS",
    "GETSERVERNAME",
    "SETTORECBUF",
    "READNEXTRECORDBLOCK",
    "READPRIORRECORDBLOCK",
    "READFIRSTRECORDBLOCK",
    "READLASTRECORDBLOCK",
    "READABSOLUTERECORDBLOCK",
    "READBOOKMARKRECORDBLOCK",
    "REFRESHRECORDBLOCK",
    "ADDRECORDBLOCK",
    "UPDATERECORDBLOCK",
    "DELETERECORDBLOCK",
    "OPENCURSORS",
    "QUERYBLOCK",
    "BATCH",
};

// Low byte first: 0x0102 goes out as 02 01.
void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// Code 1 gives "REQUEST_LOGIN"; a code past the table or in its unnamed gap gives an empty string.
// The size test must come first, as it guards the index.
std::string GetRequestName(std::uint16_t code) {
  if (code >= kRequestNames.size() || kRequestNames[code] == nullptr) return {};
  return std::string("REQUEST_") + kRequestNames[code];
}

// Writes ten bytes: the total length at 0, the code at 4 and the body length at 6. The fields are
// packed, so they go byte by byte and not as a struct copy.
void WriteFrameHeader(std::uint8_t* at, const TFrameHeader& header) {
  PutWireU32(at, header.total_length);
  PutU16(at + 4, header.code);
  PutWireU32(at + 6, header.body_length);
}

// Only decodes, in the layout WriteFrameHeader uses. The lengths are whatever the bytes say until
// FrameHeaderSound has passed them.
TFrameHeader ReadFrameHeader(const std::uint8_t* at) {
  return {GetWireU32(at), static_cast<std::uint16_t>(at[4] | at[5] << 8), GetWireU32(at + 6)};
}

// The lower bound is tested before the subtraction below, which is unsigned: a total of 4 would
// otherwise wrap to a huge body length.
bool FrameHeaderSound(const TFrameHeader& header, std::uint32_t max_total) {
  if (header.total_length < kFrameHeaderSize || header.total_length > max_total) return false;
  return header.body_length == header.total_length - kFrameHeaderSize;
}

// Rounds up to whole steps, so one byte more than a step gives two steps. It never shrinks and
// keeps the contents, but may move them: pointers into the buffer are stale afterwards, and
// buffer.size() is not the frame's length.
void GrowBuffer(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() >= size) return;
  buffer.resize((size + kBufferStep - 1) / kBufferStep * kBufferStep);
}

// ---- TFrameBuilder ------------------------------------------------------------------

void TFrameBuilder::Begin(std::uint16_t code) {
  // The buffer is kept from frame to frame; only the header fields and the write position start
  // anew. The header's bytes are left unset until End, when the body length is known.
  header_ = {static_cast<std::uint32_t>(kFrameHeaderSize), code, 0};
  write_position_ = kFrameHeaderSize;
  GrowBuffer(buffer_, kFrameHeaderSize);
}

void TFrameBuilder::FrameTooLarge() { SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "request too large"}); }

void TFrameBuilder::End(bool compress) {
  std::size_t body = write_position_ - kFrameHeaderSize;
  if (compress) {
    // The packed body is a separate buffer, copied back over the plain one. Data that does not
    // compress can come out longer than it went in, hence the new limit check and the growth
    // before the copy.
    const TCompressedBytes packed = CompressBuffer(buffer_.data() + kFrameHeaderSize, body);
    body = packed.size();
    if (body > kMaxFrameLength - kFrameHeaderSize) {
      SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "request too large"});
    }
    GrowBuffer(buffer_, kFrameHeaderSize + body);
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (body != 0) std::memcpy(buffer_.data() + kFrameHeaderSize, packed.data(), body);
  }
  header_.body_length = static_cast<std::uint32_t>(body);
  header_.total_length = static_cast<std::uint32_t>(body + kFrameHeaderSize);
  // Written last, after any growth, so it lands in the final storage with the lengths of the body
  // as sent.
  WriteFrameHeader(buffer_.data(), header_);
}

// ---- Decoding -------------------------------------------------------------------------

TFrameHeader DecodeFrame(std::vector<std::uint8_t>& buffer, bool compressed, std::size_t max_body) {
  // The buffer must already hold the whole frame with a checked header: body_length is used as it
  // stands for the bytes to decompress.
  TFrameHeader header = ReadFrameHeader(buffer.data());
  if (!compressed) return header;
  const TCompressedBytes plain =
      DecompressBuffer(buffer.data() + kFrameHeaderSize, header.body_length, max_body);
  // The plain body is usually longer than the packed one, so the buffer may move here; `plain` has
  // storage of its own and is not affected.
  GrowBuffer(buffer, kFrameHeaderSize + plain.size());
  if (!plain.empty()) std::memcpy(buffer.data() + kFrameHeaderSize, plain.data(), plain.size());
  header.body_length = static_cast<std::uint32_t>(plain.size());
  header.total_length = static_cast<std::uint32_t>(plain.size() + kFrameHeaderSize);
  // The header in the buffer is rewritten too, so later readers find the same frame as if it had
  // come uncompressed.
  WriteFrameHeader(buffer.data(), header);
  return header;
}

// ---- TParamReader -----------------------------------------------------------------

void TParamReader::ShortParameter() { SignalEngineError(ENGINE_UNCOMPRESS); }

// The length is checked against `capacity` before the string is allocated, so a bad length cannot
// ask for a huge one. The text keeps all its bytes, NULs included.
std::string TParamReader::ReadText(std::size_t capacity) {
  const std::size_t length = PeekLength();
  if (length > capacity) ShortParameter();
  std::string text(length, '\0');
  ReadParam(text.data(), length);
  return text;
}

// A parameter is a four-byte length and then its bytes: skipping one of 5 bytes moves the position
// by 9.
std::size_t TParamReader::SkipParam() {
  const std::size_t length = PeekLength();
  position_ += 4 + length;
  return length;
}

// ---- A record as read, and what an edit changed in it ------------------------------

namespace {

// The round constants of SHA-256, one for each round of DigestBlock. Changing any entry gives
// digests that no longer match other SHA-256 code.
constexpr std::array<std::uint32_t, 64> kDigestRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `bits` must be 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t RotateRight(std::uint32_t value, int bits) {
  return (value >> bits) | (value << (32 - bits));
}

// Folds exactly 64 bytes into `state`, in place. The result depends on the state left by the block
// before, so blocks must come in stream order.
void DigestBlock(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t i = 0; i < 16; ++i)
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  // Stretches the 16 words of the block to 64, each from four earlier ones. Sums wrap modulo 2^32,
  // as the algorithm wants.
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // The rounds work on a copy, because the state as it came in is added back at the end.
  std::array<std::uint32_t, 8> v = state;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t s1 = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
    const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t t1 = v[7] + s1 + choice + kDigestRounds[i] + w[i];
    const std::uint32_t s0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    const std::uint32_t t2 = s0 + majority;
    // Shifted from the top down, so each word is copied before it is overwritten; v[4] needs the
    // old v[3], and v[0] comes last.
    v[7] = v[6];
    v[6] = v[5];
    v[5] = v[4];
    v[4] = v[3] + t1;
    v[3] = v[2];
    v[2] = v[1];
    v[1] = v[0];
    v[0] = t1 + t2;
  }
  for (std::size_t i = 0; i < 8; ++i) state[i] += v[i];
}

// Runs of changed bytes closer than this go as one run (a run's head is
// eight bytes).
constexpr std::size_t kChangeRunGap = 8;

}  // namespace

// SHA-256 of the record's bytes; an empty record is valid and takes one block of padding only.
std::array<std::uint8_t, kRecordDigestSize> RecordDigest(std::span<const std::uint8_t> record) {
  std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::size_t done = 0;
  // Whole blocks are digested where they lie; only the last 0 to 63 bytes are copied into `tail`.
  for (; done + 64 <= record.size(); done += 64) DigestBlock(state, record.data() + done);
  // The tail, the end mark and the length in bits: one or two blocks.
  std::array<std::uint8_t, 128> tail{};
  const std::size_t rest = record.size() - done;
  if (rest != 0) std::memcpy(tail.data(), record.data() + done, rest);
  tail[rest] = 0x80;
  // The mark and the length take 9 bytes: a rest of 55 still fits one block (64), a rest of 56
  // needs two.
  const std::size_t blocks = rest + 9 <= 64 ? 1 : 2;
  const std::uint64_t bits = static_cast<std::uint64_t>(record.size()) * 8;
  // The length goes big-endian into the last eight bytes of the last block: a 3-byte record ends
  // in 24. The bytes between mark and length stay zero from the array's initialization.
  for (std::size_t i = 0; i < 8; ++i) tail[blocks * 64 - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (std::size_t b = 0; b < blocks; ++b) DigestBlock(state, tail.data() + 64 * b);
  std::array<std::uint8_t, kRecordDigestSize> digest{};
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * j));
  return digest;
}

// Each run is a u32 offset, a u32 length and the new bytes, the form ApplyRecordChanges takes.
// Equal records give an empty result. Only the length both have in common is compared, so a
// difference in size is not carried.
std::vector<std::uint8_t> RecordChanges(std::span<const std::uint8_t> read, std::span<const std::uint8_t> record) {
  std::vector<std::uint8_t> changes;
  const std::size_t size = std::min(read.size(), record.size());
  std::size_t at = 0;
  while (at < size) {
    if (read[at] == record[at]) {
      ++at;
      continue;
    }
    // A run ends where the next kChangeRunGap bytes are all unchanged.
    const std::size_t first = at;
    std::size_t last = at;  // one past the last changed byte
    // Changes at 10 and 15 make one run of 6 bytes from 10, 14 with its head, where two runs would
    // take 18. Seven unchanged bytes between changes still join them; eight split them.
    while (at < size && at - last < kChangeRunGap) {
      if (read[at] != record[at]) last = at + 1;
      ++at;
    }
    const std::size_t length = last - first;
    const std::size_t head = changes.size();
    // The vector may move when it grows, so the writes below take data() afresh and find the run
    // by its offset `head`.
    changes.resize(head + 8 + length);
    PutWireU32(changes.data() + head, first);
    PutWireU32(changes.data() + head + 4, length);
    std::memcpy(changes.data() + head + 8, record.data() + first, length);
    // Steps back to the end of the run; the unchanged bytes looked at beyond it are skipped again
    // by the outer loop.
    at = last;
  }
  return changes;
}

// `record` must hold the bytes the changes were made against, since only the runs are written. No
// changes at all is a success. On false, runs before the bad one have already been applied, so the
// record is neither old nor new.
bool ApplyRecordChanges(std::span<const std::uint8_t> changes, std::span<std::uint8_t> record) {
  std::size_t at = 0;
  while (at < changes.size()) {
    if (changes.size() - at < 8) return false;
    const std::size_t offset = GetWireU32(changes.data() + at);
    const std::size_t length = GetWireU32(changes.data() + at + 4);
    at += 8;
    // Written with subtractions so that no sum can overflow; the offset test comes before
    // record.size() - offset, which would otherwise wrap. In a record of 100 bytes, offset 90 with
    // length 20 fails, as only 10 remain.
    if (length > changes.size() - at || offset > record.size() || length > record.size() - offset) return false;
    std::memcpy(record.data() + offset, changes.data() + at, length);
    at += length;
  }
  return true;
}

}  // namespace engine::remote
