// The remote backend of a cursor: the table is open on the database server
// and each operation goes there as a request through the session's client
// (cursor_backend.h). The requests and their wire forms are in
// remote_cursor_*.cpp; this class keeps what the replies leave on the
// client: the server cursor's handle, the key and counts of its last
// position, the kept block of records and the state of the blob twins.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor_backend.h"

namespace engine {

namespace remote {
class TRemoteClient;
class TParamReader;
}  // namespace remote

// What a positioning of a remote cursor is to bring along
// (TDataCursor::WantRowsAround): `count` rows from `before` rows above the
// record it arrives on; count < 0: nothing.
struct TRowsAroundWish {
  std::int32_t before = 0;
  std::int32_t count = -1;
};

class TRemoteCursorBackend final : public TCursorBackend {
 public:
  explicit TRemoteCursorBackend(TDataCursor& cursor) : cursor_(cursor) {}
  ~TRemoteCursorBackend() override;
  // The key of a table among a session's kept states and opens made ahead:
  // the database's handle, the memory flag, the name in capitals.
  static std::string StateKey(std::uint32_t database_handle, bool in_memory, std::string_view table_name);

  bool IsRemote() const override { return true; }
  void Create(bool no_create) override;
  void Destroy() noexcept override;
  void Destroying() noexcept override;
  void AttachTable(bool already_open) override;
  void FinishOpen() override;
  void DetachTable(bool discard) override;
  std::unique_ptr<TDataCursor> Clone() override;
  void Refresh() override;
  void SetSuppressAutoInc(bool value) override;
  void LoadTextIndexParams() override;
  std::array<std::uint8_t, kDataHeaderSize> ClosedDataHeader() override;
  std::optional<TStoredHeaders> ClosedDataHeaders(const std::vector<std::string>& tables) override;
  void FieldDefsReplaced() override;
  void BeginRead() override;
  bool BeginReadLocked() override;
  bool SyncIfChanged() override;
  void RecordLocked(bool changed) override;
  void UnlockRecord(std::int32_t record_no) override;
  void LockForRead() override;
  void UnlockForRead() override;
  void BeginWrite() override;
  void EndWrite() override;
  void FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                   bool blobs_changed) override;
  void SetIndexName(std::string_view name) override;
  void SetIndexNumber(std::uint8_t number) override;
  void AddIndex(const TEngineIndexDesc& definition, std::uint8_t option) override;
  void DeleteIndex(std::string_view name, int slot, bool remove) override;
  bool FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest,
               std::uint8_t partial_length, std::uint8_t* record_out) override;
  void SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields, const std::uint8_t* end,
                std::int32_t end_fields) override;
  void ResetRange() override;
  void BookmarkKey(std::uint8_t* bookmark) const override;
  bool SetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised) override;
  void KeepPlace(TKeptCursorPlace& place) const override;
  bool ReturnToPlace(const TKeptCursorPlace& place) override;
  void SetToBegin() override;
  void SetToEnd() override;
  TEngineErrorCode GetNextRecord(std::uint8_t* record) override;
  TEngineErrorCode GetFirstRecord(std::uint8_t* record) override;
  TEngineErrorCode GetPriorRecord(std::uint8_t* record) override;
  TEngineErrorCode ReadRecordBlock(std::int32_t& count, std::uint8_t* records) override;
  TEngineErrorCode ReadRecordBlockFromBegin(std::int32_t& count, std::uint8_t* records) override;
  bool SetToRecordNumber(std::int32_t record_number) override;
  bool ReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count, std::uint8_t* records) override;
  bool TakeRowsAround(std::int64_t& first, std::int32_t& count, std::vector<std::uint8_t>& records) override;
  TEngineErrorCode SetToCursor(TDataCursor& other) override;
  std::int32_t GetRecordNumber() const override;
  std::int32_t GetPhysicalRecordNumber() const override;
  std::int32_t GetRecordCount() const override;
  TEngineErrorCode GetCurrentRecord(std::uint8_t* record, bool lock) override;
  TEngineErrorCode CloneCurrentRecord(std::uint8_t* record) override;
  void AppendRecord(std::uint8_t* record, bool reposition) override;
  void ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) override;
  bool ModifyRecordAsRead(const std::uint8_t* read, std::uint8_t* record, bool reposition) override;
  void DeleteRecord(const std::uint8_t* record, bool reposition) override;
  void CancelRecord() override;
  void RefreshRecordSets() override;
  void RefreshRecordSetsForRecord(const std::uint8_t* record) override;
  void RemoveRecordFromSets(std::int32_t record_no) override;
  void FilterAdded(TFilter& filter) override;
  bool AddsActiveFilter(const TFilter& filter) const override;
  void FilterAddedActive(TFilter& filter) override;
  void FilterDropped(std::int32_t handle, std::size_t from) override;
  void SettleFilters() override;
  void FilterActivated(TFilter* filter) override;
  void FilterDeactivated(TFilter* filter, std::size_t from) override;
  void ChangeFilterExpression() override;
  TEngineErrorCode OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table,
                            bool engine_open, std::int32_t& size, bool server_opened) override;
  TEngineErrorCode BlobFreed(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open,
                             const TBlobBuffer& buffer) override;
  void BlobDropped(std::int32_t handle) override;
  void BlobsDropped(bool all, bool freed, bool server_freed) override;
  TEngineErrorCode CompleteBlob(TBlobBuffer& buffer, bool changing) override;
  bool WriteChangedBlobs() override;

  // The remote backend of `cursor` (a cursor of a remote session).
  static TRemoteCursorBackend& Of(TDataCursor& cursor);

  // The server-side cursor's handle (0 before CREATECURSOR).
  std::uint32_t Handle() const { return remote_handle_; }

  // Every cursor request goes through these (remote_cursor_exchange.cpp):
  // RemoteStart checks the connection and begins request `code`;
  // RemoteWritePosition writes the position prefix (handle, the current key
  // as last reported, BOF, EOF); RemoteExchange ends the request, sends it,
  // answers the server's callbacks until the final reply arrives and raises
  // that reply's error, then returns the reply's parameters;
  // ReadCursorPosition reads a reply's position block into the remote state.
  remote::TRemoteClient& RemoteStart(std::uint16_t code) const;
  // `with_handle` false: the key, BOF and EOF alone (a request that named
  // the cursor already).
  void RemoteWritePosition(remote::TRemoteClient& client, bool with_handle = true) const;
  remote::TParamReader& RemoteExchange(remote::TRemoteClient& client);
  void ReadCursorPosition(remote::TParamReader& reply);
  // The same from the bytes of a position block laid out as the server
  // writes it (every parameter of its usual width): the bytes it took, or 0
  // when `bytes` do not start so (then nothing was read, and
  // ReadCursorPosition says what is wrong).
  std::size_t ReadPlainCursorPosition(std::span<const std::uint8_t> bytes);
  // What a position block says, and its taking into the remote state.
  struct TPositionBlock {
    std::int32_t logical = 0;
    std::int32_t physical = 0;
    std::int32_t view_count = 0;
    std::int32_t slots = 0;
    std::int32_t last_auto_inc = 0;
    double last_update = 0;
    std::int32_t record_count = 0;
    std::span<const std::uint8_t> key;
    bool bof = false;
    bool eof = false;
  };
  void TakeCursorPosition(const TPositionBlock& block);
  // Begins table request `code` with the cursor's handle, table name and
  // in-memory flag. The senders of the table requests (create, delete,
  // rename, empty, restructure, optimize, verify: client_tables.h) use it
  // and the exchange.
  remote::TRemoteClient& RemoteStartTableRequest(std::uint16_t code) const;

 private:
  // The width of the key in a position prefix: 4 in physical order, else
  // the current index's key size.
  std::uint16_t RemoteKeySize() const;
  // Answers one server callback (kind first) of a request in progress;
  // false when the kind needs no answer. A handler's exception is kept in
  // `failure` (the request runs on; the caller raises it afterwards).
  bool AnswerServerCallback(remote::TRemoteClient& client, std::exception_ptr& failure);
  // The open block (table state when present, position block, index
  // number) of an OPENCURSOR or CLONECURSOR reply.
  // `offered`: the request carried a kept state's stamp (or none), so the
  // state comes with its flag (the open block in remote_cursor_lifecycle.cpp).
  // `state_present`: whether the state is there, when the reply says so
  // itself (QUERYBLOCK); -1: as the counts of cursors say.
  void ReadOpenBlock(remote::TParamReader& reply, bool offered = false, int state_present = -1);
  // The key of this cursor's table among the session's kept states.
  std::string KeptStateKey() const;
  // The open table's reader of `reply`: each read takes the next parameter,
  // which must be exactly as long as asked.
  static std::function<void(void* buffer, std::uint32_t size)> ExactReader(remote::TParamReader& reply);
  // The rows around a position (TDataCursor::WantRowsAround, from 3.36;
  // remote_cursor_navigation.cpp): the cursor's wish, taken (and so
  // cleared) by the positioning it goes with; count < 0: none.
  TRowsAroundWish TakeRowsAroundWish();
  // Ends the positioning request being built with the wish, when there is
  // one and the server takes it: true when it went.
  bool WriteRowsAroundWish(remote::TRemoteClient& client, const TRowsAroundWish& wish);
  // Reads what the reply adds for the wish: the record the cursor arrived
  // on (kept as record_back_) and the rows (kept in rows_around_).
  void ReadRowsAround(remote::TParamReader& reply, const TRowsAroundWish& wish);
  struct TRowsAround {
    bool held = false;
    std::int64_t first = 0;
    std::int32_t count = 0;
    std::vector<std::uint8_t> records;
    std::uint64_t requests = 0;  // own_requests_ when they came
  };
  TRowsAround rows_around_;
  // The requests begun through this cursor (RemoteStart counts them).
  mutable std::uint64_t own_requests_ = 0;
  // Navigation (remote_cursor_navigation.cpp).
  void RemoteSetToBegin();
  void RemoteSetToEnd();
  bool RemoteSetToRecordNumber(std::int32_t record_number, const TRowsAroundWish& wish = {});
  TEngineErrorCode RemoteSetToCursor(TDataCursor& other);
  TEngineErrorCode RemoteReadRecordBlock(std::int32_t& count, std::uint8_t* records);
  bool RemoteReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count, std::uint8_t* records);
  // GETNEXTRECORD / GETPRIORRECORD served from the kept block of record
  // elements; a new request only when the block is used up or another
  // recorded request came between.
  TEngineErrorCode RemoteStep(bool forward, std::uint8_t* record);
  // One record element of the kept block read straight from its bytes
  // when laid out as the server writes it: the bytes it took, or 0 (then
  // RemoteStep reads it parameter by parameter).
  std::size_t ReadPlainElement(std::span<const std::uint8_t> bytes);
  // Requests that leave a kept record block usable.
  static bool KeepsRecordBlock(std::uint16_t code);

  // Records (remote_cursor_records.cpp). The server runs the locks, the
  // change test and the writes; the client keeps its lock marks in step.
  TEngineErrorCode RemoteGetCurrentRecord(std::uint8_t* record, bool lock);
  // The record that came back with a lock or a post (record_back_): kept
  // from `reply` (the record after `result`), and served into `record`
  // when no request went since; either way no longer kept.
  void KeepRecordBack(remote::TParamReader& reply, TEngineErrorCode result);
  bool TakeRecordBack(std::uint8_t* record, TEngineErrorCode& result);
  TEngineErrorCode RemoteCloneCurrentRecord(std::uint8_t* record);
  void RemoteAppendRecord(std::uint8_t* record, bool reposition);
  // `read` (servers from kLockAtPostServerVersion on): the record as the
  // caller read it; the server locks and tests it before the write.
  void RemoteModifyRecord(std::uint8_t* record, bool unlock, bool reposition, const std::uint8_t* read = nullptr);
  void RemoteDeleteRecord(const std::uint8_t* record, bool reposition);
  void RemoteCancelRecord();
  void RemoteFinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                         bool blobs_changed);
  void RemoteUnlockRecord(std::int32_t record_no);
  // The changed blob values that travel inside an append or modify, and
  // those that go to the server ahead of it.
  void RemoteWriteRecordBlobs(remote::TRemoteClient& client);
  void SendBlobsAhead();

  // Indexes, keys, ranges and bookmarks (remote_cursor_keys.cpp). With a
  // `number` (0-255) the index is selected by number, physical order too.
  void RemoteSetIndexName(std::string_view name, int number = -1);
  // `key`: KeySize bytes, built on the client from a record when needed.
  bool RemoteFindKey(const std::uint8_t* key, std::int32_t field_count, bool nearest,
                     std::uint8_t partial_length, std::uint8_t* record_out);
  void RemoteSetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                      const std::uint8_t* end, std::int32_t end_fields);
  void RemoteResetRange();
  bool RemoteSetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised,
                           const TRowsAroundWish& wish = {});
  void RemoteAddIndex(const TEngineIndexDesc& definition, std::uint8_t option);
  // `slot`: the index's number in the client's copy of the definitions.
  void RemoteDeleteIndex(std::string_view name, int slot, bool remove);
  // A reply's current index number becomes the client's current index
  // (range cleared, definition loaded unless physical order).
  void TakeRemoteIndex(std::uint8_t number);

  // Blobs (remote_cursor_blobs.cpp). The buffers live on the client; the
  // server keeps a twin of each under the handle it chose, which the client
  // buffer takes too.
  // OPENBLOB for a value the server has not opened (else the value is read
  // from the current reply); 0 or the server's result.
  TEngineErrorCode RemoteOpenBlob(const TEngineFieldDesc& definition, std::uint16_t field, std::uint8_t* record,
                                  std::uint8_t mode, bool by_table, bool engine_open, bool server_opened,
                                  std::int32_t& size);
  // FREEBLOB for the last holder of `buffer` (the field names the twin).
  TEngineErrorCode RemoteFreeBlob(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open,
                                  const TBlobBuffer& buffer);
  // FREEALLBLOBS, unless the server freed its twins itself.
  void RemoteFreeAllBlobs(bool all);
  // The changed values into the APPENDRECORD or MODIFYRECORD request being
  // built (see WriteChangedBlobs). Changed stays set until the reply came:
  // FreeAllBlobs with server-freed (after the post) clears it.
  bool RemoteWriteChangedBlobs();
  // Before an APPENDRECORD or MODIFYRECORD request is begun: changed values
  // longer than one inline piece go ahead to their twins with PUTBLOB.
  void RemoteSendBlobsAhead();
  // After a reply whose record names blobs the server opened for it (a
  // cloned record): each such field of the cursor's list becomes a client
  // buffer, its value read from the reply.
  void RemoteOpenServerBlobs(std::uint8_t* record);
  // Before a value is used: the rest of it when it arrived in part (GETBLOB
  // pieces); `changing` also withdraws a value sent ahead. 0 or the
  // server's result.
  TEngineErrorCode RemoteCompleteBlob(TBlobBuffer& buffer, bool changing);
  void RemoteForgetBlob(std::int32_t handle);

  // Filters (remote_cursor_filters.cpp).
  // `activate`: active at once (ADDEXPRFILTER from 3.29).
  void RemoteAddFilter(TFilter& filter, bool activate = false);
  // Takes an add's reply: the handle, the level and, made active, the
  // position and the first row when asked for.
  void TakeAddedFilter(TFilter& filter, bool activate, bool first_row, remote::TParamReader& reply);
  void RemoteDropFilter(std::int32_t handle);
  void RemoteActivateFilter(std::int32_t handle);
  void RemoteDeactivateFilter(std::int32_t handle);
  void RemoteChangeFilterExpression();
  // The reply of an ADDEXPRFILTER held for a later exchange
  // (TRemoteClient::Hold): as RemoteAddFilter takes it, when `filter` is
  // still the cursor's; a failure is kept for the cursor's next read.
  void TakeHeldFilter(const TFilter* filter, std::uint16_t code, std::span<const std::uint8_t> reply);
  // Sends what the client holds when some of it is this cursor's.
  void SendHeld() const;
  // Sends DROPFILTER, ACTIVATEFILTER or DEACTIVATEFILTER for filter
  // `handle` (0: every filter) and takes the server's new position.
  void RemoteFilterChange(std::uint16_t code, std::int32_t handle);
  // The answer to the server's question about one record (callback kind 1):
  // the cursor's first callback filter decides; false when it has none.
  bool RemoteFilterRecord(const std::uint8_t* record, std::int32_t value);

  // A query's cursor (TDataCursor::QueryRead; remote_cursor_query.cpp).
  // The open held back when the session has the table open already (its
  // layout cannot change meanwhile): true when held.
  bool DeferOpen();
  // An expression filter held back for the first block: true when held.
  bool DeferFilter(TFilter& filter);
  // The held-back filter while it is still the cursor's, else nullptr.
  TFilter* DeferredFilter() const;
  // Sends what was held back (OPENCURSOR, then ADDEXPRFILTER) before
  // another request goes.
  void SendDeferred();
  // The held-back open is no longer held (sent, or never to be): the table
  // counts it as the server's again.
  void ReleaseHeldOpen() noexcept;
  // The first block from the start in one QUERYBLOCK request, with what was
  // held back; the rest of the block as READRECORDBLOCK would read it.
  TEngineErrorCode RemoteQueryBlock(std::int32_t& count, std::uint8_t* records);
  // Reads a record block reply (result, position block, count read, the
  // records) into `records` from record `done` on, of at most `left`
  // records; `read` says how many came.
  TEngineErrorCode TakeRecordBlock(remote::TParamReader& reply, std::int32_t left, std::int32_t done,
                                   std::uint8_t* records, std::int32_t& read);
  // The fields of a record block (TDataCursor::BlockFields;
  // remote_cursor_block_fields.cpp): appends the ranges of the chosen
  // fields to the block request being built, when the server takes them
  // and they save something, and notes them for the reply (block_ranges_;
  // empty: whole records).
  void WriteBlockRanges(remote::TRemoteClient& client);
  // Lays out `record` whole from the ranges' bytes at `from`.
  void SpreadBlockRecord(const std::uint8_t* from, std::uint8_t* record) const;
  std::vector<std::uint8_t> block_ranges_;
  std::size_t block_wire_size_ = 0;

  // The lifecycle requests (remote_cursor_lifecycle.cpp).
  void RemoteCreate();
  void RemoteDestroy() noexcept;
  void RemoteOpen(bool already_open);
  // OPENCURSOR (or the open made ahead for this cursor).
  void RemoteSendOpen();
  // Takes the open made ahead for this cursor, when one fits (true), or
  // frees those of its table that do not (client_open_ahead.cpp).
  bool TakeOpenAhead();
  void RemoteClose() noexcept;
  std::unique_ptr<TDataCursor> RemoteClone();
  void RemoteRefresh();
  void RemoteSetSuppressAutoInc(bool value);
  void RemoteLoadTextIndexParams();
  std::array<std::uint8_t, kDataHeaderSize> RemoteGetDataHeader();

  TDataCursor& cursor_;
  std::uint32_t remote_handle_ = 0;
  // The server cursor is not made yet: the open makes it (OPENCURSOR with
  // handle 0, from 3.28), any other request first with CREATECURSOR.
  // Mutable: RemoteStart, which every request passes, makes it.
  mutable bool create_pending_ = false;
  // The cursor is being destroyed and FREECURSOR follows its close: the
  // server closes the cursor it frees, so the close sends nothing.
  bool free_follows_ = false;
  // At its close the cursor was the session's only hold of its table (or
  // an exclusive one): its close or free goes at once, so that the table
  // is free for other sessions when the close returns. Otherwise they wait
  // for the next request (client_batch.cpp).
  bool held_table_alone_ = false;
  // The FREECURSOR closes the cursor on the server (its close sent
  // nothing): only then may it have to go at once; the free of a cursor
  // closed before always waits for the next request.
  bool free_closes_ = false;
  // Sends the close or free built now or with the next request.
  void SendCloseOrFree(remote::TRemoteClient& client);
  // The key and view count of the last position the server reported.
  std::vector<std::uint8_t> remote_key_;
  std::int32_t remote_record_count_ = 0;
  // The index number of the open block, made current when the open ends.
  std::uint8_t remote_open_index_ = 0;
  // The first record from the start that an open made ahead brought, as an
  // element of GETNEXTRECORD's reply; good until the cursor's next request
  // (RemoteStart drops it).
  mutable std::vector<std::uint8_t> first_element_;
  // Requests of this cursor the client holds (an active filter's add with
  // its first row), and the failure of one, raised by the cursor's next
  // read of its first record or next request.
  mutable int held_ = 0;
  mutable std::exception_ptr held_failure_;
  // The record where the cursor stands that its last lock or post brought
  // (remote_cursor_records.cpp), its result and the session's request count
  // then; good until the cursor's next request or move.
  mutable std::vector<std::uint8_t> record_back_;
  TEngineErrorCode record_back_result_ = 0;
  std::uint64_t record_back_requests_ = 0;
  // The frame of the last record-block reply (header and decoded body) in
  // kept_reply_[0, kept_end_) (the buffer keeps its size for the replies to
  // come), where its next unread element begins (at its end: none left);
  // the code of the last request recorded by RemoteExchange.
  std::vector<std::uint8_t> kept_reply_;
  std::size_t kept_end_ = 0;
  std::size_t kept_position_ = 0;
  std::uint16_t last_request_code_ = 0xFFFF;
  // A query's cursor: its open and its filter held back for the first
  // block's request (mutable: RemoteStart, which every other request
  // passes, sends them first); the server freed its cursor (with the last
  // block, or when the first block's request failed) and holds nothing of
  // it: the close, free and filter drops send nothing.
  mutable bool open_deferred_ = false;
  mutable TFilter* deferred_filter_ = nullptr;
  bool server_gone_ = false;
  // Full record blocks in a row of one direction (RemoteStep), and the
  // records the last step request asked for.
  std::uint32_t full_blocks_ = 0;
  std::int32_t scan_block_ = 1;
  // The session's writes when the kept block came (SessionWrites: the
  // requests that change records, whatever cursor sent them).
  std::uint64_t kept_writes_ = 0;
  std::uint64_t SessionWrites() const;
  // A walk's kept block outlives the lock and the post of the record the
  // walk stands on when that record stays where it was in the view: the
  // records after it are served as they were read (remote_cursor_records.cpp).
  // Their table counts are older than the write's, and are not taken
  // (counts_newer_than_block_) until the next reply.
  struct TKeptWalk {
    std::size_t position = 0;
    std::uint16_t code = 0;
    std::vector<std::uint8_t> key;
    std::int32_t view_count = 0;
  };
  TKeptWalk NoteKeptWalk() const;
  void ResumeKeptWalk(const TKeptWalk& walk);
  bool counts_newer_than_block_ = false;
  // Per open buffer: how its field was named at open (the twin is addressed
  // the same way), how many bytes of the value have arrived, and whether
  // the changed value already went to the twin.
  struct TRemoteBlobState {
    std::int32_t handle = 0;
    std::uint16_t field = 0;
    bool by_table = false;
    std::int32_t loaded = 0;
    bool sent_ahead = false;
  };
  std::vector<TRemoteBlobState> remote_blobs_;
};

}  // namespace engine
