// A failed append inside a long transaction puts every index back entry by
// entry, also when the append split pages (leaves, inner pages, a new root)
// of several indexes at once: before each of hundreds of appends the same
// append is first made to fail after its index changes, and every tree of
// the index file (each page from the root down and each free page, with its
// changed flag) and both file headers must be as they were. The undo of a
// write records what each page change needs (index_page_undo.h); a step it
// missed shows here as a page that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/write_step_failure.h"

namespace engine::append_split_testing {
namespace {

using cursor_testing::CursorFixture;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutString;
using cursor_testing::StringOf;
using storage_testing::ErrorCodeOf;

constexpr std::uint16_t kId = 1, kNombre = 2, kRef = 3, kKm = 4;

// ID AutoInc (primary); 1 INOMBRE unique String(120): few long keys to a
// page, so splits come often and the tree grows deep; 2 IREF String(40)
// non-unique with full leaf compression; 3 IKM Integer non-unique
// descending.
TCreateTableParams SplitTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kId, "ID", dtInteger, 0, stAutoInc), MakeFieldDesc(kNombre, "NOMBRE", dtString, 120),
                   MakeFieldDesc(kRef, "REF", dtString, 40), MakeFieldDesc(kKm, "KM", dtInteger)};
  const std::uint16_t id[] = {kId};
  const std::uint16_t nombre[] = {kNombre};
  const std::uint16_t ref[] = {kRef};
  const std::uint16_t km[] = {kKm};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", id, true);
  params.indexes[1] = MakeIndexDesc("INOMBRE", nombre, true);
  params.indexes[2] = MakeIndexDesc("IREF", ref);
  params.indexes[2].Compression = icFull;
  params.indexes[3] = MakeIndexDesc("IKM", km, false, true);
  params.secondary_index_count = 3;
  return params;
}

// One page as the buffers hold it: number, changed and free flags, bytes.
std::vector<std::uint8_t> PageImage(TIndexFile& index, std::uint8_t slot, std::uint32_t page_no) {
  TPagePin pin(index, index.GetPage(slot, page_no, nullptr));
  std::vector<std::uint8_t> bytes(kIndexPageSize + 6);
  pin->SerializeTo(bytes.data());
  std::memcpy(bytes.data() + kIndexPageSize, &page_no, 4);
  bytes[kIndexPageSize + 4] = pin->Modified() ? 1 : 0;
  bytes[kIndexPageSize + 5] = pin->Free() ? 1 : 0;
  return bytes;
}

// Every page of every maintained tree, root first and each child after its
// parent's entry, then every free page of the slot; the two headers last.
std::vector<std::vector<std::uint8_t>> IndexImage(TDataCursor& cursor) {
  TDataTable& table = *cursor.Table();
  TIndexFile& index = table.IndexFile();
  std::vector<std::vector<std::uint8_t>> image;
  for (std::uint8_t slot : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3},
                            static_cast<std::uint8_t>(kRecordIdIndexSlot)}) {
    std::vector<std::uint32_t> pending;
    if (index.GetRootPage(slot) != 0) pending.push_back(index.GetRootPage(slot));
    while (!pending.empty()) {
      const std::uint32_t page_no = pending.back();
      pending.pop_back();
      image.push_back(PageImage(index, slot, page_no));
      TPagePin pin(index, index.GetPage(slot, page_no, nullptr));
      if (!pin->IsInner()) continue;
      for (int entry = pin->EntryCount(); entry >= 1; --entry) pending.push_back(pin->GetPointer(entry));
    }
    for (std::uint32_t page_no : index.FreeChain(slot, nullptr)) image.push_back(PageImage(index, slot, page_no));
  }
  const TIndexFileHeader& header = index.Header();
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&header);
  image.emplace_back(raw, raw + sizeof header);
  image.back().push_back(index.HeaderChanged() ? 1 : 0);
  const auto data_header = table.DataFile().CopyHeader();
  image.emplace_back(data_header.begin(), data_header.end());
  return image;
}

// Names the first part that differs.
::testing::AssertionResult SameImage(const std::vector<std::vector<std::uint8_t>>& before,
                                     const std::vector<std::vector<std::uint8_t>>& after) {
  if (before.size() != after.size())
    return ::testing::AssertionFailure() << before.size() << " parts before, " << after.size() << " after";
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const auto mismatch = std::mismatch(before[i].begin(), before[i].end(), after[i].begin(), after[i].end());
    return ::testing::AssertionFailure() << "part " << i << " of " << before.size() << " differs at byte "
                                         << (mismatch.first - before[i].begin());
  }
  return ::testing::AssertionSuccess();
}

// Random text of `length` letters.
std::string Letters(std::mt19937& random, std::size_t length) {
  std::string text(length, 'A');
  for (char& c : text) c = static_cast<char>('A' + random() % 26);
  return text;
}

class AppendRollbackSplitsTest : public CursorFixture {};

TEST_F(AppendRollbackSplitsTest, AFailedAppendThatSplitPagesLeavesEveryIndexAsItWas) {
  Create("PIEZAS", SplitTable());
  auto cursor = Open("PIEZAS");
  std::mt19937 random(7);
  std::vector<std::string> names;
  const int kAppends = 700;
  const int steps[] = {1, 2, 3};  // after the keys; after the record too; after the blobs
  int splitting_failures = 0;

  database_->StartTransaction();
  for (int i = 0; i < kAppends; ++i) {
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    // Long names sharing prefixes (compression and the splits of long keys),
    // in random order.
    const std::string name = Letters(random, 2) + std::string(90, 'N') + Letters(random, 8);
    PutString(*cursor, record, kNombre, name);
    PutString(*cursor, record, kRef, "REF-" + Letters(random, 1) + std::string(20, '0') + Letters(random, 3));
    PutInt(*cursor, record, kKm, static_cast<std::int32_t>(random() % 50));
    const std::vector<std::vector<std::uint8_t>> before = IndexImage(*cursor);
    const std::int32_t pages = cursor->Table()->IndexFile().GetPageCount();
    {
      const write_step_failure::TWriteStepFailure failure(steps[i % 3]);
      std::vector<std::uint8_t> copy = record;
      ASSERT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(copy.data()); }), ENGINE_WRITEERR) << "append " << i;
    }
    ASSERT_TRUE(SameImage(before, IndexImage(*cursor))) << "append " << i << " failing at step " << steps[i % 3];
    ASSERT_EQ(cursor->GetTableRecordCount(), i);

    cursor->AppendRecord(record.data());
    names.push_back(name);
    // The same append split pages when it went through.
    if (cursor->Table()->IndexFile().GetPageCount() > pages) ++splitting_failures;
  }
  database_->Commit();
  EXPECT_GT(splitting_failures, 25);

  // Entry by entry, every index holds each record once, in its order.
  std::sort(names.begin(), names.end());
  cursor->SetIndexName("INOMBRE");
  cursor->SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  std::vector<std::string> read;
  while (cursor->GetNextRecord(record.data()) == 0) read.push_back(StringOf(*cursor, record.data(), kNombre));
  EXPECT_EQ(read, names);
  for (const char* index : {"", "IREF", "IKM"}) {
    SCOPED_TRACE(index);
    cursor->SetIndexName(index);
    cursor->SetToBegin();
    std::vector<std::string> seen;
    while (cursor->GetNextRecord(record.data()) == 0) seen.push_back(StringOf(*cursor, record.data(), kNombre));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, names);
  }
  cursor.reset();
  auto reopened = Open("PIEZAS");
  EXPECT_EQ(reopened->GetTableRecordCount(), kAppends);
}

}  // namespace
}  // namespace engine::append_split_testing
