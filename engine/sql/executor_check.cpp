// SQL executor: checking a statement against its tables without running it
// (a query that is prepared, or whose field definitions are asked for before
// it opens). Every check is the one the running statement makes, in the
// same order, so a statement that checks cleanly fails later only for its
// values (a parameter still unset, a value that does not fit its column).
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"

namespace engine {

using namespace sql_detail;

namespace {

std::vector<TEngineFieldDesc> CheckSelect(TSqlStatement& statement, TDataDirectory& database) {
  std::vector<TEngineFieldDesc> fields;
  for (TSqlQuery* query : statement.Selects()) {
    const TOpenSource source(query->Source(), database);
    const TCheckedQuery checked = CheckQuery(*query, source.Cursor());
    if (query == statement.Selects().front()) {
      fields = checked.Fields();
      CheckSortable(fields, OrderPositions(statement, checked));
    } else if (checked.Items().size() != fields.size()) {
      RaiseSql("Number of columns of the UNION SELECT does not match the first SELECT");
    }
  }
  return fields;
}

void CheckInsert(TSqlStatement& statement, TDataDirectory& database) {
  const TOpenSource target(const_cast<TSqlSourceTable&>(statement.Target()), database);
  TDataCursor& cursor = target.Cursor();
  for (const std::string& name : statement.InsertColumns()) ColumnPosition(cursor, name);
  if (statement.Selects().empty()) {
    for (const TExpTokenPtr& value : statement.InsertValues()) {
      CheckExpression(*value, nullptr, &cursor, "insert values", false);
    }
    return;
  }
  TSqlQuery& query = *statement.Selects().front();
  const TOpenSource source(query.Source(), database);
  const TCheckedQuery checked = CheckQuery(query, source.Cursor());
  if (checked.Items().size() != statement.InsertColumns().size()) {
    RaiseSql("Number of SELECT columns does not match the number of INSERT columns");
  }
}

void CheckChange(TSqlStatement& statement, TDataDirectory& database) {
  TSqlQuery& query = statement.TargetQuery();
  const TOpenSource target(query.Source(), database);
  TDataCursor& cursor = target.Cursor();
  if (query.Where() != nullptr)
    CheckExpression(*query.Where(), &query, &cursor, "WHERE or JOIN clause", true);
  for (const TSqlAssignment& assignment : statement.Assignments()) {
    ColumnPosition(cursor, assignment.column);
    CheckExpression(*assignment.value, &query, &cursor, "update values", false);
  }
}

}  // namespace

std::vector<TEngineFieldDesc> CheckStatement(TSqlStatement& statement, TDataDirectory& database) {
  statement.BindParametersForCheck();
  switch (statement.Kind()) {
    case TSqlStatementKind::Select:
      return CheckSelect(statement, database);
    case TSqlStatementKind::Insert:
      CheckInsert(statement, database);
      return {};
    case TSqlStatementKind::Update:
    case TSqlStatementKind::Delete:
      CheckChange(statement, database);
      return {};
    case TSqlStatementKind::None:
      break;
  }
  RaiseSql("No SQL statement to run");
}

}  // namespace engine
