// Field descriptors for the descriptor and key tests.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/storage/descriptors.h"

namespace engine::testing {

// Value-initializes the descriptor so that members not set here stay zero, then derives the name
// from the number: MakeField(3, type) gives a field called F3.
inline TEngineFieldDesc MakeField(std::uint16_t no, TEngineDataType type, std::uint8_t size = 0,
                                  TEngineSubType sub = stNone) {
  TEngineFieldDesc f{};
  f.FieldNo = no;
  std::string name = "F";
  name += std::to_string(no);
  SetFieldName(f, name);
  f.DataType = type;
  f.SubType = sub;
  f.Size = size;
  return f;
}

}  // namespace engine::testing
