// The generic dataset: a current row over rows that a concrete dataset
// (a table of the engine, an in-memory table) keeps, with states, editing,
// fields, searches, bookmarks, events and the notifications that bound
// controls and grids listen to (data_source.h).
//
// States: inactive (closed) -> Open -> browse; Edit -> edit, Append/Insert ->
// insert; Post or Cancel -> browse; Close -> inactive. While OnCalcFields
// runs the state is calc (calculated fields may be written, data fields not).
//
// Position: the current row is one of the visible rows (those the current
// order and filter give), or none when there is none. Eof is true after
// Last, after a Next that found no further row and on an empty dataset; Bof
// likewise after First, a Prior that found no earlier row, and when empty.
//
// Pending edits: a move, Append, Insert and Refresh first post a row left in
// edit or insert state when it was modified, and cancel it otherwise. Close
// drops a pending edit. Edit on an empty dataset inserts.
//
// Events are plain assignable members: callers save, clear and put them back
// around bulk work. AfterScroll fires after every change of the current row
// (moves, a found Locate, Append and Insert, Delete, switching the filter
// on an open dataset), also while controls are disabled; DisableControls only
// holds back the notifications of data sources and links.
//
// Calculated and lookup fields are recomputed whenever a row is read and, in
// edit or insert state, whenever a field of the row is written.
//
// A concrete dataset supplies the rows through the protected Internal...
// functions; nothing else of this class needs to know where rows live.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/datasets/db_values.h"
#include "engine/sql/datasets/fields.h"

namespace engine {

class TDataSource;

enum class TDataSetState : std::uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// What an error handler (OnEditError, OnPostError, OnDeleteError) wants done:
// raise the error (the default), end silently with EAbort, or try again.
enum class TDataAction : std::uint8_t { daFail, daAbort, daRetry };

// Options of Locate; none: the whole value must equal, letter case included.
enum TLocateOption : unsigned {
  loCaseInsensitive = 1,
  loPartialKey = 2,  // a text key matches every text that starts with it
};
using TLocateOptions = unsigned;

// The notifications a dataset gives its data sources (data_source.h).
enum class TDataEvent : std::uint8_t {
  deActiveChange,   // opened or closed
  deStateChange,    // browse, edit, insert
  deDataSetChange,  // rows or their order changed, re-read everything
  deDataSetScroll,  // the current row moved (distance in the argument)
  deRecordChange,   // a value of the current row changed (the field, or all)
  deUpdateData,     // controls: write pending edits into the fields now
};

class TDataSet {
 public:
  using TNotifyEvent = std::function<void(TDataSet&)>;
  using TErrorEvent = std::function<void(TDataSet&, const EDatabaseError&, TDataAction&)>;

  TDataSet();
  // A concrete dataset closes itself in its own destructor (Close needs its
  // Internal... functions). Detaches every data source.
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  // A name for messages and debugging.
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  // ---- Opening and state
  void Open();   // nothing when open
  void Close();  // nothing when closed; drops a pending edit
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool value) { value ? Open() : Close(); }
  TDataSetState State() const { return state_; }

  // ---- Navigation (each raises on a closed dataset)
  void First();
  void Last();
  void Next();
  void Prior();
  // Moves up to `distance` rows (negative: backwards); the rows moved.
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // True when closed or without visible rows (and not inserting).
  bool IsEmpty() const;
  // Visible rows (the current filter applies). Raises when closed.
  std::int64_t RecordCount() const;
  // 1-based place of the current row among the visible rows, 0 when there
  // is none or it is not known.
  std::int64_t RecNo() const;
  // Moves to the row at that 1-based place (a move: AfterScroll fires).
  void SetRecNo(std::int64_t rec_no);

  // ---- Editing
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Re-reads the rows from the storage, staying on the current row when it
  // still exists. Posts or cancels a pending edit first.
  void Refresh();
  // The current row has unposted changes.
  bool Modified() const { return modified_; }
  // Posts a modified pending edit, cancels an unmodified one.
  void CheckBrowseMode();
  // Append (or Insert) with the values given to the fields in order (a
  // shorter list leaves the remaining fields NULL), then Post.
  void AppendRecord(const std::vector<TValue>& values);
  void InsertRecord(const std::vector<TValue>& values);
  // Asks bound controls to write their pending edits into the fields.
  void UpdateRecord();

  // ---- Fields
  TFieldDefs& FieldDefs() { return field_defs_; }
  const TFieldDefs& FieldDefs() const { return field_defs_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index) const;
  // Letter case ignored; null when absent.
  TField* FindField(std::string_view name) const;
  // "Field '%s' not found" when absent.
  TField& FieldByName(std::string_view name) const;
  // Adds a persistent field (calculated, lookup, or a data field chosen ahead
  // of opening); only while closed. When a dataset has persistent data
  // fields, opening binds them to the columns of the same names and creates
  // no others; otherwise it creates one field per column, ahead of the
  // persistent calculated and lookup fields. Fields live as long as the
  // dataset: reopening with the same columns keeps the same TField objects.
  TField& AddField(std::string_view name, TFieldType type, int size = 0,
                   TFieldKind kind = TFieldKind::fkData);
  TField& AddLookupField(std::string_view name, TFieldType type, int size, TLookupSpec spec);
  // Removes every field; only while closed.
  void ClearFields();

  // ---- Searching
  // `key_fields`: one field name or several separated by ";", with as many
  // values. Found: the first matching row in the current order becomes
  // current (AfterScroll fires) and the result is true; not found: false and
  // the current row stays. Posts or cancels a pending edit first.
  bool Locate(std::string_view key_fields, const std::vector<TValue>& values, TLocateOptions options = 0);
  bool Locate(std::string_view key_fields, const TValue& value, TLocateOptions options = 0);
  // The value of `result_field` in the first visible row whose key fields
  // equal the values exactly; NULL when none. Never moves the current row,
  // never fires events (OnCalcFields aside). Raises when closed.
  virtual TValue Lookup(std::string_view key_fields, const std::vector<TValue>& values,
                        std::string_view result_field);

  // ---- Bookmarks
  // The current row's bookmark; empty when there is none.
  TBookmark GetBookmark() const;
  // Moves to the row ("Record not found" when it is gone or hidden by the
  // filter); a move: AfterScroll fires.
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark);

  // ---- Filter
  // The filter text is handed to the concrete dataset, which applies it
  // while Filtered is true (a table: the engine's filter language). Both
  // stay on the dataset across Close and Open. Changing either on an open
  // dataset re-applies the filter and moves to the first row.
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string_view text);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool value);
  // The filter in force applied anew, as a change of either does: the
  // storage selects its rows again from what the session sees (Refresh
  // brings what other sessions wrote) and the first row is current.
  // Nothing when the dataset is closed or not filtered.
  void ReapplyFilter();
  // Within a TFilterGroup (filter_group.h) the move to the first row waits
  // for the group's Finish.

  // ---- Bound controls
  // Counted; notifications to data sources are held back until the count
  // is back to zero, then one data-set change (and an activity or state
  // change when one happened) is sent.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // ---- Reading rows for a grid
  // Row `n` (0-based, in the current order and filter) with its calculated
  // and lookup fields, without moving the current row and without firing
  // events other than OnCalcFields for that row. False when there is no
  // row `n` or the dataset is closed.
  bool ReadRow(std::int64_t n, TRecordBuffer& row);
  // The same for a reader that uses only `fields` of the row (a grid's
  // columns): a dataset may leave the row's other data fields NULL.
  bool ReadRow(std::int64_t n, TRecordBuffer& row, const std::vector<const TField*>& fields);
  // The rows a grid over the dataset shows at once, as the grids tell it
  // (the most any told; 0: none told). A dataset whose rows come from a
  // server may bring that many rows on each side of the row it moves to
  // with the move, for the grid that follows it to show them.
  int RowsShown() const { return rows_shown_; }
  void ShowsRows(int rows) { rows_shown_ = std::max(rows_shown_, rows); }

  // ---- Events
  TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TNotifyEvent OnNewRecord, OnCalcFields;
  TErrorEvent OnEditError, OnPostError, OnDeleteError;
  // Recompute calculated fields on every field write in edit or insert.
  bool AutoCalcFields = true;

  // ---- For fields and data sources
  // The buffer the fields read: the current row, a row being edited, or the
  // row that OnCalcFields or a row reader is working on. Null when there is
  // none.
  const TRecordBuffer* ActiveBuffer() const { return active_; }
  // A field of the active buffer was written (Store checked the state).
  void FieldChanged(TField& field);

 protected:
  // ---- What a concrete dataset supplies. The base calls these only while
  // the dataset is open (InternalInitFieldDefs also while closed).

  // Fills FieldDefs() from the storage.
  virtual void InternalInitFieldDefs() = 0;
  // Opens the storage (the field definitions are filled on return) and
  // applies Filter()/Filtered(); closes it.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Moves among the visible rows. False when there is no such row, leaving
  // the position as it was (First/Last: there are no visible rows).
  virtual bool InternalFirst() = 0;
  virtual bool InternalLast() = 0;
  virtual bool InternalNext() = 0;
  virtual bool InternalPrior() = 0;
  // Copies the data fields of the current row into `buffer` (sized to the
  // field list; a data field f goes to buffer[f.Index()], taken from the
  // storage's column f.FieldNo()).
  virtual void InternalReadRecord(TRecordBuffer& buffer) = 0;
  // The same for visible row `n` (0-based) without moving; false when none.
  virtual bool InternalReadRow(std::int64_t n, TRecordBuffer& buffer) = 0;
  // The same where only `fields` are used (as made: the whole row).
  virtual bool InternalReadRowFields(std::int64_t n, TRecordBuffer& buffer, const std::vector<const TField*>& fields) {
    (void)fields;
    return InternalReadRow(n, buffer);
  }
  virtual std::int64_t InternalRecordCount() = 0;
  // 0-based place of the current row among the visible rows, -1 when none
  // or unknown; and the move there (false when there is no row `n`).
  virtual std::int64_t InternalGetRowIndex() = 0;
  virtual bool InternalGotoRow(std::int64_t n) = 0;
  virtual TBookmark InternalGetBookmark() = 0;
  // Makes the row current; false (position unchanged) when it is gone or not
  // visible.
  virtual bool InternalGotoBookmark(const TBookmark& bookmark) = 0;
  // Whether the row exists and is visible, without moving. The default goes
  // there and back.
  virtual bool InternalBookmarkValid(const TBookmark& bookmark);
  // Starts an edit of the current row (a locking storage locks it here and
  // may raise); the base re-reads the row afterwards.
  virtual void InternalEdit() {}
  // Ends an edit without writing (releases what InternalEdit took).
  virtual void InternalCancel() {}
  // Gives a new row its defaults (the buffer comes all NULL).
  virtual void InternalInitRecord(TRecordBuffer& buffer) { (void)buffer; }
  // Stores a new row; `append`: at the end rather than before the current
  // row, where the storage has no order of its own. The new row becomes
  // current; when the filter hides it, the row after its place does. False
  // when no row is visible.
  virtual bool InternalAddRecord(const TRecordBuffer& buffer, bool append) = 0;
  // Writes the current row (and releases what InternalEdit took). It stays
  // current, wherever the order now puts it; when the filter now hides it,
  // the next visible row (or the previous one) becomes current. False when
  // no row is visible.
  virtual bool InternalModifyRecord(const TRecordBuffer& buffer) = 0;
  // Deletes the current row (also one in edit: releases what InternalEdit
  // took); the next visible row becomes current, or the previous one when it
  // was the last. False when no row is left visible.
  virtual bool InternalDelete() = 0;
  // Brings the rows up to date with the storage, staying on the current
  // row when it still exists. False when no row is visible.
  virtual bool InternalRefresh() = 0;
  // Filter() or Filtered() changed on the open dataset: apply them.
  virtual void InternalFilterChanged() {}
  // Finds the first visible row (in the current order) that matches and
  // makes it current; false, position unchanged, when none. The default
  // walks the rows; a storage with indexes may do better.
  virtual bool InternalLocate(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                              TLocateOptions options);

  // ---- Helpers for concrete datasets

  // Whether `row` matches the Locate keys (values already converted with
  // the fields' Convert).
  static bool RowMatches(const TRecordBuffer& row, const std::vector<TField*>& fields,
                         const std::vector<TValue>& values, TLocateOptions options);
  // The fields named in a ";"-separated list ("Field '%s' not found").
  std::vector<TField*> FieldList(std::string_view names) const;
  // After the storage's rows or order changed under an open dataset (a new
  // index order): re-reads the current row and tells the data sources.
  void Resync();
  // Raises kSDataSetClosed when closed, kSDataSetOpen when open.
  void CheckActive() const;
  void CheckInactive() const;
  // Runs the lookup and calculated fields of `buffer` (state calc while
  // OnCalcFields runs).
  void CalculateFields(TRecordBuffer& buffer);
  // Runs `test` while the fields read `row` (a storage's record filter
  // written against the fields); the current row is untouched.
  bool TestRow(TRecordBuffer& row, const std::function<bool(TDataSet&)>& test);

 private:
  friend class TField;
  friend class TFieldDefs;
  friend class TDataSource;
  friend class TFilterGroup;
  class TActiveBufferSwap;

  void BindFields();
  // Every field is one BindFields made for a column, and they match the
  // definitions one for one (name, type, size, order).
  bool SameDynamicFields() const;
  // The filter settings changed from `filter` and `filtered`: the storage
  // applies them, then AfterFilterChanged moves to the first row (within a
  // filter group, at its Finish).
  void FilterChanged(const std::string& filter, bool filtered);
  void AfterFilterChanged();
  bool HasComputedFields() const;
  void SetState(TDataSetState state);
  void ReadCurrent();
  void SetNoRow();
  void AfterMove(int distance);
  void DataEvent(TDataEvent event, TField* field = nullptr, int distance = 0);
  void Fire(const TNotifyEvent& event) {
    if (event) event(*this);
  }
  void CheckOperation(const std::function<void()>& operation, const TErrorEvent& handler);
  void BeginInsert(bool append);
  void CheckRequiredFields();
  std::vector<TValue> ConvertKeys(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                                  TLocateOptions options) const;

  std::string name_;
  TDataSetState state_ = TDataSetState::dsInactive;
  TFieldDefs field_defs_;
  std::vector<std::unique_ptr<TField>> fields_;
  TRecordBuffer current_;  // the current row, or the row being edited or inserted
  TRecordBuffer saved_;    // the row as it was before Edit
  TRecordBuffer* active_ = nullptr;
  bool has_row_ = false;
  bool bof_ = true;
  bool eof_ = true;
  bool modified_ = false;
  bool append_ = false;
  std::string filter_;
  bool filtered_ = false;
  // Joined to the thread's filter group, which moves it to its first row.
  bool in_filter_group_ = false;
  int rows_shown_ = 0;  // ShowsRows
  int disable_count_ = 0;
  bool event_held_ = false;
  bool was_active_ = false;  // activity and state when controls were disabled
  TDataSetState held_state_ = TDataSetState::dsInactive;
  std::vector<TDataSource*> sources_;
  int calc_depth_ = 0;
};

}  // namespace engine
