/*
 * Supplies the administration program's fixed texts, builds its window caption from the connection
 * state, and converts texts for the engine.
 */
#include "app/admin/textos_admin.h"

#include <QDate>

#include "common/util_sistema.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

// The version check compares the first four characters as text, and the options record stores at
// most four.
QString VersionAdmin() { return QStringLiteral("2.00"); }
QString FechaVersionAdmin() { return common::FechaLarga(QDate(2004, 6, 17)); }
QString TituloAdmin() { return QStringLiteral("Administrador de Garvento"); }
QString TituloVersionAdmin() { return TituloAdmin() + u' ' + VersionAdmin(); }
QString NombreCortoAdmin() { return QStringLiteral("Admin Garvento"); }

QString TituloVentana(bool conectado, const QString& usuario, const QString& direccion, int puerto,
                      const QString& servicio) {
  if (!conectado) return TituloVersionAdmin() + QStringLiteral(" (desconectado)");
  // A service name takes precedence, and the port is then not shown.
  if (!servicio.isEmpty()) {
    return TituloVersionAdmin() + QStringLiteral(" (%1 conectado a %2 al servicio %3)").arg(usuario, direccion, servicio);
  }
  return TituloVersionAdmin() + QStringLiteral(" (%1 conectado a %2 al puerto %3)").arg(usuario, direccion).arg(puerto);
}

std::string TextoMotor(const QString& texto) {
  return platform::binding::QStringToAnsi(texto).value_or(std::string());
}

}  // namespace app::admin
