#pragma once

#include <QTableWidget>

namespace almacen_testing {

// The rows a grid that fills its rows as they are painted has read so far.
inline int FilasLeidas(const QTableWidget& grid) {
  int n = 0;
  for (int f = 0; f < grid.rowCount(); ++f) n += grid.item(f, 0) != nullptr ? 1 : 0;
  return n;
}

}  // namespace almacen_testing
