// TDataCursor::UpgradeTable: the data file of an older format rewritten in
// format 5 (header, field descriptors, every record slot), then the index
// and blob files (upgrade_files.cpp), all three built in the session's
// private folder and put in place together through the table-file swap
// (the old files kept as ".DUP", ".IUP", ".BUP"), and finally a repair
// that rebuilds every index. upgrade_internal.h gives the older layouts.
//
// Nothing read from an old file is trusted: each field of the old records
// must lie inside the old record size, and a header without a blob block
// size reads as 512, before any new file is written.
#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/database.h"
#include "engine/core/maintenance/create_table_internal.h"
#include "engine/core/maintenance/progress_steps.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/maintenance/upgrade_internal.h"
#include "engine/core/maintenance/verify_internal.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/expr/convert.h"
#include "engine/files/scrambler.h"
#include "engine/files/support.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace upgrade_detail {
namespace {

// The area counts the length byte, so a 31-byte name area yields at most 30 characters. A damaged
// length byte of, say, 200 is cut to those 30 and does not reach into the next field.
std::string ShortText(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t area) {
  const std::size_t length = std::min<std::size_t>(bytes[at], area - 1);
  return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
}

// Deletes the new files that did not reach the table's folder.
class TNewFiles {
 public:
  explicit TNewFiles(bool in_memory) : in_memory_(in_memory) {}
  // Runs on every exit from UpgradeTable. A listed name may have no file behind it yet, because
  // the steps record a name before they create its file; hence the test for existence.
  ~TNewFiles() {
    if (kept_) return;
    for (const std::string& name : names_) {
      if (FileExistsEx(name, in_memory_)) FileRegistry()->DeleteFile(name, in_memory_);
    }
  }
  TNewFiles(const TNewFiles&) = delete;
  TNewFiles& operator=(const TNewFiles&) = delete;
  // Handed out by reference so that the index and blob steps can add their names to the same list.
  std::vector<std::string>& Names() { return names_; }
  void Keep() { kept_ = true; }

 private:
  bool in_memory_;
  bool kept_ = false;
  std::vector<std::string> names_;
};

// One old field with its new descriptor and where its old value lies.
struct TFieldMap {
  // The descriptor as it is written to the new file; its Offset is the new position, so the old
  // one has to be kept beside it.
  TEngineFieldDesc field{};
  std::uint16_t old_offset = 0;
  // The scale of the old BCD integer. Versions 0 to 2 take it from the decimals byte, versions 3
  // and 4 from PhysicalDecimals.
  std::uint8_t old_decimals = 0;
};

// Rewrites the data file in three calls that must come in this order: ReadHeader fills the sizes
// and the shared table_, ReadFields works out where each value moves from and to, and WriteNewFile
// copies by that map. The old header image in header_ stays unchanged throughout, since the later
// calls still read the old field count from it.
class TDataUpgrade {
 public:
  explicit TDataUpgrade(TUpgradeTable& table) : table_(table) {}

  // Reads the header; false when the table is at format 5 or above (the
  // log says so).
  bool ReadHeader(TUpgradeFile& file);
  void ReadFields(TUpgradeFile& file);
  std::string WriteNewFile(TUpgradeFile& file, TNewFiles& created);

 private:
  void ConvertRecord(const std::vector<std::uint8_t>& old, std::int32_t record_no,
                     std::vector<std::uint8_t>& out);
  std::uint16_t OldValueWidth(const TFieldMap& map) const;

  // The caller's object, not a copy: the version, encrypted flag, blob block size and blob field
  // count set here steer the index and blob steps later.
  TUpgradeTable& table_;
  std::vector<std::uint8_t> header_;
  std::uint16_t old_record_size_ = 0;
  // Starts after the fixed record start and grows in ReadFields by each field's null byte and
  // value.
  std::uint32_t new_record_size_ = kFirstFieldOffset;
  std::int32_t record_count_ = 0;
  std::uint16_t language_id_ = 0;
  std::uint16_t sort_id_ = 0;
  std::vector<TFieldMap> fields_;
};

// Takes the values the later steps need from the header and rejects impossible ones. The password
// check comes first, so even a table that needs no upgrade asks for its password.
bool TDataUpgrade::ReadHeader(TUpgradeFile& file) {
  TDataCursor& cursor = *table_.cursor;
  header_ = file.ReadAt(0, kDataHeaderSize);
  table_.encrypted = header_[86] != 0;
  if (table_.encrypted) {
    // ShortText returns a copy, so the password in header_ stays scrambled and goes into the new
    // header as it was.
    std::string password = ShortText(header_, 87, 16);
    UnscrambleBlock(password.data(), static_cast<std::uint32_t>(password.size()), kHeaderScrambleKey);
    // Asks again after each wrong password; the loop ends when the session holds the right one or
    // when the request is declined, which fails the upgrade.
    while (!cursor.Session().HasPassword(password)) {
      if (!cursor.DoPasswordRequest()) cursor.Fail(ENGINE_NOTSUFFTABLERIGHTS);
    }
  }
  table_.version = header_[8];
  if (table_.version == kCurrentVersion) {
    table_.Log(table_.name + " is already at the highest table version of 3.00, upgrade aborted");
    return false;
  }
  if (table_.version > kCurrentVersion) {
    table_.Log(table_.name +
               " is already at a higher table version then the current engine version, upgrade aborted");
    return false;
  }
  // The low 16 bits; a header without a size means 512.
  const std::uint16_t block_size = static_cast<std::uint16_t>(Get<std::uint32_t>(header_, 4) & 0xFFFF);
  table_.blob_block_size = block_size == 0 ? kDefaultBlobBlockSize : block_size;
  // The header stores the next free slot: 101 means 100 record slots. A stored 0 gives -1 and is
  // refused below.
  record_count_ = Get<std::int32_t>(header_, 13) - 1;
  old_record_size_ = Get<std::uint16_t>(header_, 21);
  table_.blob_field_count = Get<std::uint16_t>(header_, 25);
  language_id_ = Get<std::uint16_t>(header_, 103);
  sort_id_ = Get<std::uint16_t>(header_, 105);
  // The bound on the field count also limits how much ReadFields allocates and reads for the
  // descriptors.
  if (record_count_ < 0 || old_record_size_ < kFirstFieldOffset ||
      Get<std::uint16_t>(header_, 23) > kMaxCursorFields) {
    cursor.Fail(ENGINE_HEADERCORRUPT);
  }
  return true;
}

// Bytes of the old value after its null byte. Blob and BCD fields changed their width between
// formats; the others keep it, so for them the new PhysicalSize serves, which AssignPhysicalSize
// must have set before.
std::uint16_t TDataUpgrade::OldValueWidth(const TFieldMap& map) const {
  switch (map.field.DataType) {
    case dtBlob:
      return table_.version == 4 ? 8 : 4;
    case dtBcd:
      return 8;
    default:
      return map.field.PhysicalSize;
  }
}

// Turns each old descriptor into a format 5 one and lays the fields out anew in their old order.
// It checks the old positions here, once per field, so that ConvertRecord can copy without
// checking each record.
void TDataUpgrade::ReadFields(TUpgradeFile& file) {
  TDataCursor& cursor = *table_.cursor;
  const std::uint16_t count = Get<std::uint16_t>(header_, 23);
  const bool old_layout = table_.version <= 2;
  const std::size_t desc_size = old_layout ? kOldFieldDescSize : sizeof(TEngineFieldDesc);
  std::vector<std::uint8_t> block = file.ReadAt(kDataHeaderSize, desc_size * count);
  if (table_.encrypted) {
    // Versions before 4 scrambled the block with its length taken modulo 65536.
    const std::uint32_t length = table_.version < 4 ? static_cast<std::uint32_t>(block.size() % 65536)
                                                    : static_cast<std::uint32_t>(block.size());
    // With 100 descriptors of 768 bytes in version 3, the block has 76800 bytes and only the first
    // 11264 were scrambled; unscrambling the rest would garble it.
    UnscrambleBlock(block.data(), length, kRecordScrambleKey);
  }
  const std::string step = "Upgrading field definitions for " + table_.name;
  // Lives until the method returns, so it covers the conversion of the minimum, maximum and
  // default texts in the loop.
  TLocaleFormatScope formats(language_id_, sort_id_);
  std::uint32_t offset = kFirstFieldOffset;
  std::uint16_t blob_fields = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::size_t at = i * desc_size;
    TFieldMap map;
    TEngineFieldDesc& field = map.field;
    std::string name, description, texts[3];
    if (old_layout) {
      field.FieldNo = Get<std::uint16_t>(block, at);
      name = ShortText(block, at + 2, 31);
      description = ShortText(block, at + 33, 51);
      field.DataType = static_cast<TEngineDataType>(block[at + 84]);
      field.SubType = static_cast<TEngineSubType>(block[at + 85]);
      field.Size = block[at + 86];
      field.Decimals = block[at + 87];
      map.old_offset = Get<std::uint16_t>(block, at + 88);
      field.Required = block[at + 90];
      texts[0] = ShortText(block, at + 92, 51);
      texts[1] = ShortText(block, at + 143, 51);
      texts[2] = ShortText(block, at + 194, 51);
      map.old_decimals = field.Decimals;
    } else {
      TEngineFieldDesc old{};
      std::memcpy(&old, block.data() + at, sizeof old);
      field.FieldNo = old.FieldNo;
      name = GetShortString(old.Name);
      description = GetShortString(old.Description);
      field.DataType = old.DataType;
      field.SubType = old.SubType;
      field.Size = old.Size;
      field.Decimals = old.Decimals;
      field.Required = old.Required;
      field.CharCase = table_.version == 4 ? old.CharCase : 0;
      texts[0] = GetShortString(old.MinValue);
      texts[1] = GetShortString(old.MaxValue);
      texts[2] = GetShortString(old.DefaultValue);
      map.old_offset = old.Offset;
      map.old_decimals = old.PhysicalDecimals;
    }
    PutShortString(field.Name, name.substr(0, kMaxNameLength));
    PutShortString(field.Description, description.substr(0, kMaxDescriptionLength));
    // Pointers to the three 51-byte text areas, in the same order as texts, so that one loop can
    // convert and store them all.
    char(*areas[3])[51] = {&field.MinValue, &field.MaxValue, &field.DefaultValue};
    for (int t = 0; t < 3; ++t) {
      std::string text = texts[t].substr(0, kMaxDescriptionLength);
      try {
        text = LocalTextToSqlText(text, field.DataType);
      } catch (const EConvertError&) {
        // Not a regional number: kept as it was written.
      }
      // Cut a second time, because the converted text can be longer than the one that went in.
      PutShortString(*areas[t], text.substr(0, kMaxDescriptionLength));
    }
    // Must run before the layout below: the running offset and OldValueWidth both use
    // PhysicalSize, which is still 0 up to here.
    AssignPhysicalSize(field, table_.name);
    if (IsAutoIncField(field)) {
      // The value lies within the first 9 bytes of the record, which ConvertRecord copies as a
      // whole, so the field takes no room of its own and leaves the running offset alone.
      field.Offset = 5;
    } else {
      // Tested before the cast to 16 bits, which would otherwise cut a large offset down to a
      // small, plausible one.
      if (offset > kMaxRecordSize) CheckRecordSize(offset, table_.name);
      field.Offset = static_cast<std::uint16_t>(offset);
      // The extra byte is the null byte in front of the value.
      offset += field.PhysicalSize + 1u;
      // The old value must lie inside the old record.
      if (map.old_offset < kFirstFieldOffset ||
          static_cast<std::uint32_t>(map.old_offset) + 1 + OldValueWidth(map) > old_record_size_) {
        cursor.Fail(ENGINE_HEADERCORRUPT, {.field = name});
      }
    }
    if (field.DataType == dtBlob) ++blob_fields;
    fields_.push_back(map);
    table_.Progress(step, static_cast<std::uint16_t>((i + 1) * 100 / count));
  }
  if (count == 0) table_.Progress(step, 100);
  // The check inside the loop sees only where a field starts; this one includes the end of the
  // last field.
  CheckRecordSize(offset, table_.name);
  new_record_size_ = offset;
  // The stamps given in ConvertRecord are numbered with the header's count, and UpgradeTable
  // decides by it whether there is a blob file, so it must match the descriptors.
  if (blob_fields != table_.blob_field_count) cursor.Fail(ENGINE_HEADERCORRUPT);
}

void TDataUpgrade::ConvertRecord(const std::vector<std::uint8_t>& old, std::int32_t record_no,
                                 std::vector<std::uint8_t>& out) {
  // The same buffer serves every record; without this a null BCD field would keep the value of the
  // record before.
  std::fill(out.begin(), out.end(), 0);
  std::memcpy(out.data(), old.data(), kFirstFieldOffset);
  std::uint32_t blob_k = 0;
  for (const TFieldMap& map : fields_) {
    const TEngineFieldDesc& field = map.field;
    if (IsAutoIncField(field)) continue;
    const std::uint8_t* from = old.data() + map.old_offset;
    std::uint8_t* to = out.data() + field.Offset;
    if (field.DataType == dtBlob) {
      ++blob_k;
      to[0] = from[0];
      std::int32_t reference = 0;
      std::memcpy(&reference, from + 1, 4);
      std::uint32_t stamp = 0;
      if (table_.version == 4) {
        std::memcpy(&stamp, from + 5, 4);
      } else {
        // Older formats have no stamps, so the blobs are numbered through the table. With 2 blob
        // fields, the second blob of record 3 gets 2 * 2 + 2 = 6.
        stamp = static_cast<std::uint32_t>(record_no - 1) * table_.blob_field_count + blob_k;
      }
      // With blocks of 512 bytes, byte offset 1536 becomes block 3. UpgradeBlobFile converts the
      // links between blocks with the same function and block size, so both sides agree.
      reference = BlobOffsetToBlock(reference, table_.blob_block_size);
      std::memcpy(to + 1, &reference, 4);
      std::memcpy(to + 5, &stamp, 4);
    } else if (field.DataType == dtBcd) {
      to[0] = from[0];
      if (from[0] == 0) continue;
      std::int64_t scaled = 0;
      std::memcpy(&scaled, from + 1, 8);
      TBcd bcd;
      // Starts as Invalid so that a conversion that throws is reported like one that fails.
      TBcdStatus status = TBcdStatus::Invalid;
      try {
        status = TryCurrencyToBcd(map.old_decimals, ScaledIntToCurrency(scaled), bcd);
      } catch (const EConvertError&) {
        // Beyond the currency range: reported below.
      }
      if (status == TBcdStatus::Overflow || status == TBcdStatus::Invalid) {
        table_.cursor->Fail(ENGINE_FILECORRUPT, {.field = GetShortString(field.Name)});
      }
      std::memcpy(to + 1, &bcd, std::min<std::size_t>(sizeof bcd, field.PhysicalSize));
    } else {
      // Null byte and value in one copy; ReadFields has checked that both lie inside the old
      // record.
      std::memcpy(to, from, field.PhysicalSize + 1u);
    }
  }
}

std::string TDataUpgrade::WriteNewFile(TUpgradeFile& file, TNewFiles& created) {
  std::vector<std::uint8_t> header = header_;
  header[8] = kCurrentVersion;
  if (table_.version < 4) {
    const std::int64_t stamps = static_cast<std::int64_t>(table_.blob_field_count) * record_count_;
    // The highest stamp ConvertRecord gives out, capped at the largest value the 32-bit field
    // holds. Version 4 has its own stamps and keeps the header value.
    Put(header, 112, static_cast<std::int32_t>(std::min<std::int64_t>(stamps, 2147483647)));
  }
  // Put writes as many bytes as the type of its value has: eight here, 116 to 123, inside the
  // 127-byte header.
  Put(header, 116, kEngineVersionStamp);
  Put(header, 21, static_cast<std::uint16_t>(new_record_size_));

  std::vector<std::uint8_t> descriptors(fields_.size() * sizeof(TEngineFieldDesc));
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    std::memcpy(descriptors.data() + i * sizeof(TEngineFieldDesc), &fields_[i].field,
                sizeof(TEngineFieldDesc));
  }
  if (table_.encrypted) {
    // Scrambled over its full length, unlike the block of the versions before 4.
    ScrambleBlock(descriptors.data(), static_cast<std::uint32_t>(descriptors.size()), kRecordScrambleKey);
  }
  const std::string new_name = MakeUniqueFileName(table_.private_folder, ".DAT", table_.in_memory);
  // Listed before the file is created, so that a failure at any later point still removes it.
  created.Names().push_back(new_name);
  TUpgradeFile out(*table_.cursor, new_name, table_.in_memory);
  out.CreateNew();
  out.WriteAt(0, header);
  out.WriteAt(kDataHeaderSize, descriptors);
  table_.Log("Field definitions of " + table_.name + " upgraded to latest table version 3.00");

  const std::string step = "Upgrading records for " + table_.name;
  // Old and new records start at different places when the descriptors grow: 10 fields of version
  // 2 put the first record at 127 + 2650 = 2777, in the new file at 127 + 7680 = 7807.
  const std::int64_t old_first =
      kDataHeaderSize + static_cast<std::int64_t>(Get<std::uint16_t>(header_, 23)) *
                            (table_.version <= 2 ? kOldFieldDescSize : sizeof(TEngineFieldDesc));
  const std::int64_t new_first = kDataHeaderSize + static_cast<std::int64_t>(descriptors.size());
  // A record count the file cannot hold is a damaged header.
  if (file.GetSize() < old_first + static_cast<std::int64_t>(record_count_) * old_record_size_) {
    table_.cursor->Fail(ENGINE_HEADERCORRUPT);
  }
  std::vector<std::uint8_t> record(new_record_size_);
  TProgressSteps progress(1, [this, &step](std::uint16_t percent) { table_.Progress(step, percent); }, false);
  for (std::int32_t record_no = 1; record_no <= record_count_; ++record_no) {
    std::vector<std::uint8_t> old = file.ReadAt(
        old_first + static_cast<std::int64_t>(record_no - 1) * old_record_size_, old_record_size_);
    // Each slot is scrambled as a block of its own, with the old record size before the conversion
    // and the new one after it.
    if (table_.encrypted) UnscrambleBlock(old.data(), old_record_size_, kRecordScrambleKey);
    ConvertRecord(old, record_no, record);
    if (table_.encrypted) ScrambleBlock(record.data(), new_record_size_, kRecordScrambleKey);
    out.WriteAt(new_first + static_cast<std::int64_t>(record_no - 1) * new_record_size_, record);
    progress.After(record_no, record_count_);
  }
  progress.Finish();
  table_.Log(std::to_string(record_count_) + " records of " + table_.name +
             " upgraded to latest table version 3.00");
  return new_name;
}

// Empties the cursor's upgrade callbacks when the upgrade ends, however it
// ends.
class TUpgradeCallbacksHold {
 public:
  explicit TUpgradeCallbacksHold(TCursorCallbacks& callbacks) : callbacks_(callbacks) {}
  ~TUpgradeCallbacksHold() {
    callbacks_.upgrade_log = nullptr;
    callbacks_.upgrade_progress = nullptr;
  }
  TUpgradeCallbacksHold(const TUpgradeCallbacksHold&) = delete;
  TUpgradeCallbacksHold& operator=(const TUpgradeCallbacksHold&) = delete;

 private:
  TCursorCallbacks& callbacks_;
};

}  // namespace
}  // namespace upgrade_detail

void TDataCursor::UpgradeTable(bool progress_wanted, bool log_wanted) {
  using namespace upgrade_detail;
  CheckClosed();
  // Declared ahead of the remote branch, so the callbacks are emptied after a remote upgrade too.
  TUpgradeCallbacksHold clear_callbacks(callbacks_);
  if (IsRemote()) {
    Session().RemoteLink().UpgradeTable(*this, progress_wanted, log_wanted);
    return;
  }
  TUpgradeTable table;
  table.cursor = this;
  table.name = table_name_;
  table.folder = directory_->DirectoryPath();
  table.private_folder = Session().GetPrivateDir();
  table.in_memory = in_memory_;

  // Declared before the files are opened, so when a step throws, those are closed first and the
  // new ones can then be deleted.
  TNewFiles new_files(in_memory_);
  TTableSwapPlan plan;
  plan.folder = table.folder;
  plan.table = table.name;
  plan.backup_kind = TSwapBackupKind::kUpgrade;
  plan.keep_backup = true;
  {
    // The enclosing block ends the life of this object and so closes the old data file before the
    // swap replaces it.
    TUpgradeFile data_file(*this, table.folder + table.name + ".DAT", in_memory_);
    data_file.OpenExisting();
    TDataUpgrade data(table);
    // Nothing has been written at this point, so leaving here changes no file.
    if (!data.ReadHeader(data_file)) return;
    // The swap puts files in place on disk only; in-memory tables are made
    // by this engine and are never of an older format.
    if (in_memory_) Fail(ENGINE_OLDVERSION);
    DoUpgradeLog("Upgrade of table " + table.name + " to version 3.00 started at " +
                 verify_detail::NowText());
    data.ReadFields(data_file);
    const std::string new_data = data.WriteNewFile(data_file, new_files);
    plan.files.push_back({new_data, ".DAT"});
  }
  // Must follow the data step, which has filled in the version, the encrypted flag and the blob
  // block size.
  const std::string new_index = UpgradeIndexFile(table, new_files.Names());
  plan.files.push_back({new_index, ".IDX"});
  if (table.blob_field_count > 0) {
    const std::string new_blobs = UpgradeBlobFile(table, new_files.Names());
    plan.files.push_back({new_blobs, ".BLB"});
  }
  SwapTableFiles(plan);
  // Only after the swap has returned; if it throws, the new files left in the private folder are
  // still deleted.
  new_files.Keep();

  // The repair reports through the upgrade callbacks; its close empties
  // every slot, so the upgrade's own are kept for the last line.
  const TCursorCallbacks saved = callbacks_;
  const bool exclusive = exclusive_;
  // The repair runs with exclusive access whatever the cursor was set to; the caller's setting
  // comes back on success and on failure alike.
  exclusive_ = true;
  ForwardRepairToUpgrade();
  try {
    VerifyOrRepairTable(false, true, progress_wanted, log_wanted, true);
  } catch (...) {
    exclusive_ = exclusive;
    throw;
  }
  exclusive_ = exclusive;
  // Brings back the caller's callbacks for the closing log line; clear_callbacks then empties the
  // two upgrade slots on return.
  callbacks_ = saved;
  DoUpgradeLog("Upgrade of table " + table.name + " to version 3.00 completed at " +
               verify_detail::NowText());
}

}  // namespace engine
