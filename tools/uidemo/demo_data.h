// The demo's in-memory tables: companies and a fleet of vehicles with
// pictures, made up in code.
#pragma once

#include "engine/sql/datasets/memory_dataset.h"

namespace uidemo {

void FillCompanies(engine::TMemoryDataSet& empresas);
// `count` vehicles; EMPRESA refers to the companies' CODIGO.
void FillVehicles(engine::TMemoryDataSet& vehiculos, int count);

}  // namespace uidemo
