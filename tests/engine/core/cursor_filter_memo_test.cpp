// Filters over memo columns and the text index: a memo is read whole for
// the evaluator, and a text search answered through the text index gives
// what testing every record gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/cursor_blobs_fixture.h"

namespace engine::cursor_testing {
namespace cursor_filter_memo_test {

using CursorFilterMemoTest = BlobCursorTest;

// Each condition runs twice, with no_index false and then true, against one expected list, so an
// answer that depends on the path taken fails under one of the two messages.
TEST_F(CursorFilterMemoTest, MemoColumnsAndTextSearches) {
  CreateNotes();
  // The fourth text matches only where case is ignored: LIKE '%rojo%' leaves t4 out, while UPPER
  // and TEXTSEARCH find it. In the fifth, the word comes after 300 other characters, so t5 is
  // missed if only the start of the memo is read.
  const std::vector<std::string> texts = {"coche rojo", "", "furgoneta roja y coche azul", "camion ROJO",
                                          std::string(300, 'x') + " rojo"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<std::uint8_t> record(cursor_->RecordSize(), 0);
    SetTitle(record, std::string("t") + std::to_string(i + 1));
    // For the empty text the memo is never opened and its bytes in the record stay zero, which the
    // filter sees as NULL: TEXTO IS NULL gives t2 alone.
    if (!texts[i].empty()) {
      Open(record, kTexto, true);
      Put(record, texts[i]);
    }
    cursor_->AppendRecord(record.data());
  }
  struct Case {
    const char* text;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"TEXTO LIKE '%rojo%'", {"t1", "t5"}},
      {"UPPER(TEXTO) LIKE '%ROJO%'", {"t1", "t4", "t5"}},
      {"TEXTO IS NULL", {"t2"}},
      {"TEXTSEARCH('rojo' IN TEXTO)", {"t1", "t4", "t5"}},
      {"TEXTSEARCH('coche roj*' IN TEXTO)", {"t1", "t3"}},
      {"TEXTSEARCH('rojo' IN TEXTO) = FALSE", {"t2", "t3"}},
      {"TEXTSEARCH('azul' IN TEXTO) AND TITULO = 't3'", {"t3"}},
      {"TEXTOCCURS('coche' IN TEXTO) = 1", {"t1", "t3"}},
  };
  const TEngineFieldDesc title = Def(kTitulo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const bool no_index : {false, true}) {
      TFilterSpec spec;
      spec.text = c.text;
      spec.no_index = no_index;
      TFilter* filter = cursor_->AddFilter(spec);
      cursor_->ActivateFilter(filter);
      std::vector<std::string> titles;
      std::vector<std::uint8_t> record(cursor_->RecordSize(), 0);
      cursor_->SetToBegin();
      while (cursor_->GetNextRecord(record.data()) == 0) {
        // The title's characters start one byte after the field's offset and are read up to their
        // terminating zero.
        titles.emplace_back(reinterpret_cast<const char*>(record.data() + title.Offset + 1));
      }
      EXPECT_EQ(titles, c.titles) << (no_index ? "record by record" : "through the indexes");
      EXPECT_EQ(cursor_->GetRecordCount(), static_cast<std::int64_t>(c.titles.size()));
      // Without the drop, this filter would still narrow the view of the next case.
      cursor_->DropFilter(filter);
    }
  }
}

}  // namespace cursor_filter_memo_test
}  // namespace engine::cursor_testing
