// Expression tokens and trees: the node every expression is built from
// (filters, WHERE clauses, select items, computed fields), the process-wide
// pool that recycles nodes, the operations on whole trees (copy, release,
// comparison, column search, value assignment with conversion) and the two
// byte forms in which a tree travels to a database server and back.
//
// Ownership: a node owns its children (Left, Right, Third and every entry
// of Arguments); a tree is released as a whole. Nodes are never shared
// between trees. Children are raw links inside a tree; everything that holds
// a whole tree outside another tree holds it in a TExpTokenPtr, which
// releases the tree on every path (errors included). Building a tree:
//
//   TExpTokenPtr node = NewExpToken();
//   node->Kind = ekBinaryOperator;
//   node->SetLeft(std::move(left));     // node now owns the subtree
//   node->AddArgument(std::move(arg));  // likewise
//   return node;                        // caller owns the tree
//
// Engine texts are Windows-1252 bytes held in std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/files/support.h"

namespace engine {

// ---- Node kinds and operator codes ------------------------------------------

enum TExpTokenKind : std::uint8_t {
  ekNone = 0,
  ekUnaryOperator = 1,   // NOT, unary - and +, IS NULL, IS NOT NULL: Left
  ekBinaryOperator = 2,  // comparisons, AND, OR, arithmetic, ||: Left, Right
  ekPartialCompare = 3,  // column (Left) = or <> the first PartialLength
                         // characters of a string constant (Right)
  ekColumn = 4,          // ColumnName, TableName, FieldNumber; no children
  ekConstant = 5,        // a value, NULL (IsNull) or a ? parameter (IsParameter)
  ekSubSelect = 6,       // sub-select of IN / NOT IN: SubQuery; no children
  ekFunction = 10,       // function or aggregate: Arguments
  ekPredicate = 12,      // LIKE, BETWEEN, IN and their NOT forms: Arguments,
                         // the operand first
};

// Operator and function codes. Codes not listed belong to no operator.
enum TExpOperator : std::uint8_t {
  opNone = 0,
  opIsNull = 1,
  opIsNotNull = 2,
  opEqual = 3,
  opNotEqual = 4,
  opGreater = 5,
  opLess = 6,
  opGreaterOrEqual = 7,
  opLessOrEqual = 8,
  opNot = 9,
  opAnd = 10,
  opOr = 11,
  opNegate = 15,
  opPositive = 16,
  opAdd = 17,  // also the concatenation ||
  opSubtract = 18,
  opMultiply = 19,
  opDivide = 20,
  opSum = 23,
  opRunSum = 24,
  opCount = 25,
  opMin = 26,
  opMax = 27,
  opAvg = 28,
  opLike = 32,
  opIn = 33,
  opInSelect = 34,
  opUpper = 36,
  opLower = 37,
  opBetween = 41,
  opNotBetween = 42,
  opNotLike = 43,
  opNotIn = 44,
  opNotInSelect = 45,
  opSubstring = 46,
  opReplace = 47,
  opPos = 48,
  opOccurs = 49,
  opTrimLeading = 50,
  opTrimTrailing = 51,
  opTrimBoth = 52,
  opLength = 53,
  opCast = 54,
  opExtractYear = 55,
  opExtractMonth = 56,
  opExtractWeek = 57,
  opExtractDay = 58,
  opExtractDayOfWeek = 59,
  opExtractDayOfYear = 60,
  opExtractHour = 61,
  opExtractMinute = 62,
  opExtractSecond = 63,
  opIf = 64,
  opCoalesce = 65,
  opIfNull = 66,
  opAbs = 67,
  opRound = 68,
  opTextSearch = 69,
  opTextOccurs = 70,
  opLastAutoInc = 71,
  opIdentCurrent = 72,
};

// True for the codes listed above (opNone excluded).
bool IsExpOperator(std::uint8_t code);

// Deepest nesting any expression routine accepts: the parser, the type check,
// evaluation and the stream forms refuse deeper trees with their own error
// instead of running out of stack. Depth counts nodes on the path from the
// root: a single node has depth 1.
inline constexpr int kMaxExpressionDepth = 256;

// A node's value buffer grows in steps of this size; a fresh or cleared node
// has one step. 251 bytes of it are the values the conversions work in.
inline constexpr std::int32_t kTokenValueGranularity = 256;
inline constexpr std::int32_t kTokenValueSize = 251;

class TExpToken;
class TDataQuery;  // an SQL statement's parsed query (not owned by nodes)

// Releases a whole tree into the pool.
struct TExpTreeDeleter {
  void operator()(TExpToken* root) const noexcept;
};
// The owner of a whole tree (or of a single node with its subtree).
using TExpTokenPtr = std::unique_ptr<TExpToken, TExpTreeDeleter>;

// ---- The node -----------------------------------------------------------------

class TExpToken {
 public:
  // A new node: value buffer of 256 zero bytes, every other field zero or
  // empty (so EstimatedCount and EstimatedCost are 0, not -1). Use
  // NewExpToken: it recycles pooled nodes.
  TExpToken();
  // Frees the value buffer and the argument list; never touches children.
  ~TExpToken() = default;
  TExpToken(const TExpToken&) = delete;
  TExpToken& operator=(const TExpToken&) = delete;

  // ---- Fields ----
  std::string Text;                // as written: keyword, symbol, name, constant
  std::uint8_t Kind = ekNone;      // TExpTokenKind
  std::uint8_t OpCode = opNone;    // TExpOperator; 0 for other kinds
  std::uint8_t OptimizeLevel = 0;  // 0 no index, 1 partly, 2 fully answerable
  std::uint8_t OverThreshold = 0;  // an index would match more than 90 percent
  std::int32_t EstimatedCount = 0; // matching records, -1 unknown
  std::int32_t EstimatedCost = 0;  // count times key size, -1 unknown
  std::int32_t AndDepth = 0;       // depth inside a chain of ANDs
  std::string ColumnName;          // at most 255 characters
  std::uint16_t FieldNumber = 0;   // 1-based field a column resolved to; 0 unresolved
  std::string TableName;           // correlation name before the dot; at most 255
  void* ColumnSource = nullptr;    // where a column's value is read from; not owned
  TDataQuery* SubQuery = nullptr;  // the sub-select's query; not owned
  TEngineBuffer Value;             // the value in the record layout of DataType
  std::uint8_t IsNull = 0;
  std::uint8_t IsParameter = 0;     // a ? placeholder
  std::int32_t PartialLength = 0;   // partial comparison: characters compared
  std::uint8_t CaseInsensitive = 0; // comparison ignores case
  std::uint8_t DataType = dtNone;   // TEngineDataType; 0 unknown or NULL
  std::uint8_t SubType = stNone;    // TEngineSubType
  std::int32_t DataSize = 0;        // meaningful value bytes (a string's length + 1)
  std::uint8_t Scale = 0;           // BCD decimals
  std::uint8_t FromStringConstant = 0;  // a string constant turned into a column
  std::uint8_t SavedDataType = 0;   // the constant's type before it became a column
  std::uint8_t SavedSubType = 0;
  std::int32_t SavedSize = 0;
  std::uint8_t SavedScale = 0;
  TExpToken* Parent = nullptr;      // not owned; maintained only by tree walkers
  TExpToken* Left = nullptr;        // owned: unary operand, left operand
  TExpToken* Right = nullptr;       // owned: right operand
  TExpToken* Third = nullptr;       // owned: used only by the linked stream form
  std::vector<TExpToken*> Arguments;  // owned: function arguments, predicate operands
  // Stream positions, filled while a tree is written (0 = absent).
  std::int32_t LeftOffset = 0;
  std::int32_t RightOffset = 0;
  std::int32_t ThirdOffset = 0;
  std::int32_t ArgumentsOffset = 0;
  std::int32_t WritePosition = 0;
  std::int32_t ReadPosition = 0;

  // ---- Value buffer ----
  // Allocated bytes of Value: 0 or a multiple of 256.
  std::int32_t ValueCapacity() const { return static_cast<std::int32_t>(Value.size()); }
  // A positive size grows the buffer to the next multiple of 256 (new bytes
  // zero; it never shrinks); 0 or less frees it.
  void SetValueCapacity(std::int32_t size);
  // When the size differs from DataSize: grows the buffer for a positive
  // size (SetValueCapacity) and sets DataSize; the buffer is never freed here.
  void SetDataSize(std::int32_t size);
  std::uint8_t* ValueData() { return Value.data(); }
  const std::uint8_t* ValueData() const { return Value.data(); }

  // Typed values. Each setter sizes the buffer, stores the value in the
  // record layout, sets DataType (and DataSize) and clears IsNull; SubType
  // and Scale are left alone. Each getter reads the value bytes as that
  // layout (0 / empty when the buffer is too small for it).
  void SetStringValue(std::string_view text);  // characters + zero; DataSize = length + 1
  void SetBooleanValue(bool value);            // uint16 0 / 1, DataSize 2
  void SetSmallIntValue(std::int16_t value);   // DataSize 2
  void SetWordValue(std::uint16_t value);      // DataSize 2
  void SetIntegerValue(std::int32_t value);    // DataSize 4
  void SetLargeIntValue(std::int64_t value);   // DataSize 8
  void SetFloatValue(double value);            // DataSize 8
  void SetDateValue(std::int32_t day_number);  // DataSize 4
  void SetTimeValue(std::int32_t milliseconds);  // DataSize 4
  void SetTimeStampValue(double milliseconds);   // DataSize 8
  // Raw bytes with the given data type; DataSize = bytes.size().
  void SetValueBytes(TEngineDataType type, const void* bytes, std::size_t size);
  // NULL: IsNull = 1; type, size and bytes stay.
  void SetNullValue() { IsNull = 1; }

  // The characters up to the first zero within DataSize (and the buffer).
  std::string StringValue() const;
  bool BooleanValue() const;
  std::int16_t SmallIntValue() const;
  std::uint16_t WordValue() const;
  std::int32_t IntegerValue() const;  // also Date and Time
  std::int64_t LargeIntValue() const;
  double FloatValue() const;          // also TimeStamp

  // ---- Node operations ----
  // Back to the initial state of a pooled node: texts empty, numbers 0,
  // EstimatedCount and EstimatedCost -1, value buffer 256 zero bytes, links
  // nil, argument list empty. Children still linked are NOT released (the
  // caller owns them).
  void Clear();
  // Copies every field of `source` except Third, the offsets and positions:
  // the value buffer whole (capacity included), ColumnSource, SubQuery,
  // Parent, Left, Right and the argument entries as the SAME references. The
  // result shares the source's children: give it its own (or clear them)
  // before it is released as a tree. CopyExpressionTree builds on it.
  void Assign(const TExpToken& source);
  // The argument at index, nullptr at or past the end.
  TExpToken* GetArgument(std::size_t index) const;
  // Stores the raw link at index (growing the list with empty entries);
  // whatever the entry held before is NOT released.
  void SetArgument(std::size_t index, TExpToken* node);
  std::size_t ArgumentCount() const { return Arguments.size(); }

  // Ownership-taking links: the previous occupant is released as a tree.
  void SetLeft(TExpTokenPtr node);
  void SetRight(TExpTokenPtr node);
  void SetThird(TExpTokenPtr node);
  void AddArgument(TExpTokenPtr node);
  void ReplaceArgument(std::size_t index, TExpTokenPtr node);
  // Unlinks a child and hands it to the caller (the link becomes nil / the
  // entry empty).
  TExpTokenPtr TakeLeft();
  TExpTokenPtr TakeRight();
  TExpTokenPtr TakeArgument(std::size_t index);

  // True when both nodes agree in Kind, OpCode, ColumnName and TableName
  // (both ignoring case), IsParameter, PartialLength, CaseInsensitive,
  // DataType, SubType, DataSize, Scale and, for constants only, IsNull and
  // the first DataSize value bytes.
  bool SameNode(const TExpToken& other) const;
};

// ---- The pool ---------------------------------------------------------------

// The process-wide pool of free nodes: at most 256 are kept, the lock is
// held for one take or give-back. The support library creates it at start
// (InitializeExpTokenPool) and frees it at stop (FinalizeExpTokenPool);
// without it, nodes are simply allocated and destroyed.
class TExpTokenStack {
 public:
  static constexpr std::size_t kCapacity = 256;
  TExpTokenStack();
  ~TExpTokenStack();  // Clear
  TExpTokenStack(const TExpTokenStack&) = delete;
  TExpTokenStack& operator=(const TExpTokenStack&) = delete;

  // The last free node, cleared; nullptr when none is pooled.
  TExpToken* Take();
  // Keeps the node (not cleared) or, with 256 pooled, returns false and the
  // caller destroys it.
  bool Give(TExpToken* node);
  // Destroys every pooled node, last first.
  void Clear();
  std::size_t Count() const;

 private:
  mutable std::mutex lock_;
  std::vector<TExpToken*> free_;
};

void InitializeExpTokenPool();  // a second call does nothing
void FinalizeExpTokenPool();
TExpTokenStack* ExpTokenPool();  // nullptr when not started

// A node from the pool (cleared) or a new one (every field zero).
TExpTokenPtr NewExpToken();
// Raw form for code that links the node into a tree at once.
TExpToken* NewExpTokenRaw();
// Returns the single node to the pool (destroyed when 256 are pooled) and
// sets the variable to nil; its children are NOT released. Nil does nothing.
void ReleaseExpToken(TExpToken*& node) noexcept;

// ---- Trees --------------------------------------------------------------------
// These walk trees without recursion: any depth is safe.

// The first node of the subtree, depth first with left before right and
// arguments in order, for which `found` answers true; nullptr when none.
// Walks with its own stack, so any depth is safe.
template <typename Found>
const TExpToken* FindExpressionNode(const TExpToken* root, Found found) {
  std::vector<const TExpToken*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const TExpToken* node = pending.back();
    pending.pop_back();
    if (found(*node)) return node;
    switch (node->Kind) {
      case ekUnaryOperator:
        if (node->Left != nullptr) pending.push_back(node->Left);
        break;
      case ekBinaryOperator:
      case ekPartialCompare:
        if (node->Right != nullptr) pending.push_back(node->Right);
        if (node->Left != nullptr) pending.push_back(node->Left);
        break;
      case ekFunction:
      case ekPredicate:
        for (auto it = node->Arguments.rbegin(); it != node->Arguments.rend(); ++it) {
          if (*it != nullptr) pending.push_back(*it);
        }
        break;
      default:
        break;
    }
  }
  return nullptr;
}

// A new tree equal to the given one (nullptr for nullptr). Every node is
// copied (Assign); each copy keeps its source's Parent; Third stays nil.
TExpTokenPtr CopyExpressionTree(const TExpToken* root);
// Releases the whole tree (Left, Right, Third, every argument, the node) and
// sets the variable to nil; nil does nothing.
void FreeExpressionTree(TExpToken*& root) noexcept;
void FreeExpressionTree(TExpTokenPtr& root) noexcept;
// Both nil: true; one nil: false; else SameNode on every pair of the two
// trees (Left, Right and every argument at the same place).
bool SameExpressionTree(const TExpToken* first, const TExpToken* second);
// The first column node depth first (a unary operator searches Left; binary
// and partial comparison Left then Right; function and predicate their
// arguments in order; other kinds nothing); nullptr when none.
TExpToken* FindColumnToken(TExpToken* root);
const TExpToken* FindColumnToken(const TExpToken* root);
// The deepest nesting of the tree (nodes on the longest root path; 0 for
// nil), counting Left, Right, Third and arguments.
int ExpressionDepth(const TExpToken* root);
// The aggregate code of the word, ignoring case: SUM 23, RUNSUM 24, COUNT 25,
// MIN 26, MAX 27, AVG 28; 0 otherwise.
std::uint8_t AggregateCode(std::string_view name);

// Gives `target` the value of `source` converted to the target's DataType,
// DataSize and Scale:
// - a NULL source sets target IsNull and changes nothing else;
// - texts and blobs move whole, without the 251-byte work buffer: a String
//   target takes at most DataSize - 1 characters and a terminator (its
//   declared size; the rest of its DataSize bytes zero), a Blob target takes
//   the source's DataSize bytes and its DataSize;
// - any other pair goes through ConvertValue; a failed conversion leaves the
//   target's DataSize value bytes zero and IsNull set.
// A successful assignment clears the target's IsNull.
void AssignTokenValue(TExpToken& target, const TExpToken& source);

// ---- Stream forms -------------------------------------------------------------
// Every field is a 32-bit little-endian length followed by that many bytes.
// A node's record comes first, then its whole Left subtree, its Right
// subtree and its arguments (plain form) or its Third subtree (linked form);
// offsets are absolute from the start of the buffer, 0 for absent. A plain
// record is 106 bytes plus the lengths of Text, ColumnName and the value; a
// linked one 98 plus the same.

inline constexpr std::int32_t kPlainRecordFixedSize = 106;
inline constexpr std::int32_t kLinkedRecordFixedSize = 98;

// Writes the tree in the plain form into `buffer` (sized to exactly the bytes
// written) and returns that size; 0 and an empty buffer for nil. Fills the
// nodes' offset fields. A tree the form cannot carry raises 10051
// (ENGINE_INVALIDFILTER, `table` as context): nested deeper than
// kMaxExpressionDepth, a ColumnName longer than 255 characters, an empty
// argument entry before a filled one (empty entries at the end are not
// written), a negative DataSize or one beyond the value buffer.
std::int32_t WriteExpressionTree(TExpToken* root, TEngineBuffer& buffer, std::string_view table = {});

// The older linked form, for servers that predate the plain form. Works on a
// copy of the tree (the given tree is left as it is): the copy's function
// and predicate arguments are linked (LinkExpressionArguments) and the copy
// written, then released. A tree the linked form cannot carry without losing
// an argument raises 10051.
std::int32_t WriteLinkedExpressionTree(const TExpToken* root, TEngineBuffer& buffer, std::string_view table = {});

// Rewrites, in place, every function and predicate node's arguments into
// Left, Right and Third links (the layouts the linked form expects) and
// empties the argument lists. Every argument subtree is linked too, so no
// nested function loses its arguments. Raises 10051 when a node cannot be
// carried (an argument list that has no linked layout, a chain that would
// overwrite a link in use, more arguments than the layout holds); the tree
// is then partly linked but still a well-formed tree to release.
void LinkExpressionArguments(TExpToken* root, std::string_view table = {});

// Rebuilds a tree from a plain-form stream of `size` bytes into `tree` and
// returns the number of bytes read; for a nil buffer returns 0 and leaves
// `tree` alone. Every length, offset and count is checked against the
// buffer and the record layout; a malformed stream (or one nested deeper
// than kMaxExpressionDepth) raises 10051 and leaves `tree` alone.
std::int32_t ReadExpressionTree(const std::uint8_t* buffer, std::size_t size, TExpTokenPtr& tree,
                                std::string_view table = {});

}  // namespace engine
