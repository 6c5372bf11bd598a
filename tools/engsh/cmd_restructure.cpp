// engsh restructure DIR TABLE [changes...] [--yes|--stop|--stop-asking] [--no-backup]
// Gives the table a new definition built from its own with the changes:
//   --add NAME:TYPE[:SIZE[:SCALE]]   a new field (the next free field number)
//   --drop FIELD                     removes a field and its data
//   --rename OLD:NEW                 renames a field
//   --resize FIELD:SIZE[:SCALE]      a new size (and scale) for a field
//   --retype FIELD:TYPE[:SIZE[:SCALE]]  a new type for a field
//   --add-index NAME:F,...[:unique|:desc|:nocase]...
//   --drop-index NAME   --rename-index OLD:NEW
//   --lang ID[:SORT]                 a new language (and sort order)
//   --user-version N                 the structure version the header keeps
// Without an answer nothing is lost: when the change would lose values it
// stops before changing anything and prints one line per cause and field,
//   would lose: N values by CAUSE of FIELD
// then "stopped: TABLE unchanged ..." (exit code 3). With an answer every
// data-lost question is printed with it: go on (--yes), stop the
// restructure (--stop), or go on and ask no more (--stop-asking). Progress
// is printed as it comes.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/session_text.h"
#include "tools/common/text_args.h"
#include "tools/engsh/table_args.h"

namespace engsh {

using tools::ParseNumber;
using tools::Split;

namespace {

using engine::TDataCursor;

enum class TAnswer { kYes, kStop, kStopAsking };

const char* CauseName(engine::TDataLossCause cause) {
  switch (cause) {
    case engine::TDataLossCause::dlKeyViolation:
      return "key violation";
    case engine::TDataLossCause::dlValidityCheckFail:
      return "validity check";
    case engine::TDataLossCause::dlFieldDeletion:
      return "field deletion";
    case engine::TDataLossCause::dlFieldConversion:
      return "field conversion";
    case engine::TDataLossCause::dlUnknown:
      break;
  }
  return "unknown";
}

const char* WayName(TDataCursor::TRestructureWay way) {
  switch (way) {
    case TDataCursor::TRestructureWay::kDefinitions:
      return "definitions rewritten";
    case TDataCursor::TRestructureWay::kIndexes:
      return "indexes rebuilt";
    case TDataCursor::TRestructureWay::kRecords:
      return "records copied";
  }
  return "";
}

// The position (0-based) of the field of that name in the definition, or -1.
int FieldIndex(const TDataCursor::TRestructureDefinition& definition, const std::string& name) {
  const std::string wanted = ToEngine(name);
  for (std::size_t i = 0; i < definition.fields.size(); ++i) {
    if (engine::session_text::SameTextNoCase(engine::GetShortString(definition.fields[i].Name), wanted))
      return static_cast<int>(i);
  }
  return -1;
}

// A field descriptor read the way "create --field" reads it.
bool ParseFieldSpec(const std::string& spec, engine::TEngineFieldDesc& field, std::string& error) {
  engine::TCreateTableParams one;
  if (!ParseCreateArgs(Args{"--field", spec}, 0, one, error)) return false;
  if (one.fields.size() != 1) {
    error = "one field expected: " + spec;
    return false;
  }
  field = one.fields[0];
  return true;
}

// The secondary index slot of that name, or 0.
std::size_t IndexSlot(const TDataCursor::TRestructureDefinition& definition, const std::string& name) {
  const std::string wanted = ToEngine(name);
  for (std::size_t slot = 1; slot <= definition.secondary_index_count; ++slot) {
    if (engine::session_text::SameTextNoCase(engine::GetShortString(definition.indexes[slot].Name), wanted))
      return slot;
  }
  return 0;
}

bool AddIndex(TDataCursor::TRestructureDefinition& definition, const std::string& spec, std::string& error) {
  const std::vector<std::string> parts = Split(spec, ':');
  if (parts.size() < 2 || parts[0].empty()) {
    error = "--add-index wants NAME:F,...[:unique|:desc|:nocase], not " + spec;
    return false;
  }
  std::vector<std::uint16_t> numbers;
  for (const std::string& name : Split(parts[1], ',')) {
    const int i = FieldIndex(definition, name);
    if (i < 0) {
      error = "no field " + name;
      return false;
    }
    numbers.push_back(definition.fields[static_cast<std::size_t>(i)].FieldNo);
  }
  bool unique = false, descending = false, nocase = false;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (parts[i] == "unique") {
      unique = true;
    } else if (parts[i] == "desc") {
      descending = true;
    } else if (parts[i] == "nocase") {
      nocase = true;
    } else {
      error = "unknown index option " + parts[i];
      return false;
    }
  }
  if (numbers.size() > engine::kMaxIndexFields || definition.secondary_index_count >= engine::kMaxSecondaryIndexes) {
    error = "too many index fields or indexes";
    return false;
  }
  ++definition.secondary_index_count;
  definition.indexes[definition.secondary_index_count] =
      engine::MakeIndexDesc(ToEngine(parts[0]), numbers, unique, descending, nocase);
  return true;
}

// Applies one change option; false with `error` when it cannot.
bool ApplyChange(TDataCursor::TRestructureDefinition& definition, const std::string& option,
                 const std::string& value, std::string& error) {
  const std::vector<std::string> parts = Split(value, ':');
  if (option == "--add") {
    engine::TEngineFieldDesc field{};
    if (!ParseFieldSpec(value, field, error)) return false;
    std::uint16_t highest = 0;
    for (const auto& f : definition.fields) highest = std::max(highest, f.FieldNo);
    field.FieldNo = static_cast<std::uint16_t>(highest + 1);
    definition.fields.push_back(field);
    return true;
  }
  if (option == "--drop-index" || option == "--rename-index") {
    const std::size_t slot = IndexSlot(definition, parts[0]);
    if (slot == 0) {
      error = "no index " + parts[0];
      return false;
    }
    if (option == "--rename-index") {
      if (parts.size() != 2) {
        error = "--rename-index wants OLD:NEW";
        return false;
      }
      engine::PutShortStringCut(definition.indexes[slot].Name, ToEngine(parts[1]));
      return true;
    }
    for (std::size_t s = slot; s < definition.secondary_index_count; ++s) definition.indexes[s] = definition.indexes[s + 1];
    definition.indexes[definition.secondary_index_count] = engine::TEngineIndexDesc{};
    --definition.secondary_index_count;
    return true;
  }
  if (option == "--add-index") return AddIndex(definition, value, error);
  if (option == "--user-version") {
    unsigned version = 0;
    if (!ParseNumber(value, 65535, version)) {
      error = "--user-version wants a number 0 to 65535";
      return false;
    }
    definition.user_major_version = static_cast<std::uint16_t>(version);
    return true;
  }
  if (option == "--lang") {
    unsigned id = 0, sort = 0;
    if (parts.size() > 2 || !ParseNumber(parts[0], 65535, id) || (parts.size() == 2 && !ParseNumber(parts[1], 65535, sort))) {
      error = "--lang wants ID[:SORT]";
      return false;
    }
    definition.language_id = static_cast<std::uint16_t>(id);
    definition.sort_id = static_cast<std::uint16_t>(sort);
    return true;
  }
  const int i = FieldIndex(definition, parts[0]);
  if (i < 0) {
    error = "no field " + parts[0];
    return false;
  }
  engine::TEngineFieldDesc& field = definition.fields[static_cast<std::size_t>(i)];
  if (option == "--drop") {
    definition.fields.erase(definition.fields.begin() + i);
    return true;
  }
  if (option == "--rename") {
    if (parts.size() != 2) {
      error = "--rename wants OLD:NEW";
      return false;
    }
    engine::SetFieldName(field, ToEngine(parts[1]));
    return true;
  }
  if (option == "--resize") {
    unsigned size = 0, scale = 0;
    if (parts.size() < 2 || parts.size() > 3 || !ParseNumber(parts[1], 255, size) ||
        (parts.size() == 3 && !ParseNumber(parts[2], 255, scale))) {
      error = "--resize wants FIELD:SIZE[:SCALE]";
      return false;
    }
    field.Size = static_cast<std::uint8_t>(size);
    if (parts.size() == 3) field.Decimals = static_cast<std::uint8_t>(scale);
    return true;
  }
  if (option == "--retype") {
    engine::TEngineFieldDesc typed{};
    if (!ParseFieldSpec(value, typed, error)) return false;
    field.DataType = typed.DataType;
    field.SubType = typed.SubType;
    field.Size = typed.Size;
    field.Decimals = typed.Decimals;
    return true;
  }
  error = "unknown option " + option;
  return false;
}

// The values a change would lose, by cause and field (or index), in the
// order first met.
struct TLossCount {
  engine::TDataLossCause cause;
  std::string context;
  std::int64_t values = 0;
};

void PrintLosses(const std::vector<TLossCount>& losses, const std::string& table) {
  for (const TLossCount& loss : losses) {
    std::printf("would lose: %lld %s by %s%s%s\n", static_cast<long long>(loss.values),
                loss.values == 1 ? "value" : "values", CauseName(loss.cause), loss.context.empty() ? "" : " of ",
                FromEngine(loss.context).c_str());
  }
  std::printf("stopped: %s unchanged (--yes restructures it all the same)\n", table.c_str());
}

int Run(const Args& args) {
  if (args.size() < 2) return Usage("restructure");
  // No answer given: stop before anything changes when a value would be
  // lost, and say how many in which fields.
  std::optional<TAnswer> answer;
  bool no_backup = false;
  std::vector<std::pair<std::string, std::string>> changes;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--yes") {
      answer = TAnswer::kYes;
    } else if (option == "--stop") {
      answer = TAnswer::kStop;
    } else if (option == "--stop-asking") {
      answer = TAnswer::kStopAsking;
    } else if (option == "--no-backup") {
      no_backup = true;
    } else if (i + 1 < args.size() && option.rfind("--", 0) == 0) {
      changes.emplace_back(option, args[++i]);
    } else {
      std::fprintf(stderr, "engsh restructure: bad option %s\n", option.c_str());
      return Usage("restructure");
    }
  }

  TTableShell shell(args[0], args[1]);
  TDataCursor& cursor = shell.Cursor();
  cursor.SetExclusive(true);
  TDataCursor::TRestructureDefinition definition = cursor.GetTableDefinition();
  for (const auto& [option, value] : changes) {
    std::string error;
    if (!ApplyChange(definition, option, value, error)) {
      std::fprintf(stderr, "engsh restructure: %s\n", error.c_str());
      return Usage("restructure");
    }
  }
  definition.no_backup = no_backup;

  cursor.SetRestructureProgressHandler([](TDataCursor&, std::uint16_t percent) {
    std::printf("progress %u%%\n", static_cast<unsigned>(percent));
    return true;
  });
  if (!answer) {
    // The first loss stops the change; a second run then only counts.
    bool lost = false;
    cursor.SetDataLostHandler([&lost](TDataCursor&, engine::TDataLossCause, std::string_view, bool& go_on,
                                      bool& stop_asking) {
      lost = true;
      go_on = false;
      stop_asking = false;
    });
    TDataCursor::TRestructureResult result = cursor.RestructureTable(definition);
    if (!result.stopped) {
      std::printf("restructured %s: %s, 0 losses\n", args[1].c_str(), WayName(result.way));
      return 0;
    }
    std::vector<TLossCount> losses;
    cursor.SetRestructureProgressHandler({});
    cursor.SetDataLostHandler([&losses](TDataCursor&, engine::TDataLossCause cause, std::string_view context,
                                        bool& go_on, bool& stop_asking) {
      go_on = true;
      stop_asking = false;
      for (TLossCount& loss : losses) {
        if (loss.cause == cause && loss.context == context) {
          ++loss.values;
          return;
        }
      }
      losses.push_back({cause, std::string(context), 1});
    });
    if (RemoteTarget() == nullptr) {
      definition.count_losses_only = true;
      cursor.RestructureTable(definition);
    } else if (lost) {
      // Counting would change the table on the server: only the first loss is known.
      std::printf("would lose values (counted only on the table's own folder)\n");
    }
    PrintLosses(losses, args[1]);
    return 3;
  }
  cursor.SetDataLostHandler([answer = *answer](TDataCursor&, engine::TDataLossCause cause, std::string_view context,
                                               bool& go_on, bool& stop_asking) {
    go_on = answer != TAnswer::kStop;
    stop_asking = answer == TAnswer::kStopAsking;
    std::printf("data lost: %s %s -> %s\n", CauseName(cause), FromEngine(std::string(context)).c_str(),
                go_on ? (stop_asking ? "go on, ask no more" : "go on") : "stop");
  });
  const TDataCursor::TRestructureResult result = cursor.RestructureTable(definition);
  if (result.stopped) {
    std::printf("stopped: %s unchanged\n", args[1].c_str());
    return 3;
  }
  std::printf("restructured %s: %s, %d losses\n", args[1].c_str(), WayName(result.way), result.losses);
  return 0;
}

}  // namespace
ENGSH_COMMAND("restructure",
              "restructure DIR TABLE [--add NAME:TYPE[:SIZE[:SCALE]]] [--drop FIELD] [--rename OLD:NEW] "
              "[--resize FIELD:SIZE[:SCALE]] [--retype FIELD:TYPE[:SIZE[:SCALE]]] "
              "[--add-index NAME:F,...[:unique|:desc|:nocase]] [--drop-index NAME] [--rename-index OLD:NEW] "
              "[--lang ID[:SORT]] [--user-version N] [--no-backup] [--yes|--stop|--stop-asking]",
              "prints progress and \"restructured TABLE: WAY, N losses\"; a change that would lose values stops first and prints \"would lose: N values by CAUSE of FIELD\" (exit 3) unless --yes",
              Run);
}  // namespace engsh
