// The preview window for a report a module has already laid out into
// pages (the reports that start a new page for every company join their
// runs): each prepared page is shown, printed and saved as one picture of
// the page.
#pragma once

#include "platform/report/prepared_report.h"

namespace common {

// Shows `informe` in the program's preview window ("Vista previa") under
// `titulo`; nothing happens for a report without pages.
void MostrarVistaPreviaPreparada(const platform::report::PreparedReport& informe, const QString& titulo);

}  // namespace common
