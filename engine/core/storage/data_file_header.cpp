// TDataFile: life cycle, header, descriptors, header values, remote copies
// and lock places.
//
// The data file, all integers little-endian:
//
//   position                     length               content
//   0                            127                  header (below)
//   127                          768 x FieldCount     field descriptors (TEngineFieldDesc,
//                                                     descriptors.h) in field order; scrambled
//                                                     as one block with the record key when
//                                                     the table is encrypted
//   127 + 768 x FieldCount       RecordSize x slots   record slots 1, 2, ...; slot n starts at
//                                                     127 + 768 x FieldCount + (n - 1) x RecordSize
//
// Header (127 bytes, never scrambled as a whole):
//   0   4  ChangeCount       int32, raised at every header write
//   4   4  BlobBlockSize     uint32 written from a 16-bit value; read as its
//                            low 16 bits, 512 when they are 0
//   8   1  Version           5 ("3.00"); anything else is refused (12035)
//   9   4  FreeSlot          int32 head of the free slot chain, 0 when empty
//  13   4  NextSlot          int32 slot count + 1
//  17   4  LastAutoInc       int32 last record id given
//  21   2  RecordSize        uint16 bytes per slot (9..65535)
//  23   2  FieldCount        uint16 descriptors (at most 1024)
//  25   2  BlobFieldCount    uint16 Blob fields (at most 128)
//  27   8  LastUpdated       double: local date-time of the last header write
//                            (days from 30 December 1899) minus 693594
//  35  51  Description       short string <= 50; when Encrypted its characters
//                            (not the length byte) are scrambled, header key
//  86   1  Encrypted         1 when the table is encrypted
//  87  16  Password          short string <= 15, characters scrambled with the
//                            header key; empty when not Encrypted
// 103   2  LanguageId        uint16 locale language, 0 = byte order
// 105   2  SortId            uint16
// 107   2  UserMajorVersion  uint16 kept for the table's owner
// 109   2  UserMinorVersion  uint16
// 111   1  HeaderChanged     the writer's changed flag when it wrote (readers
//                            ignore it)
// 112   4  LastBlobStamp     int32 last blob write stamp given
// 116   8  EngineVersion     int64 version x 10000 of the last writer (32700)
// 124   3  -                 zero
//
// Record slot: a record buffer (descriptors.h). A deleted slot has status 1
// and its link holds the next slot of the free chain (0 at its end); an
// active slot's link holds its own number. When Encrypted each slot is
// scrambled as one unit with the record key.
//
// Limits: slots 1 to 200000000, and the file never beyond 4000000000 bytes.
//
// Lock places (byte-range locks, offsets with high part 0):
//   record lock of slot n      4294967294 - n, 1 byte
//   all record locks           4094967293, 200000001 bytes
//   table and write byte       4294967295, 1 byte
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/core/storage/data_file.h"
#include "engine/files/scrambler.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

static_assert(kDataHeaderSize + kFieldDescSize * kMaxDataFields < 1000000);
static_assert(kAllRecordLocksOffset + kAllRecordLocksLength == kRecordLockTop);
static_assert(kRecordLockTop - kMaxRecordSlots == kAllRecordLocksOffset + 1);
static_assert(sizeof(TEngineFieldDesc) == kFieldDescSize);

constexpr std::size_t kMaxDescriptionChars = 50;
constexpr std::size_t kMaxPasswordChars = 15;

// Local date and time as a day count from 30 December 1899. The offset
// from UTC is looked up once per second of the clock (a header is written
// at every flush, and the zone's rules cost far more than the clock).
double LocalNowDateTime() {
  thread_local std::time_t offset_at = -1;
  thread_local long offset = 0;
  const std::time_t now = std::time(nullptr);
  if (now != offset_at) {
    std::tm local{};
    localtime_r(&now, &local);
    offset = local.tm_gmtoff;
    offset_at = now;
  }
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since_epoch).count() + static_cast<double>(offset);
  return 25569.0 + seconds / 86400.0;  // 25569: 1 January 1970
}

// Stores `text` cut to `max_chars` in a short-string area; its characters
// scrambled with the header key when `scramble`.
template <std::size_t N>
void PutHeaderText(char (&area)[N], std::string_view text, std::size_t max_chars, bool scramble) {
  PutShortString(area, text.substr(0, max_chars));
  const std::uint32_t length = static_cast<unsigned char>(area[0]);
  if (scramble) ScrambleBlock(area + 1, length, kHeaderScrambleKey);
}

template <std::size_t N>
std::string GetHeaderText(const char (&area)[N], std::size_t max_chars, bool scrambled) {
  std::string text = GetShortString(area);
  if (text.size() > max_chars) text.resize(max_chars);
  if (scrambled) UnscrambleBlock(text.data(), static_cast<std::uint32_t>(text.size()), kHeaderScrambleKey);
  return text;
}

std::string UpperTrimmed(std::string_view text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  s.erase(0, start);
  UpperCaseLocale(0, 0, s);
  return s;
}

}  // namespace

std::vector<std::pair<std::int64_t, std::int64_t>> DataHeaderSignalBytes() {
  const auto span = [](std::size_t offset, std::size_t size) {
    return std::pair<std::int64_t, std::int64_t>(static_cast<std::int64_t>(offset),
                                                 static_cast<std::int64_t>(offset + size));
  };
  return {span(offsetof(TDataFileHeader, ChangeCount), sizeof(std::int32_t)),
          span(offsetof(TDataFileHeader, LastUpdated), sizeof(double)),
          span(offsetof(TDataFileHeader, HeaderChanged), sizeof(std::uint8_t)),
          span(offsetof(TDataFileHeader, EngineVersion), sizeof(std::int64_t))};
}

void TDataFile::SetDescriptors(std::vector<TEngineFieldDesc> descriptors) {
  descriptors_ = std::move(descriptors);
  descriptors_stamp_ = NewDescriptorsStamp();
}

// ---- Life cycle -------------------------------------------------------------------

TDataFile::TDataFile(TTableContext& table, bool remote) : table_(&table), remote_(remote) {
  if (!remote_) pool_ = std::make_unique<TRecordStack>(*this);
}

TDataFile::~TDataFile() {
  if (remote_) {
    descriptors_.clear();
    return;
  }
  TDataFile::Close();
  FreeMemAndNil(read_buffer_);
  FreeMemAndNil(write_buffer_);
  detached_.clear();
  pool_.reset();
}

void TDataFile::Open() {
  if (IsOpen()) return;
  records_per_block_ = 0;
  SetDescriptors({});
  TFileHandler::Open();
  try {
    ReadHeader();
    CheckVersion();
    const std::uint16_t size = header_.RecordSize;
    records_per_block_ = size == 0 ? 1 : std::max<std::int32_t>(1, static_cast<std::int32_t>(kReadBlockBytes / size));
    if (header_.FieldCount > kMaxDataFields) table_->Fail(ENGINE_HEADERCORRUPT);
    ReadDescriptors();
    ComputeBufferLimit();
  } catch (...) {
    TFileHandler::Close();
    SetDescriptors({});
    throw;
  }
}

void TDataFile::Close() {
  if (!IsOpen()) return;
  SetDescriptors({});
  DiscardRecords();
  TFileHandler::Close();
}

void TDataFile::ComputeBufferLimit() {
  const TStorageSettings& settings = table_->Settings();
  const std::uint32_t by_size =
      header_.RecordSize == 0 ? settings.MaxDataBufferCount : settings.MaxDataBufferSize / header_.RecordSize;
  const std::uint32_t limit = std::min(by_size, settings.MaxDataBufferCount);
  // At least one record, or every read would grow the limit.
  buffer_limit_ = static_cast<std::int32_t>(std::clamp<std::uint32_t>(limit, 1, 0x7FFFFFFF));
  // The buffer tables grow with what is read (doubling): a table opened
  // for a few rows (a query's result, a lookup) does not pay for room the
  // size of its limit at every open and close.
}

void TDataFile::InitHeader(std::span<const TEngineFieldDesc> descriptors, std::uint16_t language_id,
                           std::uint16_t sort_id, std::uint16_t user_major_version,
                           std::uint16_t user_minor_version, std::uint16_t blob_block_size, bool encrypted,
                           std::string_view password, std::string_view description) {
  if (descriptors.size() > kMaxDataFields) table_->Fail(ENGINE_FLDLIMIT);
  TDataFileHeader header{};
  header.LanguageId = language_id;
  header.SortId = sort_id;
  header.UserMajorVersion = user_major_version;
  header.UserMinorVersion = user_minor_version;
  header.Encrypted = encrypted ? 1 : 0;
  if (encrypted) PutHeaderText(header.Password, password, kMaxPasswordChars, true);
  PutHeaderText(header.Description, description, kMaxDescriptionChars, encrypted);
  header.FieldCount = static_cast<std::uint16_t>(descriptors.size());
  header.BlobFieldCount = 0;
  header.BlobBlockSize = blob_block_size;
  std::vector<TEngineFieldDesc> copies;
  copies.reserve(descriptors.size());
  std::uint32_t record_size = kFirstFieldOffset;
  for (const TEngineFieldDesc& desc : descriptors) {
    copies.push_back(desc);
    copies.back().Expression = 0;
    if (desc.DataType == dtBlob && ++header.BlobFieldCount > kMaxBlobFields) table_->Fail(ENGINE_BLOBLIMIT);
    if (IsStoredField(desc)) record_size += desc.PhysicalSize + 1u;
  }
  header.Version = kDataFileVersion;
  header.FreeSlot = 0;
  header.NextSlot = 1;
  header.LastAutoInc = 0;
  if (record_size > kMaxRecordSize) table_->Fail(ENGINE_RECTOOBIG);
  header.RecordSize = static_cast<std::uint16_t>(record_size);
  header.ChangeCount = 0;
  header.HeaderChanged = 1;
  TFileHandler::CreateFile();
  header_ = header;
  SetDescriptors(std::move(copies));
  descriptors_changed_ = true;
  records_per_block_ = std::max<std::int32_t>(1, static_cast<std::int32_t>(kReadBlockBytes / header_.RecordSize));
  ComputeBufferLimit();
}

// ---- File access -------------------------------------------------------------------

std::int64_t TDataFile::DescriptorAreaEnd() const {
  return kDataHeaderSize + static_cast<std::int64_t>(kFieldDescSize) * header_.FieldCount;
}

std::int64_t TDataFile::SlotPosition(std::int32_t slot) const {
  return DescriptorAreaEnd() + static_cast<std::int64_t>(slot - 1) * header_.RecordSize;
}

void TDataFile::ReadExact(std::int64_t position, void* buffer, std::int32_t count, bool short_is_corrupt) {
  if (position < 0) table_->Fail(ENGINE_READERR);
  const std::int32_t got = ReadAt(position, buffer, count, true);
  if (got < 0) table_->Fail(ENGINE_READERR);
  if (got < count) table_->Fail(short_is_corrupt ? ENGINE_HEADERCORRUPT : ENGINE_READERR);
}

void TDataFile::WriteAt(std::int64_t position, const void* buffer, std::int32_t count) {
  kept_count_ = 0;  // the last block read may no longer be what the file holds
  const TFileObjectLock hold = LockFile();
  if (Seek(kSeekFromBeginning, position) != position) table_->Fail(ENGINE_WRITEERR);
  Write(buffer, count);
}

// ---- Header I/O -------------------------------------------------------------------

void TDataFile::ReadHeader() {
  TDataFileHeader header{};
  // A file too short to hold a header is a damaged header, not a read error.
  ReadExact(0, &header, kDataHeaderSize, true);
  header_ = header;
  header_.HeaderChanged = 0;
  if (journal_.Active()) journal_.RetakeHeader(header_);
}

bool TDataFile::ReloadHeaderIfChanged() {
  TDataFileHeader header{};
  ReadExact(0, &header, kDataHeaderSize, true);
  if (header.ChangeCount == header_.ChangeCount) return false;
  header_ = header;
  header_.HeaderChanged = 0;
  return true;
}

bool TDataFile::WriteHeader(bool force) {
  if (!force && header_.HeaderChanged == 0) return false;
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  header_.ChangeCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(header_.ChangeCount) + 1u);
  header_.EngineVersion = kWriterEngineVersion;
  header_.LastUpdated = LocalNowDateTime() - kLastUpdatedDelta;
  WriteAt(0, &header_, kDataHeaderSize);
  table_->SetWritten();
  header_.HeaderChanged = 0;
  return true;
}

void TDataFile::BumpChangeCount() {
  header_.ChangeCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(header_.ChangeCount) + 1u);
  MarkHeaderChanged();
  table_->SetWritten();
}

std::array<std::uint8_t, kDataHeaderSize> TDataFile::CopyHeader() const {
  std::array<std::uint8_t, kDataHeaderSize> bytes{};
  std::memcpy(bytes.data(), &header_, kDataHeaderSize);
  return bytes;
}

void TDataFile::ReadDescriptors() {
  const std::uint16_t count = header_.FieldCount;
  if (count > kMaxDataFields) table_->Fail(ENGINE_HEADERCORRUPT);
  const std::int32_t bytes = static_cast<std::int32_t>(kFieldDescSize) * count;
  std::vector<TEngineFieldDesc> descriptors(count);
  if (bytes > 0) {
    ReadExact(kDataHeaderSize, descriptors.data(), bytes, true);
    if (IsEncrypted()) UnscrambleBlock(descriptors.data(), static_cast<std::uint32_t>(bytes), kRecordScrambleKey);
  }
  // The expression handle means nothing outside the process that wrote it.
  for (TEngineFieldDesc& desc : descriptors) desc.Expression = 0;
  SetDescriptors(std::move(descriptors));
  descriptors_changed_ = false;
}

bool TDataFile::WriteDescriptors() {
  if (!descriptors_changed_) return false;
  const std::int32_t bytes = static_cast<std::int32_t>(kFieldDescSize * descriptors_.size());
  if (bytes > 0) {
    ResizeBuffer(bytes, kIoBufferStep, write_buffer_);
    std::memcpy(write_buffer_.data(), descriptors_.data(), static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < descriptors_.size(); ++i)
      std::memset(write_buffer_.data() + i * kFieldDescSize + offsetof(TEngineFieldDesc, Expression), 0, 4);
    if (IsEncrypted()) ScrambleBlock(write_buffer_.data(), static_cast<std::uint32_t>(bytes), kRecordScrambleKey);
    WriteAt(kDataHeaderSize, write_buffer_.data(), bytes);
  }
  if (table_->Settings().ForceBufferFlush) Flush();
  descriptors_changed_ = false;
  return true;
}

void TDataFile::Truncate() {
  WriteAt(DescriptorAreaEnd(), nullptr, 0);
  if (table_->Settings().ForceBufferFlush) Flush();
  header_.ChangeCount = 0;
  header_.FreeSlot = 0;
  header_.NextSlot = 1;
  header_.LastAutoInc = 0;
  MarkHeaderChanged();
}

void TDataFile::CheckVersion() const {
  if (header_.Version != kDataFileVersion) table_->Fail(ENGINE_OLDVERSION);
}

// ---- Header values ------------------------------------------------------------------

std::uint16_t TDataFile::GetBlobBlockSize() const {
  // A size of 0 would leave the blob file without blocks: read it as the
  // default whenever the low 16 bits are 0.
  const auto size = static_cast<std::uint16_t>(header_.BlobBlockSize & 0xFFFFu);
  return size == 0 ? kDefaultBlobBlockSize : size;
}

void TDataFile::SetLastAutoInc(std::int32_t value) {
  if (value == header_.LastAutoInc) return;
  header_.LastAutoInc = value;
  MarkHeaderChanged();
}

void TDataFile::SetBlobLayout(std::uint16_t blob_fields, std::uint16_t block_size) {
  if (header_.BlobFieldCount == blob_fields && header_.BlobBlockSize == block_size) return;
  header_.BlobFieldCount = blob_fields;
  header_.BlobBlockSize = block_size;
  MarkHeaderChanged();
}

std::int32_t TDataFile::NextAutoInc() {
  if (header_.LastAutoInc >= kMaxAutoIncValue) table_->Fail(ENGINE_FLDLIMIT);
  ++header_.LastAutoInc;
  MarkHeaderChanged();
  return header_.LastAutoInc;
}

std::int32_t TDataFile::NextBlobStamp() {
  header_.LastBlobStamp = header_.LastBlobStamp >= kMaxAutoIncValue ? 1 : header_.LastBlobStamp + 1;
  MarkHeaderChanged();
  return header_.LastBlobStamp;
}

std::string TDataFile::GetDescription() const {
  return GetHeaderText(header_.Description, kMaxDescriptionChars, IsEncrypted());
}

std::string TDataFile::GetPassword() const {
  if (!IsEncrypted()) return {};
  return GetHeaderText(header_.Password, kMaxPasswordChars, true);
}

void TDataFile::SetTableInfo(std::string_view password, std::string_view description, std::int32_t last_auto_inc,
                             std::uint16_t user_major_version, std::uint16_t user_minor_version) {
  std::memset(header_.Password, 0, sizeof header_.Password);
  if (IsEncrypted()) PutHeaderText(header_.Password, password, kMaxPasswordChars, true);
  PutHeaderText(header_.Description, description, kMaxDescriptionChars, IsEncrypted());
  header_.LastAutoInc = last_auto_inc;
  header_.UserMajorVersion = user_major_version;
  header_.UserMinorVersion = user_minor_version;
  MarkHeaderChanged();
}

// ---- Descriptors ---------------------------------------------------------------------

TEngineFieldDesc TDataFile::GetFieldDesc(std::uint16_t slot) const {
  if (slot < 1 || slot > descriptors_.size())
    table_->Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(slot)});
  return descriptors_[slot - 1u];
}

std::uint16_t TDataFile::FindFieldSlotByNo(std::uint16_t field_no) const {
  for (std::size_t i = 0; i < descriptors_.size(); ++i)
    if (descriptors_[i].FieldNo == field_no) return static_cast<std::uint16_t>(i + 1);
  return 0;
}

bool TDataFile::FindFieldDescByNo(std::uint16_t field_no, TEngineFieldDesc& desc) const {
  const std::uint16_t slot = FindFieldSlotByNo(field_no);
  if (slot == 0) return false;
  desc = descriptors_[slot - 1];
  desc.SlotNo = slot;
  return true;
}

std::uint16_t TDataFile::FindFieldSlotByName(std::string_view name) const {
  const std::string wanted = UpperTrimmed(name);
  for (std::size_t i = 0; i < descriptors_.size(); ++i)
    if (UpperTrimmed(GetShortString(descriptors_[i].Name)) == wanted) return static_cast<std::uint16_t>(i + 1);
  return 0;
}

bool TDataFile::FindFieldDescByName(std::string_view name, TEngineFieldDesc& desc) const {
  const std::uint16_t slot = FindFieldSlotByName(name);
  if (slot == 0) return false;
  desc = descriptors_[slot - 1u];
  desc.SlotNo = slot;
  return true;
}

void TDataFile::UpdateFieldDesc(std::uint16_t slot, const TEngineFieldDesc& desc) {
  if (slot < 1 || slot > descriptors_.size())
    table_->Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(slot)});
  TEngineFieldDesc& target = descriptors_[slot - 1u];
  target.FieldNo = desc.FieldNo;
  std::memcpy(target.Name, desc.Name, sizeof target.Name);
  target.SubType = desc.SubType;
  std::memcpy(target.Description, desc.Description, sizeof target.Description);
  target.Required = desc.Required;
  std::memcpy(target.MinValue, desc.MinValue, sizeof target.MinValue);
  std::memcpy(target.MaxValue, desc.MaxValue, sizeof target.MaxValue);
  std::memcpy(target.DefaultValue, desc.DefaultValue, sizeof target.DefaultValue);
  descriptors_stamp_ = NewDescriptorsStamp();
  descriptors_changed_ = true;
}

// ---- Remote tables -------------------------------------------------------------------

void TDataFile::ReadRemoteHeader(const TReplyParamReader& read) {
  TDataFileHeader header{};
  read(&header, kDataHeaderSize);
  if (header.FieldCount > kMaxDataFields) table_->Fail(ENGINE_HEADERCORRUPT);
  std::vector<TEngineFieldDesc> descriptors(header.FieldCount);
  for (TEngineFieldDesc& desc : descriptors) {
    read(&desc, kFieldDescSize);
    desc.Expression = 0;
  }
  header_ = header;
  SetDescriptors(std::move(descriptors));
}

void TDataFile::ReadRemoteCounts(const TReplyParamReader& read) {
  std::int32_t slots = 0;
  std::int32_t last_auto_inc = 0;
  double last_update = 0;
  read(&slots, sizeof slots);
  read(&last_auto_inc, sizeof last_auto_inc);
  read(&last_update, sizeof last_update);
  SetRemoteCounts(slots, last_auto_inc, last_update);
}

void TDataFile::SetRemoteCounts(std::int32_t slots, std::int32_t last_auto_inc, double last_update) {
  if (slots < 0 || slots > kMaxRecordSlots) table_->Fail(ENGINE_HEADERCORRUPT);
  header_.NextSlot = slots + 1;
  header_.LastAutoInc = last_auto_inc;
  header_.LastUpdated = last_update - kLastUpdatedDelta;
}

void TDataFile::ReadCursorCounts(const TReplyParamReader& read) { ReadRemoteCounts(read); }

// ---- Lock places -------------------------------------------------------------------

bool TDataFile::LockRecordByte(TFileHandler& handle, std::int32_t slot) {
  if (slot < 1 || slot > kMaxRecordSlots) return false;
  return handle.SetRangeLock(true, kRecordLockTop - slot, 1);
}

bool TDataFile::UnlockRecordByte(std::int32_t slot) {
  if (slot < 1 || slot > kMaxRecordSlots) return false;
  return SetRangeLock(false, kRecordLockTop - slot, 1);
}

// Slot n's byte lies below slot n - 1's: the run of slots first_slot to
// first_slot + count - 1 is the bytes from the last slot's up.
bool TDataFile::UnlockRecordBytes(std::int32_t first_slot, std::int32_t count) {
  if (first_slot < 1 || count < 1 || count > kMaxRecordSlots - first_slot + 1) return false;
  return UnlockRangeRun(kRecordLockTop - (first_slot + count - 1), count);
}

bool TDataFile::UnlockAllRecordBytes() { return SetRangeLock(false, kAllRecordLocksOffset, kAllRecordLocksLength); }

bool TDataFile::LockTableByte(int attempts) {
  return RetryRangeLock(attempts, kTableByteSleepMs, [this] { return SetRangeLock(true, kTableByteOffset, 1); });
}

bool TDataFile::UnlockTableByte() { return SetRangeLock(false, kTableByteOffset, 1); }

bool TDataFile::ParkTableByte() { return ParkRange(kTableByteOffset, 1); }

bool TDataFile::UnlockRecordAndTableBytes(std::int32_t slot) {
  if (slot < 1 || slot > kMaxRecordSlots) return false;
  return UnlockRangePair(kRecordLockTop - slot, 1, kTableByteOffset, 1);
}

}  // namespace engine
