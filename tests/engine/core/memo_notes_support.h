// Helpers of the memo tests that read one table of notes through cursors of
// several sessions: NOTAS (CODIGO Integer, primary; TEXTO Memo), finding a
// note, reading its memo whole, rewriting it (also as another user).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::memo_notes_support {

inline constexpr std::uint16_t kCodigo = 1, kTexto = 2;
inline constexpr std::uint8_t kBlobRead = 1;

inline TCreateTableParams NotesTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kCodigo, "CODIGO", dtInteger), MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {kCodigo};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

using cursor_testing::Check;

// Stands on the note and reads its record.
inline std::vector<std::uint8_t> Find(TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> key = cursor_testing::NewRecord(cursor);
  cursor_testing::PutInt(cursor, key, kCodigo, codigo);
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
  if (!cursor.FindKey(false, key.data(), 1, false, 0, record.data())) SignalEngineError(ENGINE_RECNOTFOUND);
  return record;
}

inline std::string ReadText(TDataCursor& cursor, std::vector<std::uint8_t>& record) {
  std::int32_t size = 0;
  Check(cursor.OpenBlob(kTexto, record.data(), kBlobRead, false, false, size));
  std::string text(static_cast<std::size_t>(size), '\0');
  std::int32_t count = 0;
  const TEngineErrorCode read = cursor.GetBlob(kTexto, record.data(), 0, text.data(), size, count);
  Check(cursor.FreeBlob(kTexto, record.data(), false, false));
  Check(read);
  return text;
}

// The memo alone, as long as before (its blocks are rewritten in place).
inline void RewriteText(TDataCursor& cursor, std::int32_t codigo, const std::string& text) {
  Find(cursor, codigo);
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
  Check(cursor.GetCurrentRecord(record.data()));
  Check(cursor.GetCurrentRecord(record.data(), true));
  cursor_testing::PutMemo(cursor, record, kTexto, text);
  cursor.ModifyRecord(record.data(), true, false);
  cursor.FreeAllBlobs(false);
}

// Rewrites the note's memo through a session of its own (another user of
// the folder).
inline void RewriteTextElsewhere(const std::string& folder, std::int32_t codigo, const std::string& text) {
  TDataSession other_session;
  other_session.SetFileLockAttempts(50);
  TDataDirectory* other_database = other_session.OpenDirectory("FLOTA", folder);
  ASSERT_NE(other_database, nullptr);
  TDataCursor other(*other_database);
  other.SetTableName("NOTAS");
  other.Open();
  RewriteText(other, codigo, text);
  other.Close();
}

}  // namespace engine::memo_notes_support
