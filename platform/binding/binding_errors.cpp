/*
 * Turns a failed operation into a message for the innermost installed handler, or for a message
 * box when there is none. Handler objects form a chain through one static pointer, so they must be
 * destroyed in reverse order of creation.
 */
#include "platform/binding/binding_errors.h"

#include <QApplication>
#include <QMessageBox>

#include "engine/sql/datasets/db_values.h"
#include "platform/binding/ansi_text.h"

namespace platform::binding {

namespace {

TScopedBindingErrorHandler*& Current() {
  static TScopedBindingErrorHandler* current = nullptr;
  return current;
}

}  // namespace

void ReportBindingError(const std::exception& error) {
  // Nothing is shown, yet GuardedRun still returns false, so its caller knows that the work did
  // not finish.
  if (dynamic_cast<const engine::EAbort*>(&error) != nullptr) return;
  // Dataset messages are Windows-1252 like the rest of the data.
  ReportBindingMessage(AnsiToQString(error.what()));
}

void ReportBindingMessage(const QString& message) {
  if (TScopedBindingErrorHandler* handler = Current()) {
    handler->handler_(message);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), message);
}

bool GuardedRun(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    ReportBindingError(error);
  }
  return false;
}

TScopedBindingErrorHandler::TScopedBindingErrorHandler(TBindingErrorHandler handler)
    : handler_(std::move(handler)), previous_(Current()) {
  Current() = this;
}

TScopedBindingErrorHandler::~TScopedBindingErrorHandler() { Current() = previous_; }

}  // namespace platform::binding
