// The workstation's local scratch tables.
#pragma once

#include <string_view>

namespace app::shell {

class TBasesDatos;

// The local tables that survive restarts: the access key, the saved grid
// layouts and the consumption tables.
bool TablaLocalConservada(std::string_view tabla);
// Empties every other local table (opened for it when closed, and left as
// it was found). A table that cannot be emptied is skipped.
void VaciarTablasLocales(TBasesDatos& bases);

}  // namespace app::shell
