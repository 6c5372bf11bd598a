// Creating a fresh database from the schema source: every table of the main
// or of a workstation's local database, at its structure version, in one
// folder.
//
// Every table is created with language and sort id 0 (the structure
// upgrade's locale pass would force 0 anyway), blob block size 512 and
// encrypted with the table password. The password is a setting of the
// caller; kDefaultTablePassword is only the value an installation starts
// with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "schema/schema.h"

namespace engine {
class TDataSession;
class TEngineSession;
}  // namespace engine

namespace schema {

// The table password a new installation uses until its settings say
// otherwise.
inline constexpr std::string_view kDefaultTablePassword = "tuna83";
inline constexpr std::uint16_t kTableBlobBlockSize = 512;

struct TCreateOptions {
  // Replace tables that exist; without it an existing table stops the
  // whole creation before anything is written.
  bool overwrite = false;
  std::string table_password{kDefaultTablePassword};
};

// The engine definition of a table: fields in order (names and labels in
// Windows-1252), no primary index unless the table names one, the secondary
// indexes in order, header values as above.
engine::TCreateTableParams CreateParamsOf(const TTableDef& table, std::string_view password);

// The engine's type and subtype of a schema field type.
engine::TEngineDataType EngineTypeOf(TFieldType type);
engine::TEngineSubType EngineSubTypeOf(TFieldType type);
// The shell's name of a schema field type ("string", "autoinc", ...).
std::string_view TypeName(TFieldType type);

// Creates every table of `database` in `folder` through the table
// component (TEngineTable) of `session` (a local session; the folder must
// exist): the engine definition of each table, then the cursor's create
// operation. Every definition is checked first and every table looked for:
// a definition the engine refuses, or an existing table without
// `overwrite`, raises the engine's error (13060 for an existing table)
// before any file is written. Returns the tables created, in schema order.
std::vector<std::string> CrearBaseDatos(engine::TEngineSession& session, const std::string& folder,
                                        TDatabaseKind database, const TCreateOptions& options = {});

// The checks of CrearBaseDatos alone, writing nothing: for a caller that
// creates several databases and wants all of them checked first.
void ComprobarBaseDatos(engine::TDataSession& session, const std::string& folder, TDatabaseKind database,
                        const TCreateOptions& options = {});

}  // namespace schema
