// Which data types may meet at an operator, what the result's type,
// subtype, size and scale are, which CASTs are allowed and how a CAST's
// target type is sized.
//
// The type check uses these rules to accept or reject every operator node;
// the evaluator calls SetBinaryResultAttributes again for every binary
// operator it computes, so a result's size follows the actual values; the
// SQL engine checks a written value against its column with
// BinaryOperandTypesCompatible and sizes a column's type with
// CheckTypeArguments (clause "table column").
//
// Vocabulary: integer types are SmallInt, Integer, Word and LargeInt;
// numbers are the integer types, Float and BCD; a memo is a Blob with the
// Memo subtype; type dtNone as an operand is the NULL constant.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/types.h"
#include "engine/files/expr/tokens.h"

namespace engine {

// The longest CHAR, BYTES and VARBYTES a CAST may name.
inline constexpr int kMaxCastLength = 250;
// The largest scale of a BCD target of a CAST.
inline constexpr int kMaxCastBcdScale = 4;

bool IsIntegerType(TEngineDataType type);
bool IsNumberType(TEngineDataType type);
bool IsMemoType(TEngineDataType type, TEngineSubType subtype);
// String, or a memo.
bool IsStringOrMemoType(TEngineDataType type, TEngineSubType subtype);
bool IsDateTimeType(TEngineDataType type);  // Date, Time or TimeStamp

// NOT (and IS NULL, IS NOT NULL) on Booleans; unary minus on NULL, Date,
// SmallInt, Integer, Float, BCD, Time, TimeStamp and LargeInt; unary plus on
// the same and Word. An unknown operator gives false.
bool UnaryOperandTypeValid(TExpOperator op, TEngineDataType operand);
// Boolean for NOT and the NULL tests, the operand's type for the signs,
// dtNone for an unknown operator.
TEngineDataType UnaryResultType(TExpOperator op, TEngineDataType operand);
// stNone for NOT and the NULL tests, the operand's subtype for the signs.
TEngineSubType UnaryResultSubType(TExpOperator op, TEngineSubType operand);

// Whether `left op right` may be computed. A NULL constant is accepted only
// on the right; a NULL, VarBytes or unlisted left type never.
bool BinaryOperandTypesCompatible(TExpOperator op, TEngineDataType left, TEngineSubType left_subtype,
                                  TEngineSubType right_subtype, TEngineDataType right);
// Boolean for comparisons, AND and OR; the arithmetic result type otherwise
// (a NULL right operand gives the left operand's type); dtNone when the
// pair has no result.
TEngineDataType BinaryResultType(TExpOperator op, TEngineDataType left, TEngineDataType right);
// Memo for a concatenation involving a memo; Money for + and * with a Money
// operand, and for - and / with a Money left operand, in both cases with a
// number on the other side; stNone otherwise.
TEngineSubType BinaryResultSubType(TExpOperator op, TEngineDataType left, TEngineSubType left_subtype,
                                   TEngineSubType right_subtype, TEngineDataType right);
// The data size a value of the type takes (BCD 34, Blob 8 ...); 0 for types
// without a fixed size (String, Bytes, VarBytes, dtNone).
int FixedTypeSize(TEngineDataType type);

// Sets the node's DataType, SubType, DataSize and Scale from its operator
// and the two operands.
void SetBinaryResultAttributes(TExpToken& node, const TExpToken& left, const TExpToken& right);

// Whether a value of the source type may be CAST to the target type. A NULL
// source is always allowed.
bool CastTypesCompatible(TEngineDataType target, TEngineDataType source);

// Where a type's size arguments stand: the error raised for an invalid one
// and the texts that go with it.
struct TTypeErrorContext {
  TEngineErrorCode error_code = ENGINE_INVALIDFILTER;
  std::string_view database = {};
  std::string_view table = {};
  std::string_view clause = {};  // ends every message, after " in "
};

// Raises the context's error code with `message` as the detail text, the
// table and database names as context texts (each cut to 255 characters).
[[noreturn]] void SignalTypeError(const TTypeErrorContext& context, std::string_view message);

// Sizes a data-type node: its DataType and SubType are the target type set
// by the parser, argument 0 is the CAST operand (already typed, may be
// absent for a table column) and arguments 1 and 2 the size arguments.
// Sets DataSize, Scale and, for a BLOB given with a blob type, the subtype.
// Size arguments must be Integer constants.
void CheckTypeArguments(const TTypeErrorContext& context, TExpToken& node);

}  // namespace engine
