// The administration program's fixed texts.
#pragma once

#include <QString>

namespace app::admin {

QString VersionAdmin();          // "2.00"
QString FechaVersionAdmin();     // "17 de Junio de 2004"
QString TituloAdmin();           // "Administrador de Garvento"
QString TituloVersionAdmin();    // "Administrador de Garvento 2.00"
QString NombreCortoAdmin();      // "Admin Garvento": the single instance's name and the application title
// The main window's caption: "... 2.00 (Admin conectado a 127.0.0.1 al
// puerto 12006)" while connected, "... 2.00 (desconectado)" otherwise.
QString TituloVentana(bool conectado, const QString& usuario, const QString& direccion, int puerto);

}  // namespace app::admin
