/*
 * Builds one settings record on first call; every caller shares and can change it.
 */
#include "engine/core/storage/storage_settings.h"

namespace engine {

TStorageSettings& DefaultStorageSettings() {
  static TStorageSettings settings;
  return settings;
}

}  // namespace engine
