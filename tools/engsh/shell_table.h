// What the file-level shell commands need to open one table file on its own:
// an owning-table stand-in with the session defaults, no transaction and no
// other files of the table, and the support library for the command's length.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/storage/storage_settings.h"
#include "engine/core/storage/table_context.h"
#include "engine/files/support.h"

namespace engsh {

class TShellTable : public engine::TTableContext {
 public:
  explicit TShellTable(std::string name, bool encrypted = false) : name_(std::move(name)), encrypted_(encrypted) {}
  const std::string& TableName() const override { return name_; }
  const std::string& DatabaseName() const override { return database_; }
  const engine::TStorageSettings& Settings() const override { return engine::DefaultStorageSettings(); }
  bool TransactionLockHeld() const override { return false; }
  void SetWritten() override {}
  bool HasOwnPrimaryIndex() const override { return false; }
  bool IsEncrypted() const override { return encrypted_; }
  std::uint16_t LanguageId() const override { return 0; }
  std::uint16_t SortId() const override { return 0; }

 private:
  std::string name_;
  std::string database_;
  bool encrypted_;
};

// Starts the support library for the command's length.
struct TShellSupportLibrary {
  TShellSupportLibrary() { engine::InitializeSupportLibrary(); }
  ~TShellSupportLibrary() { engine::FinalizeSupportLibrary(); }
  TShellSupportLibrary(const TShellSupportLibrary&) = delete;
  TShellSupportLibrary& operator=(const TShellSupportLibrary&) = delete;
};

}  // namespace engsh
