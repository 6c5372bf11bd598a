/*
 * Reads and writes the server's ini file and turns its administration address into one that a
 * client can connect to. Reading yields a complete TConfigEngineSrv in every case: the stored
 * values, the fallbacks of a missing file, or the structure's own defaults after an error.
 * Addresses change form on the way: they are written without padding and proposed to the dialog
 * with it.
 */
#include "app/admin/config_engine_srv.h"

#include <stdexcept>

#include "common/excepciones.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace app::admin {

namespace {

const QString kSeccionServidor = QStringLiteral("Server Parameters");

// Surrounding blanks are accepted, so " 12006 " gives 12006, while an empty text or "12006a"
// throws. LeerConfigEngineSrv catches the exception and shows its text as the reason.
int Puerto(const QString& texto) {
  bool ok = false;
  const int puerto = texto.trimmed().toInt(&ok);
  if (!ok) throw std::runtime_error("'" + texto.toStdString() + "' no es un número de puerto");
  return puerto;
}

}  // namespace

QString RutaConfigEngineSrv(const QString& carpetaPrograma) {
  return common::UnirRuta(common::UnirRuta(carpetaPrograma, QStringLiteral("DbServer")),
                          QStringLiteral("EngineSrv.ini"));
}

TConfigEngineSrv LeerConfigEngineSrv(const QString& ruta) {
  try {
    platform::TIniFile ini(ruta);
    TConfigEngineSrv config;
    config.ServerAddress = ini.ReadString(kSeccionServidor, QStringLiteral("Server Address"), QString()).left(15);
    config.AdminAddress = ini.ReadString(kSeccionServidor, QStringLiteral("Administration Address"), QString()).left(15);
    // Read as text so that a malformed port reaches Puerto and is reported, instead of passing as
    // a default.
    config.ServerPort = Puerto(ini.ReadString(kSeccionServidor, QStringLiteral("Server Port"), QStringLiteral("12005")));
    config.AdminPort =
        Puerto(ini.ReadString(kSeccionServidor, QStringLiteral("Administration Port"), QStringLiteral("12006")));
    // Comes after the ports are parsed, so config is complete when the file is created. An
    // exception while saving also ends in the handler below.
    if (!common::FicheroExiste(ruta)) GuardarConfigEngineSrv(ruta, config);
    return config;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("No ha sido posible leer la configuración del servidor"));
    // Differs from the result for a missing file: loopback addresses and both ports 0, against
    // empty addresses and ports 12005 and 12006.
    return TConfigEngineSrv();
  }
}

void GuardarConfigEngineSrv(const QString& ruta, const TConfigEngineSrv& config) {
  platform::TIniFile ini(ruta);
  ini.WriteString(kSeccionServidor, QStringLiteral("Server Address"), common::NormalizarIp(config.ServerAddress));
  ini.WriteString(kSeccionServidor, QStringLiteral("Administration Address"), common::NormalizarIp(config.AdminAddress));
  ini.WriteString(kSeccionServidor, QStringLiteral("Server Port"), QString::number(config.ServerPort));
  ini.WriteString(kSeccionServidor, QStringLiteral("Administration Port"), QString::number(config.AdminPort));
}

QString DireccionAdministracion(const TConfigEngineSrv& config) {
  const QString direccion = common::NormalizarIp(config.AdminAddress);
  if (direccion == QLatin1String("0.0.0.0")) {
    // Every interface: propose this computer's own network address.
    QString host, local, error;
    // If no local address is found, control falls through and the loopback address is used.
    if (common::ObtenerIpLocal(host, local, error)) return local;
  }
  return common::FormatearIp(direccion.isEmpty() || direccion == QLatin1String("0.0.0.0") ? QStringLiteral("127.0.0.1")
                                                                                        : direccion);
}

}  // namespace app::admin
