// TDataCursor and its local backend: the table's text-index settings (stop
// words, space and include characters) and the form in which they are
// stored.
//
// The settings live in the chain of data pages that starts at the text
// index's DataRootPage. Items are placed whole; an item that would reach
// past a page's 4083 bytes starts at offset 0 of the next page:
//
//   word count         4   int32, negative is invalid
//   per word: length   4   int32, 0..4083 (this engine writes at most 255)
//   per word: chars    length
//   space length       4   32
//   space set          32  character n: bit n mod 8 of byte n div 8
//   include length     4   32
//   include set        32
//
// A table whose text index has no data page has no stored settings: the
// default word rules apply (22 stop words, default space and include sets).
#include <cstring>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

constexpr std::size_t kCharSetBytes = 32;
constexpr std::size_t kMaxStoredWordLength = 255;
constexpr std::uint8_t kTextSlot = static_cast<std::uint8_t>(kTextIndexSlot);

// Ends the read bracket that the page reads open when it goes; a bracket the
// caller already held stays open.
class TEndRead {
 public:
  TEndRead(TDataCursor& cursor, bool caller_holds) : cursor_(cursor), caller_holds_(caller_holds) {}
  ~TEndRead() {
    if (caller_holds_) return;
    try {
      cursor_.EndRead();
    } catch (...) {
      // Releasing a held read byte cannot fail for its handle; the table
      // drops every lock when it closes in any case.
    }
  }
  TEndRead(const TEndRead&) = delete;
  TEndRead& operator=(const TEndRead&) = delete;

 private:
  TDataCursor& cursor_;
  bool caller_holds_;
};

enum class TReadOutcome { kDone, kRestart };

}  // namespace

// ---- The cursor's settings ----------------------------------------------------------

void TLocalCursorBackend::ResetTextIndexSettings() {
  cursor_.stop_words_.SetLocale(cursor_.language_id_, cursor_.sort_id_);
  cursor_.stop_words_.Clear();
  cursor_.space_chars_ = TCharSet{};
  cursor_.include_chars_ = TCharSet{};
}

void TDataCursor::LoadTextIndexParams() {
  if (text_index_loaded_) return;
  backend_->LoadTextIndexParams();
  text_index_loaded_ = true;
}

void TLocalCursorBackend::LoadTextIndexParams() {
  if (!cursor_.active_) cursor_.Fail(ENGINE_OSEBADF);
  TCursorIndexRestore restore(cursor_);
  ReadTextIndexPages();
}

const TLanguageStringList& TDataCursor::GetStopWords() {
  LoadTextIndexParams();
  return stop_words_;
}

TCharSet TDataCursor::GetSpaceChars() {
  LoadTextIndexParams();
  return space_chars_;
}

TCharSet TDataCursor::GetIncludeChars() {
  LoadTextIndexParams();
  return include_chars_;
}

void TDataCursor::SetTextIndexParams(const TLanguageStringList* stop_words, const TCharSet& space_chars,
                                     const TCharSet& include_chars) {
  if (active_) CheckWritable();
  if (stop_words != nullptr) {
    for (const auto& item : stop_words->Items()) {
      if (item.text.size() > kMaxStoredWordLength) {
        Fail(ENGINE_INVALIDKEY, {.index = kTextIndexName, .detail = item.text});
      }
    }
  }
  TLanguageStringList words(language_id_, sort_id_);
  words.SetSorted(true);
  words.SetAcceptDuplicates(false);
  if (stop_words != nullptr && stop_words->Sorted() && !stop_words->AcceptDuplicates() &&
      stop_words->LanguageId() == language_id_ && stop_words->SortId() == sort_id_) {
    // Sorted and without duplicates by this very collation already (the
    // list a cursor of this table gave out): adding its words one by one
    // would give the same list.
    words = *stop_words;
    for (std::size_t i = 0; i < words.Count(); ++i) words.SetValue(i, 0);  // as Add leaves them
  } else if (stop_words != nullptr) {
    words.Reserve(stop_words->Count());
    for (const auto& item : stop_words->Items()) words.Add(item.text);
  }
  stop_words_ = std::move(words);
  space_chars_ = space_chars;
  include_chars_ = include_chars;
  text_index_changed_ = true;
  // The cursor holds the settings now: a later read must not replace them
  // with the stored ones before they are written.
  text_index_loaded_ = true;
}

// ---- Reading the stored form ------------------------------------------------------------

void TLocalCursorBackend::ReadTextIndexPages() {
  TEndRead end_read(cursor_, cursor_.read_locked_);
  TIndexFile& file = cursor_.IndexFile();
  for (;;) {
    ResetTextIndexSettings();
    cursor_.SelectIndex(kTextSlot);
    TDataPageReader reader(file, kTextSlot, &cursor_);
    const TDataPageResult begin = reader.Begin();
    if (begin == TDataPageResult::Restart) continue;
    if (begin == TDataPageResult::None) {
      InitTextIndexDefaults(cursor_.stop_words_, cursor_.space_chars_, cursor_.include_chars_);
      break;
    }

    // A chain longer than the file has pages runs in a circle.
    const std::int64_t page_limit = file.GetPageCount();
    std::int64_t pages = 1;
    auto read = [&](void* out, std::size_t size) {
      // The reader moves to the next page exactly when the item does not fit.
      if (reader.Position() + size > kDataPageBytes && ++pages > page_limit) {
        file.Context().Fail(ENGINE_INDEXCORRUPT);
      }
      return reader.ReadItem(out, size);
    };
    auto read_length = [&](std::int32_t& length) {
      if (!read(&length, sizeof length)) return false;
      if (length < 0 || static_cast<std::size_t>(length) > kDataPageBytes) file.Context().Fail(ENGINE_INDEXCORRUPT);
      return true;
    };

    TReadOutcome outcome = TReadOutcome::kDone;
    [&] {
      std::int32_t count = 0;
      if (!read(&count, sizeof count)) return void(outcome = TReadOutcome::kRestart);
      if (count < 0) file.Context().Fail(ENGINE_INDEXCORRUPT);
      std::string word;
      for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!read_length(length)) return void(outcome = TReadOutcome::kRestart);
        word.resize(static_cast<std::size_t>(length));
        if (!read(word.data(), word.size())) return void(outcome = TReadOutcome::kRestart);
        cursor_.stop_words_.Add(word);
      }
      for (TCharSet* set : {&cursor_.space_chars_, &cursor_.include_chars_}) {
        std::int32_t length = 0;
        if (!read_length(length)) return void(outcome = TReadOutcome::kRestart);
        if (static_cast<std::size_t>(length) != kCharSetBytes) file.Context().Fail(ENGINE_INDEXCORRUPT);
        if (!read(set->bits.data(), kCharSetBytes)) return void(outcome = TReadOutcome::kRestart);
      }
    }();
    if (outcome == TReadOutcome::kDone) break;
  }
  cursor_.text_index_changed_ = false;
}

// ---- Writing the stored form --------------------------------------------------------------

void TLocalCursorBackend::WriteTextIndexPages() {
  if (!cursor_.text_index_changed_) return;
  cursor_.CheckWritable();
  TDataTable& table = cursor_.OpenTable();
  TIndexFile& file = table.IndexFile();
  const bool shared = !cursor_.exclusive_ && !cursor_.read_only_files_;
  std::unique_ptr<TTableWriteLockHold> write_lock;
  if (shared) write_lock = std::make_unique<TTableWriteLockHold>(table);

  TCursorIndexRestore restore(cursor_);
  cursor_.SelectIndex(kTextSlot);
  for (;;) {
    TDataPageWriter writer(file, kTextSlot, &cursor_);
    auto write = [&](const void* data, std::size_t size) { return writer.WriteItem(data, size); };
    auto write_length = [&](std::size_t size) {
      const std::int32_t length = static_cast<std::int32_t>(size);
      return write(&length, sizeof length);
    };
    bool done = writer.Begin();
    if (done) {
      const std::int32_t count = static_cast<std::int32_t>(cursor_.stop_words_.Count());
      done = write(&count, sizeof count);
      for (std::size_t i = 0; done && i < cursor_.stop_words_.Count(); ++i) {
        const std::string& word = cursor_.stop_words_[i];
        done = write_length(word.size()) && write(word.data(), word.size());
      }
      for (const TCharSet* set : {&cursor_.space_chars_, &cursor_.include_chars_}) {
        done = done && write_length(kCharSetBytes) && write(set->bits.data(), kCharSetBytes);
      }
    }
    if (done) break;
  }
  // Other users must see the settings now; an exclusive table writes its
  // buffers when it closes.
  if (shared) table.WriteBuffers(false, false, true, false, false);
  cursor_.text_index_changed_ = false;
  cursor_.SaveChangeCounters();
}

}  // namespace engine
