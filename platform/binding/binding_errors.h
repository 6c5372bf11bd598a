// Errors raised by a dataset while a bound control or grid works for the
// user (writing a typed value, moving to a clicked row, posting).
//
// They arise inside Qt's event handlers, which an exception must never
// leave. Controls catch them and hand them to one replaceable handler: the
// program installs one that shows and logs them in its own way, tests
// install a recording one. Without any, a message box shows the text.
// EAbort (an operation ended on purpose) is never reported.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace platform::binding {

using TBindingErrorHandler = std::function<void(const QString& message)>;

// Reports `error` to the handler in place (an EAbort is dropped).
void ReportBindingError(const std::exception& error);

// Reports a message of the controls' own.
void ReportBindingMessage(const QString& message);

// Runs `work`; an exception from it is reported and false returned.
bool GuardedRun(const std::function<void()>& work);

// Installs a handler for its lifetime (nested ones stack).
class TScopedBindingErrorHandler {
 public:
  explicit TScopedBindingErrorHandler(TBindingErrorHandler handler);
  ~TScopedBindingErrorHandler();
  TScopedBindingErrorHandler(const TScopedBindingErrorHandler&) = delete;
  TScopedBindingErrorHandler& operator=(const TScopedBindingErrorHandler&) = delete;

 private:
  friend void ReportBindingMessage(const QString& message);
  TBindingErrorHandler handler_;
  TScopedBindingErrorHandler* previous_;
};

}  // namespace platform::binding
