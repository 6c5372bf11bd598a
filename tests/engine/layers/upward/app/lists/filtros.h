#include "app/calc/calc_context.h"  // keeps
#include "app/vehicles/pagina_vehiculos.h"  // breaks: lists include a module
