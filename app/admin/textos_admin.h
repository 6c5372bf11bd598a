// The administration program's fixed texts.
#pragma once

#include <QString>
#include <string>

namespace app::admin {

QString VersionAdmin();          // "2.00"
QString FechaVersionAdmin();     // "17 de Junio de 2004"
QString TituloAdmin();           // "Administrador de Garvento"
QString TituloVersionAdmin();    // "Administrador de Garvento 2.00"
QString NombreCortoAdmin();      // "Admin Garvento": the single instance's name and the application title
// The main window's caption: "... 2.00 (Admin conectado a 127.0.0.1 al
// puerto 12006)" while connected, "... 2.00 (desconectado)" otherwise.
// Connected through a named service (Admin Info's "Remote Service"), the
// title names the service instead of the port.
QString TituloVentana(bool conectado, const QString& usuario, const QString& direccion, int puerto,
                      const QString& servicio = QString());

// The served database whose rights the server keeps per user.
inline constexpr const char* kBaseDatosServidor = "DbGarvento";
// A text for the engine (Windows-1252; empty when it has a character
// Windows-1252 lacks).
std::string TextoMotor(const QString& texto);

}  // namespace app::admin
