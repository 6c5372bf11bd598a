// Memos read in a scan come from one read of many blocks (the blob file's
// window): a memo rewritten while the scan runs, by a cursor of the same
// session or by another user, must still read as rewritten when the scan
// reaches it, also once its block left the (small) blob cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/storage/blob_file.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/memo_notes_support.h"

namespace engine::perf_memo_window_test {
namespace {

using cursor_testing::AppendWithMemo;
using cursor_testing::IntOf;
using cursor_testing::NewRecord;
using memo_notes_support::kCodigo;
using memo_notes_support::kTexto;
using memo_notes_support::NotesTable;
using memo_notes_support::ReadText;
using memo_notes_support::RewriteText;
using memo_notes_support::RewriteTextElsewhere;

constexpr std::int32_t kNotes = 100;
// Blob cache of 8 blocks (512 bytes each): a rewritten block is evicted
// long before the scan comes back to it.
constexpr std::uint32_t kBlobCacheBytes = 8 * 512;

// One block per note (well under the 494 data bytes of a block).
std::string NoteText(std::int32_t codigo, bool rewritten) {
  std::string text = (rewritten ? "REWRITTEN " : "original  ") + std::to_string(codigo);
  text.resize(120, '.');
  return text;
}

struct WindowCase {
  const char* name;
  bool other_user;   // the rewrite comes from another session
  bool strict;       // strict change detection in the scanning session
  std::int32_t at;   // the scan has read this note when the rewrite comes
  std::int32_t target;
};

class PerfMemoWindowTest : public cursor_testing::CursorFixture, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetMaxBlobBufferSize(kBlobCacheBytes);
    Create("NOTAS", NotesTable());
    auto cursor = Open("NOTAS");
    for (std::int32_t codigo = 1; codigo <= kNotes; ++codigo)
      AppendWithMemo(*cursor, kCodigo, codigo, kTexto, NoteText(codigo, false));
  }
  void TearDown() override {
    session_->SetStrictChangeDetection(false);
    CursorFixture::TearDown();
  }
};

TEST_P(PerfMemoWindowTest, AMemoRewrittenDuringAScanReadsAsRewritten) {
  const WindowCase c = GetParam();
  session_->SetStrictChangeDetection(c.strict);
  auto scan = Open("NOTAS");
  auto writer = Open("NOTAS");
  scan->SetIndexNumber(kPhysicalOrderIndex);
  scan->SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(*scan);
  std::int32_t seen = 0;
  while (scan->GetNextRecord(record.data()) == 0) {
    const std::int32_t codigo = IntOf(*scan, record.data(), kCodigo);
    ++seen;
    EXPECT_EQ(ReadText(*scan, record), NoteText(codigo, codigo == c.target && codigo > c.at)) << codigo;
    if (codigo == c.at) {
      // The scan has read a window of blocks well past the target by now.
      EXPECT_GT(scan->Table()->BlobFile().KeptBlockCount(), c.target - c.at);
      if (c.other_user) {
        RewriteTextElsewhere(dir_.Path() + "/", c.target, NoteText(c.target, true));
        ASSERT_FALSE(HasFatalFailure());
      } else {
        RewriteText(*writer, c.target, NoteText(c.target, true));
      }
    }
  }
  EXPECT_EQ(seen, kNotes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerfMemoWindowTest,
                         ::testing::Values(WindowCase{"SameSession", false, false, 5, 60},
                                           WindowCase{"SameSessionStrict", false, true, 5, 60},
                                           WindowCase{"OtherUserStrict", true, true, 5, 60},
                                           WindowCase{"SameSessionNearTheEnd", false, false, 40, 98}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::perf_memo_window_test
