// Helpers of the blob and text-index tests: a notes table with a String and
// a Memo under the text index and a picture blob outside it, record buffers
// with a slot and a record id, posting open blobs the way the record
// operations do, and the entries of the text index as (field, word, record
// id, slot).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/keys.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {

// NOTAS: CODIGO AutoInc (primary), TITULO String 40, TEXTO Memo, FOTO
// Graphic blob. Blob blocks of 64 bytes carry 46 data bytes each.
inline constexpr std::uint16_t kTitulo = 2;
inline constexpr std::uint16_t kTexto = 3;
inline constexpr std::uint16_t kFoto = 4;
inline constexpr std::int32_t kBlockData = 64 - kBlobBlockHeaderSize;

struct TTextEntry {
  std::uint16_t field;
  std::string word;
  std::int32_t record_id;
  std::uint32_t slot;
  bool operator==(const TTextEntry& other) const {
    return std::tie(field, word, record_id, slot) ==
           std::tie(other.field, other.word, other.record_id, other.slot);
  }
};

inline void PrintTo(const TTextEntry& e, std::ostream* os) {
  *os << "{" << e.field << ", " << e.word << ", id " << e.record_id << ", slot " << e.slot << "}";
}

class BlobCursorTest : public CursorTest {
 protected:
  void TearDown() override {
    cursor_.reset();  // before the session goes
    CursorTest::TearDown();
  }

  // `text_fields`: the fields the text index covers (none: no text index).
  void CreateNotes(std::vector<std::uint16_t> text_fields = {kTitulo, kTexto},
                   std::optional<std::vector<std::string>> stop_words = std::nullopt) {
    TCreateTableParams params;
    params.blob_block_size = 64;
    params.fields = {
        MakeFieldDesc(kCodigo, "CODIGO", dtInteger, 0, stAutoInc),
        MakeFieldDesc(kTitulo, "TITULO", dtString, 40),
        MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo),
        MakeFieldDesc(kFoto, "FOTO", dtBlob, 0, stGraphic),
    };
    const std::uint16_t primary[] = {kCodigo};
    params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
    params.indexes[kTextIndexSlot] = MakeIndexDesc(kTextIndexName, text_fields);
    params.stop_words = std::move(stop_words);
    auto creator = NewCursor("NOTAS");
    creator->SetExclusive(true);
    CreateTable(*creator, params);
    cursor_ = OpenCursor("NOTAS");
  }

  TDataTable& Table() { return *cursor_->Table(); }
  TBlobFile& Blobs() { return Table().BlobFile(); }

  // A zeroed record buffer of the table with a slot and a record id.
  std::vector<std::uint8_t> NewRecord(std::int32_t slot = 0, std::int32_t record_id = 0) {
    std::vector<std::uint8_t> record(cursor_->GetPhysicalRecordSize(), 0);
    SetRecordLink(record, slot);
    SetRecordId(record, record_id);
    return record;
  }
  TEngineFieldDesc Def(std::uint16_t field) { return cursor_->GetTableFieldDef(field); }
  std::int32_t Reference(const std::vector<std::uint8_t>& record, std::uint16_t field) {
    std::int32_t value = 0;
    std::memcpy(&value, record.data() + Def(field).Offset + 1, sizeof value);
    return value;
  }
  std::uint32_t Stamp(const std::vector<std::uint8_t>& record, std::uint16_t field) {
    std::uint32_t value = 0;
    std::memcpy(&value, record.data() + Def(field).Offset + 5, sizeof value);
    return value;
  }
  std::uint8_t NullByte(const std::vector<std::uint8_t>& record, std::uint16_t field) {
    return record[Def(field).Offset];
  }
  void SetTitle(std::vector<std::uint8_t>& record, std::string_view title) {
    if (title.empty()) {
      WriteFieldNull(Def(kTitulo), record);
    } else {
      WriteFieldText(Def(kTitulo), record, title);
    }
  }

  // Opens the field's blob in `record` (dataset opens: not engine-opened).
  TBlobBuffer& Open(std::vector<std::uint8_t>& record, std::uint16_t field = kTexto,
                    bool engine_open = false) {
    std::int32_t size = -1;
    EXPECT_EQ(cursor_->OpenBlob(field, record.data(), 2, false, engine_open, size), 0);
    EXPECT_LT(Reference(record, field), 0);
    TBlobBuffer* buffer = nullptr;
    for (const auto& held : cursor_->BlobBuffers()) {
      if (-held->handle == Reference(record, field)) buffer = held.get();
    }
    EXPECT_NE(buffer, nullptr);
    return *buffer;
  }
  void Put(std::vector<std::uint8_t>& record, const std::string& value, std::uint16_t field = kTexto) {
    ASSERT_EQ(cursor_->TruncateBlob(field, record.data(), 0), 0);
    ASSERT_EQ(
        cursor_->PutBlob(field, record.data(), 0, value.data(), static_cast<std::int32_t>(value.size())), 0);
  }
  // The whole open value.
  std::string Value(std::vector<std::uint8_t>& record, std::uint16_t field = kTexto) {
    std::int32_t size = 0;
    EXPECT_EQ(cursor_->GetBlobSize(field, record.data(), size), 0);
    std::string value(static_cast<std::size_t>(size), '\0');
    std::int32_t count = 0;
    EXPECT_EQ(cursor_->GetBlob(field, record.data(), 0, value.data(), size, count), 0);
    EXPECT_EQ(count, size);
    return value;
  }
  // The stored value the record names (opened and freed again).
  std::string StoredValue(std::vector<std::uint8_t> record, std::uint16_t field = kTexto) {
    Open(record, field);
    std::string value = Value(record, field);
    EXPECT_EQ(cursor_->FreeBlob(field, record.data(), false, false), 0);
    return value;
  }

  // The post steps of the record operations for the record's blobs, under
  // the write lock, buffers written; the engine-opened buffers go.
  bool Post(std::vector<std::uint8_t>& record) {
    bool written = false;
    {
      TTableWriteLockHold hold(Table());
      TLocalCursorBackend::Of(*cursor_).AssignBlobStamps(record.data(), false);
      written = cursor_->WriteChangedBlobs();
      TLocalCursorBackend::Of(*cursor_).UpdateBlobFields(record.data(), false);
      Table().WriteBuffers();
    }
    cursor_->FreeAllBlobs(false);
    return written;
  }

  // A stored value of `size` bytes ('a', 'b', ... repeating) in a new
  // record; the record names its chain.
  std::vector<std::uint8_t> StoredRecord(std::int32_t size, std::uint16_t field = kTexto) {
    std::vector<std::uint8_t> record = NewRecord();
    Open(record, field, true);
    Put(record, Pattern(size), field);
    Post(record);
    return record;
  }
  static std::string Pattern(std::int32_t size) {
    std::string value(static_cast<std::size_t>(size), '\0');
    for (std::int32_t i = 0; i < size; ++i)
      value[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    return value;
  }

  // Blocks on the blob file's free list.
  std::int32_t FreeBlockCount() {
    TCursorReadBracket bracket(*cursor_);  // ends what a block read takes
    std::int32_t count = 0;
    for (std::int32_t block = Blobs().GetFreeBlock(); block != 0 && count <= Blobs().GetBlockCount();
         ++count) {
      TBlockRef ref;
      EXPECT_TRUE(Blobs().GetBlock(*cursor_, block, false, 1, ref));
      block = ref->Next();
    }
    return count;
  }

  // Every entry of the text index in key order.
  std::vector<TTextEntry> TextEntries() {
    TCursorReadBracket bracket(*cursor_);  // ends what a page read takes
    std::vector<TTextEntry> entries;
    TIndexFile& file = Table().IndexFile();
    std::uint32_t page_no = file.GetRootPage(static_cast<std::uint8_t>(kTextIndexSlot));
    bool leaf_level = false;
    while (page_no != 0) {
      TPage* page = file.GetPage(static_cast<std::uint8_t>(kTextIndexSlot), page_no, cursor_.get());
      EXPECT_NE(page, nullptr);
      if (page == nullptr) break;
      TPagePin pin(file, page);
      if (!leaf_level && !pin->IsLeaf()) {
        page_no = pin->GetPointer(1);
        continue;
      }
      leaf_level = true;
      for (int entry = 1; entry <= pin->EntryCount(); ++entry) {
        const std::uint8_t* key = pin->GetKey(entry);
        const char* word = reinterpret_cast<const char*>(key + 3);
        entries.push_back({DecodeWordKey(key + 1), std::string(word, strnlen(word, kTextKeyWordSize)),
                           DecodeInt32Key(key + 64), pin->GetPointer(entry)});
      }
      page_no = pin->NextPage();
    }
    return entries;
  }

  std::unique_ptr<TDataCursor> cursor_;
};

}  // namespace engine::cursor_testing
