// A condition prepared once for testing many records of one record source
// (a filter's set built record by record).
//
// EvaluateExpression copies every node it passes into a fresh token and
// reads every column through the source: right for one record, costly for
// a whole table. TRecordPredicate walks the tree once, up front, and turns
// the parts it can answer from the record bytes into steps:
//   - AND, OR and NOT over such parts;
//   - a stored column (TExprRecordSource::StoredColumn) compared with a
//     constant (=, <>, <, >, <=, >=, either side), tested for NULL, put
//     BETWEEN two constants, IN a list of constants, LIKE a constant, or
//     (a String column) matched against the first characters of a constant;
// the constants evaluated once. A number column (integer types, Date, Time,
// Boolean, BCD) compared with number constants that OrderOf orders as whole
// numbers is read straight from the bytes as such a number (currency for a
// BCD); a value it cannot read so takes the general comparison. Every
// other part stays a tree the evaluator runs for each record. A step gives
// what the evaluator would give for its node: the same comparison code on
// the same bytes, the same order of operands (AND and OR test their right
// operand first and skip the left one when that decides), the same readings
// of a truth value.
//
// The predicate holds pointers into the tree and the source: both must
// outlive it and stay unchanged while it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/tokens.h"

namespace engine {

class TRecordPredicate {
 public:
  TRecordPredicate(const TExpToken& tree, TExprRecordSource& source, std::uint16_t language_id,
                   std::uint16_t sort_id);
  ~TRecordPredicate();
  TRecordPredicate(const TRecordPredicate&) = delete;
  TRecordPredicate& operator=(const TRecordPredicate&) = delete;

  // Whether the tree holds for `record` (at least the source's record size):
  // the 16-bit value of EvaluateExpression's result is not zero.
  bool Holds(const std::uint8_t* record);

  // Nodes answered from the record bytes, and trees left to the evaluator.
  std::size_t ByteSteps() const;
  std::size_t EvaluatorSteps() const;

 private:
  struct TStep;
  struct TTruth {
    bool word = false;     // the 16-bit value is not zero (AND's right operand, NOT, the root)
    bool integer = false;  // the value as an integer is not zero (AND's and OR's left operand)
  };

  // The step answering `node`; its index in steps_.
  int Compile(const TExpToken& node, int depth);
  int CompileColumnTest(const TExpToken& node);
  int AddGeneral(const TExpToken& node);
  TTruth Run(int index, const std::uint8_t* record);
  TTruth RunGeneral(const TStep& step, const std::uint8_t* record);
  // Comparisons of a number column with number constants answered as whole
  // numbers; nullopt leaves the record to the general comparison.
  void PrepareNumbers(TStep& step);
  std::optional<bool> RunNumbers(TStep& step, const std::uint8_t* record);

  TExprRecordSource& source_;
  std::uint16_t language_id_;
  std::uint16_t sort_id_;
  std::vector<TStep> steps_;
  int root_ = -1;
};

}  // namespace engine
