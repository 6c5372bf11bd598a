// The registry's lock and then one file object's lock (file_registry.cpp),
// taken without ever waiting for the object while the registry is held: a
// thread may hold an object's lock and then need the registry (a write whose
// guard creates its journal file), so the registry lets go and tries again
// instead.
//
// The hold keeps the object it locked alive until it lets go of the
// object's lock: an operation that drops the registry's reference (a delete)
// may leave the hold as the object's last owner, and the lock lives inside
// the object.
#pragma once

#include <memory>
#include <mutex>
#include <thread>

#include "engine/files/file_objects.h"

namespace engine {

class TRegistryHold {
 public:
  explicit TRegistryHold(TEngineLock& registry) : registry_(registry, std::defer_lock) {}

  // Holds the registry's lock and, when `find` gives an object, its lock.
  template <class Find>
  std::shared_ptr<TAbstractFile> Take(Find find) {
    for (;;) {
      registry_.lock();
      std::shared_ptr<TAbstractFile> file = find();
      if (!file) return file;
      object_ = std::unique_lock<TEngineLock>(file->Lock(), std::try_to_lock);
      if (object_.owns_lock()) {
        held_ = file;
        return file;
      }
      registry_.unlock();
      std::this_thread::yield();
    }
  }

 private:
  // Destroyed in reverse order: the object's lock goes first, then the
  // object, then the registry's lock.
  std::unique_lock<TEngineLock> registry_;
  std::shared_ptr<TAbstractFile> held_;
  std::unique_lock<TEngineLock> object_;
};

}  // namespace engine
