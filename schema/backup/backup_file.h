// TBackupFile: packs a set of files into one compressed archive (possibly
// over several volumes) and restores them from it.
//
// Backup writes the archive beside its final name and puts it in place only
// when it is whole and reads back sound: an older archive of that name is
// never truncated and a failed run leaves nothing. Restore decodes every
// file into a staging folder inside the target folder first and moves them
// into place only when the whole archive decoded cleanly and matched its
// checksums, so a damaged or hostile archive changes nothing. Archive
// contents are untrusted: stored names may only reach files inside the
// target folder (or, without one, inside the folders the archive was made
// from). A restore refuses a folder a database server serves; so does a
// backup (a copy taken while a server commits could hold half of a
// transaction): it holds the claim of each folder it reads (folder_lock.h)
// for its run, so no server starts serving them meanwhile.
//
// A file whose name the archive cannot store as it is (outside the code
// page, one a restore would refuse or change, or a second name differing
// only in letter case) is left out and named in Skipped(); the rest is
// backed up.
//
// Errors of a run are kept as one code (the last set, see TCodigoError) with
// what it concerns (a file's name, escaped, or the damage found), and
// reported once at its end through OnError (the code's text, ": " and that
// detail); the result is then false.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace schema::backup {

enum class TBackupMode { bmAll, bmIncremental };
// zlib levels 1, 0, -1 (zlib's default) and 9.
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

// The target of a backup or restore that is a caller's stream.
inline constexpr const char* kArchivoFlujo = ":STREAM";

class TBackupFile {
 public:
  using TProgressEvent = std::function<void(const std::string& fichero, int porcentaje, bool& seguir)>;
  using TNeedDiskEvent = std::function<void(std::uint16_t disco, bool& seguir)>;
  using TRestoreFileEvent = std::function<void(std::string& fichero, std::int32_t fecha, bool& restaurar)>;
  using TErrorEvent = std::function<void(int codigo, const std::string& texto)>;

  std::string Version() const { return "3.00"; }
  std::string BackupTitle;
  TBackupMode BackupMode() const { return backup_mode_; }
  // bmIncremental also sets SetArchiveFlag.
  void SetBackupMode(TBackupMode modo);
  TCompressionLevel CompressionLevel = TCompressionLevel::clFastest;
  TRestoreMode RestoreMode = TRestoreMode::rmAll;
  // 0: one archive file; otherwise the size limit of each volume (above
  // 16,484 bytes).
  std::int32_t MaxSize = 0;
  // After a successful backup, mark each file as archived.
  bool SetArchiveFlag = false;
  // Restore below the target folder with the stored path (without its drive
  // or leading "/") instead of the file name alone.
  bool RestoreFullPath = false;
  // Store the list of files (name, date, size) as the first entry.
  bool SaveFileID = false;
  // The server that serves the folders holds its writes for the run (its
  // administration request HOLDCOMMITS): a served folder is read as it
  // stands instead of refused.
  bool ServerWritesHeld = false;

  TProgressEvent OnProgress;
  // Without a handler a backup goes on to the next volume, and a restore
  // takes the next volume when its file is there.
  TNeedDiskEvent OnNeedDisk;
  TRestoreFileEvent OnRestoreFile;
  TErrorEvent OnError;

  // The ":STREAM" targets; never freed here.
  std::ostream* BackupStream = nullptr;
  std::istream* RestoreStream = nullptr;

  // Masks: a path with a file pattern ("*", "?", case ignored; "*.*" is
  // every file), "/s" after it to search subfolders too. UTF-8 paths.
  bool Backup(const std::vector<std::string>& mascaras, const std::string& archivo);
  // An empty target folder restores to the stored (absolute) paths.
  bool Restore(const std::string& archivo, const std::string& carpeta_destino);

  int ErrorCode() const { return error_; }
  // The files the last backup left out: "NAME (escaped): why" each.
  const std::vector<std::string>& Skipped() const { return omitidos_; }
  void Omitir(std::string texto) { omitidos_.push_back(std::move(texto)); }
  // What the kept error concerns; empty when nothing more is known.
  const std::string& ErrorDetail() const { return detalle_; }

  // For the run's parts.
  void PonerError(int codigo, std::string detalle = {}) {
    if (codigo == 0) omitidos_.clear();
    error_ = codigo;
    detalle_ = std::move(detalle);
  }
  void Informar(const std::string& fichero, std::int64_t hechos, std::int64_t total, bool& seguir);

  // OnError with the kept code, when there is one.
  void InformarError();

 private:

  TBackupMode backup_mode_ = TBackupMode::bmAll;
  int error_ = 0;
  std::string detalle_;
  std::vector<std::string> omitidos_;
};

}  // namespace schema::backup
