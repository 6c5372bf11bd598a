// Engine error record, messages and raising.
#include "engine/base/errors.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kMaxContextText = 255;
constexpr std::size_t kMaxFormatted = 255;
constexpr std::size_t kMaxMessage = 254;

struct ErrorEntry {
  TEngineErrorCode code;
  const char* name;
  const char* message;  // nullptr: the default text
  int fills[3];         // items placed into the %s placeholders, in order
  int fill_count;
};

constexpr ErrorEntry kErrors[] = {
#include "errors_table.inc"
};

constexpr const char* kDefaultText = "An unknown error occurred";

const ErrorEntry* Find(TEngineErrorCode code) {
  for (const auto& e : kErrors)
    if (e.code == code) return &e;
  return nullptr;
}

// The error record. It is kept per thread so that sessions served on different
// threads never read each other's texts; the lock still serialises signalling.
struct ErrorRecord {
  TEngineErrorCode code = 0;
  int os_error = 0;
  int socket_error = 0;
  std::string texts[7];
};

thread_local ErrorRecord g_record;
thread_local int g_last_socket_error = 0;
std::recursive_mutex g_error_lock;

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

}  // namespace

void SetLastSocketError(int error) { g_last_socket_error = error; }

EEngineError::EEngineError(TEngineErrorCode code)
    : EDatabaseError("Table Engine Error # " + std::to_string(code) + " " + GetEngineErrorMessage(code)),
      code_(code),
      message_(GetEngineErrorMessage(code)) {
  for (int i = 0; i < 7; ++i) texts_[i] = GetEngineErrorParam(i);
  os_error_ = std::atoi(GetEngineErrorParam(ERRITEM_OSERROR).c_str());
  socket_error_ = std::atoi(GetEngineErrorParam(ERRITEM_SOCKETERROR).c_str());
}

const std::string& EEngineError::Context(int item) const {
  static const std::string empty;
  return (item >= 0 && item < 7) ? texts_[item] : empty;
}

void RaiseEngineError(TEngineErrorCode code) { throw EEngineError(code); }

void SignalEngineError(TEngineErrorCode code, const TEngineErrorTexts& t) {
  SignalEngineError(code, t.server, t.user, t.database, t.table, t.field, t.index, t.detail);
}

void SignalEngineError(TEngineErrorCode code, std::string_view server, std::string_view user,
                       std::string_view database, std::string_view table, std::string_view field,
                       std::string_view index, std::string_view detail) {
  const int os_error = errno;
  std::lock_guard<std::recursive_mutex> guard(g_error_lock);
  g_record = ErrorRecord{};
  g_record.code = code;
  g_record.os_error = os_error;
  g_record.socket_error = g_last_socket_error;
  const std::string_view texts[7] = {server, user, database, table, field, index, detail};
  for (int i = 0; i < 7; ++i) g_record.texts[i] = Cut(texts[i], kMaxContextText);
  RaiseEngineError(code);
}

TEngineErrorCode GetLastEngineErrorCode() {
  std::lock_guard<std::recursive_mutex> guard(g_error_lock);
  return g_record.code;
}

std::string GetEngineErrorParam(int item) {
  if (item >= 0 && item < 7) return g_record.texts[item];
  if (item == ERRITEM_OSERROR) return std::to_string(g_record.os_error);
  if (item == ERRITEM_SOCKETERROR) return std::to_string(g_record.socket_error);
  return {};
}

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Before an empty name: drops the blank that led to it and, when the words
// before it are a link to the name (" in the table", " for the index", " at"
// a server), those words too.
void DropLeadingPhrase(std::string& out) {
  static constexpr std::string_view kLinks[] = {" in the ", " of the ", " for the ", " into the ",
                                                " to the ",  " with the ", " from the "};
  if (out.empty() || out.back() != ' ') return;
  out.pop_back();
  if (EndsWith(out, " at")) {
    out.resize(out.size() - 3);
    return;
  }
  const std::size_t noun = out.rfind(' ');
  if (noun == std::string::npos) return;
  const std::string before = out.substr(0, noun + 1);
  for (std::string_view link : kLinks) {
    if (EndsWith(before, link)) {
      out.resize(noun + 1 - link.size());
      return;
    }
  }
}

}  // namespace

// A placeholder whose text is empty never shows as '': the index of "the
// index ''" is the primary index (its name is empty); any other empty name
// is left out of the sentence with the words that lead to it ("in the table
// ''", "at ''", "('')"), or alone where the sentence reads without it ("The
// user '' is" -> "The user is"); an empty detail after " - " goes with the
// dash.
std::string GetEngineErrorMessage(TEngineErrorCode code) {
  const ErrorEntry* e = Find(code);
  if (e == nullptr || e->message == nullptr) return kDefaultText;
  std::string out;
  int next_fill = 0;
  for (const char* p = e->message; *p != '\0'; ++p) {
    if (p[0] != '%' || p[1] != 's') {
      out += *p;
      continue;
    }
    const int item = next_fill < e->fill_count ? e->fills[next_fill] : -1;
    ++next_fill;
    ++p;
    const std::string value = item >= 0 ? GetEngineErrorParam(item) : std::string();
    if (!value.empty()) {
      out += value;
      continue;
    }
    const bool quoted = EndsWith(out, "'") && p[1] == '\'';
    if (!quoted) {
      if (EndsWith(out, " - ")) out.resize(out.size() - 3);
      continue;
    }
    out.pop_back();  // the opening quote
    ++p;             // the closing one
    if (item == ERRITEM_INDEX && EndsWith(out, "the index ")) {
      out.resize(out.size() - 6);
      out += "primary index";
    } else if (EndsWith(out, " (") && p[1] == ')') {
      out.resize(out.size() - 2);
      ++p;
    } else {
      DropLeadingPhrase(out);
    }
  }
  if (out.size() > kMaxFormatted) out.resize(kMaxFormatted);
  if (out.size() > kMaxMessage) out.resize(kMaxMessage);
  return out;
}

std::string GetEngineErrorName(TEngineErrorCode code) {
  const ErrorEntry* e = Find(code);
  return e ? e->name : std::string();
}

std::string EngineErrorLine(const EEngineError& e) {
  const std::string name = GetEngineErrorName(e.ErrorCode());
  return std::to_string(e.ErrorCode()) + (name.empty() ? "" : " " + name) + ": " + e.Message();
}

TEngineErrorCode EngineErrorCode(const std::exception& e) {
  if (auto* ee = dynamic_cast<const EEngineError*>(&e)) return ee->ErrorCode();
  return ENGINE_OSUNKNOWN;
}

TEngineErrorCode EngineErrorCode(std::exception_ptr p) {
  try {
    if (p) std::rethrow_exception(p);
  } catch (const std::exception& e) {
    return EngineErrorCode(e);
  } catch (...) {
  }
  return ENGINE_OSUNKNOWN;
}

}  // namespace engine
