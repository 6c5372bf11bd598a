// Requests held for one exchange. While a THeldRequests scope lives on this
// thread, a remote session's client may keep some requests (an active
// filter's add with its first row, on any of its cursors) instead of
// sending each at once; the scope's Send, or its end, sends what each holder
// keeps, one exchange per holder. A holder also sends what it keeps ahead of
// any request that does not join it. Scopes nest: an inner one sends
// through the outermost, and only the outermost sends at its end.
#pragma once

#include <vector>

namespace engine {

// What keeps requests for the scope (a remote session's client).
class TRequestHolder {
 public:
  // Sends what it keeps; raises what the exchange raised.
  virtual void SendHeld() = 0;

 protected:
  ~TRequestHolder() = default;
};

class THeldRequests {
 public:
  THeldRequests();
  ~THeldRequests();
  THeldRequests(const THeldRequests&) = delete;
  THeldRequests& operator=(const THeldRequests&) = delete;
  // Sends what every holder keeps; the first failure is raised after all
  // were sent. The scope stays open.
  void Send();
  // The outermost scope of this thread, null when none.
  static THeldRequests* Current();
  // A holder that keeps something for the scope, and one that no longer
  // does (sent, or gone).
  void Add(TRequestHolder& holder);
  void Remove(TRequestHolder& holder) noexcept;

 private:
  THeldRequests* outer_ = nullptr;
  std::vector<TRequestHolder*> holders_;
};

}  // namespace engine
