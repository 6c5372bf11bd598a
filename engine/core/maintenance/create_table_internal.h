// Shared by the sources of table creation and the table file operations
// only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/text/words.h"

namespace engine {

// The database's definition of checked parameters (it reads them during
// the call only: `params` must outlive its use).
TTableDefinition DefinitionOf(const TCreateTableParams& params);

}  // namespace engine
