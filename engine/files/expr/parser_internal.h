// Declarations the parser's source files share; not part of the public interface.
#pragma once

#include <cstddef>
#include <exception>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"

namespace engine {

// Counts the primaries being parsed one inside another (parentheses and
// function arguments nest through them).
class TExpressionParser::TNestingGuard {
 public:
  explicit TNestingGuard(TExpressionParser& parser) : parser_(parser) {
    if (parser_.nesting_ >= kMaxExpressionDepth) parser_.RaiseTooDeep();
    ++parser_.nesting_;
  }
  ~TNestingGuard() { --parser_.nesting_; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  TExpressionParser& parser_;
};

// Takes the ? entries a failed public call added back out of the statement's
// parameter list: their nodes are released with the unfinished tree.
class TExpressionParser::TParameterRollback {
 public:
  explicit TParameterRollback(const TExpressionParser& parser)
      : statement_(parser.statement_), count_(statement_ ? statement_->ParameterCount() : 0) {}
  ~TParameterRollback() {
    if (statement_ == nullptr || std::uncaught_exceptions() == exceptions_) return;
    try {
      if (statement_->ParameterCount() > count_) statement_->TruncateParameters(count_);
    } catch (...) {
      // Unwinding already: the parse error is the one to report.
    }
  }
  TParameterRollback(const TParameterRollback&) = delete;
  TParameterRollback& operator=(const TParameterRollback&) = delete;

 private:
  TQueryStatement* statement_;
  std::size_t count_;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace engine
