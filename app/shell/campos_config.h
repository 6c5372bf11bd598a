// The parameters of TConfig and their columns in Config, once, for the
// loader and the writer.
#pragma once

#include <QString>
#include <functional>
#include <string_view>
#include <variant>

#include "app/shell/config.h"

namespace app::shell {

using TRefParametro = std::variant<bool*, int*, double*, QString*>;

// Calls `visita(column, field)` for every parameter of `config`.
void RecorrerParametros(TConfig& config, const std::function<void(std::string_view, TRefParametro)>& visita);

}  // namespace app::shell
