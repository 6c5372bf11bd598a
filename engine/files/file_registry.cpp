// The process-wide registry of shared file objects.
#include <cerrno>
#include <memory>

#include "engine/base/errors.h"
#include "engine/files/file_names.h"
#include "engine/files/file_objects.h"
#include "engine/files/file_registry_hold.h"

namespace engine {

namespace {
// Null before CreateFileRegistry and again after DestroyFileRegistry or LeaveFileRegistry, so a
// caller of FileRegistry must be ready for a null pointer.
std::unique_ptr<TFileList> g_registry;

std::shared_ptr<TAbstractFile> NewFileObject(std::string_view name, bool in_memory) {
  if (in_memory) return std::make_shared<TMemoryFile>(std::string(name));
  return std::make_shared<TPhysicalFile>(std::string(name));
}

}  // namespace

TFileList* FileRegistry() { return g_registry.get(); }

void CreateFileRegistry() {
  if (!g_registry) g_registry = std::make_unique<TFileList>();
}

void DestroyFileRegistry() { g_registry.reset(); }

// Gives up ownership without running the destructor: no file object is released and the registry's
// memory stays allocated. FileRegistry returns null afterwards, while pointers taken earlier still
// point to a live object.
void LeaveFileRegistry() { static_cast<void>(g_registry.release()); }

TFileList::TFileList() = default;

TFileList::~TFileList() {
  TEngineLockHold hold(lock_);
  // Handle objects may still refer to these objects; make sure none keeps an
  // operating-system descriptor or a lock alive past the registry.
  for (const auto& file : files_) file->Release();
  files_.clear();
}

// Takes no lock itself, so the caller must already hold lock_. An in-memory file and a disk file
// of the same name are separate entries, since the kind must match as well as the name.
std::shared_ptr<TAbstractFile> TFileList::Find(std::string_view name, bool in_memory) const {
  for (const auto& file : files_) {
    if (file->InMemory() == in_memory && SameFileNameText(file->FileName(), name)) return file;
  }
  return nullptr;
}

// Matches by object identity, not by name, and drops just the registry's reference; the object
// lives on while another shared_ptr holds it. The loop must end after erase, which invalidates the
// iterator.
void TFileList::Remove(const std::shared_ptr<TAbstractFile>& file) {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if (*it == file) {
      files_.erase(it);
      return;
    }
  }
}

// Returns the new handle's id, or a negated error code, in which case `file` is left as it was.
std::int32_t TFileList::CreateFile(std::string_view name, bool in_memory, bool temporary,
                                   std::shared_ptr<TAbstractFile>& file) {
  TRegistryHold hold(lock_);
  // Take may call the lambda again on each retry, so it must do nothing but look up.
  if (auto existing = hold.Take([&] { return Find(name, in_memory); })) {
    if (existing->HandleCount() > 0) {
      // Kept open by handles that let go of its hold: taken over as made.
      if (!existing->HoldReleased() || existing->temporary != temporary) return -ENGINE_OSEACCES;
      const std::int32_t id = existing->TakeReleased();
      if (id > 0) file = existing;
      return id;
    }
    // No handle is open, so the registered object is reused and takes the new flags. In-memory
    // files reach this point because CloseFile and ReserveMemoryFile leave them registered without
    // a handle.
    existing->exclusive = true;
    existing->temporary = temporary;
    const std::int32_t id = existing->CreateFile(false);
    if (id > 0) file = existing;
    return id;
  }
  auto created = NewFileObject(TrimBlanks(name), in_memory);
  created->exclusive = true;
  created->temporary = temporary;
  // The object is not in files_ yet, so no other thread can find it. The registry's lock stays
  // held until push_back, so no second object of this name can be registered meanwhile. A failed
  // create just drops the object.
  const std::int32_t id = created->CreateFile(false);
  if (id < 0) return id;
  files_.push_back(created);
  file = std::move(created);
  return id;
}

std::int32_t TFileList::OpenFile(std::string_view name, bool in_memory, bool exclusive, bool temporary,
                                 TOpenedFile& opened) {
  TRegistryHold hold(lock_);
  std::shared_ptr<TAbstractFile> file = hold.Take([&] { return Find(name, in_memory); });
  std::int32_t id;
  if (file) {
    // The flags may change only while no handle is open. Otherwise the open succeeds only if
    // neither side is exclusive: with one shared handle open, a second shared open gets its own
    // handle, while an exclusive one gets -ENGINE_OSEACCES.
    if (file->HandleCount() == 0) {
      file->exclusive = exclusive;
      file->temporary = temporary;
      id = file->OpenHandle();
    } else if (file->exclusive || exclusive) {
      id = -ENGINE_OSEACCES;
    } else {
      id = file->OpenHandle();
    }
  } else {
    // An in-memory file exists only as a registry entry, so there is nothing else to look for;
    // `opened` stays untouched on this return.
    if (in_memory) return -ENGINE_OSENOENT;
    file = NewFileObject(TrimBlanks(name), false);
    file->exclusive = exclusive;
    file->temporary = temporary;
    id = file->OpenHandle();
    // Registered only after a successful open, so a failed one leaves no entry behind.
    if (id > 0) files_.push_back(file);
  }
  // Copied out even when the open failed, so the caller can see these flags along with the error.
  opened.read_only = file->read_only;
  opened.read_only_attribute = file->read_only_attribute;
  if (id > 0) opened.file = file;
  return id;
}

std::int32_t TFileList::CloseFile(const std::shared_ptr<TAbstractFile>& file, bool in_memory,
                                  std::int32_t id) {
  TRegistryHold hold(lock_);
  // Looks for the very object the caller holds. One that has left the registry gives
  // -ENGINE_OSENOENT, even if another object of the same name has been registered since.
  const auto registered = hold.Take([&]() -> std::shared_ptr<TAbstractFile> {
    for (const auto& f : files_) {
      if (f == file && f->InMemory() == in_memory) return f;
    }
    return nullptr;
  });
  if (!registered) return -ENGINE_OSENOENT;
  if (file->HandleCount() == 0) return -ENGINE_OSENOENT;
  file->CloseHandle(id);
  // A disk file's entry goes with its last handle. An in-memory file keeps its entry so that a
  // later OpenFile can find it; DeleteFile is what removes it.
  if (file->HandleCount() == 0 && !in_memory) Remove(file);
  return 0;
}

std::int32_t TFileList::RenameFile(std::string_view name, bool in_memory, std::string_view new_name) {
  const std::string target = TrimBlanks(new_name);
  if (target.empty()) {
    SetLastOSError(ENOENT);
    return -ENGINE_OSENOENT;
  }
  TRegistryHold hold(lock_);
  if (auto file = hold.Take([&] { return Find(name, in_memory); })) {
    if (file->HandleCount() > 0) return -ENGINE_OSEACCES;
    // Two in-memory files of one name could not both be found again.
    if (in_memory) {
      auto other = Find(target, true);
      // Finding the same object is allowed, so a file can be renamed to a form of its name that
      // SameFileNameText treats as equal.
      if (other && other != file) return -ENGINE_TABLEEXISTS;
    }
    // files_ needs no update, because Find asks each object for its name instead of using a stored
    // key.
    return file->Rename(target);
  }
  if (in_memory) return -ENGINE_OSENOENT;
  // A disk file that is not registered has no handle here, so a short-lived object does the work
  // and is never added to files_.
  TPhysicalFile transient{TrimBlanks(name)};
  return transient.Rename(target);
}

std::int32_t TFileList::DeleteFile(std::string_view name, bool in_memory) {
  TRegistryHold hold(lock_);
  if (auto file = hold.Take([&] { return Find(name, in_memory); })) {
    if (file->HandleCount() > 0) return -ENGINE_OSEACCES;
    const std::int32_t result = file->Delete();
    // When the delete fails the entry stays, so the file can still be found and the delete tried
    // again.
    if (result >= 0) Remove(file);
    return result;
  }
  if (in_memory) return -ENGINE_OSENOENT;
  TPhysicalFile transient{TrimBlanks(name)};
  return transient.Delete();
}

bool TFileList::FileExists(std::string_view name, bool in_memory) {
  TEngineLockHold hold(lock_);
  // A registered disk file counts as existing without a look at the disk. Only the registry's lock
  // is taken, so this does not wait for a file object that is busy.
  if (Find(name, in_memory)) return true;
  return !in_memory && DiskFileExists(name);
}

void TFileList::ListFiles(bool in_memory, std::string_view mask, std::vector<std::string>& list,
                          bool with_extensions) {
  TEngineLockHold hold(lock_);
  list.clear();
  if (!in_memory) {
    ListDiskFiles(mask, list, with_extensions);
    return;
  }
  for (const auto& file : files_) {
    // The mask is compared with the full stored name, before the folder is cut off below.
    if (!file->InMemory() || !MatchFileMask(file->FileName(), mask)) continue;
    const std::string& full = file->FileName();
    // Cuts at the last separator of either style or a drive colon, then at the last dot:
    // "C:\data\a.b.dat" becomes "a.b.dat", or "a.b" without extensions.
    const std::size_t cut = full.find_last_of("/\\:");
    std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
    if (!with_extensions) {
      const std::size_t dot = name.find_last_of('.');
      if (dot != std::string::npos) name.erase(dot);
    }
    list.push_back(std::move(name));
  }
}

// The lookup and the insertion share one hold of the lock, so two threads cannot both reserve a
// name. The entry has no handle yet; a later CreateFile finds it and takes it over.
bool TFileList::ReserveMemoryFile(std::string_view name) {
  TEngineLockHold hold(lock_);
  if (Find(name, true)) return false;
  auto file = NewFileObject(TrimBlanks(name), true);
  files_.push_back(std::move(file));
  return true;
}

}  // namespace engine
