/*
 * Checks the connection dialog's values in the order host, address, port and reports the first
 * that fails, then builds the texts that name the server. A host name takes precedence over the
 * address both in the check and in DestinoServidor, so the address is ignored whenever a host is
 * given.
 */
#include "app/shell/direccion_servidor.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/util_sistema.h"

namespace app::shell {
namespace {

bool EsDireccionValida(const QString& ip) {
  const QStringList partes = ip.trimmed().split(u'.');
  if (partes.size() != 4) return false;
  bool alguna = false;
  for (const QString& parte : partes) {
    bool ok = false;
    const int valor = parte.toInt(&ok);
    // The sign tests are needed because toInt accepts "+5" and reads "-0" as 0, which is within
    // range. The length limit turns away padded numbers such as "0001".
    if (parte.isEmpty() || parte.size() > 3 || !ok || valor < 0 || valor > 255 || parte.startsWith(u'-') ||
        parte.startsWith(u'+'))
      return false;
    alguna = alguna || valor != 0;
  }
  return alguna;
}

bool EsNombreValido(const QString& host) {
  // The first and last characters must be a letter or digit, and one character is enough: "srv-01"
  // and "a" match, "-srv" and "srv." do not.
  static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9_.-]*[A-Za-z0-9])?$"));
  return nombre.match(host).hasMatch();
}

}  // namespace

TErrorDireccion RevisarDireccionServidor(const TValoresDialogoConexion& v) {
  const QString host = v.Host.trimmed();
  if (!host.isEmpty() && !EsNombreValido(host))
    return {TCampoConexion::Host,
            QStringLiteral("El nombre del servidor \"%1\" no es válido: use solo letras, números, puntos, guiones y guiones bajos.")
                .arg(host)};
  if (host.isEmpty() && !EsDireccionValida(v.Ip))
    return {TCampoConexion::Ip, QStringLiteral("La dirección IP \"%1\" no es válida: escriba cuatro números del 0 al 255 "
                                               "separados por puntos, o el nombre del servidor.")
                                    .arg(v.Ip.trimmed())};
  bool ok = false;
  const int puerto = v.Puerto.trimmed().toInt(&ok);
  // Empty text also ends here, because toInt then leaves ok false.
  if (!ok || puerto < 1 || puerto > 65535)
    return {TCampoConexion::Puerto,
            QStringLiteral("El puerto \"%1\" no es válido: escriba un número del 1 al 65535.").arg(v.Puerto.trimmed())};
  return {};
}

QString DestinoServidor(const QString& host, const QString& ip, int puerto) {
  const QString nombre = host.trimmed().isEmpty() ? common::NormalizarIp(ip.trimmed()) : host.trimmed();
  return nombre + u':' + QString::number(puerto);
}

QString TextoServidorInalcanzable(const QString& destino) {
  return QStringLiteral(
             "No se ha podido conectar con el servidor de datos en %1.\nCompruebe que el servidor está en marcha y que "
             "el nombre, la dirección IP y el puerto son correctos.")
      .arg(destino);
}

}  // namespace app::shell
