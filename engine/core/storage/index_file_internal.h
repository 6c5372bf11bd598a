// Helpers shared by the index file's sources only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/table_context.h"
#include "engine/files/text/collation.h"

namespace engine::index_file_detail {

// The text without leading and trailing blanks and control characters.
std::string TrimText(std::string_view text);
// Upper case by the Windows-1252 rules of the engine's case mapping.
std::string UpperText(std::string_view text);
// A secondary index name is acceptable: trimmed and upper-cased it starts
// with a letter, "_" or a character 128-254.
bool ValidIndexNameStart(std::string_view name);
// The name of slot `slot` of a header.
std::string IndexName(const TEngineIndexDesc& desc);
// The key field's descriptor, or null.
const TEngineFieldDesc* KeyField(const TTableContext& table, std::uint16_t field_no);
// "_" followed by the name, cut to 30 characters.
std::string RepairedIndexName(std::string_view name);

}  // namespace engine::index_file_detail
