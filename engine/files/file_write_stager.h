// A write guard that may take a write over: the file layer asks it after
// BeforeWrite, and when it keeps the bytes (or the cut) to write them
// itself later, the handle does not write them and its position moves on
// as though it had. The rollback journal uses it to make every before-image
// of a flush durable with one flush of its file before the first table byte
// changes.
#pragma once

#include <cstdint>

#include "engine/files/file_layer.h"

namespace engine {

class TFileWriteStager : public TFileWriteGuard {
 public:
  // With `held` the caller keeps the bytes as they are until the stager
  // has made its waiting writes (TFileHandler::WriteHeld): the stager may
  // keep the pointer instead of a copy.
  virtual bool TakeWrite(TFileHandler& file, std::int64_t position, const void* bytes, std::int32_t count,
                         bool held) = 0;
  // The writes of `file` are taken now, to be made later.
  virtual bool Staging(const TFileHandler& file) const = 0;
  TFileWriteStager* Stager() final { return this; }

 protected:
  ~TFileWriteStager() = default;
};

}  // namespace engine
