// The shared fixture of the cursor tests: a database in a private folder,
// a few typical tables made through CreateTable, open cursors on them, and
// records written straight through the table's files (data file slot, the
// keys of every index and of the record-id index, the record count), so a
// test does not depend on the cursor's own record writers.
//
// Tables:
//   VEHICULOS  CODIGO Integer, MARCA String(10), KM Integer
//              primary (CODIGO); 1 IMARCAKM unique (MARCA, KM);
//              2 IKM non-unique (KM); 3 IKMDESC non-unique descending (KM)
//   LECTURAS   ID AutoInc, VALOR Integer; no primary index
//   PERSONAL   NOMBRE String(20), EDAD Integer, Spanish locale;
//              primary (NOMBRE); 1 IEDAD non-unique (EDAD)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_test_tables.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::cursor_testing {

using storage_testing::ErrorCodeOf;
using storage_testing::TempDir;

inline constexpr std::uint16_t kSpanishLanguageId = 0x0C0A;

// Field numbers of the tables.
inline constexpr std::uint16_t kMarca = 2, kKm = 3;  // VEHICULOS (kCodigo: cursor_test_tables.h)
inline constexpr std::uint16_t kLecturaId = 1, kValor = 2;        // LECTURAS
inline constexpr std::uint16_t kNombre = 1, kEdad = 2;            // PERSONAL

inline TCreateTableParams VehiclesTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger), MakeFieldDesc(2, "MARCA", dtString, 10),
                   MakeFieldDesc(3, "KM", dtInteger)};
  const std::uint16_t primary[] = {kCodigo};
  const std::uint16_t marca_km[] = {kMarca, kKm};
  const std::uint16_t km[] = {kKm};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IMARCAKM", marca_km, true);
  params.indexes[2] = MakeIndexDesc("IKM", km);
  params.indexes[3] = MakeIndexDesc("IKMDESC", km, false, true);
  params.secondary_index_count = 3;
  return params;
}

inline TCreateTableParams ReadingsTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "ID", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "VALOR", dtInteger)};
  return params;
}

inline TCreateTableParams PeopleTable() {
  TCreateTableParams params;
  params.language_id = kSpanishLanguageId;
  params.fields = {MakeFieldDesc(1, "NOMBRE", dtString, 20), MakeFieldDesc(2, "EDAD", dtInteger)};
  const std::uint16_t primary[] = {kNombre};
  const std::uint16_t edad[] = {kEdad};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IEDAD", edad);
  params.secondary_index_count = 1;
  return params;
}

// CODIGO and NOTA2..NOTA41, texts of 250 bytes: a record of about 10 KB
// (a wide table's grid reads few of its fields).
inline TCreateTableParams WideCodedTable() {
  TCreateTableParams params;
  params.fields.push_back(MakeFieldDesc(1, "CODIGO", dtInteger));
  for (std::uint16_t n = 2; n <= 41; ++n)
    params.fields.push_back(MakeFieldDesc(n, "NOTA" + std::to_string(n), dtString, 250));
  return params;
}

// ---- Record buffers ------------------------------------------------------------------

inline const TEngineFieldDesc& FieldOf(const TDataCursor& cursor, std::uint16_t field_no) {
  return cursor.FieldDefs().at(field_no - 1u);
}

inline std::vector<std::uint8_t> NewRecord(const TDataCursor& cursor) {
  return std::vector<std::uint8_t>(cursor.RecordSize(), 0);
}

inline void PutInt(const TDataCursor& cursor, std::vector<std::uint8_t>& record, std::uint16_t field_no,
                   std::int32_t value) {
  const TEngineFieldDesc& field = FieldOf(cursor, field_no);
  record.at(field.Offset) = 1;
  std::memcpy(record.data() + field.Offset + 1, &value, sizeof value);
}

inline void PutString(const TDataCursor& cursor, std::vector<std::uint8_t>& record, std::uint16_t field_no,
                      std::string_view text) {
  const TEngineFieldDesc& field = FieldOf(cursor, field_no);
  record.at(field.Offset) = 1;
  std::memset(record.data() + field.Offset + 1, 0, field.PhysicalSize);
  std::memcpy(record.data() + field.Offset + 1, text.data(), std::min<std::size_t>(text.size(), field.Size));
}

// A call's engine error, if any, raised as the engine raises its own.
inline void Check(TEngineErrorCode code) {
  if (code != 0) SignalEngineError(code);
}

// An edit of the integer field `field_no` posted over `record`, the copy of
// the cursor's record read earlier: its lock refuses a copy changed since.
inline void PostInt(TDataCursor& cursor, std::vector<std::uint8_t> record, std::uint16_t field_no, std::int32_t value) {
  Check(cursor.GetCurrentRecord(record.data(), true));
  PutInt(cursor, record, field_no, value);
  cursor.ModifyRecord(record.data(), true, false);
}

inline std::int32_t IntOf(const TDataCursor& cursor, const std::uint8_t* record, std::uint16_t field_no) {
  const TEngineFieldDesc& field = FieldOf(cursor, field_no);
  std::int32_t value = 0;
  std::memcpy(&value, record + field.Offset + 1, sizeof value);
  return value;
}

// Moves to the record whose key on the current index starts with `value`
// in the integer field `field_no`; false when no record has it.
inline bool FindInt(TDataCursor& cursor, std::uint16_t field_no, std::int32_t value) {
  std::vector<std::uint8_t> key = NewRecord(cursor);
  PutInt(cursor, key, field_no, value);
  return cursor.FindKey(false, key.data(), 1, false, 0, nullptr);
}

// The memo `field_no` of the current record (`record` read from it), read
// whole through a blob opened for reading and freed again.
inline std::string MemoOf(TDataCursor& cursor, std::uint8_t* record, std::uint16_t field_no) {
  std::int32_t size = 0;
  if (const TEngineErrorCode open = cursor.OpenBlob(field_no, record, 1, false, false, size); open != 0)
    SignalEngineError(open);
  std::string text(static_cast<std::size_t>(size), '\0');
  std::int32_t count = 0;
  const TEngineErrorCode read = cursor.GetBlob(field_no, record, 0, text.data(), size, count);
  const TEngineErrorCode freed = cursor.FreeBlob(field_no, record, false, false);
  if (read != 0 || freed != 0) SignalEngineError(read != 0 ? read : freed);
  return text;
}

// Writes `text` as the memo `field_no` of `record` (a record being built).
inline void PutMemo(TDataCursor& cursor, std::vector<std::uint8_t>& record, std::uint16_t field_no,
                    const std::string& text) {
  std::int32_t size = 0;
  if (const TEngineErrorCode open = cursor.OpenBlob(field_no, record.data(), 2, false, true, size); open != 0)
    SignalEngineError(open);
  if (const TEngineErrorCode put =
          cursor.PutBlob(field_no, record.data(), 0, text.data(), static_cast<std::int32_t>(text.size()));
      put != 0)
    SignalEngineError(put);
}

// Appends a record holding `key` in the integer field `key_field` and `text`
// in the memo `memo_field`.
inline void AppendWithMemo(TDataCursor& cursor, std::uint16_t key_field, std::int32_t key, std::uint16_t memo_field,
                           const std::string& text) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, key_field, key);
  PutMemo(cursor, record, memo_field, text);
  cursor.AppendRecord(record.data(), false);
  cursor.FreeAllBlobs(false);
}

inline std::string StringOf(const TDataCursor& cursor, const std::uint8_t* record, std::uint16_t field_no) {
  const TEngineFieldDesc& field = FieldOf(cursor, field_no);
  const char* text = reinterpret_cast<const char*>(record + field.Offset + 1);
  return std::string(text, ::strnlen(text, field.Size));
}

// ---- Writing through the files --------------------------------------------------------

// The indexes whose keys a record has: the table's own (0 unless it has no
// primary index, 1..n) and the record-id index.
inline std::vector<std::uint8_t> KeyedIndexes(TDataCursor& cursor) {
  std::vector<std::uint8_t> slots;
  for (std::uint8_t slot = cursor.HasNoPrimaryIndex() ? 1 : 0; slot <= cursor.GetIndexCount(); ++slot)
    slots.push_back(slot);
  slots.push_back(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  return slots;
}

// Puts (or takes out) the keys of `record` stored in `slot` into every index.
inline void ChangeKeys(TDataCursor& cursor, const std::vector<std::uint8_t>& record, std::int32_t slot,
                       bool insert) {
  const std::uint8_t noted = cursor.IndexNumber();
  TKeyBuffer key;
  for (std::uint8_t index : KeyedIndexes(cursor)) {
    cursor.SelectIndex(index);
    if (index == kRecordIdIndexSlot) {
      cursor.BuildRecordIdKey(record.data(), key);
    } else {
      cursor.BuildKey(record.data(), key);
    }
    if (insert) {
      TLocalCursorBackend::Of(cursor).InsertKey(key, slot);
    } else {
      TLocalCursorBackend::Of(cursor).DeleteKey(key);
    }
  }
  cursor.SelectIndex(noted);
}

// Appends `record` (fields as the caller set them) the way a writer does,
// under the table's write lock, and writes the buffers with the headers, so
// that every cursor of the table notices the change. The record id is the
// next auto-increment value. Returns the slot.
inline std::int32_t AppendRaw(TDataCursor& cursor, std::vector<std::uint8_t> record) {
  TDataTable& table = *cursor.Table();
  TTableWriteLockHold hold(table);
  TDataFile& data = table.DataFile();
  TRecordPin pin = data.TakeInsertRecord(nullptr);
  const std::int32_t slot = pin->RecordNo();
  pin->Clear(true);
  pin->CopyFields(record);
  SetRecordStatus(record, kRecordActive);
  SetRecordLink(record, slot);
  SetRecordId(record, pin->GetRecordId());
  pin.Release();
  ChangeKeys(cursor, record, slot, true);
  table.IndexFile().IncRecordCount();
  table.WriteBuffers(false, true, true, false);
  return slot;
}

// Rows 1..`rows` appended to a table whose first field is an integer code
// and whose second a text: the code, and the text `nota` gives for it (no
// text without one).
inline void AppendCodedRows(TDataCursor& cursor, std::int32_t rows,
                            const std::function<std::string(std::int32_t)>& nota = {}) {
  for (std::int32_t codigo = 1; codigo <= rows; ++codigo) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, 1, codigo);
    if (nota) PutString(cursor, record, 2, nota(codigo));
    AppendRaw(cursor, record);
  }
}

// A filter's walk in physical order: the filter added, activated, walked
// from the first record and dropped. The CODIGOs it let through (kCodigo of
// VEHICULOS), the count the cursor gave and the records the table read into
// its data buffers while the filter was activated.
struct TFilteredWalk {
  std::vector<std::int32_t> codigos;
  std::int64_t count = 0;
  std::size_t activation_reads = 0;
};
inline TFilteredWalk WalkFiltered(TDataCursor& cursor, const TFilterSpec& wanted) {
  cursor.SetIndexNumber(kPhysicalOrderIndex);
  const TDataFile& data = cursor.Table()->DataFile();
  const std::size_t before = data.BufferedCount();
  TFilter* filter = cursor.AddFilter(wanted);
  TFilteredWalk walk;
  cursor.ActivateFilter(filter);
  walk.activation_reads = data.BufferedCount() - std::min(before, data.BufferedCount());
  walk.count = cursor.GetRecordCount();
  std::vector<std::uint8_t> record = NewRecord(cursor);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) walk.codigos.push_back(IntOf(cursor, record.data(), kCodigo));
  cursor.DropFilter(filter);
  return walk;
}

// Deletes the record of `slot`: its keys go, its record-id key turns to
// status 1, the slot joins the free chain.
inline void DeleteRaw(TDataCursor& cursor, std::int32_t slot) {
  TDataTable& table = *cursor.Table();
  TTableWriteLockHold hold(table);
  TDataFile& data = table.DataFile();
  TRecordPin pin;
  ASSERT_TRUE(data.GetRecord(nullptr, slot, false, false, true, pin));
  std::vector<std::uint8_t> record(pin->GetBuffer().begin(), pin->GetBuffer().end());
  ChangeKeys(cursor, record, slot, false);
  std::vector<std::uint8_t> deleted = record;
  SetRecordStatus(deleted, kRecordDeleted);
  const std::uint8_t noted = cursor.IndexNumber();
  cursor.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  TKeyBuffer key;
  cursor.BuildRecordIdKey(deleted.data(), key);
  TLocalCursorBackend::Of(cursor).InsertKey(key, slot);
  cursor.SelectIndex(noted);
  data.DeleteSlot(*pin);
  pin.Release();
  table.IndexFile().DecRecordCount();
  table.WriteBuffers(false, true, true, false);
}

// ---- The fixture ---------------------------------------------------------------------------

// One VEHICULOS record.
struct Vehicle {
  std::int32_t codigo;
  const char* marca;
  std::int32_t km;
};

class CursorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    session_->SetFileLockAttempts(50);
    session_->SetLockRetryCount(1);
    session_->SetLockWaitTime(1);
    database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
    ASSERT_NE(database_, nullptr);
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }

  void Create(const std::string& table, TCreateTableParams params) {
    TDataCursor cursor(*database_);
    cursor.SetTableName(table);
    cursor.SetExclusive(true);
    params.overwrite = true;
    CreateTable(cursor, params);
  }

  std::unique_ptr<TDataCursor> Open(const std::string& table, bool exclusive = false) {
    auto cursor = std::make_unique<TDataCursor>(*database_);
    cursor->SetTableName(table);
    cursor->SetExclusive(exclusive);
    cursor->Open();
    return cursor;
  }

  // VEHICULOS created and open; one record per (CODIGO, MARCA, KM).
  std::unique_ptr<TDataCursor> OpenVehicles(std::span<const Vehicle> vehicles = {}) {
    Create("VEHICULOS", VehiclesTable());
    auto cursor = Open("VEHICULOS");
    for (const Vehicle& v : vehicles) AppendVehicle(*cursor, v);
    return cursor;
  }
  std::int32_t AppendVehicle(TDataCursor& cursor, const Vehicle& v) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, v.codigo);
    PutString(cursor, record, kMarca, v.marca);
    PutInt(cursor, record, kKm, v.km);
    return AppendRaw(cursor, record);
  }

  // The CODIGO of every record GetNextRecord (or GetPriorRecord) returns
  // from the current position.
  std::vector<std::int32_t> Scan(TDataCursor& cursor, bool forward, std::uint16_t field_no = kCodigo) {
    std::vector<std::int32_t> values;
    std::vector<std::uint8_t> record = NewRecord(cursor);
    while ((forward ? cursor.GetNextRecord(record.data()) : cursor.GetPriorRecord(record.data())) == 0)
      values.push_back(IntOf(cursor, record.data(), field_no));
    return values;
  }

  TempDir dir_{"cursor_nav"};
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
};

}  // namespace engine::cursor_testing
