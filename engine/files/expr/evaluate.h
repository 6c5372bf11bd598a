// Expression evaluation: computes a typed expression tree for one record.
//
// EvaluateExpression walks the tree, reads column values through the
// record source, applies the operators (operators.h), predicates and
// functions, and returns a new token holding the result value with its
// data type, subtype, size, scale and null flag. The tree is never changed.
// Every intermediate token goes back to the pool as soon as it is used, also
// when an error passes through.
//
// Two-valued logic: every comparison and predicate answers True or False
// (stored as 0 or 1; TEXTSEARCH stores True as all 16 bits set), AND, OR
// and NOT test the stored 16-bit value for non-zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/files/expr/tokens.h"

namespace engine {

// Where a stored column's value lies in the records of its source: the
// flag byte (non-zero: not NULL) and the value bytes right behind it, or,
// for a column that is never NULL (the record id), the value alone.
struct TColumnLayout {
  std::uint32_t flag_offset = 0;
  std::uint32_t value_offset = 0;
  std::uint32_t value_size = 0;
  bool never_null = false;
};

// What evaluation needs from the records it runs on: the cursor of a filter
// or computed field, or the SQL engine's query. Every method but ReadColumn
// has an answer for owners without that capability.
class TExprRecordSource {
 public:
  virtual ~TExprRecordSource() = default;

  // Stores the column's value, DataSize and IsNull into `column` (a copy of
  // the column node, FieldNumber and ColumnSource set by the type check) and,
  // where the token has no ColumnSource yet, records its own. A String's
  // size is its length + 1; a memo's its length + 1, other blobs their length.
  // `record` is the caller's record buffer (may be null for folding).
  virtual void ReadColumn(const std::uint8_t* record, TExpToken& column) = 0;

  // The layout of the column's value in every record given to ReadColumn,
  // when ReadColumn reads it straight from those bytes (the value as
  // stored, the rest of the value buffer zero) and every record is at least
  // `record_size` bytes; false when it does anything else (blobs, columns of
  // other sources): then only ReadColumn reads it.
  virtual bool StoredColumn(const TExpToken& column, TColumnLayout& layout, std::uint32_t& record_size) {
    (void)column, (void)layout, (void)record_size;
    return false;
  }

  // The record source behind a token's ColumnSource: the cursor itself in a
  // filter, the cursor of an SQL source table. nullptr: none (TEXTSEARCH is
  // then False, TEXTOCCURS and LASTAUTOINC 0).
  virtual TExprRecordSource* SourceFor(void* column_source) {
    (void)column_source;
    return nullptr;
  }

  // Text search of the cursor's text index over field `field_number`.
  virtual bool TextSearch(std::uint16_t field_number, std::string_view search, std::string_view column_text) {
    (void)field_number, (void)search, (void)column_text;
    return false;
  }
  virtual std::uint32_t TextOccurs(std::uint16_t field_number, std::string_view search,
                                   std::string_view column_text) {
    (void)field_number, (void)search, (void)column_text;
    return 0;
  }
  virtual std::int64_t GetRecordCount() { return 0; }
  virtual std::int32_t GetLastAutoIncValue() { return 0; }

  // IN (SELECT ...): installs `condition` (tested value = the sub-select's
  // result column) as the filter of the sub-select's result cursor and
  // returns that cursor's record source; nullptr when the owner has no
  // sub-selects (the predicate is then False).
  virtual TExprRecordSource* ApplySubSelectFilter(TDataQuery& query, const TExpToken& condition) {
    (void)query, (void)condition;
    return nullptr;
  }
};

// Watches, on the calling thread while it lives, for results evaluation
// cannot represent: an integer, date, time or currency result beyond its
// type (the value becomes NULL) and a Float result that is infinite or not a
// number. Division by zero is NULL by rule and is not one of them. Filters
// keep such a NULL; writers of values (SQL INSERT and UPDATE) refuse it.
class TUnfitResultWatch {
 public:
  TUnfitResultWatch();
  TUnfitResultWatch(const TUnfitResultWatch&) = delete;
  TUnfitResultWatch& operator=(const TUnfitResultWatch&) = delete;
  // True when such a result was made since the watch began.
  bool Seen() const;

 private:
  std::uint64_t start_;
};

// Computes `tree` for `record`. `source` may be null: a column then keeps
// the value it carries when the type check made it from a string constant,
// and any other column raises 11949 (ENGINE_SQLPARSE) "Internal error:
// Column '<name>' specified illegally". The language and sort ids select
// the collation of comparisons, LIKE, UPPER and LOWER (0: byte order).
// Trees nested deeper than kMaxExpressionDepth raise 10051.
// The caller owns the result.
TExpTokenPtr EvaluateExpression(const TExpToken& tree, const std::uint8_t* record, TExprRecordSource* source,
                                std::uint16_t language_id, std::uint16_t sort_id);

}  // namespace engine
