// The table of the verify and repair tests: FLOTA with CODIGO AutoInc
// (primary), MATRICULA String 10 (unique index IMATRICULA, text index),
// KM Integer (index IKM) and NOTAS Memo in 64-byte blob blocks; runs of
// VerifyOrRepairTable that collect the log lines and progress steps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file.h"
#include "tests/engine/core/cursor_test_tables.h"
#include "tests/engine/core/maintenance/table_damage.h"

namespace engine::maintenance_testing {

using cursor_testing::ErrorCodeOf;

// Builds the FLOTA table through the engine itself, fills it, and runs a verify or repair on it
// while collecting what the engine reports. FleetDefinition describes the table, CreateFleet
// creates it from that, and the other creators add vehicles through a cursor they close before
// returning. Run and RepairLines each use a fresh cursor with exclusive access and gather the log
// lines; the first also checks the cursor's state afterwards, the second copes with a repair that
// raises. Field numbers count from 1, which is CODIGO.
inline constexpr std::uint16_t kMatricula = 2;
inline constexpr std::uint16_t kKmField = 3;
inline constexpr std::uint16_t kNotas = 4;

struct TRunLog {
  bool sound = false;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::uint16_t>> progress;
  // The lines between the started and the completed line.
  std::vector<std::string> Problems() const {
    // With fewer than two lines begin() + 1 would lie past end() - 1, so such a log is returned
    // whole; exactly two lines give an empty result.
    if (lines.size() < 2) return lines;
    return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
  }
};

class VerifyTableTest : public cursor_testing::CursorTest {
 protected:
  // The fleet table's definition as creation takes it.
  static TCreateTableParams FleetDefinition() {
    TCreateTableParams params;
    params.blob_block_size = 64;
    params.fields = {
        MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc),
        MakeFieldDesc(kMatricula, "MATRICULA", dtString, 10),
        MakeFieldDesc(kKmField, "KM", dtInteger),
        MakeFieldDesc(kNotas, "NOTAS", dtBlob, 0, stMemo),
    };
    const std::uint16_t primary[] = {1};
    const std::uint16_t plate[] = {kMatricula};
    const std::uint16_t km[] = {kKmField};
    params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
    params.indexes[1] = MakeIndexDesc("IMATRICULA", plate, true);
    params.indexes[2] = MakeIndexDesc("IKM", km);
    params.indexes[kTextIndexSlot] = MakeIndexDesc(kTextIndexName, plate);
    // Counts IMATRICULA and IKM only; the primary and the text index have slots of their own.
    params.secondary_index_count = 2;
    return params;
  }

  void CreateFleet() {
    TCreateTableParams params = FleetDefinition();
    auto creator = NewCursor(kTable);
    creator->SetExclusive(true);
    CreateTable(*creator, params);
  }

  // Appends one vehicle; `notes` empty leaves NOTAS null.
  static void AddVehicle(TDataCursor& cursor, const std::string& plate, std::int32_t km,
                         const std::string& notes) {
    // A zero flag byte means null, so the fields not written below, CODIGO among them, go into the
    // append as null.
    std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
    const TEngineFieldDesc plate_field = cursor.GetTableFieldDef(kMatricula);
    const TEngineFieldDesc km_field = cursor.GetTableFieldDef(kKmField);
    ASSERT_TRUE(WriteFieldText(plate_field, record, plate));
    record[km_field.Offset] = 1;
    std::memcpy(record.data() + km_field.Offset + 1, &km, sizeof km);
    // The blob is opened and filled before AppendRecord and freed only afterwards, so it is still
    // open when the record is stored. A failed ASSERT leaves just this function; the caller goes
    // on with its next statement.
    if (!notes.empty()) {
      std::int32_t size = -1;
      ASSERT_EQ(cursor.OpenBlob(kNotas, record.data(), 2, false, false, size), 0);
      ASSERT_EQ(
          cursor.PutBlob(kNotas, record.data(), 0, notes.data(), static_cast<std::int32_t>(notes.size())), 0);
    }
    cursor.AppendRecord(record.data());
    if (!notes.empty()) {
      ASSERT_EQ(cursor.FreeBlob(kNotas, record.data(), false, false), 0);
    }
  }

  // FLOTA with `count` vehicles, plates "0001ABC"... and kilometres all
  // different; vehicle k gets the notes `notes(k)` ("" none).
  void CreateFleetOf(int count, const std::function<std::string(int)>& notes) {
    CreateFleet();
    auto cursor = OpenCursor(kTable, true);
    for (int k = 1; k <= count; ++k) {
      char plate[16];
      // k = 1 gives 0001ABC with 1007 km and k = 2 gives 0002ABC with 1014 km, so neither the
      // unique IMATRICULA nor IKM gets a repeated key.
      std::snprintf(plate, sizeof plate, "%04dABC", k);
      AddVehicle(*cursor, plate, 1000 + 7 * k, notes(k));
    }
    cursor->Close();
  }

  // FLOTA with four vehicles; the notes of 2 and 4 take three blocks each.
  void CreateFleetWithRecords() {
    CreateFleet();
    auto cursor = OpenCursor(kTable, true);
    AddVehicle(*cursor, "1111AAA", 1000, "");
    // 120 characters would fit two blocks of 64 bytes if a block held nothing but content; part of
    // each block is taken by other data, so three are needed.
    AddVehicle(*cursor, "2222BBB", 2000, std::string(120, 'n'));
    AddVehicle(*cursor, "3333CCC", 3000, "aceite");
    AddVehicle(*cursor, "4444DDD", 4000, std::string(100, 'r'));
    cursor->Close();
  }

  void DeleteVehicle(std::int32_t record_no) {
    auto cursor = OpenCursor(kTable, true);
    // Selects physical order before going to the record by its number. DeleteRecord is then handed
    // the content just read from that position.
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    ASSERT_TRUE(cursor->SetToRecordNumber(record_no));
    std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data()), 0);
    cursor->DeleteRecord(record.data());
    cursor->Close();
  }

  TRunLog Run(bool verify_only, bool force_rebuild = false, const std::string& table = kTable) {
    TRunLog log;
    auto cursor = NewCursor(table);
    cursor->SetExclusive(true);
    cursor->SetRepairLogHandler([&log](TDataCursor&, std::string_view line) {
      log.lines.emplace_back(line);
      return true;
    });
    cursor->SetRepairProgressHandler([&log](TDataCursor&, std::string_view step, std::uint16_t percent) {
      log.progress.emplace_back(std::string(step), percent);
      return true;
    });
    log.sound = cursor->VerifyOrRepairTable(verify_only, false, false, false, force_rebuild);
    EXPECT_FALSE(cursor->Active());
    EXPECT_FALSE(cursor->ForRepair());
    return log;
  }

  // Runs a repair that may raise; its log lines in either case.
  std::vector<std::string> RepairLines(bool force_rebuild, TEngineErrorCode& error) {
    std::vector<std::string> lines;
    auto cursor = NewCursor(kTable);
    cursor->SetExclusive(true);
    cursor->SetRepairLogHandler([&lines](TDataCursor&, std::string_view line) {
      lines.emplace_back(line);
      return true;
    });
    // ErrorCodeOf turns a raised error into its code, so the lines logged before the failure still
    // reach the caller.
    error = ErrorCodeOf([&] { cursor->VerifyOrRepairTable(false, false, false, false, force_rebuild); });
    return lines;
  }

  std::int32_t ActiveRecordCount() {
    auto cursor = OpenCursor(kTable);
    return cursor->GetRecordCount();
  }
  std::int32_t LastAutoInc() {
    // Asked of a cursor that was not opened, unlike the record count above.
    auto cursor = NewCursor(kTable);
    return cursor->GetLastAutoIncValue();
  }

  // Ends with a path separator; callers append file names to it directly.
  std::string Folder() const { return folder_; }

  static constexpr const char* kTable = "FLOTA";
};

}  // namespace engine::maintenance_testing
