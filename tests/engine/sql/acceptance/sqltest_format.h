// The statement suites kept as data (*.sqltest) and what the tests need to
// run them: the reader, the fixture builder, typed parameter values and the
// result lines.
//
// Format (one item a line; '#' starts a comment line; blank lines are
// ignored; columns of rows are separated by '|'):
//   table NAME                    a fixture table (created for every case)
//   field NAME TYPE [SIZE]        TYPE: autoinc integer string float date
//                                 time boolean memo
//   index NAME [unique] F1,F2     a secondary index
//   row V1|V2|...                 a record, every field in order; an empty
//                                 value is NULL; an autoinc value must be
//                                 the one the table gives
//   case NAME                     a case: the fixture is built afresh
//   sql STATEMENT                 the statement of the next expectation
//   param NAME TYPE VALUE         a parameter of it (TYPE: integer float
//                                 date boolean string; the rest of the line
//                                 is the value)
//   rows                          expected result: header line, rows, "end"
//   affected N                    expected number of changed records
//   error CODE                    expected engine error code
//   hold NAME                     keeps the result of the next expectation
//                                 open under NAME
//   show NAME                     the next "rows" reads the held result
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"
#include "engine/sql/result_text.h"
#include "engine/sql/statement.h"

namespace engine::sql_testing {

struct TSqlTestTable {
  std::string name;
  TCreateTableParams params;
  std::vector<std::string> rows;
};

struct TSqlTestParam {
  std::string name;
  std::string type;
  std::string value;
};

struct TSqlTestStep {
  enum class TKind { Rows, Affected, Error };
  std::string sql;   // empty for "show"
  std::string show;  // held result read by this step
  std::vector<TSqlTestParam> params;
  TKind kind = TKind::Rows;
  std::vector<std::string> lines;  // expected header and rows
  std::int64_t number = 0;         // affected count or error code
  std::string hold;                // name under which the result stays open
  int line = 0;                    // of the expectation in the file
};

struct TSqlTestCase {
  std::string name;
  std::string file;
  std::vector<TSqlTestStep> steps;
};

struct TSqlTestFile {
  std::vector<TSqlTestTable> tables;
  std::vector<TSqlTestCase> cases;
};

inline std::filesystem::path AcceptanceDir() {
  return std::filesystem::path(GARVENTO_SOURCE_DIR) / "tests/engine/sql/acceptance";
}

inline std::vector<std::string> SplitColumns(const std::string& line) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    columns.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return columns;
    start = bar + 1;
  }
}

inline TEngineFieldDesc FieldOfType(std::uint16_t number, const std::string& name, const std::string& type,
                                    int size) {
  if (type == "autoinc") return MakeFieldDesc(number, name, dtInteger, 0, stAutoInc);
  if (type == "integer") return MakeFieldDesc(number, name, dtInteger);
  if (type == "string") return MakeFieldDesc(number, name, dtString, static_cast<std::uint8_t>(size));
  if (type == "float") return MakeFieldDesc(number, name, dtFloat);
  if (type == "date") return MakeFieldDesc(number, name, dtDate);
  if (type == "time") return MakeFieldDesc(number, name, dtTime);
  if (type == "boolean") return MakeFieldDesc(number, name, dtBoolean);
  if (type == "memo") return MakeFieldDesc(number, name, dtBlob, 0, stMemo);
  ADD_FAILURE() << "unknown field type " << type;
  return MakeFieldDesc(number, name, dtInteger);
}

// Reads one suite; a line it cannot read fails the calling test.
inline TSqlTestFile LoadSqlTestFile(const std::filesystem::path& path) {
  TSqlTestFile file;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::string line;
  int number = 0;
  TSqlTestStep pending;
  auto step_done = [&](TSqlTestStep step) {
    if (file.cases.empty()) {
      ADD_FAILURE() << path << ":" << number << ": expectation outside a case";
      return;
    }
    file.cases.back().steps.push_back(std::move(step));
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    std::istringstream args(rest);
    if (word == "table") {
      file.tables.push_back({rest, {}, {}});
    } else if (word == "field") {
      std::string name, type;
      int size = 0;
      args >> name >> type >> size;
      auto& fields = file.tables.back().params.fields;
      fields.push_back(FieldOfType(static_cast<std::uint16_t>(fields.size() + 1), name, type, size));
    } else if (word == "index") {
      TCreateTableParams& params = file.tables.back().params;
      std::string name, option, list;
      args >> name >> option;
      const bool unique = option == "unique";
      if (unique) {
        args >> list;
      } else {
        list = option;
      }
      std::vector<std::uint16_t> numbers;
      std::stringstream names(list);
      for (std::string field; std::getline(names, field, ',');) {
        for (const TEngineFieldDesc& desc : params.fields) {
          if (GetShortString(desc.Name) == field) numbers.push_back(desc.FieldNo);
        }
      }
      params.indexes[++params.secondary_index_count] = MakeIndexDesc(name, numbers, unique);
    } else if (word == "row") {
      file.tables.back().rows.push_back(rest);
    } else if (word == "case") {
      file.cases.push_back({rest, path.filename().string(), {}});
    } else if (word == "sql") {
      pending.sql = rest;
    } else if (word == "show") {
      pending.show = rest;
    } else if (word == "param") {
      TSqlTestParam param;
      args >> param.name >> param.type;
      std::getline(args >> std::ws, param.value);
      pending.params.push_back(param);
    } else if (word == "rows") {
      pending.kind = TSqlTestStep::TKind::Rows;
      pending.line = number;
      while (std::getline(in, line) && line != "end") {
        ++number;
        pending.lines.push_back(line);
      }
      ++number;
      step_done(std::exchange(pending, {}));
    } else if (word == "affected" || word == "error") {
      pending.kind = word == "error" ? TSqlTestStep::TKind::Error : TSqlTestStep::TKind::Affected;
      pending.number = std::stoll(rest);
      pending.line = number;
      step_done(std::exchange(pending, {}));
    } else if (word == "hold") {
      pending.hold = rest;
    } else {
      ADD_FAILURE() << path << ":" << number << ": cannot read '" << line << "'";
    }
  }
  return file;
}

// Creates the tables and writes their rows through a cursor (values read
// from their SQL text forms by the engine's conversions).
inline void BuildFixture(TDataDirectory& database, const std::vector<TSqlTestTable>& tables) {
  for (const TSqlTestTable& table : tables) {
    {
      TDataCursor create(database);
      create.SetTableName(table.name);
      create.SetExclusive(true);
      TCreateTableParams params = table.params;
      params.overwrite = true;
      CreateTable(create, params);
    }
    TDataCursor cursor(database);
    cursor.SetTableName(table.name);
    cursor.Open();
    for (const std::string& row : table.rows) {
      const std::vector<std::string> values = SplitColumns(row);
      ASSERT_EQ(values.size(), cursor.FieldDefs().size()) << table.name << ": " << row;
      sql_detail::TRowValues built{std::vector<std::uint8_t>(cursor.RecordSize(), 0), {}};
      std::vector<std::uint8_t>& record = built.record;
      cursor.InitRecord(record.data());
      for (std::size_t i = 0; i < values.size(); ++i) {
        const TEngineFieldDesc& field = cursor.FieldDefs()[i];
        if (IsAutoIncField(field)) continue;
        TExpTokenPtr text = NewExpToken();
        text->Kind = ekConstant;
        text->SetStringValue(values[i]);
        if (values[i].empty()) text->SetNullValue();
        sql_detail::StoreRowValue(cursor, static_cast<std::uint16_t>(i + 1), built, *text);
      }
      {
        const sql_detail::TBlobBuffersRelease release(cursor);
        sql_detail::PrepareBlobs(cursor, built);
        cursor.AppendRecord(record.data(), false);
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (IsAutoIncField(cursor.FieldDefs()[i])) {
          EXPECT_EQ(ResultValueText(cursor, static_cast<std::uint16_t>(i + 1), record.data()), values[i])
              << table.name << ": auto-increment value of " << row;
        }
      }
    }
  }
}

inline void SetTestParam(TSqlStatement& statement, const TSqlTestParam& param) {
  TSqlParam& target = statement.ParamByName(param.name);
  if (param.type == "integer") {
    target.SetAsInteger(std::stoll(param.value));
  } else if (param.type == "float") {
    target.SetAsFloat(std::stod(param.value));
  } else if (param.type == "date") {
    target.SetAsDate(SqlTextToDate(param.value));
  } else if (param.type == "boolean") {
    target.SetAsBoolean(param.value == "True");
  } else if (param.type == "string") {
    target.SetAsString(param.value);
  } else {
    ADD_FAILURE() << "unknown parameter type " << param.type;
  }
}

// The header and the rows of a result, columns separated by '|'.
inline std::vector<std::string> ResultLines(TSqlResult& result) {
  auto bars = [](std::string line) {
    for (char& c : line) {
      if (c == '\t') c = '|';
    }
    return line;
  };
  TDataCursor& cursor = result.Cursor();
  std::vector<std::string> lines{bars(ResultHeaderLine(cursor))};
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) lines.push_back(bars(ResultRowLine(cursor, record.data())));
  return lines;
}

}  // namespace engine::sql_testing
