// Restructuring by copying every record into a new table (the full
// rebuild).
//
// The new table is made in the work database with the new definition, its
// fields already numbered 1..n by position and every index's key fields
// following them. Each old field goes to the new field that had its number
// in the given definition. Values are converted to the new type, size and
// decimals; a conversion that changes the value (a text cut, a fraction
// dropped) or fails (a number that does not fit, a text that does not read
// as the new type) is a loss put to the data-lost question. Going on stores
// the converted value when there is one (a cut text stays cut) and NULL when
// the conversion failed. A stopped copy deletes the new table; the old one
// was never touched.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/session.h"
#include "engine/files/expr/convert.h"

namespace engine {
namespace {

TDataLossCause CauseOfAppendError(TEngineErrorCode code) {
  switch (code) {
    case ENGINE_KEYVIOL:
      return TDataLossCause::dlKeyViolation;
    case ENGINE_MINVALERR:
    case ENGINE_MAXVALERR:
    case ENGINE_REQDERR:
      return TDataLossCause::dlValidityCheckFail;
    default:
      return TDataLossCause::dlUnknown;
  }
}

std::string ContextOfAppendError(const EEngineError& error) {
  switch (error.ErrorCode()) {
    case ENGINE_KEYVIOL:
      return error.ErrorIndex();
    case ENGINE_MINVALERR:
    case ENGINE_MAXVALERR:
    case ENGINE_REQDERR:
      return error.ErrorField();
    default:
      return {};
  }
}

bool IsAutoInc(const TEngineFieldDesc& field) { return field.DataType == dtInteger && field.SubType == stAutoInc; }

}  // namespace

TDataCursor::TRestructureResult TRestructureRun::CopyRecords() {
  TDataCursor& old_cursor = cursor_;
  TDataCursor::TRestructureResult result;
  result.way = TDataCursor::TRestructureWay::kRecords;
  const bool in_memory = old_cursor.InMemory();
  TWorkDatabase work(old_cursor);
  TWorkCursor fresh(work.Directory());
  fresh->SetRestructuring(true);

  // The new definition numbered by position.
  TCreateTableParams params;
  params.language_id = definition_.language_id;
  params.sort_id = definition_.sort_id;
  params.user_major_version = definition_.user_major_version;
  params.user_minor_version = definition_.user_minor_version;
  params.encrypted = definition_.encrypted;
  params.password = definition_.password;
  params.description = definition_.description;
  params.blob_block_size = definition_.blob_block_size;
  params.fields = definition_.fields;
  params.secondary_index_count = definition_.secondary_index_count;
  params.indexes = definition_.indexes;
  params.allow_empty_primary = definition_.allow_empty_primary;
  params.stop_words = new_stop_words_;
  params.space_chars = new_space_chars_;
  params.include_chars = new_include_chars_;
  params.overwrite = true;
  auto position_of = [this](std::uint16_t field_no) -> std::uint16_t {
    for (std::size_t i = 0; i < definition_.fields.size(); ++i) {
      if (definition_.fields[i].FieldNo == field_no) return static_cast<std::uint16_t>(i + 1);
    }
    return 0;
  };
  for (std::size_t i = 0; i < params.fields.size(); ++i) params.fields[i].FieldNo = static_cast<std::uint16_t>(i + 1);
  for (std::size_t slot = 0; slot < kIndexSlotCount; ++slot) {
    if (slot > params.secondary_index_count && slot != kTextIndexSlot) continue;
    // The descriptor is packed: its numbers are read and written by value.
    TEngineIndexDesc& index = params.indexes[slot];
    for (std::size_t i = 0; i < kMaxIndexFields; ++i) {
      const std::uint16_t number = index.FieldNumbers[i];
      if (number != 0) index.FieldNumbers[i] = position_of(number);
    }
  }

  const std::string temp_name = work.NewTableName();
  fresh->SetTableName(temp_name);
  fresh->SetExclusive(true);
  fresh->SetInMemory(in_memory);
  CreateTable(*fresh, params);
  const TSessionPasswordHold password(old_cursor.Session(), definition_.encrypted ? definition_.password : "");
  TTableCopier::OpenForCopy(*fresh);

  // Where each old field goes (position in the new table, 0: dropped).
  std::vector<std::uint16_t> targets(old_fields_.size());
  for (std::size_t p = 0; p < old_fields_.size(); ++p) targets[p] = position_of(old_fields_[p].FieldNo);
  const std::vector<TEngineFieldDesc> new_fields = fresh->FieldDefs();

  TTableCopier::UsePhysicalOrder(old_cursor);
  old_cursor.SetToBegin();
  std::vector<std::uint8_t> old_record(old_cursor.RecordSize());
  std::vector<std::uint8_t> new_record(fresh->RecordSize());
  TConvertBuffer value{};
  const std::int32_t slots = TTableCopier::RecordSlotCount(old_cursor);
  TProgressSteps progress(old_cursor.GetProgressPercentStep(),
                          [&old_cursor](std::uint16_t percent) { old_cursor.DoRestructureProgress(percent); });
  bool stopped = false;
  while (!stopped && old_cursor.GetNextRecord(old_record.data()) == 0) {
    fresh->InitRecord(new_record.data());
    bool id_given = false;
    for (std::size_t p = 0; p < old_fields_.size() && !stopped; ++p) {
      const TEngineFieldDesc& from = old_fields_[p];
      const auto from_position = static_cast<std::uint16_t>(p + 1);
      const std::string name = GetShortString(from.Name);
      const std::uint16_t to_position = targets[p];
      if (to_position == 0) {
        stopped = !question_.Ask(TDataLossCause::dlFieldDeletion, name);
        continue;
      }
      const TEngineFieldDesc& to = new_fields[to_position - 1u];
      bool is_null = false;
      if (from.DataType == dtBlob) {
        old_cursor.GetField(from_position, old_record.data(), is_null, nullptr);
        if (is_null) {
          fresh->PutField(to_position, new_record.data(), false, false, nullptr);
        } else if (to.DataType == dtBlob) {
          TTableCopier::CopyBlob(old_cursor, from_position, old_record.data(), *fresh, to_position, new_record.data());
        } else if (question_.Ask(TDataLossCause::dlFieldConversion, name)) {
          fresh->PutField(to_position, new_record.data(), false, false, nullptr);
        } else {
          stopped = true;
        }
        continue;
      }
      value.fill(0);
      old_cursor.GetField(from_position, old_record.data(), is_null, value.data());
      if (is_null) {
        fresh->PutField(to_position, new_record.data(), false, false, nullptr);
        continue;
      }
      if (to.DataType == dtBlob) {
        if (from.DataType == dtString) {
          const char* text = reinterpret_cast<const char*>(value.data());
          TTableCopier::WriteBlobText(*fresh, to_position, new_record.data(),
                                      std::string_view(text, ::strnlen(text, value.size())));
        } else if (question_.Ask(TDataLossCause::dlFieldConversion, name)) {
          fresh->PutField(to_position, new_record.data(), false, false, nullptr);
        } else {
          stopped = true;
        }
        continue;
      }
      TConvertResult converted = crExact;
      if (from.DataType != to.DataType || from.PhysicalSize != to.PhysicalSize ||
          from.PhysicalDecimals != to.PhysicalDecimals) {
        converted = ConvertValue(from.DataType, from.PhysicalSize, from.PhysicalDecimals, to.DataType, to.PhysicalSize,
                                 to.PhysicalDecimals, value);
      }
      if (converted != crExact && !question_.Ask(TDataLossCause::dlFieldConversion, name)) {
        stopped = true;
        continue;
      }
      // A value that did not convert is stored as NULL, never as a made-up
      // zero.
      fresh->PutField(to_position, new_record.data(), false, false, converted == crFailed ? nullptr : value.data());
      if (IsAutoInc(to) && converted != crFailed) id_given = true;
    }
    if (!stopped) {
      if (!id_given) SetRecordId(std::span<std::uint8_t>(new_record), GetRecordId(std::span<const std::uint8_t>(old_record)));
      try {
        TTableCopier::AppendCopied(*fresh, new_record.data());
      } catch (const EEngineError& error) {
        // The record is not carried over; the error itself is not passed on.
        stopped = !question_.Ask(CauseOfAppendError(error.ErrorCode()), ContextOfAppendError(error));
      }
    }
    TTableCopier::FreeRecordBlobs(*fresh, new_record.data());
    TTableCopier::FreeRecordBlobs(old_cursor, old_record.data());
    if (!stopped) progress.After(old_cursor.PhysicalRecNo(), slots);
  }
  result.losses = question_.Accepted();

  if (stopped) {
    result.stopped = true;
    fresh->Close(true);
    DeleteTable(*fresh);
    return result;
  }
  progress.Finish();
  TTableCopier::FinishNewTable(*fresh, last_auto_inc_);
  old_cursor.Close();
  TTableCopier::ReplaceTable(old_cursor, *fresh, definition_.no_backup || in_memory);
  return result;
}

}  // namespace engine
