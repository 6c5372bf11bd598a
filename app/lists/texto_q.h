// Texts written in the sources (UTF-8) as the lists' QStrings.
#pragma once

#include <QString>

namespace app::lists {

inline QString Q(const char* texto) { return QString::fromUtf8(texto); }

}  // namespace app::lists
