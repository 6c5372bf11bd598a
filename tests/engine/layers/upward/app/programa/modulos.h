#include "app/maintenance/forms/registro_mantto.h"  // keeps
#include "app/warehouse/forms/registro_almacen.h"  // keeps
