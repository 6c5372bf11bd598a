// The local backend: keeping the table's text index in step with its records.
//
// The text index (slot 32, "Sys Text") holds one 68-byte key per distinct
// word per indexed field per record (key_parts.h: byte 0 = 1, the field
// number, the word upper-cased and zero-filled to 61 bytes, the record id);
// the entry points at the record's slot. Stop words are never indexed. Only
// String fields and Memo blobs are covered; a String's text is its value up
// to the zero, a Memo's the value of its blob: the changed buffer of the
// record being written (its OldData holding the value as opened), or the
// stored value, which these operations open and free themselves.
//
// Every operation makes the text index current while it works and puts the
// cursor's index back afterwards; on a table whose text index names no
// fields it changes nothing.
#include <array>
#include <cstring>
#include <span>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

namespace {

constexpr std::uint8_t kTextSlot = static_cast<std::uint8_t>(kTextIndexSlot);
constexpr std::uint8_t kBlobModeWrite = 2;

// Blobs of any other subtype are not text, so SelectTextIndexFields drops them even when the index
// names them.
bool IsMemo(const TEngineFieldDesc& field) { return field.DataType == dtBlob && field.SubType == stMemo; }

// The text of a String field of a physical record; false when it is null.
bool StringText(const TEngineFieldDesc& field, const std::uint8_t* record, std::size_t record_size,
                std::string_view table, std::string& text) {
  // The scan is bounded by the field's size, so a value that fills it without a closing zero is
  // taken whole. On a null field the caller's string is left as it was, which matters to callers
  // that reuse one string across fields.
  std::vector<std::uint8_t> value(FieldValueSize(field), 0);
  if (!ReadFieldValue(field, std::span(record, record_size), value, table)) return false;
  const auto* chars = reinterpret_cast<const char*>(value.data());
  text.assign(chars, strnlen(chars, value.size()));
  return true;
}

// Returns a view into the buffer, not a copy, so it holds only while the blob buffer stays open
// and unchanged. The shorter of the two lengths wins: a size of 10 over 6 bytes gives 6
// characters. The size test also stops a negative size from turning into a huge unsigned length.
std::string_view BufferText(const std::vector<std::uint8_t>& bytes, std::int32_t size) {
  if (size <= 0 || bytes.empty()) return {};
  return {reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), size)};
}

}  // namespace

// ---- Fields and keys ---------------------------------------------------------------------

std::vector<TEngineFieldDesc> TLocalCursorBackend::SelectTextIndexFields() {
  // The text index stays selected on return, even when the list comes back empty, so each caller
  // sets up its TCursorIndexRestore before calling this.
  cursor_.SelectIndex(kTextSlot);
  std::vector<TEngineFieldDesc> fields;
  const TDataFile& data = cursor_.DataFile();
  for (const std::uint16_t number : cursor_.index_.desc.FieldNumbers) {
    // The first zero ends the list: 3, 7, 0 gives fields 3 and 7. A number without a field
    // definition is only skipped, and the ones after it still count.
    if (number == 0) break;
    TEngineFieldDesc field{};
    if (!data.FindFieldDescByNo(number, field)) continue;
    if (field.DataType == dtString || IsMemo(field)) fields.push_back(field);
  }
  // ApplyTextWords uses the cursor's stop words and locale ids without loading anything itself, so
  // the parameters are brought in here, before any word is handled.
  if (!fields.empty()) cursor_.LoadTextIndexParams();
  return fields;
}

// Expects the text index to be selected already, since the key calls name no index. The result
// depends on the action: insert and delete report whether any word other than a stop word was
// handled, while a check reports whether no key was missing. If "and" is a stop word, the list
// "and" alone gives false for insert and true for check.
bool TLocalCursorBackend::ApplyTextWords(TTextKeyAction action, std::uint16_t field_no,
                                         const TLanguageStringList& words, std::int32_t slot,
                                         std::int32_t record_id) {
  // Keys are handed on in a zeroed buffer of the engine's full key size.
  std::array<std::uint8_t, kMaxKeyBufferSize> key{};
  std::uint8_t text_key[kTextKeySize];
  bool touched = false;
  for (std::size_t i = 0; i < words.Count(); ++i) {
    if (cursor_.IsStopWord(words[i])) continue;
    BuildTextKey(field_no, words[i], record_id, {cursor_.language_id_, cursor_.sort_id_}, text_key,
                 cursor_.table_name_);
    // Only the first kTextKeySize bytes are ever overwritten, so the rest of the buffer stays zero
    // for each following word.
    std::memcpy(key.data(), text_key, kTextKeySize);
    switch (action) {
      case TTextKeyAction::kInsert:
        InsertKey(key.data(), slot);
        break;
      case TTextKeyAction::kDelete:
        // A key is deleted by its bytes alone and the slot plays no part, which is why
        // RemoveTextWords can pass 0.
        DeleteKey(key.data());
        break;
      case TTextKeyAction::kCheck:
        if (!KeyAndRecordExist(key.data(), slot)) return false;
        break;
    }
    touched = true;
  }
  return action == TTextKeyAction::kCheck ? true : touched;
}

// Opens the stored blob, copies its text out and frees it again. An empty memo gives false, just
// like one whose buffer is not found, so callers handle both as having no words.
bool TLocalCursorBackend::ReadMemoText(const TEngineFieldDesc& field, std::uint8_t* record,
                                       std::string& text) {
  text.clear();
  // Open, find and free must all use this same number, or the blob opened here would not be the
  // one released.
  const std::uint16_t number = cursor_.restructuring_ ? field.FieldNo : field.SlotNo;
  const std::string name = GetShortString(field.Name);
  std::int32_t size = 0;
  if (const TEngineErrorCode result =
          cursor_.OpenBlob(number, record, kBlobModeWrite, true, true, size, false);
      result != 0) {
    cursor_.Fail(result, {.field = name});
  }
  // The lookup or the string copy may throw while the blob is open. It is then freed with the
  // result ignored, so that the first error is the one that reaches the caller.
  try {
    TEngineFieldDesc definition{};
    TBlobBuffer* buffer = nullptr;
    if (cursor_.FindOpenBlob("read text", number, record, true, definition, buffer) == 0)
      text = BufferText(buffer->data, buffer->size);
  } catch (...) {
    (void)cursor_.FreeBlob(number, record, true, true);
    throw;
  }
  // On the normal path a failed free is an error of its own and is raised.
  if (const TEngineErrorCode result = cursor_.FreeBlob(number, record, true, true); result != 0) {
    cursor_.Fail(result, {.field = name});
  }
  return !text.empty();
}

// ---- Words of one field ----------------------------------------------------------------------

void TLocalCursorBackend::AddTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot,
                                       std::int32_t record_id) {
  // Declared before the selection so that every way out, exceptions included, puts the index back.
  // Under a whole-record operation this nests: the inner guard returns to the text index that the
  // outer one selected.
  TCursorIndexRestore restore(cursor_);
  if (SelectTextIndexFields().empty()) return;
  TLanguageStringList words;
  // Wildcards are off because this is stored text, not a search. A repeated word appears once in
  // the list, so "cat dog cat" leads to two keys.
  cursor_.SplitWords(text, false, words);
  ApplyTextWords(TTextKeyAction::kInsert, field_no, words, slot, record_id);
}

// The keys are rebuilt from the text, not looked up by record, so the caller must pass the text as
// it was indexed. Words missing from it would keep their keys.
void TLocalCursorBackend::RemoveTextWords(std::uint16_t field_no, std::string_view text,
                                          std::int32_t record_id) {
  TCursorIndexRestore restore(cursor_);
  if (SelectTextIndexFields().empty()) return;
  TLanguageStringList words;
  cursor_.SplitWords(text, false, words);
  ApplyTextWords(TTextKeyAction::kDelete, field_no, words, 0, record_id);
}

// With equal record ids only the difference is written: from "red cat" to "red dog", "red" is left
// alone, "cat" is deleted and "dog" inserted. Kept keys also keep their entries, so the slot must
// be the same for both texts. With different ids no key can be shared, so all the old words go and
// all the new ones are added.
bool TLocalCursorBackend::ReplaceTextWords(std::uint16_t field_no, std::string_view new_text,
                                           std::int32_t slot, std::int32_t old_record_id,
                                           std::int32_t new_record_id, std::string_view old_text) {
  TCursorIndexRestore restore(cursor_);
  if (SelectTextIndexFields().empty()) return false;
  TLanguageStringList new_words;
  TLanguageStringList old_words;
  cursor_.SplitWords(new_text, false, new_words);
  cursor_.SplitWords(old_text, false, old_words);
  // Under the same record id a word in both texts keeps its key.
  if (old_record_id == new_record_id) {
    // Runs backwards because deleting entry i shifts only the entries behind it, which have been
    // visited already.
    for (std::size_t i = old_words.Count(); i-- > 0;) {
      std::size_t index = 0;
      if (new_words.Find(old_words[i], index)) {
        new_words.Delete(index);
        old_words.Delete(i);
      }
    }
  }
  // Both calls are made before the results are combined; written directly into the || expression,
  // a successful delete would skip the insert.
  const bool removed = ApplyTextWords(TTextKeyAction::kDelete, field_no, old_words, slot, old_record_id);
  const bool added = ApplyTextWords(TTextKeyAction::kInsert, field_no, new_words, slot, new_record_id);
  return removed || added;
}

// Looks in one direction only: each word that is not a stop word must have its key at this slot.
// Keys for words no longer in the text are not searched for.
bool TLocalCursorBackend::CheckTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot,
                                         std::int32_t record_id) {
  TCursorIndexRestore restore(cursor_);
  if (SelectTextIndexFields().empty()) return true;
  TLanguageStringList words;
  cursor_.SplitWords(text, false, words);
  return ApplyTextWords(TTextKeyAction::kCheck, field_no, words, slot, record_id);
}

// ---- Words of whole records ----------------------------------------------------------------------

void TLocalCursorBackend::IndexNewRecordText(std::uint8_t* record) {
  // Slot and record id are read from the record itself, so both must be filled in before this is
  // called. Memo text comes from the changed buffers still open on the cursor, which must not have
  // been freed yet.
  TCursorIndexRestore restore(cursor_);
  const std::vector<TEngineFieldDesc> fields = SelectTextIndexFields();
  if (fields.empty()) return;
  const std::span<const std::uint8_t> bytes(record, cursor_.DataFile().GetRecordSize());
  const std::int32_t slot = GetRecordLink(bytes);
  const std::int32_t record_id = GetRecordId(bytes);
  std::string text;
  for (const TEngineFieldDesc& field : fields) {
    if (!IsMemo(field)) {
      if (StringText(field, record, bytes.size(), cursor_.table_name_, text))
        AddTextWords(field.FieldNo, text, slot, record_id);
      continue;
    }
    for (const auto& buffer : cursor_.blob_buffers_) {
      if (buffer->field_no != field.FieldNo || !buffer->changed) continue;
      AddTextWords(field.FieldNo, BufferText(buffer->data, buffer->size), slot, record_id);
    }
  }
}

// Counterpart of IndexNewRecordText for a record whose memos are already stored: they are read
// through ReadMemoText, whatever buffers the cursor has open.
void TLocalCursorBackend::IndexRecordText(std::uint8_t* record) {
  TCursorIndexRestore restore(cursor_);
  const std::vector<TEngineFieldDesc> fields = SelectTextIndexFields();
  if (fields.empty()) return;
  const std::size_t record_size = cursor_.DataFile().GetRecordSize();
  const std::span<const std::uint8_t> bytes(record, record_size);
  const std::int32_t slot = GetRecordLink(bytes);
  const std::int32_t record_id = GetRecordId(bytes);
  std::string text;
  for (const TEngineFieldDesc& field : fields) {
    const bool has_text = IsMemo(field) ? ReadMemoText(field, record, text)
                                        : StringText(field, record, record_size, cursor_.table_name_, text);
    if (has_text) AddTextWords(field.FieldNo, text, slot, record_id);
  }
}

// The slot is taken from the old record and used for both versions, while the record id may differ
// between them. The result tells whether any key was handed on for deletion or insertion.
bool TLocalCursorBackend::UpdateRecordText(std::uint8_t* new_record, std::uint8_t* old_record) {
  TCursorIndexRestore restore(cursor_);
  const std::vector<TEngineFieldDesc> fields = SelectTextIndexFields();
  if (fields.empty()) return false;
  const std::size_t record_size = cursor_.DataFile().GetRecordSize();
  const std::span<const std::uint8_t> new_bytes(new_record, record_size);
  const std::span<const std::uint8_t> old_bytes(old_record, record_size);
  const std::int32_t slot = GetRecordLink(old_bytes);
  const std::int32_t old_id = GetRecordId(old_bytes);
  const std::int32_t new_id = GetRecordId(new_bytes);
  bool changed = false;
  std::string new_text;
  std::string old_text;
  for (const TEngineFieldDesc& field : fields) {
    if (!IsMemo(field)) {
      const bool has_new = StringText(field, new_record, record_size, cursor_.table_name_, new_text);
      const bool has_old = StringText(field, old_record, record_size, cursor_.table_name_, old_text);
      // StringText leaves its output alone on null, so without this the previous field's words
      // would be used. Cleared, a null counts as empty text: a change from "red" to null just
      // deletes the key of "red".
      if (!has_new) new_text.clear();
      if (!has_old) old_text.clear();
      if ((has_new || has_old) && ReplaceTextWords(field.FieldNo, new_text, slot, old_id, new_id, old_text)) {
        changed = true;
      }
      continue;
    }
    for (const auto& buffer : cursor_.blob_buffers_) {
      if (buffer->field_no != field.FieldNo || !buffer->changed) continue;
      if (ReplaceTextWords(field.FieldNo, BufferText(buffer->data, buffer->size), slot, old_id, new_id,
                           BufferText(buffer->old_data, buffer->old_size))) {
        changed = true;
      }
    }
  }
  return changed;
}

// Needs no slot, only the record id that is part of each key. It has to run while the emptied blob
// buffers are still open, because the old text is found nowhere else here.
void TLocalCursorBackend::UnindexRecordText(std::uint8_t* record) {
  TCursorIndexRestore restore(cursor_);
  const std::vector<TEngineFieldDesc> fields = SelectTextIndexFields();
  if (fields.empty()) return;
  const std::size_t record_size = cursor_.DataFile().GetRecordSize();
  const std::int32_t record_id = GetRecordId(std::span<const std::uint8_t>(record, record_size));
  std::string text;
  for (const TEngineFieldDesc& field : fields) {
    if (!IsMemo(field)) {
      if (StringText(field, record, record_size, cursor_.table_name_, text))
        RemoveTextWords(field.FieldNo, text, record_id);
      continue;
    }
    // A deleted record's blobs were opened and emptied first: each changed
    // buffer still holds the stored value as OldData.
    for (const auto& buffer : cursor_.blob_buffers_) {
      if (buffer->field_no != field.FieldNo || !buffer->changed) continue;
      RemoveTextWords(field.FieldNo, BufferText(buffer->old_data, buffer->old_size), record_id);
    }
  }
}

// Stops at the first field with a missing key. Null strings, empty memos and a table without
// text-indexed fields all pass, as they call for no keys.
bool TLocalCursorBackend::VerifyRecordText(std::uint8_t* record) {
  TCursorIndexRestore restore(cursor_);
  const std::vector<TEngineFieldDesc> fields = SelectTextIndexFields();
  if (fields.empty()) return true;
  const std::size_t record_size = cursor_.DataFile().GetRecordSize();
  const std::span<const std::uint8_t> bytes(record, record_size);
  const std::int32_t slot = GetRecordLink(bytes);
  const std::int32_t record_id = GetRecordId(bytes);
  std::string text;
  for (const TEngineFieldDesc& field : fields) {
    const bool has_text = IsMemo(field) ? ReadMemoText(field, record, text)
                                        : StringText(field, record, record_size, cursor_.table_name_, text);
    if (has_text && !CheckTextWords(field.FieldNo, text, slot, record_id)) return false;
  }
  return true;
}

}  // namespace engine
