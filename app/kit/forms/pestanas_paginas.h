// The three fuel tabs of a refuelling page or history (vehicles and
// machines): tab i shown as the owner's fuel of order i+1 says, captioned
// with its name (its number when it has none), the active one in front.
#pragma once

#include "app/calc/pestanas_combus.h"

class QTabWidget;

namespace kit {

void PintarPestanasPaginas(QTabWidget& pestanas, const calc::TPaginas& p);

}  // namespace kit
