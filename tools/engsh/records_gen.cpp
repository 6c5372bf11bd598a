// engsh gen DIR TABLE --n N [--seed S] [--delete-every K]
// Appends N generated records. With --delete-every, every K-th record of
// the table (in primary order) is deleted first, and the deletes and the
// appends run as one transaction. The values depend only on the seed, the
// table's fields and the table's last record id, so the same command on the
// same table gives the same records. Auto-increment fields get their value
// from the engine. A field that is the first non-auto-increment field of the
// primary index or of a unique index gets a value made from the record's
// serial number (last record id + 1, + 2, ...), which repeats across no
// record of the table; the rest are drawn from a pseudo-random sequence:
//   String      words of a small vocabulary, as many as fit the size (a
//               unique value: base-36 digits of a scrambled serial number)
//   Memo        NULL in about a third of the records, else 3 to 20 words
//   other blobs 16 to 256 random bytes
//   integers    0 .. 999999 within the type's range; Float and BCD with two
//               decimals; Boolean either; Date 2000-01-01 .. 2029-12-31;
//               Time whole seconds; TimeStamp both
//   Bytes       random bytes
// A unique field whose type cannot hold N more distinct values is refused
// before anything is written.
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tools/common/seeded_sequence.h"
#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

constexpr const char* kWords[] = {
    "motor",   "freno",   "rueda",    "aceite",   "filtro",  "correa",  "bateria", "embrague", "cambio",
    "faro",    "espejo",  "puerta",   "asiento",  "volante", "bomba",   "radiador", "escape",  "turbo",
    "inyector", "bujia",  "alternador", "cadena", "pastilla", "disco",  "amortiguador", "muelle", "eje",
    "cabina",  "remolque", "neumatico", "revision", "averia", "taller",  "cliente", "ruta",     "deposito",
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
// Base-36 digits of a unique String value at most (36^12 fits 64 bits).
constexpr int kMaxUniqueWidth = 12;

using TSequence = tools::TSeededSequence;

std::string Words(TSequence& random, std::size_t max_length, std::size_t max_words) {
  std::string text;
  const std::size_t wanted = 1 + random.Below(max_words);
  for (std::size_t i = 0; i < wanted; ++i) {
    const std::string word = kWords[random.Below(kWordCount)];
    const std::size_t length = text.size() + (text.empty() ? 0 : 1) + word.size();
    if (length > max_length) break;
    text += (text.empty() ? "" : " ") + word;
  }
  // A field too short for any word gets a letter.
  if (text.empty() && max_length > 0) text += static_cast<char>('A' + random.Below(26));
  return text;
}

std::vector<std::uint8_t> Bytes(TSequence& random, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random.Next());
  return bytes;
}

// Distinct values a unique field of this kind can take, 0 when unlimited
// for our purpose.
std::uint64_t UniqueCapacity(const engine::TEngineFieldDesc& field) {
  switch (field.DataType) {
    case engine::dtString: {
      std::uint64_t capacity = 1;
      for (int i = 0; i < std::min<int>(field.Size, kMaxUniqueWidth); ++i) capacity *= 36;
      return capacity;
    }
    case engine::dtSmallInt:
      return 32767;
    case engine::dtWord:
      return 65535;
    case engine::dtBoolean:
      return 2;
    case engine::dtDate:
      return engine::kMaxDateDay - 730120;
    case engine::dtTime:
      return engine::kMSecsPerDay / 1000;
    case engine::dtBytes:
    case engine::dtVarBytes:
      return field.Size >= 8 ? 0 : (1ull << (8 * field.Size));
    default:
      return 0;
  }
}

// Text of the serial number `serial` (from 1) as a unique value of the field.
std::string UniqueText(const engine::TEngineFieldDesc& field, std::uint64_t serial) {
  switch (field.DataType) {
    case engine::dtString: {
      // A bijection of 0 .. 36^width - 1 (multiplier prime to the
      // capacity), so that the values do not follow the serial numbers.
      const int width = std::min<int>(field.Size, kMaxUniqueWidth);
      const std::uint64_t capacity = UniqueCapacity(field);
      std::uint64_t multiplier = 0x9E3779B97F4A7C15ull % capacity;
      while (std::gcd(multiplier, capacity) != 1) ++multiplier;
      const auto product = static_cast<unsigned __int128>((serial - 1) % capacity) * multiplier + capacity / 3;
      auto value = static_cast<std::uint64_t>(product % capacity);
      std::string text(width, '0');
      for (int i = width - 1; i >= 0; --i) {
        text[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
        value /= 36;
      }
      return text;
    }
    case engine::dtBoolean:
      return serial == 1 ? "False" : "True";
    case engine::dtDate:
      return engine::DateToSqlText(static_cast<engine::TEngineDate>(730120 + serial));
    case engine::dtTime:
      return engine::TimeToSqlText(static_cast<engine::TEngineTime>((serial - 1) * 1000));
    case engine::dtTimeStamp:
      return engine::TimestampToSqlText(engine::MakeTimeStamp(730120, 0) + static_cast<double>(serial) * 1000.0);
    case engine::dtBytes:
    case engine::dtVarBytes: {
      std::vector<std::uint8_t> bytes(field.Size, 0);
      for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
        bytes[bytes.size() - 1 - i] = static_cast<std::uint8_t>(serial >> (8 * i));
      }
      return HexText(bytes);
    }
    default:
      return std::to_string(serial);
  }
}

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string RandomText(const engine::TEngineFieldDesc& field, TSequence& random) {
  switch (field.DataType) {
    case engine::dtString:
      return Words(random, field.Size, 4);
    case engine::dtSmallInt:
      return std::to_string(random.Below(32768));
    case engine::dtWord:
      return std::to_string(random.Below(65536));
    case engine::dtInteger:
    case engine::dtLargeInt:
      return std::to_string(random.Below(1000000));
    case engine::dtFloat:
      return FormatFloat(static_cast<double>(random.Below(10000000)) / 100.0);
    case engine::dtBcd: {
      const std::uint64_t cents = random.Below(10000000);
      std::string text = std::to_string(cents / 100);
      if (field.Decimals >= 2) {
        text += "." + std::string(cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
      }
      return text;
    }
    case engine::dtBoolean:
      return random.Below(2) ? "True" : "False";
    case engine::dtDate:
      return engine::DateToSqlText(static_cast<engine::TEngineDate>(730120 + random.Below(10957)));
    case engine::dtTime:
      return engine::TimeToSqlText(static_cast<engine::TEngineTime>(random.Below(86400) * 1000));
    case engine::dtTimeStamp:
      return engine::TimestampToSqlText(
          engine::MakeTimeStamp(static_cast<engine::TEngineDate>(730120 + random.Below(10957)),
                                static_cast<engine::TEngineTime>(random.Below(86400) * 1000)));
    case engine::dtBytes:
    case engine::dtVarBytes:
      return HexText(Bytes(random, field.Size));
    default:
      return {};
  }
}
GARVENTO_STRING_RESTRICT_ON

// Field numbers that must be unique: per unique index its first field that
// is not auto-increment (an index holding the auto-increment field is unique
// by itself).
std::vector<std::uint16_t> UniqueFields(engine::TDataCursor& cursor) {
  std::vector<std::uint16_t> unique;
  const std::uint8_t count = cursor.GetIndexCount();
  for (std::uint8_t number = 0; number <= count; ++number) {
    if (number == 0 && cursor.HasNoPrimaryIndex()) continue;
    const engine::TEngineIndexDesc index = cursor.GetIndexDef(number);
    if (number != 0 && !index.Unique) continue;
    std::uint16_t chosen = 0;
    bool has_auto_inc = false;
    for (std::size_t i = 0; i < index.FieldCount && i < engine::kMaxIndexFields; ++i) {
      const engine::TEngineFieldDesc field = cursor.FindFieldDefByNumber(index.FieldNumbers[i]);
      if (engine::IsAutoIncField(field)) has_auto_inc = true;
      if (chosen == 0 && !engine::IsAutoIncField(field)) chosen = field.FieldNo;
    }
    if (!has_auto_inc && chosen != 0) unique.push_back(chosen);
  }
  return unique;
}

int Gen(const Args& args) {
  if (args.size() < 2) throw EUsageError("DIR and TABLE wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {"--n", "--seed", "--delete-every"}, {});
  if (!options.rest.empty() || options.index) throw EUsageError("unexpected argument");
  const std::string* n_text = options.Value("--n");
  if (n_text == nullptr) throw EUsageError("--n wanted");
  const std::uint64_t count = OptionNumber("--n", *n_text, engine::kMaxAutoIncValue);
  const std::string* seed_text = options.Value("--seed");
  const std::uint64_t seed = seed_text ? OptionNumber("--seed", *seed_text, UINT64_MAX) : 1;
  const std::string* every_text = options.Value("--delete-every");
  const std::uint64_t delete_every = every_text ? OptionNumber("--delete-every", *every_text, UINT32_MAX) : 0;
  if (every_text != nullptr && delete_every == 0) throw EUsageError("--delete-every wants 1 or more");

  TRecordShell shell(args[0], args[1], true);
  engine::TDataCursor& cursor = shell.Cursor();
  const std::vector<std::uint16_t> unique = UniqueFields(cursor);
  const std::uint64_t first_serial = static_cast<std::uint64_t>(cursor.GetLastAutoIncValue()) + 1;
  for (std::uint16_t field_no : unique) {
    const engine::TEngineFieldDesc field = cursor.FindFieldDefByNumber(field_no);
    const std::uint64_t capacity = UniqueCapacity(field);
    if (field.DataType == engine::dtBlob || (capacity != 0 && first_serial - 1 + count > capacity)) {
      throw EUsageError(FieldName(field) + " cannot take " + std::to_string(count) + " more unique values");
    }
  }
  // One sequence per table state and seed: a second run continues, not repeats.
  TSequence random(seed * 0x100000001B3ull + first_serial);
  std::vector<std::uint8_t> record = shell.NewBuffer();
  std::unique_ptr<engine::TDatabaseTransaction> transaction;
  std::size_t deleted = 0;
  if (delete_every > 0) {
    transaction = std::make_unique<engine::TDatabaseTransaction>(shell.Directory());
    const std::vector<std::int32_t> records = CollectRecords(cursor);
    for (std::size_t i = delete_every - 1; i < records.size(); i += delete_every) {
      if (!GoToRecord(cursor, records[i])) continue;
      TBlobRelease release(cursor);
      if (!ReadCurrent(cursor, record.data(), false)) continue;
      cursor.DeleteRecord(record.data(), false);
      ++deleted;
    }
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t serial = first_serial + i;
    TBlobRelease release(cursor);
    cursor.InitRecord(record.data());
    for (const engine::TEngineFieldDesc& field : shell.Fields()) {
      if (engine::IsAutoIncField(field) || field.Computed) continue;
      bool is_unique = false;
      for (std::uint16_t field_no : unique) is_unique = is_unique || field_no == field.FieldNo;
      if (field.DataType == engine::dtBlob) {
        if (field.SubType == engine::stMemo) {
          if (random.Below(3) == 0) continue;
          const std::string text = Words(random, 400, 20);
          shell.WriteBlob(field, record.data(), std::vector<std::uint8_t>(text.begin(), text.end()));
        } else {
          shell.WriteBlob(field, record.data(), Bytes(random, 16 + random.Below(241)));
        }
        continue;
      }
      shell.PutText(field, record.data(), is_unique ? UniqueText(field, serial) : RandomText(field, random));
    }
    cursor.AppendRecord(record.data(), false);
  }
  if (transaction) transaction->Commit();
  shell.Close();
  if (delete_every > 0) std::printf("deleted %zu records\n", deleted);
  std::printf("generated %llu records\n", static_cast<unsigned long long>(count));
  return 0;
}

int RunGen(const Args& args) { return RunRecordCommand("gen", args, Gen); }

}  // namespace
ENGSH_COMMAND("gen", "gen DIR TABLE --n N [--seed S] [--delete-every K]",
              "appends N generated records; prints how many", RunGen);
}  // namespace engsh
