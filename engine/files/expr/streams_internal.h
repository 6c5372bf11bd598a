// What the expression stream writers, reader and linker share.
#pragma once

#include <string_view>

#include "engine/files/expr/tokens.h"

namespace engine::expr_stream {

// Raises 10051 with the table as context and `detail` as the reason.
[[noreturn]] void SignalStreamError(std::string_view table, std::string_view detail);

}  // namespace engine::expr_stream
