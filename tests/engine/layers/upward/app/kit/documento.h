#include "app/lists/filtros.h"  // keeps
#include "app/maintenance/editor_mantenimiento.h"  // breaks: the kit includes a module
