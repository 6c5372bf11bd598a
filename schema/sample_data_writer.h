// Appending rows of the sample data set through the engine's cursor: every
// row gets fPrueba True, so the sample-data removal can find it again.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/files/text/sql_text.h"
#include "schema/field_values.h"

namespace engine {
class TDataSession;
class TDataDirectory;
}  // namespace engine

namespace schema::sample {

using TDay = schema::TDay;
using TValue = schema::TFieldValue;
using TRow = schema::TFieldRow;

// The money of one line by the programs' rules.
struct TLineMoney {
  double amount, discount, base, tax, total;
};

inline TLineMoney LineMoney(double quantity, double price, double discount_rate, double tax_rate) {
  TLineMoney m{};
  m.amount = quantity * price;
  m.discount = m.amount * discount_rate / 100;
  m.base = m.amount - m.discount;
  m.tax = m.base * tax_rate / 100;
  m.total = m.base + m.tax;
  return m;
}

// Holds the folder open with the table password for the whole run and
// closes it (and drops a password it added) however the run ends.
class TSampleTables {
 public:
  TSampleTables(engine::TDataSession& session, const std::string& folder, const std::string& password);
  ~TSampleTables();
  TSampleTables(const TSampleTables&) = delete;
  TSampleTables& operator=(const TSampleTables&) = delete;

  // Appends one row with fPrueba True and returns its CODIGO. A field the
  // table lacks raises the engine's unknown-field error; a text longer than
  // its field raises an engine error too rather than being cut.
  std::int32_t Append(const std::string& table, const TRow& row);
  // Deletes the row of `table` whose CODIGO is `code` (a record written and
  // then moved to history keeps its code spent, as a real move leaves it);
  // false when no row has it.
  bool Remove(const std::string& table, std::int32_t code);
  // The CODIGO of the first row of `table` whose Float `field` equals
  // `value`, or 0 (no row: a code without a row reads as rate 0).
  std::int32_t CodeOfRate(const std::string& table, const std::string& field, double value);
  // The same for a text field, compared as the UTF-8 text.
  std::int32_t CodeOfText(const std::string& table, const std::string& field, const std::string& text);
  // A number of the first row of `table` (Integer, SmallInt or Float
  // field), 0 when null or when the table is empty.
  double FirstNumber(const std::string& table, const std::string& field);

 private:
  engine::TDataSession& session_;
  std::string password_;
  bool password_added_ = false;
  engine::TDataDirectory* directory_ = nullptr;
};

}  // namespace schema::sample
