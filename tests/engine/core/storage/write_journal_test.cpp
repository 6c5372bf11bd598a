// The write journal of an open table: random changes to records, index pages
// and blob blocks made under a journal, then rolled back or committed, are
// compared with what the buffers and the files held before. Also the scoped
// holder and the writers' pre-checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/key_parts.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace {

using storage_testing::FakeFileCursor;

// Every index call here uses this one index. It numbers an index within the table and has nothing
// to do with the record slots that the data file counts from 1.
constexpr std::uint8_t kSlot = kPrimaryIndexSlot;

// ID AutoInc (the primary index), NAME String(20), QTY Integer, NOTES Memo.
void CreateJournalTable(TDataDirectory& database, const std::string& name) {
  const std::vector<TEngineFieldDesc> fields = TableFields(true);
  TEngineIndexDesc primary{};
  primary.FieldCount = 1;
  // Field numbers count from 1 while `fields` counts from 0, so number 1 and fields[0] are the
  // same column. Change both together, or the key size is taken from the wrong field.
  primary.FieldNumbers[0] = 1;
  primary.KeySize = static_cast<std::uint16_t>(KeyFieldSize(fields[0]) + 1);
  primary.Unique = 1;
  const std::array<TEngineIndexDesc, 1> indexes{primary};
  TTableDefinition definition;
  definition.Fields = fields;
  definition.Indexes = indexes;
  TDataTable* table = nullptr;
  // A failed ASSERT returns from this helper alone. The caller goes on and notices the trouble
  // when it opens the table.
  ASSERT_EQ(database.CreateTableEntry(name, false, false, definition, table), 0);
  // The entry is released at once because the tests open the table themselves, by name.
  ASSERT_EQ(database.ReleaseTable(table, false), 0);
}

// What the buffers show of the three files: every record slot, index page
// and blob block with its changed flag, and the headers. With `disk_only`
// the flags and what every header write renews (change counters, the date
// of the last update, the changed bytes) are left out: what a file re-read
// from disk must show again.
struct TableImage {
  // Element i holds slot i + 1, and pages and blocks are numbered the same way. An object added
  // and not taken back therefore shows as a difference in size.
  std::vector<std::vector<std::uint8_t>> records;
  std::vector<std::vector<std::uint8_t>> pages;
  std::vector<std::vector<std::uint8_t>> blocks;
  // A full image puts the changed flags of the index and blob headers first, so its header bytes
  // sit two places further on than in a disk-only image. Compare only images taken with the same
  // `disk_only`.
  std::vector<std::uint8_t> headers;
  bool operator==(const TableImage&) const = default;
};

// Compares part by part, naming the part that differs.
::testing::AssertionResult Same(const TableImage& a, const TableImage& b) {
  // Returns an empty string when both sides are equal. The position counts from 1, to match slot,
  // page and block numbers, while bytes within an object count from 0: {1,2} against {1,3} as the
  // first record gives "first at 1 byte 1:2/3 sizes 2/2".
  auto differ = [](const auto& x, const auto& y) -> std::string {
    if (x.size() != y.size()) return std::to_string(x.size()) + " against " + std::to_string(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i]) {
        std::string at = "first at " + std::to_string(i + 1);
        // Records, pages and blocks are vectors and get a list of their differing bytes. The
        // elements of `headers` are single bytes without size(), so there the position alone is
        // reported.
        if constexpr (requires { x[i].size(); }) {
          // The shorter length bounds the loop, since two objects at the same position may differ
          // in size. The sizes are printed afterwards for that case.
          for (std::size_t k = 0; k < std::min(x[i].size(), y[i].size()); ++k)
            if (x[i][k] != y[i][k])
              at += " byte " + std::to_string(k) + ":" + std::to_string(int(x[i][k])) + "/" +
                    std::to_string(int(y[i][k]));
          at += " sizes " + std::to_string(x[i].size()) + "/" + std::to_string(y[i].size());
        }
        return at;
      }
    return {};
  };
  std::string what;
  // A difference in one part doesn't stop the others from being compared, so one failure tells
  // which of the files went wrong.
  if (const std::string d = differ(a.records, b.records); !d.empty()) what += " records: " + d;
  if (const std::string d = differ(a.pages, b.pages); !d.empty()) what += " pages: " + d;
  if (const std::string d = differ(a.blocks, b.blocks); !d.empty()) what += " blocks: " + d;
  if (const std::string d = differ(a.headers, b.headers); !d.empty()) what += " headers: byte " + d;
  if (what.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differ in" << what;
}

// Copies the object's raw memory, in the machine's byte order and with any padding. Use it for
// plain values only: a pointer inside would compare addresses, not contents.
template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Reads through the table's own buffers, so changes not yet written are seen too. Looking is not
// neutral: objects not in memory are loaded, and with small buffer limits others are pushed out to
// make room.
TableImage ImageOf(TDataTable& table, bool disk_only) {
  TableImage image;
  FakeFileCursor cursor;
  TDataFile& data = table.DataFile();
  // GetNextSlot is the first number not yet used, hence `<` here and for the blocks below.
  // GetPageCount is the last page itself, hence `<=` in the page loop.
  for (std::int32_t slot = 1; slot < data.GetNextSlot(); ++slot) {
    TRecordPin pin;
    EXPECT_TRUE(data.GetRecord(nullptr, slot, false, false, true, pin));
    std::vector<std::uint8_t> bytes(pin->GetBuffer().begin(), pin->GetBuffer().end());
    // With the flag as an extra byte, a record whose contents were restored but which is still
    // marked changed counts as different.
    if (!disk_only) bytes.push_back(pin->Modified() ? 1 : 0);
    image.records.push_back(std::move(bytes));
  }
  TIndexFile& index = table.IndexFile();
  for (std::int32_t page_no = 1; page_no <= index.GetPageCount(); ++page_no) {
    TPagePin pin(index, index.GetPage(kSlot, static_cast<std::uint32_t>(page_no), nullptr));
    // StoreTo runs on a copy, so taking the image can't alter the buffered page.
    TPage copy;
    copy.Assign(*pin);
    std::vector<std::uint8_t> bytes(kIndexPageSize);
    copy.StoreTo(bytes.data());
    // The Free mark is not on disk: a clean page read again loses it.
    if (!disk_only) {
      bytes.push_back(pin->Modified() ? 1 : 0);
      // A clean page gets 0 here whatever its Free mark says, so a page that stayed in memory
      // equals the same page evicted and read again.
      bytes.push_back(pin->Modified() && pin->Free() ? 1 : 0);
    }
    image.pages.push_back(std::move(bytes));
  }
  TBlobFile& blob = table.BlobFile();
  for (std::int32_t block_no = 1; block_no < blob.GetNextBlock(); ++block_no) {
    TBlockRef ref;
    EXPECT_TRUE(blob.GetBlock(cursor, block_no, false, 1, ref));
    std::vector<std::uint8_t> bytes(ref->Data(), ref->Data() + blob.GetBlockDataSize());
    // Data() covers only the value bytes. The block's length, stamp and chain links are added one
    // by one, so a wrongly restored link is found even when the contents match.
    Append(bytes, ref->Used());
    Append(bytes, ref->Stamp());
    Append(bytes, ref->TotalSize());
    Append(bytes, ref->Prev());
    Append(bytes, ref->Next());
    if (!disk_only) bytes.push_back(ref->Changed() ? 1 : 0);
    image.blocks.push_back(std::move(bytes));
  }
  auto data_header = data.CopyHeader();
  TIndexFileHeader index_header = index.Header();
  auto blob_header = blob.HeaderImage();
  if (disk_only) {
    // The renewed values are zeroed rather than cut out, so the bytes after them keep their places
    // and a reported position still leads to the right header field.
    std::memset(data_header.data() + offsetof(TDataFileHeader, ChangeCount), 0, 4);
    std::memset(data_header.data() + offsetof(TDataFileHeader, LastUpdated), 0, 8);
    data_header[offsetof(TDataFileHeader, HeaderChanged)] = 0;
    index_header.ChangeCount = 0;
    index_header.HeaderChanged = 0;
    std::memset(blob_header.data(), 0, 4);  // change counter
    blob_header[17] = 0;                    // HeaderChanged
  } else {
    image.headers.push_back(index.HeaderChanged() ? 1 : 0);
    image.headers.push_back(blob.IsHeaderChanged() ? 1 : 0);
  }
  image.headers.insert(image.headers.end(), data_header.begin(), data_header.end());
  Append(image.headers, index_header);
  image.headers.insert(image.headers.end(), blob_header.begin(), blob_header.end());
  return image;
}

// Random changes of the kind one record write makes, over a small model of
// what is in use: index pages of slot 0 holding keys, and memo values.
class RandomWriter {
 public:
  // The table is kept by pointer and must outlive the writer.
  RandomWriter(TDataTable& table, std::uint32_t seed) : table_(&table), random_(seed) {}

  // This model must match the table. After a rollback the tests assign back a copy taken before
  // the journal; otherwise a later step could ask for pages that the rollback has undone.
  std::vector<std::uint32_t> live_pages;      // pages of slot 0 in use (not free)
  std::vector<std::int32_t> values{0, 0, 0};  // first blocks of three memo values

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }

  void Step() {
    // Pick(9) gives 0 to 8, and 8 lands in the default case, so each kind of change has the same
    // chance. A step may change nothing, for instance when it picks a record already deleted.
    switch (Pick(9)) {
      case 0:
        ModifyRecord();
        break;
      case 1:
        AppendRecords(*table_, 1, Pick(100000));
        break;
      case 2:
        DeleteRecord();
        break;
      case 3:
        ReuseSlot();
        break;
      case 4:
        ChangePage();
        break;
      case 5:
        AllocatePage();
        break;
      case 6:
        FreePage();
        break;
      case 7:
        WriteValue();
        break;
      default:
        HeaderValues();
        break;
    }
  }

 private:
  // Returns 0 to n - 1. n must be at least 1, because the distribution isn't defined for an empty
  // range; callers picking from `live_pages` check its size first.
  std::int32_t Pick(std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(random_); }

  // With a next slot of 13, Pick(12) gives 0 to 11 and so slots 1 to 12. The table needs at least
  // one record, and deleted slots can be picked too.
  std::int32_t AnySlot() { return 1 + Pick(table_->DataFile().GetNextSlot() - 1); }

  // Changes the record through EditBuffer without a MarkModified call, so the journal has to save
  // the old contents on that path as well. The index is left alone: records and keys needn't agree
  // in these tests.
  void ModifyRecord() {
    TRecordPin pin;
    ASSERT_TRUE(table_->DataFile().GetRecord(nullptr, AnySlot(), false, false, true, pin));
    const std::int32_t qty = Pick(1000000);
    auto bytes = pin->EditBuffer();
    const std::uint16_t offset = table_->DataFile().GetFieldDesc(kQtySlot).Offset;
    // The field starts with one byte, set to 1 here, and its number follows. Copying with memcpy
    // avoids a misaligned write, since the offset can be odd.
    bytes[offset] = 1;
    std::memcpy(bytes.data() + offset + 1, &qty, sizeof qty);
  }

  void DeleteRecord() {
    TRecordPin pin;
    ASSERT_TRUE(table_->DataFile().GetRecord(nullptr, AnySlot(), false, false, true, pin));
    if (!pin->IsDeleted()) table_->DataFile().DeleteSlot(*pin);
  }

  // The data file chooses the slot itself here. The record is then cleared and marked by hand, a
  // different path from the one in ModifyRecord.
  void ReuseSlot() {
    TRecordPin pin = table_->DataFile().TakeInsertRecord(nullptr);
    pin->Clear(true);
    pin->MarkModified();
  }

  void ChangePage() {
    // Without pages there is nothing to change, and Pick(0) would be out of its range, so the step
    // allocates one instead.
    if (live_pages.empty()) return AllocatePage();
    TIndexFile& index = table_->IndexFile();
    TPagePin page(
        index, index.GetPage(kSlot, live_pages[Pick(static_cast<std::int32_t>(live_pages.size()))], nullptr));
    // Entries are numbered from 1. With 4 entries, DeleteAt gets 1 to 4 and InsertAt below gets 0
    // to 4. Deleting needs more than one entry, so this step never empties a page.
    if (page->EntryCount() > 1 && Pick(3) == 0) {
      page->DeleteAt(1 + Pick(page->EntryCount()));
    } else if (page->EntryCount() < page->Capacity()) {
      // Keys are random bytes put at random positions, so the page is not in key order. It serves
      // as contents to save and restore, not as an index that could be searched.
      std::uint8_t key[kMaxKeyBufferSize] = {};
      for (int i = 0; i < page->KeySize(); ++i) key[i] = static_cast<std::uint8_t>(Pick(256));
      const int at = page->InsertAt(key, Pick(page->EntryCount() + 1));
      // InsertAt returns the position of the new entry, which SetPointer needs. The pointer is an
      // invented number and leads to no record.
      page->SetPointer(at, static_cast<std::uint32_t>(1 + Pick(1000)));
    }
    page->SetModified(true);
  }

  // The new page gets one entry straight away and joins the model, so later steps can change it,
  // free it or make it the root.
  void AllocatePage() {
    TIndexFile& index = table_->IndexFile();
    TPagePin page(index, index.AllocatePage(kSlot, nullptr));
    page->SetPageType(ptLeaf);
    std::uint8_t key[kMaxKeyBufferSize] = {};
    key[0] = static_cast<std::uint8_t>(Pick(256));
    page->SetPointer(page->InsertAt(key, 0), 7);
    page->SetModified(true);
    live_pages.push_back(page->PageNo());
  }

  void FreePage() {
    // At least one page stays in use. Once a page has been allocated, `live_pages` is never
    // emptied again by these steps, and a later test relies on finding one there.
    if (live_pages.size() < 2) return;
    const std::size_t at = static_cast<std::size_t>(Pick(static_cast<std::int32_t>(live_pages.size())));
    TIndexFile& index = table_->IndexFile();
    TPagePin page(index, index.GetPage(kSlot, live_pages[at], nullptr));
    page->Clear();
    index.FreePage(page.get());
    // A freed page must leave the model, or a later ChangePage would write to it as if it were in
    // use.
    live_pages.erase(live_pages.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void WriteValue() {
    // A reference into the model, so a first block changed by WriteValue is remembered for the
    // next write of the same value. It starts as 0, before the first write.
    std::int32_t& first = values[static_cast<std::size_t>(Pick(3))];
    // One write in four stores an empty value, the others 1 to 2000 bytes. Values thus grow,
    // shrink and vanish over the same chain of blocks.
    const std::int32_t size = Pick(4) == 0 ? 0 : 1 + Pick(2000);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(Pick(256));
    FakeFileCursor cursor;
    const auto stamp = static_cast<std::uint32_t>(table_->DataFile().NextBlobStamp());
    table_->BlobFile().WriteValue(cursor, first, stamp, bytes.data(), size);
  }

  // Changes header values without adding a record or touching a page: the record count goes up and
  // the root moves to a random live page. The number from NextAutoInc is dropped, as only the
  // call's effect matters.
  void HeaderValues() {
    TIndexFile& index = table_->IndexFile();
    index.IncRecordCount();
    if (!live_pages.empty())
      index.SetRootPage(
          kSlot, live_pages[static_cast<std::size_t>(Pick(static_cast<std::int32_t>(live_pages.size())))]);
    table_->DataFile().NextAutoInc();
  }

  // A pointer and not a reference, since a reference member would make the writer impossible to
  // assign back from its saved copy.
  TDataTable* table_;
  // The generator is copied with the model, so a writer set back to its copy draws the same
  // numbers again.
  std::mt19937 random_;
};

class WriteJournalTest : public TableTest {
 protected:
  // A table with records, index pages (some freed) and memo values, all
  // written; `writer` keeps the model of what it made.
  TDataTable* OpenBuiltTable(const std::string& name, RandomWriter*& writer, std::uint32_t seed) {
    CreateJournalTable(*database_, name);
    TDataTable* table = OpenShared(*database_, name);
    if (table == nullptr) return nullptr;
    // Each writer has its own allocation, so the pointer handed out stays valid when `writers_`
    // grows for the next table.
    writers_.push_back(std::make_unique<RandomWriter>(*table, seed));
    writer = writers_.back().get();
    // The lock lasts until this function returns, which covers the final write. Tests then take
    // their own hold or start a transaction before changing anything.
    TTableWriteLockHold hold(*table);
    // Records come first because the random steps need an existing slot to pick from.
    AppendRecords(*table, 12);
    writer->Run(60);
    table->WriteBuffers();
    return table;
  }

  struct Files {
    std::string dat, idx, blb;
    bool operator==(const Files&) const = default;
  };
  // Reads the files from the directory, not through the table, so it shows what has reached the
  // disk and no buffered change.
  Files Bytes(const std::string& name) const {
    return {dir_.ReadFile(name + ".DAT"), dir_.ReadFile(name + ".IDX"), dir_.ReadFile(name + ".BLB")};
  }

  std::vector<std::unique_ptr<RandomWriter>> writers_;
};

TEST_F(WriteJournalTest, RollbackRestoresBuffersAndFilesExactly) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const std::string name = "ROLLBACK" + std::to_string(seed);
    RandomWriter* writer = nullptr;
    TDataTable* table = OpenBuiltTable(name, writer, seed);
    ASSERT_NE(table, nullptr);
    TTableWriteLockHold hold(*table);
    // Files, image and model are all taken before the journal begins; together they are the state
    // to which the rollback must return.
    const Files files = Bytes(name);
    const TableImage before = ImageOf(*table, false);
    const RandomWriter model = *writer;

    table->BeginWriteJournal();
    ASSERT_TRUE(table->WriteJournalActive());
    writer->Run(80);
    // Nothing reaches the disk meanwhile, whatever is asked.
    table->WriteBuffers(true, true, true, true, true);
    EXPECT_TRUE(Bytes(name) == files);
    // More changes after the refused write make sure that it neither ended the journal nor cleared
    // the marks that tell which objects are changed.
    writer->Run(40);
    table->RollbackWriteJournal();
    EXPECT_FALSE(table->WriteJournalActive());
    *writer = model;

    EXPECT_TRUE(Same(ImageOf(*table, false), before));
    // A changed flag left behind by the rollback would make this write touch a file, if only its
    // change counter. Equal files show that none was left.
    table->WriteBuffers();
    EXPECT_TRUE(Bytes(name) == files);

    // The next write behaves normally and reaches the disk.
    writer->Run(40);
    // Taken before the write, and without the flags and counters that the write itself alters.
    // Dropping the buffers afterwards forces a read from disk, so the comparison tests the files
    // and not the memory.
    const TableImage after = ImageOf(*table, true);
    table->WriteBuffers();
    EXPECT_FALSE(Bytes(name) == files);
    table->DiscardBuffers(true, true);
    EXPECT_TRUE(Same(ImageOf(*table, true), after));
  }
}

TEST_F(WriteJournalTest, CommitKeepsTheChangesForTheNextWrite) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("COMMIT", writer, 11);
  ASSERT_NE(table, nullptr);
  TTableWriteLockHold hold(*table);
  const Files files = Bytes("COMMIT");
  {
    TTableWriteJournal journal(*table);
    writer->Run(120);
    journal.Commit();
  }
  EXPECT_FALSE(table->WriteJournalActive());
  // Images kept after the commit could be mistaken for those of the next journal, so both counts
  // must be back at 0.
  EXPECT_EQ(table->DataFile().JournalSavedCount(), 0u);
  EXPECT_EQ(table->IndexFile().JournalSavedCount(), 0u);
  const TableImage changed = ImageOf(*table, true);
  // Commit only ends the journal. The changes stay in the buffers, and the files change with the
  // WriteBuffers call that follows.
  EXPECT_TRUE(Bytes("COMMIT") == files);
  table->WriteBuffers();
  table->DiscardBuffers(true, true);
  EXPECT_TRUE(Same(ImageOf(*table, true), changed));
}

TEST_F(WriteJournalTest, RollbackInsideATransactionKeepsItsEarlierChanges) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("TRANSACCION", writer, 21);
  ASSERT_NE(table, nullptr);
  const Files files = Bytes("TRANSACCION");
  database_->StartTransaction();
  writer->Run(60);  // the transaction's own changes, not written
  // Two images of the same moment: the full one, flags included, for the comparison right after
  // the rollback, and the disk-only one for the reread after the transaction commits.
  const TableImage in_transaction = ImageOf(*table, false);
  const TableImage in_transaction_disk = ImageOf(*table, true);
  const RandomWriter model = *writer;
  {
    // No Commit follows, so the destructor rolls back at the closing brace. It must return to the
    // state inside the transaction, not to the older one in the files.
    TTableWriteJournal journal(*table);
    writer->Run(80);
  }
  *writer = model;
  EXPECT_TRUE(Same(ImageOf(*table, false), in_transaction));
  EXPECT_TRUE(Bytes("TRANSACCION") == files);

  database_->Commit();
  // Buffers are dropped so that the image comes from the files. It must show the 60 earlier steps
  // and nothing of the 80 undone ones.
  table->DiscardBuffers(true, true);
  EXPECT_TRUE(Same(ImageOf(*table, true), in_transaction_disk));
}

TEST_F(WriteJournalTest, TinyBuffersStillRollBackExactly) {
  // The limits are set before any table is opened, so building the table runs under them too. A
  // journal changes far more objects than fit, and those must stay in memory although the limits
  // are exceeded.
  session_->SetMaxDataBufferCount(2);
  session_->SetMaxDataBufferSize(64);
  session_->SetMaxIndexBufferSize(8192);  // one page per index
  session_->SetMaxBlobBufferCount(2);
  session_->SetMaxBlobBufferSize(1024);
  for (std::uint32_t seed : {31u, 32u}) {
    SCOPED_TRACE(seed);
    const std::string name = "PRESION" + std::to_string(seed);
    RandomWriter* writer = nullptr;
    TDataTable* table = OpenBuiltTable(name, writer, seed);
    ASSERT_NE(table, nullptr);
    TTableWriteLockHold hold(*table);
    table->WriteBuffers(true);
    const Files files = Bytes(name);
    const TableImage before = ImageOf(*table, false);
    const RandomWriter model = *writer;
    {
      TTableWriteJournal journal(*table);
      for (int round = 0; round < 6; ++round) {
        writer->Run(25);
        // Trimming may evict only what is unchanged, and writes nothing.
        table->WriteBuffers(true);
        ImageOf(*table, false);  // reads every object, pushing others out
      }
      // Checked while the journal is still open: a changed object written out to make room would
      // already show here.
      EXPECT_TRUE(Bytes(name) == files);
    }
    *writer = model;
    EXPECT_TRUE(Same(ImageOf(*table, false), before));
    table->WriteBuffers(true);
    EXPECT_TRUE(Bytes(name) == files);
  }
}

TEST_F(WriteJournalTest, ObjectsStillPinnedAtRollbackAreLetGoSafely) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("PINES", writer, 41);
  ASSERT_NE(table, nullptr);
  TTableWriteLockHold hold(*table);
  const TableImage before = ImageOf(*table, false);
  FakeFileCursor cursor;
  // Declared outside the journal's block, so these three outlive the rollback and still hold
  // objects that it has removed.
  TRecordPin appended;
  TPagePin page;
  TBlockRef block;
  {
    TTableWriteJournal journal(*table);
    TDataFile& data = table->DataFile();
    // Asking for the slot at GetNextSlot appends a record. The page and the block below are
    // likewise taken at the first unused number, so none of the three has an earlier state to
    // return to.
    ASSERT_TRUE(data.GetRecord(nullptr, data.GetNextSlot(), false, false, true, appended));
    appended->Clear(true);
    appended->MarkModified();
    page = TPagePin(
        table->IndexFile(),
        table->IndexFile().FetchPage(kSlot, static_cast<std::uint32_t>(table->IndexFile().GetNextPage(kSlot)),
                                     nullptr, false));
    page->SetModified(true);
    ASSERT_TRUE(table->BlobFile().GetBlock(cursor, table->BlobFile().GetNextBlock(), false, 1, block));
    block->SetNext(3);
  }
  // The write's objects left the buffers; their holders let go afterwards.
  appended.Release();
  page.Release();
  block.Reset();
  EXPECT_TRUE(Same(ImageOf(*table, false), before));
  // The writer's model needs no restoring here, because the journal's changes were made without
  // it. An old object still in the buffers would clash with the new ones.
  writer->Run(30);  // appends again over the same numbers
  table->WriteBuffers();
}

TEST_F(WriteJournalTest, ObjectsTakenBeforeTheJournalAreSavedWhenFreed) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("LIBERADOS", writer, 45);
  ASSERT_NE(table, nullptr);
  ASSERT_FALSE(writer->live_pages.empty());
  TTableWriteLockHold hold(*table);
  FakeFileCursor cursor;
  // A record, a page and a block held from before the write began.
  TDataFile& data = table->DataFile();
  TRecordPin record;
  std::int32_t slot = 1;
  // Looks for the first record not deleted, as deleting one already deleted would prove nothing.
  // The pin keeps the record found, and the check after the loop fails if there was none.
  for (; slot < data.GetNextSlot(); ++slot) {
    ASSERT_TRUE(data.GetRecord(nullptr, slot, false, false, true, record));
    if (!record->IsDeleted()) break;
  }
  ASSERT_LT(slot, data.GetNextSlot());
  TPagePin page(table->IndexFile(), table->IndexFile().GetPage(kSlot, writer->live_pages.front(), nullptr));
  TBlockRef block;
  ASSERT_GT(table->BlobFile().GetNextBlock(), 1);
  ASSERT_TRUE(table->BlobFile().GetBlock(cursor, 1, false, 1, block));
  const TableImage before = ImageOf(*table, false);
  {
    TTableWriteJournal journal(*table);
    // No Get call happens under the journal, so saving on fetch would miss these objects. Deleting
    // and freeing have to save the old state themselves.
    data.DeleteSlot(*record);
    table->IndexFile().FreePage(page.get());
    table->BlobFile().FreeBlock(*block);
  }
  record.Release();
  page.Release();
  block.Reset();
  EXPECT_TRUE(Same(ImageOf(*table, false), before));
}

TEST_F(WriteJournalTest, BuffersDroppedDuringTheJournalRollBackToTheDisk) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("RELEIDO", writer, 51);
  ASSERT_NE(table, nullptr);
  TTableWriteLockHold hold(*table);
  const Files files = Bytes("RELEIDO");
  // A disk-only image, because the buffers are dropped half-way and the rollback can only lead
  // back to what the files hold.
  const TableImage disk = ImageOf(*table, true);
  const RandomWriter model = *writer;
  {
    TTableWriteJournal journal(*table);
    writer->Run(40);
    // As when another user's change is found: buffers dropped, headers read.
    table->DiscardBuffers(false, true);
    *writer = model;
    // The table is back at the state of the files, so the model was set back as well. Its
    // generator went back with it, and the same 40 steps run again on freshly read objects.
    writer->Run(40);
  }
  *writer = model;
  EXPECT_TRUE(Same(ImageOf(*table, true), disk));
  table->WriteBuffers();
  EXPECT_TRUE(Bytes("RELEIDO") == files);
}

TEST_F(WriteJournalTest, HolderRollsBackOnFailureAndJournalsDoNotNest) {
  RandomWriter* writer = nullptr;
  TDataTable* table = OpenBuiltTable("TITULAR", writer, 61);
  ASSERT_NE(table, nullptr);
  TTableWriteLockHold hold(*table);
  const TableImage before = ImageOf(*table, false);
  const RandomWriter model = *writer;
  // ErrorCodeOf gives the code of the error raised inside, or 0 for none. The error leaves the
  // lambda's scope, so the holder's destructor has rolled back before the code is compared.
  const TEngineErrorCode code = ErrorCodeOf([&] {
    TTableWriteJournal journal(*table);
    writer->Run(30);
    // A second journal is refused, and the refusal must leave the first one active with its
    // images, or the rollback below would be incomplete.
    EXPECT_EQ(ErrorCodeOf([&] { table->BeginWriteJournal(); }), ENGINE_INTERNALLIMIT);
    EXPECT_TRUE(table->WriteJournalActive());
    table->Fail(ENGINE_KEYVIOL);  // the write fails part-way
  });
  EXPECT_EQ(code, ENGINE_KEYVIOL);
  EXPECT_FALSE(table->WriteJournalActive());
  *writer = model;
  EXPECT_TRUE(Same(ImageOf(*table, false), before));

  // Committing ends the journal; the destructor then leaves the changes.
  {
    TTableWriteJournal journal(*table);
    writer->Run(10);
    journal.Commit();
    EXPECT_FALSE(table->WriteJournalActive());
  }
  // Guards against a destructor that rolls back even after a commit: the ten steps must still be
  // visible.
  EXPECT_FALSE(Same(ImageOf(*table, false), before));
}

// ---- Pre-checks ---------------------------------------------------------------

void PatchInt32(TempDir& dir, const std::string& file, std::size_t offset, std::int32_t value) {
  std::string bytes = dir.ReadFile(file);
  // The four bytes must already exist, so patching never lengthens the file. The table has to be
  // closed meanwhile, since the whole file is read and written back.
  ASSERT_GE(bytes.size(), offset + 4);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  dir.WriteFile(file, bytes);
}

TEST_F(WriteJournalTest, InsertCheckRefusesSlotsPastTheFileLimits) {
  CreateJournalTable(*database_, "LIMITE");
  TDataTable* table = OpenShared(*database_, "LIMITE");
  ASSERT_NE(table, nullptr);
  const std::int64_t record_size = table->DataFile().GetRecordSize();
  // The table has no records yet, so its file size is the place where slot 1 will begin.
  const std::int64_t data_start = static_cast<std::int64_t>(dir_.FileSize("LIMITE.DAT"));
  database_->ReleaseTable(table, false);
  // The last slot whose end still fits 4000000000 bytes, and the one after.
  const auto last_fitting = static_cast<std::int32_t>((kMaxDataFileBytes - data_start) / record_size);
  // Slot n ends at data_start + n * record_size. With a start of 2000 and records of 100 bytes,
  // slot 39999980 ends exactly at 4000000000 and is allowed, while 39999981 would end 100 bytes
  // later.
  const struct {
    std::int32_t next_slot;
    TEngineErrorCode expected;
  } cases[] = {{last_fitting, 0}, {last_fitting + 1, ENGINE_TABLEFULL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next_slot);
    // Only the header claims that the table is nearly full, so the limit is reached without
    // creating a huge file.
    PatchInt32(dir_, "LIMITE.DAT", offsetof(TDataFileHeader, NextSlot), c.next_slot);
    table = OpenShared(*database_, "LIMITE");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ErrorCodeOf([&] { table->DataFile().CheckInsertAllowed(); }), c.expected);
    // The append itself agrees with the check.
    TRecordPin pin;
    EXPECT_EQ(
        ErrorCodeOf([&] { table->DataFile().GetRecord(nullptr, c.next_slot, false, false, true, pin); }),
        c.expected);
    pin.Release();
    // The appended record lies close to the size limit. Dropping it unwritten, after its pin is
    // released, keeps the file small.
    table->DiscardBuffers(true, true);
    database_->ReleaseTable(table, true);
  }
}

TEST_F(WriteJournalTest, BlockCheckRefusesBlocksPastTheFileLimits) {
  CreateJournalTable(*database_, "BLOQUES");
  TDataTable* table = OpenShared(*database_, "BLOQUES");
  ASSERT_NE(table, nullptr);
  const std::int64_t block_size = table->BlobFile().BlockSize();
  database_->ReleaseTable(table, false);
  // With 1000 more blocks the file ends exactly at 4000000000 bytes.
  const auto next = static_cast<std::int32_t>((kMaxBlobFileBytes - kBlobHeaderSize) / block_size - 999);
  PatchInt32(dir_, "BLOQUES.BLB", 13, next);  // NextBlock
  table = OpenShared(*database_, "BLOQUES");
  ASSERT_NE(table, nullptr);
  TBlobFile& blob = table->BlobFile();
  // If 5000 blocks fit, `next` is 4001: 1000 blocks take 4001 to 5000 and pass, while 1001 would
  // need block 5001. Asking for none passes as well.
  EXPECT_EQ(ErrorCodeOf([&] { blob.CheckBlocksAvailable(1000); }), 0);
  EXPECT_EQ(ErrorCodeOf([&] { blob.CheckBlocksAvailable(1001); }), ENGINE_TABLEFULL);
  EXPECT_EQ(ErrorCodeOf([&] { blob.CheckBlocksAvailable(0); }), 0);
  database_->ReleaseTable(table, true);
}

// The journal on its own: images kept between writes, a large journal past
// the linear search, and forgetting some keys.
TEST(WriteJournalImagesTest, SavesFindsAndReusesImagesAcrossWrites) {
  using TJournal = TWriteJournal<int, std::vector<std::uint8_t>>;
  TJournal journal;
  // The counts go from small to large and back to 2, with one journal object throughout. Images
  // and keys left from the write of 200 must not show up in the last one.
  for (const std::size_t count : {std::size_t{3}, TJournal::kLinearSearch + 5, std::size_t{200}, std::size_t{2}}) {
    SCOPED_TRACE(count);
    journal.Begin(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      // Keys run 1, 8, 15 and so on, and (key - 1) / 7 gives back the index: key 15 belongs to i =
      // 2.
      const std::uint64_t key = i * 7 + 1;
      ASSERT_FALSE(journal.Saved(key));
      // Saving takes two steps: fill the image from Spare, then KeepSpare files it under its key.
      // The image may hold bytes from an earlier use, so it has to be overwritten completely.
      std::vector<std::uint8_t>& image = journal.Spare();
      image.assign(i % 5 + 1, static_cast<std::uint8_t>(i));  // whatever was there before is overwritten
      journal.KeepSpare(key);
      journal.Save(key, std::vector<std::uint8_t>{0xEE});  // a second save keeps the first image
    }
    // A spare filled but not kept is not part of the journal.
    journal.Spare().assign(3, 0xAA);
    EXPECT_EQ(journal.SavedCount(), count);
    EXPECT_FALSE(journal.Saved(count * 7 + 1));
    std::size_t seen = 0;
    journal.ForEach([&](std::uint64_t key, std::vector<std::uint8_t>& image) {
      const std::size_t i = (key - 1) / 7;
      // A failed ASSERT leaves only this lambda call, before the count goes up, so the check of
      // `seen` fails as well.
      ASSERT_EQ(image, std::vector<std::uint8_t>(i % 5 + 1, static_cast<std::uint8_t>(i)));
      ++seen;
    });
    EXPECT_EQ(seen, count);

    // Forgets the images with an even index. Of 3 images, 0 and 2 go and 1 stays, which is count /
    // 2 rounded down.
    journal.ForgetIf([](std::uint64_t key) { return ((key - 1) / 7) % 2 == 0; });
    EXPECT_EQ(journal.SavedCount(), count / 2);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(journal.Saved(i * 7 + 1), i % 2 == 1) << i;
    EXPECT_EQ(journal.Header(), static_cast<int>(count));
    journal.End();
    EXPECT_FALSE(journal.Active());
    EXPECT_EQ(journal.SavedCount(), 0u);
    // Key 8 belongs to i = 1, which survived ForgetIf in every round, so End must be what removes
    // it.
    EXPECT_FALSE(journal.Saved(8));
  }
}

// Keys that share their low bits, their page number or their slot with
// saved ones (index pages key as slot << 32 | page) are told apart from
// them, before and after some are forgotten.
TEST(WriteJournalImagesTest, KeysAlikeToSavedOnesAreNotSaved) {
  using TJournal = TWriteJournal<int, int>;
  const auto page = [](std::uint64_t slot, std::uint64_t number) { return slot << 32 | number; };
  // 5 + 64 shares its low six bits with page 5, and 0 is a key like any other, so it can't double
  // as a mark for an empty place.
  const std::uint64_t saved[] = {page(1, 5), page(2, 5), 5 + 64, 0, page(31, 4)};
  const std::uint64_t alike[] = {5,           page(1, 69), page(3, 5), 64,         page(1, 4),
                                 page(4, 1),  page(31, 5), 4,          page(0, 69) + 64, page(2, 7)};
  TJournal journal;
  // The second round uses the same keys, so anything kept from the first would show among the keys
  // alike to them.
  for (int write = 0; write < 2; ++write) {
    SCOPED_TRACE(write);
    journal.Begin(write);
    for (const std::uint64_t key : saved) journal.Save(key, static_cast<int>(key));
    for (const std::uint64_t key : saved) EXPECT_TRUE(journal.Saved(key)) << key;
    for (const std::uint64_t key : alike) EXPECT_FALSE(journal.Saved(key)) << key;
    journal.ForgetIf([&](std::uint64_t key) { return key == page(1, 5) || key == 0; });
    EXPECT_FALSE(journal.Saved(page(1, 5)));
    EXPECT_FALSE(journal.Saved(0));
    EXPECT_TRUE(journal.Saved(page(2, 5)));
    EXPECT_TRUE(journal.Saved(5 + 64));
    // The image is the key cut down to an int, so page(31, 4) stores 4. page(1, 5) and page(2, 5)
    // both store 5, which is why telling them apart is left to the Saved checks.
    EXPECT_EQ(*journal.SavedImage(page(31, 4)), static_cast<int>(page(31, 4)));
    for (const std::uint64_t key : alike) EXPECT_FALSE(journal.Saved(key)) << key;
    journal.End();
    for (const std::uint64_t key : saved) EXPECT_FALSE(journal.Saved(key)) << key;
  }
}

}  // namespace
}  // namespace engine::table_testing
