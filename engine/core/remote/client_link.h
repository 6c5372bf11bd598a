// The remote client's link of a session (engine/core/remote_link.h): the
// session's transport and every request the core hands to the server. Made
// for each remote session by the maker client_link.cpp installs.
#pragma once

#include "engine/core/remote/client.h"
#include "engine/core/remote/client_admin.h"
#include "engine/core/remote_link.h"

namespace engine::remote {

class TClientLink final : public TRemoteLink {
 public:
  explicit TClientLink(TDataSession& session) : client_(session), administration_(client_, session) {}

  TRemoteClient& Client() { return client_; }

  // Connection and session (client_session.cpp).
  void Connect() override { client_.Connect(); }
  void CheckConnected() override { client_.CheckConnected(); }
  void Disconnect() override { client_.Disconnect(); }
  void Login() override { client_.Login(); }
  void Logout() override { client_.Logout(); }
  void SetEnding(bool ending) override { client_.SetEnding(ending); }
  // Opens made ahead (client_open_ahead.cpp).
  void OpenAhead(TDataDirectory& database, const std::vector<TOpenAheadTable>& tables) override;
  void DropOpensAhead() noexcept override;
  void SendSessionParams() override { client_.SendSessionParams(); }
  void AddPassword(std::string_view password) override;
  void RemovePassword(std::string_view password) override;
  void RemoveAllPasswords() override;
  std::uint32_t OpenDatabase(std::string_view database_name) override;
  void CloseDatabase(std::uint32_t handle) override;
  void GetUser(std::string_view user_name, std::string& text1, std::string& text2, bool& flag) override;

  // A database's requests (client_database.cpp).
  void GetTableNames(TDataDirectory& database, std::vector<std::string>& list) override;
  bool TableExists(TDataDirectory& database, std::string_view table_name, bool in_memory) override;
  void StartTransaction(TDataDirectory& database) override;
  void Commit(TDataDirectory& database, bool final_commit, bool flush) override;
  void Rollback(TDataDirectory& database) override;
  std::optional<std::vector<std::optional<std::int32_t>>> CountRecords(
      TDataDirectory& database, const std::vector<std::string>& tables) override;

  // Cursors and table operations (client_link.cpp; the requests in
  // client_tables.h).
  std::unique_ptr<TCursorBackend> NewCursorBackend(TDataCursor& cursor) override;
  void CreateTable(TDataCursor& cursor, const TCreateTableParams& params) override;
  void DeleteTable(TDataCursor& cursor) override;
  void RenameTable(TDataCursor& cursor, std::string_view new_name) override;
  void EmptyTable(TDataCursor& cursor) override;
  void BackupTableFiles(TDataCursor& cursor) override;
  bool RepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                   bool log_wanted, bool force_rebuild) override;
  void UpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted) override;
  TDataCursor::TRestructureResult RestructureTable(
      TDataCursor& cursor, const TDataCursor::TRestructureDefinition& definition) override;
  void OptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup) override;

  // The administration requests (client_admin.cpp).
  TRemoteAdministration* Administration() override { return &administration_; }

 private:
  TRemoteClient client_;
  TClientAdministration administration_;
};

// Installs the maker of TClientLink (done when the program starts; again
// does nothing).
void InstallRemoteClient();

}  // namespace engine::remote
