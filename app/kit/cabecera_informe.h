// The page header of every report of the fleet program: the holder's title
// line at the left, the user at the right and, where the report shows
// them, the installation's logo (sized as the settings say, else as the
// picture is) and the program's version line under the user.
#pragma once

#include <QImage>

#include "app/calc/calc_context.h"
#include "platform/report/standard_page.h"

namespace kit {

// logo: the installation's logo (a null image: none shown); version: the
// version line is shown.
platform::report::StandardPageData CabeceraInforme(const calc::CalcContext& ctx, const QImage& logo = {},
                                                   bool version = false);

}  // namespace kit
