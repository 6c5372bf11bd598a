// The walker behind CheckExpressionTypes, shared by its files: operators and
// columns (type_check.cpp), functions (type_check_functions.cpp) and
// predicates (type_check_predicates.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/files/expr/type_check.h"

namespace engine::type_check_detail {

// A constant NULL written in the text (NULL or ''), not a parameter.
inline bool IsNullConstant(const TExpToken& node) {
  return node.Kind == ekConstant && node.IsParameter == 0 && node.IsNull != 0;
}
// A String constant with a value: the only kind whose text may be read as a
// date, time or timestamp in place.
inline bool IsStringConstant(const TExpToken& node) {
  return node.Kind == ekConstant && node.IsParameter == 0 && node.IsNull == 0 && node.DataType == dtString;
}
inline TEngineDataType TypeOf(const TExpToken& node) { return static_cast<TEngineDataType>(node.DataType); }
inline TEngineSubType SubTypeOf(const TExpToken& node) { return static_cast<TEngineSubType>(node.SubType); }
inline bool IsStringOrMemo(const TExpToken& node) { return IsStringOrMemoType(TypeOf(node), SubTypeOf(node)); }

// "expression", "column", "constant", "function" or "" for messages.
std::string_view KindWord(const TExpToken& node);

// Reads a String constant's text as a value of `type` (Date, Time or
// TimeStamp) and, when it reads, turns the constant into that value with
// the given size; false (the constant untouched) when it does not.
bool ConvertStringConstant(TExpToken& node, TEngineDataType type, std::int32_t size);

class TTypeChecker {
 public:
  explicit TTypeChecker(const TTypeCheckSettings& settings) : settings_(settings) {}

  // Checks the node under `parent`; `resolve` is the resolve-strings flag in
  // force for this subtree; `depth` counts the node itself.
  void Check(TExpToken* parent, TExpToken& node, bool resolve, int depth);

  // Raises with `message` + the clause name.
  [[noreturn]] void Fail(std::string_view message) const;
  // Raises with the whole message as given.
  [[noreturn]] void FailText(std::string_view message) const;

  const TTypeCheckSettings& settings() const { return settings_; }

  // Parts of the walk, in their own files.
  void CheckFunction(TExpToken& node, bool resolve, int depth);
  void CheckPredicate(TExpToken& node, bool resolve, int depth);
  void CheckCommon(std::string_view name, TExpToken& node, std::size_t first, int depth);
  // Wraps a Boolean node standing alone or under NOT, AND or OR.
  void ApplyBooleanWrap(TExpToken& node, int depth) const;

  // Argument `index` of a function or predicate, checked; raises when the
  // argument is missing.
  TExpToken& CheckArgument(TExpToken& node, std::size_t index, bool resolve, int depth);
  // Raises when a date, time or timestamp text does not read.
  void ConvertDateTimeOperand(TExpToken& text_operand, const TExpToken& typed_operand);

 private:
  void CheckUnary(TExpToken& node, bool resolve, int depth);
  void CheckBinary(TExpToken& node, bool resolve, int depth);
  void CheckColumn(TExpToken& node, bool just_resolved, int depth);
  void CheckSubSelect(TExpToken& node);
  // A string constant naming a column becomes that column; true when it did.
  bool ResolveStringConstant(TExpToken& node);

  const TTypeCheckSettings& settings_;
};

}  // namespace engine::type_check_detail
