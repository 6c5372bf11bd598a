// The page frame shared by the programs' reports: a page header with an
// optional logo, the holder's title, the user, the program version and the
// report title; a page footer with the report title, the page number and
// the print date and time (a title longer than the room left of the page
// number printed smaller until it fits).
#pragma once

#include "platform/report/report.h"

#include <QImage>
#include <QString>

#include <functional>

namespace platform::report {

struct StandardPageData {
  bool show_logo = false;
  QImage logo;
  int logo_width_px = 0;   // report pixels (1/96 inch)
  int logo_height_px = 0;
  QString holder;          // title line, left
  QString user;            // right
  QString program_version; // right, under the user
};

struct StandardPageOptions {
  double header_height = 22;  // mm, as designed
  double footer_height = 7;   // mm
  QString page_template = QStringLiteral("Pág. %1");  // %1 page, %2 page count
};

// Element names in the header, for hooks that change them.
inline constexpr const char* kLogoElement = "Logo";
inline constexpr const char* kHolderElement = "Holder";
inline constexpr const char* kUserElement = "User";
inline constexpr const char* kVersionElement = "Version";

double PixelsToMm(double pixels);

// Adds both bands. `data` is asked each time a page header prints.
void AddStandardPage(Report& report, std::function<StandardPageData()> data,
                     StandardPageOptions options = {});

}  // namespace platform::report
