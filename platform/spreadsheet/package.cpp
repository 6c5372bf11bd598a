// The zip container of a workbook, read through libzip.
#include "platform/spreadsheet/reader_internal.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace platform::spreadsheet::detail {

namespace {

// No part of a workbook we read comes near this; a larger one is a damaged
// or hostile file, not a list of fuel rows.
constexpr zip_uint64_t kMaxPartSize = 256ull * 1024 * 1024;

// Lets a unique_ptr close the part on each way out of Read, including the exceptions thrown
// halfway through it.
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Always throws, and is declared noreturn, so callers use an optional or pointer right after the
// check without an else branch.
void RaiseDamaged(const QString& partName, const QString& detail) {
  throw ESpreadsheetError(TSpreadsheetErrorKind::Damaged,
                          QStringLiteral("El libro Excel está dañado (%1): %2").arg(partName, detail));
}

// Either opens the archive or throws, so Read can rely on archive_ being set.
TPackage::TPackage(const QString& path) : path_(path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile())
    throw ESpreadsheetError(TSpreadsheetErrorKind::FileNotFound,
                            QStringLiteral("No se encuentra el archivo \"%1\"").arg(path));
  int error = 0;
  // ZIP_CHECKCONS makes libzip run extra consistency checks on open. An archive that fails them
  // arrives below as ZIP_ER_INCONS.
  archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive_ != nullptr) return;
  switch (error) {
    // These codes mean the file exists but is no zip archive this reader can use, so the user is
    // told it is not a workbook rather than that it is missing.
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
      throw ESpreadsheetError(TSpreadsheetErrorKind::NotSpreadsheet,
                              QStringLiteral("El archivo \"%1\" no es un libro Excel (.xlsx) válido").arg(path));
    case ZIP_ER_NOENT:
      throw ESpreadsheetError(TSpreadsheetErrorKind::FileNotFound,
                              QStringLiteral("No se encuentra el archivo \"%1\"").arg(path));
    default: {
      // There is no archive handle to ask after a failed open, so the message is built from the
      // bare code. It is copied into a QString before zip_error_fini releases the error object.
      zip_error_t detail;
      zip_error_init_with_code(&detail, error);
      const QString text = QString::fromLocal8Bit(zip_error_strerror(&detail));
      zip_error_fini(&detail);
      throw ESpreadsheetError(TSpreadsheetErrorKind::FileNotFound,
                              QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(path, text));
    }
  }
}

TPackage::~TPackage() {
  // Closes the archive without writing anything back.
  if (archive_ != nullptr) zip_discard(archive_);
}

// Only a part that is not found gives nothing, which lets callers treat some parts as optional.
// Each later failure raises a Damaged error instead.
std::optional<QByteArray> TPackage::Read(const QString& name) const {
  const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    RaiseDamaged(name, QString::fromLocal8Bit(zip_strerror(archive_)));
  // Refuses an oversized part from its declared size, before anything is inflated. When libzip
  // reports no size, the check inside the loop is the one that applies.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kMaxPartSize)
    RaiseDamaged(name, QStringLiteral("parte demasiado grande"));
  std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!file) RaiseDamaged(name, QString::fromLocal8Bit(zip_strerror(archive_)));
  QByteArray bytes;
  // The declared size has passed the limit by now, so this reserves 256 MiB at most.
  if ((stat.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(static_cast<qsizetype>(stat.size));
  char buffer[64 * 1024];
  for (;;) {
    // Inflates up to 64 KiB at a time. Zero marks the end of the part and a negative count is a
    // read error.
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) RaiseDamaged(name, QString::fromLocal8Bit(zip_file_strerror(file.get())));
    if (got == 0) break;
    // The stored size may lie; the bytes actually inflated decide.
    if (static_cast<zip_uint64_t>(bytes.size()) + static_cast<zip_uint64_t>(got) > kMaxPartSize)
      RaiseDamaged(name, QStringLiteral("parte demasiado grande"));
    bytes.append(buffer, static_cast<qsizetype>(got));
  }
  return bytes;
}

}  // namespace platform::spreadsheet::detail
