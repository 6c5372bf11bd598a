// The whole definition of a table as one JSON line, for tools and checks:
// {"table": NAME, "database": "main"|"local", "version": N,
//  "fields": [{"name": N, "type": T, "size": S, "required": B}],
//  "indexes": [{"name": N, "fields": [F...], "options": [O...]}]}
// T is the shell's type name (string, integer, autoinc, float, boolean,
// date, memo, ...); S is 0 for every type but string. The primary index,
// where a table has one, comes first with an empty name and the option
// "primary"; the other options are "unique", "desc" and "nocase", and
// "compression=N" unless N is 0.
#pragma once

#include <string>

#include "schema/schema.h"

namespace schema {

std::string DescribeTable(const TTableDef& table);

}  // namespace schema
