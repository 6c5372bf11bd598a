// The record counts of several tables of a database at once: over the
// network in one exchange where the server takes it (TRemoteLink::
// CountRecords), else each table opened read-only and counted in turn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/datasets/engine_database.h"

namespace engine {

// The record count of each of `tables`, in order; empty where a table does
// not open (missing, no rights).
std::vector<std::optional<std::int32_t>> CountTableRecords(TEngineDatabase& database,
                                                           const std::vector<std::string>& tables);

}  // namespace engine
