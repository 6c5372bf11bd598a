// Blob values through a remote cursor: the client holds the open value, the
// server a twin; values move at open and at post, long ones in pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/core/remote/server/server_blobs.h"
#include "engine/core/remote/server/server_handlers.h"
#include "engine/core/remote/server/server_session.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

// NOTAS: CODIGO Integer, TEXTO Memo.
constexpr std::uint16_t kNumero = 1;
// Field numbers double as the keys of every blob call below: OpenBlob and the rest take kTexto
// together with a record buffer, and kNumero serves where a field that is no blob is wanted.
constexpr std::uint16_t kTexto = 2;
// Open modes, passed as the third argument of OpenBlob.
constexpr std::uint8_t kRead = 1;
constexpr std::uint8_t kWrite = 2;

// Value sizes worth a round trip: empty, one byte, several blocks, and
// several megabytes (past the inline piece: it travels in pieces).
const std::vector<std::int32_t> kSizes = {0, 1, 300, 3 * 1024 * 1024 + 517};

// Byte i is `first` + i % 23, so a value's prefix equals the pattern of the shorter size, which
// the truncation tests lean on. 23 does not divide a megabyte (1048576 % 23 is 6), so a piece put
// down one megabyte off shows as a mismatch. From 'k' the last two letters of the cycle pass 127;
// the comparisons are bytewise and do not mind.
std::string Pattern(std::int32_t size, char first = 'a') {
  std::string value(static_cast<std::size_t>(size), '\0');
  for (std::int32_t i = 0; i < size; ++i) value[static_cast<std::size_t>(i)] = static_cast<char>(first + i % 23);
  return value;
}

// No index is defined here, so the tests count on rows coming back in the order they were
// appended. The key violation test adds a primary index of its own.
TCreateTableParams NotesTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kNumero, "NUMERO", dtInteger), MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo)};
  return params;
}

// Binary mode keeps line-end translation out of the bytes. A file that cannot be opened gives an
// empty string, not an error, so a caller comparing two files must also check that they hold
// something.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RemoteBlobsTest : public RemoteFixture {
 protected:
  // The table has to exist before the local cursor opens it. That cursor stays open beside
  // whatever remote cursor a test opens, so both sides work on one table.
  void SetUp() override {
    RemoteFixture::SetUp();
    CreateLocal("NOTAS", NotesTable());
    local_notes_ = OpenLocal("NOTAS");
  }
  void TearDown() override {
    // The cursor goes before the base fixture it was opened through is torn down.
    local_notes_.reset();
    RemoteFixture::TearDown();
  }

  // Sets only NUMERO; the memo gets its value later through the blob calls on this same buffer.
  std::vector<std::uint8_t> NumberedRecord(const TDataCursor& cursor, std::int32_t numero) {
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    cursor_testing::PutInt(cursor, record, kNumero, numero);
    return record;
  }

  // Opens the memo of `record`, writes `value` over it, posts the record
  // (append or modify) and frees the memo, as the dataset components do.
  static void WriteAndPost(TDataCursor& cursor, std::vector<std::uint8_t>& record, const std::string& value,
                           bool append) {
    std::int32_t size = -1;
    // The open value is found again by field and record buffer, so the same `record` must be
    // passed from here to FreeBlob. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_EQ(cursor.OpenBlob(kTexto, record.data(), kWrite, false, false, size), 0);
    // Cutting to nothing first keeps the tail of a longer old value from staying behind a shorter
    // new one.
    ASSERT_EQ(cursor.TruncateBlob(kTexto, record.data(), 0), 0);
    ASSERT_EQ(cursor.PutBlob(kTexto, record.data(), 0, value.data(), static_cast<std::int32_t>(value.size())), 0);
    // The post comes while the blob is still open, since that is when the value moves; freeing
    // first would drop the buffer that holds it.
    if (append) {
      cursor.AppendRecord(record.data());
    } else {
      cursor.ModifyRecord(record.data());
    }
    ASSERT_EQ(cursor.FreeBlob(kTexto, record.data(), false, false), 0);
  }

  // The stored record of every NUMERO in physical order, read locally
  // through a table opened anew.
  std::vector<std::vector<std::uint8_t>> StoredRecords() {
    // The old cursor is released before the new one opens, so what is read comes from a fresh
    // open. Pointers or references taken from local_notes_ earlier are dead after this call.
    local_notes_.reset();
    auto cursor = OpenLocal("NOTAS");
    std::vector<std::vector<std::uint8_t>> records;
    // One buffer serves the whole walk; push_back copies it, so each stored record stands on its
    // own.
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) records.push_back(record);
    // The fresh cursor becomes local_notes_, left open so that callers can read the memos of the
    // returned records through it. It stands past the last record.
    local_notes_ = std::move(cursor);
    return records;
  }

  // The whole value the record's memo names, read through `cursor`.
  static std::string ValueThrough(TDataCursor& cursor, std::vector<std::uint8_t> record) {
    // `record` came by value, so opening and freeing the memo work on a private copy and the
    // caller's stored record can be reused with another cursor.
    std::int32_t size = -1;
    EXPECT_EQ(cursor.OpenBlob(kTexto, record.data(), kRead, false, false, size), 0);
    // A failed open may leave size at -1; without the max the cast would ask for an enormous
    // string.
    std::string value(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::int32_t count = -1;
    EXPECT_EQ(cursor.GetBlob(kTexto, record.data(), 0, value.data(), size, count), 0);
    // Asking for exactly the size must give it all with result 0; the end-of-data result is for
    // reads that go past it.
    EXPECT_EQ(count, size);
    EXPECT_EQ(cursor.FreeBlob(kTexto, record.data(), false, false), 0);
    return value;
  }

  // Replaced by StoredRecords, so use it afresh after that call.
  std::unique_ptr<TDataCursor> local_notes_;
};

TEST_F(RemoteBlobsTest, StoredValuesOfEverySizeReadTheSameRemotely) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kSizes.size()); ++i) {
    // NUMERO is the index into kSizes, so row i should hold the value of kSizes[i].
    std::vector<std::uint8_t> record = NumberedRecord(*local_notes_, i);
    WriteAndPost(*local_notes_, record, Pattern(kSizes[static_cast<std::size_t>(i)]), true);
  }
  TDataCursor& remote = OpenRemote("NOTAS");
  const auto stored = StoredRecords();
  // An ASSERT, as the loop below indexes `stored` by the positions of kSizes.
  ASSERT_EQ(stored.size(), kSizes.size());
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    SCOPED_TRACE(kSizes[i]);
    // The record was read by the local cursor and its memo is opened by the remote one: both must
    // agree on the record's layout.
    EXPECT_EQ(ValueThrough(remote, stored[i]), Pattern(kSizes[i]));
  }
  // Each value was freed once after its one open, so no buffer may remain on the client.
  EXPECT_TRUE(remote.BlobBuffers().empty());
}

TEST_F(RemoteBlobsTest, ValuesWrittenRemotelyReadBackLocallyAndRemotely) {
  TDataCursor& remote = OpenRemote("NOTAS");
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kSizes.size()); ++i) {
    std::vector<std::uint8_t> record = NumberedRecord(remote, i);
    // Upper-case letters set these values apart from the lower-case ones written locally in the
    // test above.
    WriteAndPost(remote, record, Pattern(kSizes[static_cast<std::size_t>(i)], 'A'), true);
  }
  EXPECT_TRUE(remote.BlobBuffers().empty());
  const auto stored = StoredRecords();
  ASSERT_EQ(stored.size(), kSizes.size());
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    SCOPED_TRACE(kSizes[i]);
    // Checks the order of the rows before their values, so a shifted row is not taken for a
    // damaged memo.
    EXPECT_EQ(cursor_testing::IntOf(*local_notes_, stored[i].data(), kNumero), static_cast<std::int32_t>(i));
    EXPECT_EQ(ValueThrough(*local_notes_, stored[i]), Pattern(kSizes[i], 'A'));
    EXPECT_EQ(ValueThrough(remote, stored[i]), Pattern(kSizes[i], 'A'));
  }
}

TEST_F(RemoteBlobsTest, TruncateAndSizeWorkOnTheClientAndReachTheFileAtPost) {
  for (std::int32_t size : {100, 2 * 1024 * 1024 + 9}) {
    SCOPED_TRACE(size);
    // NUMERO holds the memo's size, so the remote walk below knows what each open should report.
    std::vector<std::uint8_t> record = NumberedRecord(*local_notes_, size);
    WriteAndPost(*local_notes_, record, Pattern(size), true);
  }
  TDataCursor& remote = OpenRemote("NOTAS");
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(remote);
  remote.SetToBegin();
  // The first row (100 bytes) is cut to 40; the end of the loop sets the cut for the second row to
  // 1 MB + 3, three bytes past the first megabyte that an open sends, so the kept part needs bytes
  // from beyond that head.
  std::int32_t cut = 40;
  while (remote.GetNextRecord(record.data()) == 0) {
    ASSERT_EQ(remote.GetCurrentRecord(record.data(), true), 0);
    std::int32_t size = -1;
    ASSERT_EQ(remote.OpenBlob(kTexto, record.data(), kWrite, false, false, size), 0);
    const std::int32_t stored_size = cursor_testing::IntOf(remote, record.data(), kNumero);
    EXPECT_EQ(size, stored_size);
    // Reading past the end gives what there is and the end-of-data result.
    char tail[10] = {};
    std::int32_t count = -1;
    // With 100 bytes stored, 10 are asked for at offset 95: 5 come back, with ENGINE_ENDOFBLOB.
    EXPECT_EQ(remote.GetBlob(kTexto, record.data(), size - 5, tail, 10, count), ENGINE_ENDOFBLOB);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(std::string(tail, 5), Pattern(size).substr(static_cast<std::size_t>(size - 5)));

    ASSERT_EQ(remote.TruncateBlob(kTexto, record.data(), cut), 0);
    // The new size must show before the post, while the file still holds the long value.
    ASSERT_EQ(remote.GetBlobSize(kTexto, record.data(), size), 0);
    EXPECT_EQ(size, cut);
    remote.ModifyRecord(record.data());
    ASSERT_EQ(remote.FreeBlob(kTexto, record.data(), false, false), 0);
    cut = 1024 * 1024 + 3;
  }
  const auto stored = StoredRecords();
  ASSERT_EQ(stored.size(), 2u);
  // The pattern depends on position alone, so what is left of 100 bytes after the cut is
  // Pattern(40).
  EXPECT_EQ(ValueThrough(*local_notes_, stored[0]), Pattern(40));
  EXPECT_EQ(ValueThrough(*local_notes_, stored[1]), Pattern(1024 * 1024 + 3));
}

TEST_F(RemoteBlobsTest, RecordAppendedOverTheServerGivesTheSameBlobFileAsALocalAppend) {
  CreateLocal("NOTASL", NotesTable());
  CreateLocal("NOTASR", NotesTable());
  // Several thousand bytes, a handful, and more than a megabyte, so that values of unlike sizes
  // follow one another in the file.
  const std::string values[] = {Pattern(5000, 'k'), Pattern(17, 'q'), Pattern(1024 * 1024 + 70, 'c')};
  {
    auto local = OpenLocal("NOTASL");
    TDataCursor& remote = OpenRemote("NOTASR");
    for (std::int32_t i = 0; i < 3; ++i) {
      // Both tables get the same NUMERO and value in the same order; any difference between the
      // files then comes from the path taken, not from the data.
      std::vector<std::uint8_t> here = NumberedRecord(*local, i);
      WriteAndPost(*local, here, values[i], true);
      std::vector<std::uint8_t> there = NumberedRecord(remote, i);
      WriteAndPost(remote, there, values[i], true);
    }
  }
  // The local cursor closed with its scope; the remote one is held by the fixture and must be
  // closed here before the files are read.
  remote_cursors_.clear();
  const std::string local_file = FileBytes(dir_.Path() + "/NOTASL.BLB");
  const std::string remote_file = FileBytes(dir_.Path() + "/NOTASR.BLB");
  // Keeps two unreadable files, both empty strings, from passing as equal.
  EXPECT_GT(local_file.size(), 1024u * 1024u);
  // Compared with == inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of
  // text.
  EXPECT_TRUE(local_file == remote_file) << local_file.size() << " vs " << remote_file.size();
}

TEST_F(RemoteBlobsTest, APostThatFailsSendsItsValueAgainAtTheNextPost) {
  TCreateTableParams params = NotesTable();
  const std::uint16_t key[] = {kNumero};
  // A primary index on NUMERO that takes no duplicates: the row with NUMERO 1 makes the first
  // remote append fail.
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", key, true);
  CreateLocal("UNICAS", params);
  auto local = OpenLocal("UNICAS");
  std::vector<std::uint8_t> first = NumberedRecord(*local, 1);
  WriteAndPost(*local, first, "primera", true);
  local.reset();

  TDataCursor& remote = OpenRemote("UNICAS");
  std::vector<std::uint8_t> record = NumberedRecord(remote, 1);
  std::int32_t size = 0;
  const std::string value = Pattern(4000, 'D');
  ASSERT_EQ(remote.OpenBlob(kTexto, record.data(), kWrite, false, false, size), 0);
  ASSERT_EQ(remote.PutBlob(kTexto, record.data(), 0, value.data(), static_cast<std::int32_t>(value.size())), 0);
  // The refused append must leave the value open and still marked for sending. Nothing is put
  // again before the second append, so the 4000 bytes can reach the row only if that post carries
  // them once more.
  EXPECT_EQ(ErrorCodeOf([&] { remote.AppendRecord(record.data()); }), ENGINE_KEYVIOL);
  cursor_testing::PutInt(remote, record, kNumero, 2);
  remote.AppendRecord(record.data());
  ASSERT_EQ(remote.FreeBlob(kTexto, record.data(), false, false), 0);

  local = OpenLocal("UNICAS");
  std::vector<std::uint8_t> stored = cursor_testing::NewRecord(*local);
  // From past the end, one step back gives the last row by key, NUMERO 2.
  local->SetToEnd();
  ASSERT_EQ(local->GetPriorRecord(stored.data()), 0);
  EXPECT_EQ(cursor_testing::IntOf(*local, stored.data(), kNumero), 2);
  EXPECT_EQ(ValueThrough(*local, stored), value);
}

TEST_F(RemoteBlobsTest, ErrorsComeBackAsResults) {
  std::vector<std::uint8_t> stored = NumberedRecord(*local_notes_, 1);
  WriteAndPost(*local_notes_, stored, "aceite", true);
  // at() throws on an empty list, where an index would read outside it.
  stored = StoredRecords().at(0);
  TDataCursor& remote = OpenRemote("NOTAS");
  std::int32_t size = 0;
  std::int32_t count = 0;
  char byte = 0;
  // Works on a copy; `stored` stays untouched for the byte comparison further down.
  std::vector<std::uint8_t> record = stored;
  EXPECT_EQ(remote.OpenBlob(kNumero, record.data(), kRead, false, false, size), ENGINE_NOTABLOB);
  // The memo is not open yet, so reading and freeing both report an invalid handle.
  EXPECT_EQ(remote.GetBlob(kTexto, record.data(), 0, &byte, 1, count), ENGINE_INVALIDBLOBHANDLE);
  EXPECT_EQ(remote.FreeBlob(kTexto, record.data(), false, false), ENGINE_INVALIDBLOBHANDLE);
  // Two opens of one record buffer share the buffer and need two frees.
  ASSERT_EQ(remote.OpenBlob(kTexto, record.data(), kRead, false, false, size), 0);
  ASSERT_EQ(remote.OpenBlob(kTexto, record.data(), kRead, false, false, size), 0);
  EXPECT_EQ(remote.BlobBuffers().size(), 1u);
  EXPECT_EQ(remote.GetBlob(kTexto, record.data(), -1, &byte, 1, count), ENGINE_INVALIDBLOBOFFSET);
  ASSERT_EQ(remote.FreeBlob(kTexto, record.data(), false, false), 0);
  ASSERT_EQ(remote.FreeBlob(kTexto, record.data(), false, false), 0);
  // After the last free the record must be byte for byte what it was before the opens.
  EXPECT_EQ(std::memcmp(record.data(), stored.data(), stored.size()), 0);
  // The open limit is the client's: the 129th open is refused before any
  // request.
  std::vector<std::vector<std::uint8_t>> records(kMaxCursorBlobs + 1, stored);
  // Each element is a buffer of its own, because opens of the same buffer would share one entry
  // and never reach the limit. The vector is not resized while the values are open, so the
  // addresses hold.
  for (std::size_t i = 0; i < kMaxCursorBlobs; ++i) {
    ASSERT_EQ(remote.OpenBlob(kTexto, records[i].data(), kRead, false, true, size), 0);
  }
  EXPECT_EQ(remote.OpenBlob(kTexto, records.back().data(), kRead, false, true, size), ENGINE_OPENBLOBLIMIT);
  remote.FreeAllBlobs(false);
  EXPECT_TRUE(remote.BlobBuffers().empty());
  // The server freed its twins too: a new open finds room there.
  record = stored;
  EXPECT_EQ(ValueThrough(remote, record), "aceite");
}

// ---- The server's side, without a connection ---------------------------------------------

class ServerBlobsTest : public RemoteBlobsTest {
 protected:
  void SetUp() override {
    RemoteBlobsTest::SetUp();
    auto cursor = OpenLocal("NOTAS");
    // The raw pointer is taken before the move; the session then owns the cursor, under the handle
    // that Serve writes into its requests.
    served_ = cursor.get();
    session_.cursors[kHandle] = std::move(cursor);
  }
  void TearDown() override {
    // Destroys the served cursor before the base fixture goes; served_ points to nothing usable
    // from here on.
    session_.cursors.clear();
    RemoteBlobsTest::TearDown();
  }

  // Runs one blob request (its parameters after the cursor handle) and
  // returns the reply's parameters.
  remote::TParamReader Serve(std::uint16_t code, const std::function<void(remote::TFrameBuilder&)>& parameters) {
    // Builds a real frame and then skips its header, so the handler reads parameters laid out as a
    // client sends them.
    request_.Begin(code);
    request_.WriteU32(kHandle);
    parameters(request_);
    request_.End(false);
    remote::TParamReader reader(request_.Frame().subspan(remote::kFrameHeaderSize));
    reply_.Begin(0);
    EXPECT_TRUE(remote::ServeBlobRequest(session_, options_, code, reader, reply_));
    reply_.End(false);
    // Built over reply_'s frame, which the next Serve begins anew: read one reply before running
    // another request.
    return remote::TParamReader(reply_.Frame().subspan(remote::kFrameHeaderSize));
  }

  // Opens the memo of `record` on the served cursor; the twin's handle.
  std::int32_t OpenTwin(std::vector<std::uint8_t>& record) {
    std::int32_t size = 0;
    EXPECT_EQ(served_->OpenBlob(kTexto, record.data(), kWrite, false, false, size), 0);
    // The newest buffer is the last, so this is the right handle only if `record` was not already
    // open.
    return served_->BlobBuffers().back()->handle;
  }

  // Any number would do, as long as the session's map and the requests use the same one.
  static constexpr std::uint32_t kHandle = 7;
  remote::TServerSession session_;
  remote::TServerOptions options_;
  remote::TFrameBuilder request_;
  remote::TFrameBuilder reply_;
  TDataCursor* served_ = nullptr;
};

TEST_F(ServerBlobsTest, ChangedValuesLandInTheirBuffersAndMalformedListsAreRefused) {
  std::vector<std::uint8_t> record = NumberedRecord(*served_, 1);
  const std::int32_t handle = OpenTwin(record);
  const std::string value = Pattern(2500);
  // Builds the body of a list with one changed value: the count 1, the twin's handle, a flag, the
  // announced size, then the pieces. Announced size and pieces are given apart so that they can
  // disagree.
  auto list = [&](std::int32_t announced, std::vector<std::string> pieces, std::int32_t twin) {
    remote::TFrameBuilder frame;
    frame.Begin(0);
    frame.WriteU32(1);
    frame.WriteU32(static_cast<std::uint32_t>(twin));
    frame.WriteBool(true);
    frame.WriteU32(static_cast<std::uint32_t>(announced));
    for (const std::string& piece : pieces) frame.WriteParam(piece.data(), piece.size());
    frame.End(false);
    // Copied out without the header, as the frame ends with the lambda.
    return std::vector<std::uint8_t>(frame.Frame().begin() + remote::kFrameHeaderSize, frame.Frame().end());
  };
  struct TCase {
    const char* name;
    std::vector<std::uint8_t> body;
    TEngineErrorCode error;
  };
  const TCase cases[] = {
      {"bytes missing", list(2500, {value.substr(0, 1000)}, handle), ENGINE_REMOTEINVREQUEST},
      {"size far beyond the bytes", list(2000000000, {value}, handle), ENGINE_REMOTEINVREQUEST},
      {"unknown handle", list(2500, {value}, handle + 1), ENGINE_INVALIDBLOBHANDLE},
      {"negative size", list(-4, {}, handle), ENGINE_INVALIDBLOBLEN},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    remote::TParamReader reader(c.body);
    EXPECT_EQ(ErrorCodeOf([&] { remote::ReadChangedBlobs(*served_, reader); }), c.error);
    // Every refusal leaves the twin at size 0, so the cases can share it without one disturbing
    // the next.
    EXPECT_EQ(served_->BlobBuffers().back()->size, 0);  // nothing was allocated
  }
  // Pieces of 1000 and 1500 bytes make up the 2500 announced.
  const std::vector<std::uint8_t> good = list(2500, {value.substr(0, 1000), value.substr(1000)}, handle);
  remote::TParamReader reader(good);
  remote::ReadChangedBlobs(*served_, reader);
  // The reference is kept across the later reads, which must change this same buffer and not
  // replace it.
  const TBlobBuffer& twin = *served_->BlobBuffers().back();
  EXPECT_TRUE(twin.changed);
  EXPECT_TRUE(twin.engine_open);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(twin.GetData()), static_cast<std::size_t>(twin.size)), value);
  // A value sent ahead (an empty parameter) keeps what the twin holds, cut
  // to the announced size; one longer than the twin is refused.
  const std::vector<std::uint8_t> longer = list(2600, {""}, handle);
  remote::TParamReader refused(longer);
  EXPECT_EQ(ErrorCodeOf([&] { remote::ReadChangedBlobs(*served_, refused); }), ENGINE_REMOTEINVREQUEST);
  const std::vector<std::uint8_t> ahead = list(2000, {""}, handle);
  remote::TParamReader taken(ahead);
  remote::ReadChangedBlobs(*served_, taken);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(twin.GetData()), static_cast<std::size_t>(twin.size)),
            value.substr(0, 2000));
}

TEST_F(ServerBlobsTest, OpenedValuesOfARecordGoOutInFieldOrder) {
  std::vector<std::uint8_t> record = NumberedRecord(*served_, 1);
  std::vector<std::uint8_t> empty = record;
  OpenTwin(empty);  // an open value that stays empty (null) is not sent
  // 1536000 bytes, past the 1048576 of the head, so part of the value has to stay behind.
  const std::string value = Pattern(1500 * 1024);
  OpenTwin(record);
  ASSERT_EQ(served_->PutBlob(kTexto, record.data(), 0, value.data(), static_cast<std::int32_t>(value.size())), 0);
  // Both records have a memo open on the same cursor, so this also shows that only the values of
  // the record passed in are written.
  for (const auto* which : {&empty, &record}) {
    remote::TFrameBuilder frame;
    frame.Begin(0);
    remote::WriteOpenedBlobs(*served_, which->data(), frame);
    frame.End(false);
    remote::TParamReader reader(frame.Frame().subspan(remote::kFrameHeaderSize));
    if (which == &empty) {
      EXPECT_EQ(reader.BytesLeft(), 0u);
      continue;
    }
    // The whole size is announced although only the head follows; from it the client can tell that
    // more is to be asked for.
    EXPECT_EQ(reader.ReadU32(), value.size());
    // The head: the first megabyte; the client asks for the rest.
    std::string head(value.size(), '\0');
    // The buffer has room for the whole value, so a head longer than a megabyte would be seen and
    // not cut to fit.
    head.resize(reader.ReadParam(head.data(), head.size()));
    EXPECT_EQ(head, value.substr(0, 1024 * 1024));
    EXPECT_EQ(reader.BytesLeft(), 0u);
  }
}

TEST_F(ServerBlobsTest, PiecesAreBoundedBeforeAnythingIsAllocated) {
  std::vector<std::uint8_t> record = NumberedRecord(*served_, 1);
  OpenTwin(record);
  const std::string piece = "xyz";
  struct TCase {
    const char* name;
    std::uint16_t code;
    // The offset of a write, the new length of a cut, or the byte count of a read, depending on
    // `code`. Two billion still fits a signed 32-bit number, so it is refused for its size and not
    // as a negative.
    std::int64_t offset_or_length;
    TEngineErrorCode result;
  };
  // The cases run in order on one twin: the write at 1000 makes it 1003 bytes, the cut grows it to
  // 5000, and the refused ones must change nothing.
  const TCase cases[] = {
      {"write within a piece of the end", remote::REQUEST_PUTBLOB, 1000, 0},
      {"write two gigabytes out", remote::REQUEST_PUTBLOB, 2000000000, ENGINE_INVALIDBLOBLEN},
      {"cut that grows within a piece", remote::REQUEST_TRUNCATEBLOB, 5000, 0},
      {"cut that grows two gigabytes", remote::REQUEST_TRUNCATEBLOB, 2000000000, ENGINE_INVALIDBLOBLEN},
      {"read of a huge length", remote::REQUEST_GETBLOB, 2000000000, ENGINE_INVALIDBLOBLEN},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    remote::TParamReader reply = Serve(c.code, [&](remote::TFrameBuilder& frame) {
      frame.WriteU16(kTexto);
      // The record's bytes travel in the request, not its address, unlike the direct calls on
      // served_.
      frame.WriteParam(record.data(), record.size());
      if (c.code == remote::REQUEST_PUTBLOB) {
        frame.WriteU32(static_cast<std::uint32_t>(c.offset_or_length));
        frame.WriteU32(static_cast<std::uint32_t>(piece.size()));
        frame.WriteParam(piece.data(), piece.size());
      } else if (c.code == remote::REQUEST_GETBLOB) {
        frame.WriteU32(0);
        frame.WriteU32(static_cast<std::uint32_t>(c.offset_or_length));
      } else {
        frame.WriteU32(static_cast<std::uint32_t>(c.offset_or_length));
      }
      frame.WriteBool(false);
    });
    EXPECT_EQ(reply.ReadU16(), c.result);
    // Checked after each case, so a refused request that had grown the buffer first would show.
    EXPECT_LE(served_->BlobBuffers().back()->size, 5000);
  }
  std::int32_t size = 0;
  ASSERT_EQ(served_->GetBlobSize(kTexto, record.data(), size), 0);
  // The size left by the growing cut, the last request that was accepted and changed it.
  EXPECT_EQ(size, 5000);
  char bytes[3] = {};
  std::int32_t count = 0;
  ASSERT_EQ(served_->GetBlob(kTexto, record.data(), 1000, bytes, 3, count), 0);
  // The three bytes written at offset 1000 must outlive the growth and the refusals after it.
  EXPECT_EQ(std::string(bytes, 3), piece);
}

}  // namespace
}  // namespace engine::remote_testing
