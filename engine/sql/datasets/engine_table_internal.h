// What the table component's source files share: the mapping between the
// engine's field descriptors and the layer's field kinds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/sql/datasets/db_values.h"
#include "engine/sql/datasets/fields.h"

namespace engine {
class TDataCursor;
struct TBcd;
}

namespace engine::table_detail {

// The layer's kind of an engine field, and the size it shows (characters
// of a string and of bytes, decimals of a BCD, else 0).
TFieldType FieldTypeOf(const TEngineFieldDesc& field);
int FieldSizeOf(const TEngineFieldDesc& field);
// The engine descriptor of a layer definition (FieldNo and Required taken
// over).
TEngineFieldDesc FieldDescOf(const TFieldDef& def);
// The names of a ";"-separated list, blanks around each trimmed.
std::vector<std::string> SplitFieldNames(std::string_view names);

// One field of an engine record in the layer's form (a blob read whole
// through a buffer that is freed again); shared by tables and queries.
TValue ReadFieldValue(TDataCursor& cursor, const TEngineFieldDesc& field, std::uint8_t* record);
std::string ReadBlobValue(TDataCursor& cursor, const TEngineFieldDesc& field, std::uint8_t* record);
// The double nearest a BCD's decimal value, the one its text reads as
// (EConvertError for a malformed BCD).
double BcdToDouble(const TBcd& bcd);

}  // namespace engine::table_detail
