// A small in-memory table for expression tests: a schema, one current
// record, a record source that reads its columns (and counts the reads), and
// a helper that parses and type-checks a filter against the schema.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/parser.h"
#include "engine/files/expr/tokens.h"
#include "engine/files/expr/type_check.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine::expr_test {

// One column's schema together with its value in the current record. Resolve copies the schema
// part onto a token; ReadColumn copies the bytes, which are kept exactly as a token stores them.
struct TTestColumn {
  std::string name;
  TEngineDataType type = dtNone;
  TEngineSubType subtype = stNone;
  std::int32_t size = 0;  // a String's size counts its terminator
  std::uint8_t scale = 0;
  std::optional<std::vector<std::uint8_t>> value;  // nullopt: NULL
};

// Serves both stages of a filter's life: Resolve answers the type check, the overrides answer
// evaluation. The two meet in the token's FieldNumber, a position in `columns` plus one, so
// columns must keep their order once a filter has been parsed.
class TTestTable : public TExprRecordSource {
 public:
  std::vector<TTestColumn> columns;
  int reads = 0;
  std::int32_t last_autoinc = 0;
  bool text_search_answer = false;
  std::uint32_t text_occurs_answer = 0;

  // A new column starts out NULL. The index returned is zero-based, one less than the FieldNumber
  // that Resolve gives the same column.
  std::size_t Add(std::string name, TEngineDataType type, std::int32_t size = 0, TEngineSubType subtype = stNone,
                  std::uint8_t scale = 0) {
    columns.push_back({std::move(name), type, subtype, size, scale, std::nullopt});
    return columns.size() - 1;
  }
  // An unknown name fails the test but still has to yield a reference, so the first column stands
  // in; the table must have at least one column by then.
  TTestColumn& Column(std::string_view name) {
    for (auto& c : columns)
      if (CompareTextLocale(0, 0, c.name, true, 0, name) == 0) return c;
    ADD_FAILURE() << "no column " << name;
    return columns.front();
  }
  // T must have the column's stored width, such as std::int16_t for a SmallInt, because ReadColumn
  // sizes its buffer from the schema and then copies all these bytes.
  template <class T>
  void Set(std::string_view name, T value) {
    std::vector<std::uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    Column(name).value = bytes;
  }
  // The terminator is stored too: "Jose" becomes five bytes, and ReadColumn reports that as the
  // data size.
  void SetText(std::string_view name, std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    Column(name).value = bytes;
  }
  void SetBcd(std::string_view name, std::string_view text) { Set(name, TextToBcd(text)); }
  void SetNull(std::string_view name) { Column(name).value.reset(); }

  bool Resolve(TExpToken& token) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const TTestColumn& c = columns[i];
      if (CompareTextLocale(0, 0, c.name, true, 0, token.ColumnName) != 0) continue;
      token.FieldNumber = static_cast<std::uint16_t>(i + 1);
      token.DataType = c.type;
      token.SubType = c.subtype;
      // A Blob gets 8 here whatever its declared size; ReadColumn replaces that with the length of
      // the actual value.
      token.SetDataSize(c.type == dtBlob ? 8 : c.size);
      token.Scale = c.scale;
      token.ColumnSource = this;
      return true;
    }
    return false;
  }

  void ReadColumn(const std::uint8_t*, TExpToken& token) override {
    ++reads;
    const TTestColumn& c = columns.at(token.FieldNumber - 1);
    token.IsNull = c.value ? 0 : 1;
    std::int32_t size = c.size;
    // Texts and memos report their real length, or 1 when NULL, which is an empty text's
    // terminator. Other types keep the declared size.
    if (c.type == dtString || c.type == dtBlob) size = c.value ? static_cast<std::int32_t>(c.value->size()) : 1;
    token.SetDataSize(size);
    if (token.ValueCapacity() < size) token.SetValueCapacity(size);
    // Clears the whole capacity, not just `size`, so a NULL reads as zeros and nothing remains of
    // a longer text read before.
    std::memset(token.ValueData(), 0, static_cast<std::size_t>(token.ValueCapacity()));
    if (c.value) std::memcpy(token.ValueData(), c.value->data(), c.value->size());
    if (token.ColumnSource == nullptr) token.ColumnSource = this;
  }
  TExprRecordSource* SourceFor(void* column_source) override { return column_source == this ? this : nullptr; }
  bool TextSearch(std::uint16_t, std::string_view, std::string_view) override { return text_search_answer; }
  std::uint32_t TextOccurs(std::uint16_t, std::string_view, std::string_view) override { return text_occurs_answer; }
  std::int32_t GetLastAutoIncValue() override { return last_autoinc; }
};

// The vehicle table the expression tests share.
inline void AddVehicleColumns(TTestTable& table) {
  table.Add("KM", dtInteger, 4);
  table.Add("NOMBRE", dtString, 41);
  table.Add("FECHA", dtDate, 4);
  table.Add("PLAZAS", dtSmallInt, 2);
  table.Add("PRECIO", dtBcd, 34, stNone, 2);
  table.Add("CONSUMO", dtFloat, 8);
  table.Add("ALTA", dtTimeStamp, 8);
  table.Add("HORA", dtTime, 4);
  table.Add("ACTIVO", dtBoolean, 2);
  table.Add("NOTAS", dtBlob, 8, stMemo);
  table.Add("EJES", dtWord, 2);
  table.Add("TOTAL", dtLargeInt, 8);
}

// Parses and checks `text` as a cursor filter of `table`.
inline TExpTokenPtr ParseFilterTree(TTestTable& table, std::string_view text) {
  // Parsing only yields names; the check then binds them through the resolver. Column tokens keep
  // a pointer to `table` as their source, so the table must outlive the tree.
  TExpressionParser parser;
  parser.SetErrorCode(ENGINE_INVALIDFILTER);
  parser.SetErrorWhere("filter expression");
  TExpTokenPtr tree = parser.ParseFilter(text);
  TTypeCheckSettings settings;
  settings.error_code = ENGINE_INVALIDFILTER;
  settings.resolve_strings = true;
  settings.wrap_booleans = true;
  settings.resolver = [&table](TExpToken& column) { return table.Resolve(column); };
  settings.clause = "filter expression";
  CheckExpressionTypes(settings, nullptr, *tree);
  return tree;
}

// Any nonzero stored value counts as true, and IsNull is not consulted.
inline bool TruthOf(const TExpToken& token) {
  std::uint16_t value = 0;
  std::memcpy(&value, token.ValueData(), sizeof value);
  return value != 0;
}

inline TEngineDate Day(int year, int month, int day) { return EncodeDate(year, month, day); }

}  // namespace engine::expr_test
