// Transactions of a database: every open table takes part.
//
// A commit whose changes may reach more than one table's files is one
// change on disk: the tables' flushes name one transaction journal
// (storage/transaction_journal.h), whose removal commits them all. A
// commit that fails leaves nothing of the transaction: every table's
// flush is rolled back and its buffers dropped, and the transaction ends.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/transaction_journal.h"

namespace engine {

namespace {

// The folder part of a table journal's path, delimiter included.
std::string JournalFolder(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

void TDataDirectory::StartTransaction(bool no_request) {
  if (in_transaction_) return;
  if (IsRemote() && !no_request) session_.RemoteLink().StartTransaction(*this);
  try {
    for (const auto& table : tables_) table->StartTransaction();
  } catch (...) {
    for (const auto& table : tables_) {
      try {
        table->Rollback();
      } catch (...) {
      }
    }
    throw;
  }
  in_transaction_ = true;
}

void TDataDirectory::Commit(bool final_commit, bool flush, bool no_request) {
  if (IsRemote() && !no_request) session_.RemoteLink().Commit(*this, final_commit, flush);
  // The tables whose flush may write; one transaction journal for them
  // when there are several (a single table's flush is whole on its own).
  std::vector<TDataTable*> writers;
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) {
    if ((*it)->JoinsTransactionJournal()) writers.push_back(it->get());
  }
  std::optional<TTransactionJournal> transaction;
  if (writers.size() > 1) {
    std::vector<std::string> journals;
    for (TDataTable* table : writers) journals.push_back(table->RollbackJournalPath());
    transaction.emplace(JournalFolder(writers.front()->RollbackJournalPath()), std::move(journals));
  }
  std::exception_ptr failure;
  bool committed = false;
  try {
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->LockForCommit();
    if (transaction) {
      for (TDataTable* table : writers) table->JoinTransactionJournal(&*transaction);
    }
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->Commit(final_commit, flush);
    if (transaction) {
      for (TDataTable* table : writers) table->PrepareTransactionCommit(flush);
      transaction->Commit(flush || session_.StorageSettings().ForceBufferFlush);
    }
    committed = true;
  } catch (...) {
    failure = std::current_exception();
  }
  if (transaction) {
    if (committed) {
      for (TDataTable* table : writers) table->FinishTransactionCommit(flush);
    } else {
      bool undone = true;
      for (TDataTable* table : writers) undone = table->UndoTransactionCommit() && undone;
      // A table whose flush could not be undone keeps its journal, which
      // the transaction journal keeps naming as not committed.
      if (undone) transaction->Abandon();
    }
  }
  if (failure) {
    // Nothing of the transaction stays in any table's buffers either.
    EndTableTransactions([](TDataTable& table) { table.Rollback(); }, failure);
    std::rethrow_exception(failure);
  }
  EndTableTransactions([final_commit](TDataTable& table) { table.EndTransaction(final_commit); }, failure);
  if (failure) std::rethrow_exception(failure);
}

void TDataDirectory::Rollback(bool no_request) {
  if (IsRemote() && !no_request) session_.RemoteLink().Rollback(*this);
  std::exception_ptr failure;
  EndTableTransactions([](TDataTable& table) { table.Rollback(); }, failure);
  if (failure) std::rethrow_exception(failure);
}

void TDataDirectory::EndTableTransactions(const std::function<void(TDataTable&)>& end,
                                          std::exception_ptr& failure) {
  for (std::size_t i = tables_.size(); i-- > 0;) {
    TDataTable* table = tables_[i].get();
    try {
      end(*table);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    // Tables whose last cursor left during the transaction go now.
    if (table->OpenCount() == 0 && !table->InTransaction()) {
      try {
        ReleaseTable(table, true, false, false);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  in_transaction_ = false;
}

}  // namespace engine
