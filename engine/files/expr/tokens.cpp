// The expression node: value buffer, typed values, links and comparison.
#include "engine/files/expr/tokens.h"

#include <algorithm>
#include <cstring>

#include "engine/files/text/collation.h"

namespace engine {

// The ranges lean on the numeric order of TExpOperator: 17 (opAdd) lies in 15 to 20 and passes,
// while 21 falls in a gap and fails. A new code placed in a gap or after opIdentCurrent is
// rejected until the test here is widened.
bool IsExpOperator(std::uint8_t code) {
  return (code >= opIsNull && code <= opOr) || (code >= opNegate && code <= opDivide) ||
         (code >= opSum && code <= opAvg) || code == opLike || code == opIn || code == opInSelect ||
         code == opUpper || code == opLower || (code >= opBetween && code <= opIdentCurrent);
}

TExpToken::TExpToken() { SetValueCapacity(kTokenValueSize); }

// ---- Value buffer -------------------------------------------------------------

void TExpToken::SetValueCapacity(std::int32_t size) {
  if (size <= 0) {
    FreeMemAndNil(Value);
    return;
  }
  ResizeBuffer(size, kTokenValueGranularity, Value);
}

void TExpToken::SetDataSize(std::int32_t size) {
  // An equal size returns before the buffer is looked at, so a matching DataSize does not prove
  // that the bytes are there. That is why the value setters check the capacity again after calling
  // this.
  if (size == DataSize) return;
  // A size of 0 keeps the buffer: code that fills a value after sizing it
  // relies on the room every node has.
  if (size > 0) SetValueCapacity(size);
  // Set after the growth, so that if growing throws, DataSize still describes the old content.
  DataSize = size;
}

namespace {

template <class T>
void StoreValue(TExpToken& token, TEngineDataType type, T value) {
  token.SetDataSize(static_cast<std::int32_t>(sizeof(T)));
  // Needed when SetDataSize returned early: after SetValueCapacity(0) on a node whose DataSize is
  // 8, storing a double finds the size unchanged and the buffer empty.
  if (token.Value.size() < sizeof(T)) token.SetValueCapacity(static_cast<std::int32_t>(sizeof(T)));
  // Copied bytewise because the byte buffer promises no alignment for T.
  std::memcpy(token.ValueData(), &value, sizeof(T));
  token.DataType = type;
  token.IsNull = 0;
}

template <class T>
T LoadValue(const TExpToken& token) {
  T value{};
  // Only the buffer's size is checked, not DataType, DataSize or IsNull. A node set to NULL
  // therefore still yields its old bytes, and callers must test IsNull themselves.
  if (token.Value.size() >= sizeof(T)) std::memcpy(&value, token.ValueData(), sizeof(T));
  return value;
}

}  // namespace

// "abc" gives DataSize 4 with the zero at index 3; an empty text gives DataSize 1, so there is
// room for the terminator in either case. The text must not point into this node's own buffer,
// which may move when it grows.
void TExpToken::SetStringValue(std::string_view text) {
  const auto size = static_cast<std::int32_t>(text.size() + 1);
  SetDataSize(size);
  // A size equal to the old DataSize leaves the buffer alone: make sure it fits.
  if (ValueCapacity() < size) SetValueCapacity(size);
  if (!text.empty()) std::memcpy(Value.data(), text.data(), text.size());
  Value[text.size()] = 0;
  DataType = dtString;
  IsNull = 0;
}

void TExpToken::SetBooleanValue(bool value) {
  // The template type is spelled out because the conditional yields an int, which would be stored
  // as 4 bytes instead of 2.
  StoreValue<std::uint16_t>(*this, dtBoolean, value ? 1 : 0);
}
void TExpToken::SetSmallIntValue(std::int16_t value) { StoreValue(*this, dtSmallInt, value); }
void TExpToken::SetWordValue(std::uint16_t value) { StoreValue(*this, dtWord, value); }
void TExpToken::SetIntegerValue(std::int32_t value) { StoreValue(*this, dtInteger, value); }
void TExpToken::SetLargeIntValue(std::int64_t value) { StoreValue(*this, dtLargeInt, value); }
void TExpToken::SetFloatValue(double value) { StoreValue(*this, dtFloat, value); }
void TExpToken::SetDateValue(std::int32_t day_number) { StoreValue(*this, dtDate, day_number); }
void TExpToken::SetTimeValue(std::int32_t milliseconds) { StoreValue(*this, dtTime, milliseconds); }
void TExpToken::SetTimeStampValue(double milliseconds) { StoreValue(*this, dtTimeStamp, milliseconds); }

void TExpToken::SetValueBytes(TEngineDataType type, const void* bytes, std::size_t size) {
  const auto n = static_cast<std::int32_t>(size);
  SetDataSize(n);
  if (ValueCapacity() < n) SetValueCapacity(n);
  // With size 0 nothing is copied, so bytes may then be null; the result is a value of zero length
  // that is not NULL, in a buffer that is kept.
  if (size > 0) std::memcpy(Value.data(), bytes, size);
  DataType = type;
  IsNull = 0;
}

std::string TExpToken::StringValue() const {
  // A negative DataSize counts as 0, and one beyond the buffer is cut to it. If no zero is found
  // within this limit, all of the limit's bytes are returned.
  const std::size_t limit = std::min<std::size_t>(Value.size(), static_cast<std::size_t>(std::max(DataSize, 0)));
  const auto* begin = reinterpret_cast<const char*>(Value.data());
  const auto* zero = static_cast<const char*>(std::memchr(begin, 0, limit));
  return std::string(begin, zero != nullptr ? static_cast<std::size_t>(zero - begin) : limit);
}

bool TExpToken::BooleanValue() const { return LoadValue<std::uint16_t>(*this) != 0; }
std::int16_t TExpToken::SmallIntValue() const { return LoadValue<std::int16_t>(*this); }
std::uint16_t TExpToken::WordValue() const { return LoadValue<std::uint16_t>(*this); }
std::int32_t TExpToken::IntegerValue() const { return LoadValue<std::int32_t>(*this); }
std::int64_t TExpToken::LargeIntValue() const { return LoadValue<std::int64_t>(*this); }
double TExpToken::FloatValue() const { return LoadValue<double>(*this); }

// ---- Node operations ----------------------------------------------------------

void TExpToken::Clear() {
  Text.clear();
  Kind = ekNone;
  OpCode = opNone;
  OptimizeLevel = 0;
  OverThreshold = 0;
  EstimatedCount = -1;
  EstimatedCost = -1;
  AndDepth = 0;
  ColumnName.clear();
  FieldNumber = 0;
  TableName.clear();
  ColumnSource = nullptr;
  SubQuery = nullptr;
  // One step of zero bytes; a larger buffer is given back.
  if (Value.size() != static_cast<std::size_t>(kTokenValueGranularity)) {
    // SetValueCapacity never shrinks, so a 1024-byte buffer has to be freed before the request for
    // 251 bytes brings it back to one step of 256.
    FreeMemAndNil(Value);
    SetValueCapacity(kTokenValueSize);
  } else {
    std::fill(Value.begin(), Value.end(), std::uint8_t{0});
  }
  IsNull = 0;
  IsParameter = 0;
  PartialLength = 0;
  CaseInsensitive = 0;
  DataType = dtNone;
  SubType = stNone;
  DataSize = 0;
  Scale = 0;
  FromStringConstant = 0;
  SavedDataType = 0;
  SavedSubType = 0;
  SavedSize = 0;
  SavedScale = 0;
  Parent = nullptr;
  // The links are dropped without a release. FreeExpressionTree has already unhooked the children
  // before a node reaches the pool, so nothing is lost on that path.
  Left = nullptr;
  Right = nullptr;
  Third = nullptr;
  Arguments.clear();
  LeftOffset = 0;
  RightOffset = 0;
  ThirdOffset = 0;
  ArgumentsOffset = 0;
  WritePosition = 0;
  ReadPosition = 0;
}

void TExpToken::Assign(const TExpToken& source) {
  if (&source == this) return;
  // Everything that may throw comes first, so a failure leaves no borrowed
  // link behind in this node.
  Text = source.Text;
  ColumnName = source.ColumnName;
  TableName = source.TableName;
  Value = source.Value;  // the whole buffer, capacity included
  Arguments = source.Arguments;
  Kind = source.Kind;
  OpCode = source.OpCode;
  OptimizeLevel = source.OptimizeLevel;
  OverThreshold = source.OverThreshold;
  EstimatedCount = source.EstimatedCount;
  EstimatedCost = source.EstimatedCost;
  AndDepth = source.AndDepth;
  FieldNumber = source.FieldNumber;
  ColumnSource = source.ColumnSource;
  SubQuery = source.SubQuery;
  IsNull = source.IsNull;
  IsParameter = source.IsParameter;
  PartialLength = source.PartialLength;
  CaseInsensitive = source.CaseInsensitive;
  DataType = source.DataType;
  SubType = source.SubType;
  DataSize = source.DataSize;
  Scale = source.Scale;
  FromStringConstant = source.FromStringConstant;
  SavedDataType = source.SavedDataType;
  SavedSubType = source.SavedSubType;
  SavedSize = source.SavedSize;
  SavedScale = source.SavedScale;
  Parent = source.Parent;
  // Two nodes now point at the same children, and releasing both as trees would release those
  // children twice. CopyNodeOnly therefore clears the links at once, and Third too, which keeps
  // this node's own value here.
  Left = source.Left;
  Right = source.Right;
}

TExpToken* TExpToken::GetArgument(std::size_t index) const {
  // A nullptr can mean an index past the end or an empty entry within the list; ArgumentCount
  // tells them apart.
  return index < Arguments.size() ? Arguments[index] : nullptr;
}

void TExpToken::SetArgument(std::size_t index, TExpToken* node) {
  if (index >= Arguments.size()) Arguments.resize(index + 1, nullptr);
  Arguments[index] = node;
}

void TExpToken::SetLeft(TExpTokenPtr node) {
  // The old child goes through a local because FreeExpressionTree sets its argument to nil, which
  // would wipe the new link if Left were passed. Releasing last also lets a child be replaced by
  // its own subtree, as in SetLeft(Left->TakeLeft()).
  TExpToken* old = Left;
  Left = node.release();
  FreeExpressionTree(old);
}

void TExpToken::SetRight(TExpTokenPtr node) {
  TExpToken* old = Right;
  Right = node.release();
  FreeExpressionTree(old);
}

void TExpToken::SetThird(TExpTokenPtr node) {
  TExpToken* old = Third;
  Third = node.release();
  FreeExpressionTree(old);
}

void TExpToken::AddArgument(TExpTokenPtr node) {
  Arguments.push_back(nullptr);  // may throw: the node is still owned by `node`
  Arguments.back() = node.release();
}

void TExpToken::ReplaceArgument(std::size_t index, TExpTokenPtr node) {
  // The only step that may throw comes before any link changes, while the new subtree is still
  // owned by the parameter.
  if (index >= Arguments.size()) Arguments.resize(index + 1, nullptr);
  TExpToken* old = Arguments[index];
  Arguments[index] = node.release();
  FreeExpressionTree(old);
}

TExpTokenPtr TExpToken::TakeLeft() {
  TExpTokenPtr node(Left);
  Left = nullptr;
  return node;
}

TExpTokenPtr TExpToken::TakeRight() {
  TExpTokenPtr node(Right);
  Right = nullptr;
  return node;
}

TExpTokenPtr TExpToken::TakeArgument(std::size_t index) {
  if (index >= Arguments.size()) return nullptr;
  TExpTokenPtr node(Arguments[index]);
  // The entry is emptied, not erased, so the other arguments keep their positions: taking index 1
  // of 3 leaves a count of 3.
  Arguments[index] = nullptr;
  return node;
}

namespace {
bool SameTextIgnoringCase(const std::string& first, const std::string& second) {
  if (first == second) return true;
  // Case mapping keeps a single-byte text's length: different lengths differ.
  if (first.size() != second.size()) return false;
  return CompareTextLocale(0, 0, first, true, 0, second) == 0;
}
}  // namespace

// Compares this node alone; SameExpressionTree pairs up the children. Text is not compared, so
// operators written "and" and "AND" can still agree.
bool TExpToken::SameNode(const TExpToken& other) const {
  if (Kind != other.Kind || OpCode != other.OpCode || IsParameter != other.IsParameter ||
      PartialLength != other.PartialLength || CaseInsensitive != other.CaseInsensitive ||
      DataType != other.DataType || SubType != other.SubType || DataSize != other.DataSize ||
      Scale != other.Scale) {
    return false;
  }
  if (!SameTextIgnoringCase(ColumnName, other.ColumnName) || !SameTextIgnoringCase(TableName, other.TableName)) {
    return false;
  }
  if (Kind != ekConstant) return true;
  // Two NULL constants go on to the byte comparison, since SetNullValue leaves the old bytes in
  // place.
  if (IsNull != other.IsNull) return false;
  if (DataSize <= 0) return true;
  const auto size = static_cast<std::size_t>(DataSize);
  // A size beyond either buffer compares what both hold, then the lengths.
  const std::size_t held = std::min({size, Value.size(), other.Value.size()});
  if (held > 0 && std::memcmp(Value.data(), other.Value.data(), held) != 0) return false;
  // With DataSize 300 and buffers of 256 and 512 bytes, the first 256 bytes are compared, then 256
  // against 300 makes the nodes differ.
  return std::min(size, Value.size()) == std::min(size, other.Value.size());
}

// ---- The pool -----------------------------------------------------------------

TExpTokenStack::TExpTokenStack() { free_.reserve(kCapacity); }

TExpTokenStack::~TExpTokenStack() { Clear(); }

TExpToken* TExpTokenStack::Take() {
  TExpToken* node = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (free_.empty()) return nullptr;
    node = free_.back();
    free_.pop_back();
  }
  // Clearing waits until the node is taken and the lock released, because it may free and allocate
  // a buffer. Doing it in Give would bring allocation into the noexcept release path.
  node->Clear();
  return node;
}

// Ownership passes to the pool only when the answer is true. A node must not be given twice, or
// two callers would later receive it.
bool TExpTokenStack::Give(TExpToken* node) {
  std::lock_guard<std::mutex> guard(lock_);
  if (free_.size() >= kCapacity) return false;
  free_.push_back(node);  // capacity reserved: never throws
  return true;
}

void TExpTokenStack::Clear() {
  std::vector<TExpToken*> nodes;
  {
    std::lock_guard<std::mutex> guard(lock_);
    nodes.swap(free_);
    // The swap leaves free_ without capacity. Reserving again restores what Give relies on: its
    // push_back must not throw inside the noexcept ReleaseExpToken.
    free_.reserve(kCapacity);
  }
  // Runs outside the lock on the swapped-out list, so other threads can use the pool meanwhile.
  // Only the nodes are destroyed, not anything they still link to.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) delete *it;
}

std::size_t TExpTokenStack::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return free_.size();
}

namespace {
// The start lock covers creating and freeing only; NewExpTokenRaw and ReleaseExpToken read this
// pointer without it. The pool must be started before other threads use nodes and stopped after
// they have finished.
TExpTokenStack* g_token_pool = nullptr;
std::mutex g_token_pool_start_lock;
}  // namespace

void InitializeExpTokenPool() {
  std::lock_guard<std::mutex> guard(g_token_pool_start_lock);
  if (g_token_pool == nullptr) g_token_pool = new TExpTokenStack();
}

void FinalizeExpTokenPool() {
  std::lock_guard<std::mutex> guard(g_token_pool_start_lock);
  delete g_token_pool;
  // Nodes still in use outlive the pool: with the pointer nil, ReleaseExpToken deletes them
  // directly, and a later InitializeExpTokenPool can start afresh.
  g_token_pool = nullptr;
}

TExpTokenStack* ExpTokenPool() { return g_token_pool; }

TExpToken* NewExpTokenRaw() {
  if (g_token_pool != nullptr) {
    if (TExpToken* node = g_token_pool->Take()) return node;
  }
  // A new node has EstimatedCount and EstimatedCost 0, a recycled one -1, so callers must not
  // depend on either starting value.
  return new TExpToken();
}

TExpTokenPtr NewExpToken() { return TExpTokenPtr(NewExpTokenRaw()); }

void ReleaseExpToken(TExpToken*& node) noexcept {
  if (node == nullptr) return;
  // Give is tried first, and a false answer, as for a 257th free node, leaves the node here to be
  // deleted.
  if (g_token_pool == nullptr || !g_token_pool->Give(node)) delete node;
  node = nullptr;
}

void TExpTreeDeleter::operator()(TExpToken* root) const noexcept { FreeExpressionTree(root); }

}  // namespace engine
