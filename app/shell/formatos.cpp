/*
 * Takes the current format settings, changes separators and short date, and applies the whole set,
 * so the others carry over.
 */
#include "app/shell/formatos.h"

#include "engine/files/text/collation.h"

namespace app::shell {

void AplicarFormatosEspanoles() {
  engine::TLocaleFormatSettings formatos;
  engine::SaveFormatSettings(formatos);
  formatos.DecimalSeparator = ',';
  formatos.ThousandSeparator = '.';
  formatos.DateSeparator = '/';
  formatos.ShortDateFormat = "dd/mm/yyyy";
  engine::ApplyFormatSettings(formatos);
}

}  // namespace app::shell
