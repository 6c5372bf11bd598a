#include "app/breakdowns/averias.h"  // keeps
#include "app/kit/forms/lineas.h"  // keeps
#include "app/maintenance/lineas_mantto.h"  // keeps: another module's controllers
#include "app/maintenance/forms/form_mantenimiento.h"  // breaks: another module's forms
