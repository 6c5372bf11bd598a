#include "schema/backup/backup_file.h"

#include <algorithm>

#include "schema/backup/formato_archivo.h"

namespace schema::backup {

void TBackupFile::SetBackupMode(TBackupMode modo) {
  backup_mode_ = modo;
  if (modo == TBackupMode::bmIncremental) SetArchiveFlag = true;
}

void TBackupFile::Informar(const std::string& fichero, std::int64_t hechos, std::int64_t total, bool& seguir) {
  if (!OnProgress) return;
  // A total of 0 or less (an empty or a damaged header) never divides.
  int porcentaje = 0;
  if (total > 0) porcentaje = static_cast<int>(std::min<std::int64_t>(100, hechos * 100 / total));
  OnProgress(fichero, porcentaje, seguir);
}

}  // namespace schema::backup

namespace schema::backup {

void TBackupFile::InformarError() {
  if (error_ != 0 && OnError) OnError(error_, detalle_.empty() ? TextoError(error_) : TextoError(error_) + ": " + detalle_);
}

}  // namespace schema::backup
