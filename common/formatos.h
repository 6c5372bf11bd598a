// The Spanish regional formats both programs (and the demo) work with: 1.234,50 and
// dd/mm/yyyy (the dataset layer's texts of numbers and dates).
#pragma once

namespace common {

void AplicarFormatosEspanoles();

}  // namespace common
