// The session values that the table files read: buffer limits and flush and
// change-detection switches. The session owns one record; every open table's
// files read it through their table. Defaults are the session's defaults.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TStorageSettings {
  std::uint32_t MaxDataBufferSize = 16384;   // bytes of records a data file keeps buffered
  std::uint32_t MaxDataBufferCount = 8192;   // most records a data file keeps buffered
  std::uint32_t MaxIndexBufferSize = 16384;  // bytes of index pages an index file keeps buffered
  std::uint32_t MaxBlobBufferSize = 32768;   // bytes of blob blocks a blob file keeps buffered
  std::uint32_t MaxBlobBufferCount = 8192;   // most blob blocks a blob file keeps buffered
  bool ForceBufferFlush = false;             // flush operating-system buffers after writes
  bool StrictChangeDetection = false;        // re-read table state before every read
  std::uint16_t ProgressSteps = 20;          // progress callbacks per long operation
  std::string PrivateDir;                    // folder for temporary files (empty: system temp)
};

// The process-wide default the files use until sessions own their record.
TStorageSettings& DefaultStorageSettings();

}  // namespace engine
