// The transaction journal: what makes the commit of one transaction over
// several tables one change on disk.
//
// Each table's flush of the commit runs under its own rollback journal
// (rollback_journal.h), whose header names the transaction journal. The
// transaction journal is made before the first table byte changes and
// lists the tables' journals; the commit writes every table, then removes
// it: that removal is the transaction's one commit point. Each table's
// journal then ends as a flush's does.
//
// A process that dies on the way leaves table journals behind. Whoever
// next opens or locks one of those tables for writing (any process, the
// server's too) judges that table's journal by the file it names: still
// there, the transaction never committed and the table is rolled back
// (every sibling's journal names the same file, which stays until no
// sibling's journal names it any more, so each of them is rolled back at
// its own next open); gone, the transaction committed and the journal is
// only ended. The byte layout is described at the top of
// transaction_journal.cpp, which writes it.
#pragma once

#include <string>
#include <vector>

namespace engine {

class TTransactionJournal {
 public:
  // `folder` (with its delimiter) holds the file; `table_journals` are the
  // journal files of the tables that may take part (as their table
  // journals are named). Nothing is made on disk yet.
  TTransactionJournal(std::string folder, std::vector<std::string> table_journals);
  // A file still there (an abandoned commit) stays for the recoveries.
  ~TTransactionJournal() = default;
  TTransactionJournal(const TTransactionJournal&) = delete;
  TTransactionJournal& operator=(const TTransactionJournal&) = delete;

  // The name a table journal at `table_journal` records: the file's own
  // name when both lie in one folder, else its full path. The first call
  // makes the file (with `sync` it reaches the disk, and so does its name,
  // before the call returns); raises when it cannot be written.
  std::string Reference(const std::string& table_journal, bool sync);
  // The commit point: the file is removed (with `sync` the removal reaches
  // the disk). Nothing when no table wrote. Raises when it cannot be
  // removed: the transaction then has not committed.
  void Commit(bool sync);
  // Every table that wrote is back as it was: the file goes (never
  // raising; a file left stays harmless).
  void Abandon() noexcept;
  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::vector<std::string> table_journals_;
  std::string name_;
  std::string path_;
  bool made_ = false;
};

// The transaction journal a table journal at `table_journal` names by
// `reference`, as a path.
std::string TransactionJournalPath(const std::string& table_journal, const std::string& reference);
// Whether the transaction journal at `path` is still there (its
// transaction did not commit).
bool TransactionJournalStands(const std::string& path);
// After the rollback of one of its tables: removes the transaction journal
// at `path` when no table journal it lists names it any more (each was
// rolled back, ended or never begun). A journal that cannot be read, or a
// list that cannot, keeps it. Never raises.
void TidyTransactionJournal(const std::string& path) noexcept;

}  // namespace engine
