// One JSON line per table definition.
#include "schema/describe.h"

#include <cstdio>

#include "schema/crear_base_datos.h"

namespace schema {
namespace {

// A JSON string: the schema's texts are UTF-8 already; quotes, backslashes
// and control characters are escaped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Both characters would otherwise end or distort the string, so they get a backslash in front.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string List(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : ", ") + Quoted(items[i]);
  return out + "]";
}

std::string Index(const TIndexDef& index, bool primary) {
  std::vector<std::string> options;
  if (primary) options.push_back("primary");
  // A primary index is reported as unique even when its own flag is not set.
  if (index.unique || primary) options.push_back("unique");
  if (index.descending) options.push_back("desc");
  if (index.case_insensitive) options.push_back("nocase");
  if (index.compression != 0) options.push_back("compression=" + std::to_string(index.compression));
  return "{\"name\": " + Quoted(primary ? "" : index.name) + ", \"fields\": " + List(index.fields) +
         ", \"options\": " + List(options) + "}";
}

}  // namespace

std::string DescribeTable(const TTableDef& table) {
  std::string out = "{\"table\": " + Quoted(table.name) + ", \"database\": " +
                    Quoted(table.database == TDatabaseKind::Main ? "main" : "local") +
                    ", \"version\": " + std::to_string(table.version) + ", \"fields\": [";
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const TFieldDef& field = table.fields[i];
    out += (i == 0 ? "" : ", ");
    out += "{\"name\": " + Quoted(field.name) + ", \"type\": " + Quoted(TypeName(field.type)) +
           ", \"size\": " + std::to_string(field.type == TFieldType::String ? field.size : 0) +
           ", \"required\": " + (field.required ? "true" : "false") + "}";
  }
  out += "], \"indexes\": [";
  // Tracks whether a comma is due across both the primary and the secondary indexes: without a
  // primary, the first secondary index must start the array with no comma.
  bool first = true;
  // An empty field list is how a definition says that it has no primary index.
  if (!table.primary.fields.empty()) {
    out += Index(table.primary, true);
    first = false;
  }
  for (const TIndexDef& index : table.indexes) {
    out += (first ? "" : ", ") + Index(index, false);
    first = false;
  }
  return out + "]}";
}

}  // namespace schema
