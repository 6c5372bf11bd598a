#include "app/shell/config_solo_lectura.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "app/shell/errores_motor.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace app::shell {
namespace {

// Tried, not guessed from permission bits: the file opened for writing
// (left as it is) or, when missing, a scratch file made in the folder, as
// the save would.
bool SePuedeGuardar(const QString& carpeta, const QString& fichero) {
  if (QFileInfo::exists(fichero)) {
    QFile f(fichero);
    if (!QFileInfo(fichero).isFile() || !f.open(QIODevice::ReadWrite | QIODevice::Append)) return false;
  }
  QTemporaryFile prueba(carpeta + QStringLiteral("/.prueba_escritura_XXXXXX"));
  return prueba.open();
}

}  // namespace

bool ComprobarConfiguracionGuardable(const QString& carpeta, const QString& fichero) {
  platform::TIniFile::SkipSavesUnder(QString());
  if (SePuedeGuardar(carpeta, fichero)) return true;
  const QString texto =
      QStringLiteral("No se puede escribir en la carpeta de datos locales (%1): la configuración de este puesto "
                     "(filtros, columnas y tamaños de las ventanas) no se guardará en esta sesión.")
          .arg(carpeta);
  AnotarAviso(texto);
  common::MostrarMensaje(QString(), texto, common::TipoMensaje::Atencion);
  platform::TIniFile::SkipSavesUnder(carpeta);
  return false;
}

}  // namespace app::shell
