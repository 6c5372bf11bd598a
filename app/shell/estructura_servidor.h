// The main database's structure as this program knows it: a table a newer
// program upgraded (its structure version above the one this program
// upgrades to) means this workstation runs an older program than the
// server's, and must not work on it.
#pragma once

#include <optional>
#include <QDate>
#include <QString>

namespace app::shell {

class TBasesDatos;

// What to tell the user when a table of the main database (a folder or the
// server's) is newer than this program knows: the first such table in the
// catalogue's order, with what to do. Empty when none is. Tables that are
// missing or cannot be read are left to the start-up that opens them.
std::optional<QString> EstructuraMasReciente(TBasesDatos& bases);

// Whether this workstation has yet to make the check on day `hoy` (its last
// one is kept in the workstation's Config.ini, section "Estructura"), and
// noting that it made it.
bool ComprobacionEstructuraPendiente(const QString& config_ini, const QDate& hoy);
void AnotarComprobacionEstructura(const QString& config_ini, const QDate& hoy);

}  // namespace app::shell
