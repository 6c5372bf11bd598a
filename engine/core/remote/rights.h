// The rights byte a server user has on a database, bit by bit (the user
// list's RIGHTS field, server/user_list.h; what each bit allows is said in
// server/server_rights.h, which checks them).
#pragma once

#include <cstdint>

namespace engine::remote {

inline constexpr std::uint8_t kRightRead = 1;
inline constexpr std::uint8_t kRightCreate = 2;
inline constexpr std::uint8_t kRightModify = 4;
inline constexpr std::uint8_t kRightDelete = 8;
inline constexpr std::uint8_t kRightTables = 16;
inline constexpr std::uint8_t kRightStructure = 32;
inline constexpr std::uint8_t kRightMaintenance = 64;
inline constexpr std::uint8_t kRightsAll = 127;

// Create or modify, either one: what a blob write needs.
inline constexpr std::uint8_t kRightWriteBlob = kRightCreate | kRightModify;

// Any one of these: what an exclusive open of a table needs.
inline constexpr std::uint8_t kRightExclusive = kRightDelete | kRightTables | kRightStructure | kRightMaintenance;

}  // namespace engine::remote
