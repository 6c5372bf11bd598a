/*
 * Copies a computed tab state onto the first three tabs of a widget.
 */
#include "app/kit/forms/pestanas_paginas.h"

#include <QTabWidget>

namespace kit {

void PintarPestanasPaginas(QTabWidget& pestanas, const calc::TPaginas& p) {
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    pestanas.setTabVisible(i, p.visible[k]);
    pestanas.setTabText(i, p.titulo[k].isEmpty() ? QString::number(i + 1) : p.titulo[k]);
  }
  // A negative index leaves the current tab as it was.
  if (p.activa >= 0) pestanas.setCurrentIndex(p.activa);
}

}  // namespace kit
