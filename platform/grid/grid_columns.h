// The columns of a data grid: which field each shows and how.
#pragma once

#include <QString>
#include <optional>

namespace platform::grid {

struct TGridColumn {
  QString fieldName;                      // letter case ignored
  QString title = {};                     // empty: the field's display label
  int width = -1;                         // pixels; -1: from the field's display width
  bool visible = true;
  std::optional<Qt::Alignment> alignment = {};  // unset: the field's alignment
};

}  // namespace platform::grid
