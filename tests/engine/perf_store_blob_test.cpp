// Reading blob values: a run of values read one after another in the order
// they were written reads ahead (one read bracket for many values), a value
// read out of sequence reads only its own blocks, and values of several
// blocks read whole either way.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/storage/blob_file_test_support.h"

namespace engine::storage_testing {
namespace perf_store_blob_test {

// 494 data bytes per 512-byte block: each value takes one block.
constexpr std::int32_t kValues = 300;
constexpr std::size_t kValueBytes = 300;

class PerfStoreBlobTest : public BlobFileTest {
 protected:
  // kValues one-block values, written to disk, none cached; the first block
  // of value i (from 0) is block i + 1.
  std::unique_ptr<TBlobFile> StoreValues() {
    auto blob = Create();
    for (std::int32_t i = 0; i < kValues; ++i) {
      values_.push_back(RandomBytes(kValueBytes, static_cast<std::uint32_t>(100 + i)));
      firsts_.push_back(Store(*blob, values_.back(), static_cast<std::uint32_t>(i + 1)));
      Flush(*blob);
    }
    blob->DropAllBlocks();
    return blob;
  }
  void ExpectValue(TBlobFile& blob, std::int32_t i) {
    EXPECT_EQ(Load(blob, firsts_[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 1)),
              values_[static_cast<std::size_t>(i)])
        << i;
  }

  std::vector<std::vector<std::uint8_t>> values_;
  std::vector<std::int32_t> firsts_;
};

TEST_F(PerfStoreBlobTest, ValuesReadInWriteOrderShareOneReadAhead) {
  auto blob = StoreValues();
  ASSERT_EQ(firsts_[1], 2);
  const int before = cursor_.begin_read_locked_calls;
  ExpectValue(*blob, 0);  // nothing read before: its block alone
  EXPECT_EQ(cursor_.begin_read_locked_calls, before + 1);
  EXPECT_FALSE(blob->IsCached(2));
  // The next value follows the last one read: its read brings a window of
  // blocks from it on, the first 32 of them cached, so the values after it
  // cost no read.
  const std::int32_t window = blob->WindowBlocks();
  ASSERT_GT(window, 32);
  ASSERT_LT(window + 3, kValues);
  for (std::int32_t i = 1; i <= 32; ++i) ExpectValue(*blob, i);
  EXPECT_EQ(cursor_.begin_read_locked_calls, before + 2);
  EXPECT_TRUE(blob->IsCached(33));
  EXPECT_FALSE(blob->IsCached(34));
  EXPECT_EQ(blob->KeptBlockCount(), window);
  // Values further on in the window, with gaps, are taken from it.
  for (const std::int32_t i : {35, 36, window / 2, window}) ExpectValue(*blob, i);
  EXPECT_EQ(cursor_.begin_read_locked_calls, before + 2);
  EXPECT_TRUE(blob->IsCached(36));
  // Past the window, a value a few blocks on (a row without a value
  // between) still counts as the sequence: one read, the next window.
  ExpectValue(*blob, window + 2);
  EXPECT_EQ(cursor_.begin_read_locked_calls, before + 3);
  EXPECT_TRUE(blob->IsCached(window + 3 + 31));
  EXPECT_FALSE(blob->IsCached(window + 3 + 32));
}

TEST_F(PerfStoreBlobTest, AValueOutOfSequenceReadsOnlyItsOwnBlock) {
  auto blob = StoreValues();
  ExpectValue(*blob, 0);
  const int before = cursor_.begin_read_locked_calls;
  // Block 71 lies far past the last value read (block 1), and block 30
  // before it: lookups, not a scan.
  ExpectValue(*blob, 70);
  ExpectValue(*blob, 29);
  EXPECT_EQ(cursor_.begin_read_locked_calls, before + 2);
  EXPECT_EQ(blob->CachedBlockCount(), 3);
}

TEST_F(PerfStoreBlobTest, MultiBlockValuesReadWholeInAndOutOfSequence) {
  auto blob = Create();
  const auto first_value = RandomBytes(3 * 494 + 7, 1);
  const auto second_value = RandomBytes(2 * 494, 2);
  const auto third_value = RandomBytes(40 * 494 + 1, 3);
  const std::int32_t first = Store(*blob, first_value, 1);
  const std::int32_t second = Store(*blob, second_value, 2);
  const std::int32_t third = Store(*blob, third_value, 3);
  Flush(*blob);
  blob->DropAllBlocks();
  EXPECT_EQ(second, 5);
  EXPECT_EQ(Load(*blob, third, 3), third_value);
  EXPECT_EQ(Load(*blob, first, 1), first_value);
  EXPECT_EQ(Load(*blob, second, 2), second_value);  // follows the first: read ahead
  EXPECT_EQ(Load(*blob, third, 3), third_value);
}

}  // namespace perf_store_blob_test
}  // namespace engine::storage_testing
