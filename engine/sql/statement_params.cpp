// SQL statements: named parameters, their values and the :Name -> ? rewrite.
#include <cstdint>
#include <string>

#include "engine/base/errors.h"
#include "engine/files/text/collation.h"
#include "engine/sql/statement.h"

namespace engine {

namespace {

// The longest detail text an engine error keeps.
constexpr std::size_t kMaxDetailLength = 255;

// Cuts the message to the length an error keeps. It never returns, and callers rely on that:
// ParamByName dereferences its pointer right after the call, and the Unset case in Bind has no
// break.
[[noreturn]] void RaiseSql(std::string_view message) {
  SignalEngineError(ENGINE_SQLPARSE, {.detail = message.substr(0, kMaxDetailLength)});
}

// Bytes from 128 up count as letters, so a Windows-1252 name with accented letters stays whole.
// The argument must be unsigned: a signed char would turn those bytes negative and the last test
// would fail. Digits are allowed only after the first character, so :1 is no parameter.
bool NameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128; }
bool NamePart(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// ---- Values ---------------------------------------------------------------------

void TSqlParam::SetAsInteger(std::int64_t value) {
  type_ = TSqlParamType::Integer;
  integer_ = value;
}

void TSqlParam::SetAsFloat(double value) {
  type_ = TSqlParamType::Float;
  real_ = value;
}

void TSqlParam::SetAsDate(TEngineDate day_number) {
  type_ = TSqlParamType::Date;
  integer_ = day_number;
}

void TSqlParam::SetAsDateTime(TEngineTimeStamp milliseconds) {
  type_ = TSqlParamType::DateTime;
  real_ = milliseconds;
}

void TSqlParam::SetAsBoolean(bool value) {
  type_ = TSqlParamType::Boolean;
  integer_ = value ? 1 : 0;
}

void TSqlParam::SetAsString(std::string_view text) {
  type_ = TSqlParamType::String;
  text_ = text;
}

void TSqlParam::Bind(TExpToken& node) const {
  switch (type_) {
    case TSqlParamType::Unset:
      RaiseSql("No value for parameter '" + name_ + "'");
    case TSqlParamType::Integer:
      // The narrow integer type is used whenever the value fits: 5 binds as a 32-bit integer,
      // 3000000000 is above 2147483647 and binds as a large integer.
      if (integer_ >= INT32_MIN && integer_ <= INT32_MAX) {
        node.SetIntegerValue(static_cast<std::int32_t>(integer_));
      } else {
        node.SetLargeIntValue(integer_);
      }
      break;
    case TSqlParamType::Float:
      node.SetFloatValue(real_);
      break;
    case TSqlParamType::Date:
      node.SetDateValue(static_cast<std::int32_t>(integer_));
      break;
    case TSqlParamType::DateTime:
      node.SetTimeStampValue(real_);
      break;
    case TSqlParamType::Boolean:
      node.SetBooleanValue(integer_ != 0);
      break;
    case TSqlParamType::String:
      // Kept whole (a memo takes long texts); a String column refuses a text
      // longer than itself when the value is stored.
      node.SetStringValue(text_);
      // An empty text binds as NULL, the same meaning '' has in the dialect.
      if (text_.empty()) node.SetNullValue();
      break;
  }
  // Set after every kind of value, because the same node is bound again on each run and must not
  // keep a subtype or scale from before.
  node.SubType = stNone;
  node.Scale = 0;
}

// ---- The rewrite ----------------------------------------------------------------------

std::string ConvertNamedParameters(std::string_view text, std::vector<std::string>& names) {
  // Example: a = :X AND b = ':Y' OR c = :x becomes a = ? AND b = ':Y' OR c = ?, with the names X
  // and x.
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // The text ends at its first zero byte, as the scanner reads it.
  const std::size_t end = std::min(text.size(), text.find('\0'));
  auto copy_until = [&](char close) {
    // Copies the opening character and everything up to and including the
    // closing one (a doubled quote stays inside); an unfinished run is left
    // for the scanner to report.
    out += text[i++];
    while (i < end) {
      const char c = text[i++];
      out += c;
      if (c == close) {
        // In 'it''s' the quote after it is followed by another quote, so both are copied and the
        // run goes on. Brackets have no such doubling: the first ] ends the name.
        if (close != ']' && i < end && text[i] == close) {
          out += text[i++];
          continue;
        }
        return;
      }
    }
  };
  while (i < end) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      copy_until(c);
    } else if (c == '[') {
      copy_until(']');
    } else if (c == '/' && i + 1 < end && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      const std::size_t stop = close == std::string_view::npos || close >= end ? end : close + 2;
      out.append(text.substr(i, stop - i));
      i = stop;
    } else if (c == ':' && i + 1 < end && NameStart(static_cast<unsigned char>(text[i + 1]))) {
      // For :From, with the colon at 0, j stops at 5 on the comma: the name is the four characters
      // from 1, and copying resumes at the comma.
      std::size_t j = i + 1;
      while (j < end && NamePart(static_cast<unsigned char>(text[j]))) ++j;
      // Added once for each occurrence, repeats included, so that the n-th name always belongs to
      // the n-th placeholder.
      names.emplace_back(text.substr(i + 1, j - i - 1));
      out += '?';
      i = j;
    } else if (c == '?') {
      // A ? from the text would have no name, and every later placeholder would be paired with the
      // wrong one.
      RaiseSql("Parameters are written :Name, instead found '?' in SQL statement");
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// ---- The statement's parameters ------------------------------------------------------

TSqlParam* TSqlStatement::FindParam(std::string_view name) {
  for (TSqlParam& param : params_) {
    if (SameTextNoCase(param.Name(), name)) return &param;
  }
  return nullptr;
}

TSqlParam& TSqlStatement::ParamByName(std::string_view name) {
  TSqlParam* param = FindParam(name);
  if (param == nullptr) RaiseSql("Parameter '" + std::string(name) + "' not found");
  return *param;
}

void TSqlStatement::BindParameters() {
  // Nodes and names are matched by position. Several nodes may lead to one parameter, which is
  // then bound to each of them.
  for (std::size_t i = 0; i < parameter_nodes_.size(); ++i) {
    ParamByName(parameter_names_.at(i)).Bind(*parameter_nodes_[i]);
  }
}

void TSqlStatement::BindParametersForCheck() {
  for (std::size_t i = 0; i < parameter_nodes_.size(); ++i) {
    const TSqlParam& param = ParamByName(parameter_names_.at(i));
    TExpToken& node = *parameter_nodes_[i];
    if (param.IsSet()) {
      param.Bind(node);
    } else {
      // The type and size are cleared too, since the node may still carry those of a value bound
      // earlier.
      node.DataType = dtNone;
      node.SetDataSize(0);
      node.SetNullValue();
    }
  }
}

void TSqlStatement::TruncateParameters(std::size_t count) {
  // Only ever shortens the list; a larger count changes nothing. The nodes belong to their
  // expression trees, so dropping the pointers frees nothing.
  if (count < parameter_nodes_.size()) parameter_nodes_.resize(count);
}

}  // namespace engine
