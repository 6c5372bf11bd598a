// TEngineQuery: settings, the SQL text and its parameters, running the
// statement, opening and closing the result.
#include "engine/sql/datasets/engine_query.h"

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine {
namespace {

inline constexpr const char* kSParamNotFound = "Parameter '%s' not found";
inline constexpr const char* kSNoResultSet = "The statement gives no result set; run it with ExecSQL";

}  // namespace

// ---------------------------------------------------------------- parameters

void TEngineParam::SetAsDate(TDateTime value) { value_.SetAsDate(DateTimeToEngineDate(value)); }

void TEngineParam::SetAsDateTime(TDateTime value) { value_.SetAsDateTime(DateTimeToEngineTimeStamp(value)); }

TValue TEngineParam::Value() const {
  switch (value_.Type()) {
    case TSqlParamType::Unset:
      return TValue();
    case TSqlParamType::Integer:
      return TValue(value_.AsInteger());
    case TSqlParamType::Float:
      return TValue(value_.AsFloat());
    case TSqlParamType::Date:
      return TValue(EngineDateToDateTime(static_cast<TEngineDate>(value_.AsInteger())));
    case TSqlParamType::DateTime:
      return TValue(EngineTimeStampToDateTime(static_cast<TEngineTimeStamp>(value_.AsFloat())));
    case TSqlParamType::Boolean:
      return TValue(value_.AsInteger() != 0);
    case TSqlParamType::String:
      return value_.AsString().empty() ? TValue() : TValue(value_.AsString());
  }
  return TValue();
}

// ---------------------------------------------------------------- SQL text

void TEngineQuerySQL::Add(std::string_view line) {
  lines_.emplace_back(line);
  owner_.SQLChanged();
}

void TEngineQuerySQL::Clear() {
  lines_.clear();
  owner_.SQLChanged();
}

void TEngineQuerySQL::SetText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  lines_ = std::move(lines);
  owner_.SQLChanged();
}

std::string TEngineQuerySQL::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

// ---------------------------------------------------------------- settings

TEngineQuery::TEngineQuery() : sql_(*this) {}

TEngineQuery::~TEngineQuery() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the result goes with result_.
  }
  DropKeptResult();
}

void TEngineQuery::DropKeptResult() noexcept {
  if (kept_session_ == nullptr) return;
  TEngineSession* session = kept_session_;
  kept_session_ = nullptr;
  try {
    TEngineSessionLock lock(*session);
    session->RemoveResultKeeper(*this);
    kept_result_.reset();
  } catch (...) {
    // Destroying a result never raises; only taking the lock could.
  }
}

std::unique_ptr<TSqlResult> TEngineQuery::TakeKeptResult() {
  if (kept_session_ == nullptr) return nullptr;
  if (kept_session_ != session_) {
    DropKeptResult();
    return nullptr;
  }
  TEngineSessionLock lock(*kept_session_);
  kept_session_->RemoveResultKeeper(*this);
  kept_session_ = nullptr;
  return std::move(kept_result_);
}

void TEngineQuery::KeepResult() noexcept {
  DropKeptResult();
  if (result_ == nullptr) return;
  try {
    if (session_ != nullptr && session_->Active() && &result_->Session() == &session_->EngineSession()) {
      TEngineSessionLock lock(*session_);
      session_->AddResultKeeper(*this);
      kept_result_ = std::move(result_);
      kept_session_ = session_;
      return;
    }
  } catch (...) {
    // Not kept open: kept as files below.
  }
  spare_result_ = TSqlResult::Keep(std::move(result_));
}

TDataCursor* TEngineQuery::Cursor() const { return result_ != nullptr ? &PlacedCursor() : nullptr; }

void TEngineQuery::SQLChanged() {
  Close();
  spare_result_.reset();
  DropKeptResult();
  // The cursors the last text's SELECT kept open go with it.
  statement_.ReleaseParkedCursors();
  parsed_ = false;
  std::vector<std::string> names;
  try {
    ConvertNamedParameters(sql_.Text(), names);
  } catch (const EEngineError&) {
    // The names found before the fault still count; the statement itself
    // raises the fault when it runs.
  }
  std::vector<TEngineParam> previous = std::move(params_);
  params_.clear();
  for (const std::string& name : names) {
    if (FindParam(name) != nullptr) continue;
    bool kept = false;
    for (TEngineParam& old : previous) {
      if (SameTextNoCase(old.Name(), name)) {
        params_.push_back(std::move(old));
        kept = true;
        break;
      }
    }
    if (!kept) params_.emplace_back(name);
  }
}

TEngineParam* TEngineQuery::FindParam(std::string_view name) {
  for (TEngineParam& param : params_)
    if (SameTextNoCase(param.Name(), name)) return &param;
  return nullptr;
}

TEngineParam& TEngineQuery::ParamByName(std::string_view name) {
  TEngineParam* param = FindParam(name);
  if (param == nullptr) DatabaseErrorFmt(kSParamNotFound, {name});
  return *param;
}

// ---------------------------------------------------------------- running

void TEngineQuery::ParseText() {
  if (parsed_) return;
  statement_.SetText(sql_.Text());
  parsed_ = true;
}

void TEngineQuery::PassParams() {
  // Every parameter of the statement takes the query's value, an unset one
  // included: the statement refuses to run with it.
  for (std::size_t i = 0; i < statement_.ParamCount(); ++i) {
    TSqlParam& target = statement_.Param(i);
    const TEngineParam* source = FindParam(target.Name());
    if (source != nullptr) {
      target = source->EngineParam();
    } else {
      target.Clear();
    }
  }
}

TSqlOutcome TEngineQuery::Run(std::unique_ptr<TSqlResultSpare> spare, std::unique_ptr<TSqlResult> kept) {
  TEngineSessionLock lock(*session_);
  return Call([&] {
    ParseText();
    PassParams();
    return ExecuteStatement(statement_, *directory_, nullptr, std::move(spare), std::move(kept));
  });
}

TSqlStatementKind TEngineQuery::StatementKind() {
  Call([&] { ParseText(); });
  return statement_.Kind();
}

void TEngineQuery::Prepare() {
  if (Active()) return;
  AttachDatabase();
  struct TDetach {
    TEngineQuery* query;
    ~TDetach() { query->DetachDatabase(); }
  } detach{this};
  std::vector<TEngineFieldDesc> fields;
  {
    TEngineSessionLock lock(*session_);
    fields = Call([&] {
      ParseText();
      PassParams();
      return CheckStatement(statement_, *directory_);
    });
  }
  LoadFieldDefs(fields);
}

void TEngineQuery::ExecSQL() {
  CheckInactive();
  AttachDatabase();
  struct TDetach {
    TEngineQuery* query;
    ~TDetach() { query->DetachDatabase(); }
  } detach{this};
  TSqlOutcome outcome = Run();
  rows_affected_ = outcome.rows_affected;
}

void TEngineQuery::InternalOpen() {
  AttachDatabase();
  try {
    // Taken before the lock: a result kept in another session goes under
    // that session's lock alone.
    std::unique_ptr<TSqlResult> taken = TakeKeptResult();
    TEngineSessionLock lock(*session_);
    std::unique_ptr<TSqlResult> kept = std::move(taken);  // destroyed, if unused, under the lock
    Call([&] { ParseText(); });
    if (statement_.Kind() != TSqlStatementKind::Select) DatabaseError(kSNoResultSet);
    TSqlOutcome outcome = Run(std::move(spare_result_), std::move(kept));
    result_ = std::move(outcome.result);
    first_read_row_ = 0;
    first_row_at_ = 0;
    past_end_ = false;
    record_.assign(result_->Cursor().RecordSize(), 0);
    LoadFieldDefs(result_->Fields());
    ApplyFilter();
    // The run leaves the cursor before the first row (TSqlResult::Seal),
    // where no filter placed it elsewhere.
    if (result_->Cursor().Filters().empty()) first_row_at_ = kBeforeFirstRow;
  } catch (...) {
    DropFilter();
    result_.reset();
    record_.clear();
    DetachDatabase();
    throw;
  }
  session_->AddDataSet(*this);
  if (database_ != nullptr) database_->AddDataSet(*this);
}

void TEngineQuery::InternalClose() {
  // The parsed select points at the result's cursor: no longer.
  if (statement_.Kind() == TSqlStatementKind::Select && !statement_.Selects().empty())
    statement_.Selects().front()->SetResult(nullptr, {});
  DropFilter();
  // The table stays for the next Open (deleted when the text changes or the
  // query goes): open, where the result lives in the attached session's
  // own engine session, which lets it go when it closes; else closed, as
  // files only.
  KeepResult();
  record_.clear();
  row_record_.clear();
  first_read_row_ = 0;
  first_row_at_ = 0;
  TEngineSession* session = session_;
  TEngineDatabase* database = database_;
  if (session != nullptr) session->RemoveDataSet(*this);
  DetachDatabase();
  // Last: without KeepConnection this may close the database.
  if (database != nullptr) database->RemoveDataSet(*this);
}

// ---------------------------------------------------------------- definitions

void TEngineQuery::InternalInitFieldDefs() {
  // An open query has its result's columns; a closed one learns them by
  // checking the statement, without running it.
  if (result_ != nullptr) {
    LoadFieldDefs(result_->Fields());
  } else {
    Prepare();
  }
}

bool TEngineQuery::HoldsFieldDefs(const std::vector<TEngineFieldDesc>& fields) const {
  const TFieldDefs& defs = FieldDefs();
  if (static_cast<std::size_t>(defs.Count()) != fields.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TEngineFieldDesc& field = fields[i];
    const TFieldDef& def = defs[static_cast<int>(i)];
    if (def.Name != ShortStringView(field.Name) ||
        def.DataType != table_detail::FieldTypeOf(field) || def.Size != table_detail::FieldSizeOf(field) ||
        def.Required || def.FieldNo != field.FieldNo)
      return false;
  }
  return true;
}

void TEngineQuery::LoadFieldDefs(const std::vector<TEngineFieldDesc>& fields) {
  // A run of the same statement gives the same columns: the list stays.
  if (HoldsFieldDefs(fields)) return;
  FieldDefs().Clear();
  for (const TEngineFieldDesc& field : fields) {
    TFieldDef& def = FieldDefs().Add(GetShortString(field.Name), table_detail::FieldTypeOf(field),
                                     table_detail::FieldSizeOf(field), false);
    def.FieldNo = field.FieldNo;
  }
}

}  // namespace engine
