// A criteria date kept in Config.ini: none when the key is missing, blank
// ("  /  /    ") or the day-zero date 30/12/1899 a cleared date was saved as.
#pragma once

#include <QDate>
#include <QString>

namespace platform {
class TIniFile;
}

namespace kit {

QDate LeerFechaCriterio(const platform::TIniFile& ini, const QString& seccion, const QString& clave);

}  // namespace kit
