// The Spanish regional formats the fleet program works with: 1.234,50 and
// dd/mm/yyyy (the dataset layer's texts of numbers and dates).
#pragma once

namespace app::shell {

void AplicarFormatosEspanoles();

}  // namespace app::shell
