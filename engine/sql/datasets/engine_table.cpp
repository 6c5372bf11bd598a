// TEngineTable: settings, opening and closing, field and index definitions,
// and the operations on the whole table.
#include "engine/sql/datasets/engine_table.h"

#include <algorithm>
#include <exception>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/session.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine {
namespace {

// Backs a dataset with an engine cursor on one table, and converts the engine's field and index
// descriptions to the layer's definitions and back. InternalOpen attaches the database, opens the
// cursor, loads the fields and registers the dataset; InternalClose takes this down again.
// Operations that also work on a closed table go through WithCursor, which borrows the open cursor
// or makes a temporary one for the call. NewCursor reads the table name and the exclusive and
// read-only settings when it makes a cursor, which is why their setters insist on a closed table.
inline constexpr const char* kSTableNameMissing = "Missing TableName property";
inline constexpr const char* kSFieldTypeNotSupported = "Field '%s' is of a type tables cannot hold";

}  // namespace

namespace table_detail {

// The layer's kind of an engine field, and the size it shows.
TFieldType FieldTypeOf(const TEngineFieldDesc& field) {
  // The data type alone does not decide: integers, floats and blobs also look at SubType, so a
  // dtInteger with stAutoInc becomes ftAutoInc. The mapping is not one to one: dtBytes and
  // dtVarBytes show as ftBlob, which FieldDescOf turns into dtBlob.
  switch (field.DataType) {
    case dtString:
      return TFieldType::ftString;
    case dtDate:
      return TFieldType::ftDate;
    case dtTime:
      return TFieldType::ftTime;
    case dtTimeStamp:
      return TFieldType::ftDateTime;
    case dtBoolean:
      return TFieldType::ftBoolean;
    case dtSmallInt:
      return TFieldType::ftSmallint;
    case dtWord:
      return TFieldType::ftWord;
    case dtInteger:
      return field.SubType == stAutoInc ? TFieldType::ftAutoInc : TFieldType::ftInteger;
    case dtLargeInt:
      return TFieldType::ftLargeint;
    case dtFloat:
      return field.SubType == stMoney ? TFieldType::ftCurrency : TFieldType::ftFloat;
    case dtBcd:
      return TFieldType::ftBCD;
    case dtBlob:
      if (field.SubType == stMemo || field.SubType == stFormattedMemo) return TFieldType::ftMemo;
      return field.SubType == stGraphic ? TFieldType::ftGraphic : TFieldType::ftBlob;
    case dtBytes:
    case dtVarBytes:
      return TFieldType::ftBlob;
    default:
      return TFieldType::ftUnknown;
  }
}

// For dtBcd the size is the number of decimals, and FieldDescOf reads it back in that sense, so
// the two must stay in step. Types not listed here report 0.
int FieldSizeOf(const TEngineFieldDesc& field) {
  switch (field.DataType) {
    case dtString:
    case dtBytes:
    case dtVarBytes:
      return field.Size;
    case dtBcd:
      return field.Decimals;
    default:
      return 0;
  }
}

// The engine descriptor of a layer field definition.
TEngineFieldDesc FieldDescOf(const TFieldDef& def) {
  const auto no = static_cast<std::uint16_t>(def.FieldNo);
  // The descriptor takes the size as one byte. Clamping makes 300 into 255 and -1 into 0; the cast
  // alone would wrap 300 to 44.
  const auto size = static_cast<std::uint8_t>(std::clamp(def.Size, 0, 255));
  TEngineFieldDesc field{};
  switch (def.DataType) {
    case TFieldType::ftString:
      field = MakeFieldDesc(no, def.Name, dtString, size);
      break;
    case TFieldType::ftSmallint:
      field = MakeFieldDesc(no, def.Name, dtSmallInt);
      break;
    case TFieldType::ftInteger:
      field = MakeFieldDesc(no, def.Name, dtInteger);
      break;
    case TFieldType::ftWord:
      field = MakeFieldDesc(no, def.Name, dtWord);
      break;
    case TFieldType::ftLargeint:
      field = MakeFieldDesc(no, def.Name, dtLargeInt);
      break;
    case TFieldType::ftAutoInc:
      field = MakeFieldDesc(no, def.Name, dtInteger, 0, stAutoInc);
      break;
    case TFieldType::ftFloat:
      field = MakeFieldDesc(no, def.Name, dtFloat);
      break;
    case TFieldType::ftCurrency:
      field = MakeFieldDesc(no, def.Name, dtFloat, 0, stMoney);
      break;
    case TFieldType::ftBCD:
      // Here the definition's size goes in as the decimals, the last argument, and the length
      // stays 0.
      field = MakeFieldDesc(no, def.Name, dtBcd, 0, stNone, size);
      break;
    case TFieldType::ftBoolean:
      field = MakeFieldDesc(no, def.Name, dtBoolean);
      break;
    case TFieldType::ftDate:
      field = MakeFieldDesc(no, def.Name, dtDate);
      break;
    case TFieldType::ftTime:
      field = MakeFieldDesc(no, def.Name, dtTime);
      break;
    case TFieldType::ftDateTime:
      field = MakeFieldDesc(no, def.Name, dtTimeStamp);
      break;
    case TFieldType::ftMemo:
      field = MakeFieldDesc(no, def.Name, dtBlob, 0, stMemo);
      break;
    case TFieldType::ftBlob:
      field = MakeFieldDesc(no, def.Name, dtBlob);
      break;
    case TFieldType::ftGraphic:
      field = MakeFieldDesc(no, def.Name, dtBlob, 0, stGraphic);
      break;
    case TFieldType::ftUnknown:
      // CreateTable converts its fields before it makes a cursor, so this error comes up before
      // any table is touched.
      DatabaseErrorFmt(kSFieldTypeNotSupported, {def.Name});
  }
  field.Required = def.Required ? 1 : 0;
  return field;
}

// Trims spaces (not tabs) around each name and drops empty pieces: "A; B;;C" gives A, B and C, and
// an empty text gives an empty list.
std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> list;
  std::size_t start = 0;
  // `<=` is deliberate in effect: after a trailing ';' start equals the size, where substr still
  // yields an empty piece. The last piece sets start to size + 1, which ends the loop.
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string name(names.substr(start, end - start));
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) list.push_back(std::move(name));
    start = end + 1;
  }
  return list;
}

}  // namespace table_detail

namespace {

using table_detail::FieldDescOf;
using table_detail::FieldSizeOf;
using table_detail::FieldTypeOf;
using table_detail::SplitFieldNames;

// Splits "folder/NAME.DAT" (also "\" and "X:NAME") into folder and file.
bool SplitTablePath(std::string_view name, std::string& folder, std::string& file) {
  // The last separator wins and stays with the folder: "C:\data\A.DAT" gives "C:/data/" and
  // "A.DAT". Without a slash, "X:NAME" is cut after the colon into "X:" and "NAME". A plain name
  // returns false and leaves both outputs untouched.
  std::size_t cut = name.find_last_of("/\\");
  if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') cut = 1;
  if (cut == std::string_view::npos) return false;
  folder = std::string(name.substr(0, cut + 1));
  std::replace(folder.begin(), folder.end(), '\\', '/');
  file = std::string(name.substr(cut + 1));
  return true;
}

}  // namespace

// ---------------------------------------------------------------- index definitions

void TEngineIndexDefs::Update() {
  // Works on a closed table too: WithCursor then opens a temporary cursor just to read the
  // definitions.
  owner_->WithCursor([this](TDataCursor& cursor) { owner_->LoadIndexDefs(cursor); }, true);
}

// Letter case is ignored and the first match wins; -1 means not found, so check the result before
// using it as a position.
int TEngineIndexDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameTextNoCase(items_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- settings

TEngineTable::TEngineTable() : index_defs_(*this), restructure_fields_(*this), restructure_indexes_(*this) {}

TEngineTable::~TEngineTable() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the cursor is closed by its own destructor.
  }
}

void TEngineTable::CheckInactive() const { TDataSet::CheckInactive(); }

void TEngineTable::SetTableName(std::string_view name) {
  CheckInactive();
  restructure_fields_.Invalidate();
  restructure_indexes_.Invalidate();
  std::string folder, file;
  // A path replaces both the database and the table name. A plain name leaves database_name_ as it
  // was, so the table stays with the database set before.
  if (SplitTablePath(name, folder, file)) {
    database_name_ = folder;
    table_name_ = file;
  } else {
    table_name_ = name;
  }
}

void TEngineTable::SetExclusive(bool value) {
  CheckInactive();
  exclusive_ = value;
}

void TEngineTable::SetReadOnly(bool value) {
  CheckInactive();
  read_only_ = value;
}

// ---------------------------------------------------------------- opening

std::unique_ptr<TDataCursor> TEngineTable::NewCursor(bool exclusive) {
  // Callers attach the database first, since directory_ is dereferenced below. The cursor is
  // returned configured but not yet open.
  if (table_name_.empty()) DatabaseError(kSTableNameMissing);
  auto cursor = std::make_unique<TDataCursor>(*directory_);
  TEngineSession* session = session_;
  Call([&] {
    cursor->SetTableName(table_name_);
    cursor->SetExclusive(exclusive);
    cursor->SetReadOnly(read_only_);
    // The handler holds the session pointer and not the table, so a password request does not read
    // this table's members.
    cursor->SetPasswordHandler([session](TDataCursor& c) { return session->PasswordRequest(c); });
  });
  return cursor;
}

void TEngineTable::OpenCursor() {
  // Kept in a local until it is open: if opening fails, cursor_ is still empty and the half-open
  // cursor is destroyed here.
  std::unique_ptr<TDataCursor> cursor = NewCursor(exclusive_);
  Call([&] {
    cursor->SetIndexAfterOpen(index_name_);
    cursor->Open();
    if (!index_name_.empty()) cursor->SetIndexName(index_name_);
  });
  // The buffer takes its size from the opened cursor, zero-filled, because the record length is
  // known only from the table.
  record_.assign(cursor->RecordSize(), 0);
  cursor_ = std::move(cursor);
  // Filters are applied once cursor_ is in place. If one fails, both are taken back, so the caller
  // finds either a complete cursor or none.
  try {
    ApplyFilters();
  } catch (...) {
    DropFilters();
    cursor_.reset();
    throw;
  }
}

void TEngineTable::InternalOpen() {
  AttachDatabase(table_name_);
  try {
    OpenCursor();
    LoadFieldDefs(*cursor_);
  } catch (...) {
    // Undone in reverse order: filters, then the cursor, then the database it works on.
    DropFilters();
    cursor_.reset();
    DetachDatabase();
    throw;
  }
  // Registered only after everything above has succeeded, so a failed open leaves no entry behind
  // in the session or the database.
  session_->AddDataSet(*this);
  if (database_ != nullptr) database_->AddDataSet(*this);
}

void TEngineTable::InternalClose() {
  DropFilters();
  // The close gives back a record lock still held and, for the table's
  // last opener, writes an exclusive table's buffers: a failure there is
  // the caller's to see, once the dataset is closed all the same.
  std::exception_ptr failure;
  // cursor_ can already be null here, for instance when EmptyTable could not reopen it and calls
  // Close.
  if (cursor_ != nullptr) {
    try {
      Call([&] { cursor_->Close(); });
    } catch (...) {
      failure = std::current_exception();
    }
  }
  cursor_.reset();
  record_.clear();
  TEngineSession* session = session_;
  // Kept in a local because it is still needed after DetachDatabase.
  TEngineDatabase* database = database_;
  if (session != nullptr) session->RemoveDataSet(*this);
  DetachDatabase();
  // Last: without KeepConnection this may close the database.
  if (database != nullptr) database->RemoveDataSet(*this);
  // Rethrown only now, so that the cursor, the buffer and the registrations are gone even when
  // closing the cursor failed.
  if (failure) std::rethrow_exception(failure);
}

void TEngineTable::WithCursor(const std::function<void(TDataCursor&)>& action, bool open_cursor,
                              bool exclusive) {
  // An open table lends its own cursor as it is: `open_cursor` and `exclusive` have no effect on
  // this path. The action may therefore move or change the dataset's cursor.
  if (cursor_ != nullptr) {
    Call([&] { action(*cursor_); });
    return;
  }
  AttachDatabase(table_name_);
  // A guard object, so the database is released on a normal return and also when NewCursor or the
  // action throws.
  struct TDetach {
    TEngineTable* table;
    ~TDetach() { table->DetachDatabase(); }
  } detach{this};
  // Declared after `detach`: closed before the database is released.
  std::unique_ptr<TDataCursor> cursor = NewCursor(exclusive || exclusive_);
  Call([&] {
    // Without this the action gets a cursor that is set up but closed, as creating, deleting and
    // looking for a table need.
    if (open_cursor) cursor->Open();
    action(*cursor);
  });
}

// ---------------------------------------------------------------- definitions

void TEngineTable::InternalInitFieldDefs() {
  WithCursor([this](TDataCursor& cursor) { LoadFieldDefs(cursor); }, true);
}

void TEngineTable::LoadFieldDefs(const TDataCursor& cursor) {
  FieldDefs().Clear();
  for (const TEngineFieldDesc& field : cursor.FieldDefs()) {
    TFieldDef& def = FieldDefs().Add(GetShortString(field.Name), FieldTypeOf(field), FieldSizeOf(field),
                                     field.Required != 0);
    // The engine's own field number is kept, as it need not equal the position in the list;
    // CreateTable uses it to refer to fields from indexes.
    def.FieldNo = field.FieldNo;
  }
}

void TEngineTable::LoadIndexDefs(TDataCursor& cursor) {
  std::vector<TEngineIndexDef> items;
  const std::uint8_t count = cursor.GetIndexCount();
  // Number 0 is the primary index and is skipped when the table has none. With a count of 2 the
  // loop reads 0, 1, 2, or just 1, 2 without a primary index.
  for (std::uint8_t number = cursor.HasNoPrimaryIndex() ? 1 : 0; number <= count; ++number) {
    const TEngineIndexDesc desc = cursor.GetIndexDef(number);
    TEngineIndexDef def;
    def.Name = GetShortString(desc.Name);
    for (std::size_t i = 0; i < desc.FieldCount && i < kMaxIndexFields; ++i) {
      // Joined with ';', the form SplitFieldNames takes apart, so a loaded definition can be
      // passed to CreateTable.
      if (!def.Fields.empty()) def.Fields += ';';
      def.Fields += GetShortString(cursor.FindFieldDefByNumber(desc.FieldNumbers[i]).Name);
    }
    if (number == 0) def.Options |= kIndexPrimary;
    // The primary index is marked unique whatever its descriptor says; CreateTable sets the same
    // on the way back.
    if (desc.Unique != 0 || number == 0) def.Options |= kIndexUnique;
    if (desc.Descending != 0) def.Options |= kIndexDescending;
    if (desc.CaseInsensitive != 0) def.Options |= kIndexCaseInsensitive;
    def.Compression = desc.Compression;
    items.push_back(std::move(def));
  }
  // Replaced in one step at the end, so an error while reading leaves the previous definitions in
  // place.
  index_defs_.items_ = std::move(items);
}

// ---------------------------------------------------------------- order

void TEngineTable::SetIndexName(std::string_view name) {
  // On a closed table the name is only stored, without a check; OpenCursor hands it to the cursor
  // later.
  if (!Active()) {
    index_name_ = name;
    return;
  }
  CheckBrowseMode();
  // The cursor switches before index_name_ is stored, so a name the engine refuses leaves the old
  // one in force.
  Call([&] { cursor_->SetIndexName(name); });
  index_name_ = name;
  // The cursor stays on its record; the rows around it changed.
  ReadCursorRecord();
  Resync();
}

// ---------------------------------------------------------------- whole-table operations

void TEngineTable::EmptyTable() {
  if (!Active()) {
    // A closed table is emptied through a temporary cursor, opened exclusively whatever the
    // table's own setting.
    WithCursor([](TDataCursor& cursor) { engine::EmptyTable(cursor); }, true, true);
    return;
  }
  CheckBrowseMode();
  if (exclusive_) {
    Call([&] { engine::EmptyTable(*cursor_); });
  } else {
    // The table is needed exclusively: this table's own cursor steps aside
    // and comes back (with its order and filter) whatever the outcome.
    DropFilters();
    cursor_.reset();
    std::exception_ptr failure;
    try {
      // Local to this try block, so the exclusive cursor is gone before OpenCursor runs below;
      // otherwise the table's own cursor would meet it.
      std::unique_ptr<TDataCursor> cursor = NewCursor(true);
      Call([&] {
        cursor->Open();
        engine::EmptyTable(*cursor);
      });
    } catch (...) {
      failure = std::current_exception();
    }
    try {
      OpenCursor();
    } catch (...) {
      // Without its cursor the table cannot stay open.
      Close();
      throw;
    }
    // The table is open again at this point, and only then does the caller learn that emptying
    // failed.
    if (failure) std::rethrow_exception(failure);
  }
  // The old position is gone with the records, so the dataset starts over at the beginning.
  First();
}

std::int32_t TEngineTable::GetLastAutoIncValue() {
  std::int32_t value = 0;
  WithCursor(
      [&](TDataCursor& cursor) {
        // Active when the table is open and lends its cursor. A closed table gives a cursor that
        // was never opened (the `false` below), which is asked directly, without the bracket.
        if (cursor.Active()) {
          // Another user's appends count: the header is read afresh.
          TCursorReadBracket bracket(cursor, true);
          value = cursor.GetLastAutoIncValue();
        } else {
          value = cursor.GetLastAutoIncValue();
        }
      },
      false);
  return value;
}

void TEngineTable::CreateTable(const std::vector<TEngineIndexDef>& indexes) {
  CheckInactive();
  TCreateTableParams params;
  // Fields and indexes are fully converted before the cursor is made, so a bad definition raises
  // its error while an existing table is still untouched.
  for (const TFieldDef& def : FieldDefs()) params.fields.push_back(FieldDescOf(def));
  std::uint8_t secondary = 0;
  for (const TEngineIndexDef& index : indexes) {
    std::vector<std::uint16_t> numbers;
    for (const std::string& name : SplitFieldNames(index.Fields)) {
      const int position = FieldDefs().IndexOf(name);
      if (position < 0) DatabaseErrorFmt(kSFieldNotFound, {name});
      // An index refers to fields by FieldNo, not by position in the list: a field at position 0
      // with FieldNo 1 goes in as 1.
      numbers.push_back(static_cast<std::uint16_t>(FieldDefs()[position].FieldNo));
    }
    TEngineIndexDesc desc =
        MakeIndexDesc(index.Name, numbers, (index.Options & kIndexUnique) != 0,
                      (index.Options & kIndexDescending) != 0, (index.Options & kIndexCaseInsensitive) != 0);
    desc.Compression = index.Compression;
    if (index.Options & kIndexPrimary) {
      desc.Unique = 1;
      // The primary index has a slot of its own and does not count as secondary; if several are
      // marked primary, the last one replaces the others.
      params.indexes[kPrimaryIndexSlot] = desc;
    } else {
      if (secondary >= kMaxSecondaryIndexes)
        SignalEngineError(ENGINE_INVALIDINDEXNAME, {.table = table_name_, .index = index.Name});
      // Incremented first, so secondary indexes fill slots 1, 2, 3 and so on, and `secondary` ends
      // up as their count.
      params.indexes[++secondary] = desc;
    }
  }
  params.secondary_index_count = secondary;
  // An existing table of this name is replaced, so a caller who wants to keep it must ask Exists()
  // first.
  params.overwrite = true;
  // The cursor stays closed, as there may be no table to open yet, but is set exclusive.
  WithCursor([&](TDataCursor& cursor) { engine::CreateTable(cursor, params); }, false, true);
}

void TEngineTable::DeleteTable() {
  CheckInactive();
  WithCursor([](TDataCursor& cursor) { engine::DeleteTable(cursor); }, false, true);
}

bool TEngineTable::Exists() {
  // An open table is its own proof, so the folder is not asked.
  if (Active()) return true;
  bool exists = false;
  // The cursor is not opened, so a missing table leads to false rather than to an error from
  // opening it. A missing table name still raises one, in NewCursor.
  WithCursor([&](TDataCursor& cursor) { exists = cursor.Directory().TableExists(table_name_, false); },
             false);
  return exists;
}

}  // namespace engine
