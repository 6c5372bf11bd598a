// Frames and parameters of the remote protocol (format at the top of
// protocol.h).
#include "engine/core/remote/protocol.h"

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

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::string GetRequestName(std::uint16_t code) {
  if (code >= kRequestNames.size() || kRequestNames[code] == nullptr) return {};
  return std::string("REQUEST_") + kRequestNames[code];
}

void WriteFrameHeader(std::uint8_t* at, const TFrameHeader& header) {
  PutWireU32(at, header.total_length);
  PutU16(at + 4, header.code);
  PutWireU32(at + 6, header.body_length);
}

TFrameHeader ReadFrameHeader(const std::uint8_t* at) {
  return {GetWireU32(at), static_cast<std::uint16_t>(at[4] | at[5] << 8), GetWireU32(at + 6)};
}

bool FrameHeaderSound(const TFrameHeader& header, std::uint32_t max_total) {
  if (header.total_length < kFrameHeaderSize || header.total_length > max_total) return false;
  return header.body_length == header.total_length - kFrameHeaderSize;
}

void GrowBuffer(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() >= size) return;
  buffer.resize((size + kBufferStep - 1) / kBufferStep * kBufferStep);
}

// ---- TFrameBuilder ------------------------------------------------------------------

void TFrameBuilder::Begin(std::uint16_t code) {
  header_ = {static_cast<std::uint32_t>(kFrameHeaderSize), code, 0};
  write_position_ = kFrameHeaderSize;
  GrowBuffer(buffer_, kFrameHeaderSize);
}

void TFrameBuilder::FrameTooLarge() { SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "request too large"}); }

void TFrameBuilder::End(bool compress) {
  std::size_t body = write_position_ - kFrameHeaderSize;
  if (compress) {
    const TCompressedBytes packed = CompressBuffer(buffer_.data() + kFrameHeaderSize, body);
    body = packed.size();
    if (body > kMaxFrameLength - kFrameHeaderSize) {
      SignalEngineError(ENGINE_REMOTEINVREQUEST, {.detail = "request too large"});
    }
    GrowBuffer(buffer_, kFrameHeaderSize + body);
    if (body != 0) std::memcpy(buffer_.data() + kFrameHeaderSize, packed.data(), body);
  }
  header_.body_length = static_cast<std::uint32_t>(body);
  header_.total_length = static_cast<std::uint32_t>(body + kFrameHeaderSize);
  WriteFrameHeader(buffer_.data(), header_);
}

// ---- Decoding -------------------------------------------------------------------------

TFrameHeader DecodeFrame(std::vector<std::uint8_t>& buffer, bool compressed, std::size_t max_body) {
  TFrameHeader header = ReadFrameHeader(buffer.data());
  if (!compressed) return header;
  const TCompressedBytes plain =
      DecompressBuffer(buffer.data() + kFrameHeaderSize, header.body_length, max_body);
  GrowBuffer(buffer, kFrameHeaderSize + plain.size());
  if (!plain.empty()) std::memcpy(buffer.data() + kFrameHeaderSize, plain.data(), plain.size());
  header.body_length = static_cast<std::uint32_t>(plain.size());
  header.total_length = static_cast<std::uint32_t>(plain.size() + kFrameHeaderSize);
  WriteFrameHeader(buffer.data(), header);
  return header;
}

// ---- TParamReader -----------------------------------------------------------------

void TParamReader::ShortParameter() { SignalEngineError(ENGINE_UNCOMPRESS); }

std::string TParamReader::ReadText(std::size_t capacity) {
  const std::size_t length = PeekLength();
  if (length > capacity) ShortParameter();
  std::string text(length, '\0');
  ReadParam(text.data(), length);
  return text;
}

std::size_t TParamReader::SkipParam() {
  const std::size_t length = PeekLength();
  position_ += 4 + length;
  return length;
}

}  // namespace engine::remote
