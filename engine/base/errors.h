// Engine errors: the codes, their names and English messages, the per-thread
// record of the last error, and the one way to raise an error.
//
// Every failure of the engine is raised through SignalEngineError, which fills
// the error record and throws EEngineError built from it. Engine texts are
// Windows-1252 bytes held in std::string.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using TEngineErrorCode = std::uint16_t;

// clang-format off
#include "errors_codes.inc"
// clang-format on

// Positions of the context texts in the error record (GetEngineErrorParam 0..6).
enum TEngineErrorItem : int {
  ERRITEM_SERVER = 0,
  ERRITEM_USER = 1,
  ERRITEM_DATABASE = 2,
  ERRITEM_TABLE = 3,
  ERRITEM_FIELD = 4,
  ERRITEM_INDEX = 5,
  ERRITEM_DETAIL = 6,
  ERRITEM_OSERROR = 7,
  ERRITEM_SOCKETERROR = 8,
};

// The context a raiser knows; designated initialisers keep call sites short:
//   SignalEngineError(ENGINE_KEYVIOL, {.table = name, .index = idx});
struct TEngineErrorTexts {
  std::string_view server = {};
  std::string_view user = {};
  std::string_view database = {};
  std::string_view table = {};
  std::string_view field = {};
  std::string_view index = {};
  std::string_view detail = {};
};

// Base of every database error (the dataset layer raises it on its own too).
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

// The engine's exception: a copy of the error record taken when it was built.
class EEngineError : public EDatabaseError {
 public:
  // Builds the exception from the calling thread's error record for `code`.
  explicit EEngineError(TEngineErrorCode code);

  TEngineErrorCode ErrorCode() const { return code_; }
  // The English message alone (what() has "Table Engine Error # CODE " before it).
  const std::string& Message() const { return message_; }
  int OSErrorCode() const { return os_error_; }
  int SocketErrorCode() const { return socket_error_; }
  const std::string& Context(int item) const;  // 0..6, empty otherwise
  const std::string& ErrorServer() const { return texts_[ERRITEM_SERVER]; }
  const std::string& ErrorUser() const { return texts_[ERRITEM_USER]; }
  const std::string& ErrorDatabase() const { return texts_[ERRITEM_DATABASE]; }
  const std::string& ErrorTable() const { return texts_[ERRITEM_TABLE]; }
  const std::string& ErrorField() const { return texts_[ERRITEM_FIELD]; }
  const std::string& ErrorIndex() const { return texts_[ERRITEM_INDEX]; }
  const std::string& ErrorDetail() const { return texts_[ERRITEM_DETAIL]; }

 private:
  TEngineErrorCode code_;
  std::string message_;
  int os_error_ = 0;
  int socket_error_ = 0;
  std::string texts_[7];
};

// Raises EEngineError for `code` from the current error record.
[[noreturn]] void RaiseEngineError(TEngineErrorCode code);

// Records the code, errno, the last socket error and the texts, then raises.
[[noreturn]] void SignalEngineError(TEngineErrorCode code, const TEngineErrorTexts& texts = {});
[[noreturn]] void SignalEngineError(TEngineErrorCode code, std::string_view server, std::string_view user,
                                    std::string_view database, std::string_view table, std::string_view field,
                                    std::string_view index, std::string_view detail);

// The last error signalled on this thread.
TEngineErrorCode GetLastEngineErrorCode();
// Item n of the error record as text: 0..6 the context texts, 7 the OS error,
// 8 the socket error, anything else empty.
std::string GetEngineErrorParam(int item);
// The English message of `code` with the record's texts in its placeholders,
// at most 254 characters.
std::string GetEngineErrorMessage(TEngineErrorCode code);
// The symbolic name of `code`, empty when it has none.
std::string GetEngineErrorName(TEngineErrorCode code);
// The one line every program prints for an engine error: "CODE NAME: message"
// (just "CODE: message" for a code without a name); engine text.
std::string EngineErrorLine(const EEngineError& e);
// The code an exception carries; 11047 for anything that is not EEngineError.
TEngineErrorCode EngineErrorCode(const std::exception& e);
TEngineErrorCode EngineErrorCode(std::exception_ptr e);

// The socket layer records its last error here; SignalEngineError copies it.
void SetLastSocketError(int error);

}  // namespace engine
