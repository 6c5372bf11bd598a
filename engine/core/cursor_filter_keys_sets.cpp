// TFilter: the record sets of single conditions, read from key ranges of
// the cursor's current index (the caller selected it).
//
// A comparison or BETWEEN set is the range of its keys. With the threshold
// in use, on a table without a language and an index that keeps subtree
// counts, a range holding more than half of the table is read through its
// complement: the keys before and after it are scanned and the union
// inverted (fewer leaf entries; the inversion is word by word). Sets built
// that way, like every inverted set, also hold deleted records and records
// outside the candidates; the cursor's final intersection removes them.
//
// A text search set is the intersection of one text-index range per search
// word: the word itself, or every indexed word it begins when it ends in
// "*"; stop words are never looked up.
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {

namespace {

constexpr std::uint16_t kTextPrefixSize = 3;
// Bound length for a whole word: every word character compared.
constexpr std::uint16_t kWholeWordLength = kTextKeyWordSize + 3;

}  // namespace

void TFilter::BuildComparisonBitmap(TRecordsBitmap& bitmap, TExpOperator op, bool& restart,
                                    std::uint8_t partial_length, const TExpToken* constant,
                                    const TExpToken& column) {
  restart = false;
  TDataCursor& cursor = cursor_;
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  TLocalCursorBackend::TFilterKeyRange range;
  local.MakeFilterKeyRange(op, column, partial_length, constant, nullptr, range);
  if (use_threshold_ && cursor.LanguageId() == 0 && cursor.index_.desc.NoKeyCounts == 0 &&
      !range.minus_equal && !cursor.index_.key_fields.empty()) {
    const std::int32_t inside = local.CountKeyRange(range.start, range.end, restart);
    if (restart) return;
    if (cursor.GetTableRecordCount() - inside < inside) {
      const TEngineFieldDesc& field = cursor.index_.key_fields.front();
      BuildKeyRangeBitmap(bitmap, op, restart, range.start, range.end, local.FirstKeyFieldReversed(),
                          partial_length, KeyFieldSize(field), field.DataType);
      return;
    }
  }
  local.ScanFilterRange(range, restart, bitmap);
}

void TFilter::BuildBetweenBitmap(TRecordsBitmap& bitmap, TExpOperator op, bool& restart,
                                 const TExpToken& high, const TExpToken& low, const TExpToken& column) {
  restart = false;
  TDataCursor& cursor = cursor_;
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  TLocalCursorBackend::TFilterKeyRange range;
  local.MakeFilterKeyRange(op, column, 0, &low, &high, range);
  if (use_threshold_ && cursor.LanguageId() == 0 && cursor.index_.desc.NoKeyCounts == 0 &&
      !cursor.index_.key_fields.empty()) {
    const std::int32_t inside = local.CountKeyRange(range.start, range.end, restart);
    if (restart) return;
    if (cursor.GetTableRecordCount() - inside < inside) {
      const TEngineFieldDesc& field = cursor.index_.key_fields.front();
      BuildKeyRangeBitmap(bitmap, op, restart, range.start, range.end, local.FirstKeyFieldReversed(), 0,
                          KeyFieldSize(field), field.DataType);
      return;
    }
  }
  local.ScanFilterRange(range, restart, bitmap);
}

// The bounds given are already placed in the index order, so the keys
// outside them are those up to the key just before `start` and from the
// key just after `end`, stepped over the whole key (exact for byte-ordered
// keys; a table with a language never comes here).
void TFilter::BuildKeyRangeBitmap(TRecordsBitmap& bitmap, TExpOperator /*op*/, bool& restart,
                                  const std::uint8_t* start, const std::uint8_t* end, bool /*descending*/,
                                  std::uint8_t /*partial_length*/, std::uint16_t /*key_field_size*/,
                                  std::uint8_t /*field_type*/) {
  restart = false;
  TDataCursor& cursor = cursor_;
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  const std::uint16_t key_size = cursor.KeySize();
  TKeyBuffer low{};
  TKeyBuffer high{};
  local.PadKeyInOrder(low, 0, false);
  std::memcpy(high, start, key_size);
  if (local.StepKeyInOrder(high, key_size, false)) {
    local.ScanKeyRange(low, high, restart, bitmap);
    if (restart) return;
  } else {
    bitmap.ClearAll();
  }
  std::memcpy(low, end, key_size);
  if (local.StepKeyInOrder(low, key_size, true)) {
    local.PadKeyInOrder(high, 0, true);
    TRecordsBitmapPtr after = NewRecordsBitmap();
    after->SetRecordCount(bitmap.RecordCount());
    local.ScanKeyRange(low, high, restart, *after);
    if (restart) return;
    bitmap.OrWith(*after);
  }
  bitmap.Invert();
}

void TFilter::BuildTextSearchBitmap(TRecordsBitmap& bitmap, std::uint16_t field_no, bool& restart,
                                    std::string_view text) {
  restart = false;
  TDataCursor& cursor = cursor_;
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
  const std::uint16_t language_id = cursor.LanguageId();
  const std::uint16_t sort_id = cursor.SortId();
  TLanguageStringList words(language_id, sort_id);
  words.SetSorted(true);
  cursor.SplitWords(text, true, words);
  const TLanguageStringList& stop_words = cursor.GetStopWords();
  const std::uint16_t key_size = cursor.KeySize();
  TRecordsBitmapPtr matches = NewRecordsBitmap();
  matches->SetRecordCount(bitmap.RecordCount());
  bool looked_up = false;
  for (std::size_t i = 0; i < words.Count(); ++i) {
    std::string word = words[i];
    std::size_t at = 0;
    if (stop_words.Find(word, at)) continue;
    looked_up = true;
    const bool prefix = !word.empty() && word.back() == '*';
    if (prefix) word.pop_back();
    if (word.size() > kTextKeyWordSize) {
      // No indexed word is that long.
      bitmap.ClearAll();
      continue;
    }
    UpperCaseLocale(language_id, sort_id, word);
    TKeyBuffer low{};
    low[0] = 1;
    EncodeWordKey(field_no, low + 1);
    std::memcpy(low + kTextPrefixSize, word.data(), word.size());
    TKeyBuffer high{};
    std::memcpy(high, low, key_size);
    // The low bound keeps the word's zero end: the word itself sorts first.
    const std::uint16_t length = prefix ? static_cast<std::uint16_t>(word.size() + 1) : kWholeWordLength;
    local.PadKeyHigh(high, length);
    local.ScanKeyRange(low, high, restart, *matches);
    if (restart) return;
    bitmap.AndWith(*matches);
  }
  if (!looked_up) bitmap.ClearAll();
}

}  // namespace engine
