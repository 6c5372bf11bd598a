// Transactions of a database: every open table takes part.
#include <exception>

#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"

namespace engine {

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
  std::exception_ptr failure;
  try {
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->LockForCommit();
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->Commit(final_commit, flush);
  } catch (...) {
    failure = std::current_exception();
  }
  // Every table ends its part, also after a failure.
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
