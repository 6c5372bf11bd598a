/*
 * Fills a settings block from the engine, overrides the separators and the short date, and applies
 * the whole block back.
 */
#include "common/formatos.h"

#include "engine/files/text/collation.h"

namespace common {

void AplicarFormatosEspanoles() {
  engine::TLocaleFormatSettings formatos;
  engine::SaveFormatSettings(formatos);
  formatos.DecimalSeparator = ',';
  formatos.ThousandSeparator = '.';
  formatos.DateSeparator = '/';
  formatos.ShortDateFormat = "dd/mm/yyyy";
  engine::ApplyFormatSettings(formatos);
}

}  // namespace common
