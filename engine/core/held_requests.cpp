// THeldRequests (held_requests.h): the thread's outermost scope and the
// holders that keep requests for it.
#include "engine/core/held_requests.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

thread_local THeldRequests* outermost = nullptr;

}  // namespace

THeldRequests::THeldRequests() : outer_(outermost) {
  if (outermost == nullptr) outermost = this;
}

THeldRequests::~THeldRequests() {
  if (outer_ != nullptr) return;
  try {
    Send();
  } catch (...) {
    // Each holder told the owners of its requests; a scope's owner that
    // wants to know sends before the end.
  }
  outermost = nullptr;
}

THeldRequests* THeldRequests::Current() { return outermost; }

void THeldRequests::Send() {
  THeldRequests& root = outer_ != nullptr ? *outer_ : *this;
  std::exception_ptr first;
  while (!root.holders_.empty()) {
    TRequestHolder* holder = root.holders_.front();
    root.holders_.erase(root.holders_.begin());
    try {
      holder->SendHeld();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void THeldRequests::Add(TRequestHolder& holder) {
  if (std::find(holders_.begin(), holders_.end(), &holder) == holders_.end()) holders_.push_back(&holder);
}

void THeldRequests::Remove(TRequestHolder& holder) noexcept {
  holders_.erase(std::remove(holders_.begin(), holders_.end(), &holder), holders_.end());
}

}  // namespace engine
