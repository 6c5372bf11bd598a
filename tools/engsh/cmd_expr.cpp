// engsh expr --schema "KM:int,NOMBRE:string:40,FECHA:date" --row
// "KM=1200,NOMBRE=Jose,FECHA=2023-05-31" [--nopartial] [--nocase] "EXPR"
//
// Parses EXPR as a cursor filter over a one-record table with the given
// columns, type-checks it, prepares it for filtering and evaluates it for
// the record. Prints the checked tree, the prepared tree and the value.
//
// Column types: int/integer, smallint, word, largeint, float, money,
// bcd[:SCALE], string:LENGTH, memo, boolean/bool, date, time, timestamp.
// Row values are SQL texts (2023-05-31, 13:05:07, True, 1.25); a column
// without a value, or with an empty one, is NULL.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/filter_prep.h"
#include "engine/files/expr/parser.h"
#include "engine/files/expr/type_check.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"
#include "tools/common/text_args.h"
#include "tools/common/tool_errors.h"
#include "tools/engsh/engsh.h"

namespace engsh {

using tools::Split;

namespace {

using namespace engine;

struct TColumnDef {
  std::string name;
  TEngineDataType type = dtNone;
  TEngineSubType subtype = stNone;
  std::int32_t size = 0;
  std::uint8_t scale = 0;
  bool null = true;
  TEngineBuffer value;
};

class TOneRecordTable : public TExprRecordSource {
 public:
  std::vector<TColumnDef> columns;

  TColumnDef* Find(std::string_view name) {
    for (auto& c : columns)
      if (CompareTextLocale(0, 0, c.name, true, 0, name) == 0) return &c;
    return nullptr;
  }
  bool Resolve(TExpToken& token) {
    TColumnDef* c = Find(token.ColumnName);
    if (c == nullptr) return false;
    token.FieldNumber = static_cast<std::uint16_t>(c - columns.data() + 1);
    token.DataType = c->type;
    token.SubType = c->subtype;
    token.SetDataSize(c->size);
    token.Scale = c->scale;
    token.ColumnSource = this;
    return true;
  }
  void ReadColumn(const std::uint8_t*, TExpToken& token) override {
    const TColumnDef& c = columns.at(token.FieldNumber - 1);
    std::int32_t size = c.size;
    if (c.type == dtString || c.type == dtBlob) size = c.null ? 1 : static_cast<std::int32_t>(c.value.size());
    token.SetDataSize(size);
    if (token.ValueCapacity() < size) token.SetValueCapacity(size);
    std::memset(token.ValueData(), 0, static_cast<std::size_t>(token.ValueCapacity()));
    if (!c.null) std::memcpy(token.ValueData(), c.value.data(), c.value.size());
    token.IsNull = c.null ? 1 : 0;
    if (token.ColumnSource == nullptr) token.ColumnSource = this;
  }
  TExprRecordSource* SourceFor(void* column_source) override { return column_source == this ? this : nullptr; }
};

bool ParseColumn(const std::string& text, TColumnDef& column) {
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() < 2 || parts[0].empty()) return false;
  column.name = ToEngine(parts[0]);
  const std::string& type = parts[1];
  std::int64_t number = 0;
  const bool has_number = parts.size() > 2 && TryTextToInt64(parts[2], number);
  if (parts.size() > 3 || (parts.size() == 3 && !has_number)) return false;
  static const struct {
    const char* name;
    TEngineDataType type;
    TEngineSubType subtype;
    std::int32_t size;
  } kTypes[] = {{"int", dtInteger, stNone, 4},       {"integer", dtInteger, stNone, 4},
                {"smallint", dtSmallInt, stNone, 2}, {"word", dtWord, stNone, 2},
                {"largeint", dtLargeInt, stNone, 8}, {"float", dtFloat, stNone, 8},
                {"money", dtFloat, stMoney, 8},      {"bcd", dtBcd, stNone, 34},
                {"boolean", dtBoolean, stNone, 2},   {"bool", dtBoolean, stNone, 2},
                {"date", dtDate, stNone, 4},         {"time", dtTime, stNone, 4},
                {"timestamp", dtTimeStamp, stNone, 8}, {"memo", dtBlob, stMemo, 8},
                {"string", dtString, stNone, 0}};
  for (const auto& t : kTypes) {
    if (type != t.name) continue;
    column.type = t.type;
    column.subtype = t.subtype;
    column.size = t.size;
    if (t.type == dtString) {
      if (!has_number || number < 1 || number > 250) return false;
      column.size = static_cast<std::int32_t>(number) + 1;
    } else if (t.type == dtBcd) {
      if (has_number && (number < 0 || number > 4)) return false;
      column.scale = has_number ? static_cast<std::uint8_t>(number) : 2;
    } else if (has_number) {
      return false;
    }
    return true;
  }
  return false;
}

// The record value of `text` for the column (SQL text forms).
bool SetColumnValue(TColumnDef& column, const std::string& text) {
  column.null = text.empty();
  column.value.clear();
  if (column.null) return true;
  if (column.type == dtString || column.type == dtBlob) {
    if (column.type == dtString && static_cast<std::int32_t>(text.size()) > column.size - 1) return false;
    column.value.assign(text.begin(), text.end());
    column.value.push_back(0);
    return true;
  }
  TExpTokenPtr source = NewExpToken();
  source->SetStringValue(text);
  TExpTokenPtr target = NewExpToken();
  target->DataType = column.type;
  target->SetDataSize(column.size);
  target->Scale = column.scale;
  AssignTokenValue(*target, *source);
  if (target->IsNull != 0) return false;
  column.value.assign(target->ValueData(), target->ValueData() + column.size);
  return true;
}

std::string ValueText(const TExpToken& token) {
  if (token.IsNull != 0) return "NULL";
  try {
    switch (token.DataType) {
      case dtString:
      case dtBlob:
        return "'" + FromEngine(token.StringValue()) + "'";
      case dtBoolean:
        return token.WordValue() != 0 ? "True" : "False";
      case dtSmallInt:
        return std::to_string(token.SmallIntValue());
      case dtWord:
        return std::to_string(token.WordValue());
      case dtInteger:
        return std::to_string(token.IntegerValue());
      case dtLargeInt:
        return std::to_string(token.LargeIntValue());
      case dtFloat:
        return FloatToSqlText(token.FloatValue());
      case dtBcd: {
        TBcd bcd;
        std::memcpy(&bcd, token.ValueData(), sizeof bcd);
        return BcdToText(bcd);
      }
      case dtDate:
        return DateToSqlText(token.IntegerValue());
      case dtTime:
        return TimeToSqlText(token.IntegerValue());
      case dtTimeStamp:
        return TimestampToSqlText(token.FloatValue());
      default:
        return "?";
    }
  } catch (const EConvertError&) {
    return "(out of range)";
  }
}

const char* KindName(std::uint8_t kind) {
  switch (kind) {
    case ekUnaryOperator:
      return "unary";
    case ekBinaryOperator:
      return "binary";
    case ekPartialCompare:
      return "partial";
    case ekColumn:
      return "column";
    case ekConstant:
      return "constant";
    case ekSubSelect:
      return "subselect";
    case ekFunction:
      return "function";
    case ekPredicate:
      return "predicate";
    default:
      return "node";
  }
}

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
void PrintTree(const TExpToken& node, int indent) {
  std::string line(static_cast<std::size_t>(indent) * 2, ' ');
  line += KindName(node.Kind);
  if (node.Kind == ekColumn) {
    line += " " + FromEngine(node.ColumnName);
  } else if (node.Kind == ekConstant) {
    line += " " + ValueText(node);
  } else {
    line += " " + FromEngine(node.Text) + " op=" + std::to_string(node.OpCode);
  }
  line += " type=" + std::to_string(node.DataType) + " size=" + std::to_string(node.DataSize);
  if (node.Scale != 0) line += " scale=" + std::to_string(node.Scale);
  if (node.Kind == ekPartialCompare) line += " length=" + std::to_string(node.PartialLength);
  if (node.CaseInsensitive != 0) line += " nocase";
  std::printf("%s\n", line.c_str());
  if (indent > 64) return;
  if (node.Left != nullptr) PrintTree(*node.Left, indent + 1);
  if (node.Right != nullptr) PrintTree(*node.Right, indent + 1);
  for (const TExpToken* argument : node.Arguments)
    if (argument != nullptr) PrintTree(*argument, indent + 1);
}
GARVENTO_STRING_RESTRICT_ON

int Run(const Args& args) {
  std::string schema;
  std::string row;
  std::string expression;
  bool no_partial = false;
  bool no_case = false;
  bool have_expression = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--schema" && i + 1 < args.size()) {
      schema = args[++i];
    } else if (args[i] == "--row" && i + 1 < args.size()) {
      row = args[++i];
    } else if (args[i] == "--nopartial") {
      no_partial = true;
    } else if (args[i] == "--nocase") {
      no_case = true;
    } else if (!have_expression) {
      expression = args[i];
      have_expression = true;
    } else {
      return Usage("expr");
    }
  }
  if (!have_expression) return Usage("expr");

  TOneRecordTable table;
  if (!schema.empty()) {
    for (const std::string& part : Split(schema, ',')) {
      TColumnDef column;
      if (!ParseColumn(part, column) || table.Find(column.name) != nullptr) {
        std::fprintf(stderr, "bad column definition '%s'\n", part.c_str());
        return 2;
      }
      table.columns.push_back(std::move(column));
    }
  }
  if (!row.empty()) {
    for (const std::string& part : Split(row, ',')) {
      const std::size_t equals = part.find('=');
      TColumnDef* column = equals == std::string::npos ? nullptr : table.Find(ToEngine(part.substr(0, equals)));
      if (column == nullptr || !SetColumnValue(*column, ToEngine(part.substr(equals + 1)))) {
        std::fprintf(stderr, "bad row value '%s'\n", part.c_str());
        return 2;
      }
    }
  }

  try {
    TExpressionParser parser;
    parser.SetErrorCode(ENGINE_INVALIDFILTER);
    parser.SetErrorWhere("filter expression");
    TExpTokenPtr tree = parser.ParseFilter(ToEngine(expression));
    TTypeCheckSettings settings;
    settings.error_code = ENGINE_INVALIDFILTER;
    settings.resolve_strings = true;
    settings.wrap_booleans = true;
    settings.resolver = [&table](TExpToken& column) { return table.Resolve(column); };
    settings.clause = "filter expression";
    CheckExpressionTypes(settings, nullptr, *tree);
    std::printf("tree:\n");
    PrintTree(*tree, 1);
    const TExpTokenPtr prepared = PrepareFilterTree(*tree, &table, no_partial, no_case, 0, 0);
    std::printf("prepared:\n");
    PrintTree(*prepared, 1);
    const TExpTokenPtr value = EvaluateExpression(*prepared, nullptr, &table, 0, 0);
    std::printf("value: %s\n", ValueText(*value).c_str());
  } catch (const EEngineError& e) {
    return tools::ReportEngineError(e);
  }
  return 0;
}

}  // namespace
ENGSH_COMMAND("expr",
              "expr [--schema NAME:TYPE[:N],...] [--row NAME=VALUE,...] [--nopartial] [--nocase] EXPRESSION",
              "prints the checked tree, the prepared filter tree and the value for the row", Run);
}  // namespace engsh
