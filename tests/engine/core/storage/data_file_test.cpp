// Data file: creation, header values, descriptors, encryption, the free slot
// chain and the limits of appending.
#include "engine/core/storage/data_file.h"

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>
#include <span>

#include "engine/files/scrambler.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {
namespace {

// Checks a data file from two sides: most tests act through a TDataFile and then compare either
// the raw bytes on disk or what a newly opened object reports. The raw checks pin the layout: a
// 127-byte header, one 768-byte descriptor per field, then fixed-size record slots. Several tests
// patch header or slot bytes directly to reach states that would take millions of records, or
// damage, to arise. Slots and fields are numbered from 1.
class DataFileTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    fields_ = SampleFields();
    path_ = Path("VEHICULOS.DAT");
  }
  // Returns a fresh object, so what it reports was read from disk. In `file = OpenFile()` the new
  // object opens before the old one is destroyed, so changes still held by the old one must be
  // written or closed first to be seen.
  std::unique_ptr<TDataFile> OpenFile() {
    auto file = std::make_unique<TDataFile>(table_);
    file->SetFileName(path_);
    file->Open();
    return file;
  }

  std::vector<TEngineFieldDesc> fields_;
  std::string path_;
};

// Pins every header field to its byte offset, then checks that the accessors agree with those
// bytes. With five fields the empty file is 127 + 5 * 768 = 3967 bytes, and the first record slot
// would start right there.
TEST_F(DataFileTest, NewTableIsHeaderAndDescriptorsOnly) {
  CreateTable(table_, path_, fields_);
  const std::string raw = ReadBytes(path_);
  ASSERT_EQ(raw.size(), 127u + 768u * fields_.size());

  const std::uint32_t record_size = RecordSizeOf(fields_);
  EXPECT_EQ(RawAt<std::int32_t>(raw, 0), 1);  // 0 at creation, raised by the write
  EXPECT_EQ(RawAt<std::uint32_t>(raw, 4), 1024u);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 8), 5);
  EXPECT_EQ(RawAt<std::int32_t>(raw, 9), 0);   // FreeSlot
  // NextSlot is the number the next appended slot will get, so an empty table holds 1 and
  // GetRecordSlotCount, one less, gives 0.
  EXPECT_EQ(RawAt<std::int32_t>(raw, 13), 1);  // NextSlot
  EXPECT_EQ(RawAt<std::int32_t>(raw, 17), 0);  // LastAutoInc
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 21), record_size);
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 23), fields_.size());
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 25), 1);  // NOTES
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 35), 9);
  EXPECT_EQ(raw.substr(36, 9), "Vehiculos");
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 86), 0);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 87), 0);  // no password without encryption
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 107), 2);
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 109), 7);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 111), 1);  // written after a change
  EXPECT_EQ(RawAt<std::int64_t>(raw, 116), 32700);
  EXPECT_EQ(raw.substr(124, 3), std::string(3, '\0'));
  // Local now as days from 30 December 1899, minus 693594.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // 25569 is the number of days from 30 December 1899 to the Unix epoch. tm_gmtoff turns UTC
  // seconds into local ones before the division into days.
  const double expected = 25569.0 + (static_cast<double>(now) + local.tm_gmtoff) / 86400.0 - 693594.0;
  // The tolerance is 120 seconds expressed in days, which leaves room for the time between
  // creating the table and reading the clock here.
  EXPECT_NEAR(RawAt<double>(raw, 27), expected, 2.0 / 86400.0 * 60);
  // The descriptors lie as given, in order.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    EXPECT_EQ(std::memcmp(raw.data() + DescriptorOffset(i + 1), &fields_[i], 768), 0) << i;

  auto file = OpenFile();
  EXPECT_EQ(file->GetRecordSlotCount(), 0);
  EXPECT_EQ(file->GetFreeSlot(), 0);
  EXPECT_EQ(file->GetLastAutoInc(), 0);
  EXPECT_EQ(file->GetRecordSize(), record_size);
  // Both limits are whole records, rounded down: the 80-byte sample record gives 8192 / 80 = 102
  // per block and 16384 / 80 = 204 in the buffer.
  EXPECT_EQ(file->RecordsPerBlock(), static_cast<std::int32_t>(8192 / record_size));
  EXPECT_EQ(file->BufferLimit(), static_cast<std::int32_t>(16384 / record_size));
  EXPECT_EQ(file->GetDescription(), "Vehiculos");
  EXPECT_EQ(file->GetPassword(), "");
  EXPECT_NO_THROW(file->ValidateHeader());
}

// Tries both sides of the blob limit, 129 refused and 128 accepted, and then a record that is too
// long. InitHeader reports each refusal by its error code.
TEST_F(DataFileTest, InitHeaderRefusesTooManyBlobsAndTooBigRecords) {
  std::vector<TEngineFieldDesc> blobs(129);
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    blobs[i].FieldNo = static_cast<std::uint16_t>(i + 1);
    std::string name = "B";
    name += std::to_string(i);
    SetFieldName(blobs[i], name);
    blobs[i].DataType = dtBlob;
  }
  LayOutRecord(blobs);
  TDataFile file(table_);
  file.SetFileName(path_);
  EXPECT_EQ(ErrorCodeOf([&] { file.InitHeader(blobs, 0, 0, 0, 0, 512, false, "", ""); }), ENGINE_BLOBLIMIT);
  // Dropping the last field keeps the numbers 1 to 128 without a gap, so the same layout serves
  // again. The same TDataFile is reused too, which shows that a refusal does not spoil the object.
  blobs.pop_back();
  EXPECT_EQ(ErrorCodeOf([&] { file.InitHeader(blobs, 0, 0, 0, 0, 512, false, "", ""); }), 0);
  EXPECT_EQ(file.GetBlobFieldCount(), 128);
  file.Close();

  // 300 strings of 250 characters need at least 75000 bytes, more than the 16-bit record size at
  // header offset 21 can express.
  std::vector<TEngineFieldDesc> wide(300);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i].FieldNo = static_cast<std::uint16_t>(i + 1);
    std::string name = "S";
    name += std::to_string(i);
    SetFieldName(wide[i], name);
    wide[i].DataType = dtString;
    wide[i].Size = 250;
  }
  LayOutRecord(wide);
  TDataFile big(table_);
  big.SetFileName(Path("BIG.DAT"));
  EXPECT_EQ(ErrorCodeOf([&] { big.InitHeader(wide, 0, 0, 0, 0, 512, false, "", ""); }), ENGINE_RECTOOBIG);
  // A refused InitHeader must not leave the file open.
  EXPECT_FALSE(big.IsOpen());
}

// Follows the change counter through the header calls. Creation leaves it at 1, the write after
// SetLastAutoInc makes it 2 and the forced write makes it 3. BumpChangeCount then raises it to 4
// in memory only, which is what makes the later reload happen.
TEST_F(DataFileTest, HeaderWritesRaiseTheChangeCounter) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  EXPECT_FALSE(file->WriteHeader(false));  // nothing changed
  file->SetLastAutoInc(0);                   // same value: no change
  EXPECT_FALSE(file->HeaderChanged());
  file->SetLastAutoInc(41);
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_TRUE(file->WriteHeader(false));
  EXPECT_EQ(file->GetChangeCount(), 2);
  EXPECT_TRUE(file->WriteHeader(true));  // forced without a change
  // Byte 111 tells whether the write followed a change: creating the table left 1 there, and the
  // forced write of an unchanged header leaves 0. The counter rises in both cases.
  EXPECT_EQ(RawAt<std::uint8_t>(ReadBytes(path_), 111), 0);
  EXPECT_EQ(RawAt<std::int32_t>(ReadBytes(path_), 0), 3);
  const int written = table_.written_count;
  file->BumpChangeCount();
  EXPECT_EQ(file->GetChangeCount(), 4);
  EXPECT_TRUE(file->HeaderChanged());
  EXPECT_EQ(table_.written_count, written + 1);
  // Byte 0 is the low byte of the little-endian change counter, so the copy reflects the header in
  // memory, not the one on disk.
  EXPECT_EQ(file->CopyHeader()[0], 4);
  // The reload is decided by comparing counters, 4 in memory against 3 on disk. It discards the
  // bump but keeps 41, because that value had already been written. With the counters equal again,
  // the second call does nothing.
  EXPECT_TRUE(file->ReloadHeaderIfChanged());  // the file still says 3: reloaded
  EXPECT_EQ(file->GetChangeCount(), 3);
  EXPECT_EQ(file->GetLastAutoInc(), 41);
  EXPECT_FALSE(file->ReloadHeaderIfChanged());
}

TEST_F(DataFileTest, AutoIncrementNeverWrapsOntoExistingIds) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  EXPECT_EQ(file->NextAutoInc(), 1);
  EXPECT_EQ(file->NextAutoInc(), 2);
  // One below the largest 32-bit signed value, so a single further id can be given out. The call
  // after that must fail and leave the last id as it was, since wrapping would hand out numbers
  // already in use.
  file->SetLastAutoInc(2147483646);
  EXPECT_EQ(file->NextAutoInc(), 2147483647);
  EXPECT_EQ(ErrorCodeOf([&] { file->NextAutoInc(); }), ENGINE_FLDLIMIT);
  EXPECT_EQ(file->GetLastAutoInc(), 2147483647);
  // A new record is refused the same way and the table keeps its slots.
  TRecordPin pin;
  // Slot 1 is the NextSlot of this empty table, so the request appends a record. The append itself
  // succeeds; it is Clear(true), which draws the new id, that fails.
  ASSERT_TRUE(file->GetRecord(nullptr, 1, false, false, true, pin));
  EXPECT_EQ(ErrorCodeOf([&] { pin->Clear(true); }), ENGINE_FLDLIMIT);
}

// Unlike the record id, which fails at its limit, the blob stamp starts over: after 2147483647
// comes 1, not 0 or a negative number.
TEST_F(DataFileTest, BlobStampWrapsToOne) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  EXPECT_EQ(file->NextBlobStamp(), 1);
  // Offset 112 holds the last stamp. The file is patched behind the open object, so ReadHeader has
  // to run before the next stamp can see the value.
  PatchAt<std::int32_t>(path_, 112, 2147483647);
  file->ReadHeader();
  EXPECT_EQ(file->NextBlobStamp(), 1);
  EXPECT_TRUE(file->HeaderChanged());
}

TEST_F(DataFileTest, BlobBlockSizeZeroReadsAsDefault) {
  struct Case {
    std::uint32_t stored;
    std::uint16_t read;
  };
  // Four bytes are stored at offset 4 but only the low 16 bits count, and zero there means 512. So
  // 0x00010800 reads as 0x0800, while 0x00030000 has a low half of zero and reads as 512.
  const Case cases[] = {{0, 512}, {1024, 1024}, {0x00010800, 0x0800}, {0x00030000, 512}};
  CreateTable(table_, path_, fields_);
  for (const Case& c : cases) {
    PatchAt<std::uint32_t>(path_, 4, c.stored);
    auto file = OpenFile();
    EXPECT_EQ(file->GetBlobBlockSize(), c.read) << c.stored;
  }
}

// Covers lookup by name, which ignores case, by number and by slot, and then an update of a
// descriptor. A name that is not found gives slot 0, which is free for that use because slots
// start at 1.
TEST_F(DataFileTest, DescriptorLookupAndUpdate) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  TEngineFieldDesc desc{};
  ASSERT_TRUE(file->FindFieldDescByName("price", desc));
  EXPECT_EQ(int{desc.SlotNo}, 3);
  EXPECT_EQ(desc.DataType, dtBcd);
  EXPECT_EQ(file->FindFieldSlotByName("Qty"), 5);
  EXPECT_EQ(file->FindFieldSlotByName("MISSING"), 0);
  desc = {};
  // A marker value: a failed lookup must leave the caller's descriptor alone, which an all-zero
  // one could not show.
  desc.FieldNo = 77;
  EXPECT_FALSE(file->FindFieldDescByNo(9, desc));
  EXPECT_EQ(int{desc.FieldNo}, 77);  // untouched
  ASSERT_TRUE(file->FindFieldDescByNo(2, desc));
  EXPECT_EQ(GetShortString(desc.Name), "NAME");
  EXPECT_EQ(int{desc.SlotNo}, 2);
  // With five fields the valid slots are 1 to 5, so 0 and 6 are the nearest values outside on each
  // side.
  EXPECT_EQ(ErrorCodeOf([&] { file->GetFieldDesc(0); }), ENGINE_OUTOFRANGE);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetFieldDesc(6); }), ENGINE_OUTOFRANGE);

  TEngineFieldDesc update = file->GetFieldDesc(2);
  SetFieldName(update, "MATRICULA");
  SetFieldDescription(update, "Registration");
  SetFieldDefaultValue(update, "X");
  update.Required = 1;
  update.DataType = dtInteger;  // not copied
  update.Size = 9;              // not copied
  file->UpdateFieldDesc(2, update);
  EXPECT_TRUE(file->DescriptorsChanged());
  EXPECT_TRUE(file->WriteDescriptors());
  // The first write cleared the changed state, so the second finds nothing to do and returns
  // false.
  EXPECT_FALSE(file->WriteDescriptors());
  file->Close();
  file = OpenFile();
  const TEngineFieldDesc stored = file->GetFieldDesc(2);
  EXPECT_EQ(GetShortString(stored.Name), "MATRICULA");
  EXPECT_EQ(GetShortString(stored.Description), "Registration");
  EXPECT_EQ(GetShortString(stored.DefaultValue), "X");
  EXPECT_EQ(stored.Required, 1);
  EXPECT_EQ(stored.DataType, dtString);
  EXPECT_EQ(stored.Size, 20);
}

// Builds the same table twice, encrypted and plain, and derives the expected encrypted bytes by
// scrambling the plain ones. Any difference outside the scrambled areas would show that encryption
// moved or altered something else.
TEST_F(DataFileTest, EncryptedTableScramblesOnlyTextsDescriptorsAndSlots) {
  TableOptions options;
  options.encrypted = true;
  // The password characters lie at offsets 88 to 102, directly before the language id at 103, so a
  // sixteenth would overwrite that id.
  options.password = "SecretoDeFlota99";  // 16: cut to 15
  options.language_id = 0x0409;
  CreateTable(table_, path_, fields_, options);
  {
    auto file = OpenFile();
    AppendRecords(*file, 2);
  }
  const std::string plain_path = Path("PLAIN.DAT");
  TableOptions plain_options = options;
  plain_options.encrypted = false;
  CreateTable(table_, plain_path, fields_, plain_options);
  {
    TDataFile plain(table_);
    plain.SetFileName(plain_path);
    plain.Open();
    AppendRecords(plain, 2);
  }
  const std::string raw = ReadBytes(path_);
  const std::string plain = ReadBytes(plain_path);
  ASSERT_EQ(raw.size(), plain.size());

  // Counts, sizes and locale are plain.
  for (std::size_t offset : {8u, 9u, 13u, 17u, 21u, 23u, 25u, 103u, 105u, 107u, 109u})
    EXPECT_EQ(raw.substr(offset, 2), plain.substr(offset, 2)) << offset;
  EXPECT_EQ(RawAt<std::uint16_t>(raw, 103), 0x0409);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 86), 1);
  // Length bytes plain, characters scrambled with the header key.
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 35), 9);
  std::string description = "Vehiculos";
  ScrambleBlock(description.data(), 9, kHeaderScrambleKey);
  EXPECT_EQ(raw.substr(36, 9), description);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, 87), 15);
  std::string password = "SecretoDeFlota9";
  ScrambleBlock(password.data(), 15, kHeaderScrambleKey);
  EXPECT_EQ(raw.substr(88, 15), password);
  // The descriptor block is scrambled as one block with the record key.
  const std::size_t area = 768 * fields_.size();
  std::string descriptors = plain.substr(127, area);
  // The five descriptors go through in one call of 3840 bytes. Scrambling them one by one would
  // describe a different rule from the one pinned here.
  ScrambleBlock(descriptors.data(), static_cast<std::uint32_t>(area), kRecordScrambleKey);
  EXPECT_EQ(raw.substr(127, area), descriptors);
  // Each slot is scrambled as a unit.
  const std::size_t size = RecordSizeOf(fields_);
  for (std::size_t slot = 0; slot < 2; ++slot) {
    // Slots follow the descriptors directly: with 80-byte records the first starts at 3967 and the
    // second at 4047. Each is scrambled on its own, so one slot can be handled without its
    // neighbours.
    std::string bytes = plain.substr(127 + area + slot * size, size);
    ScrambleBlock(bytes.data(), static_cast<std::uint32_t>(size), kRecordScrambleKey);
    EXPECT_EQ(raw.substr(127 + area + slot * size, size), bytes) << slot;
  }

  auto file = OpenFile();
  EXPECT_TRUE(file->IsEncrypted());
  EXPECT_EQ(file->GetPassword(), "SecretoDeFlota9");
  EXPECT_EQ(file->GetDescription(), "Vehiculos");
  EXPECT_EQ(GetShortString(file->GetFieldDesc(2).Name), "NAME");
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(nullptr, 2, true, false, true, pin));
  EXPECT_EQ(QtyOf(*file, *pin), 2);
  EXPECT_EQ(pin->GetRecordId(), 2);
  pin.Release();
  // Changing the texts must leave the encryption flag set.
  file->SetTableInfo("otra", "Nueva", 5, 3, 4);
  EXPECT_EQ(file->GetPassword(), "otra");
  EXPECT_EQ(file->GetDescription(), "Nueva");
  EXPECT_TRUE(file->IsEncrypted());
}

// A reader's walk over an encrypted table whose buffer holds two records:
// each slot is unscrambled once, by the block read that brings it in, and
// read again from that block it shows what the plain table shows.
TEST_F(DataFileTest, EncryptedSlotsUnscrambleOncePerBlockRead) {
  // With room for only two records, nearly every slot has left the buffer by the time the second
  // pass asks for it, so the pass has to go back to the block.
  table_.settings.MaxDataBufferCount = 2;
  constexpr int kRecords = 30;
  TableOptions options;
  options.encrypted = true;
  options.password = "clave";
  CreateTable(table_, path_, fields_, options);
  const std::string plain_path = Path("PLAIN.DAT");
  TableOptions plain_options = options;
  plain_options.encrypted = false;
  CreateTable(table_, plain_path, fields_, plain_options);
  {
    auto file = OpenFile();
    AppendRecords(*file, kRecords);
    TDataFile plain(table_);
    plain.SetFileName(plain_path);
    plain.Open();
    AppendRecords(plain, kRecords);
  }
  auto file = OpenFile();
  TDataFile plain(table_);
  plain.SetFileName(plain_path);
  plain.Open();
  // 30 records of 80 bytes take 2400 of the 8192 bytes in a block. If they spanned several blocks,
  // the second pass could read blocks again and the count of 30 below would no longer hold.
  ASSERT_GE(file->RecordsPerBlock(), kRecords);  // one block holds them all
  const TEngineFieldDesc qty = file->GetFieldDesc(kQtySlot);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int32_t slot = 1; slot <= kRecords; ++slot) {
      std::span<const std::uint8_t> bytes;
      ASSERT_TRUE(file->PeekRecord(nullptr, slot, true, bytes, true));
      const std::vector<std::uint8_t> read(bytes.begin(), bytes.end());
      std::span<const std::uint8_t> plain_bytes;
      ASSERT_TRUE(plain.PeekRecord(nullptr, slot, true, plain_bytes, true));
      EXPECT_TRUE(std::equal(read.begin(), read.end(), plain_bytes.begin(), plain_bytes.end()))
          << "pass " << pass << " slot " << slot;
      std::int32_t value = 0;
      // The value starts one byte past the field's Offset. AppendRecords gives QTY the slot
      // number, so each slot can be recognised by its content.
      std::memcpy(&value, read.data() + qty.Offset + 1, 4);
      EXPECT_EQ(value, slot);
    }
  }
  // 60 peeks but only 30 unscramblings. Unscrambling a slot again when it is taken from the block
  // a second time would garble it as well as raise this count.
  EXPECT_EQ(file->UnscrambledCount(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(plain.UnscrambledCount(), 0u);
  EXPECT_LE(file->BufferedCount(), 2u);
}

// With its own primary index a table reuses deleted slots, last deleted first. Deleting 3 and then
// 7 gives the chain 7 -> 3 -> 0, and once it is used up the next insert appends slot 11.
TEST_F(DataFileTest, FreeChainWithPrimaryIndexReusesSlots) {
  table_.has_own_primary_index = true;
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  AppendRecords(*file, 10);
  for (std::int32_t slot : {3, 7}) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(nullptr, slot, false, false, true, pin));
    file->DeleteSlot(*pin);
  }
  EXPECT_EQ(file->GetFreeSlot(), 7);
  // The links live in the records and the head in the header, so both must be written before the
  // raw bytes can show the whole chain.
  file->WriteRecords();
  file->WriteHeader(false);

  const std::string raw = ReadBytes(path_);
  const std::size_t base = 127 + 768 * fields_.size();
  const std::size_t size = file->GetRecordSize();
  EXPECT_EQ(RawAt<std::int32_t>(raw, 9), 7);
  // Slot n starts at base + (n - 1) * size. Its first byte is the deleted flag, and the next four
  // hold the link to the next free slot.
  EXPECT_EQ(RawAt<std::uint8_t>(raw, base + 6 * size), 1);
  EXPECT_EQ(RawAt<std::int32_t>(raw, base + 6 * size + 1), 3);
  EXPECT_EQ(RawAt<std::uint8_t>(raw, base + 2 * size), 1);
  EXPECT_EQ(RawAt<std::int32_t>(raw, base + 2 * size + 1), 0);
  EXPECT_EQ(RawAt<std::int32_t>(raw, base + 3 * size + 1), 4);  // active: its own number

  file = OpenFile();
  const std::int32_t expected[][2] = {{7, 3}, {3, 0}, {11, 0}};  // slot taken, FreeSlot after
  for (const auto& step : expected) {
    // GetInsertSlot only looks ahead; TakeInsertRecord then returns that same slot and moves
    // FreeSlot on to the link it held.
    EXPECT_EQ(file->GetInsertSlot(), step[0]);
    TRecordPin pin = file->TakeInsertRecord(&cursor_);
    EXPECT_EQ(pin->RecordNo(), step[0]);
    EXPECT_EQ(file->GetFreeSlot(), step[1]);
    pin->Clear(true);
  }
  EXPECT_EQ(file->GetRecordSlotCount(), 11);
}

// Without its own primary index the table builds no chain: deleting 7 does not link to 3, it just
// replaces it as the head. Inserts ignore the head, append slot 11 and reset FreeSlot to 0.
TEST_F(DataFileTest, FreeChainWithoutPrimaryIndexAppends) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  AppendRecords(*file, 10);
  for (std::int32_t slot : {3, 7}) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(nullptr, slot, false, false, true, pin));
    file->DeleteSlot(*pin);
    EXPECT_EQ(pin->GetNextFree(), 0);  // the deleted slot is the whole chain
    EXPECT_EQ(file->GetFreeSlot(), slot);
  }
  EXPECT_EQ(file->GetInsertSlot(), 11);
  TRecordPin pin = file->TakeInsertRecord(&cursor_);
  EXPECT_EQ(pin->RecordNo(), 11);
  EXPECT_EQ(file->GetFreeSlot(), 0);
  EXPECT_EQ(file->GetNextSlot(), 12);
}

// Each case plants a broken chain in a table of eight records, where slots 1 to 8 exist, and
// expects the insert to fail instead of returning a live or nonexistent slot.
TEST_F(DataFileTest, DamagedFreeChainEndsWithAnError) {
  table_.has_own_primary_index = true;
  CreateTable(table_, path_, fields_);
  {
    auto file = OpenFile();
    AppendRecords(*file, 8);
  }
  const std::size_t base = 127 + 768 * fields_.size();
  const std::size_t size = RecordSizeOf(fields_);
  struct Case {
    const char* what;
    std::int32_t free_slot;
    std::vector<std::pair<std::int32_t, std::int32_t>> deleted;  // slot, link
    int takes_before_error;
  };
  // The loop takes two inserts to show: taking 3 moves the head to 7, and taking 7 moves it back
  // to 3. By then slot 3 is active again, and a head on an active slot is refused.
  const Case cases[] = {
      {"head on an active slot", 4, {}, 0},
      {"head beyond the slots", 12, {}, 0},
      {"negative head", -3, {}, 0},
      {"link beyond the slots", 3, {{3, 40}}, 0},
      {"link to itself", 3, {{3, 3}}, 0},
      {"loop of two", 3, {{3, 7}, {7, 3}}, 2},
  };
  const std::string pristine = ReadBytes(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the undamaged file, so that the patches and inserts of one case do not carry over
    // into the next.
    WriteBytes(path_, pristine);
    PatchAt<std::int32_t>(path_, 9, c.free_slot);
    for (auto [slot, link] : c.deleted) {
      PatchAt<std::uint8_t>(path_, base + (slot - 1) * size, 1);
      PatchAt<std::int32_t>(path_, base + (slot - 1) * size + 1, link);
    }
    auto file = OpenFile();
    for (int i = 0; i < c.takes_before_error; ++i) {
      TRecordPin pin = file->TakeInsertRecord(&cursor_);
      pin->Clear(true);  // the slot becomes active again
    }
    EXPECT_EQ(ErrorCodeOf([&] { file->TakeInsertRecord(&cursor_); }), ENGINE_FILECORRUPT);
  }
}

// After the first delete slot 2 is the head of the chain. Linking it in again would make it point
// to itself, so the refusal must also leave its link at 0.
TEST_F(DataFileTest, DeletingTwiceIsRefused) {
  table_.has_own_primary_index = true;
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  AppendRecords(*file, 3);
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(nullptr, 2, false, false, true, pin));
  file->DeleteSlot(*pin);
  EXPECT_EQ(ErrorCodeOf([&] { file->DeleteSlot(*pin); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(pin->GetNextFree(), 0);
}

TEST_F(DataFileTest, AppendingStopsAtTheSlotAndByteLimits) {
  CreateTable(table_, path_, fields_);
  const std::int64_t size = RecordSizeOf(fields_);
  const std::int64_t area = 127 + 768 * static_cast<std::int64_t>(fields_.size());
  // The last slot that ends within 4000000000 bytes: (4000000000 - 3967) / 80 gives 49999950,
  // which ends at byte 3999999967. One more slot would end at 4000000047. The 64-bit operands
  // matter because the limit does not fit in 32 signed bits.
  const std::int32_t by_bytes = static_cast<std::int32_t>((4000000000 - area) / size);
  ASSERT_LT(by_bytes, 200000000);  // the byte limit comes first for this layout
  struct Case {
    std::int32_t next_slot;
    TEngineErrorCode code;
  };
  const Case cases[] = {
      {200000001, ENGINE_TABLEFULL},
      {by_bytes + 1, ENGINE_TABLEFULL},
  };
  for (const Case& c : cases) {
    // Raising NextSlot in the header makes the table look almost full without writing the records.
    // Asking for exactly that slot is a request to append.
    PatchAt<std::int32_t>(path_, 13, c.next_slot);
    auto file = OpenFile();
    TRecordPin pin;
    EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(nullptr, c.next_slot, false, false, true, pin); }), c.code);
    // A refused append must leave no trace: the same NextSlot, an unchanged header and no record
    // left in the buffer.
    EXPECT_EQ(file->GetNextSlot(), c.next_slot);
    EXPECT_FALSE(file->HeaderChanged());
    EXPECT_EQ(file->BufferedCount(), 0u);
  }
  // The last slot that fits is still appended.
  {
    PatchAt<std::int32_t>(path_, 13, by_bytes);
    auto file = OpenFile();
    TRecordPin pin;
    EXPECT_TRUE(file->GetRecord(nullptr, by_bytes, false, false, true, pin));
    EXPECT_EQ(file->GetNextSlot(), by_bytes + 1);
  }
}

TEST_F(DataFileTest, TruncateEmptiesTheTable) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  AppendRecords(*file, 5);
  // The buffered records are dropped first, because the slots they belong to are about to
  // disappear.
  file->DiscardRecords();
  file->Truncate();
  EXPECT_EQ(file->GetNextSlot(), 1);
  EXPECT_EQ(file->GetFreeSlot(), 0);
  EXPECT_EQ(file->GetLastAutoInc(), 0);
  EXPECT_EQ(file->GetChangeCount(), 0);
  EXPECT_TRUE(file->HeaderChanged());
  // Truncate resets the header in memory only, as HeaderChanged shows, so it has to be written
  // before the file is closed and opened again.
  file->WriteHeader(false);
  file->Close();
  EXPECT_EQ(dir_.FileSize("VEHICULOS.DAT"), 127u + 768u * fields_.size());
  file = OpenFile();
  EXPECT_NO_THROW(file->ValidateHeader());
}

// A remote TDataFile takes its header and counts from a reader callback instead of a file. The
// callback hands out bytes in sequence, so the order and size of the requests are part of the
// contract.
TEST_F(DataFileTest, RemoteHeaderAndCountsComeFromReplies) {
  CreateTable(table_, path_, fields_);
  const std::string raw = ReadBytes(path_);
  std::size_t at = 0;
  std::vector<std::uint32_t> sizes;
  TReplyParamReader reader = [&](void* buffer, std::uint32_t size) {
    sizes.push_back(size);
    std::memcpy(buffer, raw.data() + at, size);
    at += size;
  };
  TDataFile remote(table_, true);
  remote.ReadRemoteHeader(reader);
  // The header must come first, since its field count decides how many 768-byte descriptors are
  // asked for next.
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{127, 768, 768, 768, 768, 768}));
  EXPECT_EQ(remote.GetFieldCount(), 5);
  EXPECT_EQ(GetShortString(remote.GetFieldDesc(5).Name), "QTY");

  const std::int32_t slots = 42;
  const std::int32_t last = 99;
  const double updated = 700000.5;
  // The reply is 16 packed bytes: slot count at 0, last id at 4, update time at 8. The time
  // arrives without the 693594-day shift and is stored with it, so 700000.5 becomes 6406.5.
  std::string counts(16, '\0');
  std::memcpy(counts.data(), &slots, 4);
  std::memcpy(counts.data() + 4, &last, 4);
  std::memcpy(counts.data() + 8, &updated, 8);
  std::size_t pos = 0;
  remote.ReadCursorCounts([&](void* buffer, std::uint32_t size) {
    std::memcpy(buffer, counts.data() + pos, size);
    pos += size;
  });
  EXPECT_EQ(remote.GetRecordSlotCount(), 42);
  EXPECT_EQ(remote.GetLastAutoInc(), 99);
  EXPECT_DOUBLE_EQ(remote.GetLastUpdated(), 700000.5 - 693594.0);
  TRecordPin pin;
  EXPECT_EQ(ErrorCodeOf([&] { remote.GetRecord(nullptr, 1, false, false, true, pin); }), ENGINE_FILECORRUPT);
}

// Two objects hold the same file open within one process, and a lock taken through one must still
// keep the other out. Record locks accept slots 1 to 200000000; 0 and 200000001 are refused even
// though nobody holds them.
TEST_F(DataFileTest, RecordLockPlaces) {
  CreateTable(table_, path_, fields_);
  auto file = OpenFile();
  TDataFile second(table_);
  second.SetFileName(path_);
  second.Open();
  EXPECT_TRUE(TDataFile::LockRecordByte(*file, 1));
  EXPECT_FALSE(TDataFile::LockRecordByte(second, 1));  // one holder per byte
  EXPECT_TRUE(TDataFile::LockRecordByte(second, 2));
  EXPECT_FALSE(TDataFile::LockRecordByte(*file, 0));
  EXPECT_FALSE(TDataFile::LockRecordByte(*file, 200000001));
  EXPECT_TRUE(file->UnlockRecordByte(1));
  EXPECT_TRUE(second.UnlockRecordByte(2));
  // The whole range covers every record byte, and nothing else.
  EXPECT_TRUE(file->SetRangeLock(true, kAllRecordLocksOffset, kAllRecordLocksLength));
  EXPECT_FALSE(TDataFile::LockRecordByte(second, 1));
  EXPECT_FALSE(TDataFile::LockRecordByte(second, 200000000));
  EXPECT_TRUE(second.LockTableByte(1));
  EXPECT_TRUE(file->UnlockAllRecordBytes());
  EXPECT_TRUE(TDataFile::LockRecordByte(second, 200000000));
  {
    // The second argument does not select a byte: this attempt with 2 is blocked by the lock that
    // `second` took with 1. A guard that failed to lock must not release the other holder's lock,
    // which the unlock below confirms.
    TTableByteLock held(*file, 2);
    EXPECT_FALSE(held.owns_lock());  // `second` has it
  }
  EXPECT_TRUE(second.UnlockTableByte());
  {
    TTableByteLock held(*file, 2);
    EXPECT_TRUE(held.owns_lock());
    EXPECT_FALSE(second.LockTableByte(2));
  }
  EXPECT_TRUE(second.LockTableByte(1));  // released by the guard
  EXPECT_TRUE(second.UnlockTableByte());
}

}  // namespace
}  // namespace engine::storage_testing

namespace engine::storage_testing {
namespace {

// engsh hdr FILE.DAT prints the header and the descriptors.
TEST_F(DataFileTest, ShellPrintsTheHeader) {
  TableOptions options;
  options.encrypted = true;
  options.password = "clave";
  CreateTable(table_, path_, fields_, options);
  {
    // The inner scope destroys the object before the shell runs, so the appended records and the
    // header are on disk by then.
    auto file = OpenFile();
    AppendRecords(*file, 3);
  }
  const auto run = engine::testing::RunEngshLine("hdr " + engine::testing::ShellQuote(path_), true);
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string& output = run.out;
  // ChangeCount is 2 because creating the table and saving the three appended records each wrote
  // the header once. In the field lines each field takes one byte more than its PhysicalSize: NAME
  // at 9 with 21 bytes puts PRICE at 9 + 1 + 21 = 31.
  const char* expected[] = {
      "ChangeCount: 2\n",  "Version: 5\n",          "NextSlot: 4\n",     "LastAutoInc: 3\n",
      "RecordSize: 80\n",  "FieldCount: 5\n",       "BlobFieldCount: 1\n", "BlobBlockSize: 1024\n",
      "Encrypted: 1\n",    "Password: clave\n",     "Description: Vehiculos\n", "UserMajorVersion: 2\n",
      "EngineVersion: 32700\n",
      "Field 2: Name=NAME Type=1 SubType=0 Size=20 Decimals=0 PhysicalSize=21 Offset=9 Required=0",
      "Field 3: Name=PRICE Type=8 SubType=0 Size=0 Decimals=2 PhysicalSize=34 Offset=31",
  };
  // Each text is searched for on its own, so neither the order of the lines nor additional output
  // matters.
  for (const char* line : expected) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

}  // namespace
}  // namespace engine::storage_testing
