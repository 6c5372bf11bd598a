// The main database's structure as this program knows it: a table a newer
// program upgraded (its structure version above the one this program
// upgrades to) means this workstation runs an older program than the
// server's, and must not work on it.
#pragma once

#include <optional>
#include <QString>

namespace app::shell {

class TBasesDatos;

// What to tell the user when a table of the main database (a folder or the
// server's) is newer than this program knows: the first such table in the
// catalogue's order, with what to do. Empty when none is. Tables that are
// missing or cannot be read are left to the start-up that opens them. On a
// served database the check costs one exchange, so it runs at every start.
std::optional<QString> EstructuraMasReciente(TBasesDatos& bases);

}  // namespace app::shell
